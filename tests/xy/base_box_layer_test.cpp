// The common part of the box layers: item widths, corner radii, the draw
// loop with its labels, and the item hot spot; drawn through the recording.
#include "xy/base_box_layer_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "xy/box_chart.h"
#include "xy/box_whisker_layer.h"
#include "xy/candle_stick_layer.h"
#include "xy/hloc_layer.h"

namespace zd {
namespace {

using test::arr;
using test::drawRecords;
using test::makeBoxChart;
using test::named;

constexpr int32_t kNotGiven = static_cast<int32_t>(0x80000001u);

BaseBoxLayerImpl* impl(Layer* layer) { return dynamic_cast<BaseBoxLayerImpl*>(layer); }

// n candles, all rising from 2 to 6 with a shadow from 1 to 8.
CandleStickLayer* addCandles(XYChartImpl* c, int32_t n) {
  const std::vector<double> hi(n, 8), lo(n, 1), op(n, 2), cl(n, 6);
  return c->addCandleStickLayer(arr(hi), arr(lo), arr(op), arr(cl), 0x00FF00, 0xFF0000,
                                0x000000);
}

TEST(BaseBoxLayer, HalfWidthsFromTheGapOrTheFixedWidth) {
  struct Case {
    int32_t plotWidth;
    double gap;      // NaN: use width
    int32_t width;
    int32_t left, right;
  } cases[] = {
      {100, 0, 0, 5, 4},          // 10-pixel slot: w 10, half 4 (even) -> 5 | 4
      {120, 0, 0, 5, 5},          // 12-pixel slot: w 12, half 5 -> 11 pixels
      {100, 0.5, 0, 2, 2},        // w 5, half 2, w odd
      {100, 2.0, 0, 0, 0},        // a gap above 1: at least one pixel
      {100, -1e300, 0, 536870911, 536870911},  // held to the coordinate limit
      {100, NAN, 7, 3, 3},        // setDataWidth(7)
      {100, NAN, 8, 4, 3},        // setDataWidth(8)
      {100, NAN, 0, 0, 0},        // a width below 1 still draws one pixel
      {100, NAN, 0x7FFFFFFF, 536870911, 536870911},
  };
  for (const Case& k : cases) {
    auto c = makeBoxChart(k.plotWidth);
    CandleStickLayer* layer = addCandles(c.get(), 10);
    if (std::isnan(k.gap)) {
      layer->setDataWidth(k.width);
    } else {
      layer->setDataGap(k.gap);
    }
    c->layoutAxes();
    impl(layer)->computeHalfWidths();
    EXPECT_EQ(impl(layer)->leftHalfWidth, k.left) << k.plotWidth << " " << k.gap << " " << k.width;
    EXPECT_EQ(impl(layer)->rightHalfWidth, k.right) << k.plotWidth << " " << k.gap << " " << k.width;
  }
}

TEST(BaseBoxLayer, NonFiniteGapsAreIgnored) {
  auto c = makeBoxChart();
  CandleStickLayer* layer = addCandles(c.get(), 10);
  layer->setDataGap(0.5);
  layer->setDataGap(NAN);
  layer->setDataGap(INFINITY);
  EXPECT_EQ(impl(layer)->dataGap, 0.5);
}

TEST(BaseBoxLayer, RoundedCornersFillTheRadiiNotGiven) {
  struct Case {
    int32_t r1, r2, r3, r4;
    std::array<int32_t, 4> stored;
  } cases[] = {
      {4, kNotGiven, kNotGiven, kNotGiven, {4, 4, 4, 4}},
      {4, 6, kNotGiven, kNotGiven, {4, 4, 6, 6}},
      {1, 2, 3, 4, {1, 2, 3, 4}},
      {1, 2, 3, kNotGiven, {1, 2, 3, kNotGiven}},
  };
  for (const Case& k : cases) {
    auto c = makeBoxChart();
    CandleStickLayer* layer = addCandles(c.get(), 1);
    layer->setRoundedCorners(k.r1, k.r2, k.r3, k.r4);
    EXPECT_EQ(impl(layer)->cornerRadius, k.stored);
  }
}

// The one box of a single candle drawn data width pixels wide with radius
// -1: its radii in the recording.
std::vector<double> boxRadii(int32_t width) {
  auto c = makeBoxChart();
  CandleStickLayer* layer = addCandles(c.get(), 1);
  layer->setDataWidth(width);
  layer->setRoundedCorners(-1, kNotGiven, kNotGiven, kNotGiven);
  const auto boxes = test::boxRecords(drawRecords(c.get()));
  if (boxes.size() != 1) return {};
  return boxes[0].radii;
}

TEST(BaseBoxLayer, AutomaticRadiusFollowsTheBoxWidth) {
  // The box spans width - 1 pixels between its corners.
  EXPECT_EQ(boxRadii(16), (std::vector<double>{3, 3, 3, 3}));  // 15 across
  EXPECT_EQ(boxRadii(41), (std::vector<double>{5, 5, 5, 5}));  // 40 across
  EXPECT_EQ(boxRadii(8), (std::vector<double>{2, 2, 2, 2}));   // 7 across
}

TEST(BaseBoxLayer, ItemHotSpotSpansAllValuesAndTheLeastSize) {
  auto c = makeBoxChart();
  // One HLOC item whose four values span 0.2 units: 2 pixels.
  const std::vector<double> hi{5.2}, lo{5.0}, op{5.1}, cl{5.1};
  HLOCLayer* layer = c->addHLOCLayer(arr(hi), arr(lo), arr(op), arr(cl), 0x000000);
  layer->setDataWidth(9);
  c->layoutAxes();
  const IntArray r = impl(layer)->getPointHotSpot(-1, 0);
  ASSERT_EQ(r.size(), 4);
  const int32_t x = c->getXCoor(0);
  EXPECT_EQ(r[0], x - 4);
  EXPECT_EQ(r[2], x + 4);
  // y(5.2) = 68, y(5.0) = 70: one pixel added above, two below.
  EXPECT_EQ(r[1], 67);
  EXPECT_EQ(r[3], 72);

  // The least size of the whole int range and a width beyond the plot stay
  // inside the coordinate range, the sides held to the plot.
  layer->setMinImageMapSize(0x7FFFFFFF);
  layer->setDataWidth(0x7FFFFFFF);
  const IntArray big = impl(layer)->getPointHotSpot(-1, 0);
  ASSERT_EQ(big.size(), 4);
  EXPECT_EQ(big[0], 20);
  EXPECT_EQ(big[2], 120);
  EXPECT_GE(big[1], -kCoordinateLimit);
  EXPECT_LE(big[3], kCoordinateLimit);
  EXPECT_LT(big[1], 0);
  EXPECT_GT(big[3], 200);
}

TEST(BaseBoxLayer, HotSpotOnSwappedAxesIsTransposed) {
  auto c = makeBoxChart();
  c->swapXY(true);
  const std::vector<double> hi{6}, lo{2};
  HLOCLayer* layer = c->addHLOCLayer(arr(hi), arr(lo), {}, {}, 0x000000);
  layer->setDataWidth(9);
  c->layoutAxes();
  const IntArray r = impl(layer)->getPointHotSpot(-1, 0);
  ASSERT_EQ(r.size(), 4);
  // The values run along the page's x axis (x pixel = 20 + 10 v), the item
  // across it around its x pixel.
  const int32_t x = c->getXCoor(0);
  EXPECT_EQ(r[0], 80);
  EXPECT_EQ(r[2], 40);
  EXPECT_EQ(std::min(r[1], r[3]), x - 4);
  EXPECT_EQ(std::max(r[1], r[3]), x + 4);
}

TEST(BaseBoxLayer, NoHotSpotWithoutValuesOrPosition) {
  auto c = makeBoxChart();
  const std::vector<double> hi{MissingValue, 5}, lo{MissingValue, 4};
  HLOCLayer* layer = c->addHLOCLayer(arr(hi), arr(lo), {}, {}, 0x000000);
  c->layoutAxes();
  EXPECT_EQ(impl(layer)->getPointHotSpot(-1, 0).size(), 0);
  EXPECT_EQ(impl(layer)->getPointHotSpot(-1, 1).size(), 4);
  EXPECT_EQ(impl(layer)->getPointHotSpot(-1, 2).size(), 0);
}

TEST(BaseBoxLayer, OneAreaPerItemWithTheKindsFields) {
  auto c = makeBoxChart();
  const std::vector<double> hi{8, 9}, lo{1, 2}, op{3, 4}, cl{5, 6};
  c->addHLOCLayer(arr(hi), arr(lo), arr(op), arr(cl), 0x000000);
  ASSERT_NE(c->makeChart3(), nullptr);
  const std::string map = c->getHTMLImageMap("u", "", "", 0, 0);
  size_t areas = 0;
  for (size_t at = map.find("<area"); at != std::string::npos; at = map.find("<area", at + 1))
    ++areas;
  EXPECT_EQ(areas, 2u) << map;
  EXPECT_NE(map.find("high=9&amp;low=2&amp;open=4&amp;close=6"), std::string::npos) << map;
}

TEST(BaseBoxLayer, NothingDrawnWithOneDataSetOrNoValues) {
  {
    auto c = makeBoxChart();
    const std::vector<double> hi{8, 9};
    HLOCLayer* layer = c->addHLOCLayer2();
    layer->addDataSet(arr(hi), 0xFF0000, nullptr);
    EXPECT_TRUE(named(drawRecords(c.get()), "Line").empty());
  }
  {
    auto c = makeBoxChart();
    const std::vector<double> none(4, MissingValue);
    c->addCandleStickLayer(arr(none), arr(none), arr(none), arr(none), 0x00FF00, 0xFF0000, 0);
    const auto all = drawRecords(c.get());
    EXPECT_TRUE(named(all, "Line").empty());
    EXPECT_TRUE(test::boxRecords(all).empty());
  }
}

TEST(BaseBoxLayer, DataSetsOfDifferentLengthsDrawWhatIsPresent) {
  auto c = makeBoxChart();
  const std::vector<double> hi{8, 8, 8}, lo{1, 1}, op{2}, cl;
  c->addHLOCLayer(arr(hi), arr(lo), arr(op), arr(cl), 0x0000FF);
  const auto lines = named(drawRecords(c.get()), "Line");
  // Two high-low lines and one open tick.
  EXPECT_EQ(lines.size(), 3u);
}

TEST(BaseBoxLayer, OneLabelPerItemAboveItsBounds) {
  auto c = makeBoxChart();
  // The label shows the first present value: the high, or the low where
  // the high is missing.
  const std::vector<double> hi{8, MissingValue}, lo{1, 2}, op{3, 4}, cl{5, 6};
  HLOCLayer* layer = c->addHLOCLayer(arr(hi), arr(lo), arr(op), arr(cl), 0x000000);
  layer->setDataLabelFormat("{value}");
  layer->setDataLabelStyle("", 8, 0x000000, 0);
  const auto texts = named(drawRecords(c.get()), "Text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].args[0], "\"8\"");
  EXPECT_EQ(texts[1].args[0], "\"2\"");
  // Above the top of what each item drew: y(8) = 40; the second item's
  // ticks reach up to y(6) = 60.
  EXPECT_LT(texts[0].num(4), 40);
  EXPECT_LT(texts[1].num(4), 60);
  EXPECT_GT(texts[1].num(4), 40);
}

TEST(BaseBoxLayer, DefaultLabelShowsOpenHighLowClose) {
  auto c = makeBoxChart();
  const std::vector<double> hi{8}, lo{2}, op{3}, cl{6};
  HLOCLayer* layer = c->addHLOCLayer(arr(hi), arr(lo), arr(op), arr(cl), 0x000000);
  layer->setDataLabelStyle("", 8, 0x000000, 0);
  std::string shown;
  for (const auto& t : named(drawRecords(c.get()), "Text")) shown += t.args[0];
  EXPECT_EQ(shown, "\"3\"\"8\"\"2\"\"6\"");
}

}  // namespace
}  // namespace zd
