// Trend layer: the fits, the band levels and their t, the bands and the
// curve as drawn, the hot spot, the fields and hostile input.
#include "xy/trend_layer_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "axis/axis.h"
#include "support/png_reader.h"
#include "support/test_surface.h"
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

// Twelve points scattered around y = 0.5 x + 2.5 over x = 0 .. 11 * 0.8.
struct Scatter {
  std::vector<double> x, y;
};
Scatter twelve() {
  Scatter s;
  const double noise[12] = {0.8, -0.6, 0.3, -0.9, 0.5, 0.7, -0.4, -0.8, 0.9, -0.2, 0.6, -0.7};
  for (int i = 0; i < 12; ++i) {
    s.x.push_back(0.8 * i);
    s.y.push_back(0.5 * 0.8 * i + 2.5 + noise[i]);
  }
  return s;
}

TEST(TrendLayerTest, BandLevelsAreFractionsInsideTheOpenInterval) {
  const double cases[][2] = {{0.95, 0.95}, {95, 0.95}, {0, 1e-5}, {-1, 1e-5},
                             {1, 0.9999999}, {100, 0.9999999}, {99.99999, 0.9999999}};
  for (const auto& k : cases) EXPECT_DOUBLE_EQ(TrendLayerImpl::bandFraction(k[0]), k[1]) << k[0];
  // The t of a 95 % band on a line through 12 points, as a fraction or a
  // percentage alike.
  for (double level : {0.95, 95.0}) {
    const double p = (TrendLayerImpl::bandFraction(level) + 1) / 2;
    EXPECT_NEAR(qor::inverseStudentT(10, p), 2.2281, 1e-4) << level;
  }
  TrendLayerImpl layer;
  layer.addConfidenceBand(NAN, 1, 2, 3, -1, -1, -1);
  EXPECT_TRUE(layer.bands.empty());
  layer.addPredictionBand(0.9, 1, 2, 3, -1, -1, -1);
  ASSERT_EQ(layer.bands.size(), 1u);
  EXPECT_FALSE(layer.bands[0].confidence);
  EXPECT_EQ(layer.bands[0].fill2, 1);
  EXPECT_EQ(layer.bands[0].edgeColor2, 2);
  EXPECT_EQ(layer.bands[0].edgeWidth2, 3);
}

TEST(TrendLayerTest, BandHalvesLieOnTheirSides) {
  // fill1 above the line (smaller pixel y), fill2 below; the first band
  // added (prediction) is drawn over the confidence band.
  const Scatter s = twelve();
  for (bool predictionFirst : {false, true}) {
    ChartPtr c = makeCurveChart();
    auto* layer = dynamic_cast<TrendLayerImpl*>(c->addTrendLayer2(arr(s.x), arr(s.y), 0x000000, "t", 0));
    if (predictionFirst) layer->addPredictionBand(95, 0x00FF00, kNoColor, 0, 0x00FF00, kNoColor, 0);
    layer->addConfidenceBand(95, 0xFF0000, kNoColor, 0, 0x0000FF, kNoColor, 0);
    const test::PngImage img = test::renderChartPng(c.get());
    ASSERT_EQ(img.width, 200u);
    // The fitted line's row at the middle column.
    const auto lineY = static_cast<int32_t>(std::lround(layer->drawingModel->getValue(64)));
    ASSERT_GT(lineY, 40);
    ASSERT_LT(lineY, 100);
    const uint32_t above = test::rgbAt(img, 64, lineY - 3), below = test::rgbAt(img, 64, lineY + 3);
    if (predictionFirst) {
      EXPECT_EQ(above, 0x00FF00u);
      EXPECT_EQ(below, 0x00FF00u);
    } else {
      EXPECT_EQ(above, 0xFF0000u);
      EXPECT_EQ(below, 0x0000FFu);
    }
    // Far from the line there is no band.
    EXPECT_EQ(test::rgbAt(img, 64, lineY - 30), 0xFFFFFFu);
  }
}

TEST(TrendLayerTest, AllPointsAtOneXGiveAVerticalLine) {
  ChartPtr c = makeCurveChart();
  const std::vector<double> x{5, 5, 5}, y{1, 4, 9};
  auto* layer = dynamic_cast<TrendLayerImpl*>(c->addTrendLayer2(arr(x), arr(y), 0xFF0000, "t", 0));
  layer->addConfidenceBand(0.95, 0x00FF00, -1, -1, -1, -1, -1);
  const test::PngImage img = test::renderChartPng(c.get());
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_TRUE(layer->clippedLine(x1, y1, x2, y2));
  EXPECT_EQ(x1, 70);
  EXPECT_EQ(x2, 70);
  EXPECT_EQ(y1, 20);
  EXPECT_EQ(y2, 120);
  for (int32_t py : {25, 70, 115}) EXPECT_EQ(test::rgbAt(img, 70, py), 0xFF0000u) << py;
}

TEST(TrendLayerTest, LinearTrendOnALogAxisIsStraightAndReportsTheLogSlope) {
  ChartPtr c = makeCurveChart();
  c->yAxis()->setLogScale(1, 10000, 0, 0);
  std::vector<double> y;
  for (int i = 0; i < 8; ++i) y.push_back(std::exp(0.9 * i + 0.2));
  auto* layer = dynamic_cast<TrendLayerImpl*>(c->addTrendLayer(arr(y), 0xFF0000, "t", 0));
  ASSERT_NE(c->makeChart3(), nullptr);
  EXPECT_NEAR(layer->getSlope(), 0.9, 1e-9);
  EXPECT_NEAR(layer->getIntercept(), 0.2, 1e-9);
  EXPECT_NEAR(layer->getCorrelation(), 1.0, 1e-9);
  // The drawing model is a straight line on the page through the points.
  const double p0 = layer->drawingModel->getValue(layer->xValueToPixel(0));
  EXPECT_NEAR(p0, layer->yValueToPixel(y[0], c->yAxis()), 1e-6);
  const std::string text = layer->formatText("{slope|4} {coeff0|4} {intercept|4}", 0, 0, 0, 0);
  EXPECT_EQ(text, "0.9000 0.2000 0.2000");
}

TEST(TrendLayerTest, HotSpotFollowsTheLineOrTheCurve) {
  const Scatter s = twelve();
  for (int32_t type : {1, 3}) {
    ChartPtr c = makeCurveChart();
    auto* layer = dynamic_cast<TrendLayerImpl*>(c->addTrendLayer2(arr(s.x), arr(s.y), 0, "t", 0));
    layer->setRegressionType(type);
    ASSERT_NE(c->makeChart3(), nullptr);
    const IntArray spot = layer->getPointHotSpot(-1, 0);
    if (type == 1) {
      EXPECT_EQ(spot.len, 8);
    } else {
      EXPECT_GE(spot.len, 8);
    }
    for (int32_t k = 0; k + 1 < spot.len; k += 2) {
      EXPECT_GE(spot[k], 15);
      EXPECT_LE(spot[k], 125);
    }
    EXPECT_EQ(layer->getPointHotSpot(0, 0).len, 0);
    layer->setImageMapWidth(0);
    EXPECT_EQ(layer->getPointHotSpot(-1, 0).len, 0);
  }
}

TEST(TrendLayerTest, HostileFitsDrawNothingUndefined) {
  struct Case {
    int32_t type;
    std::vector<double> x, y;
  };
  const Case cases[] = {
      {1, {}, {}},                          // no points
      {1, {3}, {4}},                        // one point
      {255, {1, 2, 3}, {4, 1, 7}},          // degree 255 on three points
      {-2, {-1, 0, -3}, {1, 2, 3}},         // logarithmic with x <= 0
      {-1, {1, 2, 3, 4}, {0, 0, 0, 0}},     // exponential at its origin
      {3, {2, 2, 2, 2}, {1, 5, 3, 2}},      // polynomial on one x
  };
  for (const Case& k : cases) {
    ChartPtr c = makeCurveChart();
    auto* layer = dynamic_cast<TrendLayerImpl*>(c->addTrendLayer2(arr(k.x), arr(k.y), 0xFF0000, "t", 0));
    layer->setRegressionType(k.type);
    for (double level : {0.0, 95.0, -1.0, double{NAN}}) layer->addConfidenceBand(level, 0x00FF00, 0, 1, -1, -1, -1);
    ASSERT_NE(c->makeChart3(), nullptr) << k.type;
    const std::string kvg = test::script(c.get());
    EXPECT_EQ(kvg.find("nan"), std::string::npos) << k.type;
    EXPECT_EQ(kvg.find("inf"), std::string::npos) << k.type;
    for (int32_t i = 0; i < 3; ++i) {
      const double v = layer->getCoefficient(i);
      EXPECT_TRUE(v == MissingValue || std::isfinite(v)) << k.type;
    }
    (void)layer->getPointHotSpot(-1, 0);
  }
}

}  // namespace
}  // namespace zd
