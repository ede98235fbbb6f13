// Curve, area and trend layers through the shared library: the factories
// with their arrays and counts, the casts down to CLayer, and the trend's
// statistics and line.
#include <gtest/gtest.h>

#include <vector>

#include "zudori/zudori.h"

namespace {

// The literal exceeds the range of int, so it is written unsigned and cast; the result equals
// ZD_TRANSPARENT.
constexpr int kNone = static_cast<int>(0xFF000000u);

// Owns one chart for the length of a test. Copying is deleted because two copies of the handle
// would both destroy the same chart.
struct Chart {
  Chart() : xy(CXYChart_create(400, 300, 0xFFFFFF, kNone, 0)) {}
  ~Chart() { CBaseChart_destroy(XYChart2BaseChart(xy)); }
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;
  CXYChart* xy;
};

TEST(CurveLayersApi, CastsAreNullSafeAndReachTheLayer) {
  EXPECT_EQ(SplineLayer2LineLayer(nullptr), nullptr);
  EXPECT_EQ(StepLineLayer2LineLayer(nullptr), nullptr);
  EXPECT_EQ(InterLineLayer2Layer(nullptr), nullptr);
  EXPECT_EQ(AreaLayer2Layer(nullptr), nullptr);
  EXPECT_EQ(TrendLayer2Layer(nullptr), nullptr);
  Chart c;
  const double v[3] = {1, 3, 2};
  CSplineLayer* s = CXYChart_addSplineLayer(c.xy, v, 3, 0xFF0000, "s");
  CLayer* layer = LineLayer2Layer(SplineLayer2LineLayer(s));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(CXYChart_getLayer(c.xy, 0), layer);
  EXPECT_EQ(CLayer_getDataSetCount(layer), 1);
  // No data set for an empty array.
  CStepLineLayer* st = CXYChart_addStepLineLayer(c.xy, nullptr, 0, 0, "");
  // The layer itself is still created and keeps index 1, although it holds no data.
  EXPECT_EQ(CLayer_getDataSetCount(LineLayer2Layer(StepLineLayer2LineLayer(st))), 0);
  CAreaLayer* a = CXYChart_addAreaLayer(c.xy, v, 3, 0x00FF00, "a", 0);
  EXPECT_EQ(CLayer_getDataSetCount(AreaLayer2Layer(a)), 1);
  CInterLineLayer* il = CXYChart_addInterLineLayer(c.xy, nullptr, nullptr, 0xFF0000, -1);
  EXPECT_EQ(CXYChart_getLayer(c.xy, 3), InterLineLayer2Layer(il));
  EXPECT_EQ(CXYChart_getLayerCount(c.xy), 4);
  EXPECT_TRUE(CBaseChart_makeChart3(XYChart2BaseChart(c.xy)) != nullptr);
}

// The points lie exactly on y = 2x + 1, which gives slope 2, intercept 1 and correlation 1.
// Coefficient 1 is the factor of x, hence equal to the slope.
TEST(CurveLayersApi, TrendStatisticsAndLine) {
  Chart c;
  const double x[4] = {0, 1, 2, 3};
  const double y[4] = {1, 3, 5, 7};
  CTrendLayer* t = CXYChart_addTrendLayer2(c.xy, x, 4, y, 4, 0xFF0000, "t", 0);
  EXPECT_DOUBLE_EQ(CTrendLayer_getSlope(t), 2);
  EXPECT_DOUBLE_EQ(CTrendLayer_getIntercept(t), 1);
  EXPECT_DOUBLE_EQ(CTrendLayer_getCoefficient(t, 1), 2);
  EXPECT_NEAR(CTrendLayer_getCorrelation(t), 1, 1e-12);
  EXPECT_NE(CTrendLayer_getLine(t), nullptr);
}

}  // namespace
