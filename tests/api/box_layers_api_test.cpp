// Box layers through the shared library as a caller uses them: the factories
// with their arrays, the casts down to CLayer, and the rendered pixels of
// candles, HLOC bars and boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zudori/zudori.h"

namespace {

constexpr int kNone = static_cast<int>(0xFF000000u);

class Chart {
 public:
  Chart() : xy_(CXYChart_create(200, 200, 0xFFFFFF, kNone, 0)) {
    CXYChart_setPlotArea(xy_, 20, 20, 100, 100, 0xFFFFFF, -1, kNone, kNone, kNone);
    CAxis_setLinearScale(CXYChart_yAxis(xy_), 0, 10, 1, 0);
  }
  ~Chart() { CBaseChart_destroy(XYChart2BaseChart(xy_)); }
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;
  CXYChart* get() const { return xy_; }
  CBaseChart* base() const { return XYChart2BaseChart(xy_); }
  // Renders the chart (once); afterwards the layers' positions are known.
  CDrawArea* render() const { return CBaseChart_makeChart3(base()); }
  // The RGB of a pixel of the rendered chart.
  int rgb(int x, int y) const { return CDrawArea_getPixel(render(), x, y) & 0xFFFFFF; }
  int xOf(double v) const { return CXYChart_getXCoor(xy_, v); }

 private:
  CXYChart* xy_;
};

class BoxLayersApi : public ::testing::Test {
 protected:
  void SetUp() override { ZUdori_setFontSearchPath(ZUDORI_TEST_FONTS); }
};

TEST_F(BoxLayersApi, CastsKeepNullAndReachTheLayer) {
  EXPECT_EQ(BaseBoxLayer2Layer(nullptr), nullptr);
  EXPECT_EQ(HLOCLayer2BaseBoxLayer(nullptr), nullptr);
  EXPECT_EQ(CandleStickLayer2BaseBoxLayer(nullptr), nullptr);
  EXPECT_EQ(BoxWhiskerLayer2BaseBoxLayer(nullptr), nullptr);
  Chart chart;
  const double v[2] = {5, 6};
  CHLOCLayer* h = CXYChart_addHLOCLayer(chart.get(), v, 2, v, 2, v, 2, v, 2, 0x0000FF);
  CLayer* layer = BaseBoxLayer2Layer(HLOCLayer2BaseBoxLayer(h));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(CLayer_getDataSetCount(layer), 4);
  EXPECT_EQ(CXYChart_getLayer(chart.get(), 0), layer);
  CBoxWhiskerLayer* b =
      CXYChart_addBoxWhiskerLayer(chart.get(), v, 2, v, 2, v, 2, v, 2, v, 2, -1, -1, -1);
  EXPECT_EQ(CLayer_getDataSetCount(BaseBoxLayer2Layer(BoxWhiskerLayer2BaseBoxLayer(b))), 5);
  EXPECT_EQ(CXYChart_getLayer(chart.get(), 1),
            BaseBoxLayer2Layer(BoxWhiskerLayer2BaseBoxLayer(b)));
}

TEST_F(BoxLayersApi, CandlesShowTheirRiseAndFallColours) {
  Chart chart;
  const double hi[2] = {9, 9}, lo[2] = {1, 1}, op[2] = {2, 8}, cl[2] = {8, 2};
  CCandleStickLayer* c = CXYChart_addCandleStickLayer(chart.get(), hi, 2, lo, 2, op, 2, cl, 2,
                                                      0x00C000, 0xC00000, 0x000000);
  CBaseBoxLayer_setDataWidth(CandleStickLayer2BaseBoxLayer(c), 21);
  ASSERT_NE(chart.render(), nullptr);
  const int x0 = chart.xOf(0);
  const int x1 = chart.xOf(1);
  // Inside each body, beside the shadow; the shadow in the edge colour.
  EXPECT_EQ(chart.rgb(x0 + 6, 70), 0x00C000);
  EXPECT_EQ(chart.rgb(x1 + 6, 70), 0xC00000);
  EXPECT_EQ(chart.rgb(x0, 25 + 10), 0x000000);
  // Above the high nothing is drawn.
  EXPECT_EQ(chart.rgb(x0, 25), 0xFFFFFF);
}

TEST_F(BoxLayersApi, HlocColourMethodTwoThroughTheFactory) {
  Chart chart;
  const double hi[3] = {9, 9, 9}, lo[3] = {1, 1, 1}, op[3] = {5, 5, 5}, cl[3] = {6, 4, 7};
  CHLOCLayer* h = CXYChart_addHLOCLayer3(chart.get(), hi, 3, lo, 3, op, 3, cl, 3, 0x00C000,
                                         0xC00000, -1, 5.5);
  CLayer_setLineWidth(BaseBoxLayer2Layer(HLOCLayer2BaseBoxLayer(h)), 3);
  ASSERT_NE(chart.render(), nullptr);
  const int y = 50;
  EXPECT_EQ(chart.rgb(chart.xOf(0), y), 0x00C000);
  EXPECT_EQ(chart.rgb(chart.xOf(1), y), 0xC00000);
  EXPECT_EQ(chart.rgb(chart.xOf(2), y), 0x00C000);
}

// Two boxes from 4 to 8 over whiskers from 2 to 9 (median 6), each box with
// its own colour, at half the whisker brightness.
CBoxWhiskerLayer* addTwoBoxes(const Chart& chart, const int* colors, int colorCount,
                              const char* const* names, int nameCount) {
  static const double top[2] = {8, 8}, bottom[2] = {4, 4}, mx[2] = {9, 9}, mn[2] = {2, 2},
                      md[2] = {6, 6};
  CBoxWhiskerLayer* b = CXYChart_addBoxWhiskerLayer2(chart.get(), top, 2, bottom, 2, mx, 2, mn,
                                                     2, md, 2, colors, colorCount, names,
                                                     nameCount, 0.5);
  CBaseBoxLayer_setDataWidth(BoxWhiskerLayer2BaseBoxLayer(b), 21);
  return b;
}

// The fill of both boxes and their whiskers above them, rendered.
void expectBoxColours(const Chart& chart, int fill0, int fill1, int whisker0, int whisker1) {
  ASSERT_NE(chart.render(), nullptr);
  const int x0 = chart.xOf(0);
  const int x1 = chart.xOf(1);
  EXPECT_EQ(chart.rgb(x0 + 6, 50), fill0);
  EXPECT_EQ(chart.rgb(x1 + 6, 50), fill1);
  EXPECT_EQ(chart.rgb(x0, 35), whisker0);
  EXPECT_EQ(chart.rgb(x1, 35), whisker1);
}

TEST_F(BoxLayersApi, BoxColoursAndNamesThroughTheFactory) {
  Chart chart;
  const int colors[2] = {0x2040C0, 0xC04020};
  const char* names[2] = {"A", nullptr};
  addTwoBoxes(chart, colors, 2, names, 2);
  // The whiskers at half the brightness of their box.
  expectBoxColours(chart, 0x2040C0, 0xC04020, 0x102060, 0x602010);
}

TEST_F(BoxLayersApi, SetBoxColorsWithoutNamesAndTheWhiskerBrightness) {
  Chart chart;
  CBoxWhiskerLayer* b = addTwoBoxes(chart, nullptr, 0, nullptr, 0);
  const int colors[1] = {0x2040C0};
  CBoxWhiskerLayer_setBoxColors(b, colors, 1, nullptr, 0);
  CBoxWhiskerLayer_setBoxColor(b, 1, 0xC04020);
  CBoxWhiskerLayer_setWhiskerBrightness(b, 1.0);
  // At brightness 1 the whiskers take their box's own colour.
  expectBoxColours(chart, 0x2040C0, 0xC04020, 0x2040C0, 0xC04020);
}

TEST_F(BoxLayersApi, ItemIconsShowTheirBoxColour) {
  Chart chart;
  CBaseChart_addLegend(chart.base(), 20, 150, false, "", 8);
  const int colors[2] = {0x2040C0, 0xC04020};
  CBoxWhiskerLayer* b = addTwoBoxes(chart, colors, 2, nullptr, 0);
  const char* icon = CLayer_getLegendIcon(BaseBoxLayer2Layer(BoxWhiskerLayer2BaseBoxLayer(b)), 1);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(std::string(icon).rfind("<*img=@@", 0), 0u);
  // The icon of box 1 in a text at the bottom left: the key in its colour.
  CBaseChart_addText(chart.base(), 150, 170, icon, "", 8, 0x000000, 7, 0, false);
  ASSERT_NE(chart.render(), nullptr);
  bool found = false;
  for (int y = 150; y < 200 && !found; ++y)
    for (int x = 140; x < 200 && !found; ++x) found = chart.rgb(x, y) == 0xC04020;
  EXPECT_TRUE(found);
}

TEST_F(BoxLayersApi, LitBodiesBeyondTheDynamicColoursAreStillFilled) {
  // Every lit body takes a lighting colour of its own; 70,000 of them use
  // up the surface's dynamic colours, and the last ones are filled flat.
  constexpr int n = 70000;
  std::vector<double> hi(n, 9), lo(n, 1), op(n, 2), cl(n, 6);
  Chart chart;
  CAxis_setLinearScale(CXYChart_xAxis(chart.get()), n - 10, n, 1, 0);
  CCandleStickLayer* c = CXYChart_addCandleStickLayer(chart.get(), hi.data(), n, lo.data(), n,
                                                      op.data(), n, cl.data(), n, 0x00C000,
                                                      0xC00000, kNone);
  CBaseBoxLayer* base = CandleStickLayer2BaseBoxLayer(c);
  CBaseBoxLayer_setDataWidth(base, 7);
  CLayer_setBorderColor(BaseBoxLayer2Layer(base), kNone, ZUdori_barLighting(0.8, 1.2));
  ASSERT_NE(chart.render(), nullptr);
  const int x = chart.xOf(n - 1);
  EXPECT_NE(chart.rgb(x + 2, 80), 0xFFFFFF);
}

TEST_F(BoxLayersApi, BadSizesGiveABoundedDrawing) {
  Chart chart;
  const double hi[3] = {9, 9, 9}, lo[3] = {1, 1, 1}, op[3] = {2, 8, 3}, cl[3] = {8, 2, 7};
  CCandleStickLayer* c = CXYChart_addCandleStickLayer(chart.get(), hi, 3, lo, 2, op, 1, cl, 3,
                                                      0x00C000, 0xC00000, 0x000000);
  CBaseBoxLayer* base = CandleStickLayer2BaseBoxLayer(c);
  CBaseBoxLayer_setDataWidth(base, 0x7FFFFFFF);
  CBaseBoxLayer_setMinImageMapSize(base, 0x7FFFFFFF);
  CBaseBoxLayer_setRoundedCorners(base, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF);
  CLayer_setBorderColor(BaseBoxLayer2Layer(base), kNone, ZUdori_barLighting(0.5, 1.5));
  ASSERT_NE(CBaseChart_makeChart3(chart.base()), nullptr);
  const char* map = CBaseChart_getHTMLImageMap(chart.base(), "u", "", "", 0, 0);
  ASSERT_NE(map, nullptr);
  EXPECT_NE(std::string(map).find("<area"), std::string::npos);
}

}  // namespace
