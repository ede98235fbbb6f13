// Colour axes, heat maps and vector layers through the shared library as a
// caller uses them: the factories with their arrays and counts, the casts,
// the colour scale handed back, and setIconSize's exchanged integers as the
// legend key's size shows them.
#include <gtest/gtest.h>

#include <vector>

#include "zudori/zudori.h"

namespace {

constexpr int kNone = static_cast<int>(0xFF000000u);

class Chart {
 public:
  Chart() : xy_(CXYChart_create(400, 300, 0xFFFFFF, kNone, 0)) {
    CXYChart_setPlotArea(xy_, 0, 0, 300, 200, 0xFFFFFF, -1, kNone, kNone, kNone);
  }
  ~Chart() { CBaseChart_destroy(XYChart2BaseChart(xy_)); }
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;
  CXYChart* get() const { return xy_; }

 private:
  CXYChart* xy_;
};

TEST(FieldLayersApi, CastsAreNullSafe) {
  EXPECT_EQ(ColorAxis2Axis(nullptr), nullptr);
  EXPECT_EQ(VectorLayer2Layer(nullptr), nullptr);
  EXPECT_EQ(DiscreteHeatMapLayer2Layer(nullptr), nullptr);
}

TEST(FieldLayersApi, HeatMapColourAxisScaleThroughTheCInterface) {
  Chart chart;
  const double z[] = {1, 2, 3, 4, 5, 6};
  CDiscreteHeatMapLayer* layer = CXYChart_addDiscreteHeatMapLayer2(chart.get(), z, 6, 3);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(CXYChart_getLayer(chart.get(), 0), DiscreteHeatMapLayer2Layer(layer));
  CColorAxis* axis = CDiscreteHeatMapLayer_setColorAxis(layer, 320, 10, 7, 180, 6);
  EXPECT_EQ(axis, CDiscreteHeatMapLayer_colorAxis(layer));
  const double scale[] = {0, 0xFF0000, 3, 0x00FF00, 6};
  CColorAxis_setColorScale(axis, scale, 5, -1, -1);
  EXPECT_EQ(CColorAxis_getColor(axis, 1), 0xFF0000);
  EXPECT_EQ(CColorAxis_getColor(axis, 4), 0x00FF00);
  const double* data = nullptr;
  int count = -1;
  CColorAxis_getColorScale(axis, &data, &count);
  EXPECT_EQ(count, 11);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[0], 0);
  // The axis takes the CAxis functions through its cast.
  CAxis_setLinearScale(ColorAxis2Axis(axis), 0, 6, 3, 0);
  const char* bytes = nullptr;
  int length = 0;
  EXPECT_TRUE(CBaseChart_makeChart2(XYChart2BaseChart(chart.get()), 0, &bytes, &length));
  EXPECT_GT(length, 0);
  EXPECT_GT(CColorAxis_getBoxWidth(axis), 15);
}

TEST(FieldLayersApi, VectorLayerFactoryAndIconSizeOrder) {
  Chart chart;
  const double x[] = {1, 2}, y[] = {1, 2}, len[] = {30, 40}, dir[] = {0, 90};
  CVectorLayer* layer =
      CXYChart_addVectorLayer(chart.get(), x, 2, y, 2, len, 2, dir, 2, 0, 0x3366CC, "wind");
  ASSERT_NE(layer, nullptr);
  CLayer* base = VectorLayer2Layer(layer);
  ASSERT_EQ(CLayer_getDataSetCount(base), 1);
  EXPECT_EQ(CDataSet_getDataColor(CLayer_getDataSet(base, 0)), 0x3366CC);
  // (length 60, head width 16) reaches the arrow as (16, 60): the key, and
  // so the legend, grows by 40 pixels over the default 20-pixel key.
  auto legendWidth = [](bool sized) {
    Chart c;
    const double px[] = {1}, py[] = {1}, pl[] = {30}, pd[] = {0};
    CVectorLayer* v = CXYChart_addVectorLayer(c.get(), px, 1, py, 1, pl, 1, pd, 1, 0, 0x3366CC, "w");
    if (sized) CVectorLayer_setIconSize(v, 60, 16);
    CLegendBox* legend = CBaseChart_addLegend(XYChart2BaseChart(c.get()), 310, 10, true, "", 8);
    CBaseChart_layout(XYChart2BaseChart(c.get()));
    return CBox_getWidth(TextBox2Box(LegendBox2TextBox(legend)));
  };
  EXPECT_EQ(legendWidth(true) - legendWidth(false), 40);
  CVectorLayer_setArrowHead(layer, 10, 0);
  const int head[] = {-5, -5, 0, 5, 5, -5};
  CVectorLayer_setArrowHead2(layer, head, 6);
  const int stem[] = {-5, 0, -5, 100, 5, 100, 5, 0};
  CVectorLayer_setArrowStem(layer, stem, 8);
  CVectorLayer_setArrowAlignment(layer, 5);
  CVectorLayer_setVectorMargin(layer, 2, ZUDORI_NO_VALUE);
  CVectorLayer_setVector(layer, len, 2, dir, 2, 0);
  const char* bytes = nullptr;
  int length = 0;
  EXPECT_TRUE(CBaseChart_makeChart2(XYChart2BaseChart(chart.get()), 0, &bytes, &length));
}

}  // namespace
