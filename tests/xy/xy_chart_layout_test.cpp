// The XY chart's layout: hooks, axis defaults, data ranges and symmetry,
// the order of the main x axes, layer and axis placement, axes at the
// origin, logarithmic ranges and packPlotArea.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "axis/axis_impl.h"
#include "core/value_array.h"
#include "xy/test_layer.h"
#include "xy/xy_chart_impl.h"

namespace zd {
namespace {

using test::TestLayer;

using test::arr;

// Owns a 400 by 300 chart for one test and gives short access to its plot area, axes and layers.
// Tests set options and data first, then run layoutAxes, layoutChart or packPlotArea, and read the
// positions and scales left behind. That order matters because axes are scaled on the first layout
// and keep their scale afterwards. In axis(i), 0 is xAxis, 1 xAxis2, 2 yAxis and 3 yAxis2; axes
// from addAxis follow from 4 in the order they were added.
class Chart {
 public:
  Chart() : c_(static_cast<XYChartImpl*>(createXYChart(400, 300, 0xFFFFFF, -1, 0))) {
    // The plot runs from x 50 to 350 and from y 40 to 190. Many expected pixels below are worked
    // out from these edges.
    c_->setPlotArea(50, 40, 300, 150, -1, -1, -1, -1, -1);
  }
  ~Chart() { c_->destroy(); }
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;
  XYChartImpl* operator->() const { return c_; }
  XYChartImpl* get() const { return c_; }
  PlotAreaImpl& pa() const { return c_->plotArea(); }
  // A bad index throws from at(), while an axis of another type would give a null pointer.
  AxisImpl* axis(size_t i) const { return dynamic_cast<AxisImpl*>(pa().axes.at(i)); }

  // An overlay layer with the y values (and x values when given).
  TestLayer* layer(const std::vector<double>& y, const std::vector<double>& x = {}) const {
    TestLayer* l = test::addTestLayer(c_);
    l->setDataCombineMethod(0);
    l->addDataSet(arr(y), 0xFF0000, "d");
    // Without x data the points stand at their indexes, so five values run from 0 to 4.
    if (!x.empty()) l->setXData(arr(x));
    return l;
  }

 private:
  XYChartImpl* c_;
};

// --- hooks ----------------------------------------------------------------------

// Notes whether the axes were laid out when each pass reached the layer.
class OrderLayer : public TestLayer {
 public:
  // The note is taken before the base call, so it shows the state on entry. The base call must
  // stay, because the call counts and lastXPixels that the test reads are kept there.
  void prepareData(int32_t xPixels) override {
    log += chart->plotArea().layoutDone ? "D+" : "D-";
    TestLayer::prepareData(xPixels);
  }
  void renderSymbols() override {
    log += chart->plotArea().layoutDone ? "R+" : "R-";
    TestLayer::renderSymbols();
  }
  std::string log;
};

TEST(XYChartLayoutTest, LayoutChartRunsDataPassThenAxesThenSymbols) {
  for (bool swap : {false, true}) {
    Chart c;
    c->swapXY(swap);
    auto* a = new OrderLayer;
    auto* b = new OrderLayer;
    c->addLayer(a);
    c->addLayer(b);
    a->addDataSet(arr({1, 2}), -1, "a");
    // Called before the layout to show that symbols are prepared at this stage, once per layer,
    // even for b, which has no data set, and without laying out the axes.
    c->addLegendEntries();
    EXPECT_EQ(a->prepareSymbolsCalls, 1);
    EXPECT_EQ(b->prepareSymbolsCalls, 1);
    EXPECT_FALSE(c.pa().layoutDone);
    c->layoutChart();
    for (OrderLayer* l : {a, b}) {
      EXPECT_EQ(l->log, "D-R+") << swap;
      // The pixel count handed to the data pass is the length of the x direction: the plot's width
      // of 300, or its height of 150 once the axes are swapped.
      EXPECT_EQ(l->lastXPixels, swap ? 150 : 300);
      EXPECT_EQ(l->prepareDataCalls, 1);
      EXPECT_EQ(l->renderSymbolsCalls, 1);
    }
    // prepareSymbols gave the automatic colour a palette colour.
    EXPECT_NE(a->dataSets[0]->color, -1);
  }
}

TEST(XYChartLayoutTest, NoLayerScalesWithEmptyRanges) {
  Chart c;
  c->layoutAxes();
  EXPECT_TRUE(c.pa().layoutDone);
  for (size_t i : {size_t{2}, size_t{3}}) {
    EXPECT_FALSE(c.axis(i)->painter().forceVisible) << i;
    // An empty range leaves a new axis's scale of 0 to 100.
    EXPECT_EQ(c.axis(i)->getMinValue(), 0);
    EXPECT_EQ(c.axis(i)->getMaxValue(), 100);
  }
  EXPECT_FALSE(c.axis(0)->painter().forceVisible);
}

// --- auto-scale defaults ----------------------------------------------------------

TEST(XYChartLayoutTest, AutoScaleDefaultsFollowLayerKindAndOrigin) {
  // The expected defaults for one axis: the extensions at the top and bottom ends, then the zero
  // affinity.
  struct Ext {
    double top, bottom, zero;
  };
  constexpr Ext kNone{0, 0, 0};
  constexpr Ext kBarY{0.1, 0.1, 0.8};
  constexpr Ext kScatter{0.05, 0.05, 0.25};
  // Same extensions as kBarY but no pull towards zero.
  constexpr Ext kHloc{0.1, 0.1, 0};
  struct Case {
    int32_t hint, originMode;
    bool swap;
    Ext x, y;
    int32_t rounding;  // expected default rounding of every axis
  };
  // With hint 0, origin mode 1 moves the y axes from the bar values to the scatter values, and
  // mode 2 gives the x axes the scatter values. Hint 3 gives the same result under modes 0 and 1.
  // Hints 4 and 5 keep zero extensions even under mode 3, and hint 5 is the one row set that turns
  // default rounding to 0.
  const Case cases[] = {
      {0, 0, false, kNone, kBarY, -1},    {0, 1, false, kNone, kScatter, -1},
      {0, 2, false, kScatter, kBarY, -1}, {0, 0, true, kNone, kBarY, -1},
      {1, 0, false, kScatter, kBarY, -1}, {2, 0, false, kScatter, kScatter, -1},
      {3, 0, false, kNone, kHloc, -1},    {3, 1, false, kNone, kHloc, -1},
      {4, 3, false, kNone, kNone, -1},    {5, 3, false, kNone, kNone, 0},
  };
  for (const Case& k : cases) {
    Chart c;
    // The hint is written straight into the plot area because this test adds no layer that could
    // supply it.
    c.pa().layerKindHint = k.hint;
    c->setAxisAtOrigin(k.originMode, 0);
    c->swapXY(k.swap);
    // On the bottom (or left when swapped), so an x axis by its direction.
    c->addAxis(k.swap ? 4 : 2, 20);
    c->addAxis(k.swap ? 2 : 4, 20);
    c->layoutAxes();
    for (size_t i = 0; i < 6; ++i) {
      // Indexes 0 and 1 are the two main x axes. Index 4 is the first added axis, placed along the
      // x direction; the second, index 5, counts as a y axis.
      const bool isX = i < 2 || i == 4;
      const Ext& e = isX ? k.x : k.y;
      const AutoScaleState& s = c.axis(i)->autoState();
      SCOPED_TRACE("hint " + std::to_string(k.hint) + " mode " + std::to_string(k.originMode) +
                   " swap " + std::to_string(k.swap) + " axis " + std::to_string(i));
      EXPECT_DOUBLE_EQ(s.defaultTopExtension, e.top);
      EXPECT_DOUBLE_EQ(s.defaultBottomExtension, e.bottom);
      EXPECT_DOUBLE_EQ(s.defaultZeroAffinity, e.zero);
      EXPECT_EQ(s.defaultRoundMin, k.rounding);
      EXPECT_EQ(s.defaultRoundMax, k.rounding);
    }
  }
}

// --- percentage layers --------------------------------------------------------------

TEST(XYChartLayoutTest, PercentageLayerSetsExtensionsAndFormatUnlessCallerDid) {
  struct Case {
    bool callerFormat, callerAutoScale;
  };
  for (const Case k : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    Chart c;
    // A plain layer in front with a far larger range: the percentage layer
    // behind it decides the range alone.
    c.layer({0, 500});
    TestLayer* p = test::addTestLayer(c.get());
    // Combine method 4 is what makes this the percentage layer. Its values 3 and 1 do not set the
    // range; the axis runs from 0 to 100.
    p->setDataCombineMethod(4);
    p->addDataSet(arr({3, 1}), -1, "p");
    // And one behind it, which is not looked at.
    c.layer({-300, 800});
    Axis* y = c->yAxis();
    if (k.callerFormat) y->setLabelFormat("{value|2}");
    if (k.callerAutoScale) y->setAutoScale(0.2, 0.3, 0);
    c->layoutAxes();
    const AutoScaleState& s = c.axis(2)->autoState();
    // The layout writes zero into the user extensions, which keeps the scale at exactly 0 to 100.
    // Extensions the caller has set, 0.2 and 0.3 here, must survive.
    EXPECT_DOUBLE_EQ(s.userTopExtension, k.callerAutoScale ? 0.2 : 0.0);
    EXPECT_DOUBLE_EQ(s.userBottomExtension, k.callerAutoScale ? 0.3 : 0.0);
    EXPECT_STREQ(y->getLabelFormat(), k.callerFormat ? "{value|2}" : "{value}%");
    // With the caller's own extensions the ends need not be 0 and 100, so they are checked only in
    // the other cases.
    if (!k.callerAutoScale) {
      EXPECT_EQ(y->getMinValue(), 0);
      EXPECT_EQ(y->getMaxValue(), 100);
    }
  }
}

TEST(XYChartLayoutTest, AddedYAxisTakesPercentageOrUnionOfLayers) {
  Chart c;
  Axis* added = c->addAxis(6, 30);
  Axis* other = c->addAxis(4, 30);
  TestLayer* p = test::addTestLayer(c.get());
  p->setDataCombineMethod(4);
  p->addDataSet(arr({3, 1}), -1, "p");
  p->setUseYAxis(added);
  TestLayer* a = c.layer({-40, 10});
  TestLayer* b = c.layer({5, 70});
  a->setUseYAxis(other);
  b->setUseYAxis(other);
  // With no extension and no rounding the ends equal the data exactly: -40 from layer a and 70
  // from layer b.
  other->setAutoScale(0, 0, 0);
  other->setRounding(false, false);
  c->layoutAxes();
  EXPECT_STREQ(added->getLabelFormat(), "{value}%");
  EXPECT_EQ(added->getMaxValue(), 100);
  EXPECT_DOUBLE_EQ(c.axis(4)->autoState().userTopExtension, 0);
  EXPECT_EQ(other->getMinValue(), -40);
  EXPECT_EQ(other->getMaxValue(), 70);
  // No percentage layer uses this axis, so the percent format must not reach it. Null and empty
  // both count as no format.
  const char* f = other->getLabelFormat();
  EXPECT_TRUE(f == nullptr || std::string(f).empty());
}

// --- symmetry ---------------------------------------------------------------------------

TEST(XYChartLayoutTest, OriginOptionMakesRangesSymmetric) {
  struct Case {
    int32_t option;
    double xlo, xhi, ylo, yhi;
    double ex0, ex1, ey0, ey1;
  };
  // Options 1 and 4 mirror x and y even when the data stay on one side of zero: 1 to 5 becomes -5
  // to 5. Options 2 and 8 do so only for a range that crosses zero. 0x10 gives both axes one
  // common size, the largest magnitude of either, here 8. 0x20 uses that common size too, but only
  // on an axis that crosses zero: x from -2 to 5 becomes -8 to 8 while y stays 1 to 8.
  const Case cases[] = {
      {0, -2, 5, -3, 8, -2, 5, -3, 8},    {1, -2, 5, 1, 8, -5, 5, 1, 8},
      {1, 1, 5, 1, 8, -5, 5, 1, 8},       {2, 1, 5, 1, 8, 1, 5, 1, 8},
      {2, -2, 5, 1, 8, -5, 5, 1, 8},      {4, 1, 5, 1, 8, 1, 5, -8, 8},
      {8, 1, 5, 1, 8, 1, 5, 1, 8},        {8, 1, 5, -3, 8, 1, 5, -8, 8},
      {0x10, -2, 5, 1, 8, -8, 8, -8, 8},  {0x20, -2, 5, 1, 8, -8, 8, 1, 8},
      {0x20, 1, 5, -9, 3, 1, 5, -9, 9},  {0x20, 1, 5, 2, 3, 1, 5, 2, 3},
  };
  for (const Case& k : cases) {
    Chart c;
    c->setAxisAtOrigin(0, k.option);
    c.layer({k.ylo, k.yhi}, {k.xlo, k.xhi});
    for (Axis* a : {c->xAxis(), c->yAxis()}) {
      // Extensions and rounding would move the ends away from the computed range, so both are
      // switched off.
      a->setAutoScale(0, 0, 0);
      a->setRounding(false, false);
    }
    c->layoutAxes();
    SCOPED_TRACE("option " + std::to_string(k.option));
    EXPECT_DOUBLE_EQ(c->xAxis()->getMinValue(), k.ex0);
    EXPECT_DOUBLE_EQ(c->xAxis()->getMaxValue(), k.ex1);
    EXPECT_DOUBLE_EQ(c->yAxis()->getMinValue(), k.ey0);
    EXPECT_DOUBLE_EQ(c->yAxis()->getMaxValue(), k.ey1);
  }
}

// --- the main x axes ------------------------------------------------------------------

TEST(XYChartLayoutTest, CallerScaleOnXAxis2IsScaledFirstAndLeadsXAxis) {
  Chart c;
  c.layer({1, 2, 3}, {2, 3, 4});
  // The data cover only 2 to 4, so the 0 to 10 found on xAxis can come only from this scale.
  c->xAxis2()->setLinearScale(0, 10, 0, 0);
  c->layoutAxes();
  EXPECT_EQ(c->xAxis2()->getMinValue(), 0);
  EXPECT_EQ(c->xAxis2()->getMaxValue(), 10);
  EXPECT_EQ(c->xAxis()->getMinValue(), 0);
  EXPECT_EQ(c->xAxis()->getMaxValue(), 10);
  // The axis that carries the scale is forced visible; the one that copies it is not.
  EXPECT_FALSE(c.axis(0)->painter().forceVisible);
  EXPECT_TRUE(c.axis(1)->painter().forceVisible);
}

TEST(XYChartLayoutTest, IndexBasedXGetsMinMaxAndXAxis2Follows) {
  for (bool indexBased : {true, false}) {
    Chart c;
    const std::vector<double> y = {4, 1, 7, 3, 2};
    if (indexBased)
      c.layer(y);
    else
      c.layer(y, {0.5, 1, 2, 3, 3.7});
    c->layoutAxes();
    // Index positions get min-max mode, which keeps the ends at exactly 0 and 4. Real x data get a
    // linear scale that may round outwards, so there the test asks only that 0.5 to 3.7 is
    // covered.
    if (indexBased) {
      EXPECT_EQ(c->xAxis()->getScaleMode(), AxisImpl::kScaleMinMax);
      EXPECT_EQ(c->xAxis()->getMinValue(), 0);
      EXPECT_EQ(c->xAxis()->getMaxValue(), 4);
    } else {
      EXPECT_EQ(c->xAxis()->getScaleMode(), AxisImpl::kScaleLinear);
      EXPECT_LE(c->xAxis()->getMinValue(), 0.5);
      EXPECT_GE(c->xAxis()->getMaxValue(), 3.7);
    }
    EXPECT_EQ(c->xAxis2()->getMinValue(), c->xAxis()->getMinValue());
    EXPECT_EQ(c->xAxis2()->getMaxValue(), c->xAxis()->getMaxValue());
  }
}

TEST(XYChartLayoutTest, MinMaxOnOneXAxisWidensBothToTheData) {
  Chart c;
  c.layer({1, 2}, {-3, 12});
  c->xAxis()->setMinMax(0, 10);
  c->xAxis2()->setMinMax(-1, 5);
  c->layoutAxes();
  EXPECT_TRUE(c.axis(0)->painter().forceVisible);
  EXPECT_TRUE(c.axis(1)->painter().forceVisible);
  for (Axis* a : {c->xAxis(), c->xAxis2()}) {
    // The data's -3 lies below both given minimums, 0 and -1, and its 12 above both maximums, 10
    // and 5, so both axes end on the data.
    EXPECT_EQ(a->getMinValue(), -3);
    EXPECT_EQ(a->getMaxValue(), 12);
  }
}

TEST(XYChartLayoutTest, IndentIsSharedBetweenXAxes) {
  struct Case {
    int32_t x1, x2, added;  // -1: not set
    int32_t e1, e2, eAdded;
  };
  // An unset main axis takes the indent of the other one. An unset added axis follows xAxis: with
  // 1 on xAxis and 0 on xAxis2 it gets 1. A value that was set is kept, and with nothing set all
  // three stay at -1.
  const Case cases[] = {
      {-1, 1, -1, 1, 1, 1}, {0, -1, -1, 0, 0, 0},   {-1, -1, -1, -1, -1, -1},
      {1, 0, -1, 1, 0, 1},  {1, -1, 0, 1, 1, 0},
  };
  for (const Case& k : cases) {
    Chart c;
    Axis* added = c->addAxis(2, 25);
    if (k.x1 != -1) c->xAxis()->setIndent(k.x1);
    if (k.x2 != -1) c->xAxis2()->setIndent(k.x2);
    if (k.added != -1) added->setIndent(k.added);
    c->layoutAxes();
    EXPECT_EQ(c->xAxis()->getIndent(), k.e1);
    EXPECT_EQ(c->xAxis2()->getIndent(), k.e2);
    EXPECT_EQ(added->getIndent(), k.eAdded);
  }
}

TEST(XYChartLayoutTest, AddedXAxisTakesXAxisEndsButScalesFromUnwidenedData) {
  Chart c;
  c.layer({1, 2}, {2, 3});
  Axis* follows = c->addAxis(2, 25);
  Axis* own = c->addAxis(8, 25);
  // Setting its own auto-scale makes this axis scale for itself instead of copying xAxis. It then
  // starts from the data's 2 to 3, not from the -10 to 20 that xAxis was given.
  own->setAutoScale(0, 0, 0);
  own->setRounding(false, false);
  c->xAxis()->setMinMax(-10, 20);
  c->layoutAxes();
  EXPECT_EQ(follows->getMinValue(), -10);
  EXPECT_EQ(follows->getMaxValue(), 20);
  EXPECT_EQ(own->getMinValue(), 2);
  EXPECT_EQ(own->getMaxValue(), 3);
}

TEST(XYChartLayoutTest, HeatMapWidensMinMaxOfYAxis) {
  for (int32_t hint : {0, 5}) {
    Chart c;
    c.pa().layerKindHint = hint;
    c.layer({2, 8});
    c->yAxis()->setMinMax(0, 5);
    c->layoutAxes();
    EXPECT_EQ(c->yAxis()->getMinValue(), 0);
    // Hint 5 lifts the caller's maximum from 5 to the data's 8; the minimum 0 already lies below
    // 2. Hint 0 keeps the caller's 0 to 5 and lets the data run past it.
    EXPECT_EQ(c->yAxis()->getMaxValue(), hint == 5 ? 8 : 5);
  }
}

TEST(XYChartLayoutTest, AxesAreScaledOnceAndPlacedEveryRun) {
  Chart c;
  c.layer({0, 10});
  c->layoutAxes();
  const double max1 = c->yAxis()->getMaxValue();
  ASSERT_GE(max1, 10);
  EXPECT_TRUE(c.axis(2)->painter().forceVisible);
  EXPECT_FALSE(c.axis(3)->painter().forceVisible);
  // Far larger data arriving after the first layout must leave the scale alone. The new rectangle
  // does take effect, with its bottom edge at 30 + 100 = 130.
  c.layer({0, 1000});
  c->setPlotArea(60, 30, 200, 100, -1, -1, -1, -1, -1);
  c->layoutChart();
  EXPECT_EQ(c->yAxis()->getMaxValue(), max1);
  // The new rectangle reached layers and axes.
  auto* front = dynamic_cast<TestLayer*>(c.pa().zList.at(0));
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->plotX, 60);
  EXPECT_EQ(front->plotY, 30);
  EXPECT_EQ(c.axis(0)->painter().locationY, 130);
  EXPECT_EQ(c.axis(0)->getLength(), 200);
  EXPECT_EQ(c.axis(2)->getLength(), 100);
}

TEST(XYChartLayoutTest, SyncedAxisGetsTicksFromItsSource) {
  Chart c;
  c.layer({0, 10});
  c->syncYAxis(2, 1);
  c->layoutAxes();
  auto ticksOf = [](Axis* a) {
    const DoubleArray t = a->getTicks();
    return std::vector<double>(t.begin(), t.end());
  };
  const std::vector<double> source = ticksOf(c->yAxis());
  // Guards against an empty tick list, with which the comparison below would pass without testing
  // anything.
  ASSERT_GE(source.size(), 2u);
  std::vector<double> expected;
  for (double v : source) expected.push_back(v * 2 + 1);
  EXPECT_EQ(ticksOf(c->yAxis2()), expected);
}

// --- placement ----------------------------------------------------------------------------

TEST(XYChartLayoutTest, LayersBehindAreShiftedByDepthAndAxesFollow) {
  Chart c;
  TestLayer* a = c.layer({1, 2});
  TestLayer* b = c.layer({1, 2});
  a->set3D(10, 0);
  b->set3D(10, 0);
  c->layoutAxes();
  // The depths of the two layers add up: 10 + 10.
  EXPECT_EQ(c.pa().depthX, 20);
  EXPECT_EQ(c.pa().depthY, 20);
  ASSERT_EQ(c.pa().zList.at(0), a);
  EXPECT_EQ(a->plotX, 50);
  EXPECT_EQ(a->plotY, 40);
  // The second layer stands behind the first one's depth of 10, so it moves 10 right and 10 up.
  EXPECT_EQ(b->plotX, 60);
  EXPECT_EQ(b->plotY, 30);
  struct Expect {
    size_t axis;
    int32_t x, y;
  };
  // bottom xAxis and left yAxis on (L, B); right yAxis2 and top xAxis2
  // behind the depth.
  for (const Expect e : {Expect{0, 50, 190}, Expect{2, 50, 190}, Expect{3, 370, 170},
                         Expect{1, 70, 20}}) {
    // Axes behind the plot move by the full depth of 20. yAxis2 stands at 50 + 300 + 20 = 370 and
    // 190 - 20 = 170; xAxis2 at 50 + 20 = 70 and 40 - 20 = 20.
    EXPECT_EQ(c.axis(e.axis)->painter().locationX, e.x) << e.axis;
    EXPECT_EQ(c.axis(e.axis)->painter().locationY, e.y) << e.axis;
  }
}

TEST(XYChartLayoutTest, HugeDepthsDoNotOverflow) {
  Chart c;
  TestLayer* a = c.layer({1, 2});
  TestLayer* b = c.layer({1, 2});
  a->set3DDepths(INT32_MAX, INT32_MIN, 0, 0);
  b->set3DDepths(INT32_MAX, INT32_MIN, 0, 0);
  // Left edge plus width no longer fits in 32 bits here, so the sums behind the placement must not
  // wrap.
  c->setPlotArea(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, -1, -1, -1, -1, -1);
  c->layoutAxes();
  // Each layer holds its depth to the pixel limit; the plot adds them up.
  EXPECT_EQ(c.pa().depthX, 2 * kCoordinateLimit);
  EXPECT_EQ(c.pa().depthY, -2 * kCoordinateLimit);
  // Already at the largest value, the position stays there when the front layer's depth is added.
  EXPECT_EQ(b->plotX, INT32_MAX);
}

// --- axes at the origin ----------------------------------------------------------------------

TEST(XYChartLayoutTest, XAxisAtOriginOfY) {
  // Plot 50, 40, 300 x 150: B = 190.
  struct Case {
    double ylo, yhi;
    int32_t y, side;
    bool suppressed;
  };
  // For -5 to 10 the zero lies 5/15 of the way up, at 190 - 50 = 140. When zero is off the scale
  // the axis goes to the nearer edge, and only then are its suppress positions left alone. Side 2
  // is the bottom and 8 the top.
  const Case cases[] = {
      {-5, 10, 140, 2, true},   // 0 a third up the plot
      {5, 10, 190, 2, false},   // 0 below: the bottom edge
      {-10, -5, 40, 8, false},  // 0 above: the top edge, top side
  };
  for (const Case& k : cases) {
    Chart c;
    c->setAxisAtOrigin(1, 0);
    c.layer({k.ylo, k.yhi});
    c->yAxis()->setLinearScale(k.ylo, k.yhi, 5, 0);
    // The marker values 7 and 8 show whether the layout has replaced the suppress positions.
    c->xAxis()->setTickSuppressPositions(7, 8);
    c->layoutAxes();
    AxisImpl* x = c.axis(0);
    SCOPED_TRACE(k.ylo);
    EXPECT_EQ(x->getAxisSide(), k.side);
    EXPECT_EQ(x->painter().locationX, 50);
    EXPECT_EQ(x->painter().locationY, k.y);
    // The suppress positions below depend on this: yAxis has content, so its place at x = 50 is
    // used, while the empty yAxis2 leaves the second position at 0x7FFFFFFF.
    ASSERT_TRUE(c->yAxis()->hasContent());
    ASSERT_FALSE(c->yAxis2()->hasContent());
    EXPECT_EQ(x->painter().suppressPosA, k.suppressed ? 50 : 7);
    EXPECT_EQ(x->painter().suppressPosB, k.suppressed ? 0x7FFFFFFF : 8);
  }
}

TEST(XYChartLayoutTest, YAxisAtOriginOfXAndBothAtOrigin) {
  struct Case {
    int32_t mode;
    bool swap;
    // Expected: the horizontal axis's y and suppression, the vertical
    // axis's x and suppression (0 for "left as set").
    int32_t hY, hA, vX, vA;
  };
  // x -10..20 over 300 px: 0 at 150; y -5..10 over 150 px: 0 at 140.
  const Case cases[] = {
      {2, false, 190, 0, 150, 190},
      {3, false, 140, 150, 150, 140},
  };
  for (const Case& k : cases) {
    Chart c;
    c->setAxisAtOrigin(k.mode, 0);
    c.layer({-5, 10}, {-10, 20});
    c->xAxis()->setLinearScale(-10, 20, 10, 0);
    c->yAxis()->setLinearScale(-5, 10, 5, 0);
    // Starting from 0 lets a 0 in the table mean that the layout did not touch the value.
    c->xAxis()->setTickSuppressPositions(0, 0);
    c->yAxis()->setTickSuppressPositions(0, 0);
    c->xAxis2()->setTitle("top", nullptr, 10, 0);
    c->layoutAxes();
    AxisImpl* h = c.axis(0);
    AxisImpl* v = c.axis(2);
    SCOPED_TRACE(k.mode);
    EXPECT_EQ(h->painter().locationY, k.hY);
    // An axis inside the plot suppresses the tick where the other axis crosses it. In mode 3 that
    // is x = 150 for the horizontal axis and y = 140 for the vertical one. In mode 2 the
    // horizontal axis stays on the bottom edge, so the vertical axis gets 190.
    EXPECT_EQ(h->painter().suppressPosA, k.hA);
    EXPECT_EQ(v->getAxisSide(), 4);
    EXPECT_EQ(v->painter().locationX, k.vX);
    EXPECT_EQ(v->painter().locationY, 190);
    EXPECT_EQ(v->painter().suppressPosA, k.vA);
    // xAxis2 has content through its title: its edge is the top.
    EXPECT_EQ(v->painter().suppressPosB, 40);
  }
}

TEST(XYChartLayoutTest, OriginWithSwappedAxesPlacesYAxisAtX0) {
  Chart c;
  c->swapXY(true);
  c->setAxisAtOrigin(1, 0);  // xAxis (now vertical) at y = 0
  c.layer({-10, 20}, {1, 2});
  c->yAxis()->setLinearScale(-10, 20, 10, 0);
  c->layoutAxes();
  AxisImpl* x = c.axis(0);
  EXPECT_EQ(x->getAxisSide(), 4);
  // With swapped axes y runs across the plot: zero on -10 to 20 lies a third of 300 pixels in, at
  // 50 + 100 = 150.
  EXPECT_EQ(x->painter().locationX, 150);
  EXPECT_EQ(x->painter().locationY, 190);
  // yAxis is horizontal at the bottom, not at the origin.
  EXPECT_EQ(x->painter().suppressPosA, c->yAxis()->hasContent() ? 190 : 0x7FFFFFFF);
  EXPECT_EQ(c.axis(2)->painter().locationY, 190);
}

TEST(XYChartLayoutTest, OriginIsRedoneOnANewPlotRectangle) {
  Chart c;
  c->setAxisAtOrigin(1, 0);
  c.layer({-5, 10});
  c->yAxis()->setLinearScale(-5, 10, 5, 0);
  c->layoutAxes();
  // No second layoutAxes call follows: setPlotArea itself must place the axis again. Zero lies a
  // third up the new height of 300, at 300 - 100 = 200.
  c->setPlotArea(0, 0, 100, 300, -1, -1, -1, -1, -1);
  EXPECT_EQ(c.axis(0)->painter().locationY, 200);
  EXPECT_EQ(c.axis(0)->painter().locationX, 0);
}

// --- logarithmic ranges -------------------------------------------------------------------------

TEST(XYChartLayoutTest, LogAxisMovesRangeOffZero) {
  struct Case {
    std::vector<double> y;
    double lo, hi;
  };
  // A range that touches or crosses zero is cut to one side. On the positive side the low end
  // becomes the smaller of the smallest positive value and hi / 10000: for 1000 that is 0.1, so
  // 0.02 wins in the first row and 0.1 beats 0.5 in the second. The negative rows mirror this: in
  // the fourth, -0.02 is nearer zero than -1000 / 10000 = -0.1.
  const Case cases[] = {
      {{-1, 0.02, 1000}, 0.02, 1000},    // lowered to the smallest positive
      {{-1, 0.5, 1000}, 0.1, 1000},      // hi / 10000 is smaller
      {{0, 50}, 0.005, 50},              // lo = 0
      {{-1000, -0.02, 1}, -1000, -0.02}, // raised to the largest negative
      {{-50, 0}, -50, -0.005},           // hi = 0
  };
  for (const Case& k : cases) {
    Chart c;
    c.layer(k.y);
    Axis* y = c->yAxis();
    y->setLogScale3("");
    y->setAutoScale(0, 0, 0);
    y->setRounding(false, false);
    c->layoutAxes();
    SCOPED_TRACE(k.lo);
    // The tolerance is relative, a billionth of the expected end, because the ends here range from
    // 0.005 to 1000.
    EXPECT_NEAR(y->getMinValue(), k.lo, std::abs(k.lo) * 1e-9);
    EXPECT_NEAR(y->getMaxValue(), k.hi, std::abs(k.hi) * 1e-9);
  }
}

// --- packPlotArea -------------------------------------------------------------------------------

TEST(XYChartLayoutTest, PackPlotAreaFitsAndWidensTheBox) {
  // Axes that show nothing here (no labels, no ticks, a one-pixel line) take
  // no room; the next test gives them some.
  struct Case {
    int32_t depth;
    int32_t left, top, right, bottom, minW, minH;
    int32_t x, y, w, h;
  };
  // A box below the minimum grows by half the shortfall on each side: 100 wide with a minimum of
  // 300 moves the left edge from 10 to -90. Depth comes off first: the 100 by 100 box keeps 80 by
  // 80 from (0, 20), then grows by 10 on each side to start at (-10, 10). The last two rows need
  // 64-bit sums, with results clamped to 32 bits.
  const Case cases[] = {
      {0, 10, 20, 110, 220, 300, 50, -90, 20, 300, 200},    // widened evenly
      {0, 10, 20, 111, 220, 0, 0, 10, 20, 101, 200},        // fits
      {0, 10, 20, 11, 21, 0, 0, 10, 20, 1, 1},              // minimum 0 counts as 1
      {10, 0, 0, 400, 300, 10, 10, 0, 20, 380, 280},        // depth 20 taken off
      {10, 0, 0, 100, 100, 100, 100, -10, 10, 100, 100},    // widened by the depth
      {0, 10, 20, 10, 20, 500, 500, 50, 40, 300, 150},      // empty box: unchanged
      {0, 30, 50, 20, 40, 5, 5, 50, 40, 300, 150},          // inverted box: unchanged
      {0, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MIN,
       INT32_MIN, INT32_MAX, INT32_MAX},
      {0, INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX,
       clampToInt32(int64_t{INT32_MAX} - 1 - (int64_t{INT32_MAX} - 1) / 2),
       clampToInt32(int64_t{INT32_MAX} - 1 - (int64_t{INT32_MAX} - 1) / 2), INT32_MAX,
       INT32_MAX},
  };
  for (const Case& k : cases) {
    Chart c;
    TestLayer* front = nullptr;
    if (k.depth != 0) {
      front = c.layer({1, 2});
      // Both layers get the depth, so a value of 10 in the table takes 20 pixels from the box.
      c.layer({1, 2})->set3D(k.depth, 0);
      front->set3D(k.depth, 0);
    }
    for (Axis* a : {c->xAxis(), c->yAxis(), c->xAxis2(), c->yAxis2()}) {
      // Without labels and ticks the axes take no room, so the expected rectangles depend on the
      // box, the depth and the minimum sizes alone.
      a->setLabelStyle("", 8, static_cast<int32_t>(0xFF000000u), 0);
      a->setTickLength2(0, 0);
    }
    // No layout has run before this call, so packPlotArea must do it itself, also for the empty
    // and inverted boxes that leave the rectangle unchanged.
    c->packPlotArea(k.left, k.top, k.right, k.bottom, k.minW, k.minH);
    SCOPED_TRACE(std::to_string(k.left) + "," + std::to_string(k.right));
    EXPECT_EQ(c.pa().leftX, k.x);
    EXPECT_EQ(c.pa().topY, k.y);
    EXPECT_EQ(c.pa().width, k.w);
    EXPECT_EQ(c.pa().height, k.h);
    EXPECT_TRUE(c.pa().layoutDone);
    if (front != nullptr) {
      // The second layout put the layers on the packed rectangle.
      EXPECT_EQ(front->plotX, k.x);
      EXPECT_EQ(front->plotY, k.y);
    }
  }
}

TEST(XYChartLayoutTest, PackPlotAreaReservesTheAxesThickness) {
  Chart c;
  c.layer({1, 5, 9});
  c->xAxis()->setTitle("Along", "", 8, 0);
  c->yAxis()->setTitle("Up", "", 8, 0);
  c->layoutAxes();
  // Minimum sizes of 0 keep the box from being widened, so the plot is exactly what the axes leave
  // free.
  c->packPlotArea(0, 0, 400, 300, 0, 0);
  // The scales stand after the layout; the thickness is taken with them.
  const int64_t bottom = c->xAxis()->getThickness();
  const int64_t left = c->yAxis()->getThickness();
  const int64_t top = c->xAxis2()->getThickness();
  const int64_t right = c->yAxis2()->getThickness();
  EXPECT_GT(bottom, 14);  // ticks, labels and a title
  EXPECT_GT(left, 14);
  EXPECT_EQ(c.pa().leftX, left);
  EXPECT_EQ(c.pa().topY, top);
  // The plot and the axes on either side of it must fill the 400 by 300 box with no pixel left
  // over.
  EXPECT_EQ(c.pa().width, 400 - left - right);
  EXPECT_EQ(c.pa().height, 300 - top - bottom);
}

}  // namespace
}  // namespace zd
