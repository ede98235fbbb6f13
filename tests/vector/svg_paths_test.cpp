/*
 * Drives the SVG device with small shapes, merges, triangles and bitmaps and compares the text it
 * writes. Most tests build edges through shape() and drawShape(), others call a drawing method of
 * the device directly. The result is then read back with body(), defs() or doc(). body() and
 * defs() renumber ids from 1 in order of appearance, so literals such as '#b1' hold whatever
 * serials the device used. Path coordinates are expected half a pixel beyond the arguments: 0
 * becomes 0.5 and 10 becomes 10.5.
 */
#include <gtest/gtest.h>

#include <string>

#include "vector/svg_test_support.h"

namespace zd::test {
namespace {

// As a fill or side colour this means no paint, so nothing is written for it.
constexpr uint32_t kNone = 0xFF000000u;

// The d attribute of the first path in a body.
std::string pathData(const std::string& body) {
  // The leading space matters: without it the search would stop at the end of "id='", which stands
  // earlier in the element. The 4 added below is the length of this pattern.
  const size_t a = body.find(" d='");
  if (a == std::string::npos) return "";
  return body.substr(a + 4, body.find('\'', a + 4) - a - 4);
}

TEST(SvgPaths, EmptyShapeDrawsNothing) {
  SvgDevice dev;
  // A visible fill colour is passed, so the -1 comes from the missing edges and not from a missing
  // paint.
  EXPECT_EQ(dev->shape().drawShape(dev.get(), 0xFF, false, false), -1);
  EXPECT_EQ(dev.body(), "");
}

TEST(SvgPaths, ArcFlagsFollowTheSpan) {
  struct Case {
    double start, end;
    bool reverse;
    const char* d;
  };
  // The first flag that varies is the large-arc flag, set above 180 degrees. 10 to 200 spans 190
  // and gives 1; 200 to 10 wraps through 360, spans 170 and gives 0; exactly 180 stays 0.
  // Reversing swaps the end points and clears the sweep flag. The end points are those passed in,
  // not computed from the angles.
  const Case cases[] = {
      {10, 200, false, "M0.5,0.5 A10,5 0 1 1 20.5,0.5"},
      {200, 10, false, "M0.5,0.5 A10,5 0 0 1 20.5,0.5"},
      {0, 180, false, "M0.5,0.5 A10,5 0 0 1 20.5,0.5"},
      {0, 90, true, "M20.5,0.5 A10,5 0 0 0 0.5,0.5"},
  };
  for (const Case& c : cases) {
    SvgDevice dev;
    VectorPath& s = dev->shape();
    s.clearShape();
    s.addArc2Edge(10, 0, 10, 5, c.start, c.end, 0, 0, 20, 0, 0x123456, c.reverse);
    EXPECT_GE(s.drawShape(dev.get(), kNone, false, false), 0);
    EXPECT_EQ(pathData(dev.body()), c.d) << c.start << " " << c.end;
  }
}

TEST(SvgPaths, FullEllipseIsTwoHalfArcs) {
  struct Case {
    double end;
    const char* d;
  };
  // Both end points are (20,10), and SVG omits an arc whose ends coincide. A span of 359.9
  // therefore goes through the opposite point at 0.5 and back. Spans of 180 and 360 leave only the
  // move and the Z. The double space is part of the expected text.
  const Case cases[] = {
      {359.9, "M20.5,10.5 A10,10 0 0  1 0.5,10.5 A10,10 0 0  1 20.5,10.5 Z"},
      {180, "M20.5,10.5 Z"},
      {360, "M20.5,10.5 Z"},
  };
  for (const Case& c : cases) {
    SvgDevice dev;
    VectorPath& s = dev->shape();
    s.addArc2Edge(10, 10, 10, 10, 0, c.end, 20, 10, 20, 10, 0x1, false);
    (void)s.drawShape(dev.get(), kNone, false, false);
    EXPECT_EQ(pathData(dev.body()), c.d) << c.end;
  }
}

TEST(SvgPaths, SubpathsAndClosing) {
  SvgDevice dev;
  VectorPath& s = dev->shape();
  // Open outline, no fill: no Z; a zero-length edge adds its M only.
  s.addLineEdge(0, 0, 10, 0, 1, false);
  // Starts away from the previous end (10,0), which forces a new M.
  s.addLineEdge(20, 0, 20, 0, 1, false);
  (void)s.drawShape(dev.get(), kNone, false, false);
  EXPECT_EQ(pathData(dev.body()), "M0.5,0.5 L10.5,0.5 M20.5,0.5");
  // Closed outline: Z even without fill.
  SvgDevice closed;
  VectorPath& t = closed->shape();
  t.addLineEdge(0, 0, 10, 0, 1, false);
  t.addLineEdge(10, 0, 0, 0, 1, false);
  (void)t.drawShape(closed.get(), kNone, false, false);
  EXPECT_EQ(pathData(closed.body()), "M0.5,0.5 L10.5,0.5 L0.5,0.5 Z");
}

TEST(SvgPaths, EdgesOfSeveralColours) {
  // Filled: the path filled without stroke, then each edge stroked alone.
  SvgDevice dev;
  VectorPath& s = dev->shape();
  s.addLineEdge(0, 0, 10, 0, 0xFF0000, false);
  s.addLineEdge(10, 0, 0, 10, 0x00FF00, false);
  const int64_t id = s.drawShape(dev.get(), 0x0000FF, false, false);
  EXPECT_GE(id, 0);
  // The fill path is closed with Z although the edges end at (0,10), away from their start. Each
  // path is defined first and painted by its own use element, so three paths take three ids.
  EXPECT_EQ(dev.body(),
            "<path id='b1' stroke-linecap='butt' d='M0.5,0.5 L10.5,0.5 L0.5,10.5 Z'/>"
            "<use xlink:href='#b1' fill='#0000ff'/>"
            "<path id='b2' stroke-linecap='butt' d='M0.5,0.5 L10.5,0.5'/>"
            "<use xlink:href='#b2' stroke='#ff0000'/>"
            "<path id='b3' stroke-linecap='butt' d='M10.5,0.5 L0.5,10.5'/>"
            "<use xlink:href='#b3' stroke='#00ff00'/>");
  // No fill: no common path at all.
  SvgDevice open;
  VectorPath& t = open->shape();
  t.addLineEdge(0, 0, 10, 0, 0xFF0000, false);
  t.addLineEdge(10, 0, 0, 10, 0x00FF00, false);
  (void)t.drawShape(open.get(), kNone, false, false);
  EXPECT_EQ(open.body().find("Z'"), std::string::npos);
  // rfind with position 0 only matches at the start, so this tests a prefix: the first element is
  // already the first edge.
  EXPECT_EQ(open.body().rfind("<path id='b1' stroke-linecap='butt' d='M0.5,0.5 L10.5,0.5'/>", 0),
            0u);
}

TEST(SvgPaths, EdgeOfTheFillColourCanBeSkipped) {
  SvgDevice dev;
  VectorPath& s = dev->shape();
  s.addLineEdge(0, 0, 10, 0, 0x00FF00, false);
  s.addLineEdge(10, 0, 0, 0, 0x00FF00, false);
  (void)s.drawShape(dev.get(), 0x00FF00, true, false);
  // The pattern closes right after the fill, so a stroke attribute on the same element would fail
  // the test.
  EXPECT_NE(dev.body().find("<use xlink:href='#b1' fill='#00ff00'/>"), std::string::npos)
      << dev.body();
}

TEST(SvgPaths, PolygonAndRoundedRectangles) {
  SvgDevice dev;
  const double xs[3] = {0, 10, 0};
  const double ys[3] = {0, 0, 10};
  EXPECT_GE(dev->polygon(DoubleArray(3, xs), DoubleArray(3, ys), 0x112233, 0x445566), 0);
  // The outline starts at the last vertex (0,10) and then visits the vertices in order, so that
  // vertex appears at both ends.
  EXPECT_EQ(pathData(dev.body()), "M0.5,10.5 L0.5,0.5 L10.5,0.5 L0.5,10.5 Z");
  EXPECT_EQ(dev->polygon(DoubleArray(), DoubleArray(), 1, 1), -1);

  // One colour for edge and fill: whole pixels, filled only.
  SvgDevice rr;
  // Right and bottom are inclusive: the width is 11 - 2 + 1 = 10 and the height 8 - 3 + 1 = 6,
  // without the half-pixel shift.
  rr->roundedRect(2, 3, 11, 8, 0, 0, 0, 0, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA);
  EXPECT_EQ(rr.body(),
            "<rect id='b1' x='2' y='3' width='10' height='6'/><use xlink:href='#b1' "
            "fill='#0000aa'/>");
  // No edge: the inside of the border pixels, nothing when there is none.
  SvgDevice inner;
  // Columns 2 and 3 are both border, so 3 - 2 - 1 = 0 columns remain inside.
  inner->roundedRect(2, 3, 3, 8, 4, 4, 4, 4, kNone, kNone, kNone, kNone, 0xAA);
  EXPECT_EQ(inner.body(), "");
  // Different side colours and no radius: line edges only, no gradient.
  SvgDevice sides;
  sides->roundedRect(0, 0, 10, 10, 0, 0, 0, 0, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, kNone);
  EXPECT_EQ(sides.defs(), "");
  // One path per side makes the last side's colour the fourth id.
  EXPECT_NE(sides.body().find("<use xlink:href='#b4' stroke='#ffff00'/>"), std::string::npos);
  expectWellFormed(sides.doc(), "sides.svg");
}

}  // namespace
}  // namespace zd::test

namespace zd::test {
namespace {

TEST(SvgDrawing, MergesDefineTheSymbolOnce) {
  SvgDevice dev;
  dev->setSize(300, 200, 0xFF000000u);
  DrawSVG* sub = createDrawSVG(nullptr, dev.get());
  sub->setSize(200, 100, 0xFF000000u);
  sub->line(0, 0, 10, 10, 0x00FF00, 1);
  dev->mergeWithScaling(sub, 5, 6, 50, 40, 0);
  // The last argument is a transparency: 128 leaves (255 - 128) / 255 = 0.498 of the alpha, the
  // factor in the last row of the filter matrix checked below.
  dev->mergeWithScaling(sub, 10, 10, 20, 20, 128);
  // The angle is written with its sign turned, 30 as -30, around the point (30,40). At angle 0 the
  // transform is left out.
  dev->mergeWithRotation(sub, 30, 40, 30);
  dev->mergeWithRotation(sub, 30, 40, 0);
  dev->mergeWithScaling(nullptr, 0, 0, 1, 1, 0);
  const std::string doc = dev.doc();
  sub->destroy();
  // This writes the document again after sub is destroyed, so the symbol must not depend on sub
  // still existing.
  const std::string body = dev.body();
  EXPECT_NE(body.find("<defs><symbol id='g1' viewBox='0 0 200 100' preserveAspectRatio='none'>"),
            std::string::npos)
      << body;
  // Searching on from one character after the first match finds a second definition if a later
  // merge wrote one.
  EXPECT_EQ(body.find("<symbol", body.find("<symbol") + 1), std::string::npos);
  EXPECT_NE(body.find("<use x='5' y='6' width='50' height='40' xlink:href='#g1'/>"),
            std::string::npos);
  EXPECT_NE(body.find("xlink:href='#g1' filter='url(#b"), std::string::npos);
  EXPECT_NE(dev.defs().find("values='1 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 0.498 0'"),
            std::string::npos);
  EXPECT_NE(body.find("width='200' height='100' xlink:href='#g1' transform='rotate(-30,30,40)'/>"),
            std::string::npos)
      << body;
  EXPECT_NE(body.find("<use x='30' y='40' width='200' height='100' xlink:href='#g1'/>"),
            std::string::npos);
  expectWellFormed(doc, "merges.svg");
}

TEST(SvgDrawing, ShadedTrianglesAndBitmaps) {
  SvgDevice plain;
  // The third number of each vertex scales the colour: 1 everywhere keeps it, so a plain fill is
  // enough.
  plain->gouraudShadedTriangle(0, 0, 1, 20, 0, 1, 0, 20, 1, 0x808080);
  EXPECT_EQ(plain.defs(), "");
  EXPECT_NE(plain.body().find("fill='#808080'"), std::string::npos);
  SvgDevice bright;
  bright->gouraudShadedTriangle(0, 0, 2, 20, 0, 2, 0, 20, 2, 0x808080);
  // A factor of 2 everywhere shows as a white layer of opacity 0.498 rather than as a brighter
  // colour.
  EXPECT_NE(bright.body().find("fill='#ffffff' fill-opacity='0.498'"), std::string::npos);
  SvgDevice flat;
  flat->gouraudShadedTriangle(0, 0, 1, 10, 10, 2, 20, 20, 3, 0x808080);  // no area
  EXPECT_EQ(flat.body(), "");
  SvgDevice shaded;
  // Factors that differ between the vertices need a gradient, placed by a matrix.
  shaded->gouraudShadedTriangle(0, 0, 0, 20, 0, 2, 0, 20, 1, 0x808080);
  EXPECT_NE(shaded.defs().find("gradientTransform='matrix("), std::string::npos) << shaded.defs();
  expectWellFormed(shaded.doc(), "gouraud.svg");

  const uint32_t px[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x80FFFFFFu, 0, 0};
  SvgDevice bitmap;
  // Five pixels at width 2 make 5 / 2 = 2 whole rows; the fifth pixel is dropped.
  bitmap->mergeBitMap(ColorArray(5, px), 2, 3, 4);  // two rows of two
  bitmap->mergeBitMap(ColorArray(1, px), 2, 0, 0);  // shorter than a row
  EXPECT_EQ(bitmap.body().rfind("<image x='3' y='4' width='2' height='2' "
                                "xlink:href='data:image/png;base64,iVBOR",
                                0),
            0u);
  // Starting at 1 skips the image at position 0, so only one from the second call could match.
  EXPECT_EQ(bitmap.body().find("<image", 1), std::string::npos);
}

}  // namespace
}  // namespace zd::test
