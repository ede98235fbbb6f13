/*
 * Paints a shape or a line with brushes registered under an id and compares the SVG text that
 * results. A brush is defined on the device first; its id is then passed where a colour would go,
 * and the painting refers to the definition or layers several fills. Tests look at the
 * definitions, the body or the whole document. Element ids come from a counter in the device, so
 * expected names such as b1 depend on a fresh device and on the order of calls.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "vector/svg_test_support.h"

namespace zd::test {
namespace {

// The top byte of a colour counts transparency, not opacity: 0x00 is opaque, 0x80 gives (255 -
// 128) / 255 = 0.498, and 0xFF paints nothing.
constexpr uint32_t kNone = 0xFF000000u;
// Ids share the 32-bit argument with colours and also have 0xFF on top, so they must be told apart
// from a colourless value before the top byte is read as transparency.
constexpr uint32_t kId = 0xFFFE0001u;

// A rectangle painted with the brush under kId.
std::string paintRect(SvgDevice& dev) {
  dev->roundedRect(0, 0, 9, 9, 0, 0, 0, 0, kId, kId, kId, kId, kId);
  return dev.body();
}

// Stops are pairs of position and colour, with 128 of 256 giving offset 0.5. A colourless stop
// between two colours becomes two stops: red faded to opacity 0, then, 0.00001 later, blue at
// opacity 0. SVG interpolates colour and opacity separately, so one transparent black stop would
// darken both fades. The end points move by half a pixel, to pixel centres.
TEST(SvgBrushes, LinearGradientStops) {
  struct Case {
    std::vector<int32_t> stops;
    const char* expected;  // the element text
  };
  const Case cases[] = {
      {{0, 0xFF0000, 128, static_cast<int32_t>(kNone), 256, 0x0000FF},
       "<linearGradient id='b1' x1='0.5' y1='0.5' x2='100.5' y2='0.5' spreadMethod='pad' "
       "gradientUnits='userSpaceOnUse'><stop offset='0' stop-color='#ff0000'/>"
       "<stop offset='0.5' stop-color='#ff0000' stop-opacity='0'/>"
       "<stop offset='0.50001' stop-color='#0000ff' stop-opacity='0'/>"
       "<stop offset='1' stop-color='#0000ff'/></linearGradient>"},
      // The first stop without colour starts with the second's, faded out;
      // positions are rescaled so the last stop is at 1.
      {{0, static_cast<int32_t>(kNone), 128, static_cast<int32_t>(0x80FFFFFFu)},
       "<linearGradient id='b1' x1='0.5' y1='0.5' x2='100.5' y2='0.5' spreadMethod='pad' "
       "gradientUnits='userSpaceOnUse'><stop offset='1e-05' stop-color='#ffffff' "
       "stop-opacity='0'/><stop offset='1' stop-color='#ffffff' stop-opacity='0.498'/>"
       "</linearGradient>"},
      {{0, static_cast<int32_t>(kNone)},
       "<linearGradient id='b1' x1='0.5' y1='0.5' x2='100.5' y2='0.5' spreadMethod='pad' "
       "gradientUnits='userSpaceOnUse'/>"},
  };
  for (const Case& c : cases) {
    // A new device per case keeps the gradient's id at b1.
    SvgDevice dev;
    dev->linearGradientColor(kId, stopWords(c.stops.data(), static_cast<int32_t>(c.stops.size())),
                             false, 0, 0, 100, 0);
    EXPECT_EQ(dev.defs(), c.expected);
  }
}

TEST(SvgBrushes, LightingStops) {
  const int32_t stops[6] = {0, 2048, 128, 1024, 256, 512};
  SvgDevice dev;
  dev->linearLightingColor(kId, IntArray(6, stops), 0x336699, true, 0, 0, 0, 100);
  EXPECT_EQ(dev.defs(),
            "<linearGradient id='b1' x1='0' y1='0' x2='0' y2='100' spreadMethod='repeat' "
            "gradientUnits='userSpaceOnUse'><stop offset='0' stop-color='#ffffff' "
            "stop-opacity='0.5'/><stop offset='0.5' stop-color='#ffffff' stop-opacity='0.000999'/>"
            "<stop offset='0.50001' stop-color='#000000' stop-opacity='0.001'/>"
            "<stop offset='1' stop-color='#000000' stop-opacity='0.5'/></linearGradient>");
  // The base colour, then the lighting layer over it.
  EXPECT_NE(paintRect(dev).find("<use xlink:href='#b2' fill='#336699'/>"
                                "<use xlink:href='#b2' fill='url(#b1)'/>"),
            std::string::npos)
      << dev.body();
}

// An SVG radial gradient here has one radius, so the ellipse of 100 by 50 is a circle of radius
// 100 scaled by 0.5 in y. The scale applies to the centre too, which is why cy is 40 / 0.5 = 80.
TEST(SvgBrushes, RadialGradientScalesAnEllipse) {
  const int32_t stops[4] = {0, 0xFF0000, 256, 0x00FF00};
  SvgDevice dev;
  dev->radialGradientColor(kId, 50, 40, 100, 50, stopWords(stops, 4), false);
  EXPECT_EQ(dev.defs().rfind("<radialGradient id='b1' cx='50' cy='80' r='100' spreadMethod='pad' "
                             "gradientUnits='userSpaceOnUse' gradientTransform='scale(1,0.5)'>",
                             0),
            0u);
}

// A brush that has no definition paints nothing: no reference to an id that
// no element has.
TEST(SvgBrushes, BrushWithoutDefinitionNamesNoMissingId) {
  const int32_t stops[4] = {0, 0xFF0000, 256, 0x00FF00};
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; the stops are passed
    // in.
    void (*make)(DrawSVG*, const int32_t*);
  };
  const Case cases[] = {
      {"radial without radius",
       [](DrawSVG* d, const int32_t* s) { d->radialGradientColor(kId, 5, 5, 0, 10, stopWords(s, 4), false); }},
      {"radial without stops",
       [](DrawSVG* d, const int32_t*) { d->radialGradientColor(kId, 5, 5, 10, 10, ColorArray(), false); }},
      {"unreadable pattern file",
       [](DrawSVG* d, const int32_t*) { d->patternColor2(kId, "/nonexistent/tile.png", 0, 0); }},
      {"pattern of no size",
       [](DrawSVG* d, const int32_t* s) {
         // The stop words only serve as pixel data here; the size of 0 is what leaves the pattern
         // undefined.
         d->patternColor(kId, ColorArray(4, reinterpret_cast<const uint32_t*>(s)), 0, 4, 0, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SvgDevice dev;
    dev->setSize(10, 10, kNone);
    c.make(dev.get(), stops);
    const std::string body = paintRect(dev);
    // The shape itself may still be written; what must be absent is a reference through url(#...).
    EXPECT_EQ(body.find("url(#"), std::string::npos) << body;
    expectWellFormed(dev.doc(), "undefined_brush.svg");
  }
}

// The clip rectangles span the device, so the size has to be set before painting: the zone at y =
// 120 leaves 300 - 120 = 180 for the part beneath. The first colour, red, fills from the limit
// downwards on the page and the second, blue, fills the part above it.
TEST(SvgBrushes, ZoneClipsBothSides) {
  SvgDevice dev;
  dev->setSize(400, 300, kNone);
  dev->zoneColor(kId, true, 120, 0xFF0000, 0x0000FF);
  const std::string body = paintRect(dev);
  EXPECT_EQ(dev.defs(),
            "<clipPath id='lcp1'><rect x='0' y='0' width='400' height='120'/></clipPath>"
            "<clipPath id='ucp1'><rect x='0' y='120' width='400' height='180'/></clipPath>");
  EXPECT_NE(body.find("<g clip-path='url(#ucp1)'><use xlink:href='#b2' fill='#ff0000'/></g>"
                      "<g clip-path='url(#lcp1)'><use xlink:href='#b2' fill='#0000ff'/></g>"),
            std::string::npos)
      << body;
  // A limit of -10 lies outside the drawing. The height of the first clip stops at 0, since a
  // negative height is an error in SVG, while the other grows to 300 + 10 = 310 and still covers
  // the whole device.
  SvgDevice below;
  below->setSize(400, 300, kNone);
  below->zoneColor(kId, true, -10, 0xFF0000, 0x0000FF);
  (void)paintRect(below);
  EXPECT_EQ(below.defs(),
            "<clipPath id='lcp1'><rect x='0' y='0' width='400' height='0'/></clipPath>"
            "<clipPath id='ucp1'><rect x='0' y='-10' width='400' height='310'/></clipPath>");
}

// Brightness 2 lays half-transparent white over the base colour; brightness 1 is neutral and must
// add no white layer.
TEST(SvgBrushes, BrightnessDashAndTransform) {
  SvgDevice dev;
  dev->adjustBrightness(kId, 0x808080, 2);
  EXPECT_NE(paintRect(dev).find("fill='#ffffff' fill-opacity='0.498'"), std::string::npos);
  SvgDevice one;
  one->adjustBrightness(kId, 0x808080, 1);
  EXPECT_EQ(paintRect(one).find("#ffffff"), std::string::npos);

  // The outer dash wins over an inner one.
  SvgDevice dash;
  dash->dashLineColor(0xFFFE0002u, 0x112233, 0x0303);
  // The colour still comes from the inner brush; only its 3,3 pattern is replaced by 5,5. The
  // inner id is registered before the brush that refers to it.
  dash->dashLineColor(kId, 0xFFFE0002u, 0x0505);
  dash->line(0, 0, 10, 0, kId, 1);
  EXPECT_NE(dash.body().find("stroke='#112233' stroke-linecap='butt' stroke-dasharray='5,5'"),
            std::string::npos)
      << dash.body();

  // A transformed gradient paints through a derived element per painting.
  const int32_t stops[4] = {0, 0xFF0000, 256, 0x00FF00};
  SvgDevice tr;
  tr->linearGradientColor(0xFFFE0002u, stopWords(stops, 4), false, 0, 0, 10, 0);
  // Matrix entries are in 4096ths, so 8192 is 2. The written gradientTransform is the inverse,
  // hence 0.5 in x and 1 in y.
  tr->transformedColor(kId, 0xFFFE0002u, 8192, 0, 0, 0, 4096, 0);
  (void)paintRect(tr);
  (void)paintRect(tr);
  const std::string defs = tr.defs();
  EXPECT_NE(defs.find("<linearGradient id='b2' xlink:href='#b1' "
                      "gradientTransform='matrix(0.5,0,0,1,0,0)'/>"),
            std::string::npos)
      << defs;
  EXPECT_NE(defs.find("<linearGradient id='b3' xlink:href='#b1' "), std::string::npos) << defs;
  expectWellFormed(tr.doc(), "transformed.svg");
}

// The raster of an angle gradient covers at most the drawing, however large
// the gradient's radius.
TEST(SvgBrushes, HugeAngleGradientStaysWithinTheDrawing) {
  const int32_t stops[6] = {0, 0xFF0000, 128, 0x00FF00, 256, 0x0000FF};
  struct Case {
    double cx, cy;
    const char* size;  // of the pattern and its image
  };
  // With the centre at x = -999950 and a radius of 1000000, the ellipse ends at x = 50, so the
  // raster needs only a strip of the 100 pixel drawing; the expected 54 leaves 4 pixels beyond
  // that edge.
  for (const Case c : {Case{50, 50, "100"}, Case{-999950, 50, "54"}}) {
    const auto start = std::chrono::steady_clock::now();
    SvgDevice dev;
    dev->setSize(100, 100, kNone);
    dev->angleGradientColor(kId, stopWords(stops, 6), c.cx, c.cy, 0, 360, 1e6, 1e6);
    const std::string doc = dev.doc();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The bound is generous for a raster of the drawing's size, but out of reach for one of the
    // full ellipse, 2000000 pixels on a side.
    EXPECT_LT(seconds, 5.0);
    EXPECT_NE(doc.find("<pattern id='b"), std::string::npos);
    const std::string w = c.size;
    EXPECT_NE(doc.find(" width='" + w + "' height='100'><image x='0' y='0' width='" + w +
                       "' height='100'"),
              std::string::npos)
        << doc.substr(0, 600);
    expectWellFormed(doc, "angle.svg");
  }
}

}  // namespace
}  // namespace zd::test
