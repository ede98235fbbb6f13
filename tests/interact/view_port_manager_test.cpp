/*
 * Drives a ViewPortManager through its setters and mouse operations and compares the resulting
 * viewport with values worked out by hand. The viewport is held as fractions of the full view,
 * while mouse positions are pixels, so tests that use the mouse first supply the plot area through
 * setChartMetrics(). Zoom and drag calls return whether the viewport changed. The later tests tie
 * named axis ranges to the viewport: a range is either set beforehand and applied to an axis, or
 * taken from the axis when pending syncs are committed.
 */
#include "interact/view_port_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "axis/axis.h"
#include "xy/layer.h"
#include "xy/line_layer.h"
#include "xy/xy_chart.h"

namespace zd {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Fractions of the full view: {0, 0, 1, 1} shows everything, and top counts downwards from the
// upper edge.
struct Viewport {
  double left, top, width, height;
};

Viewport viewportOf(const ViewPortManager& m) {
  return {m.getViewPortLeft(), m.getViewPortTop(), m.getViewPortWidth(), m.getViewPortHeight()};
}

// The tolerance absorbs rounding in the fraction arithmetic; what names the case when a test loops
// over several.
void expectViewport(const ViewPortManager& m, Viewport v, const std::string& what = "") {
  EXPECT_NEAR(m.getViewPortLeft(), v.left, 1e-12) << what;
  EXPECT_NEAR(m.getViewPortTop(), v.top, 1e-12) << what;
  EXPECT_NEAR(m.getViewPortWidth(), v.width, 1e-12) << what;
  EXPECT_NEAR(m.getViewPortHeight(), v.height, 1e-12) << what;
}

// Tells whether the viewport lies wholly inside the full view. Comparisons with NaN are false, so
// a NaN in any of the four values gives false.
bool isValid(const ViewPortManager& m) {
  const Viewport v = viewportOf(m);
  return v.width >= 0 && v.width <= 1 && v.height >= 0 && v.height <= 1 && v.left >= 0 &&
         v.left <= 1 - v.width && v.top >= 0 && v.top <= 1 - v.height;
}

// A 600 x 400 chart whose plot area is at (50, 30), 500 x 320.
void setGeometry(ViewPortManager& m) { m.setChartMetrics("w=600&h=400&vl=50&vt=30&vw=500&vh=320"); }

TEST(ViewPortManager, ChartMetrics) {
  ViewPortManager m;
  setGeometry(m);
  EXPECT_EQ(m.getChartWidth(), 600);
  EXPECT_EQ(m.getChartHeight(), 400);
  EXPECT_EQ(m.getPlotAreaLeft(), 50);
  EXPECT_EQ(m.getPlotAreaTop(), 30);
  EXPECT_EQ(m.getPlotAreaWidth(), 500);
  EXPECT_EQ(m.getPlotAreaHeight(), 320);
  m.setChartMetrics(nullptr);
  // The OR is 0 only if all four values are 0. A null text clears the plot area this way but
  // leaves the chart size as it was.
  EXPECT_EQ(m.getPlotAreaLeft() | m.getPlotAreaTop() | m.getPlotAreaWidth() | m.getPlotAreaHeight(), 0);
  EXPECT_EQ(m.getChartWidth(), 600);
  EXPECT_EQ(m.getChartHeight(), 400);
}

TEST(ViewPortManager, MetricsItemsByTheirFirstLetters) {
  // The value overflows and is held at INT32_MAX, and the item after it must still be read.
  const std::string longValue = "vw=" + std::string(1024, '1') + "&vh=7";
  // The sign, 1021 zeros and two digits just fill the 1024 characters that count, so -42 is read
  // in full. In the next text the only digit other than 0 comes one place too late.
  const std::string clipped = "vw=-" + std::string(1021, '0') + "42";  // 1024 characters
  const std::string cut = "vw=" + std::string(1024, '0') + "5";        // the 5 is the 1025th
  // field indexes the arrays of ChartMetrics. present tells a missing item from a zero: "w=" is
  // present with the value 0, while "w" without an equals sign is absent.
  const struct {
    std::string text;
    int field;
    int32_t value;
    bool present;
  } cases[] = {
      {"width=5", ChartMetrics::kWidth, 5, true},
      {"height=-3", ChartMetrics::kHeight, -3, true},
      {"vt= +12px", ChartMetrics::kPlotTop, 12, true},
      {"vx=1&vl=9", ChartMetrics::kPlotLeft, 9, true},
      {"w&h=4", ChartMetrics::kHeight, 4, true},
      {"w&h=4", ChartMetrics::kWidth, 0, false},
      {"w=", ChartMetrics::kWidth, 0, true},
      {"v=3&zz=1", ChartMetrics::kPlotLeft, 0, false},
      {"w=99999999999", ChartMetrics::kWidth, INT32_MAX, true},
      {longValue, ChartMetrics::kPlotWidth, INT32_MAX, true},
      {longValue, ChartMetrics::kPlotHeight, 7, true},
      {clipped, ChartMetrics::kPlotWidth, -42, true},
      {cut, ChartMetrics::kPlotWidth, 0, true},
      {"", ChartMetrics::kWidth, 0, false},
  };
  for (const auto& c : cases) {
    const ChartMetrics m = ViewPortManager::parseChartMetrics(c.text.c_str());
    // The texts can exceed a thousand characters, so a failure message shows only the first 40.
    EXPECT_EQ(m.present[c.field], c.present) << c.text.substr(0, 40);
    EXPECT_EQ(m.value[c.field], c.value) << c.text.substr(0, 40);
  }
}

TEST(ViewPortManager, ZoomLimitsAreHeldInsideTheirRange) {
  ViewPortManager m;
  m.setZoomInWidthLimit(0);
  // The limits are held in 1e-30 to 1. The lower end stays above 0, so a limit can never allow a
  // viewport without any size; NaN and minus infinity end there too.
  EXPECT_EQ(m.getZoomInWidthLimit(), 1e-30);
  m.setZoomInWidthLimit(2);
  EXPECT_EQ(m.getZoomInWidthLimit(), 1);
  m.setZoomOutHeightLimit(kNaN);
  EXPECT_EQ(m.getZoomOutHeightLimit(), 1e-30);
  m.setZoomInHeightLimit(0.25);
  EXPECT_EQ(m.getZoomInHeightLimit(), 0.25);
  m.setZoomOutWidthLimit(-kInf);
  EXPECT_EQ(m.getZoomOutWidthLimit(), 1e-30);
}

TEST(ViewPortManager, ValidateViewPort) {
  // The size is held in 0 to 1, then the position in 0 to 1 minus the size. In the first case
  // width 0.5 leaves room up to 0.5, so left 0.9 moves back to 0.5. In the second the width
  // becomes 1 and forces left to 0. NaN turns into 0.
  const struct {
    Viewport in, out;
  } cases[] = {
      {{0.9, 0, 0.5, 1}, {0.5, 0, 0.5, 1}},
      {{0.3, 0.2, 1.5, 0.5}, {0, 0.2, 1, 0.5}},
      {{kNaN, kNaN, kNaN, kNaN}, {0, 0, 0, 0}},
      {{kInf, -kInf, kInf, -kInf}, {0, 0, 1, 0}},
      {{-0.5, 2, -3, 0.25}, {0, 0.75, 0, 0.25}},
      {{kInf, kInf, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}},
  };
  for (const auto& c : cases) {
    ViewPortManager m;
    m.setViewPortLeft(c.in.left);
    m.setViewPortTop(c.in.top);
    m.setViewPortWidth(c.in.width);
    m.setViewPortHeight(c.in.height);
    m.validateViewPort();
    expectViewport(m, c.out);
    EXPECT_TRUE(isValid(m));
  }
}

TEST(ViewPortManager, ZoomAtThePlotCentre) {
  ViewPortManager m;
  setGeometry(m);
  // The plot centre is 50 + 500 / 2 = 300 across and 30 + 320 / 2 = 190 down. Direction 0 zooms
  // horizontally, 1 vertically and 2 both ways.
  EXPECT_TRUE(m.zoomAt(0, 300, 190, 2));
  expectViewport(m, {0.25, 0, 0.5, 1});
  // Zooming out past the full view stops at it.
  EXPECT_TRUE(m.zoomAt(2, 300, 190, 0.1));
  expectViewport(m, {0, 0, 1, 1});
}

TEST(ViewPortManager, TheZoomInLimit) {
  ViewPortManager m;
  setGeometry(m);
  // At x = 175 (a quarter of the plot) a ratio of 1000 stops at 0.01.
  EXPECT_TRUE(m.zoomAt(0, 175, 190, 1000));
  expectViewport(m, {0.245, 0, 0.01, 1});
  // The limits are separate for each direction: the width has reached its limit while the height
  // is still 1.
  EXPECT_FALSE(m.canZoomIn(0));
  EXPECT_TRUE(m.canZoomIn(1));
  EXPECT_TRUE(m.canZoomOut(0));
  // A further zoom-in only centres the viewport on the new point.
  EXPECT_TRUE(m.zoomAt(0, 550, 190, 2));
  expectViewport(m, {0.25, 0, 0.01, 1});

  ViewPortManager n;
  setGeometry(n);
  n.setViewPortWidth(0.05);
  n.setZoomInWidthLimit(0.1);
  // The width is already below the limit, so a zoom-in is refused and does not widen the viewport
  // to the limit.
  EXPECT_FALSE(n.zoomAt(0, 300, 190, 2));
  expectViewport(n, {0, 0, 0.05, 1});
  // A zoom-out by 0.8 would give 0.05 / 0.8 = 0.0625, still below the limit, so the width is
  // raised to 0.1.
  EXPECT_TRUE(n.zoomAt(0, 50, 190, 0.8));
  EXPECT_DOUBLE_EQ(n.getViewPortWidth(), 0.1);
}

TEST(ViewPortManager, BadZoomRatiosChangeNothing) {
  for (const double ratio : {0.0, -2.0, kNaN}) {
    ViewPortManager m;
    setGeometry(m);
    EXPECT_FALSE(m.zoomAt(2, 300, 190, ratio));
    // One bad ratio stops the whole call: the direction with the valid ratio 2 must not zoom
    // either.
    EXPECT_FALSE(m.zoomAround(300, 190, ratio, 2));
    EXPECT_FALSE(m.zoomAround(300, 190, 2, ratio));
    expectViewport(m, {0, 0, 1, 1});
  }
  ViewPortManager m;
  setGeometry(m);
  // Ratios of 1 are valid but change nothing, so the result is false here as well.
  EXPECT_FALSE(m.zoomAround(300, 190, 1, 1));
  EXPECT_FALSE(m.zoomAt(2, kNaN, 190, 2));
  EXPECT_FALSE(m.dragTo(2, kInf, 0));
  expectViewport(m, {0, 0, 1, 1});
}

TEST(ViewPortManager, ZoomAroundKeepsThePointFixed) {
  ViewPortManager m;
  setGeometry(m);
  m.setViewPortLeft(0.2);
  m.setViewPortWidth(0.6);
  // x = 50 is the left edge of the plot, so left stays at 0.2 while the width halves.
  EXPECT_TRUE(m.zoomAround(50, 190, 2, 1));
  expectViewport(m, {0.2, 0, 0.3, 1});
  // Data under x = 300 (viewport position 0.2 + 0.15) stays there.
  EXPECT_TRUE(m.zoomAround(300, 190, 1.5, 1));
  EXPECT_NEAR(m.getViewPortLeft() + 0.5 * m.getViewPortWidth(), 0.35, 1e-12);
}

TEST(ViewPortManager, ZoomToAPixelRectangle) {
  ViewPortManager m;
  setGeometry(m);
  // The corners may come in any order. Across, 175 and 300 lie at 0.25 and 0.5 of the plot; down,
  // 190 and 350 lie at 0.5 and 1.
  EXPECT_TRUE(m.zoomTo(2, 300, 350, 175, 190));
  expectViewport(m, {0.25, 0.5, 0.25, 0.5});
  EXPECT_FALSE(m.zoomTo(2, 50, 30, 550, 350));  // the same viewport
}

TEST(ViewPortManager, KeptAspectRatio) {
  ViewPortManager m;
  setGeometry(m);
  m.setViewPortWidth(0.5);
  m.setViewPortHeight(0.25);
  m.setKeepAspectRatio(true);
  // The ratio is width over height, 0.5 / 0.25, taken when the option is switched on.
  EXPECT_EQ(m.getZoomXYRatio(), 2);
  // 100 of 500 pixels are 0.2 of the current width 0.5, hence 0.1. The height follows from the
  // ratio as 0.1 / 2 = 0.05.
  EXPECT_TRUE(m.zoomTo(2, 50, 30, 150, 350));  // width 0.1, height 0.25 asked
  EXPECT_NEAR(m.getViewPortWidth(), 0.1, 1e-12);
  EXPECT_NEAR(m.getViewPortHeight(), 0.05, 1e-12);
  m.setKeepAspectRatio(false);
  EXPECT_EQ(m.getZoomXYRatio(), 0);
  // No ratio is taken from a viewport without height.
  m.setViewPortHeight(0);
  m.setKeepAspectRatio(true);
  EXPECT_EQ(m.getZoomXYRatio(), 0);
  // The option is still on, so the ratio is taken as soon as there is a height: 0.1 / 0.2 = 0.5.
  m.setViewPortHeight(0.2);
  EXPECT_NEAR(m.getZoomXYRatio(), 0.5, 1e-12);
}

TEST(ViewPortManager, KeptRatioZoomTakesTheRequestedWidth) {
  ViewPortManager m;
  setGeometry(m);
  m.setViewPortWidth(0.5);
  m.setViewPortHeight(0.25);
  m.setKeepAspectRatio(true);
  // A zoom to width 0.2 gives height 0.1 whatever height was asked for.
  EXPECT_TRUE(m.zoomTo(2, 50, 30, 250, 350));
  EXPECT_NEAR(m.getViewPortWidth(), 0.2, 1e-12);
  EXPECT_NEAR(m.getViewPortHeight(), 0.1, 1e-12);
}

TEST(ViewPortManager, DragsMoveAgainstTheMouse) {
  ViewPortManager m;
  setGeometry(m);
  m.setViewPortLeft(0.5);
  m.setViewPortWidth(0.25);
  m.setViewPortTop(0.5);
  m.setViewPortHeight(0.5);
  // Stores the viewport from which the offsets passed to dragTo() are counted.
  m.startDrag();
  // 200 of 500 pixels at width 0.25 are 0.1 of the full view, taken off left. Direction 0 ignores
  // the vertical offset.
  EXPECT_TRUE(m.dragTo(0, 200, 64));
  expectViewport(m, {0.4, 0.5, 0.25, 0.5});
  // Offsets count from the start of the drag and not from the last call: top is 0.5 - 64 / 320 *
  // 0.5 = 0.4. Left would pass 2 and stops at 1 - 0.25.
  EXPECT_TRUE(m.dragTo(2, -5000, 64));
  expectViewport(m, {0.75, 0.4, 0.25, 0.5});
  EXPECT_FALSE(m.dragTo(2, -5000, 64));
  // Without a plot area a drag moves nothing (and no NaN comes in).
  ViewPortManager bare;
  bare.setViewPortWidth(0.5);
  bare.startDrag();
  EXPECT_FALSE(bare.dragTo(2, 0, 0));
  EXPECT_FALSE(bare.dragTo(2, 30, 30));
  // With no plot area to locate the mouse in, the zoom is about the middle of the viewport: 0.25
  // across with the new width 0.25 gives left 0.125.
  EXPECT_TRUE(bare.zoomAt(2, 10, 10, 2));
  expectViewport(bare, {0.125, 0.25, 0.25, 0.5});
}

TEST(ViewPortManager, PlotAreaTests) {
  ViewPortManager m;
  setGeometry(m);
  EXPECT_TRUE(m.inPlotArea(50, 30));
  // Both far edges belong to the plot area: 50 + 500 and 30 + 320.
  EXPECT_TRUE(m.inPlotArea(550, 350));
  EXPECT_FALSE(m.inPlotArea(550.5, 350));
  EXPECT_FALSE(m.inPlotArea(kNaN, 100));
  // Before any margin is set, the extended area reaches 5 pixels beyond the plot area on each
  // side.
  EXPECT_TRUE(m.inExtendedPlotArea(45, 25));
  EXPECT_FALSE(m.inExtendedPlotArea(44, 100));
  EXPECT_TRUE(m.inExtendedPlotArea(555, 355));
  m.setPlotAreaMouseMargin(0, 100, 0, 100);
  // Margins of 100 would reach 650 across, but the area ends with the chart, whose last pixel is
  // 599.
  EXPECT_TRUE(m.inExtendedPlotArea(599, 399));
  EXPECT_FALSE(m.inExtendedPlotArea(600, 399));
  // Left plus width exceeds the int32_t range, so a 32-bit sum would wrap and put the mouse
  // outside. The text names no vertical items, and y = 100 still lies in the earlier vertical
  // extent.
  m.setChartMetrics("vl=2147483647&vw=2147483647&w=2147483647");
  EXPECT_TRUE(m.inPlotArea(2147483647.0, 100));
  EXPECT_FALSE(m.inExtendedPlotArea(2147483647, 100));
}

TEST(ViewPortManager, ValuesAndPositions) {
  ViewPortManager m;
  // A name without a range gives 0 in both conversions.
  EXPECT_EQ(m.getValueAtViewPort("never", 0.5, false), 0);
  EXPECT_EQ(m.getViewPortAtValue("never", 3, false), 0);
  m.setFullRange("x", 1, 1000);
  // On a log scale the middle of 1 to 1000 is sqrt(1000), and 100 lies at 2 of its 3 decades.
  EXPECT_NEAR(m.getValueAtViewPort("x", 0.5, true), 31.6227766, 1e-6);
  EXPECT_NEAR(m.getViewPortAtValue("x", 100, true), 2.0 / 3, 1e-12);
  EXPECT_NEAR(m.getValueAtViewPort("x", 0.5, false), 500.5, 1e-12);
  EXPECT_NEAR(m.getViewPortAtValue("x", 500.5, false), 0.5, 1e-12);
  m.setFullRange(nullptr, 2, 4);
  EXPECT_EQ(m.getValueAtViewPort("", 0.5, false), 3);
  m.clearAllRanges();
  EXPECT_EQ(m.getValueAtViewPort("x", 0.5, false), 0);
}

TEST(ViewPortManager, UpdateFullRange) {
  // The viewport shows 50 to 100 when the range doubles. Type 1 keeps these values, now 0.25 to
  // 0.5 of the range; type 2 keeps the span of 50 but moves it to the new end; type 3 acts like
  // type 1 here. Type 0 leaves the fractions alone. The result is true where the visible values
  // change. Except for type 0 the zoom-in limit halves, so it still stands for one unit.
  const struct {
    int32_t type;
    Viewport after;
    double limit;
    bool result;
  } cases[] = {
      {1, {0.25, 0, 0.25, 1}, 0.005, false},
      {2, {0.75, 0, 0.25, 1}, 0.005, true},
      {3, {0.25, 0, 0.25, 1}, 0.005, false},
      {0, {0.5, 0, 0.5, 1}, 0.01, true},
  };
  for (const auto& c : cases) {
    ViewPortManager m;
    m.setFullRange("x", 0, 100);
    m.setViewPortLeft(0.5);
    m.setViewPortWidth(0.5);
    // Passing the stored range again is no change, whatever the type.
    EXPECT_FALSE(m.updateFullRangeHV("x", 0, 100, c.type, true));
    EXPECT_EQ(m.updateFullRangeHV("x", 0, 200, c.type, true), c.result) << c.type;
    expectViewport(m, c.after, std::to_string(c.type));
    EXPECT_DOUBLE_EQ(m.getZoomInWidthLimit(), c.limit);
    // The new range is stored for every type, even where the result is false.
    EXPECT_EQ(m.getValueAtViewPort("x", 1, false), 200);
  }
}

TEST(ViewPortManager, UpdateFullRangeVerticallyCountsFromTheBottom) {
  ViewPortManager m;
  m.setFullRange("y", 0, 100);
  // The bottom half shows 0 to 50.
  m.setViewPortTop(0.5);
  m.setViewPortHeight(0.5);
  EXPECT_FALSE(m.updateFullRangeHV("y", 0, 200, 1, false));
  // 0 to 50 of 0 to 200 is the bottom quarter.
  expectViewport(m, {0, 0.75, 1, 0.25});
  EXPECT_DOUBLE_EQ(m.getZoomInHeightLimit(), 0.005);
}

TEST(ViewPortManager, UpdateFullRangeWithoutASpan) {
  ViewPortManager m;
  m.setFullRange("x", 0, 100);
  m.setViewPortLeft(0.5);
  m.setViewPortWidth(0.5);
  // An empty new range moves no viewport; nor does a range not yet known.
  EXPECT_TRUE(m.updateFullRangeHV("x", 7, 7, 1, true));
  expectViewport(m, {0.5, 0, 0.5, 1});
  // The stored range is now 7 to 7, which gives no span to convert the viewport from.
  EXPECT_TRUE(m.updateFullRangeHV("x", 0, 10, 1, true));
  expectViewport(m, {0.5, 0, 0.5, 1});
  EXPECT_TRUE(m.updateFullRangeHV("x", 0, kNaN, 1, true));
  expectViewport(m, {0.5, 0, 0.5, 1});
  // The window is kept inside the range.
  ViewPortManager n;
  n.setFullRange("x", 0, 100);
  n.setViewPortLeft(0.5);
  n.setViewPortWidth(0.5);
  // The old window 50 to 100 is 50 / 80 = 0.625 wide in the new range. Starting at 0.625 it would
  // end at 1.25, so it is moved back to 0.375 and shows 30 to 80, which counts as a change.
  EXPECT_TRUE(n.updateFullRangeHV("x", 0, 80, 1, true));
  expectViewport(n, {0.375, 0, 0.625, 1});
}

// A chart whose x axis scales itself to 10 ... 30 and whose y axis to its
// data.
struct AxisChart {
  AxisChart() : chart(createXYChart(400, 300, 0xFFFFFF, -1, 0)) {
    chart->setPlotArea(40, 20, 320, 240, 0xFFFFFF, -1, -1, -1, -1);
    // Static arrays outlive the constructor, so the data stays valid for as long as the chart may
    // read it.
    static const double y[] = {2, 8, 5};
    static const double x[] = {10, 20, 30};
    Layer* layer = chart->addLineLayer(DoubleArray(3, y), 0xFF0000, "y", 0);
    layer->setXData(DoubleArray(3, x));
  }
  ~AxisChart() { chart->destroy(); }
  BaseChart* base() { return chart; }
  XYChart* chart;
};

TEST(ViewPortManager, PendingSyncsCommitTheAxesOwnRange) {
  // The axis range fills only the viewport, so the full range extends beyond it. The part below is
  // left / width axis ranges: 0.5 / 0.5 = 1 and 0.25 / 0.5 = 0.5.
  const struct {
    Viewport view;
    double lowShare;  // of the axis range, added below it
  } cases[] = {{{0, 0, 1, 1}, 0}, {{0.5, 0, 0.5, 1}, 1}, {{0.25, 0, 0.5, 1}, 0.5}};
  for (const auto& c : cases) {
    AxisChart a;
    ViewPortManager m;
    m.setViewPortLeft(c.view.left);
    m.setViewPortWidth(c.view.width);
    // No range is stored under "x" yet, so the axis has to wait in the queue until the commit.
    m.syncLinearAxisWithViewPort(a.chart->xAxis(), "x");
    m.commitPendingSyncAxis(a.base());
    const double lo = a.chart->xAxis()->getMinValue();
    const double hi = a.chart->xAxis()->getMaxValue();
    // With equal ends the checks below would hold without showing anything about the viewport.
    ASSERT_LT(lo, hi);
    // The viewport part of the stored range is the axis's own range.
    EXPECT_NEAR(m.getValueAtViewPort("x", c.view.left, false), lo, 1e-9);
    EXPECT_NEAR(m.getValueAtViewPort("x", c.view.left + c.view.width, false), hi, 1e-9);
    EXPECT_NEAR(m.getValueAtViewPort("x", 0, false), lo - c.lowShare * (hi - lo), 1e-9);
  }
}

TEST(ViewPortManager, ACommitWithoutASpanStoresNothing) {
  // A viewport of width 0 gives no scale to work out a full range from, and one starting at -0.5
  // lies outside the full view. Reading 0 at position 1 shows that no range was stored.
  for (const Viewport v : {Viewport{0.5, 0, 0, 1}, Viewport{-0.5, 0, 0.5, 1}}) {
    AxisChart a;
    ViewPortManager m;
    m.setViewPortLeft(v.left);
    m.setViewPortWidth(v.width);
    m.syncLinearAxisWithViewPort(a.chart->xAxis(), "x");
    m.commitPendingSyncAxis(a.base());
    EXPECT_EQ(m.getValueAtViewPort("x", 1, false), 0);
    // The queue is empty: a second commit without a chart reads no axis.
    m.commitPendingSyncAxis(nullptr);
  }
}

TEST(ViewPortManager, SyncSetsTheViewPortPartOfTheRange) {
  AxisChart a;
  ViewPortManager m;
  // The ranges must be known before the syncs, which can then set the axes directly: 0.25 to 0.75
  // of 0 to 100 is 25 to 75.
  m.setFullRange("x", 0, 100);
  m.setFullRange("y", 0, 10);
  m.setViewPortLeft(0.25);
  m.setViewPortWidth(0.5);
  m.setViewPortTop(0);
  m.setViewPortHeight(0.5);
  m.syncLinearAxisWithViewPort(a.chart->xAxis(), "x");
  m.syncLinearAxisWithViewPort(a.chart->yAxis(), "y");
  // The limits are read after the layout, which settles the scales of the axes.
  a.chart->layout();
  EXPECT_DOUBLE_EQ(a.chart->xAxis()->getMinValue(), 25);
  EXPECT_DOUBLE_EQ(a.chart->xAxis()->getMaxValue(), 75);
  // The top half of the plot shows the upper half of the range.
  EXPECT_DOUBLE_EQ(a.chart->yAxis()->getMinValue(), 5);
  EXPECT_DOUBLE_EQ(a.chart->yAxis()->getMaxValue(), 10);
}

TEST(ViewPortManager, NoNaNReachesAnAxis) {
  AxisChart a;
  ViewPortManager m;
  m.setFullRange("x", kNaN, 5);
  m.setFullRange("z", 0, 100);  // a log range through 0
  m.syncLinearAxisWithViewPort(a.chart->xAxis(), "x");
  m.syncLogAxisWithViewPort(a.chart->yAxis(), "z");
  // A null axis is passed over without being used.
  m.syncDateAxisWithViewPort(nullptr, "x");
  a.chart->layout();
  // Both axes keep the scales they give themselves.
  AxisChart plain;
  plain.chart->layout();
  EXPECT_EQ(a.chart->xAxis()->getMinValue(), plain.chart->xAxis()->getMinValue());
  EXPECT_EQ(a.chart->xAxis()->getMaxValue(), plain.chart->xAxis()->getMaxValue());
  EXPECT_EQ(a.chart->yAxis()->getMinValue(), plain.chart->yAxis()->getMinValue());
  EXPECT_EQ(a.chart->yAxis()->getMaxValue(), plain.chart->yAxis()->getMaxValue());
}

}  // namespace
}  // namespace zd
