// Candlestick layer: bodies and shadows in rising, falling and extra
// colours, through the recording.
#include "xy/candle_stick_layer_impl.h"

#include <gtest/gtest.h>

#include <vector>

#include "xy/box_chart.h"

namespace zd {
namespace {

using test::arr;
using test::drawRecords;
using test::makeBoxChart;
using test::named;

constexpr uint32_t kRise = 0x00AA00;
constexpr uint32_t kFall = 0xCC0000;
constexpr uint32_t kEdge = 0x102030;

// The fill (last colour) of each body, in item order.
std::vector<uint32_t> fills(const std::vector<test::BoxRecord>& boxes) {
  std::vector<uint32_t> out;
  for (const test::BoxRecord& r : boxes) out.push_back(r.fill);
  return out;
}

TEST(CandleStickLayer, BodyBetweenOpenAndCloseOverTheShadow) {
  auto c = makeBoxChart();
  const std::vector<double> hi{9, 9}, lo{1, 1}, op{3, 7}, cl{6, 4};
  CandleStickLayer* layer =
      c->addCandleStickLayer(arr(hi), arr(lo), arr(op), arr(cl), kRise, kFall, kEdge);
  layer->setDataWidth(9);
  const auto all = drawRecords(c.get());
  const auto lines = named(all, "Line");
  const auto boxes = test::boxRecords(all);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(boxes.size(), 2u);
  // The shadow from high to low in the edge colour.
  EXPECT_EQ(lines[0].num(1), 30);
  EXPECT_EQ(lines[0].num(3), 110);
  EXPECT_EQ(lines[0].color(4) & 0xFFFFFFu, kEdge);
  // The body across the item's width from open to close.
  const double x = c->getXCoor(0);
  EXPECT_EQ(std::min(boxes[0].x1, boxes[0].x2), x - 4);
  EXPECT_EQ(std::max(boxes[0].x1, boxes[0].x2), x + 4);
  EXPECT_EQ(std::min(boxes[0].y1, boxes[0].y2), 60);
  EXPECT_EQ(std::max(boxes[0].y1, boxes[0].y2), 90);
  EXPECT_EQ(boxes[0].edge, kEdge);
  EXPECT_EQ(fills(boxes), (std::vector<uint32_t>{kRise, kFall}));
}

TEST(CandleStickLayer, EqualOpenAndCloseRiseAndAMissingCloseIsFlat) {
  auto c = makeBoxChart();
  const std::vector<double> hi{9, 9}, lo{1, 1}, op{5, 5}, cl{5, MissingValue};
  c->addCandleStickLayer(arr(hi), arr(lo), arr(op), arr(cl), kRise, kFall, kEdge);
  const auto boxes = test::boxRecords(drawRecords(c.get()));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(fills(boxes), (std::vector<uint32_t>{kRise, kRise}));
  EXPECT_EQ(boxes[1].y1, 70);
  EXPECT_EQ(boxes[1].y2, 70);
}

TEST(CandleStickLayer, ExtraColoursWhereTheCloseFellBelowThePreviousOne) {
  const double m = MissingValue;
  auto c = makeBoxChart();
  // Closes 4, -, -, 3, 5: item 0 is below the lead value 4.5; item 3 below
  // the 4 carried over the missing closes; items 1 and 2 have no close
  // (flat at their open, compared as that).
  const std::vector<double> hi(5, 9), lo(5, 1), op{2, 6, 5, 2, 4}, cl{4, m, m, 3, 5};
  CandleStickLayer* layer =
      c->addCandleStickLayer(arr(hi), arr(lo), arr(op), arr(cl), kRise, kFall, kEdge);
  layer->setExtraColors(0x005500, -1, 0x550000, 0x0000FF, 4.5);
  const auto boxes = test::boxRecords(drawRecords(c.get()));
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(fills(boxes),
            (std::vector<uint32_t>{0x005500, kRise, kRise, 0x005500, kRise}));
}

TEST(CandleStickLayer, SetColorsAndDefaults) {
  auto c = makeBoxChart();
  const std::vector<double> hi{9, 9}, lo{1, 1}, op{3, 7}, cl{6, 4};
  CandleStickLayer* layer =
      c->addCandleStickLayer(arr(hi), arr(lo), arr(op), arr(cl), kRise, kFall, kEdge);
  layer->setColors(0x111111, 0x222222, -1, -1);
  const auto all = drawRecords(c.get());
  const auto boxes = test::boxRecords(all);
  const auto lines = named(all, "Line");
  ASSERT_EQ(boxes.size(), 2u);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(fills(boxes), (std::vector<uint32_t>{0x111111, kFall}));
  EXPECT_EQ(lines[0].color(4) & 0xFFFFFFu, 0x222222u);
  // The falling item's edge from the data sets (the factory's edge colour).
  EXPECT_EQ(lines[1].color(4) & 0xFFFFFFu, kEdge);
}

TEST(CandleStickLayer, ABodyOnePixelWideHasNoSeparateEdge) {
  auto c = makeBoxChart();
  const std::vector<double> hi{9}, lo{1}, op{3}, cl{6};
  CandleStickLayer* layer =
      c->addCandleStickLayer(arr(hi), arr(lo), arr(op), arr(cl), kRise, kFall, kEdge);
  layer->setDataWidth(1);
  const auto boxes = test::boxRecords(drawRecords(c.get()));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].edge, kRise);
  EXPECT_EQ(boxes[0].fill, kRise);
}

TEST(CandleStickLayer, CornerRadiiFollowTheBoxOnThePage) {
  // Radii (1, 2, 3, 4) of a body 20 pixels across and 30 high: the order in
  // which they reach the surface turns with a falling body, a reversed x
  // axis and swapped axes.
  struct Case {
    bool rising, reverse, swap;
    std::vector<double> radii;
  } cases[] = {
      {false, false, false, {1, 2, 3, 4}},
      {true, false, false, {4, 3, 2, 1}},
      {true, true, false, {3, 4, 1, 2}},
      {false, true, false, {2, 1, 4, 3}},
      {true, false, true, {2, 3, 4, 1}},
      {false, false, true, {3, 2, 1, 4}},
  };
  for (const Case& k : cases) {
    auto c = makeBoxChart();
    c->swapXY(k.swap);
    c->xAxis()->setReverse(k.reverse);
    const std::vector<double> hi{9}, lo{1}, op{k.rising ? 3.0 : 6.0}, cl{k.rising ? 6.0 : 3.0};
    CandleStickLayer* layer =
        c->addCandleStickLayer(arr(hi), arr(lo), arr(op), arr(cl), kRise, kFall, kEdge);
    layer->setDataWidth(21);
    layer->setRoundedCorners(1, 2, 3, 4);
    const auto boxes = test::boxRecords(drawRecords(c.get()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].radii, k.radii) << k.rising << k.reverse << k.swap;
  }
}

}  // namespace
}  // namespace zd
