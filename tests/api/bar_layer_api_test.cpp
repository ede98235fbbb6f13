// Bar layers through the shared library as a caller uses them: the
// factories with their arrays and counts, the cast to CLayer, and the
// settings reaching the layer as the rendered image shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zudori/zudori.h"

namespace {

constexpr int kNone = static_cast<int>(0xFF000000u);

class Chart {
 public:
  Chart() : xy_(CXYChart_create(400, 300, 0xFFFFFF, kNone, 0)) {
    CXYChart_setPlotArea(xy_, 0, 0, 400, 200, 0xFFFFFF, -1, kNone, kNone, kNone);
  }
  ~Chart() { CBaseChart_destroy(XYChart2BaseChart(xy_)); }
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;
  CXYChart* get() const { return xy_; }
  CBaseChart* base() const { return XYChart2BaseChart(xy_); }

 private:
  CXYChart* xy_;
};

TEST(BarLayerApi, CastIsNullSafe) {
  EXPECT_EQ(BarLayer2Layer(nullptr), nullptr);
  Chart c;
  const double v[2] = {1, 2};
  CBarLayer* bars = CXYChart_addBarLayer(c.get(), v, 2, 0xFF0000, "a", 0);
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(CLayer_getDataSetCount(BarLayer2Layer(bars)), 1);
  EXPECT_EQ(CXYChart_getLayer(c.get(), 0), BarLayer2Layer(bars));
}

// One data set per value whatever the colour and name counts; colours past
// the given ones are automatic, names past them empty.
TEST(BarLayerApi, OneDataSetPerValue) {
  const double v[3] = {4, 5, 6};
  const int colors[5] = {0x110000, 0x220000, 0x330000, 0x440000, 0x550000};
  const char* names[4] = {"a", "b", "c", "d"};
  struct Case {
    int colorCount;
    int nameCount;
  };
  for (const Case k : {Case{1, 0}, Case{5, 4}, Case{0, 0}}) {
    Chart c;
    CLayer* layer = BarLayer2Layer(CXYChart_addBarLayer3(
        c.get(), v, 3, k.colorCount ? colors : nullptr, k.colorCount, k.nameCount ? names : nullptr,
        k.nameCount, 0));
    ASSERT_EQ(CLayer_getDataSetCount(layer), 3);
    for (int i = 0; i < 3; ++i) {
      CDataSet* ds = CLayer_getDataSet(layer, i);
      EXPECT_EQ(CDataSet_getDataColor(ds), i < k.colorCount ? colors[i] : -1);
      EXPECT_STREQ(CDataSet_getDataName(ds), i < k.nameCount ? names[i] : "");
      for (int j = 0; j < 3; ++j)
        EXPECT_EQ(CDataSet_getValue(ds, j), i == j ? v[i] : ZUDORI_NO_VALUE);
    }
    EXPECT_TRUE(CBaseChart_makeChart(c.base(), nullptr));
  }
}

TEST(BarLayerApi, SettingsShowInTheImage) {
  Chart c;
  const double v[4] = {5, 5, 5, 5};
  CAxis_setLinearScale(CXYChart_xAxis(c.get()), -0.5, 3.5, 1, 0);
  CAxis_setLinearScale(CXYChart_yAxis(c.get()), 0, 10, 1, 0);
  CBarLayer* bars = CXYChart_addBarLayer(c.get(), v, 4, 0xFF0000, "a", 0);
  CAxis_setIndent(CXYChart_xAxis(c.get()), 0);
  CBarLayer_setBarWidth(bars, 20, 0);
  CBarLayer_setIconSize(bars, 10, 20);
  const int outline[8] = {-500, 0, 500, 0, 500, 1000, -500, 1000};
  CBarLayer_setBarShape2(bars, outline, 8, -1, -1);
  ASSERT_TRUE(CBaseChart_makeChart(c.base(), nullptr));
  CDrawArea* d = CBaseChart_getDrawArea(c.base());
  // 20 pixels around the slot centre at x = 50: 40 .. 59.
  EXPECT_EQ(CDrawArea_getPixel(d, 45, 150) & 0xFFFFFF, 0xFF0000);
  EXPECT_EQ(CDrawArea_getPixel(d, 35, 150) & 0xFFFFFF, 0xFFFFFF);
  const char* area = CLayer_getImageCoor(BarLayer2Layer(bars), 0, 1, 0, 0);
  ASSERT_NE(area, nullptr);
  EXPECT_NE(std::string(area).find("coords=\"140,100,159,200\""), std::string::npos) << area;
}

}  // namespace
