// Bar layer: slot and bar widths, the combining of values into segments,
// labels, outlines, corner radii and hot spots, read from what the layer
// recorded at its draw and from the rendered image.
#include "xy/bar_layer_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "axis/axis.h"
#include "support/png_reader.h"
#include "xy/test_layer.h"
#include "xy/test_recording.h"
#include "xy/xy_chart_impl.h"

namespace zd {
namespace {

using test::arr;
using test::ChartPtr;
using test::records;
using test::script;

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

// A 400 x 400 chart whose plot spans (0, 0) to (400, 200): x = -0.5 to 3.5
// over the 400 pixels (100 a slot), y = 0 to 10 up the 200 (20 a unit). A
// swapped chart has the plot (0, 0) to (200, 400), x running up it.
struct Plot {
  ChartPtr c;
  BarLayerImpl* layer = nullptr;
};

Plot makePlot(int32_t method = 0, bool swap = false, double yLow = 0) {
  Plot p;
  p.c = ChartPtr(static_cast<XYChartImpl*>(createXYChart(400, 400, 0xFFFFFF, -1, 0)));
  p.c->setPlotArea(0, 0, 400, 200, 0xFFFFFF, -1, kNoColor, kNoColor, kNoColor);
  if (swap) {
    p.c->swapXY(true);
    p.c->setPlotArea(0, 0, 200, 400, 0xFFFFFF, -1, kNoColor, kNoColor, kNoColor);
  }
  p.c->xAxis()->setLinearScale(-0.5, 3.5, 1, 0);
  p.c->yAxis()->setLinearScale(yLow, yLow + 10, 1, 0);
  p.layer = dynamic_cast<BarLayerImpl*>(p.c->addBarLayer2(method, 0));
  // Without the indent the bar layer gives the x axis, the fixed scale
  // spans the plot exactly.
  p.c->xAxis()->setIndent(0);
  return p;
}

test::PngImage render(XYChartImpl* c) {
  const ByteBlock b = c->makeChart2(0);
  return test::readPng(b.data, b.data ? static_cast<size_t>(b.len) : 0);
}

std::vector<int32_t> hotSpot(BarLayerImpl* layer, int32_t dataSet, int32_t item) {
  const IntArray a = layer->getPointHotSpot(dataSet, item);
  return std::vector<int32_t>(a.begin(), a.end());
}

// The numbers of a record, in order ("Name(1, 2.5, ff00)" -> hex as is).
std::vector<std::string> fields(const std::string& rec) {
  std::string body = rec.substr(rec.find('(') + 1);
  body = body.substr(0, body.rfind(')'));
  std::vector<std::string> out;
  std::istringstream in(body);
  for (std::string t; std::getline(in, t, ',');) {
    t.erase(0, t.find_first_not_of(" ["));
    while (!t.empty() && (t.back() == ']' || t.back() == ' ')) t.pop_back();
    out.push_back(t);
  }
  return out;
}

// The Text records inside the plot, (0, 0) to (400, 200): the layer's
// labels, not the axes', which lie outside it.
std::vector<std::vector<std::string>> plotTexts(XYChartImpl* c) {
  std::vector<std::vector<std::string>> out;
  for (const std::string& r : records(script(c), "Text(")) {
    std::vector<std::string> f = fields(r);
    if (f.size() != 6) continue;
    const int x = std::stoi(f[3]);
    const int y = std::stoi(f[4]);
    if (x >= 0 && x < 400 && y >= 0 && y < 200) out.push_back(std::move(f));
  }
  return out;
}

// Their texts, in order.
std::vector<std::string> labelTexts(XYChartImpl* c) {
  std::vector<std::string> out;
  for (const std::vector<std::string>& f : plotTexts(c))
    out.push_back(f[0].substr(1, f[0].size() - 2));
  return out;
}

// --- widths -------------------------------------------------------------------------

TEST(BarLayer, DefaultGapLeavesThreeQuartersOfEachSlot) {
  Plot p = makePlot();
  const std::vector<double> v = {1, 2, 3, 4};
  p.layer->addDataSet(arr(v), 0x3366CC, "a");
  render(p.c.get());
  for (int32_t i = 0; i < 4; ++i) {
    const std::vector<int32_t> r = hotSpot(p.layer, 0, i);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[2] - r[0] + 1, 75) << i;
    // Centred in slot i: 100 i .. 100 i + 99.
    EXPECT_EQ(r[0], 100 * i + 50 - 37) << i;
    EXPECT_EQ(r[1], 200 - 20 * (i + 1)) << i;
    EXPECT_EQ(r[3], 200) << i;
  }
}

TEST(BarLayer, FixedWidthUntilTheGapIsSetAgain) {
  const std::vector<double> v = {1, 2, 3, 4};
  Plot p = makePlot();
  p.layer->addDataSet(arr(v), 0x3366CC, "a");
  p.layer->setBarWidth(20, 0);
  render(p.c.get());
  EXPECT_EQ(hotSpot(p.layer, 0, 1)[2] - hotSpot(p.layer, 0, 1)[0] + 1, 20);
  Plot q = makePlot();
  q.layer->addDataSet(arr(v), 0x3366CC, "a");
  q.layer->setBarWidth(20, 0);
  q.layer->setBarGap(0.5, MissingValue);
  render(q.c.get());
  EXPECT_EQ(hotSpot(q.layer, 0, 1)[2] - hotSpot(q.layer, 0, 1)[0] + 1, 50);
}

TEST(BarLayer, SideBySideBarsShareTheGroupWidth) {
  Plot p = makePlot(3);
  const std::vector<double> a = {1, 2, 3, 4};
  const std::vector<double> b = {4, 3, 2, 1};
  p.layer->addDataSet(arr(a), 0x3366CC, "a");
  p.layer->addDataSet(arr(b), 0xCC6633, "b");
  p.layer->setBarWidth(60, 0);
  const BarLayerImpl::Widths w = p.layer->computeWidths();
  EXPECT_EQ(w.barWidth, 27);
  EXPECT_EQ(w.gapPixels, 6);
  EXPECT_EQ(w.pitch, 33);
  EXPECT_EQ(w.total, 60);
  render(p.c.get());
  const std::vector<int32_t> r0 = hotSpot(p.layer, 0, 2);
  const std::vector<int32_t> r1 = hotSpot(p.layer, 1, 2);
  EXPECT_EQ(r0[2] - r0[0] + 1, 27);
  EXPECT_EQ(r1[0] - r0[0], 33);
  EXPECT_EQ(r1[2] - r0[0] + 1, 60);
}

// Heavy overlap: the divisor of the bar width is held at 1, so both bars
// are drawn at the full group width over each other instead of vanishing.
TEST(BarLayer, HeavyOverlapDrawsBothBarsFullWidth) {
  for (const double ratio : {2.0, 3.0, 100.0}) {
    Plot p = makePlot(3);
    const std::vector<double> a = {1, 2, 3, 4};
    const std::vector<double> b = {4, 3, 2, 1};
    p.layer->addDataSet(arr(a), 0x3366CC, "a");
    p.layer->addDataSet(arr(b), 0xCC6633, "b");
    p.layer->setOverlapRatio(ratio, false);
    render(p.c.get());
    const std::vector<int32_t> r0 = hotSpot(p.layer, 0, 0);
    const std::vector<int32_t> r1 = hotSpot(p.layer, 1, 0);
    ASSERT_EQ(r0.size(), 4u) << ratio;
    ASSERT_EQ(r1.size(), 4u) << ratio;
    EXPECT_EQ(r0[2] - r0[0] + 1, 75) << ratio;
    EXPECT_EQ(r0[0], r1[0]) << ratio;
    EXPECT_EQ(r0[2], r1[2]) << ratio;
  }
}

TEST(BarLayer, GapsThatAreNotNumbersAreIgnored) {
  Plot p = makePlot();
  for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    p.layer->setBarGap(bad, bad);
    p.layer->setOverlapRatio(bad, false);
  }
  EXPECT_EQ(p.layer->barGap, 0.25);
  EXPECT_EQ(p.layer->subBarGap, 0.2);
}

TEST(BarLayer, TouchingBarsShareEdgesAndReachThePlotEdge) {
  Plot p = makePlot();
  const std::vector<double> v = {1, 2, 3, 4};
  p.layer->addDataSet(arr(v), 0x3366CC, "a");
  p.layer->setBarGap(TouchingBarGap, MissingValue);
  render(p.c.get());
  EXPECT_EQ(hotSpot(p.layer, 0, 0)[0], 0);
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(hotSpot(p.layer, 0, i)[2], hotSpot(p.layer, 0, i + 1)[0]) << i;
  EXPECT_EQ(hotSpot(p.layer, 0, 3)[2], 400);
}

TEST(BarLayer, OverlapWithFirstOnTopPaintsTheFirstLast) {
  Plot p = makePlot(3);
  const std::vector<double> a = {5, 5, 5, 5};
  const std::vector<double> b = {5, 5, 5, 5};
  p.layer->addDataSet(arr(a), 0xFF0000, "a");
  p.layer->addDataSet(arr(b), 0x0000FF, "b");
  p.layer->setOverlapRatio(0.5, true);
  const test::PngImage img = render(p.c.get());
  // Where the two bars of slot 0 overlap, the first data set's red lies on top.
  const std::vector<int32_t> r0 = hotSpot(p.layer, 0, 0);
  const std::vector<int32_t> r1 = hotSpot(p.layer, 1, 0);
  ASSERT_LT(r1[0], r0[2]);
  const int32_t x = (r1[0] + r0[2]) / 2;
  EXPECT_EQ(img.pixels[static_cast<size_t>(150 * 400 + x)] & 0xFFFFFF, 0xFF0000u);
  EXPECT_TRUE(p.layer->isDataSetOrderReversed() == false);
}

// --- combining --------------------------------------------------------------------

TEST(BarLayer, StackedSegmentsAndAggregateLabels) {
  Plot p = makePlot(1, false, -10);
  p.c->yAxis()->setLinearScale(-10, 10, 1, 0);
  const std::vector<double> a = {3};
  const std::vector<double> b = {-2};
  const std::vector<double> c = {4};
  p.layer->addDataSet(arr(a), 0xFF0000, "a");
  p.layer->addDataSet(arr(b), 0x00FF00, "b");
  p.layer->addDataSet(arr(c), 0x0000FF, "c");
  p.layer->setAggregateLabelStyle("", 8, 0x000000, 0);
  render(p.c.get());
  // y = -10 .. 10 over 200 pixels: the baseline 0 at 100, 10 pixels a unit.
  EXPECT_EQ(p.layer->barSegments[0][0].low, 70);
  EXPECT_EQ(p.layer->barSegments[0][0].high, 100);
  EXPECT_EQ(p.layer->barSegments[1][0].low, 100);
  EXPECT_EQ(p.layer->barSegments[1][0].high, 120);
  EXPECT_EQ(p.layer->barSegments[2][0].low, 30);
  EXPECT_EQ(p.layer->barSegments[2][0].high, 70);
  EXPECT_EQ(labelTexts(p.c.get()), (std::vector<std::string>{"7", "-2"}));
}

TEST(BarLayer, PercentageOfZerosSharesTheBarEvenly) {
  Plot p = makePlot(4);
  p.c->yAxis()->setLinearScale(0, 100, 10, 0);
  const std::vector<double> z = {0};
  for (int i = 0; i < 3; ++i) p.layer->addDataSet(arr(z), 0x3366CC + i, "z");
  render(p.c.get());
  // 100 percent over 200 pixels: thirds at 133.3, 66.7 and 0.
  EXPECT_EQ(p.layer->barSegments[0][0].low, 133);
  EXPECT_EQ(p.layer->barSegments[1][0].low, 67);
  EXPECT_EQ(p.layer->barSegments[1][0].high, 133);
  EXPECT_EQ(p.layer->barSegments[2][0].low, 0);
}

TEST(BarLayer, OverlaySortsByMagnitudeAndLabelsTheLargest) {
  Plot p = makePlot();
  const std::vector<double> a = {5};
  const std::vector<double> b = {3};
  p.layer->addDataSet(arr(a), 0xFF0000, "a");
  p.layer->addDataSet(arr(b), 0x0000FF, "b");
  p.layer->setAggregateLabelStyle("", 8, 0x000000, 0);
  const test::PngImage img = render(p.c.get());
  // 3 is the first segment (from the baseline), 5 the second above it.
  EXPECT_EQ(p.layer->barSegments[1][0].number, 1);
  EXPECT_EQ(p.layer->barSegments[0][0].number, 2);
  EXPECT_EQ(p.layer->barSegments[0][0].low, 100);
  EXPECT_EQ(p.layer->barSegments[0][0].high, 140);
  EXPECT_EQ(labelTexts(p.c.get()), std::vector<std::string>{"5"});
  EXPECT_EQ(img.pixels[static_cast<size_t>(170 * 400 + 50)] & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(img.pixels[static_cast<size_t>(120 * 400 + 50)] & 0xFFFFFF, 0xFF0000u);
}

TEST(BarLayer, ShortSegmentsGetNoLabel) {
  Plot p = makePlot(1);
  const std::vector<double> a = {0.3};  // 6 pixels
  const std::vector<double> b = {2};    // 40 pixels
  p.layer->addDataSet(arr(a), 0xFF0000, "a");
  p.layer->addDataSet(arr(b), 0x0000FF, "b");
  p.layer->setDataLabelStyle("", 8, 0x000000, 0);
  p.layer->setMinLabelSize(10);
  render(p.c.get());
  EXPECT_EQ(labelTexts(p.c.get()), std::vector<std::string>{"2"});
}

TEST(BarLayer, LabelOfADownwardBarSitsAtItsLowerEnd) {
  Plot p = makePlot(0, false, -10);
  const std::vector<double> v = {-5};
  p.layer->addDataSet(arr(v), 0xFF0000, "a");
  p.layer->setDataLabelStyle("", 8, 0x000000, 0);
  render(p.c.get());
  // The baseline 0 is the plot's top; -5 lies at pixel 100, and the label
  // (about 12 pixels tall) sits inside the bar against that end.
  const std::vector<std::vector<std::string>> texts = plotTexts(p.c.get());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0][0], "\"-5\"");
  const int y = std::stoi(texts[0][4]);
  EXPECT_GE(y, 84);
  EXPECT_LT(y, 100);
}

// --- outlines and corners -------------------------------------------------------------

TEST(BarLayer, OutlinesAreFoundInTheirLookupOrder) {
  Plot p = makePlot();
  const std::vector<int32_t> any = {-500, 0, 500, 0, 0, 1000};
  const std::vector<int32_t> item = {-500, 0, 500, 0, 500, 1000, 0, 1200};
  const std::vector<int32_t> group = {0, 500, 500, 0};
  p.layer->setBarShape2({6, any.data()}, -1, -1);
  p.layer->setBarShape2({8, item.data()}, -1, 1 << 20);
  p.layer->setBarShape2({4, group.data()}, 2, -1);
  EXPECT_EQ(p.layer->lookupOutline(0, 0).len, 6);
  // Item 2^20 keeps its own key: item 0 does not see it.
  EXPECT_EQ(p.layer->lookupOutline(0, 1 << 20).len, 8);
  EXPECT_EQ(p.layer->lookupOutline(2, 1 << 20).len, 8);
  EXPECT_EQ(p.layer->lookupOutline(2, 0).len, 4);
  EXPECT_EQ(p.layer->lookupOutline(-5, 3).len, 6);
  // Removing the any-any outline leaves the default rectangle.
  p.layer->setBarShape2({}, -1, -1);
  EXPECT_EQ(p.layer->lookupOutline(0, 0).len, 8);
  EXPECT_EQ(p.layer->lookupOutline(0, 0)[5], 1000);
}

TEST(BarLayer, BadOutlinesGiveSoundBars) {
  Plot p = makePlot();
  const std::vector<double> v = {1, 2, 3, 4};
  p.layer->addDataSet(arr(v), 0x3366CC, "a");
  const std::vector<int32_t> odd = {-500, 0, 500, 0, 0, 1000, 7};
  p.layer->setBarShape2({7, odd.data()}, -1, 0);
  EXPECT_EQ(p.layer->lookupOutline(0, 0).len, 6);
  const int32_t one = 5;
  p.layer->setBarShape2({1, &one}, -1, 1);
  EXPECT_EQ(p.layer->lookupOutline(0, 1).len, 8);
  p.layer->setBarShape(0x7F, -1, 2);  // no such shape kind
  EXPECT_EQ(p.layer->lookupOutline(0, 2).len, 8);
  std::vector<int32_t> many(1000000);
  for (size_t k = 0; k < many.size(); k += 2) {
    const double t = 6.283185307 * static_cast<double>(k) / static_cast<double>(many.size());
    many[k] = static_cast<int32_t>(500 * std::cos(t));
    many[k + 1] = static_cast<int32_t>(500 + 500 * std::sin(t));
  }
  p.layer->setBarShape2({static_cast<int32_t>(many.size()), many.data()}, -1, 3);
  p.layer->setRoundedCorners(0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF);
  p.layer->set3D(8, 0);
  const test::PngImage img = render(p.c.get());
  ASSERT_EQ(img.width, 400u);
  // Every bar still covers its slot's middle.
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_NE(img.pixels[static_cast<size_t>(195 * 400 + 100 * i + 45)] & 0xFFFFFF, 0xFFFFFFu)
        << i;
}

// Sizes at the top of the int range: every width, radius and hot-spot
// length is worked out in 64 bits and held to the coordinate limit.
TEST(BarLayer, HugeSizesGiveABoundedDrawing) {
  Plot p = makePlot(3);
  const std::vector<double> v = {1, 2, 3, 4};
  p.layer->addDataSet(arr(v), 0xFF0000, "a");
  p.layer->addDataSet(arr(v), 0x0000FF, "b");
  p.layer->setBarWidth(0x7FFFFFFF, 0x7FFFFFFF);
  p.layer->setRoundedCorners(0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF);
  p.layer->setMinImageMapSize(0x7FFFFFFF);
  const test::PngImage img = render(p.c.get());
  ASSERT_EQ(img.width, 400u);
  for (int32_t d = 0; d < 2; ++d) {
    const std::vector<int32_t> r = hotSpot(p.layer, d, 2);
    ASSERT_EQ(r.size(), 4u) << d;
    // Clipped to the plot across, held to the limit along.
    EXPECT_GE(r[0], 0);
    EXPECT_LE(r[2], 400);
    EXPECT_GE(r[1], -1073741823);
  }
  // A flat bar with huge radii is still a filled bar.
  EXPECT_NE(img.pixels[static_cast<size_t>(190 * 400 + 200)] & 0xFFFFFF, 0xFFFFFFu);
}

TEST(BarLayer, RoundedCornersFollowTheSegmentsAndTheThickness) {
  Plot p = makePlot();
  const std::vector<double> v = {5, 5, 5, 5};
  p.layer->addDataSet(arr(v), 0x3366CC, "a");
  p.layer->setRoundedCorners(6, 0x80000001, 0, 0);
  render(p.c.get());
  const std::vector<std::string> boxes = records(script(p.c.get()), "MultiRoundedRect(");
  ASSERT_FALSE(boxes.empty());
  const std::vector<std::string> f = fields(boxes.back());
  ASSERT_GE(f.size(), 8u);
  // Top corners rounded, the baseline end square.
  EXPECT_EQ(f[4], "6");
  EXPECT_EQ(f[5], "6");
  EXPECT_EQ(f[6], "0");
  EXPECT_EQ(f[7], "0");

  // A negative radius follows the thickness: 3 on 16 pixels, 5 on 40.
  for (const auto& [width, radius] : {std::pair{16, "3"}, std::pair{40, "5"}}) {
    Plot q = makePlot();
    q.layer->addDataSet(arr(v), 0x3366CC, "a");
    q.layer->setBarWidth(width + 1, 0);
    q.layer->setRoundedCorners(-1, 0x80000001, 0, 0);
    render(q.c.get());
    const std::vector<std::string> b = records(script(q.c.get()), "MultiRoundedRect(");
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(fields(b.back())[4], radius) << width;
  }
}

// Automatic edges: none on plain bars (the data set's "no edge" must not
// fall back to the layer's border colour), the border colour when set.
TEST(BarLayer, PlainBarsHaveNoOutline) {
  const std::vector<double> v = {5, 5, 5, 5};
  Plot p = makePlot();
  p.layer->addDataSet(arr(v), 0x3366CC, "a");
  const test::PngImage plain = render(p.c.get());
  // Bar 0 spans 13 .. 87 across and 100 .. 200 along.
  EXPECT_EQ(plain.pixels[static_cast<size_t>(150 * 400 + 13)] & 0xFFFFFF, 0x3366CCu);
  EXPECT_EQ(plain.pixels[static_cast<size_t>(100 * 400 + 50)] & 0xFFFFFF, 0x3366CCu);

  Plot q = makePlot();
  q.layer->addDataSet(arr(v), 0x3366CC, "a");
  q.layer->setBorderColor(0x000000, 0);
  const test::PngImage edged = render(q.c.get());
  EXPECT_EQ(edged.pixels[static_cast<size_t>(150 * 400 + 13)] & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(edged.pixels[static_cast<size_t>(150 * 400 + 50)] & 0xFFFFFF, 0x3366CCu);
}

TEST(BarLayer, ValuesAtTheBaseline) {
  // Less than half a pixel above the baseline: a one-pixel box.
  Plot p = makePlot();
  const std::vector<double> small = {0.01};
  p.layer->addDataSet(arr(small), 0x3366CC, "a");
  render(p.c.get());
  const std::string kvg = script(p.c.get());
  size_t boxes = 0;
  for (const std::string& r : records(kvg, "MultiRoundedRect("))
    boxes += r.find("0x3366cc") != std::string::npos;
  for (const std::string& r : records(kvg, "RoundedRect("))
    boxes += r.find("0x3366cc") != std::string::npos;
  EXPECT_EQ(boxes, 1u);

  // Exactly at the baseline: no segment, nothing painted, but a record
  // for the image map.
  Plot q = makePlot();
  const std::vector<double> zero = {0};
  q.layer->addDataSet(arr(zero), 0x3366CC, "a");
  render(q.c.get());
  EXPECT_EQ(script(q.c.get()).find("0x3366cc"), std::string::npos);
  EXPECT_EQ(hotSpot(q.layer, 0, 0).size(), 4u);
}

// --- hot spots ------------------------------------------------------------------------

TEST(BarLayer, ShortSegmentsGetStretchedHotSpots) {
  Plot up = makePlot(0, false, 0);
  const std::vector<double> tiny = {0.1};  // 2 pixels
  up.layer->addDataSet(arr(tiny), 0x3366CC, "a");
  render(up.c.get());
  std::vector<int32_t> r = hotSpot(up.layer, 0, 0);
  EXPECT_EQ(r[3] - r[1] + 1, 5);
  EXPECT_EQ(r[3], 200);

  Plot down = makePlot(0, false, -10);
  const std::vector<double> neg = {-0.1};
  down.layer->addDataSet(arr(neg), 0x3366CC, "a");
  render(down.c.get());
  r = hotSpot(down.layer, 0, 0);
  EXPECT_EQ(r[3] - r[1] + 1, 7);
  EXPECT_EQ(r[1], 0);
}

TEST(BarLayer, SlotHotSpotBoundsEveryDataSet) {
  Plot p = makePlot(1);
  const std::vector<double> a = {2, 2, 2, 2};
  const std::vector<double> b = {3, 3, 3, 3};
  p.layer->addDataSet(arr(a), 0xFF0000, "a");
  p.layer->addDataSet(arr(b), 0x0000FF, "b");
  render(p.c.get());
  const std::vector<int32_t> r = hotSpot(p.layer, -1, 1);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[1], 100);
  EXPECT_EQ(r[3], 200);
  EXPECT_EQ(r[2] - r[0] + 1, 75);
  EXPECT_TRUE(hotSpot(p.layer, 0, 9).empty());
  EXPECT_TRUE(hotSpot(p.layer, 7, 0).empty());
}

TEST(BarLayer, HorizontalBarsOnASwappedChart) {
  Plot p = makePlot(0, true);
  const std::vector<double> v = {1, 2, 3, 4};
  p.layer->addDataSet(arr(v), 0x3366CC, "a");
  const test::PngImage img = render(p.c.get());
  // x runs up the 400 pixels, the values to the right over 200.
  const std::vector<int32_t> r = hotSpot(p.layer, 0, 0);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0], 0);
  EXPECT_EQ(r[2], 20);
  EXPECT_EQ(r[1], 313);
  EXPECT_EQ(r[3] - r[1] + 1, 75);
  EXPECT_EQ(img.pixels[static_cast<size_t>(350 * 400 + 10)] & 0xFFFFFF, 0x3366CCu);
  EXPECT_EQ(img.pixels[static_cast<size_t>(350 * 400 + 30)] & 0xFFFFFF, 0xFFFFFFu);
}

// --- size ------------------------------------------------------------------------------

TEST(BarLayer, FarMoreBarsThanPixelsAreOnePixelWide) {
  // 200,000 bars on 400 pixels: each is held to one pixel, not to zero or a
  // negative width. (Time against the bar count is measured by the bar
  // benchmark; a wall-clock bound here only measures the machine's load.)
  ChartPtr c(static_cast<XYChartImpl*>(createXYChart(420, 220, 0xFFFFFF, -1, 0)));
  c->setPlotArea(10, 10, 400, 200, 0xFFFFFF, -1, kNoColor, kNoColor, kNoColor);
  std::vector<double> v(200000);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i % 100);
  auto* layer = dynamic_cast<BarLayerImpl*>(c->addBarLayer(arr(v), 0x3366CC, "a", 0));
  render(c.get());
  for (const int32_t item : {1, 100001, 199999}) {
    const std::vector<int32_t> r = hotSpot(layer, 0, item);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[2] - r[0] + 1, 1) << item;
  }
}

TEST(BarLayer, StackedSumsNearTheDoubleRangeStayBounded) {
  Plot p = makePlot(1);
  const std::vector<double> big = {1e308, -1e308, 1e308, 5};
  p.layer->addDataSet(arr(big), 0xFF0000, "a");
  p.layer->addDataSet(arr(big), 0x00FF00, "b");
  p.layer->setAggregateLabelStyle("", 8, 0x000000, 0);
  p.layer->setMinImageMapSize(0x7FFFFFFF);
  render(p.c.get());
  for (int32_t d = 0; d < 2; ++d) {
    for (int32_t i = 0; i < 4; ++i) {
      const std::vector<int32_t> r = hotSpot(p.layer, d, i);
      ASSERT_EQ(r.size(), 4u);
      for (const int32_t v : r) {
        EXPECT_LE(v, 1073741823);
        EXPECT_GE(v, -1073741823);
      }
    }
  }
}

}  // namespace
}  // namespace zd
