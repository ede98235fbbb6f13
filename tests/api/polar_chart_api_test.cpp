// Polar charts through the shared library as a caller uses them: the casts
// through the layer kinds, the axes, the coordinates and a radar chart
// rendered with its legend and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "zudori/zudori.h"

namespace {

// Renders small polar charts and checks pixels and coordinates worked out from a radius and an
// angle counted clockwise from 12 o'clock. Two of the tests hide the grid, the radial axis and the
// angular labels and fix the radial scale, so that only the layer can colour a probed pixel.
// Settings common to the layer kinds go through the base layer handle that the casts return.
constexpr int kNone = static_cast<int>(0xFF000000u);

uint32_t rgbAt(CDrawArea* area, int x, int y) {
  return static_cast<uint32_t>(CDrawArea_getPixel(area, x, y)) & 0xFFFFFFu;
}

TEST(PolarChartApi, CastsReachTheLayerThroughEveryKind) {
  EXPECT_EQ(PolarChart2BaseChart(nullptr), nullptr);
  EXPECT_EQ(PolarSplineLineLayer2PolarLineLayer(nullptr), nullptr);
  EXPECT_EQ(PolarLineLayer2PolarLayer(nullptr), nullptr);
  EXPECT_EQ(PolarAreaLayer2PolarLayer(nullptr), nullptr);
  EXPECT_EQ(PolarSplineAreaLayer2PolarAreaLayer(nullptr), nullptr);
  CPolarChart* polar = CPolarChart_create(200, 200, 0xFFFFFF, kNone, 0);
  CBaseChart* chart = PolarChart2BaseChart(polar);
  ASSERT_NE(chart, nullptr);
  CPolarChart_setPlotArea(polar, 100, 100, 80, -1, -1, 1);
  CPolarChart_setGridColor(polar, kNone, 1, kNone, 1);
  CAxis_setColors(CPolarChart_radialAxis(polar), kNone, kNone, kNone, kNone);
  // With 10 at the end of the scale and a plot radius of 80, the value 10 lies 80 pixels from the
  // centre at (100, 100).
  CAxis_setLinearScale(CPolarChart_radialAxis(polar), 0, 10, 5, 0);
  CAngularAxis_setLabelStyle(CPolarChart_angularAxis(polar), "", 8, kNone, 0);
  const double r[4] = {10, 10, 10, 10};
  CPolarSplineLineLayer* spline = CPolarChart_addSplineLineLayer(polar, r, 4, 0x00FF00, "s");
  CPolarLayer* base = PolarLineLayer2PolarLayer(PolarSplineLineLayer2PolarLineLayer(spline));
  ASSERT_NE(base, nullptr);
  // The straight edge from (100, 20) to (180, 100) has its middle at (140, 60), the pixel probed
  // below. A circle through the four points would cross that diagonal near (157, 43).
  CPolarSplineLineLayer_setTension(spline, 1);  // straight: a square
  const double angles[4] = {0, 90, 180, 270};
  CPolarLayer_setAngles(base, angles, 4);
  CPolarLayer_setLineWidth(base, 3);
  CDrawArea* image = CBaseChart_makeChart3(chart);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(rgbAt(image, 140, 60), 0x00FF00u);
  EXPECT_EQ(rgbAt(image, 100, 100), 0xFFFFFFu);
  EXPECT_EQ(CPolarChart_getXCoor(polar, 10, 90), 180);
  EXPECT_EQ(CPolarChart_getYCoor(polar, 10, 180), 180);
  const char* first = CPolarLayer_getHTMLImageMap(base, "u", "", "", 0, 0);
  const char* second = CPolarLayer_getHTMLImageMap(base, "w", "", "", 0, 0);
  // On char pointers this compares addresses, not text: the second call reuses the buffer, so the
  // map for u is gone and only the latest result may be read.
  EXPECT_EQ(first, second);
  EXPECT_NE(std::string(second).find("w?x=1"), std::string::npos);
  CBaseChart_destroy(chart);
}

TEST(PolarChartApi, RadarWithBandsAreasAndLegend) {
  CPolarChart* polar = CPolarChart_create(300, 300, 0xFFFFFF, kNone, 0);
  CBaseChart* chart = PolarChart2BaseChart(polar);
  CPolarChart_setPlotArea(polar, 150, 150, 100, 0xEEEEFF, 0x000000, 1);
  CPolarChart_setPlotAreaBg(polar, 0xEEEEFF, 0xDDDDFF, true);
  const char* spokes[6] = {"A", "B", "C", "D", "E", "F"};
  CAngularAxis_setLabels(CPolarChart_angularAxis(polar), spokes, 6);
  CBaseChart_addLegend(chart, 10, 10, false, "", 8);
  const double a[6] = {5, 6, 7, 8, 9, 10};
  CPolarAreaLayer* area = CPolarChart_addAreaLayer(polar, a, 6, static_cast<int>(0x80FF0000u), "one");
  CPolarLayer_setBorderColor(PolarAreaLayer2PolarLayer(area), 0xFF0000);
  CDrawArea* image = CBaseChart_makeChart3(chart);
  ASSERT_NE(image, nullptr);
  // Half-transparent red over the ring band near the centre.
  const uint32_t inside = rgbAt(image, 165, 160);
  // Over 0xEEEEFF the mix has red near 246 and green near 119. The shift alone isolates red
  // because rgbAt has removed the alpha byte.
  EXPECT_GT(inside >> 16, (inside >> 8) & 0xFF);
  EXPECT_NE(inside, 0xFF0000u);
  CBaseChart_destroy(chart);
}

TEST(PolarChartApi, VectorLayerDrawsItsArrowsThroughTheExports) {
  EXPECT_EQ(PolarVectorLayer2PolarLayer(nullptr), nullptr);
  CPolarChart* polar = CPolarChart_create(200, 200, 0xFFFFFF, kNone, 0);
  CBaseChart* chart = PolarChart2BaseChart(polar);
  CPolarChart_setPlotArea(polar, 100, 100, 80, -1, -1, 1);
  CPolarChart_setGridColor(polar, kNone, 1, kNone, 1);
  CAngularAxis_setLabelStyle(CPolarChart_angularAxis(polar), "", 8, kNone, 0);
  CAxis_setColors(CPolarChart_radialAxis(polar), kNone, kNone, kNone, kNone);
  CAxis_setLinearScale(CPolarChart_radialAxis(polar), 0, 10, 5, 0);
  // One vector at radius 0, the plot centre. Its 40 pixels at -90 degrees point to 9 o'clock,
  // where the probe at (88, 100) later shows that nothing of it is left.
  const double r[] = {0};
  const double len[] = {40};
  const double dir[] = {-90};
  CPolarVectorLayer* layer =
      CPolarChart_addVectorLayer(polar, r, 1, nullptr, 0, len, 1, dir, 1, 0, 0xFF0000, "v");
  ASSERT_NE(layer, nullptr);
  CPolarLayer* base = PolarVectorLayer2PolarLayer(layer);
  ASSERT_NE(base, nullptr);
  // Replaced: 20 pixels to 3 o'clock, cut by 5 at the start only when the
  // end margin is given as 0.
  const double len2[] = {20};
  const double dir2[] = {90};
  CPolarVectorLayer_setVector(layer, len2, 1, dir2, 1, 0);
  CPolarVectorLayer_setVectorMargin(layer, 5, 0);
  // Alignment 2 starts the arrow on its data point, so it runs from x 100 to 120 before the margin
  // is cut.
  CPolarVectorLayer_setArrowAlignment(layer, 2);
  CPolarVectorLayer_setArrowHead(layer, 8, 8);
  CPolarVectorLayer_setIconSize(layer, 20, 10);
  CDrawArea* image = CBaseChart_makeChart3(chart);
  ASSERT_NE(image, nullptr);
  // x 102 lies in the 5 pixels cut from the start, 108 on the shaft and 118 in the 8-pixel head
  // that ends at 120.
  EXPECT_EQ(rgbAt(image, 102, 100), 0xFFFFFFu);
  EXPECT_EQ(rgbAt(image, 108, 100), 0xFF0000u);
  EXPECT_EQ(rgbAt(image, 118, 100), 0xFF0000u);
  EXPECT_EQ(rgbAt(image, 88, 100), 0xFFFFFFu);
  // The area follows the cut arrow: 105 to 120 along it, and 96 to 104 across, as wide as the
  // head.
  const char* area = CPolarLayer_getImageCoor(base, 0, 0, 0);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(std::string(area), "shape=\"poly\" coords=\"105,96,120,96,120,104,105,104\"");
  CBaseChart_destroy(chart);
}

}  // namespace
