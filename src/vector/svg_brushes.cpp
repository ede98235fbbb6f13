// SVG device - brushes: the SVG forms of dynamic colours and the colour
// operations that build them.
//
// Gradients, lightings and patterns write their definition when they are
// made and paint by url reference to it; brightness, dash, transformed and
// texture brushes paint their inner colour; the XY zone clips two colours to
// either side of a line, its clip paths made when the document is written.
// A brush whose definition could not be made (an unreadable pattern, a
// gradient without stops or radius) paints nothing rather than refer to an
// element that does not exist.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/serial.h"
#include "core/stream.h"
#include "draw/draw_area.h"
#include "draw/draw_area_output.h"
#include "draw/meta_draw.h"
#include "vector/angle_gradient_tile.h"
#include "vector/svg_device.h"

namespace zd::svg {

namespace {

// The top byte is transparency, not opacity: 0x00 is solid and 0xFF invisible. This word is
// compared as a whole, so another colour with top byte 0xFF is still treated as a colour.
constexpr uint32_t kNoColor = 0xFF000000u;

// Stop words as (position, colour) integers.
IntArray asStops(ColorArray words) {
  // Signed and unsigned forms of one integer type may alias, so the cast is legal.
  // writeGradientStops casts the colour words back to unsigned before shifting them.
  return IntArray(words.len, reinterpret_cast<const int32_t*>(words.data));
}

// --- stops ----------------------------------------------------------------------------

void writeGradientStop(SvgWriter& w, uint32_t color, double percent) {
  w.open("stop");
  // Callers count in percent while the attribute is written as a fraction, so 25 becomes 0.25.
  w.number("offset", percent / 100);
  char hex[8];
  static constexpr char kHex[] = "0123456789abcdef";
  hex[0] = '#';
  // Shifts run 20, 16, down to 0, so the transparency byte never enters the text. 0x80FF8000 gives
  // "#ff8000" with opacity 127/255, about 0.498. The buffer has no terminator, hence the explicit
  // length of 7.
  for (int i = 0; i < 6; ++i) hex[1 + i] = kHex[(color >> (20 - 4 * i)) & 0xFu];
  w.attr("stop-color", std::string_view(hex, 7));
  const double opacity = (255.0 - static_cast<double>(color >> 24)) / 255;
  // Left out for solid colours, as SVG's default stop opacity is 1.
  if (opacity < 1) w.number("stop-opacity", opacity, 3);
  w.close();
}

// Colour stops: (position, colour) pairs, positions rescaled so that the last
// lands on 256 (unscaled when it is 0 or below). A stop without colour makes
// its neighbours fade out to it.
void writeGradientStops(SvgWriter& w, IntArray stops) {
  // Integer division drops an unpaired last word, so a lone word gives no stop at all.
  const int32_t n = stops.len / 2;
  if (n <= 0) return;
  const double last = stops.data[2 * (n - 1)];
  // With a last position of 512 the scale is 0.5, and a stop at 128 lands on 64, which P turns
  // into 25 percent. Dividing only when the last position is positive avoids a zero divisor and a
  // reversed order.
  const double scale = n >= 1 && last > 0 ? 256 / last : 1;
  const auto P = [&](int32_t j) { return stops.data[2 * j] * scale / 2.56; };
  const auto C = [&](int32_t j) { return static_cast<uint32_t>(stops.data[2 * j + 1]); };
  // Keeps the neighbour's red, green and blue and makes it invisible, so the fade changes opacity
  // only. Fading to plain transparent black would darken the colour on the way.
  const auto clear = [](uint32_t c) { return c | 0xFF000000u; };
  // A colourless first stop has only a right neighbour to take its hue from. If that is colourless
  // too, nothing is written here and the loop supplies the first visible colour.
  if (C(0) != kNoColor)
    writeGradientStop(w, C(0), P(0));
  else if (n >= 2 && C(1) != kNoColor)
    writeGradientStop(w, clear(C(1)), P(0) + 0.001);
  for (int32_t j = 1; j < n; ++j) {
    if (C(j) != kNoColor) {
      writeGradientStop(w, C(j), P(j));
      continue;
    }
    // A colourless stop between two coloured ones turns into two: the left hue ends at P(j) and
    // the right hue begins 0.001 percent later. Red at 0, none at 128 and blue at 256 give stops
    // at 0, 50, 50.001 and 100 percent. The tiny gap keeps the offsets in order while the hue
    // switches unseen.
    if (C(j - 1) != kNoColor) writeGradientStop(w, clear(C(j - 1)), P(j));
    if (j + 1 < n && C(j + 1) != kNoColor) writeGradientStop(w, clear(C(j + 1)), P(j) + 0.001);
  }
}

void writeLightingStop(SvgWriter& w, double percent, double factor) {
  // k is the share of the base colour's visibility that remains, kept at 1 or below by the
  // reciprocal. Factor 2 gives white at opacity 0.5, factor 0.25 gives black at 0.75, and factor 0
  // gives solid black with no opacity attribute.
  const double k = factor >= 1 ? 1 / factor : factor;
  const double opacity = 1 - k;
  w.open("stop");
  w.number("offset", percent / 100);
  w.attr("stop-color", factor > 1 ? "#ffffff" : "#000000");
  if (opacity < 1) w.number("stop-opacity", opacity, 3);
  w.close();
}

// Lighting stops: (position, intensity) pairs, 1024 for no change. A neutral
// stop next to a changing one becomes a nearly neutral stop on its side.
void writeLightingStops(SvgWriter& w, IntArray stops) {
  const int32_t n = stops.len / 2;
  if (n < 1) return;
  // Unlike the colour stops, positions are not rescaled to the last one: 256 is 100 percent
  // whatever the array ends on.
  const auto P = [&](int32_t j) { return stops.data[2 * j] / 2.56; };
  const auto I = [&](int32_t j) { return stops.data[2 * j + 1]; };
  // Picks white or black to match the neighbour, at an opacity of about 0.001. An exactly neutral
  // factor would come out as black, and a fade from it to a white highlight would pass through
  // grey.
  const auto nearNeutral = [](int32_t i) { return i > 1024 ? 1.001 : 0.999; };
  if (I(0) != 1024)
    writeLightingStop(w, P(0), I(0) / 1024.0);
  else if (n >= 2 && I(1) != 1024)
    writeLightingStop(w, P(0) + 0.001, nearNeutral(I(1)));
  for (int32_t j = 1; j < n; ++j) {
    if (I(j) != 1024) {
      writeLightingStop(w, P(j), I(j) / 1024.0);
      continue;
    }
    // A neutral stop between a highlight and a shadow needs one stop for each side: nearly
    // invisible white ending at P(j), then nearly invisible black just after it, or the reverse.
    // Between two neutral neighbours it writes nothing.
    if (I(j - 1) != 1024) writeLightingStop(w, P(j), nearNeutral(I(j - 1)));
    if (j + 1 < n && I(j + 1) != 1024) writeLightingStop(w, P(j) + 0.001, nearNeutral(I(j + 1)));
  }
}

void writeRadialGradientHead(SvgWriter& w, int64_t id, int32_t cx, int32_t cy, int32_t rx,
                             int32_t ry, bool periodic) {
  // An ellipse is drawn as a circle of radius rx squeezed vertically by this ratio. Callers must
  // reject radii below 1 first, as a zero rx would divide by zero here and a zero ry would do so
  // at cy.
  const double ratio = static_cast<double>(ry) / rx;
  w.openWithId("radialGradient", 'b', id);
  w.integer("cx", cx);
  // The scale works from the origin and so moves the centre too; dividing first cancels that. With
  // cy 50, rx 40 and ry 20 the ratio is 0.5, cy is written as 100 and the transform brings it back
  // to 50.
  w.coord("cy", cy / ratio);
  w.integer("r", rx);
  w.attr("spreadMethod", periodic ? "repeat" : "pad");
  w.attr("gradientUnits", "userSpaceOnUse");
  if (ratio != 1) {
    // Appended straight to the text, which works only while the start tag is still open. The
    // element is left open on return so that the caller can add the stops.
    std::string& t = w.text();
    t.append(" gradientTransform='scale(1,");
    appendNumber(t, ratio, kCoordDigits);
    t.append(")'");
  }
}

void writeLinearGradientHead(SvgWriter& w, int64_t id, double x1, double y1, double x2, double y2,
                             bool periodic) {
  w.openWithId("linearGradient", 'b', id);
  w.coord("x1", x1).coord("y1", y1).coord("x2", x2).coord("y2", y2);
  w.attr("spreadMethod", periodic ? "repeat" : "pad");
  w.attr("gradientUnits", "userSpaceOnUse");
}

// --- the brush family --------------------------------------------------------------------

class SVGGradientBrush final : public SVGBrush {
 public:
  // Writes the definition at once and sets defined_ last. With no stops it returns early and
  // defined_ stays unset, which paintWithUrl takes as nothing to paint.
  SVGGradientBrush(DrawSVGImpl& device, IntArray stops, bool periodic, double x1, double y1,
                   double x2, double y2) {
    if (stops.len <= 0) return;
    SvgWriter w;
    // Both ends move by the same half unit, so the gradient's direction and length are unchanged.
    writeLinearGradientHead(w, getId(), x1 + 0.5, y1 + 0.5, x2 + 0.5, y2 + 0.5, periodic);
    writeGradientStops(w, stops);
    w.closeAll();
    device.appendSvgDefs(w.take());
    defined_ = true;
  }
  void paint(DrawSVGImpl& device, SvgWriter& w, int64_t g, const std::string& t) override {
    paintWithUrl(device, w, g, t, "linearGradient", "gradientTransform");
  }
};

class SVGRadialGradientBrush final : public SVGBrush {
 public:
  SVGRadialGradientBrush(DrawSVGImpl& device, int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                         IntArray stops, bool periodic) {
    // Must come before the head is written, since that divides by rx and by the ratio of the two
    // radii.
    if (rx < 1 || ry < 1 || stops.len <= 0) return;
    SvgWriter w;
    writeRadialGradientHead(w, getId(), cx, cy, rx, ry, periodic);
    writeGradientStops(w, stops);
    w.closeAll();
    device.appendSvgDefs(w.take());
    defined_ = true;
  }
  void paint(DrawSVGImpl& device, SvgWriter& w, int64_t g, const std::string& t) override {
    paintWithUrl(device, w, g, t, "radialGradient", "gradientTransform");
  }
};

// A layer of white or black of varying opacity over a base colour.
class SVGLightingBrush final : public SVGBrush {
 public:
  SVGLightingBrush(DrawSVGImpl& device, IntArray stops, uint32_t base, bool periodic, double x1,
                   double y1, double x2, double y2, bool radial, int32_t cx, int32_t cy,
                   int32_t rx, int32_t ry)
      : base_(base), radial_(radial) {
    // The base colour is already stored by the initialiser list, so a brush that returns early
    // here or for a bad radius still paints its base, just without the light layer.
    if (stops.len < 1) return;
    SvgWriter w;
    if (radial) {
      if (rx < 1 || ry < 1) return;
      // The radial form does not repeat, whatever the periodic argument says; the last stop
      // extends outwards.
      writeRadialGradientHead(w, getId(), cx, cy, rx, ry, false);
    } else {
      writeLinearGradientHead(w, getId(), x1, y1, x2, y2, periodic);
    }
    writeLightingStops(w, stops);
    w.closeAll();
    device.appendSvgDefs(w.take());
    defined_ = true;
  }
  void paint(DrawSVGImpl& device, SvgWriter& w, int64_t g, const std::string& t) override {
    // Later SVG elements cover earlier ones, so the base has to be written before the translucent
    // layer. Both receive the same transform.
    device.paintColor(w, g, base_, t);
    paintWithUrl(device, w, g, t, radial_ ? "radialGradient" : "linearGradient",
                 "gradientTransform");
  }

 private:
  uint32_t base_;
  bool radial_;
};

class SVGBrightnessAdjustmentBrush final : public SVGBrush {
 public:
  SVGBrightnessAdjustmentBrush(uint32_t base, uint32_t overlay) : base_(base), overlay_(overlay) {}
  // Works like a lighting layer with one uniform strength: the base first, then black or white
  // over it unless adjustBrightness found no change.
  void paint(DrawSVGImpl& device, SvgWriter& w, int64_t g, const std::string& t) override {
    device.paintColor(w, g, base_, t);
    if (overlay_ != kNoColor) device.paintColor(w, g, overlay_, t);
  }

 private:
  uint32_t base_;
  uint32_t overlay_;
};

class SVGDashLineBrush final : public SVGBrush {
 public:
  SVGDashLineBrush(uint32_t color, uint32_t dash) : color_(color), dash_(dash) {}
  // Sets the dash on the device before descending, because the inner brush that finally writes the
  // stroke reads it from there. It is still set on return, so a caller that paints a second colour
  // has to restore it, as the zone brush does between its halves.
  void paint(DrawSVGImpl& device, SvgWriter& w, int64_t g, const std::string& t) override {
    // The outermost dash wins.
    if (dash_ != 0 && device.dashCode == 0) device.dashCode = dash_;
    device.paintColor(w, g, color_, t);
  }

 private:
  uint32_t color_;
  uint32_t dash_;
};

class SVGPatternBrush final : public SVGBrush {
 public:
  // Kept apart from construction so that a brush can be registered even when its image fails.
  // Until this runs, painting it has no effect.
  void define(DrawSVGImpl& device, double x, double y, int32_t w, int32_t h, const char* mime,
              const char* bytes, int32_t length) {
    device.writePatternDef(getId(), x, y, w, h, mime, bytes, length);
    defined_ = true;
  }
  void paint(DrawSVGImpl& device, SvgWriter& w, int64_t g, const std::string& t) override {
    paintWithUrl(device, w, g, t, "pattern", "patternTransform");
  }
};

class SVGTransformedBrush final : public SVGBrush {
 public:
  SVGTransformedBrush(std::string transform, uint32_t color)
      : transform_(std::move(transform)), color_(color) {}
  void paint(DrawSVGImpl& device, SvgWriter& w, int64_t g, const std::string& t) override {
    // The string grows from the outermost brush inwards, each inner transform going in front. In
    // an SVG list the rightmost entry applies first to the pattern's coordinates, so swapping the
    // two would change nested results. An empty own transform leaves the outer one in effect.
    device.paintColor(w, g, color_, t.empty() ? transform_ : transform_ + " " + t);
  }

 private:
  std::string transform_;
  uint32_t color_;
};

// The texture is shown as its base colour.
class SVGMetalTextureBrush final : public SVGBrush {
 public:
  explicit SVGMetalTextureBrush(uint32_t color) : color_(color) {}
  void paint(DrawSVGImpl& device, SvgWriter& w, int64_t g, const std::string& t) override {
    device.paintColor(w, g, color_, t);
  }

 private:
  uint32_t color_;
};

class SVGXYZoneBrush final : public SVGBrush {
 public:
  SVGXYZoneBrush(bool isYZone, int32_t position, uint32_t upper, uint32_t lower)
      : isYZone_(isYZone), position_(position), upper_(upper), lower_(lower) {}

  // The rectangles depend on the device's width and height, so they are built on request rather
  // than in the constructor. A Y zone at 30 on a 100 by 80 drawing gives lcp 100 by 30 from the
  // top and ucp 100 by 50 starting at y 30.
  std::string getDefsText(DrawSVGImpl& device) override {
    const double W = device.getWidth();
    const double H = device.getHeight();
    // A negative position gives the first rectangle no extent, while the second starts before the
    // edge and is widened to match, so it covers the whole drawing.
    const double p = std::max(position_, 0);
    SvgWriter w;
    w.openWithId("clipPath", 'l', -1);
    // The prefix and brush id must match what paint passes to url, otherwise the clip reference
    // finds no element.
    w.text().append(" id='lcp");
    appendInt(w.text(), getId());
    w.text().push_back('\'');
    w.open("rect").attr("x", "0").attr("y", "0");
    w.number("width", std::max(isYZone_ ? W : p, 0.0));
    w.number("height", std::max(isYZone_ ? p : H, 0.0));
    w.closeAll();
    w.open("clipPath");
    w.text().append(" id='ucp");
    appendInt(w.text(), getId());
    w.text().push_back('\'');
    w.open("rect");
    w.coord("x", isYZone_ ? 0 : position_).coord("y", isYZone_ ? position_ : 0);
    w.number("width", isYZone_ ? W : std::max(W - position_, 0.0));
    w.number("height", isYZone_ ? std::max(H - position_, 0.0) : H);
    w.closeAll();
    return w.take();
  }
  // The upper colour shows from the position onwards, the lower one before it. Both halves draw
  // the same shape in full and rely on the clip paths to divide it.
  void paint(DrawSVGImpl& device, SvgWriter& w, int64_t g, const std::string& t) override {
    // The upper colour may be a dash brush that sets the device's dash. Without restoring it, the
    // lower half would inherit that dash and its own could not take effect.
    const uint32_t saved = device.dashCode;
    w.open("g").url("clip-path", "ucp", getId());
    device.paintColor(w, g, upper_, t);
    w.close();
    device.dashCode = saved;
    w.open("g").url("clip-path", "lcp", getId());
    device.paintColor(w, g, lower_, t);
    w.close();
  }

 private:
  bool isYZone_;
  int32_t position_;
  uint32_t upper_;
  uint32_t lower_;
};

}  // namespace

// SVG device - brush base -------------------------------------------------------------------

SVGBrush::SVGBrush() : id_(static_cast<int64_t>(nextSerialId())) {}

// For brushes that write their definition when made, or need none. The zone brush overrides it.
std::string SVGBrush::getDefsText(DrawSVGImpl&) { return {}; }

void SVGBrush::paintWithUrl(DrawSVGImpl& device, SvgWriter& w, int64_t g,
                            const std::string& transform, const char* elementName,
                            const char* transformAttribute) {
  if (!defined_) return;
  int64_t ref = id_;
  // The original definition may be in use under other transforms, so it is not altered. A new
  // element refers to it by href, taking over its stops or image, and adds the transform. Each
  // call with a transform writes another such element.
  if (!transform.empty()) {
    const auto id2 = static_cast<int64_t>(nextSerialId());
    SvgWriter d;
    d.openWithId(elementName, 'b', id2);
    d.href('b', ref);
    d.attr(transformAttribute, transform);
    d.close();
    device.appendSvgDefs(d.take());
    ref = id2;
  }
  // Draws the shared shape g again with this paint, which lets several brushes layer colours over
  // one geometry. Fill and stroke are chosen by the device's flags, and the dash matters only when
  // stroking.
  w.open("use");
  w.href('b', g);
  if (device.paintFill) w.url("fill", 'b', ref);
  if (device.paintStroke) {
    w.url("stroke", 'b', ref);
    if (device.dashCode != 0) w.dashArray(device.dashCode);
  }
  w.close();
}

// The tile starts at x, y and repeats every w by h units. The image sits at 0, 0 because pattern
// content is measured from the tile's own corner.
void DrawSVGImpl::writePatternDef(int64_t id, double x, double y, int32_t w, int32_t h,
                                  const char* mime, const char* bytes, int32_t length) {
  SvgWriter p;
  p.openWithId("pattern", 'b', id);
  p.attr("patternUnits", "userSpaceOnUse");
  p.coord("x", x).coord("y", y);
  p.number("width", std::max(w, 0)).number("height", std::max(h, 0));
  p.image(0, 0, w, h, mime, bytes, length);
  p.closeAll();
  appendSvgDefs(p.take());
}

// SVG device - colour operations ---------------------------------------------------------------

uint32_t DrawSVGImpl::adjustBrightness(uint32_t id, uint32_t color, double factor) {
  // The overlay's top byte is its transparency, rounded to 0 to 255. Factor 2 gives 128 and
  // 0x80FFFFFF, half-strength white; factor 0.5 gives 0x80000000, half-strength black; factor 0
  // gives solid black. A factor so near 1 that it rounds to 255 keeps kNoColor, and so does NaN,
  // which fails both comparisons.
  uint32_t overlay = kNoColor;
  if (factor > 1) {
    const double t = std::floor(255 / factor + 0.5);
    if (t < 255) overlay = static_cast<uint32_t>(std::max(t, 0.0)) << 24 | 0xFFFFFFu;
  } else if (factor <= 1) {
    const double t = std::floor(factor * 255 + 0.5);
    if (t < 255) overlay = static_cast<uint32_t>(std::max(t, 0.0)) << 24;
  }
  return registerSvgBrush(id, std::make_unique<SVGBrightnessAdjustmentBrush>(color, overlay));
}

uint32_t DrawSVGImpl::dashLineColor(uint32_t id, uint32_t color, uint32_t dashCode_) {
  return registerSvgBrush(id, std::make_unique<SVGDashLineBrush>(color, dashCode_));
}

uint32_t DrawSVGImpl::linearGradientColor(uint32_t id, ColorArray stops, bool periodic, double x0,
                                          double y0, double x1, double y1) {
  return registerSvgBrush(
      id, std::make_unique<SVGGradientBrush>(*this, asStops(stops), periodic, x0, y0, x1, y1));
}

uint32_t DrawSVGImpl::linearLightingColor(uint32_t id, IntArray stops, uint32_t color,
                                          bool periodic, double x0, double y0, double x1,
                                          double y1) {
  return registerSvgBrush(id, std::make_unique<SVGLightingBrush>(
                                  *this, stops, color, periodic, x0, y0, x1, y1, false, 0, 0, 0, 0));
}

uint32_t DrawSVGImpl::radialGradientColor(uint32_t id, int32_t cx, int32_t cy, int32_t rx,
                                          int32_t ry, ColorArray stops, bool periodic) {
  return registerSvgBrush(id, std::make_unique<SVGRadialGradientBrush>(*this, cx, cy, rx, ry,
                                                                       asStops(stops), periodic));
}

uint32_t DrawSVGImpl::radialLightingColor(uint32_t id, IntArray stops, uint32_t color,
                                          int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
  return registerSvgBrush(id, std::make_unique<SVGLightingBrush>(*this, stops, color, false, 0, 0,
                                                                 0, 0, true, cx, cy, rx, ry));
}

// Finds the end point from the start, an angle in degrees and a length, then leaves the rest to
// linearLightingColor. Angle 0 points down the page and 90 to the right. Length 1 spans 256 units,
// so one stop position equals one unit: from 10, 20 at angle 0 the end is 10, 276.
uint32_t DrawSVGImpl::lightingColor(uint32_t id, IntArray stops, uint32_t color, bool periodic,
                                    double angle, double length, double x, double y) {
  const double theta = angle * 3.14159265358979 / 180;
  return linearLightingColor(id, stops, color, periodic, x, y,
                             x + 256 * length * std::sin(theta),
                             y + 256 * length * std::cos(theta));
}

// Registers a brush that only passes the colour on, so the inner colour's transform and dash
// handling still work.
uint32_t DrawSVGImpl::brushedTextureColor(uint32_t id, uint32_t color) {
  return registerSvgBrush(id, std::make_unique<SVGMetalTextureBrush>(color));
}

uint32_t DrawSVGImpl::zoneColor(uint32_t id, bool isYZone, int32_t position, uint32_t upper,
                                uint32_t lower) {
  return registerSvgBrush(id, std::make_unique<SVGXYZoneBrush>(isYZone, position, upper, lower));
}

uint32_t DrawSVGImpl::transformedColor(uint32_t id, uint32_t base, double m0, double m1,
                                       double m2, double m3, double m4, double m5) {
  // The inputs are fixed point with 4096 for 1.0. They describe x' = Ax + By + C and y' = Dx + Ey
  // + F.
  const double A = m0 / 4096, B = m1 / 4096, C = m2 / 4096;
  const double D = m3 / 4096, E = m4 / 4096, F = m5 / 4096;
  // A zero determinant has no inverse. The text then stays empty and the brush paints its base
  // colour untransformed.
  const double det = A * E - B * D;
  std::string text;
  if (det != 0) {
    // The inverse transform, in the SVG matrix order.
    const double m[6] = {E / det, -D / det, -B / det, A / det, (B * F - E * C) / det,
                         (C * D - A * F) / det};
    text = "matrix(";
    for (int i = 0; i < 6; ++i) {
      if (i) text.push_back(',');
      appendNumber(text, m[i], kOpacityDigits);
    }
    text.push_back(')');
  }
  return registerSvgBrush(id, std::make_unique<SVGTransformedBrush>(std::move(text), base));
}

uint32_t DrawSVGImpl::patternColor(uint32_t id, ColorArray pixels, int32_t width, int32_t height,
                                   int32_t originX, int32_t originY) {
  auto brush = std::make_unique<SVGPatternBrush>();
  // The product is taken in 64 bits because 65536 by 65536 overflows 32. Requiring at least that
  // many pixels keeps the encoder from reading past the array.
  if (width >= 1 && width <= 65536 && height >= 1 && height <= 65536 &&
      int64_t{pixels.len} >= int64_t{width} * height) {
    qor::ostrstream png;
    if (encodeArgbAsPng(png, pixels.data, width, height)) {
      const ByteBlock bytes = png.bytes();
      if (!bytes.empty())
        brush->define(*this, originX, originY, width, height, "image/png", bytes.data, bytes.len);
    }
  }
  // Reached on failure too: the caller still gets a registered colour, one that paints nothing.
  return registerSvgBrush(id, std::move(brush));
}

uint32_t DrawSVGImpl::patternColor2(uint32_t id, const char* fileName, int32_t originX,
                                    int32_t originY) {
  auto brush = std::make_unique<SVGPatternBrush>();
  // Without options there is no way to read the file, and the empty block leads to an undefined
  // brush.
  const ByteBlock bytes = options_ ? options_->readImageBytes(fileName) : ByteBlock();
  if (!bytes.empty()) {
    // Size and type are taken from the bytes and not from the file name. The file's data is passed
    // on in its own format, without conversion to PNG.
    const ImageSize size = sniffImageSize(bytes.len, bytes.data);
    if (size.width >= 1 && size.height >= 1)
      brush->define(*this, originX, originY, size.width, size.height,
                    mimeTypeOf(detectImageType(bytes.len, bytes.data)), bytes.data, bytes.len);
  }
  // This function owns the bytes, so they are freed only after define has used them. For an empty
  // result with a null pointer, free does nothing.
  std::free(const_cast<char*>(bytes.data));
  return registerSvgBrush(id, std::move(brush));
}

// SVG has no gradient that runs around a centre, so the area is rendered to pixels and placed as a
// pattern at the tile's left and top. The device's size and kMaxAreaPixels go into the tile.
// Without an area or PNG data the brush stays undefined.
uint32_t DrawSVGImpl::angleGradientColor(uint32_t id, ColorArray colorStops, double cx, double cy,
                                         double angle1, double angle2, double radius1,
                                         double radius2) {
  auto brush = std::make_unique<SVGPatternBrush>();
  const detail::AngleGradientTile tile(asStops(colorStops), cx, cy, angle1, angle2, radius1,
                                       radius2, width_, height_, kMaxAreaPixels, true);
  if (tile.area()) {
    const ByteBlock png = tile.area()->outPNG3();
    if (!png.empty())
      brush->define(*this, tile.left(), tile.top(), tile.area()->getWidth(),
                    tile.area()->getHeight(), "image/png", png.data, png.len);
  }
  return registerSvgBrush(id, std::move(brush));
}

}  // namespace zd::svg
