// Contour layers through the shared library as a caller uses them: the
// factory with its three arrays, the cast, the colour axis, the label box and
// custom contour handed back, the value queries and the cross section's
// out-parameters, and the layer's dynamic image-map area read back by an
// image-map handler.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "zudori/zudori.h"

namespace {

constexpr int kNone = static_cast<int>(0xFF000000u);

TEST(ContourLayerApi, AGridLayerAnswersThroughTheCInterface) {
  EXPECT_EQ(ContourLayer2Layer(nullptr), nullptr);
  CXYChart* c = CXYChart_create(400, 300, 0xFFFFFF, kNone, 0);
  CXYChart_setPlotArea(c, 10, 20, 200, 200, 0xFFFFFF, -1, kNone, kNone, kNone);
  const double x[] = {0, 100, 200};
  const double y[] = {0, 100, 200};
  const double z[] = {0, 100, 200, 200, 300, 400, 400, 500, 600};
  CContourLayer* layer = CXYChart_addContourLayer(c, x, 3, y, 3, z, 9);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(CXYChart_getLayer(c, 0), ContourLayer2Layer(layer));
  CContourLayer_setSmoothInterpolation(layer, false);
  CColorAxis* axis = CContourLayer_setColorAxis(layer, 230, 20, 7, 200, 6);
  EXPECT_EQ(axis, CContourLayer_colorAxis(layer));
  EXPECT_NE(CContourLayer_setContourLabelStyle(layer, "", 8, 0x000000), nullptr);
  CContourLayer_setContourLabelFormat(layer, "{value}");
  EXPECT_NE(CContourLayer_addCustomContour(layer, 250, 0xFF0000, 2, "250", "", 8, 0), nullptr);
  CContourLayer_setZData(layer, z, 9);
  CContourLayer_setZBounds(layer, ZUDORI_NO_VALUE, ZUDORI_NO_VALUE);
  CContourLayer_setContourColor(layer, 0x000000, -1);
  CContourLayer_setContourWidth(layer, 1, -1);
  CContourLayer_setContourLabelSpacing(layer, 200, -1);
  CContourLayer_setExactContour(layer, false, false);
  const char* bytes = nullptr;
  int length = 0;
  ASSERT_TRUE(CBaseChart_makeChart2(XYChart2BaseChart(c), 0, &bytes, &length));
  // Pixel (10 + x, 220 - y) holds x + 2y.
  EXPECT_DOUBLE_EQ(CContourLayer_getZAtPixel(layer, 110, 120), 300);
  EXPECT_DOUBLE_EQ(CContourLayer_getZAtValue(layer, 50, 50), 150);
  EXPECT_EQ(CContourLayer_getZAtPixel(layer, 9, 120), ZUDORI_NO_VALUE);
  const double* data = nullptr;
  int count = -1;
  CContourLayer_getCrossSection(layer, 20, 30, 23, 40, &data, &count);
  ASSERT_EQ(count, 11);
  ASSERT_NE(data, nullptr);
  EXPECT_DOUBLE_EQ(data[0], 10 + 2 * 190);
  // The model names the layer's z map.
  const char* model = CBaseChart_getJsChartModel(XYChart2BaseChart(c));
  ASSERT_NE(model, nullptr);
  EXPECT_NE(std::strstr(model, "\"zMap\""), nullptr);
  CBaseChart_destroy(XYChart2BaseChart(c));
}

TEST(ContourLayerApi, TheHandlerFillsTheAreaWithTheValuesAtThePointer) {
  CXYChart* c = CXYChart_create(400, 300, 0xFFFFFF, kNone, 0);
  CXYChart_setPlotArea(c, 10, 20, 200, 200, 0xFFFFFF, -1, kNone, kNone, kNone);
  // Scattered points: the triangle (0, 0), (200, 0), (0, 200) with z = x + 2y,
  // so that the plot's upper right half holds no value.
  const double x[] = {0, 200, 0, 50};
  const double y[] = {0, 0, 200, 50};
  const double z[] = {0, 200, 400, 150};
  CContourLayer* layer = CXYChart_addContourLayer(c, x, 4, y, 4, z, 4);
  CAxis_setLinearScale(CXYChart_xAxis(c), 0, 200, 50, 0);
  CAxis_setLinearScale(CXYChart_yAxis(c), 0, 200, 50, 0);
  CBaseChart* base = XYChart2BaseChart(c);
  const char* bytes = nullptr;
  int length = 0;
  ASSERT_TRUE(CBaseChart_makeChart2(base, 0, &bytes, &length));
  const std::string map =
      CBaseChart_getHTMLImageMap(base, "detail.html", "", "title='z {z|1} at ({x}, {y})'", 0, 0);
  EXPECT_NE(map.find("dynamic="), std::string::npos) << map;
  CImageMapHandler* h = CImageMapHandler_create(map.c_str());
  // Pixel (10 + x, 220 - y); the pointer is rounded to the pixel.
  ASSERT_EQ(CImageMapHandler_getHotSpot2(h, 59.8, 170.4, base), 1) << map;
  EXPECT_STREQ(CImageMapHandler_getValue(h, "path"), "detail.html");
  EXPECT_STREQ(CImageMapHandler_getValue(h, "x"), "50");
  EXPECT_STREQ(CImageMapHandler_getValue(h, "y"), "50");
  EXPECT_STREQ(CImageMapHandler_getValue(h, "z"), "150");
  EXPECT_STREQ(CImageMapHandler_getValue(h, "title"), "<*gfml*>z 150.0 at (50, 50)");
  EXPECT_DOUBLE_EQ(CContourLayer_getZAtPixel(layer, 60, 170), 150);
  // Another point of the same area starts again from the templates.
  ASSERT_EQ(CImageMapHandler_getHotSpot2(h, 30, 200, base), 1);
  char title[64];
  std::snprintf(title, sizeof title, "<*gfml*>z %.1f at (20, 20)",
                CContourLayer_getZAtPixel(layer, 30, 200));
  EXPECT_STREQ(CImageMapHandler_getValue(h, "title"), title);
  // Inside the area but without a value there: the layer leaves the area
  // unresolved, and with no other area under the point there is no hot spot.
  EXPECT_EQ(CContourLayer_getZAtPixel(layer, 200, 30), ZUDORI_NO_VALUE);
  EXPECT_EQ(CImageMapHandler_getHotSpot2(h, 200, 30, base), 0);
  EXPECT_EQ(CImageMapHandler_getValue(h, "z"), nullptr);
  // Outside the plot, and without the chart to resolve it.
  EXPECT_EQ(CImageMapHandler_getHotSpot2(h, 5, 5, base), 0);
  EXPECT_EQ(CImageMapHandler_getHotSpot2(h, 60, 170, nullptr), 0);
  CImageMapHandler_destroy(h);
  CBaseChart_destroy(base);
}

}  // namespace
