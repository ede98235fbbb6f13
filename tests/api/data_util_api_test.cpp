// The data accelerator, the random objects and the web viewer through the
// shared library as a caller uses them: an accelerated line chart decoded and
// probed, nearest-x answers from the accelerator, array results handed out
// through out-parameters, and a viewer page carrying a real chart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "zudori/zudori.h"

namespace {

constexpr int kNone = static_cast<int>(0xFF000000u);
constexpr int kRed = 0xFF0000;

// Owns the chart, and is not copyable because a copied handle would be destroyed twice. The plot
// area starts at the top left corner and is 400 wide and 200 high, so with a y axis fixed at 0 to
// 100 a value v falls on row 200 - 2v. The pixel rows probed in the tests depend on this.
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
  // Renders the chart and lends its surface.
  CDrawArea* render() const { return CBaseChart_makeChart3(base()); }

 private:
  CXYChart* xy_;
};

// The limits accept pure red and shades slightly blended with the background. White also has a
// full red channel, so it is the green limit that rejects it.
bool isRed(int value) {
  const auto pixel = static_cast<uint32_t>(value);
  const uint32_t r = (pixel >> 16) & 0xFF;
  const uint32_t g = (pixel >> 8) & 0xFF;
  return r > 200 && g < 120;
}

// Whether the column holds a red pixel within rows [top, bottom].
bool redIn(CDrawArea* image, int x, int top, int bottom) {
  // Both ends are included, and the scan stops at the first hit.
  for (int y = top; y <= bottom; ++y)
    if (isRed(CDrawArea_getPixel(image, x, y))) return true;
  return false;
}

// 100,000 points: 10 in the first half, 90 in the second, one spike of 100 at
// index 25,000, which thinning must keep.
struct StepData {
  static constexpr int kCount = 100000;
  std::vector<double> x;
  std::vector<double> y;
  StepData() {
    for (int i = 0; i < kCount; ++i) {
      x.push_back(i);
      // The spike is tested first, since index 25,000 also lies in the first half and would
      // otherwise get 10.
      y.push_back(i == 25000 ? 100 : i < kCount / 2 ? 10 : 90);
    }
  }
};

TEST(DataUtilApi, AcceleratedLineLayerDrawsTheThinnedLine) {
  const StepData d;
  CDataAccelerator* acc = CDataAccelerator_create(d.x.data(), StepData::kCount);
  CDataAccelerator_addDataSeries(acc, "s", d.y.data(), StepData::kCount);
  // The second pass sets a subset that spans indices 0 to 99,999, the whole array, so both passes
  // must meet the same expectations.
  for (const bool subset : {false, true}) {
    if (subset) CDataAccelerator_setSubsetRange(acc, 0, StepData::kCount - 1, 400);
    Chart c;
    CAxis_setLinearScale(CXYChart_yAxis(c.get()), 0, 100, 10, 0);
    // The fixed range spreads 100,000 points over 400 columns, about 250 to a column: the spike at
    // 25,000 lands on column 100 and the step at 50,000 on column 200.
    CAxis_setLinearScale(CXYChart_xAxis(c.get()), 0, StepData::kCount - 1, 10000, 0);
    CLineLayer* line = CXYChart_addLineLayer3(c.get(), acc, "s", kRed, "steps");
    ASSERT_NE(line, nullptr);
    CLayer* layer = LineLayer2Layer(line);
    CDrawArea* image = c.render();
    ASSERT_EQ(CDrawArea_getWidth(image), 400);
    // The layer drew a thinned series, not 100,000 points: its data end
    // well before index 5,000.
    EXPECT_EQ(CDataSet_getValue(CLayer_getDataSet(layer, 0), 5000), ZUDORI_NO_VALUE);
    // Index 100 must hold a value, so the missing value at 5,000 cannot come from an empty series.
    EXPECT_NE(CDataSet_getValue(CLayer_getDataSet(layer, 0), 100), ZUDORI_NO_VALUE);
    EXPECT_TRUE(redIn(image, 50, 176, 184)) << subset;   // 10 -> row 180
    EXPECT_FALSE(redIn(image, 50, 10, 170)) << subset;
    EXPECT_TRUE(redIn(image, 300, 16, 24)) << subset;    // 90 -> row 20
    EXPECT_TRUE(redIn(image, 100, 0, 3)) << subset;      // the spike reaches 100
    EXPECT_TRUE(redIn(image, 200, 30, 170)) << subset;   // the step's rise
    // Nearest x names the accelerator's own points.
    const double near = CXYChart_getNearestXValue(c.get(), 100);
    // The tolerance of 300 is a little more than the 250 points that share one column.
    EXPECT_NEAR(near, 25000, 300) << subset;
    EXPECT_EQ(near, std::floor(near));
    // The index refers to the full data: 37,123 is far beyond the end of the thinned series
    // checked above.
    EXPECT_EQ(CLayer_getXIndexOf(layer, 37123, 0), 37123) << subset;
  }
  CDataAccelerator_destroy(acc);
}

// The vectors get their final size of 20,000 before the accelerator sees them, so their storage
// does not move while it grows. The accelerator starts with 10,000 points and is later told only a
// new length, so the added values have to come from the arrays it was given at the start.
TEST(DataUtilApi, AppendedPointsReachTheChart) {
  std::vector<double> x(20000);
  std::vector<double> y(20000, 10);
  for (int i = 0; i < 20000; ++i) x[static_cast<size_t>(i)] = i;
  CDataAccelerator* acc = CDataAccelerator_create(x.data(), 10000);
  CDataAccelerator_addDataSeries(acc, "s", y.data(), 10000);
  // The new values are written before the length is extended to cover them.
  for (int i = 10000; i < 20000; ++i) y[static_cast<size_t>(i)] = 90;
  CDataAccelerator_extendLength(acc, 20000);
  CDataAccelerator_extendLength(acc, 100);  // smaller: ignored
  Chart c;
  CAxis_setLinearScale(CXYChart_yAxis(c.get()), 0, 100, 10, 0);
  CAxis_setLinearScale(CXYChart_xAxis(c.get()), 0, 19999, 1000, 0);
  CXYChart_addLineLayer3(c.get(), acc, "s", kRed, "grown");
  CDrawArea* image = c.render();
  // About 50 points share a column here. Column 100 shows x near 5,000, from the original points,
  // and column 300 shows x near 15,000, which is drawn only if the extension took effect and the
  // smaller length did not undo it.
  EXPECT_TRUE(redIn(image, 100, 176, 184));
  EXPECT_TRUE(redIn(image, 300, 16, 24));
  CDataAccelerator_destroy(acc);
}

TEST(DataUtilApi, RandomArraysThroughOutParameters) {
  CRanSeries* s = CRanSeries_create(0);
  const double* a = nullptr;
  const double* b = nullptr;
  int na = 0;
  int nb = 0;
  CRanSeries_getSeries(s, 3, 10, 20, &a, &na);
  CRanSeries_getSeries(s, 3, 10, 20, &b, &nb);
  ASSERT_EQ(na, 3);
  ASSERT_EQ(nb, 3);
  // The second call must hand out a different array, as the first one is still read below.
  EXPECT_NE(a, b);
  EXPECT_GE(a[0], 10);
  EXPECT_LE(a[2], 20);
  CRanSeries_get2DSeries(s, -3, 4, 0, 1, &a, &na);
  EXPECT_EQ(na, 0);
  EXPECT_EQ(a, nullptr);
  // The product, 10,000,000,000 values, does not fit in an int; the request must come back empty.
  CRanSeries_get2DSeries(s, 100000, 100000, 0, 1, &a, &na);
  EXPECT_EQ(na, 0);
  CRanSeries_getDateSeries(s, 2, 1, 63776822400.0 /* Saturday 2021-12-25? any day */, 86400, &a, &na);
  ASSERT_EQ(na, 2);
  CRanSeries_destroy(s);

  CRanTable* t = CRanTable_create(1, 2, 5);
  CRanTable_setCol(t, 0, 5, 1);
  CRanTable_getCol(t, 0, &a, &na);
  EXPECT_EQ(na, 5);
  // An invalid column must overwrite the out-parameters, which still hold the five values of the
  // previous call, with null and zero.
  CRanTable_getCol(t, -1, &a, &na);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(na, 0);
  CRanTable_destroy(t);

  // The text seed "abc" and the numeric seed 2083 are expected to start the same sequence, so both
  // simulators must produce identical closing data over the same dates.
  CFinanceSimulator* f1 = CFinanceSimulator_create2("abc", 63776822400.0, 63776822400.0 + 86400 * 60, 86400);
  CFinanceSimulator* f2 = CFinanceSimulator_create(2083, 63776822400.0, 63776822400.0 + 86400 * 60, 86400);
  CFinanceSimulator_getCloseData(f1, &a, &na);
  CFinanceSimulator_getCloseData(f2, &b, &nb);
  ASSERT_EQ(na, nb);
  // A minimum length keeps the comparison below from passing on empty arrays.
  ASSERT_GT(na, 30);
  EXPECT_EQ(std::memcmp(a, b, sizeof(double) * static_cast<size_t>(na)), 0);
  CFinanceSimulator_destroy(f1);
  CFinanceSimulator_destroy(f2);
}

// Collects six bits per character and emits a byte whenever eight are ready. For "iV" the values
// are 34 and 21, giving 2197 in twelve bits; shifting right by 4 yields 0x89, and four bits stay
// for the next byte. Decoding stops at padding or at a character outside the alphabet.
std::vector<unsigned char> fromBase64(const std::string& text) {
  std::vector<unsigned char> out;
  uint32_t bits = 0;
  int have = 0;
  for (const char c : text) {
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* at = std::strchr(alphabet, c);
    // strchr also finds the terminating zero of the alphabet, so a zero character needs its own
    // test.
    if (c == '=' || !at || !c) break;
    bits = bits << 6 | static_cast<uint32_t>(at - alphabet);
    have += 6;
    if (have >= 8) {
      have -= 8;
      out.push_back(static_cast<unsigned char>(bits >> have));
    }
  }
  return out;
}

// The steps build on each other: the axis is synchronised first, setChart records the chart's
// size, and renderHTML stores the axis range. The y_min and y_max checks are therefore valid only
// after the page is rendered.
TEST(DataUtilApi, ViewerPageCarriesTheChart) {
  CWebChartViewer_destroy(nullptr);
  Chart c;
  const double v[4] = {1, 5, 3, 8};
  CXYChart_addLineLayer(c.get(), v, 4, kRed, "v", 0);
  CWebChartViewer* viewer = CWebChartViewer_create();
  CWebChartViewer_setAttrText(viewer, ":id", "c1");
  // Before the full range is known the axis waits; the page's render at the
  // full viewport stores the axis's own range.
  CWebChartViewer_syncAxisWithViewPort(viewer, CXYChart_yAxis(c.get()), "y", 0);
  CWebChartViewer_setChart(viewer, c.base(), 0);
  EXPECT_EQ(CWebChartViewer_getAttrNumber(viewer, "31", 0), 400);
  EXPECT_EQ(CWebChartViewer_getAttrNumber(viewer, "32", 0), 300);
  const std::string html = CWebChartViewer_renderHTML(viewer, "/chart", "a=1", nullptr);
  EXPECT_EQ(CWebChartViewer_getAttrNumber(viewer, "y_min", -1), CAxis_getMinValue(CXYChart_yAxis(c.get())));
  EXPECT_EQ(CWebChartViewer_getAttrNumber(viewer, "y_max", -1), CAxis_getMaxValue(CXYChart_yAxis(c.get())));
  const std::string prefix = "src='data:image/png;base64,";
  const size_t at = html.find(prefix);
  ASSERT_NE(at, std::string::npos);
  const size_t end = html.find('\'', at + prefix.size());
  const auto png = fromBase64(html.substr(at + prefix.size(), end - at - prefix.size()));
  // A PNG whose header gives the chart's size.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
  // PNG stores integers with the high byte first. Width and height follow the 8-byte signature and
  // the 4-byte length and 4-byte type of the first chunk, hence offsets 16 and 20; a width of 400
  // is stored as 00 00 01 90.
  const auto be32 = [&](size_t i) {
    return static_cast<uint32_t>(png[i]) << 24 | static_cast<uint32_t>(png[i + 1]) << 16 |
           static_cast<uint32_t>(png[i + 2]) << 8 | png[i + 3];
  };
  EXPECT_EQ(be32(16), 400u);
  EXPECT_EQ(be32(20), 300u);
  EXPECT_NE(html.find(" width='400' height='300'"), std::string::npos);
  const std::string reply = CWebChartViewer_renderPartialUpdate(viewer, "ok", 0);
  EXPECT_NE(reply.find("zdImageBuffer.src=\"data:image/png;base64,"), std::string::npos);
  const char* data = nullptr;
  int length = 0;
  EXPECT_TRUE(CWebChartViewer_compressText(viewer, "hello hello hello", 6, &data, &length));
  EXPECT_GT(length, 0);
  // Empty text reports failure and must also reset the length left by the successful call.
  EXPECT_FALSE(CWebChartViewer_compressText(viewer, "", 6, &data, &length));
  EXPECT_EQ(length, 0);
  CWebChartViewer_destroy(viewer);
}

}  // namespace
