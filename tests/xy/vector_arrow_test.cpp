// VectorArrow: stem and head geometry, the shapes in use after custom heads
// and stems, hot-spot corners and the legend key, read from the calls a
// surface receives.
#include "xy/vector_arrow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/int_clamp.h"
#include "draw/draw_area_impl.h"

namespace zd {
namespace {

// A surface that notes the lines and shapes an arrow gives it.
class ArrowSurface : public DrawAreaImpl {
 public:
  struct LineCall {
    double x1, y1, x2, y2;
    int32_t color, width;
  };
  struct ShapeCall {
    std::vector<int32_t> shape;
    int32_t edge, fill;
    double ox, oy, angle, sx, sy;
  };
  void line(double x1, double y1, double x2, double y2, int32_t color, int32_t width) override {
    lines.push_back({x1, y1, x2, y2, color, width});
  }
  void polyShapeEx(IntArray shape, int32_t edge, int32_t fill, double ox, double oy, double angle,
                   double sx, double sy) override {
    shapes.push_back({std::vector<int32_t>(shape.begin(), shape.end()), edge, fill, ox, oy, angle,
                      sx, sy});
  }
  std::vector<LineCall> lines;
  std::vector<ShapeCall> shapes;
};

TEST(VectorArrowTest, DefaultArrowHas96PixelLineStemAndTipAtFullLength) {
  VectorArrow a;
  ArrowSurface d;
  a.draw(&d, 50, 200, 1, 0x10, 0x20, 0x30, 0x40, 0.0, 100.0);
  ASSERT_EQ(d.lines.size(), 1u);
  EXPECT_EQ(d.lines[0].x1, 50);
  EXPECT_EQ(d.lines[0].y1, 200);
  EXPECT_EQ(d.lines[0].x2, 50);
  EXPECT_EQ(d.lines[0].y2, 104);  // 96 pixels up
  EXPECT_EQ(d.lines[0].color, 0x30);
  EXPECT_EQ(d.lines[0].width, 1);
  ASSERT_EQ(d.shapes.size(), 1u);
  const ArrowSurface::ShapeCall& h = d.shapes[0];
  EXPECT_EQ(h.shape, (std::vector<int32_t>{-5, -5, 0, 0, 5, -5, 0, 5}));
  EXPECT_EQ(h.ox, 50);
  EXPECT_EQ(h.oy, 104);
  EXPECT_DOUBLE_EQ(h.sx, 0.8);
  EXPECT_DOUBLE_EQ(h.sy, 0.8);
  EXPECT_EQ(h.edge, 0x20);
  EXPECT_EQ(h.fill, 0x10);
  // The tip (0, 5) lies 5 × 0.8 = 4 pixels past the head origin: at 100.
  EXPECT_DOUBLE_EQ(h.oy - 5 * h.sy, 100.0);
}

TEST(VectorArrowTest, WideStemIsTheDefaultRectangleAndPointsAlongTheBearing) {
  VectorArrow a;
  ArrowSurface d;
  a.draw(&d, 10, 10, 3, 1, 2, 3, 4, 90.0, 50.0);
  EXPECT_TRUE(d.lines.empty());
  ASSERT_EQ(d.shapes.size(), 2u);
  EXPECT_EQ(d.shapes[0].shape, (std::vector<int32_t>{-5, 0, -5, 100, 5, 100, 5, 0}));
  EXPECT_DOUBLE_EQ(d.shapes[0].sx, 0.3);
  EXPECT_DOUBLE_EQ(d.shapes[0].sy, 0.46);  // 46 pixels of stem in hundredths
  EXPECT_EQ(d.shapes[0].angle, 90.0);
  // Pointing right: the head origin is 46 pixels to the right of the start.
  EXPECT_EQ(d.shapes[1].ox, 56);
  EXPECT_EQ(d.shapes[1].oy, 10);
}

TEST(VectorArrowTest, HeadSizes) {
  VectorArrow a;
  a.setArrowHead(12, 0);  // a height below 1 takes the width
  EXPECT_EQ(a.headWidth(), 12);
  EXPECT_EQ(a.headHeight(), 12);

  // No head: the stem runs the full length.
  a.setArrowHead(0, 0);
  ArrowSurface d;
  a.draw(&d, 0, 100, 1, 1, 1, 1, 1, 0.0, 40.0);
  ASSERT_EQ(d.lines.size(), 1u);
  EXPECT_EQ(d.lines[0].y2, 60);
  EXPECT_TRUE(d.shapes.empty());
}

TEST(VectorArrowTest, CustomHeadsAndStems) {
  VectorArrow a;
  const int32_t head[] = {-10, -20, 0, 10, 10, -20};
  a.setArrowHead2(6, head);
  EXPECT_EQ(a.headWidth(), 1);
  EXPECT_EQ(a.headHeight(), 1);
  EXPECT_EQ(a.getHeadPolygon().size(), 6);
  EXPECT_EQ(a.headBounds().maxY, 10);
  EXPECT_EQ(a.headBounds().minY, -20);
  a.setArrowHead(10, 10);  // a later size scales the custom head
  EXPECT_EQ(a.headWidth(), 10);

  // Five values: stored, but the default head is drawn and bounded.
  const int32_t five[] = {1, 2, 3, 4, 5};
  a.setArrowHead2(5, five);
  EXPECT_EQ(a.headWidth(), 1);
  EXPECT_EQ(a.getHeadPolygon().size(), 8);
  EXPECT_EQ(a.headBounds().maxX, 5);
  EXPECT_EQ(a.headBounds().minY, -5);
  // Four or fewer: the default head at 8 by 8.
  a.setArrowHead2(4, five);
  EXPECT_EQ(a.headWidth(), 8);
  EXPECT_EQ(a.headHeight(), 8);

  // An odd stem: bounds over its complete pairs, the last value ignored, and
  // only whole pairs reach the surface.
  const int32_t stem[] = {-3, 0, -3, 80, 3, 80, 3, 0, 99};
  a.setArrowStem(9, stem);
  EXPECT_EQ(a.stemBounds().maxX, 3);
  EXPECT_EQ(a.stemBounds().minX, -3);
  EXPECT_EQ(a.stemBounds().maxY, 80);
  EXPECT_EQ(a.stemBounds().minY, 0);
  ArrowSurface d;
  a.draw(&d, 0, 0, 1, 1, 1, 1, 1, 0.0, 100.0);  // a custom stem is a shape even at width 1
  ASSERT_EQ(d.shapes.size(), 2u);
  EXPECT_EQ(d.shapes[0].shape.size(), 8u);
  EXPECT_TRUE(d.lines.empty());

  // A stem of five values has two points: no outline to draw.
  a.setArrowStem(5, five);
  ArrowSurface e;
  a.draw(&e, 0, 0, 2, 1, 1, 1, 1, 0.0, 100.0);
  EXPECT_EQ(e.shapes.size(), 1u);  // the head only
  a.setArrowStem(0, nullptr);
  EXPECT_EQ(a.stemBounds().maxY, 100);
  EXPECT_FALSE(a.hasCustomStem());
}

TEST(VectorArrowTest, HotSpotCornersOfTheDefaultArrow) {
  VectorArrow a;
  int32_t buf[8];
  // Up from (100, 200), 100 pixels, stem width 1: across -4 .. 4 (the head's
  // half width), along 0 .. 100.
  const IntArray up = a.getHotSpot(buf, 100, 200, 1, 100.0, 0.0);
  ASSERT_EQ(up.size(), 8);
  EXPECT_EQ(std::vector<int32_t>(up.begin(), up.end()),
            (std::vector<int32_t>{96, 200, 96, 100, 104, 100, 104, 200}));
  // Right: along becomes x, across becomes y.
  const IntArray right = a.getHotSpot(buf, 100, 200, 1, 100.0, 90.0);
  EXPECT_EQ(std::vector<int32_t>(right.begin(), right.end()),
            (std::vector<int32_t>{100, 196, 200, 196, 200, 204, 100, 204}));
}

TEST(VectorArrowTest, HugeLengthsAndSizesStayInsideTheCoordinateLimit) {
  VectorArrow a;
  a.setArrowHead(0x7FFFFFFF, 0x7FFFFFFF);  // products in 64 bits
  int32_t buf[8];
  const IntArray h = a.getHotSpot(buf, 0, 0, 0x7FFFFFFF, 1e300, 30.0);
  ASSERT_EQ(h.size(), 8);
  for (int32_t v : h) {
    EXPECT_LE(v, kCoordinateLimit);
    EXPECT_GE(v, -kCoordinateLimit);
  }
  ArrowSurface d;
  a.draw(&d, 0, 0, 1, 1, 1, 1, 1, 45.0, 1e300);
  for (const auto& s : d.shapes) {
    EXPECT_LE(std::fabs(s.ox), kCoordinateLimit);
    EXPECT_LE(std::fabs(s.oy), kCoordinateLimit);
  }
  // Not finite: no arrow, no hot spot.
  ArrowSurface e;
  a.draw(&e, 0, 0, 1, 1, 1, 1, 1, NAN, 10.0);
  a.draw(&e, 0, 0, 1, 1, 1, 1, 1, 0.0, INFINITY);
  EXPECT_TRUE(e.lines.empty());
  EXPECT_TRUE(e.shapes.empty());
  EXPECT_EQ(a.getHotSpot(buf, 0, 0, 1, NAN, 0.0).size(), 0);
  // The key of a huge head keeps sane integers.
  const std::unique_ptr<VectorShape> k = a.createIcon(1, 1, 1, 1, 1);
  EXPECT_GT(k->getWidth(), 0);
}

TEST(VectorArrowTest, LegendKeyOfTheDefaultArrowIs21By9PointingRight) {
  VectorArrow a;
  const std::unique_ptr<VectorShape> k = a.createIcon(1, 0x11, 0x22, 0x33, 0x44);
  EXPECT_EQ(k->getWidth(), 21);
  EXPECT_EQ(k->getHeight(), 9);
  EXPECT_EQ(k->headWidth, 8);
  EXPECT_EQ(k->headHeight, 8);
  ArrowSurface d;
  k->paint(&d, 10, 20);
  ASSERT_EQ(d.lines.size(), 1u);
  // Starts at the key's left edge, half the key high; a 16-pixel stem.
  EXPECT_EQ(d.lines[0].x1, 10);
  EXPECT_EQ(d.lines[0].y1, 24);
  EXPECT_EQ(d.lines[0].x2, 26);
  EXPECT_EQ(d.lines[0].y2, 24);
  ASSERT_EQ(d.shapes.size(), 1u);
  EXPECT_EQ(d.shapes[0].angle, 90.0);

  // Given key sizes: head width 16 doubles the head, and the length is kept.
  a.setIconSize(16, 40);
  const std::unique_ptr<VectorShape> big = a.createIcon(1, 1, 1, 1, 1);
  EXPECT_EQ(big->getWidth(), 41);
  EXPECT_EQ(big->headHeight, 16);
  EXPECT_EQ(big->getHeight(), 17);
}

}  // namespace
}  // namespace zd
