// Box-whisker layer: boxes, whiskers and lines in the data sets' or the
// boxes' own colours, per-box legend entries and icons, through the
// recording.
#include "xy/box_whisker_layer_impl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/legend_box_impl.h"
#include "xy/box_chart.h"

namespace zd {
namespace {

using test::arr;
using test::DrawRecord;
using test::drawRecords;
using test::makeBoxChart;
using test::named;

constexpr uint32_t kFill = 0x3366CC;
constexpr uint32_t kWhisker = 0x993300;

// The same position in the five vectors makes one item, ordered min < bottom < med < top < max:
// item 0 is 2, 4, 5, 7, 9. The pixel rows and the legend text expected below are worked out from
// these numbers.
struct Series {
  std::vector<double> top{7, 6, 8}, bottom{4, 3, 5}, max{9, 8, 9.5}, min{2, 1, 3},
      med{5, 4, 6};
};

uint32_t fillOf(const test::BoxRecord& box) { return box.fill; }

TEST(BoxWhiskerLayer, FiveSeriesInTheFillAndWhiskerColours) {
  auto c = makeBoxChart();
  const Series s;
  BoxWhiskerLayer* layer = c->addBoxWhiskerLayer(arr(s.top), arr(s.bottom), arr(s.max),
                                                 arr(s.min), arr(s.med), kFill, kWhisker, -1);
  // Nine pixels let the item reach four to either side of its centre (4 + 1 + 4), which the x - 4
  // and x + 4 checks below depend on.
  layer->setDataWidth(9);
  const auto all = drawRecords(c.get());
  const auto boxes = test::boxRecords(all);
  const auto lines = named(all, "Line");
  ASSERT_EQ(boxes.size(), 3u);
  // Per item: whisker, then the maximum, minimum and median lines.
  ASSERT_EQ(lines.size(), 12u);
  for (const test::BoxRecord& b : boxes) EXPECT_EQ(fillOf(b), kFill);
  // Arguments 0 to 3 of a line are its coordinates and 4 is its colour. The mask drops the top
  // byte and leaves the RGB part.
  for (const DrawRecord& l : lines) EXPECT_EQ(l.color(4) & 0xFFFFFFu, kWhisker);
  const double x = c->getXCoor(0);
  // The whisker from maximum to minimum, the median line across the item.
  EXPECT_EQ(lines[0].num(0), x);
  // Rows follow 120 - 10 * value here: the maximum 9 lands on 30, the minimum 2 on 100.
  EXPECT_EQ(lines[0].num(1), 30);
  EXPECT_EQ(lines[0].num(3), 100);
  // With four lines per item, index 3 is the median line of item 0; its value 5 gives row 120 - 50
  // = 70.
  EXPECT_EQ(lines[3].num(0), x - 4);
  EXPECT_EQ(lines[3].num(2), x + 4);
  EXPECT_EQ(lines[3].num(1), 70);
}

TEST(BoxWhiskerLayer, BoxColoursGiveEachItemItsFillShadeAndLegendEntry) {
  auto c = makeBoxChart();
  c->addLegend(0, 150, false, "", 8);
  const Series s;
  const std::vector<int32_t> colors{0xFF0000, 0x00FF00};  // the third from the chart
  // An empty name holds its place in the list but gets no legend entry, so "three" is entry 1
  // although its box is item 2.
  const std::vector<const char*> names{"one", "", "three"};
  BoxWhiskerLayer* layer = c->addBoxWhiskerLayer2(
      arr(s.top), arr(s.bottom), arr(s.max), arr(s.min), arr(s.med),
      IntArray(2, colors.data()), StringArray(3, names.data()), 0.5);
  auto* impl = dynamic_cast<BoxWhiskerLayerImpl*>(layer);
  const auto all = drawRecords(c.get());
  const auto boxes = test::boxRecords(all);
  const auto lines = named(all, "Line");
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(fillOf(boxes[0]), 0xFF0000u);
  EXPECT_EQ(fillOf(boxes[1]), 0x00FF00u);
  // Two colours went in, yet the stored list has three: the absent one is filled in, and -1 would
  // mean it was still unset.
  ASSERT_EQ(impl->boxColors.size(), 3u);
  EXPECT_NE(impl->boxColors[2], -1);
  // Whiskers and lines at half the brightness of their box.
  EXPECT_EQ(lines[0].color(4) & 0xFFFFFFu, 0x7F0000u);
  // Index 4 is the first line of item 1, after the four of item 0. Half of 0xFF is 127.5, cut to
  // 0x7F.
  EXPECT_EQ(lines[4].color(4) & 0xFFFFFFu, 0x007F00u);
  // One legend entry per named box: "one" and "three".
  auto* legend = static_cast<LegendBoxImpl*>(c->getLegend());
  ASSERT_NE(legend, nullptr);
  ASSERT_EQ(legend->entryCount(), 2);
  EXPECT_STREQ(legend->entryText(0)->getText("{label}: {med}", 0), "one: 5");
  EXPECT_STREQ(legend->entryText(1)->getText("{dataSetName}", 0), "three");
}

TEST(BoxWhiskerLayer, SetBoxColorChangesOnlyThatFill) {
  auto c = makeBoxChart();
  const Series s;
  BoxWhiskerLayer* layer = c->addBoxWhiskerLayer(arr(s.top), arr(s.bottom), arr(s.max),
                                                 arr(s.min), arr(s.med), kFill, kWhisker, -1);
  layer->setBoxColor(2, 0x00FF00);
  layer->setBoxColor(3, 0x0000FF);   // outside the items: ignored
  layer->setBoxColor(-1, 0x0000FF);
  const auto all = drawRecords(c.get());
  const auto boxes = test::boxRecords(all);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(fillOf(boxes[0]), kFill);
  EXPECT_EQ(fillOf(boxes[2]), 0x00FF00u);
  // Item 2's lines are checked too: its new fill must not reach its whisker.
  for (const DrawRecord& l : named(all, "Line")) EXPECT_EQ(l.color(4) & 0xFFFFFFu, kWhisker);
}

TEST(BoxWhiskerLayer, LegendIconsPerItem) {
  auto c = makeBoxChart();
  c->addLegend(0, 150, false, "", 8);
  const Series s;
  const std::vector<int32_t> colors{0xFF0000, 0x00FF00, 0x0000FF};
  BoxWhiskerLayer* layer = c->addBoxWhiskerLayer2(arr(s.top), arr(s.bottom), arr(s.max),
                                                  arr(s.min), arr(s.med),
                                                  IntArray(3, colors.data()), {}, 0.5);
  const char* first = layer->getLegendIcon(1);
  ASSERT_NE(first, nullptr);
  // A reverse search from position 0 can match at the start alone, so this is a prefix test.
  EXPECT_EQ(std::string(first).rfind("<*img=@@", 0), 0u);
  // The copy catches a change of the text itself; comparing pointers, as done below, would miss an
  // overwrite in place.
  const std::string kept = first;
  EXPECT_NE(layer->getLegendIcon(2), nullptr);
  // The same text, where it was.
  EXPECT_EQ(layer->getLegendIcon(1), first);
  EXPECT_EQ(kept, first);
  EXPECT_EQ(layer->getLegendIcon(3), nullptr);
  EXPECT_EQ(layer->getLegendIcon(-1), nullptr);
}

TEST(BoxWhiskerLayer, BoxLayerAndItsFields) {
  auto c = makeBoxChart();
  const std::vector<double> top{7, 6}, bottom{4, 3};
  c->addBoxLayer(arr(top), arr(bottom), kFill, "Range");
  const auto all = drawRecords(c.get());
  EXPECT_EQ(test::boxRecords(all).size(), 2u);
  EXPECT_TRUE(named(all, "Line").empty());
  const std::string map = c->getHTMLImageMap("u", "", "", 0, 0);
  // This is item 1. Fields that a plain box layer has no data for stay in the link with empty
  // values.
  EXPECT_NE(map.find("top=6&amp;bottom=3&amp;max=&amp;min=&amp;med="), std::string::npos) << map;
}

}  // namespace
}  // namespace zd
