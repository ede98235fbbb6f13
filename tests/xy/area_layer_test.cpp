// Area layer: overlay gaps both ways, stacked and percentage boundaries,
// hot-spot slices, 3D faces and hostile data.
#include "xy/area_layer_impl.h"

#include <gtest/gtest.h>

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

// The cast wraps the unsigned literal to a negative int32_t. Given to setGapColor(), this value
// leaves gaps open.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

TEST(AreaLayerTest, OverlayGapBridgedOrOpen) {
  for (bool open : {false, true}) {
    ChartPtr c = makeCurveChart(100);
    AreaLayer* layer =
        c->addAreaLayer(arr(std::vector<double>{50, 50, MissingValue, 50, 50}), 0xFF0000, "a", 0);
    // The values stop at 50 on both sides of the missing point, so a bridge across it is level and
    // fills the same height as the rest.
    layer->setXData2(0, 8);  // points at x = 0, 2, 4, 6, 8
    if (open) layer->setGapColor(kNoColor);
    // The plot has ten pixels a unit from x pixel 20, and y pixel = 120 - value. Samples at 30, 60
    // and 90 are therefore x = 1, 4 and 7; row 100 is value 20, under the area's 50, and row 60 is
    // value 60.
    const test::PngImage img = test::renderChartPng(c.get());
    EXPECT_EQ(test::rgbAt(img, 30, 100), 0xFF0000u);
    EXPECT_EQ(test::rgbAt(img, 60, 100), open ? 0xFFFFFFu : 0xFF0000u);  // inside the gap
    EXPECT_EQ(test::rgbAt(img, 90, 100), 0xFF0000u);
    EXPECT_EQ(test::rgbAt(img, 60, 60), 0xFFFFFFu);  // above the area
  }
}

TEST(AreaLayerTest, IsolatedValueWithOpenGapsHasNoFill) {
  ChartPtr c = makeCurveChart(100);
  auto* layer = dynamic_cast<AreaLayerImpl*>(c->addAreaLayer(
      arr(std::vector<double>{MissingValue, 50, MissingValue}), 0xFF0000, "a", 0));
  layer->setGapColor(kNoColor);
  const std::string kvg = test::script(c.get());
  ASSERT_NE(c->makeChart3(), nullptr);
  EXPECT_TRUE(test::records(test::script(c.get()), "Polygon(").empty());
  // With both neighbours missing there is no slice to either side, so the hot spot is empty rather
  // than a zero-width outline.
  EXPECT_EQ(layer->getPointHotSpot(0, 1).len, 0);
}

TEST(AreaLayerTest, PercentageOfZerosIsSplitIntoEqualShares) {
  ChartPtr c = makeCurveChart(100);
  auto* layer = dynamic_cast<AreaLayerImpl*>(c->addAreaLayer2(4, 0));
  // Columns 0 and 2 hold equal values and split into thirds by plain division; only column 1,
  // whose total is 0, needs the special case.
  for (int i = 0; i < 3; ++i) layer->addDataSet(arr(std::vector<double>{1, 0, 2}), -1, "");
  ASSERT_NE(c->makeChart3(), nullptr);
  // Column 1 is all zeros: thirds at 33.3, 66.7 and 100.
  const int32_t tops[3] = {87, 53, 20};
  // Columns are indexed by data set, then point, and are read after the draw. The second boundary
  // is at 120 - 66.7 = 53.3, hence 53 with a pixel of tolerance.
  for (int d = 0; d < 3; ++d) {
    const auto& col = layer->hotSpotColumns[static_cast<size_t>(d)][1];
    EXPECT_NEAR(col.pointTop, tops[d], 1) << d;
  }
}

TEST(AreaLayerTest, HotSpotsAreSlicesReachingHalfway) {
  ChartPtr c = makeCurveChart(100);
  auto* layer = dynamic_cast<AreaLayerImpl*>(c->addAreaLayer2(1, 0));
  layer->addDataSet(arr(std::vector<double>{20, 40, 20}), 0xFF0000, "a");
  layer->addDataSet(arr(std::vector<double>{10, 10}), 0x0000FF, "b");  // shorter
  ASSERT_NE(c->makeChart3(), nullptr);
  EXPECT_EQ(layer->getPointHotSpot(0, 0).len, 8);   // first point: a quadrilateral
  const IntArray mid = layer->getPointHotSpot(0, 1);
  ASSERT_EQ(mid.len, 12);                           // interior: a hexagon
  // Points 0, 1 and 2 lie at x pixels 20, 30 and 40, so the slice of point 1 runs from 25 to 35.
  // Coordinates alternate x and y, which makes index 8 the x of the fifth corner.
  EXPECT_EQ(mid[0], 25);                            // halfway to the neighbours
  EXPECT_EQ(mid[8], 35);
  EXPECT_EQ(layer->getPointHotSpot(0, 2).len, 8);
  // Data set -1 asks for the whole stack at the point, here 40 + 10 = 50.
  const IntArray stack = layer->getPointHotSpot(-1, 1);
  ASSERT_EQ(stack.len, 12);
  // Pixel y grows downward, so the top is the smallest of the odd-indexed entries; 1000 is just a
  // start above them all.
  int32_t top = 1000;
  for (int32_t k = 1; k < stack.len; k += 2) top = std::min(top, stack[k]);
  EXPECT_EQ(top, 120 - 50);  // the top of the stack at point 1
}

TEST(AreaLayerTest, HostileDataDrawsNothingUndefined) {
  // Neighbours of 1e308 and -1e308 differ by more than a double can hold, so a careless
  // interpolation gives infinity and then NaN.
  const std::vector<std::vector<double>> cases{
      {MissingValue, MissingValue},
      {MissingValue, 30, MissingValue},
      {1e308, -1e308, 1e308, -1e308},
  };
  for (int32_t method : {0, 1, 4}) {
    for (const auto& v : cases) {
      ChartPtr c = makeCurveChart(100);
      c->yAxis()->setLinearScale(-100, 100, 20, 0);
      AreaLayer* layer = c->addAreaLayer2(method, 12);
      layer->addDataSet(arr(v), 0xFF0000, "a");
      // One value only: later points exist in the first data set but not in this one.
      layer->addDataSet(arr(std::vector<double>{5}), 0x00FF00, "b");
      layer->setDataLabelFormat("{value}");
      ASSERT_NE(c->makeChart3(), nullptr);
      const std::string kvg = test::script(c.get());
      EXPECT_EQ(kvg.find("nan"), std::string::npos) << method;
      (void)layer->getHTMLImageMap("u", "", "", 0, 0);
    }
  }
}

TEST(AreaLayerTest, ThreeDOverlayBelowTheBaselineGetsABaselineFace) {
  ChartPtr c = makeCurveChart(100);
  c->yAxis()->setLinearScale(-50, 50, 10, 0);
  // The points lie at x pixels 20 to 50, and the area crosses the baseline near 24 and 46, so
  // column 40 is well inside the part below it.
  c->addAreaLayer(arr(std::vector<double>{20, -30, -30, 20}), 0xFF0000, "a", 10);
  const test::PngImage img = test::renderChartPng(c.get());
  // Just behind the baseline (y pixel 70) where the area is below it, the
  // face along the baseline is painted.
  EXPECT_NE(test::rgbAt(img, 40, 66), 0xFFFFFFu);
  // Depth 10 carries the face back from row 70 to about row 60, so row 55 is past its far edge.
  EXPECT_EQ(test::rgbAt(img, 40, 55), 0xFFFFFFu);
}

}  // namespace
}  // namespace zd
