// Contour layers through the shared library as a caller uses them: the
// factory with its three arrays, the cast, the colour axis, the label box and
// custom contour handed back, the value queries and the cross section's
// out-parameters.
#include <gtest/gtest.h>

#include <cstring>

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

}  // namespace
