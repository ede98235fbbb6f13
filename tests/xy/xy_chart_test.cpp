// The XY chart object: axes and their sides, conversions, colours, the trim
// window, the layer lists and the order in which the chart body paints.
#include "xy/xy_chart_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "axis/axis.h"
#include "axis/axis_impl.h"
#include "chart/line.h"
#include "draw/draw_area.h"
#include "xy/hot_spot_layer.h"
#include "xy/plot_area_impl.h"
#include "xy/test_layer.h"

namespace zd {
namespace {

using test::TestLayer;

// Pixel expected for a value that has no position. The pattern is cast from unsigned because it
// does not fit a signed literal; it equals -2147483647, well outside the ±1073741823 that far
// values are limited to, so the two results cannot be confused.
constexpr int32_t kNoCoor = static_cast<int32_t>(0x80000001u);
// Colour expected from a scale table that cannot supply one. Its top bit is set, so as int32_t it
// is negative and cannot equal a plain 0xRRGGBB colour.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

using test::ChartPtr;

// Casts down to the implementation class so that tests can reach plotArea() and other internals.
// The cast is not checked at run time and relies on createXYChart building an XYChartImpl.
ChartPtr makeChart(int32_t w = 200, int32_t h = 200) {
  return ChartPtr(static_cast<XYChartImpl*>(createXYChart(w, h, 0xFFFFFF, -1, 0)));
}

// Turns the draw area's recording into one string per record. The painting tests compare positions
// in this list, so a smaller index means painted earlier.
std::vector<std::string> recordLines(XYChartImpl* chart) {
  const ByteBlock b = chart->getChartDrawArea()->outKVG2();
  std::vector<std::string> lines;
  // The block is read by its length, not up to a terminator. A null block becomes an empty string
  // and hence an empty list, since a std::string must not be built from a null pointer.
  std::istringstream in(b.data ? std::string(b.data, static_cast<size_t>(b.len)) : "");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Spells a colour as the recording is searched for it: lower case, padded to six digits, so 0x101
// becomes "0x000101". Without the padding, small colours would not match.
std::string hex(int32_t rgb) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%06x", static_cast<unsigned>(rgb));
  return buf;
}

// Index of the first and last record mentioning the text; -1 when none.
int firstIndexOf(const std::vector<std::string>& lines, const std::string& text) {
  // The match is by substring, so each colour a test looks for has to be one that no other painted
  // item uses.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}
int lastIndexOf(const std::vector<std::string>& lines, const std::string& text) {
  // The index is tested before it is decremented, so the unsigned counter does not wrap inside the
  // body, and an empty list goes straight to -1.
  for (size_t i = lines.size(); i-- > 0;) {
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

// A test layer with one data point in a colour that names it in the
// recording; placed on the chart's plot rectangle as the layout would.
TestLayer* addMarkedLayer(XYChartImpl* chart, int32_t color) {
  TestLayer* layer = test::addTestLayer(chart);
  const double v[] = {1};
  layer->addDataSet({1, v}, color, "");
  // The rectangle is read from the plot area at this moment, so the plot has to be set before a
  // marked layer is added.
  const PlotAreaImpl& p = chart->plotArea();
  layer->setPlotRect(p.leftX, p.topY, p.width, p.height, p.swapXY);
  return layer;
}

// A 200 x 200 chart with a plot at (20, 20) of 100 x 100 pixels, both axes
// running 0..2 along it, ready to paint without a layout.
ChartPtr paintableChart(int32_t bg = 0xFFFFF0, int32_t edge = 0x0000EE, int32_t grid = 0x00DD00) {
  ChartPtr c = makeChart();
  // Sizes the surface directly, because tests that call drawChart() on this chart do so without a
  // layout step first.
  c->getChartDrawArea()->setSize(200, 200, 0xFFFFFF);
  // Background, edge and grid each get their own colour, which lets a test find each step in the
  // recording. Only the horizontal grid lines are coloured; the vertical ones get -1.
  c->setPlotArea(20, 20, 100, 100, bg, -1, edge, grid, -1);
  for (Axis* a : {c->xAxis(), c->yAxis()}) {
    a->setLinearScale(0, 2, 1, 0);
    // Has to agree with the plot's width and height of 100, as no layout derives the axis lengths
    // here.
    a->setLength(100);
  }
  return c;
}

// --- axes --------------------------------------------------------------------------

TEST(XYChartAxes, NewChartHasFourMainAxesInListOrder) {
  ChartPtr c = makeChart();
  const PlotAreaImpl& p = c->plotArea();
  // Stops the test on a wrong count, since the lines below index the list without a check.
  ASSERT_EQ(p.axes.size(), 4u);
  EXPECT_EQ(c->xAxis(), p.axes[0]);
  EXPECT_EQ(c->xAxis2(), p.axes[1]);
  EXPECT_EQ(c->yAxis(), p.axes[2]);
  EXPECT_EQ(c->yAxis2(), p.axes[3]);
  EXPECT_NE(c->xAxis(), c->xAxis2());
  EXPECT_NE(c->yAxis(), c->yAxis2());
  EXPECT_NE(c->getChartDrawArea(), nullptr);
  EXPECT_EQ(c->getWidth(), 200);
}

TEST(XYChartAxes, SidesFollowSwapAndPlacementFlags) {
  // Sides are numbered 2 bottom, 4 left, 6 right and 8 top. Swapping puts the x axes on 4 and 6
  // and the y axes on 2 and 8, and the "on top" flag then means the right: with swap and xOnTop, x
  // is on 6 and x2 on 4.
  struct Case {
    bool swap, xOnTop, yOnRight;
    int32_t x, x2, y, y2;  // expected sides
  };
  const Case cases[] = {
      {false, false, false, 2, 8, 4, 6}, {false, true, false, 8, 2, 4, 6},
      {false, false, true, 2, 8, 6, 4},  {false, true, true, 8, 2, 6, 4},
      {true, false, false, 4, 6, 2, 8},  {true, true, false, 6, 4, 2, 8},
      {true, false, true, 4, 6, 8, 2},   {true, true, true, 6, 4, 8, 2},
  };
  for (const Case& k : cases) {
    // A new chart for each row, so that no flag carries over from the row before.
    ChartPtr c = makeChart();
    c->swapXY(k.swap);
    c->setXAxisOnTop(k.xOnTop);
    c->setYAxisOnRight(k.yOnRight);
    SCOPED_TRACE(testing::Message() << k.swap << k.xOnTop << k.yOnRight);
    EXPECT_EQ(c->xAxis()->getAxisSide(), k.x);
    EXPECT_EQ(c->xAxis2()->getAxisSide(), k.x2);
    EXPECT_EQ(c->yAxis()->getAxisSide(), k.y);
    EXPECT_EQ(c->yAxis2()->getAxisSide(), k.y2);
  }
  // Flags set before the swap count as well: the sides are reassigned on
  // every change, not only on the one that was set last.
  ChartPtr c = makeChart();
  c->setXAxisOnTop(true);
  // The swap sends x from the top to side 6. Swapping back has to return it to 8, which works only
  // if the earlier flag is still remembered.
  c->swapXY(true);
  c->swapXY(false);
  EXPECT_EQ(c->xAxis()->getAxisSide(), 8);
}

TEST(XYChartAxes, AddAxisTakesOnlyTheFourSides) {
  ChartPtr c = makeChart();
  // The list holds even numbers too (0, -2, 10), so a check for evenness alone would let wrong
  // sides through.
  for (int32_t side : {0, 1, 3, 5, 7, 9, -2, 10}) {
    EXPECT_EQ(c->addAxis(side, 10), nullptr) << side;
  }
  // A refused side leaves the list as it was, with just the four main axes.
  EXPECT_EQ(c->plotArea().axes.size(), 4u);
  struct Case {
    int32_t side, offsetX, offsetY;
  };
  // The offset moves the axis away from the plot.
  for (const Case k : {Case{2, 0, 10}, Case{4, -10, 0}, Case{6, 10, 0}, Case{8, 0, -10}}) {
    Axis* a = c->addAxis(k.side, 10);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getAxisSide(), k.side);
    // The offset is signed by side in pixel terms, where y grows downwards: bottom gives +10 in y,
    // top -10, left -10 in x and right +10.
    EXPECT_EQ(dynamic_cast<AxisImpl*>(a)->painter().offsetX, k.offsetX);
    EXPECT_EQ(dynamic_cast<AxisImpl*>(a)->painter().offsetY, k.offsetY);
    EXPECT_EQ(c->plotArea().axes.back(), a);
    // New axes are appended, so the index of an axis added earlier does not shift.
    EXPECT_EQ(c->plotArea().getAxisIndex(a), static_cast<int32_t>(c->plotArea().axes.size()) - 1);
  }
  EXPECT_EQ(c->plotArea().axes.size(), 8u);
  // An extreme offset is negated without overflow.
  Axis* far = c->addAxis(4, std::numeric_limits<int32_t>::min());
  ASSERT_NE(far, nullptr);
  // Negating -2147483648 would give 2147483648, one more than int32_t can hold, so the result is
  // held at the largest value instead.
  EXPECT_EQ(dynamic_cast<AxisImpl*>(far)->painter().offsetX, std::numeric_limits<int32_t>::max());
}

TEST(XYChartAxes, SyncYAxisMakesTheSecondFollowTheFirst) {
  ChartPtr c = makeChart();
  c->yAxis()->setLinearScale(0, 100, 20, 0);
  // The second axis is the first one times 2 plus 10: 0 becomes 10 and 100 becomes 210.
  c->syncYAxis(2, 10);
  EXPECT_DOUBLE_EQ(c->yAxis2()->getMinValue(), 10);
  EXPECT_DOUBLE_EQ(c->yAxis2()->getMaxValue(), 210);
}

// --- conversions ---------------------------------------------------------------------

struct Plot {
  // All four defaults differ, so mixing up x with y or width with height gives a wrong number
  // instead of passing by luck.
  int32_t x = 30, y = 20, w = 200, h = 100;
};

// A chart whose x axis runs 0..100 and y axis 0..50 over the plot's sides.
ChartPtr scaledChart(bool swap, const Plot& p = Plot{}) {
  ChartPtr c = makeChart(300, 300);
  c->swapXY(swap);
  c->setPlotArea(p.x, p.y, p.w, p.h, 0xFFFFFF, -1, -1, 0xE0E0E0, -1);
  c->xAxis()->setLinearScale(0, 100, 10, 0);
  c->yAxis()->setLinearScale(0, 50, 10, 0);
  // A swapped x axis runs along the plot's height, and the y axis along its width. The lengths are
  // set by hand because the conversions are tested without a layout.
  c->xAxis()->setLength(swap ? p.h : p.w);
  c->yAxis()->setLength(swap ? p.w : p.h);
  return c;
}

TEST(XYChartConversions, ValuesToPixelsBothOrientations) {
  const Plot p;
  // Vertical axes start at the bottom edge, pixel 120 here, and their pixels fall as values rise.
  const int32_t bottom = p.y + p.h;
  {
    ChartPtr c = scaledChart(false);
    // 25 is a quarter of 0..100, so x is 30 + 50 = 80. 10 is a fifth of 0..50, so y is 120 - 20 =
    // 100.
    EXPECT_DOUBLE_EQ(c->xValueToCoor(25), p.x + 0.25 * p.w);
    EXPECT_DOUBLE_EQ(c->yValueToCoor(10, nullptr), bottom - 0.2 * p.h);
    EXPECT_EQ(c->getXCoor(25), p.x + 50);
    EXPECT_EQ(c->getYCoor(10, nullptr), bottom - 20);
    // A null axis stands for the main y axis, so naming that axis must give the same pixel.
    EXPECT_EQ(c->getYCoor(10, c->yAxis()), bottom - 20);
  }
  {
    ChartPtr c = scaledChart(true);
    // Swapped, x 25 lies a quarter of the way up at 120 - 25 = 95, and y 10 a fifth of the way
    // across at 30 + 40 = 70.
    EXPECT_DOUBLE_EQ(c->xValueToCoor(25), bottom - 0.25 * p.h);
    EXPECT_DOUBLE_EQ(c->yValueToCoor(10, nullptr), p.x + 0.2 * p.w);
    EXPECT_EQ(c->getXCoor(25), bottom - 25);
    EXPECT_EQ(c->getYCoor(10, nullptr), p.x + 40);
  }
}

TEST(XYChartConversions, RoundsHalvesUpAndHasNoPixelForMissingValues) {
  ChartPtr c = scaledChart(false, Plot{0, 0, 100, 100});
  // x 0..100 over 100 pixels: 10.5 lies half-way between pixels 10 and 11.
  EXPECT_EQ(c->getXCoor(10.5), 11);
  EXPECT_EQ(c->getXCoor(10.49), 10);
  // Both the library's own marker and NaN count as missing. Neither may reach the conversion to an
  // integer.
  for (double v : {MissingValue, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(c->getXCoor(v), kNoCoor);
    EXPECT_EQ(c->getYCoor(v, nullptr), kNoCoor);
  }
}

TEST(XYChartConversions, FarValuesAreLimited) {
  ChartPtr c = scaledChart(false, Plot{0, 0, 100, 100});
  const double inf = std::numeric_limits<double>::infinity();
  // The limit is 2^30 - 1, so adding or subtracting two limited pixels still fits in int32_t.
  EXPECT_EQ(c->getXCoor(1e300), 1073741823);
  EXPECT_EQ(c->getXCoor(-1e300), -1073741823);
  EXPECT_EQ(c->getXCoor(inf), 1073741823);
  // y pixels fall as values rise.
  EXPECT_EQ(c->getYCoor(1e300, nullptr), -1073741823);
  EXPECT_EQ(c->getYCoor(-inf, nullptr), 1073741823);
}

TEST(XYChartConversions, PixelsBackToValues) {
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap);
    ChartPtr c = scaledChart(swap);
    for (double v : {0.0, 12.5, 50.0, 100.0}) {
      EXPECT_NEAR(c->xCoorToValue(c->xValueToCoor(v)), v, 1e-9);
      // Whole pixels lose up to half a pixel. On the swapped axis a pixel is one unit, so 12.5
      // goes to pixel 107.5, rounds to 108 and comes back as 12, an error of 0.5.
      EXPECT_NEAR(c->getXValue(c->getXCoor(v)), v, 1.0);
    }
    for (double v : {0.0, 7.5, 50.0}) {
      EXPECT_NEAR(c->yCoorToValue(c->yValueToCoor(v, nullptr), nullptr), v, 1e-9);
    }
    // Not clamped: a pixel beyond the end gives a value beyond the range.
    EXPECT_GT(c->xCoorToValue(c->xValueToCoor(100) + (swap ? -10 : 10)), 100);
  }
}

TEST(XYChartConversions, LogScaleInterpolatesGeometrically) {
  ChartPtr c = scaledChart(false, Plot{0, 0, 100, 100});
  c->yAxis()->setLogScale(1, 10000, 10, 0);
  // Stops unless the log scale took hold; on a linear scale the middle would be about 5000, not
  // 100.
  ASSERT_EQ(c->yAxis()->getScaleType(), 4);
  // Half-way up the axis of four decades is 10^2.
  EXPECT_NEAR(c->yCoorToValue(50, nullptr), 100, 1e-9);
  // Pixel 25 is three quarters of the way up four decades, which is 10^3.
  EXPECT_NEAR(c->getYValue(25, nullptr), 1000, 1e-9);
}

TEST(XYChartConversions, AxisWithoutExtentHasOneValue) {
  ChartPtr c = scaledChart(false, Plot{10, 0, 100, 100});
  // With no length there is nothing to divide by. The axis shrinks to its start pixel, the plot's
  // left edge at 10: that pixel gives the middle of the range and a different one gives no value.
  c->xAxis()->setLength(0);
  const double mid = 50;  // half-way between 0 and 100
  EXPECT_DOUBLE_EQ(c->xCoorToValue(10), mid);
  EXPECT_EQ(c->xCoorToValue(11), MissingValue);
}

// --- colours ---------------------------------------------------------------------------

TEST(XYChartColours, ShortScaleTablesGivePlainColours) {
  ChartPtr c = makeChart();
  // A table is a list of value and colour pairs. With two or three entries the colour is the
  // second entry, and the unpaired 9 in "three" is ignored.
  const double one[] = {5};
  const double two[] = {5, 0x123456};
  const double three[] = {5, 0x00FF00, 9};
  // As a double this exceeds the largest int32_t, where a direct cast is undefined, so the
  // conversion has to go by way of the unsigned pattern.
  const double big[] = {5, static_cast<double>(0xFFFF0001u)};
  // NaN and 1e300 cannot be converted to any integer type, so they have to be recognised before
  // the cast.
  const double bad[] = {5, std::numeric_limits<double>::quiet_NaN()};
  const double huge[] = {5, 1e300};
  // An empty table has a null pointer, so the length has to be looked at before any entry is read.
  EXPECT_EQ(c->xScaleColor({0, nullptr}), kNoColor);
  EXPECT_EQ(c->xScaleColor({1, one}), kNoColor);
  EXPECT_EQ(c->xScaleColor({2, two}), 0x123456);
  EXPECT_EQ(c->yScaleColor({3, three}, nullptr), 0x00FF00);
  // A colour above 0x7FFFFFFF (a palette entry) keeps its bit pattern.
  EXPECT_EQ(c->xScaleColor({2, big}), static_cast<int32_t>(0xFFFF0001u));
  // What cannot be a colour draws nothing.
  EXPECT_EQ(c->xScaleColor({2, bad}), kNoColor);
  EXPECT_EQ(c->xScaleColor({2, huge}), kNoColor);
}

bool isDynamicColor(int32_t color) {
  // The upper 16 bits mark a dynamic colour and the lower 16 are free: 0xFFFE0003 passes,
  // 0xFFFF0001 does not. The cast keeps the comparison unsigned.
  return (static_cast<uint32_t>(color) & 0xFFFF0000u) == 0xFFFE0000u;
}

TEST(XYChartColours, LongScaleTablesAndZonesAreDynamic) {
  ChartPtr c = makeChart();
  // Two full pairs are the shortest table here that becomes dynamic instead of a plain colour.
  const double table[] = {0, 0xFF0000, 100, 0x0000FF};
  EXPECT_TRUE(isDynamicColor(c->xScaleColor({4, table})));
  EXPECT_TRUE(isDynamicColor(c->yScaleColor({4, table}, c->yAxis2())));
  EXPECT_TRUE(isDynamicColor(c->xZoneColor(5, 0xFF0000, 0x0000FF)));
  EXPECT_TRUE(isDynamicColor(c->yZoneColor(5, 0xFF0000, 0x0000FF, nullptr)));
  // A zone colour may also be made with neither a layer nor an axis given.
  EXPECT_TRUE(isDynamicColor(c->makeZoneColor(nullptr, nullptr, 5, 0xFF0000, 0x0000FF)));
}

// The zone colour placed through the axis when painted: below the threshold
// the first colour, above it the second, whichever way the axis runs.
TEST(XYChartColours, ZoneColourChangesAtThresholdPixel) {
  constexpr int32_t kBelow = 0xFF0000;
  constexpr int32_t kAbove = 0x0000FF;
  for (bool swap : {false, true}) {
    for (bool onX : {false, true}) {
      SCOPED_TRACE(testing::Message() << "swap " << swap << " x " << onX);
      const Plot p{0, 0, 100, 100};
      // The plot covers the whole 100 x 100 surface, so plot positions and surface pixels are the
      // same numbers.
      ChartPtr c = scaledChart(swap, p);
      DrawArea* d = c->getChartDrawArea();
      d->setSize(100, 100, 0xFFFFFF);
      const double threshold = onX ? 30 : 15;  // 30 % of either axis
      const int32_t zone = onX ? c->xZoneColor(threshold, kBelow, kAbove)
                               : c->yZoneColor(threshold, kBelow, kAbove, nullptr);
      // Fills the whole surface with the zone colour. The corners are inclusive, hence 99.
      d->rect(0, 0, 99, 99, zone, zone, 0);
      // Pixels just on either side of the threshold's pixel.
      const bool horizontalAxis = onX != swap;
      const double at = onX ? c->xValueToCoor(threshold) : c->yValueToCoor(threshold, nullptr);
      // The threshold lies at pixel 30 on a horizontal axis and at pixel 70 on a vertical one.
      const int32_t pos = static_cast<int32_t>(at);
      const bool risesToTheRight = horizontalAxis;  // vertical axes rise upwards
      // Across, "below" is pixel 25 and "above" 35; upwards they are 75 and 65. The gap of five
      // keeps rounding at the boundary itself out of the test.
      const int32_t belowPos = risesToTheRight ? pos - 5 : pos + 5;
      const int32_t abovePos = risesToTheRight ? pos + 5 : pos - 5;
      auto rgb = [&](int32_t along) {
        const int32_t x = horizontalAxis ? along : 50;
        const int32_t y = horizontalAxis ? 50 : along;
        // Drops the top byte, so that only red, green and blue are compared.
        return static_cast<uint32_t>(d->getPixel(x, y)) & 0xFFFFFFu;
      };
      EXPECT_EQ(rgb(belowPos), static_cast<uint32_t>(kBelow));
      EXPECT_EQ(rgb(abovePos), static_cast<uint32_t>(kAbove));
    }
  }
}

TEST(XYChartColours, AdaptorOrientation) {
  ChartPtr c = scaledChart(false);
  // With no layer, the adaptor converts through the chart's own plot frame.
  const XYAxis onY(c.get(), nullptr, c->yAxis());
  const XYAxis onX(c.get(), nullptr, c->xAxis());
  EXPECT_TRUE(onY.isVertical());
  // Descending refers to pixels: they get smaller as the values grow, as on an ordinary vertical
  // axis.
  EXPECT_TRUE(onY.isDescending());
  EXPECT_FALSE(onX.isVertical());
  EXPECT_FALSE(onX.isDescending());
  EXPECT_DOUBLE_EQ(onX.toCoordinate(40), c->xValueToCoor(40));
  EXPECT_DOUBLE_EQ(onY.toCoordinate(40), c->yValueToCoor(40, nullptr));
  // A reversed vertical axis rises downwards.
  c->yAxis()->setLinearScale(50, 0, 10, 0);
  // The adaptor was built before the scale was reversed, so it has to ask the axis on each call
  // and must not keep the earlier answer.
  EXPECT_FALSE(onY.isDescending());
}

TEST(XYChartColours, AdaptorWithLayerUsesTheLayerFrame) {
  ChartPtr c = scaledChart(false);
  TestLayer* layer = test::addTestLayer(c.get());
  // This rectangle differs from the chart's plot, so the last check below can tell which of the
  // two frames was used.
  layer->setPlotRect(7, 9, 50, 40, false);
  const XYAxis onX(c.get(), layer, c->xAxis());
  const XYAxis onY(c.get(), layer, c->yAxis());
  EXPECT_DOUBLE_EQ(onX.toCoordinate(20), layer->xValueToPixel(20));
  EXPECT_DOUBLE_EQ(onY.toCoordinate(20), layer->yValueToPixel(20, c->yAxis()));
  EXPECT_NE(onX.toCoordinate(20), c->xValueToCoor(20));
}

// --- BaseChart overrides -------------------------------------------------------------

TEST(XYChartTrim, WindowTable) {
  struct Case {
    int32_t start, length;
    std::vector<double> kept;
  };
  const double data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // A start of -3 counts as 0 and keeps its length, so {-3, 2} gives two items. {8, 5} is cut at
  // the end of the data. In the last row start plus length would overflow int32_t, so the two
  // cannot simply be added.
  const Case cases[] = {
      {0, 0x7FFFFFFF, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {2, 3, {2, 3, 4}},
      {8, 5, {8, 9}},
      {12, 5, {}},
      {10, 1, {}},
      {-3, 2, {0, 1}},
      {3, -1, {}},
      {0x7FFFFFFF, 0x7FFFFFFF, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.start << "," << k.length);
    ChartPtr c = makeChart();
    c->setTrimData(k.start, k.length);
    const DoubleArray out = c->trimDataArray({10, data});
    EXPECT_EQ(std::vector<double>(out.begin(), out.end()), k.kept);
    if (k.kept.empty()) {
      // An empty window gives a null pointer, not one to some place inside the source array.
      EXPECT_EQ(out.data, nullptr);
    }
    const char* texts[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const StringArray labels = c->trimLabelArray({10, texts});
    // Both trims have to keep the same number of items. This also guards the loop below, which
    // indexes the kept values by label position.
    ASSERT_EQ(static_cast<size_t>(labels.size()), k.kept.size());
    for (int32_t i = 0; i < labels.size(); ++i) {
      // Each text spells its own index and each value equals its index, so a label read as a
      // number must match the kept value.
      EXPECT_EQ(std::stod(labels[i]), k.kept[static_cast<size_t>(i)]);
    }
  }
}

TEST(XYChartTrim, AppliesToDataSetsAddedAfterIt) {
  ChartPtr c = makeChart();
  const double data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  TestLayer* before = test::addTestLayer(c.get());
  before->addDataSet({10, data}, -1, "");
  // The window is applied as a data set is added, so "before" keeps all ten values.
  c->setTrimData(2, 3);
  TestLayer* after = test::addTestLayer(c.get());
  after->addDataSet({10, data}, -1, "");
  EXPECT_EQ(before->getValue(0, 9), 9);
  // Indexes start again at 0 within the window: item 0 is the source's item 2, and item 3 is
  // already past the end.
  EXPECT_EQ(after->getValue(0, 0), 2);
  EXPECT_EQ(after->getValue(0, 2), 4);
  EXPECT_EQ(after->getValue(0, 3), MissingValue);
}

TEST(XYChartAttributes, ReferenceCoordinatesDescribeThePlot) {
  ChartPtr c = makeChart(300, 250);
  c->setPlotArea(15, 25, 120, 80, 0xFFFFFF, -1, -1, 0xE0E0E0, -1);
  c->setRoundedFrame(0xFFFFFF, 3, 5, 7, 9);
  // The low digit is the side number used for the axes: 2 bottom (105), 4 left (15), 6 right (135)
  // and 8 top (25).
  EXPECT_EQ(c->getAttribute(0x202), 25 + 80);
  EXPECT_EQ(c->getAttribute(0x204), 15);
  EXPECT_EQ(c->getAttribute(0x206), 15 + 120);
  EXPECT_EQ(c->getAttribute(0x208), 25);
  // These codes are answered by the base class, so the chart has to pass them on instead of
  // returning 0.
  for (int32_t code : {0x101, 0x103, 0x107, 0x109}) {
    EXPECT_EQ(c->getAttribute(code), c->BaseChartImpl::getAttribute(code)) << code;
  }
  // Makes sure the comparison above was not merely 0 with 0 for this code.
  EXPECT_NE(c->getAttribute(0x107), 0);
  for (int32_t code : {0, 0x105, 0x200, 0x205, 0x300}) {
    EXPECT_EQ(c->getAttribute(code), 0) << code;
  }
}

// Claims one dynamic id and answers with its own code.
class ClaimingLayer : public TestLayer {
 public:
  ClaimingLayer(int32_t id, int32_t answer) : id_(id), answer_(answer) {}
  int32_t resolveDynamicHotSpot(int32_t id, ImageMapHandler*, int32_t x, int32_t y) override {
    // Stored before the id is compared, so the position is kept even when the layer does not claim
    // the id.
    lastX = x;
    lastY = y;
    return id == id_ ? answer_ : -1;
  }
  int32_t lastX = 0, lastY = 0;

 private:
  int32_t id_, answer_;
};

TEST(XYChartHotSpots, FirstLayerInPaintingListThatClaimsTheId) {
  ChartPtr c = makeChart();
  // -1 means that no layer claims the id, as on a chart without layers.
  EXPECT_EQ(c->resolveDynamicHotSpot(1, nullptr, 0, 0), -1);
  auto* a = new ClaimingLayer(1, 10);
  auto* b = new ClaimingLayer(1, 20);
  auto* other = new ClaimingLayer(2, 30);
  c->addLayer(a);
  c->addLayer(b);
  c->addLayer(other);
  // zList is [a, b, other]: a is asked first.
  EXPECT_EQ(c->resolveDynamicHotSpot(1, nullptr, 4.6, 7.2), 10);
  // The position is rounded to whole pixels before the layer sees it: 4.6 becomes 5 and 7.2
  // becomes 7.
  EXPECT_EQ(a->lastX, 5);
  EXPECT_EQ(a->lastY, 7);
  EXPECT_EQ(c->resolveDynamicHotSpot(2, nullptr, 0, 0), 30);
  // Moves b to the front of zList, so it is now asked before a, although it was added later.
  b->moveFront(nullptr);
  EXPECT_EQ(c->resolveDynamicHotSpot(1, nullptr, 0, 0), 20);
  // Such positions do not fit an int32_t and have to be limited before they are converted.
  EXPECT_EQ(c->resolveDynamicHotSpot(3, nullptr, 1e300, -1e300), -1);
}

// --- layers ------------------------------------------------------------------------------

TEST(XYChartLayers, CreationAndPaintingOrder) {
  ChartPtr c = makeChart();
  EXPECT_EQ(c->getLayerCount(), 0);
  EXPECT_EQ(c->getLayer(0), nullptr);
  EXPECT_EQ(c->getLayerByZ(0), nullptr);
  TestLayer* a = test::addTestLayer(c.get());
  TestLayer* b = test::addTestLayer(c.get());
  TestLayer* cc = test::addTestLayer(c.get());
  EXPECT_EQ(c->getLayerCount(), 3);
  EXPECT_EQ(c->getLayer(0), a);
  EXPECT_EQ(c->getLayer(2), cc);
  // Z counts from the bottom, while zList starts with the top layer. The layer added last is
  // therefore Z 0 and the first one Z 2.
  EXPECT_EQ(c->getLayerByZ(0), cc);
  EXPECT_EQ(c->getLayerByZ(2), a);
  // The range has to be checked before an index is turned round: with three layers, 2 minus the
  // smallest int32_t would overflow.
  for (int32_t bad : {-1, 3, 1000, std::numeric_limits<int32_t>::min()}) {
    EXPECT_EQ(c->getLayer(bad), nullptr);
    EXPECT_EQ(c->getLayerByZ(bad), nullptr);
  }
  // Sequence numbers in the order added.
  EXPECT_EQ(a->getLayerIndex(), 0);
  EXPECT_EQ(b->getLayerIndex(), 1);
  EXPECT_EQ(cc->getLayerIndex(), 2);
  // Adding a layer connects it to its chart and draw area.
  EXPECT_EQ(a->chart, c.get());
  EXPECT_EQ(a->drawArea, c->getChartDrawArea());
  // Moving changes the painting order, not the creation order.
  a->moveBack(nullptr);
  EXPECT_EQ(c->getLayerByZ(0), a);
  EXPECT_EQ(c->getLayer(0), a);
  // A null layer is refused, and the count below shows that it takes no place in the list.
  EXPECT_EQ(c->addLayer(nullptr), nullptr);
  EXPECT_EQ(c->getLayerCount(), 3);
}

TEST(XYChartLayers, FirstAddedIsPaintedLast) {
  ChartPtr c = paintableChart();
  addMarkedLayer(c.get(), 0x110000);
  addMarkedLayer(c.get(), 0x220000);
  addMarkedLayer(c.get(), 0x330000);
  c->drawChart();
  const auto lines = recordLines(c.get());
  const int ia = firstIndexOf(lines, hex(0x110000));
  const int ib = firstIndexOf(lines, hex(0x220000));
  const int ic = firstIndexOf(lines, hex(0x330000));
  // Only the first mark needs this check. A missing colour gives -1, so ic >= 0 together with ic <
  // ib < ia proves that all three were painted.
  ASSERT_GE(ic, 0);
  EXPECT_LT(ic, ib);
  EXPECT_LT(ib, ia);
}

TEST(XYChartLayers, NewLayersGoUnderTheGridWhenTheGridIsMoved) {
  ChartPtr c = makeChart();
  TestLayer* a = test::addTestLayer(c.get());
  TestLayer* b = test::addTestLayer(c.get());
  c->getPlotArea()->moveGridBefore(b);  // gridBefore 1: b under the grid
  TestLayer* d = test::addTestLayer(c.get());
  // Inserted at n - gridBefore: before b, which stays the bottom layer.
  EXPECT_EQ(c->plotArea().zList, (std::vector<Layer*>{a, d, b}));
  // The creation list still has d last, as only the painting order depends on the grid.
  EXPECT_EQ(c->getLayer(2), d);
}

TEST(XYChartLayers, NearestXValueIsTheNearestAnswerOfAnyLayer) {
  ChartPtr c = scaledChart(false);
  // Without layers there is no answer to compare, so the result is the missing value.
  EXPECT_EQ(c->getNearestXValue(50), MissingValue);
  TestLayer* a = addMarkedLayer(c.get(), 0x110000);
  TestLayer* b = addMarkedLayer(c.get(), 0x220000);
  const double v[] = {1, 2};
  a->addDataSet({2, v}, 0x110000, "");
  b->addDataSet({2, v}, 0x220000, "");
  const double xa[] = {10, 40};
  const double xb[] = {46, 90};
  a->setXData({2, xa});
  b->setXData({2, xb});
  // 43 lies 3 from layer a's 40 and 3 from b's 46: the first layer's answer
  // stands; 44 is nearer to b.
  EXPECT_EQ(c->getNearestXValue(c->xValueToCoor(43)), 40);
  // 44 is 4 away from a's 40 but only 2 from b's 46.
  EXPECT_EQ(c->getNearestXValue(c->xValueToCoor(44)), 46);
  EXPECT_EQ(c->getNearestXValue(c->xValueToCoor(99)), 90);
}

// --- plot area and painting order ---------------------------------------------------------

TEST(XYChartPlot, SetPlotAreaStoresRectangleAndLook) {
  ChartPtr c = makeChart();
  PlotAreaImpl& p = c->plotArea();
  // Gives all four grid colours a value first, so the -1 expected for the minor ones shows that
  // setPlotArea resets them and not just that they were never set.
  p.setGridColor(1, 2, 3, 4);
  PlotArea* got = c->setPlotArea(11, 12, 130, 140, 0xABCDEF, 0x123456, 0x654321, 0x111111,
                                 0x222222);
  EXPECT_EQ(got, c->getPlotArea());
  EXPECT_EQ(got, &p);
  EXPECT_EQ(got->getLeftX(), 11);
  EXPECT_EQ(got->getTopY(), 12);
  EXPECT_EQ(got->getWidth(), 130);
  EXPECT_EQ(got->getHeight(), 140);
  EXPECT_EQ(p.bgColor, 0xABCDEF);
  EXPECT_EQ(p.altBgColor, 0x123456);
  EXPECT_EQ(p.edgeColor, 0x654321);
  EXPECT_FALSE(p.altVertical);
  // The first grid argument colours the horizontal lines and the second the vertical ones.
  EXPECT_EQ(p.hGridColor, 0x111111);
  EXPECT_EQ(p.vGridColor, 0x222222);
  EXPECT_EQ(p.minorHGridColor, -1);
  EXPECT_EQ(p.minorVGridColor, -1);
}

TEST(XYChartPlot, SetPlotAreaLaysTheAxesOutAgainAfterALayout) {
  ChartPtr c = makeChart();
  c->setPlotArea(10, 10, 100, 80, 0xFFFFFF, -1, -1, 0xE0E0E0, -1);
  c->layoutAxes();
  ASSERT_TRUE(c->plotArea().layoutDone);
  EXPECT_EQ(c->xAxis()->getLength(), 100);
  // Once a layout is done, a new rectangle has to update the axis lengths as well. Otherwise they
  // would stay at 100 and 80 and values would convert to pixels of the old plot.
  c->setPlotArea(10, 10, 150, 60, 0xFFFFFF, -1, -1, 0xE0E0E0, -1);
  EXPECT_EQ(c->xAxis()->getLength(), 150);
  EXPECT_EQ(c->yAxis()->getLength(), 60);
}

TEST(XYChartPlot, OriginAndClippingSettings) {
  ChartPtr c = makeChart();
  c->setAxisAtOrigin(3, 7);
  c->setClipping(4);
  EXPECT_EQ(c->plotArea().originMode, 3);
  EXPECT_EQ(c->plotArea().originOption, 7);
  EXPECT_EQ(c->plotArea().clipMargin, 4);
}

// Builds the record text from left, top, right and bottom. Spacing matters, since the recording is
// searched for exactly this string.
std::string clipRecord(const int32_t r[4]) {
  std::ostringstream s;
  s << "SetClipRect(" << r[0] << ", " << r[1] << ", " << r[2] << ", " << r[3] << ")";
  return s.str();
}

TEST(XYChartPaint, LayersAreClippedOnlyWhenClippingIsSet) {
  for (bool clip : {false, true}) {
    SCOPED_TRACE(clip);
    ChartPtr c = paintableChart();
    c->setPlotArea(20, 30, 100, 80, 0xFFFFFF, -1, -1, 0xE0E0E0, -1);
    // The depth is written directly into the plot area, so that the clip rectangle has something
    // to widen by.
    c->plotArea().depthX = 4;
    c->plotArea().depthY = 3;
    addMarkedLayer(c.get(), 0x110000);
    // A margin of 0 still switches clipping on; it is not the same as leaving it unset.
    if (clip) c->setClipping(0);
    c->drawChart();
    const auto lines = recordLines(c.get());
    // Depth extends the plot upwards and to the right, so the clip is (20, 27, 124, 110). Without
    // it the layer's depth faces would be cut off.
    const int32_t rect[4] = {20, 30 - 3, 20 + 100 + 4, 30 + 80};
    const int set = firstIndexOf(lines, clipRecord(rect));
    const int layer = firstIndexOf(lines, hex(0x110000));
    ASSERT_GE(layer, 0);
    if (!clip) {
      EXPECT_EQ(set, -1);
      continue;
    }
    ASSERT_GE(set, 0);
    EXPECT_LT(set, layer);
    // After the layer, the clip is the whole surface again.
    bool reset = false;
    // Starts after the layer's record, because a full-surface clip recorded earlier would prove
    // nothing about the reset. The surface is 200 wide and the corners are inclusive, hence 199.
    for (size_t i = static_cast<size_t>(layer) + 1; i < lines.size(); ++i) {
      if (lines[i] == "SetClipRect(0, 0, 199, 199)") reset = true;
    }
    EXPECT_TRUE(reset);
  }
}

TEST(XYChartPaint, StepOrderWithGridMovedOverTheBottomLayer) {
  ChartPtr c = paintableChart();
  TestLayer* top = addMarkedLayer(c.get(), 0x110000);
  TestLayer* bottom = addMarkedLayer(c.get(), 0x220000);
  // Leaves the bottom layer under the grid and the top layer over it.
  c->getPlotArea()->moveGridBefore(bottom);
  c->drawChart();
  const auto lines = recordLines(c.get());
  const int background = firstIndexOf(lines, hex(0xFFFFF0));
  const int bottomLayer = firstIndexOf(lines, hex(0x220000));
  const int gridFirst = firstIndexOf(lines, hex(0x00DD00));
  // The first grid record has to follow the bottom layer and the last one has to precede the top
  // layer, so together they place the whole grid between the two.
  const int gridLast = lastIndexOf(lines, hex(0x00DD00));
  const int topLayer = firstIndexOf(lines, hex(0x110000));
  const int border = firstIndexOf(lines, hex(0x0000EE));
  // With the background found, the chain of comparisons below also proves that the later steps are
  // present, as a missing one would be -1.
  ASSERT_GE(background, 0);
  EXPECT_LT(background, bottomLayer);
  EXPECT_LT(bottomLayer, gridFirst);
  EXPECT_LT(gridLast, topLayer);
  EXPECT_LT(topLayer, border);
  // Painting overlays is a separate call from drawing, and it is made once per layer.
  EXPECT_EQ(top->paintOverlayCalls, 1);
  EXPECT_EQ(bottom->paintOverlayCalls, 1);
  EXPECT_EQ(top->drawCalls, 1);

  // moveGridBefore(null) puts the grid under both layers again.
  ChartPtr c2 = paintableChart();
  addMarkedLayer(c2.get(), 0x110000);
  TestLayer* b2 = addMarkedLayer(c2.get(), 0x220000);
  c2->getPlotArea()->moveGridBefore(b2);
  c2->getPlotArea()->moveGridBefore(nullptr);
  c2->drawChart();
  const auto lines2 = recordLines(c2.get());
  // b2 was added last and is painted first, so a grid that ends before it lies under the other
  // layer too.
  EXPECT_LT(lastIndexOf(lines2, hex(0x00DD00)), firstIndexOf(lines2, hex(0x220000)));
}

TEST(XYChartPaint, DrawObjectsAtTheirZOrderBands) {
  ChartPtr c = paintableChart();
  addMarkedLayer(c.get(), 0x110000);
  TestLayer* under = addMarkedLayer(c.get(), 0x220000);
  // Bottom layer under the grid: the one added last.
  EXPECT_EQ(c->getLayerByZ(0), under);
  c->getPlotArea()->moveGridBefore(under);
  struct Obj {
    int32_t z, color;
  };
  // One object per band: 100 comes before the background, 5000 between the background and the
  // lower layer, 20000 between the grid and the upper layer, and 65535 after the border.
  const Obj objs[] = {{100, 0x000101}, {5000, 0x000202}, {20000, 0x000303}, {65535, 0x000404}};
  for (const Obj& o : objs) c->addLine(0, 0, 10, 10, o.color, 1)->setZOrder(o.z);
  // Painting goes through makeChart3() here, so that the added lines are painted along with the
  // chart body.
  ASSERT_NE(c->makeChart3(), nullptr);
  const auto lines = recordLines(c.get());
  const int below = firstIndexOf(lines, hex(0x000101));
  const int background = firstIndexOf(lines, hex(0xFFFFF0));
  const int z5000 = firstIndexOf(lines, hex(0x000202));
  const int underLayer = firstIndexOf(lines, hex(0x220000));
  const int grid = lastIndexOf(lines, hex(0x00DD00));
  const int z20000 = firstIndexOf(lines, hex(0x000303));
  const int overLayer = firstIndexOf(lines, hex(0x110000));
  const int border = firstIndexOf(lines, hex(0x0000EE));
  const int z65535 = firstIndexOf(lines, hex(0x000404));
  ASSERT_GE(below, 0);
  EXPECT_LT(below, background);
  EXPECT_LT(background, z5000);
  EXPECT_LT(z5000, underLayer);
  EXPECT_LT(underLayer, grid);
  EXPECT_LT(grid, z20000);
  EXPECT_LT(z20000, overLayer);
  EXPECT_LT(overLayer, border);
  EXPECT_LT(border, z65535);
  // Each painted once.
  for (const Obj& o : objs) {
    // Equal first and last positions mean that the colour occurs in a single record.
    EXPECT_EQ(firstIndexOf(lines, hex(o.color)), lastIndexOf(lines, hex(o.color)));
  }
}

// No layer: null. One layer: its own map, handed on unchanged. Several: their
// maps joined in zList order (the top layer first, so that its areas win),
// a disabled layer adding nothing.
TEST(XYChartImageMap, OneLayerGivesItsMapSeveralJoinTopFirstNoneGivesNull) {
  ChartPtr c = makeChart();
  EXPECT_EQ(c->getChartImageMap("u", "", "", 0, 0), nullptr);
  // Adds a layer with one named data set and one hot spot, a box 4 pixels wide and high at the
  // given x. Layers added later come further down.
  const auto add = [&](const char* name, int32_t x) {
    auto* layer = new test::HotSpotLayer;
    c->addLayer(layer);
    const double v[] = {1};
    layer->addDataSet({1, v}, -1, name);
    layer->setHotSpot(0, 0, {x, 1, x + 4, 5});
    return layer;
  };
  const char* const extra = "title='{dataSetName}'";
  test::HotSpotLayer* top = add("top", 10);
  const char* one = c->getChartImageMap("u.php", "", extra, 2, 0);
  ASSERT_NE(one, nullptr);
  // Compares addresses, not text: a single layer's map is handed on from its own buffer without a
  // copy.
  EXPECT_EQ(one, top->textBuffer.start());
  // Copied before the next call, which may write into the same buffer again.
  const std::string own = one;
  EXPECT_EQ(own, top->getHTMLImageMap("u.php", "", extra, 2, 0));
  // The offset (2, 0) moves the box from 10..14 to 12..16 in x and leaves y alone, and
  // {dataSetName} is replaced by "top".
  EXPECT_NE(own.find("coords=\"12,1,16,5\" title=\"top\" href=\"u.php?"), std::string::npos)
      << own;

  add("middle", 20);
  test::HotSpotLayer* disabled = add("disabled", 30);
  disabled->setHTMLImageMap("{disable}", nullptr, nullptr);
  add("bottom", 40);
  // Text left over in the chart's stream has to be cleared before the maps are joined.
  c->imageMapStream().puts("stale");
  const char* joined = c->getChartImageMap("u.php", "", extra, 2, 0);
  ASSERT_NE(joined, nullptr);
  std::string expected;
  // These calls build each layer's map again while "joined" is still in use, so the joined text
  // must not live in a layer's buffer.
  for (Layer* layer : c->plotArea().zList) {
    if (const char* map = layer->getHTMLImageMap("u.php", "", extra, 2, 0)) expected += map;
  }
  EXPECT_EQ(std::string(joined), expected);
  const std::string all = joined;
  const size_t a = all.find("\"top\""), b = all.find("\"middle\""), d = all.find("\"bottom\"");
  // npos is the largest size_t, so once d is found, a < b < d proves that the other two names are
  // there as well.
  ASSERT_NE(d, std::string::npos) << all;
  EXPECT_LT(a, b);
  EXPECT_LT(b, d);
  EXPECT_EQ(all.find("disabled"), std::string::npos);
  EXPECT_EQ(all.find("stale"), std::string::npos);
}

}  // namespace
}  // namespace zd
