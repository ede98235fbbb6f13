// The chart's line-layer factories and the exported functions of line
// layers, called as a caller calls them and checked on the layers they make.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "xy/line_layer_impl.h"
#include "zudori/zudori.h"

namespace {

// The cast is needed because 0xFF000000 is larger than the biggest int.
constexpr int kNone = static_cast<int>(0xFF000000u);

// Holds the handle from CXYChart_create for the length of a test and destroys it through the
// base-chart view. Tests never free the layers they get from it, so a layer pointer is used only
// while its Chart is alive.
class Chart {
 public:
  Chart() : xy_(CXYChart_create(300, 200, 0xFFFFFF, kNone, 0)) {}
  ~Chart() { CBaseChart_destroy(XYChart2BaseChart(xy_)); }
  // A copy would hold the same handle and destroy it a second time.
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;
  CXYChart* get() const { return xy_; }

 private:
  CXYChart* xy_;
};

// Casting to a reference throws std::bad_cast on a wrong type, so a mismatch fails the test
// instead of giving a null pointer. The layer is dereferenced first and must not be null.
zd::LineLayerImpl& impl(CLineLayer* layer) { return dynamic_cast<zd::LineLayerImpl&>(*layer); }

class LineLayerApi : public ::testing::Test {
 protected:
  // Runs before each test on a fresh fixture, so the font path is in place before the test body
  // creates its chart.
  void SetUp() override { ZUdori_setFontSearchPath(ZUDORI_TEST_FONTS); }
};

TEST_F(LineLayerApi, AddLineLayerMakesAFlatOrDeepLayerWithOneDataSet) {
  Chart chart;
  const double values[] = {1, 2, 3};
  CLineLayer* layer = CXYChart_addLineLayer(chart.get(), values, 3, 0x3366CC, "sales", 0);
  ASSERT_NE(layer, nullptr);
  CLayer* base = LineLayer2Layer(layer);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(CXYChart_getLayer(chart.get(), 0), base);
  ASSERT_EQ(CLayer_getDataSetCount(base), 1);
  CDataSet* dataSet = CLayer_getDataSet(base, 0);
  EXPECT_STREQ(CDataSet_getDataName(dataSet), "sales");
  EXPECT_EQ(CDataSet_getDataColor(dataSet), 0x3366CC);
  EXPECT_EQ(CDataSet_getValue(dataSet, 2), 3);
  // Line layers overlay whatever combine method is asked for.
  CLineLayer* stacked = CXYChart_addLineLayer2(chart.get(), 1, 7);
  EXPECT_EQ(impl(stacked).combineMethod, 0);
  EXPECT_EQ(impl(stacked).depthX, 7);
  EXPECT_EQ(CLayer_getDataSetCount(LineLayer2Layer(stacked)), 0);
  EXPECT_EQ(LineLayer2Layer(nullptr), nullptr);
}

TEST_F(LineLayerApi, ScatterLayerTakesItsParametersInOrder) {
  Chart chart;
  const double x[] = {0.5, 1.5, 4};
  const double y[] = {10, 20, 15};
  CLineLayer* layer =
      CXYChart_addScatterLayer(chart.get(), x, 3, y, 3, "points", 2, 9, 0xCC0000, 0x000080);
  zd::LineLayerImpl& l = impl(layer);
  ASSERT_EQ(l.dataSets.size(), 1u);
  const zd::DataSetImpl& ds = *l.dataSets[0];
  EXPECT_EQ(ds.name, "points");
  EXPECT_EQ(ds.color, 0xCC0000);
  EXPECT_EQ(ds.values, (std::vector<double>{10, 20, 15}));
  EXPECT_EQ(ds.symbol.shape(), 2);
  EXPECT_EQ(ds.symbol.width(), 9);
  EXPECT_EQ(ds.symbol.edgeColor(), 0x000080);
  EXPECT_EQ(l.xData, (std::vector<double>{0.5, 1.5, 4}));
  // A scatter layer is a line layer whose line has width 0, so the symbols are what remains to be
  // seen.
  EXPECT_EQ(l.lineWidth, 0);
  EXPECT_EQ(l.imageMapHalfWidth, 0);
  // Without x data the points stand at their indexes.
  CLineLayer* indexed = CXYChart_addScatterLayer(chart.get(), nullptr, 0, y, 3, "", 1, 5, -1, -1);
  EXPECT_TRUE(impl(indexed).xData.empty());
}

TEST_F(LineLayerApi, EachLineLayerFunctionReachesItsOperation) {
  Chart chart;
  const double values[] = {1, 2, 3};
  CLineLayer* layer = CXYChart_addLineLayer(chart.get(), values, 3, -1, "a", 0);
  zd::LineLayerImpl& l = impl(layer);

  CLineLayer_setGapColor(layer, 0x00FF00, 3);
  EXPECT_EQ(l.gapColor, 0x00FF00);
  EXPECT_EQ(l.gapLineWidth, 3);
  CLineLayer_setFastLineMode(layer, false);
  EXPECT_FALSE(l.fastLineMode);
  CLineLayer_setImageMapWidth(layer, 9);
  // The field holds half the given width, rounded up: 9 gives 5, not 4.
  EXPECT_EQ(l.imageMapHalfWidth, 5);

  const double sizes[] = {2, 4, 6};
  // Null with a count of 0 empties the y sizes, yet the y type 2 is still stored.
  CLineLayer_setSymbolScale(layer, sizes, 3, 1, nullptr, 0, 2);
  EXPECT_EQ(l.symbolScaleX, (std::vector<double>{2, 4, 6}));
  EXPECT_EQ(l.symbolScaleTypeX, 1);
  EXPECT_TRUE(l.symbolScaleY.empty());
  EXPECT_EQ(l.symbolScaleTypeY, 2);

  EXPECT_NE(CLineLayer_getLine(layer, 0), nullptr);
  // Repeated calls must give the same object. The layer has one data set, so indexes 1 and -1 give
  // null.
  EXPECT_EQ(CLineLayer_getLine(layer, 0), CLineLayer_getLine(layer, 0));
  EXPECT_EQ(CLineLayer_getLine(layer, 1), nullptr);
  EXPECT_EQ(CLineLayer_getLine(layer, -1), nullptr);

  // The base view acts on the same layer.
  CLayer_setLineWidth(LineLayer2Layer(layer), 4);
  EXPECT_EQ(l.lineWidth, 4);
}

}  // namespace
