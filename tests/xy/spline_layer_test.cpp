// Spline and step-line layers: the curves and staircases built from the
// points, their hot spots and hostile input.
#include "xy/spline_layer_impl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "axis/axis.h"
#include "core/effect_codes.h"
#include "support/test_surface.h"
#include "xy/step_line_layer_impl.h"
#include "xy/curve_chart.h"
#include "xy/test_layer.h"
#include "xy/test_recording.h"
#include "xy/xy_chart_impl.h"

namespace zd {
namespace {

using test::arr;
using test::ChartPtr;
using test::makeCurveChart;

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

CardinalSpline& splineOf(SplineLayerImpl* layer, int32_t i = 0) {
  return *static_cast<CardinalSpline*>(layer->getLine(i));
}

bool finite(const std::vector<MultiLine::Point>& pts) {
  return std::all_of(pts.begin(), pts.end(),
                     [](const MultiLine::Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

TEST(SplineLayerTest, DefaultsDifferFromTheLineLayer) {
  SplineLayerImpl layer;
  EXPECT_EQ(layer.gapColor, static_cast<int32_t>(0xFFFF0007u));
  EXPECT_TRUE(layer.smoothShading);
  EXPECT_EQ(layer.monotonicity, 4);
  layer.setTension(0.5);
  for (double bad : {NAN, INFINITY, -INFINITY}) layer.setTension(bad);
  EXPECT_EQ(layer.tension, 0.5);
}

TEST(SplineLayerTest, TwoPointsStayStraight) {
  ChartPtr c = makeCurveChart();
  auto* layer = dynamic_cast<SplineLayerImpl*>(c->addSplineLayer(arr(std::vector<double>{1, 5}), 0xFF0000, "a"));
  ASSERT_NE(c->makeChart3(), nullptr);
  EXPECT_EQ(splineOf(layer).points.size(), 2u);
  EXPECT_TRUE(splineOf(layer).indexMap.empty());
  // The hot spot is the line layer's.
  EXPECT_GT(layer->getPointHotSpot(0, 0).len, 0);
}

TEST(SplineLayerTest, AutomaticMonotonicityDoesNotOvershoot) {
  // A step up between flat stretches: Catmull-Rom overshoots, the monotone
  // curve stays inside [1, 9].
  const std::vector<double> v{1, 1, 1, 9, 9, 9};
  for (int32_t m : {4, 0}) {
    ChartPtr c = makeCurveChart();
    auto* layer = dynamic_cast<SplineLayerImpl*>(c->addSplineLayer(arr(v), 0xFF0000, "a"));
    layer->setMonotonicity(m);
    ASSERT_NE(c->makeChart3(), nullptr);
    const auto& pts = splineOf(layer).points;
    ASSERT_GT(pts.size(), v.size());
    double lo = 1e9, hi = -1e9;
    for (const auto& p : pts) {
      lo = std::min(lo, p.y);
      hi = std::max(hi, p.y);
    }
    if (m == 4) {
      EXPECT_EQ(layer->monotonicity, 3);  // decided from the data
      EXPECT_GE(lo, 30 - 1e-9);
      EXPECT_LE(hi, 110 + 1e-9);
    } else {
      EXPECT_TRUE(lo < 30 - 0.5 || hi > 110 + 0.5) << lo << " " << hi;
    }
    // Every data point lies on the curve where the map says.
    const auto& map = splineOf(layer).indexMap;
    ASSERT_EQ(map.size(), v.size());
    for (size_t j = 0; j < v.size(); ++j) {
      ASSERT_GE(map[j], 0);
      EXPECT_DOUBLE_EQ(pts[static_cast<size_t>(map[j])].x, 20 + 10.0 * static_cast<double>(j));
    }
  }
}

TEST(SplineLayerTest, EqualYInAMonotoneCurveIsAStraightPiece) {
  ChartPtr c = makeCurveChart();
  auto* layer = dynamic_cast<SplineLayerImpl*>(
      c->addSplineLayer(arr(std::vector<double>{1, 4, 4, 8}), 0xFF0000, "a"));
  ASSERT_NE(c->makeChart3(), nullptr);
  const auto& s = splineOf(layer);
  const int32_t a = s.indexMap[1], b = s.indexMap[2];
  EXPECT_EQ(b, a + 1);  // nothing sampled between the two equal points
}

TEST(SplineLayerTest, MissingValueIsBridgedByCurveInTheDataSetColour) {
  ChartPtr c = makeCurveChart();
  auto* layer = dynamic_cast<SplineLayerImpl*>(
      c->addSplineLayer(arr(std::vector<double>{1, 3, MissingValue, 7, 2}), 0x00FF00, "a"));
  ASSERT_NE(c->makeChart3(), nullptr);
  const auto& s = splineOf(layer);
  EXPECT_EQ(s.indexMap[2], -1);
  // The curve pieces between points 1 and 3 carry the gap flag.
  for (int32_t k = s.indexMap[1]; k < s.indexMap[3]; ++k) EXPECT_TRUE(s.points[static_cast<size_t>(k)].gapAfter);
  const std::string kvg = test::script(c.get());
  EXPECT_EQ(kvg.find("nan"), std::string::npos);
  // The bridge is not left open: the hot spot of point 1 reaches toward 3.
  EXPECT_GT(layer->getPointHotSpot(0, 1).len, 4);
  EXPECT_EQ(layer->getPointHotSpot(0, 2).len, 0);
}

TEST(SplineLayerTest, HotSpotsFollowTheCurveAndStayFinite) {
  // Repeated points and a curve that doubles back on itself: the offset
  // falls back to a single normal instead of dividing 0 by 0.
  const std::vector<double> ys{2, 2, 2, 8, 2, 8, 8};
  const std::vector<double> xs{1, 1, 1, 2, 3, 2, 2};
  for (int32_t depth : {0, 6}) {
    ChartPtr c = makeCurveChart();
    auto* layer = dynamic_cast<SplineLayerImpl*>(c->addSplineLayer(arr(std::vector<double>{}), 0, ""));
    layer->setXData(arr(xs));
    layer->addDataSet(arr(ys), 0x0000FF, "a");
    layer->set3D(depth, 0);
    ASSERT_NE(c->makeChart3(), nullptr);
    EXPECT_TRUE(finite(splineOf(layer).points));
    for (int32_t j = 0; j < static_cast<int32_t>(ys.size()); ++j) {
      const IntArray spot = layer->getPointHotSpot(0, j);
      EXPECT_GT(spot.len, 0) << j;
    }
    const std::string map = layer->getHTMLImageMap("u", "", "", 0, 0);
    EXPECT_NE(map.find("<area"), std::string::npos);
    EXPECT_EQ(map.find("nan"), std::string::npos);
  }
}

// Whether the point lies inside the polygon (x, y pairs) by the even-odd
// rule, the one an image map's area is read with.
bool insideEvenOdd(const IntArray& poly, double px, double py) {
  bool in = false;
  const int32_t n = poly.len / 2;
  for (int32_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = poly.data[2 * i], yi = poly.data[2 * i + 1];
    const double xj = poly.data[2 * j], yj = poly.data[2 * j + 1];
    if ((yi > py) != (yj > py) && px < xj + (py - yj) * (xi - xj) / (yi - yj)) in = !in;
  }
  return in;
}

// Whether two edges of the polygon that share no end point cross.
bool selfCrossing(const IntArray& poly) {
  const int32_t n = poly.len / 2;
  const auto at = [&](int32_t i) {
    return std::pair<double, double>{poly.data[2 * (i % n)], poly.data[2 * (i % n) + 1]};
  };
  const auto side = [](std::pair<double, double> a, std::pair<double, double> b, std::pair<double, double> c) {
    const double v = (b.first - a.first) * (c.second - a.second) - (b.second - a.second) * (c.first - a.first);
    return v > 0 ? 1 : v < 0 ? -1 : 0;
  };
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      const auto a = at(i), b = at(i + 1), c = at(j), d = at(j + 1);
      if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0) return true;
    }
  }
  return false;
}

TEST(SplineLayerTest, ThreeDHotSpotOfACurveTurningBackIsTheSweptArea) {
  // The curve runs right, flatter than the depth, then turns back left and
  // up: the part after the turn lies inside the strip the part before it
  // sweeps. The hot spot is one simple outline covering both strips once.
  ChartPtr c = makeCurveChart();
  auto* layer = dynamic_cast<SplineLayerImpl*>(c->addSplineLayer(arr(std::vector<double>{}), 0, ""));
  layer->setXData(arr(std::vector<double>{1, 8, 1}));
  layer->addDataSet(arr(std::vector<double>{3, 5, 7}), 0x0000FF, "a");
  layer->set3DDepths(20, 20, 0, 0);
  ASSERT_NE(c->makeChart3(), nullptr);
  const CardinalSpline& line = splineOf(layer);
  ASSERT_EQ(line.indexMap.size(), 3u);
  const IntArray spot = layer->getPointHotSpot(0, 1);
  ASSERT_GE(spot.len, 8);
  EXPECT_FALSE(selfCrossing(spot));
  // Every curve point of the piece, moved half the depth step (20, -20),
  // lies inside, where the curve is well away from the depth direction.
  const auto& pts = line.points;
  const int32_t p0 = line.indexMap[0], p1 = line.indexMap[1], p2 = line.indexMap[2];
  int32_t probed = 0;
  for (int32_t k = p1 - (p1 - p0) / 3; k < p1 + (p2 - p1) / 3; ++k) {
    const auto& a = pts[static_cast<size_t>(k)];
    const auto& b = pts[static_cast<size_t>(k + 1)];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double sine = std::fabs(dx * -20 - dy * 20) / (std::hypot(dx, dy) * std::hypot(20, 20));
    if (!(sine > 0.5)) continue;
    for (double f : {0.0, 0.25, 0.5, 0.75}) {
      ++probed;
      EXPECT_TRUE(insideEvenOdd(spot, a.x + f * dx + 10, a.y + f * dy - 10)) << k << " " << f;
    }
  }
  EXPECT_GT(probed, 4);
}

TEST(SplineLayerTest, HostileSeriesStayBounded) {
  // A million points zigzagging, with fast line mode off; points far
  // outside the fixed axes.
  std::vector<double> big(1000000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = (i % 2) ? 1e12 : -1e12;
  ChartPtr c = makeCurveChart();
  c->xAxis()->setLinearScale(0, 1000000, 100000, 0);
  auto* layer = dynamic_cast<SplineLayerImpl*>(c->addSplineLayer(arr(big), 0xFF0000, "a"));
  layer->setFastLineMode(false);
  ASSERT_NE(c->makeChart3(), nullptr);
  const auto& pts = splineOf(layer).points;
  EXPECT_TRUE(finite(pts));
  EXPECT_LE(pts.size(), 40u * big.size());
}

TEST(SplineLayerTest, LitRibbonsThroughRepeatedPointsStayFinite) {
  // Zero-length pieces of a lit 3D ribbon, in a spline and in a step line.
  const std::vector<double> x{2, 2, 4, 4, 6}, v{3, 3, 5, 5, 4};
  for (bool spline : {true, false}) {
    ChartPtr c = makeCurveChart();
    LineLayerImpl* layer = nullptr;
    if (spline)
      layer = dynamic_cast<LineLayerImpl*>(c->addSplineLayer(arr(std::vector<double>{}), 0, ""));
    else
      layer = dynamic_cast<LineLayerImpl*>(c->addStepLineLayer(arr(std::vector<double>{}), 0, ""));
    layer->setXData(arr(x));
    layer->addDataSet(arr(v), 0x3366CC, "a")->setDataColor(0x3366CC, 0x000080);
    layer->set3D(10, 0);
    layer->setBorderColor(0x000080, cylinderEffect(0, 5, 0.6, 0.5, 0.7));
    ASSERT_NE(c->makeChart3(), nullptr);
    const std::string kvg = test::script(c.get());
    EXPECT_EQ(kvg.find("nan"), std::string::npos) << spline;
    EXPECT_EQ(kvg.find("inf"), std::string::npos) << spline;
  }
}

// --- step lines ---------------------------------------------------------------------

std::vector<double> stepped(int32_t alignment, const std::vector<MultiLine::Point>& in) {
  StepLine line;
  line.stepAlignment = alignment;
  line.points = in;
  line.complete(0, 0, 100, 100);
  std::vector<double> out;
  for (const auto& p : line.points) {
    out.push_back(p.x);
    out.push_back(p.y);
  }
  return out;
}

TEST(StepLineLayerTest, AlignmentsGiveTheirStaircases) {
  const std::vector<MultiLine::Point> three{{0, 10, false}, {10, 20, false}, {20, 15, false}};
  EXPECT_EQ(stepped(4, three), (std::vector<double>{0, 10, 10, 10, 10, 20, 20, 20, 20, 15}));
  EXPECT_EQ(stepped(6, three), (std::vector<double>{0, 10, 0, 20, 10, 20, 10, 15, 20, 15}));
  EXPECT_EQ(stepped(0, three), stepped(6, three));  // unknown values: the right rule
  EXPECT_EQ(stepped(5, three),
            (std::vector<double>{0, 10, 5, 10, 5, 20, 15, 20, 15, 15, 20, 15}));
  const std::vector<MultiLine::Point> flat{{0, 10, false}, {10, 10, false}, {20, 10, false}};
  EXPECT_EQ(stepped(5, flat),
            (std::vector<double>{0, 10, 5, 10, 5, 10, 15, 10, 15, 10, 20, 10}));
  // Points are rounded to whole pixels first.
  EXPECT_EQ(stepped(4, {{0.4, 9.6, false}, {9.5, 20.2, false}}),
            (std::vector<double>{0, 10, 10, 10, 10, 20}));
}

TEST(StepLineLayerTest, HotSpotsAreRectanglesAlongTheRuns) {
  struct Case {
    int32_t alignment;
    int32_t left, right;
  };
  // Points at x = 1, 2, 3 (pixels 30, 40, 50): the middle point's rectangle.
  const Case cases[] = {{4, 40, 50}, {6, 30, 40}, {5, 35, 45}, {0, 35, 45}};
  for (const Case& k : cases) {
    ChartPtr c = makeCurveChart();
    auto* layer = dynamic_cast<StepLineLayerImpl*>(
        c->addStepLineLayer(arr(std::vector<double>{0, 5, 6, 2}), 0xFF0000, "a"));
    layer->setAlignment(k.alignment);
    ASSERT_NE(c->makeChart3(), nullptr);
    const IntArray spot = layer->getPointHotSpot(0, 2);
    ASSERT_EQ(spot.len, 4) << k.alignment;
    EXPECT_EQ(spot[0], k.left) << k.alignment;
    EXPECT_EQ(spot[2], k.right) << k.alignment;
    EXPECT_EQ(spot[1], 60 - 5);
    EXPECT_EQ(spot[3], 60 + 5);
  }
}

TEST(StepLineLayerTest, IsolatedPointDrawsNoStep) {
  ChartPtr c = makeCurveChart();
  auto* layer = dynamic_cast<StepLineLayerImpl*>(c->addStepLineLayer(
      arr(std::vector<double>{MissingValue, 5, MissingValue}), 0xFF0000, "a"));
  ASSERT_NE(c->makeChart3(), nullptr);
  auto* line = static_cast<MultiLine*>(layer->getLine(0));
  EXPECT_EQ(line->points.size(), 1u);
}

}  // namespace
}  // namespace zd
