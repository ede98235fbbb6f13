// 3D scatter charts through the shared library as a caller uses them: the
// two casts, the factory, the box settings, the groups, the rendered pixels
// probed at a point the chart reports, and the image map.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "zudori/zudori.h"

namespace {

// One chart is taken through its whole life here: settings first, then a coordinate asked too
// early, then rendering, and only after that the pixel and map checks, which depend on the
// finished layout.
TEST(ThreeDChartApi, ScatterChartRendersItsPointsAndMap) {
  // Null passes through both casts as null, so the single assertion on the base view below also
  // catches a create that failed.
  EXPECT_EQ(ThreeDScatterChart2ThreeDChart(nullptr), nullptr);
  EXPECT_EQ(ThreeDChart2BaseChart(nullptr), nullptr);
  CThreeDScatterChart* s = CThreeDScatterChart_create(400, 300, 0xFFFFFF, -1, 0);
  CThreeDChart* c = ThreeDScatterChart2ThreeDChart(s);
  CBaseChart* chart = ThreeDChart2BaseChart(c);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(CThreeDChart_getPlotRegionWidth(c), 200);
  EXPECT_EQ(CThreeDChart_getPlotRegionHeight(c), 150);
  CThreeDChart_setPlotRegion(c, 200, 150, 180, 160, 140);
  EXPECT_EQ(CThreeDChart_getPlotRegionDepth(c), 160);
  // The elevation comes first and the rotation second; the differing values 25 and 30 would show
  // the two swapped.
  CThreeDChart_setViewAngle(c, 25, 30, 0);
  EXPECT_EQ(CThreeDChart_getRotationAngle(c), 30);
  EXPECT_EQ(CThreeDChart_getElevationAngle(c), 25);
  CThreeDChart_setPerspective(c, 0);
  CThreeDChart_setWallColor(c, 0xEEEEEE, -1, -1, 0x888888);
  CThreeDChart_setWallThickness(c, 4, -1, -1);
  CThreeDChart_setWallGrid(c, 0xC0C0C0, -1, -1, -1, -1, -1);
  CThreeDChart_setWallVisibility(c, true, true, true);
  CThreeDChart_setZAxisPos(c, 4);
  ASSERT_NE(CThreeDChart_xAxis(c), nullptr);
  ASSERT_NE(CThreeDChart_yAxis(c), nullptr);
  ASSERT_NE(CThreeDChart_zAxis(c), nullptr);
  EXPECT_EQ(CThreeDChart_setColorAxis(c, 380, 150, 6, 100, 6), CThreeDChart_colorAxis(c));
  const double x[3] = {1, 2, 3}, y[3] = {1, 2, 3}, z[3] = {1, 2, 3};
  CThreeDScatterGroup* g = CThreeDScatterChart_addScatterGroup(s, x, 3, y, 3, z, 3, "red", 1, 11,
                                                               0xFF0000, 0xFF0000);
  ASSERT_NE(g, nullptr);
  CThreeDScatterGroup_setDropLine(g, 0x0000FF, 1);
  CThreeDScatterGroup_setSymbolOffset(g, 0, 0);
  CThreeDScatterGroup_setLegendIcon(g, 12, -1, -1);
  const int poly[6] = {-500, 0, 500, 0, 0, 1000};
  // This group holds no points, so its four symbol calls, with an empty path and a null image
  // among them, need only return. Added second, it leaves the red group as data set 0 for the map
  // check.
  CThreeDScatterGroup* tri =
      CThreeDScatterChart_addScatterGroup(s, nullptr, 0, nullptr, 0, nullptr, 0, "", 1, 5, -1, -1);
  CThreeDScatterGroup_setDataSymbol4(tri, poly, 6, 9, 0x00FF00, -1);
  CThreeDScatterGroup_setDataSymbol(tri, 2, 9, -1, -1, 1);
  CThreeDScatterGroup_setDataSymbol2(tri, "");
  CThreeDScatterGroup_setDataSymbol3(tri, nullptr);
  EXPECT_EQ(CThreeDChart_getXCoor(c, 2, 2, 2), 0);  // not laid out yet
  const char* bytes = nullptr;
  int length = 0;
  ASSERT_TRUE(CBaseChart_makeChart2(chart, 0, &bytes, &length));
  // The hex escape ends at P, which is no hex digit, so the literal is the four bytes that open a
  // PNG.
  EXPECT_EQ(std::string(bytes, 4), "\x89PNG");
  // These must be read after makeChart2: the same call answered 0 before the layout.
  const int px = CThreeDChart_getXCoor(c, 2, 2, 2);
  const int py = CThreeDChart_getYCoor(c, 2, 2, 2);
  CDrawArea* image = CBaseChart_makeChart3(chart);
  // The mask drops the top byte, leaving RGB. The middle point's symbol, of size 11, covers this
  // pixel.
  EXPECT_EQ(static_cast<uint32_t>(CDrawArea_getPixel(image, px, py)) & 0xFFFFFFu, 0xFF0000u);
  const std::string map = CBaseChart_getHTMLImageMap(chart, "p.html", "", "", 0, 0);
  EXPECT_NE(map.find("x=2&amp;y=2&amp;z=2&amp;dataSet=0&amp;dataSetName=red"), std::string::npos)
      << map;
  EXPECT_EQ(CBaseChart_getHTMLImageMap(chart, "{disable}", "", "", 0, 0), nullptr);
  // Destroying the base view ends the chart; its groups and axes get no destroy of their own.
  CBaseChart_destroy(chart);
}

}  // namespace
