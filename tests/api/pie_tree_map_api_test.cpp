// Pie charts and tree maps through the shared library as a caller uses
// them: the casts, the factories, the array functions, sectors and nodes,
// and a chart rendered and its pixels read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "zudori/zudori.h"

namespace {

// Renders charts whose shares are easy to work out by hand, then compares single pixels and area
// coordinates with those figures. The typed handle and the base handle stand for one chart: data
// and settings go in through the first, rendering and destruction go through the second. Sectors,
// nodes, images and returned strings are all read before the chart is destroyed.
constexpr int kNone = static_cast<int>(0xFF000000u);

uint32_t rgbAt(CDrawArea* area, int x, int y) {
  // The mask drops the alpha byte, so a probe compares colour alone.
  return static_cast<uint32_t>(CDrawArea_getPixel(area, x, y)) & 0xFFFFFFu;
}

TEST(PieChartApi, CastsFactoryAndSectors) {
  EXPECT_EQ(PieChart2BaseChart(nullptr), nullptr);
  CPieChart* pie = CPieChart_create(200, 200, 0xFFFFFF, kNone, 0);
  CBaseChart* chart = PieChart2BaseChart(pie);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(CBaseChart_getWidth(chart), 200);
  const double data[3] = {1, 1, 2};
  const char* labels[1] = {"first"};
  // Three values with one label: the two counts are passed separately and need not agree.
  CPieChart_setData(pie, data, 3, labels, 1);
  EXPECT_EQ(CPieChart_sector(pie, -1), nullptr);
  EXPECT_EQ(CPieChart_sector(pie, 3), nullptr);
  // Taken before the size and colours are set and used again after rendering, so the handle has to
  // stay valid through both.
  CSector* s = CPieChart_sector(pie, 0);
  ASSERT_NE(s, nullptr);
  CPieChart_setPieSize(pie, 100, 100, 80);
  CPieChart_setLabelFormat(pie, " ");
  CSector_setColor(CPieChart_sector(pie, 0), 0xFF0000, -1, -1);
  CSector_setColor(CPieChart_sector(pie, 1), 0x00FF00, -1, -1);
  CSector_setColor(CPieChart_sector(pie, 2), 0x0000FF, -1, -1);
  const char* bytes = nullptr;
  int length = 0;
  ASSERT_TRUE(CBaseChart_makeChart2(chart, 0, &bytes, &length));
  EXPECT_EQ(std::string(bytes, 4), "\x89PNG");
  CDrawArea* image = CBaseChart_makeChart3(chart);
  // Clockwise from 12 o'clock: red to 3 o'clock, green to 6, blue the left half.
  EXPECT_EQ(rgbAt(image, 150, 60), 0xFF0000u);
  EXPECT_EQ(rgbAt(image, 140, 150), 0x00FF00u);
  EXPECT_EQ(rgbAt(image, 40, 100), 0x0000FFu);
  const char* coor = CSector_getImageCoor(s, 0, 0);
  ASSERT_NE(coor, nullptr);
  EXPECT_EQ(std::string(coor).rfind("shape=\"poly\"", 0), 0u);
  // The blank label format set above leaves the sector without a label area, reported as null.
  EXPECT_EQ(CSector_getLabelCoor(s, 0, 0), nullptr);
  CBaseChart_destroy(chart);
}

TEST(TreeMapApi, CastsFactoryAndNodes) {
  EXPECT_EQ(TreeMapChart2BaseChart(nullptr), nullptr);
  CTreeMapChart* tm = CTreeMapChart_create(300, 200, 0xFFFFFF, kNone, 0);
  CBaseChart* chart = TreeMapChart2BaseChart(tm);
  CTreeMapNode* root = CTreeMapChart_getRootNode(tm);
  const double values[3] = {3, 2, 1};
  const int colors[1] = {0xFF0000};
  CTreeMapNode_setData(root, values, 3, nullptr, 0, colors, 1);
  EXPECT_EQ(CTreeMapNode_getNodeCount(root), 3);
  EXPECT_EQ(CTreeMapNode_getNode(root, 3), nullptr);
  // The root's value is the sum of its nodes, 3 + 2 + 1.
  EXPECT_EQ(CTreeMapNode_getValue(root), 6);
  // A level below 0 gives the prototype of level 0.
  EXPECT_EQ(CTreeMapChart_getLevelPrototype(tm, -5), CTreeMapChart_getLevelPrototype(tm, 0));
  // Layout alone places the nodes, without rendering. The first holds 3 of 6, so half of the 298
  // pixels that a one-pixel edge on both sides leaves of 300.
  CBaseChart_layout(chart);
  CTreeMapNode* first = CTreeMapNode_getNode(root, 0);
  EXPECT_EQ(CTreeMapNode_getLeftX(first), 1);
  EXPECT_EQ(CTreeMapNode_getTopY(first), 1);
  EXPECT_EQ(CTreeMapNode_getWidth(first), 149);  // half of 298, rounded
  const char* bytes = nullptr;
  int length = 0;
  ASSERT_TRUE(CBaseChart_makeChart2(chart, 0, &bytes, &length));
  CDrawArea* image = CBaseChart_makeChart3(chart);
  EXPECT_EQ(rgbAt(image, 70, 100), 0xFF0000u);
  const char* map = CBaseChart_getHTMLImageMap(chart, "a.html", "", "", 0, 0);
  ASSERT_NE(map, nullptr);
  EXPECT_NE(std::string(map).find("coords=\"1,1,150,198\""), std::string::npos) << map;
  CBaseChart_destroy(chart);
}

}  // namespace
