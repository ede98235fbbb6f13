// HLOC layer: the line and ticks of an item, their colours by data set and
// by the colour methods, through the recording.
#include "xy/hloc_layer_impl.h"

#include <gtest/gtest.h>

#include <vector>

#include "xy/box_chart.h"

namespace zd {
namespace {

using test::arr;
using test::DrawRecord;
using test::drawRecords;
using test::makeBoxChart;
using test::named;

constexpr uint32_t kRise = 0x00AA00;
constexpr uint32_t kFall = 0xCC0000;

// The colour of the high-low line of each item, in item order.
std::vector<uint32_t> itemColors(const std::vector<DrawRecord>& lines) {
  std::vector<uint32_t> out;
  for (const DrawRecord& r : lines)
    if (r.num(0) == r.num(2)) out.push_back(r.color(4) & 0xFFFFFFu);
  return out;
}

TEST(HLOCLayer, LineAndTicksByDataSet) {
  auto c = makeBoxChart();
  const std::vector<double> hi{8}, lo{1}, op{3}, cl{6};
  HLOCLayer* layer = c->addHLOCLayer(arr(hi), arr(lo), arr(op), arr(cl), -1);
  layer->setDataWidth(9);
  layer->getDataSet(2)->setDataColor(0x0000FF, -1);
  layer->getDataSet(3)->setDataColor(0xFF00FF, -1);
  const auto lines = named(drawRecords(c.get()), "Line");
  ASSERT_EQ(lines.size(), 3u);
  const double x = c->getXCoor(0);
  // High to low in data set 0's colour (the chart's first data colour,
  // shared by the data sets without one of their own).
  EXPECT_EQ(lines[0].num(0), x);
  EXPECT_EQ(lines[0].num(1), 40);
  EXPECT_EQ(lines[0].num(3), 110);
  const int32_t first = dynamic_cast<HLOCLayerImpl*>(layer)->dataSets[0]->color;
  EXPECT_EQ(lines[0].color(4),
            static_cast<uint32_t>(c->getChartDrawArea()->getARGBColor(first)));
  // The open tick to the left, the close tick to the right.
  EXPECT_EQ(lines[1].num(1), 90);
  EXPECT_EQ(lines[1].num(2), x - 4);
  EXPECT_EQ(lines[1].color(4) & 0xFFFFFFu, 0x0000FFu);
  EXPECT_EQ(lines[2].num(1), 60);
  EXPECT_EQ(lines[2].num(2), x + 4);
  EXPECT_EQ(lines[2].color(4) & 0xFFFFFFu, 0xFF00FFu);
}

TEST(HLOCLayer, AllDataSetsDefaultToOneColour) {
  auto c = makeBoxChart();
  const std::vector<double> v{5};
  HLOCLayer* layer = c->addHLOCLayer(arr(v), arr(v), arr(v), arr(v), -1);
  c->layoutAxes();
  (void)drawRecords(c.get());
  auto* impl = dynamic_cast<HLOCLayerImpl*>(layer);
  ASSERT_EQ(impl->dataSets.size(), 4u);
  EXPECT_NE(impl->dataSets[0]->color, -1);
  for (const auto& ds : impl->dataSets) EXPECT_EQ(ds->color, impl->dataSets[0]->color);
}

TEST(HLOCLayer, OnlyHighAndLowDrawLinesWithoutTicks) {
  auto c = makeBoxChart();
  const std::vector<double> hi{8, 7}, lo{1, 2};
  c->addHLOCLayer(arr(hi), arr(lo), {}, {}, 0x000000);
  const auto lines = named(drawRecords(c.get()), "Line");
  ASSERT_EQ(lines.size(), 2u);
  for (const DrawRecord& r : lines) EXPECT_EQ(r.num(0), r.num(2));
}

TEST(HLOCLayer, ColourMethods) {
  const double m = MissingValue;
  struct Case {
    int32_t method;
    double lead;
    std::vector<double> open, close;
    std::vector<uint32_t> colors;
  } cases[] = {
      // Close against open; an item without open or close is rising.
      {1, -1.7e308, {2, 6, 4, m}, {5, 3, m, 5}, {kRise, kFall, kRise, kRise}},
      // Close against the previous present close: runs of missing closes
      // carry the last one forward, the lead value stands before the first.
      {2, 9, {5, 5, 5, 5, 5, 5}, {4, m, m, 3.5, m, 6}, {kFall, kRise, kRise, kFall, kRise, kRise}},
      {2, 1, {5, 5}, {4, 4}, {kRise, kRise}},
      // Another method: data set 0's colour (here the rise colour).
      {7, 0, {2, 6}, {5, 3}, {kRise, kRise}},
  };
  for (const Case& k : cases) {
    auto c = makeBoxChart();
    const std::vector<double> hi(k.open.size(), 9), lo(k.open.size(), 1);
    c->addHLOCLayer3(arr(hi), arr(lo), arr(k.open), arr(k.close), kRise, kFall, k.method, k.lead);
    EXPECT_EQ(itemColors(named(drawRecords(c.get()), "Line")), k.colors) << "method " << k.method;
  }
}

TEST(HLOCLayer, FactoryChoosesTheMethodFromTheColours) {
  auto c = makeBoxChart();
  const std::vector<double> v{5};
  auto* plain = dynamic_cast<HLOCLayerImpl*>(c->addHLOCLayer3(arr(v), arr(v), arr(v), arr(v), kRise, -1, -1, 0));
  auto* two = dynamic_cast<HLOCLayerImpl*>(c->addHLOCLayer3(arr(v), arr(v), arr(v), arr(v), kRise, kFall, -1, 3));
  auto* one = dynamic_cast<HLOCLayerImpl*>(c->addHLOCLayer3(arr(v), arr(v), arr(v), arr(v), kRise, -1, 1, 0));
  EXPECT_EQ(plain->colorMethod, 0);
  EXPECT_EQ(two->colorMethod, 2);
  EXPECT_EQ(two->leadValue, 3);
  EXPECT_EQ(one->colorMethod, 1);
  EXPECT_EQ(one->fallColor, static_cast<int32_t>(kRise));
}

TEST(HLOCLayer, TicksTurnWithAReversedXAxisAndSwappedAxes) {
  struct Case {
    bool reverse, swap;
    int32_t openSide;  // -1 left of (above) the line, +1 right of (below) it
  } cases[] = {{false, false, -1}, {true, false, 1}, {false, true, 1}, {true, true, -1}};
  for (const Case& k : cases) {
    auto c = makeBoxChart();
    c->swapXY(k.swap);
    c->xAxis()->setReverse(k.reverse);
    const std::vector<double> hi{8, 8}, lo{1, 1}, op{3, 3};
    HLOCLayer* layer = c->addHLOCLayer(arr(hi), arr(lo), arr(op), {}, 0x000000);
    layer->setDataWidth(9);
    const auto lines = named(drawRecords(c.get()), "Line");
    ASSERT_EQ(lines.size(), 4u);
    // The tick runs along x unswapped, along y swapped.
    const size_t along = k.swap ? 1 : 0;
    const double d = lines[1].num(along + 2) - lines[1].num(along);
    EXPECT_EQ(d > 0 ? 1 : -1, k.openSide) << k.reverse << k.swap;
    // Swapped, the high-low line runs across the page.
    EXPECT_EQ(lines[0].num(0) != lines[0].num(2), k.swap);
  }
}

}  // namespace
}  // namespace zd
