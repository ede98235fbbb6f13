// Inter-line layer and the function-curve routines: the fill on both sides
// of a crossing, gaps, missing lines, and the curve's skipped columns.
#include "xy/inter_line_layer_impl.h"

#include <gtest/gtest.h>

#include <vector>

#include "axis/axis.h"
#include "support/png_reader.h"
#include "support/test_surface.h"
#include "xy/function_curve.h"
#include "xy/line_layer_impl.h"
#include "xy/swap_xy_drawer.h"
#include "xy/curve_chart.h"
#include "xy/test_layer.h"
#include "xy/test_recording.h"
#include "xy/xy_chart_impl.h"

namespace zd {
namespace {

using test::arr;
using test::ChartPtr;
using test::makeCurveChart;

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

// Two lines crossing at x = 5: a rises from 2 to 8, b falls from 8 to 2.
struct Crossing {
  ChartPtr c = makeCurveChart();
  LineLayerImpl* a = nullptr;
  LineLayerImpl* b = nullptr;
};
Crossing crossing(const std::vector<double>& av) {
  Crossing k;
  k.a = dynamic_cast<LineLayerImpl*>(k.c->addLineLayer(arr(av), kNoColor, "a", 0));
  k.b = dynamic_cast<LineLayerImpl*>(
      k.c->addLineLayer(arr(std::vector<double>{8, 6.8, 5.6, 4.4, 3.2, 2}), kNoColor, "b", 0));
  k.a->setXData2(0, 10);
  k.b->setXData2(0, 10);
  return k;
}

TEST(InterLineLayerTest, FillsBothSidesOfACrossing) {
  struct Case {
    int32_t color2;
    uint32_t left, right;
  };
  const Case cases[] = {{0x0000FF, 0x0000FFu, 0xFF0000u}, {-1, 0xFF0000u, 0xFF0000u}};
  for (const Case& k : cases) {
    Crossing x = crossing({2, 3.2, 4.4, 5.6, 6.8, 8});
    x.c->addInterLineLayer(x.a->getLine(0), x.b->getLine(0), 0xFF0000, k.color2);
    const test::PngImage img = test::renderChartPng(x.c.get());
    // At x = 2 (pixel 40) a lies at 3.2 (pixel 88), b at 6.8 (pixel 52):
    // a is below b on the screen there.
    EXPECT_EQ(test::rgbAt(img, 40, 70), k.left);
    EXPECT_EQ(test::rgbAt(img, 100, 70), k.right);
    // Outside the band nothing is filled.
    EXPECT_EQ(test::rgbAt(img, 40, 30), 0xFFFFFFu);
    EXPECT_EQ(test::rgbAt(img, 40, 110), 0xFFFFFFu);
  }
}

TEST(InterLineLayerTest, NullLineDrawsNothing) {
  Crossing x = crossing({2, 3.2, 4.4, 5.6, 6.8, 8});
  x.c->addInterLineLayer(nullptr, x.b->getLine(0), 0xFF0000, 0x0000FF);
  x.c->addInterLineLayer(x.a->getLine(0), nullptr, 0xFF0000, 0x0000FF);
  const test::PngImage img = test::renderChartPng(x.c.get());
  for (int32_t px = 22; px < 120; px += 7) EXPECT_EQ(test::rgbAt(img, px, 70), 0xFFFFFFu) << px;
  EXPECT_EQ(x.c->getLayer(2)->getHTMLImageMap("u", "", "", 0, 0), std::string());
}

TEST(InterLineLayerTest, GapColumnsTakeTheGapColours) {
  for (bool open : {false, true}) {
    Crossing x = crossing({2, 3.2, MissingValue, 5.6, 6.8, 8});
    InterLineLayer* layer =
        x.c->addInterLineLayer(x.a->getLine(0), x.b->getLine(0), 0xFF0000, 0x0000FF);
    if (open) layer->setGapColor(kNoColor, -1);
    const test::PngImage img = test::renderChartPng(x.c.get());
    // x = 4 (pixel 60) lies in the gap between points 1 and 3.
    EXPECT_EQ(test::rgbAt(img, 60, 70), open ? 0xFFFFFFu : 0x0000FFu);
    EXPECT_EQ(test::rgbAt(img, 36, 70), 0x0000FFu);  // outside the gap
  }
}

// A line answering a fixed table of values per column.
class TableLine : public LineObj {
 public:
  explicit TableLine(std::vector<double> v) : values(std::move(v)) {}
  double valueAt(double x) override {
    const auto i = static_cast<size_t>(x);
    return i < values.size() ? values[i] : MissingValue;
  }
  std::vector<double> values;
};

TEST(FunctionCurveTest, SkipsColumnsWithoutFiniteValuesAndNegativeWidths) {
  std::vector<double> v(100, 50);
  for (size_t i = 40; i < 50; ++i) v[i] = i % 2 ? NAN : INFINITY;
  v[60] = -500;
  v[61] = -400;  // above the rectangle for one pair
  TableLine line(v);
  for (int32_t width : {1, -1}) {
    ChartPtr c = makeCurveChart();
    ASSERT_NE(c->makeChart3(), nullptr);
    SwapXYDrawer drawer(c->getChartDrawArea(), false, 0, 0);
    plotFunctionCurve2(drawer, &line, 0xFF0000, width, 20, 20, 100, 100);
    const test::PngImage img = test::renderChartPng(c.get());
    EXPECT_EQ(test::rgbAt(img, 30, 70), width > 0 ? 0xFF0000u : 0xFFFFFFu);
    EXPECT_EQ(test::rgbAt(img, 65, 70), 0xFFFFFFu);  // the non-finite stretch
    const std::string kvg = test::script(c.get());
    EXPECT_EQ(kvg.find("nan"), std::string::npos);
    EXPECT_EQ(kvg.find("inf"), std::string::npos);
  }
}

}  // namespace
}  // namespace zd
