// Contour labels: how many labels a line gets and where, the pieces between
// sharp corners, the plot edge, labels of earlier levels, the reading
// direction, and the line drawn with gaps.
#include "threed/contour_label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chart/text_box_impl2.h"
#include "draw/draw_area_records.h"
#include "threed/contour_tracer.h"

namespace zd {
namespace {

// A label box of a fixed size.
struct Box {
  explicit Box(DrawArea* d, int32_t w = 40, int32_t h = 12) : box(d) {
    box.setText("12.5");
    box.setWidth(w);
    box.setHeight(h);
  }
  TextBoxImpl2 box;
};

// A polyline from the points, in 10-pixel pieces along each leg.
void addPath(ContourTracer& t, const std::vector<double>& pts) {
  for (size_t k = 0; k + 3 < pts.size(); k += 2) {
    const double x0 = pts[k], y0 = pts[k + 1], x1 = pts[k + 2], y1 = pts[k + 3];
    const int steps = std::max(1, static_cast<int>(std::hypot(x1 - x0, y1 - y0) / 10));
    for (int s = 0; s < steps; ++s)
      t.addSegment(x0 + (x1 - x0) * s / steps, y0 + (y1 - y0) * s / steps,
                   x0 + (x1 - x0) * (s + 1) / steps, y0 + (y1 - y0) * (s + 1) / steps);
  }
}

size_t countOp(const std::vector<test::Record>& rs, Op op) {
  size_t n = 0;
  for (const auto& r : rs) n += r.op == op;
  return n;
}

TEST(ContourLabels, AStraightLineGetsEvenlySpacedLabels) {
  test::Area a(1200, 200);
  Box b(&*a);
  ContourTracer t;
  addPath(t, {0, 50, 1000, 50});
  a.mark();
  ContourLabelList labels;
  // P = 1000, W = 40, spacing 200: floor(1000 / 240 + 0.5) = 4 labels, the
  // first (1000 - 3 x 200 - 40) / 2 = 180 from the start, each W + 1 long.
  placeContourLabels(t, labels, &*a, 0, 0, 1100, 100, 0.33, 200, false, 0x112233, 1, &b.box, -1);
  ASSERT_EQ(labels.size(), 4u);
  const double starts[] = {180, 421, 662, 903};
  for (size_t i = 0; i < 4; ++i) {
    // The simplified line is one segment from 0 to 1000.
    EXPECT_NEAR(labels[i].start * 1000, starts[i], 1e-6);
    EXPECT_EQ(labels[i].angle, 0);
    EXPECT_NEAR(labels[i].cy, 50, 1e-9);
    EXPECT_NEAR(labels[i].maxX - labels[i].minX, 40, 1e-9);
  }
  a->endPolyline();
  const auto rs = test::records(a);
  EXPECT_EQ(countOp(rs, Op::MergeWithRotation), 4u);
  // The line is drawn in the five runs between the labels.
  size_t segments = 0;
  for (const auto& r : rs)
    if (r.op == Op::PolyLine) segments += static_cast<size_t>(r.integer(2)) / 2;
  EXPECT_GE(countOp(rs, Op::PolyLine), 1u);
  EXPECT_GE(segments, 5u);
}

TEST(ContourLabels, ShortLinesNarrowLabelsAndSharpCornersGetNone) {
  test::Area a(400, 400);
  Box b(&*a);
  ContourLabelList labels;
  // Shorter than three label widths (the default minimum length).
  ContourTracer shortLine;
  addPath(shortLine, {10, 50, 110, 50});
  placeContourLabels(shortLine, labels, &*a, 0, 0, 400, 400, 0.33, 50, false, 1, 1, &b.box, -1);
  EXPECT_TRUE(labels.empty());
  // A label under 1 pixel wide: none, the line is still drawn.
  Box thin(&*a, 0, 12);
  thin.box.setText("");
  ContourTracer line;
  addPath(line, {10, 50, 390, 50});
  a.mark();
  placeContourLabels(line, labels, &*a, 0, 0, 400, 400, 0.33, 50, false, 1, 1, &thin.box, -1);
  a->endPolyline();
  EXPECT_TRUE(labels.empty());
  EXPECT_EQ(countOp(test::records(a), Op::PolyLine), 1u);
  // Two legs of 150 px meeting at a right angle: each leg is its own piece
  // (150 >= 3 x 40), no label straddles the corner.
  ContourTracer corner;
  addPath(corner, {50, 50, 200, 50, 200, 200});
  placeContourLabels(corner, labels, &*a, 0, 0, 400, 400, 0.33, 50, false, 1, 1, &b.box, -1);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].angle, 0);
  EXPECT_EQ(labels[1].angle, 90);
  EXPECT_LE(labels[0].maxX, 200);
  EXPECT_GE(labels[1].minY, 50);
}

TEST(ContourLabels, LabelsStayInsideThePlotAndClearOfEarlierOnes) {
  test::Area a(400, 400);
  Box b(&*a);
  ContourLabelList labels;
  ContourTracer t;
  addPath(t, {0, 100, 300, 100});
  placeContourLabels(t, labels, &*a, 0, 0, 300, 300, 0.33, 1000, false, 1, 1, &b.box, -1);
  ASSERT_EQ(labels.size(), 1u);
  // A second level right beside the first: its label moves off the first.
  ContourTracer u;
  addPath(u, {0, 104, 300, 104});
  placeContourLabels(u, labels, &*a, 0, 0, 300, 300, 0.33, 1000, false, 1, 1, &b.box, -1);
  for (size_t i = 0; i < labels.size(); ++i)
    for (size_t j = i + 1; j < labels.size(); ++j)
      EXPECT_FALSE(contourLabelsOverlap(labels[i], labels[j])) << i << " " << j;
  // A line along the plot's top edge gets none.
  ContourLabelList edge;
  ContourTracer e;
  addPath(e, {0, 0, 300, 0});
  placeContourLabels(e, edge, &*a, 0, 0, 300, 300, 0.33, 50, false, 1, 1, &b.box, -1);
  EXPECT_TRUE(edge.empty());
  for (const ContourLabel& l : labels) {
    EXPECT_GE(l.minX, 0);
    EXPECT_LE(l.maxX, 300);
  }
}

TEST(ContourLabels, ALineFromUpperRightToLowerLeftReadsLeftToRight) {
  test::Area a(400, 400);
  Box b(&*a);
  ContourLabelList labels;
  ContourTracer t;
  addPath(t, {350, 50, 50, 350});  // down and to the left
  placeContourLabels(t, labels, &*a, 0, 0, 400, 400, 0.33, 1000, false, 1, 1, &b.box, -1);
  ASSERT_EQ(labels.size(), 1u);
  // atan2 gives 135 degrees (y down), turned by 180 to 315.
  EXPECT_NEAR(labels[0].angle, 315, 1e-9);
}

TEST(ContourLabels, ASmoothRingGetsLabelsSpreadAroundIt) {
  test::Area a(400, 400);
  Box b(&*a);
  ContourLabelList labels;
  ContourTracer t;
  const int n = 72;
  for (int k = 0; k < n; ++k) {
    const double a0 = 2 * M_PI * k / n, a1 = 2 * M_PI * (k + 1) / n;
    t.addSegment(200 + 150 * std::cos(a0), 200 + 150 * std::sin(a0), 200 + 150 * std::cos(a1),
                 200 + 150 * std::sin(a1));
  }
  ASSERT_EQ(t.lines().size(), 1u);
  // Circumference about 942: floor(942 / (40 + 150)) = 4 labels.
  placeContourLabels(t, labels, &*a, 0, 0, 400, 400, 0.33, 150, false, 1, 1, &b.box, -1);
  ASSERT_EQ(labels.size(), 4u);
  for (size_t i = 0; i < labels.size(); ++i)
    for (size_t j = i + 1; j < labels.size(); ++j)
      EXPECT_GT(std::hypot(labels[i].cx - labels[j].cx, labels[i].cy - labels[j].cy), 150);
}

TEST(ContourLabels, OddSpacingsAndHugeLabelsAreSound) {
  test::Area a(400, 400);
  for (const double spacing : {0.0, -5.0, 1e9}) {
    Box b(&*a);
    ContourLabelList labels;
    ContourTracer t;
    addPath(t, {10, 50, 390, 50});
    placeContourLabels(t, labels, &*a, 0, 0, 400, 400, 0.33, spacing, false, 1, 1, &b.box, -1);
    EXPECT_GE(labels.size(), 1u) << spacing;
    EXPECT_LE(labels.size(), 10u) << spacing;
    for (size_t i = 0; i + 1 < labels.size(); ++i)
      EXPECT_FALSE(contourLabelsOverlap(labels[i], labels[i + 1]));
  }
  Box huge(&*a, 20000, 1300);
  ContourLabelList labels;
  ContourTracer t;
  addPath(t, {10, 50, 390, 50});
  placeContourLabels(t, labels, &*a, 0, 0, 400, 400, 0.33, 50, false, 1, 1, &huge.box, -1);
  EXPECT_TRUE(labels.empty());
}

}  // namespace
}  // namespace zd
