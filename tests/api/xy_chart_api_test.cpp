// XY charts and their plot areas through the shared library as a caller uses
// them: the base-chart view, the main and added axes and their sides, the
// plot rectangle, values and pixels after the axis layout, the trim window,
// scale and zone colours, and the plot area painted through C calls.
// No layer kind exists yet to be made through C; a recording layer handed to
// the chart through its internal addLayer stands in for one, so that the
// layer and data-set functions are followed through the library into the
// operations they reach.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "xy/data_set.h"
#include "xy/layer.h"
#include "xy/xy_chart.h"
#include "zudori/zudori.h"
#include "api/axis_ticks.h"

namespace {

// The literal is above the largest int, so it is written unsigned and cast; the result is
// -16777216. The tests pass it as a colour argument and also expect it back from scale colours
// whose table holds no colour.
constexpr int kNone = static_cast<int>(0xFF000000u);
// As an int this is -2147483647. It lies well outside the plus or minus 1073741823 to which far
// values are held, so a caller can tell a missing value from a distant one.
constexpr int kNoCoor = static_cast<int>(0x80000001u);

// An XY chart of the caller's, destroyed at the end of the test.
class Chart {
 public:
  Chart(int width, int height, int bgColor = 0xFFFFFF)
      : xy_(CXYChart_create(width, height, bgColor, kNone, 0)) {}
  // Destruction takes a base chart, so the handle goes through the cast first. Axes, plot areas
  // and layers fetched from the chart must not be used after this.
  ~Chart() { CBaseChart_destroy(XYChart2BaseChart(xy_)); }
  // A copied wrapper would hold the same handle and destroy the same chart a second time.
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;
  CXYChart* get() const { return xy_; }
  CBaseChart* base() const { return XYChart2BaseChart(xy_); }

 private:
  CXYChart* xy_;
};

// The RGB of a pixel of the rendered chart.
int rgb(CDrawArea* area, int x, int y) { return CDrawArea_getPixel(area, x, y) & 0xFFFFFF; }


class XYChartApi : public ::testing::Test {
 protected:
  // The path goes to the library without a chart argument. It is set before each test body, so
  // charts made in a body come after it. ChartLayers holds its chart as a member, and members are
  // constructed before SetUp runs, so that chart exists before this call.
  void SetUp() override { ZUdori_setFontSearchPath(ZUDORI_TEST_FONTS); }
};

// Changes made through one base view have to show in another, freshly cast from the same handle. A
// view that kept a size of its own would still report 320 by 240 after setSize.
TEST_F(XYChartApi, TheBaseChartViewActsOnThatChart) {
  EXPECT_EQ(XYChart2BaseChart(nullptr), nullptr);
  Chart chart(320, 240);
  CBaseChart* base = chart.base();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(CBaseChart_getWidth(base), 320);
  EXPECT_EQ(CBaseChart_getHeight(base), 240);
  CBaseChart_setSize(base, 150, 90);
  EXPECT_EQ(CBaseChart_getWidth(XYChart2BaseChart(chart.get())), 150);
  EXPECT_EQ(CBaseChart_getHeight(XYChart2BaseChart(chart.get())), 90);
}

// Placing the plot area changes the one that exists instead of making a new one, so a pointer
// fetched once stays good across every later setPlotArea.
TEST_F(XYChartApi, TheChartHasOnePlotAreaThatSetPlotAreaPlaces) {
  struct Case {
    int x, y, width, height;
  };
  // The third rectangle starts left of the chart: with x -5 and width 1 its right edge is -4.
  // Nothing is clamped to the chart, and the second ends at 35 + 200 = 235 and 12 + 150 = 162.
  const Case cases[] = {{0, 0, 10, 20}, {35, 12, 200, 150}, {-5, 7, 1, 1}};
  // All cases share this chart, which is what lets the pointer comparison cover repeated
  // placement.
  Chart chart(300, 200);
  CPlotArea* plot = CXYChart_getPlotArea(chart.get());
  ASSERT_NE(plot, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
    EXPECT_EQ(CXYChart_setPlotArea(chart.get(), c.x, c.y, c.width, c.height, 0xFFFFFF, -1, -1,
                                   0xC0C0C0, -1),
              plot);
    EXPECT_EQ(CPlotArea_getLeftX(plot), c.x);
    EXPECT_EQ(CPlotArea_getTopY(plot), c.y);
    EXPECT_EQ(CPlotArea_getWidth(plot), c.width);
    EXPECT_EQ(CPlotArea_getHeight(plot), c.height);
    EXPECT_EQ(CPlotArea_getRightX(plot), c.x + c.width);
    EXPECT_EQ(CPlotArea_getBottomY(plot), c.y + c.height);
  }
  EXPECT_EQ(CXYChart_getPlotArea(chart.get()), plot);
}

// Each flag moves a main axis to the opposite side, and its second axis takes the side left free.
// With swapXY the x pair stands left and right and the y pair bottom and top, so xOnTop then means
// right and yOnRight means top.
TEST_F(XYChartApi, TheMainAxesTakeTheirSidesFromTheFlags) {
  struct Case {
    bool swap, xOnTop, yOnRight;
    int x, x2, y, y2;  // sides: 2 bottom, 4 left, 6 right, 8 top
  };
  // Take the fifth row: swapped, x would stand at 4, and xOnTop moves it to 6, so x2 gets 4. The y
  // axes, whose flag is off, keep 2 and 8.
  const Case cases[] = {
      {false, false, false, 2, 8, 4, 6}, {false, true, false, 8, 2, 4, 6},
      {false, false, true, 2, 8, 6, 4},  {true, false, false, 4, 6, 2, 8},
      {true, true, false, 6, 4, 2, 8},   {true, false, true, 4, 6, 8, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "swap " << c.swap << " xOnTop " << c.xOnTop << " yOnRight " << c.yOnRight);
    // Each case gets a new chart, so no flag from an earlier row can carry over.
    Chart chart(200, 200);
    CXYChart_swapXY(chart.get(), c.swap);
    CXYChart_setXAxisOnTop(chart.get(), c.xOnTop);
    CXYChart_setYAxisOnRight(chart.get(), c.yOnRight);
    CAxis* axes[] = {CXYChart_xAxis(chart.get()), CXYChart_xAxis2(chart.get()),
                     CXYChart_yAxis(chart.get()), CXYChart_yAxis2(chart.get())};
    for (int i = 0; i < 4; ++i) {
      ASSERT_NE(axes[i], nullptr);
      // Each pair of the four axes is compared once; two getters answering with the same axis
      // would otherwise only show up as a wrong side.
      for (int j = 0; j < i; ++j) EXPECT_NE(axes[i], axes[j]);
    }
    EXPECT_EQ(CAxis_getAlignment(axes[0]), c.x);
    EXPECT_EQ(CAxis_getAlignment(axes[1]), c.x2);
    EXPECT_EQ(CAxis_getAlignment(axes[2]), c.y);
    EXPECT_EQ(CAxis_getAlignment(axes[3]), c.y2);
  }
}

// The side codes are those of the main axes' alignment: 2 bottom, 4 left, 6 right, 8 top. Any
// other code tried here, zero and negatives included, yields null and no axis, so a caller that
// computes the side has to check the result.
TEST_F(XYChartApi, AddedAxesStandOnTheFourSidesOnly) {
  Chart chart(200, 200);
  const CAxis* mainAxes[] = {CXYChart_xAxis(chart.get()), CXYChart_xAxis2(chart.get()),
                             CXYChart_yAxis(chart.get()), CXYChart_yAxis2(chart.get())};
  for (int side : {2, 4, 6, 8}) {
    SCOPED_TRACE(side);
    CAxis* added = CXYChart_addAxis(chart.get(), side, 10);
    ASSERT_NE(added, nullptr);
    for (const CAxis* axis : mainAxes) EXPECT_NE(added, axis);
    EXPECT_EQ(CAxis_getAlignment(added), side);
  }
  for (int side : {5, 0, 1, 3, 9, -4})
    EXPECT_EQ(CXYChart_addAxis(chart.get(), side, 10), nullptr) << side;
}

// Outward means away from the plot: a left axis loses 10 in x, while a bottom axis gains 15 in y
// because pixel rows count downward. The other coordinate stays that of the main axis on the same
// side. Positions are read only after layoutAxes, which works them out.
TEST_F(XYChartApi, AnAddedAxisIsOffsetOutwardFromItsSide) {
  Chart chart(300, 200);
  CXYChart_setPlotArea(chart.get(), 60, 30, 200, 120, 0xFFFFFF, -1, -1, 0xC0C0C0, -1);
  CAxis* left = CXYChart_addAxis(chart.get(), 4, 10);
  CAxis* bottom = CXYChart_addAxis(chart.get(), 2, 15);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(bottom, nullptr);
  CXYChart_layoutAxes(chart.get());
  EXPECT_EQ(CAxis_getX(left), CAxis_getX(CXYChart_yAxis(chart.get())) - 10);
  EXPECT_EQ(CAxis_getY(left), CAxis_getY(CXYChart_yAxis(chart.get())));
  EXPECT_EQ(CAxis_getY(bottom), CAxis_getY(CXYChart_xAxis(chart.get())) + 15);
  EXPECT_EQ(CAxis_getX(bottom), CAxis_getX(CXYChart_xAxis(chart.get())));
}

// A plot area of 200 x 100 pixels at (50, 30) of a 300 x 200 chart; x from 0
// to 100, y from 0 to 50.
class ScaledChart : public XYChartApi {
 protected:
  // The sizes give whole pixels per unit in both orientations. Unswapped, x has 200 / 100 = 2 and
  // y has 100 / 50 = 2; swapped, x has 100 / 100 = 1 and y has 200 / 50 = 4. Changing one of them
  // can leave expected pixels that are no longer whole.
  static constexpr int kLeft = 50, kTop = 30, kWidth = 200, kHeight = 100;
  static constexpr double kXMax = 100, kYMax = 50;

  // The layout comes last because it turns the rectangle, the scales and the orientation into
  // pixel positions. Settings that have to take part in it, such as a synchronised second axis,
  // are made before this is called.
  static void layOut(CXYChart* xy, bool swap) {
    CXYChart_swapXY(xy, swap);
    CXYChart_setPlotArea(xy, kLeft, kTop, kWidth, kHeight, 0xFFFFFF, -1, -1, 0xC0C0C0, -1);
    CAxis_setLinearScale(CXYChart_xAxis(xy), 0, kXMax, 20, 0);
    CAxis_setLinearScale(CXYChart_yAxis(xy), 0, kYMax, 10, 0);
    CXYChart_layoutAxes(xy);
  }
};

// A scale from 0 to 100 in steps of 20 has six ticks, both ends included. The array and its count
// come back through separate pointers, and a null for either one must leave the other filled in.
TEST_F(ScaledChart, TicksComeOutThroughTheOutParameters) {
  Chart chart(300, 200);
  layOut(chart.get(), false);
  EXPECT_EQ(ticks(CXYChart_xAxis(chart.get())), (std::vector<double>{0, 20, 40, 60, 80, 100}));
  EXPECT_EQ(ticks(CXYChart_yAxis(chart.get())), (std::vector<double>{0, 10, 20, 30, 40, 50}));
  // Either out-parameter may be left out.
  const double* data = nullptr;
  CAxis_getTicks(CXYChart_xAxis(chart.get()), &data, nullptr);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[1], 20);
  int count = 0;
  CAxis_getTicks(CXYChart_xAxis(chart.get()), nullptr, &count);
  EXPECT_EQ(count, 6);
}

// Two kinds of coordinate are checked: the axis's own getCoor, a distance from the start of its
// scale, and the chart's, a pixel in the image. The values are picked so that each lands on a
// whole pixel, which lets the way back return exactly the value that went in.
TEST_F(ScaledChart, ValuesAndPixelsConvertBothWays) {
  struct Case {
    bool swap;
    double x, y;
  };
  const Case cases[] = {{false, 0, 0}, {false, 30, 20}, {false, 100, 50},
                        {true, 0, 0},  {true, 40, 10},  {true, 100, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "swap " << c.swap << " x " << c.x << " y " << c.y);
    Chart chart(300, 200);
    layOut(chart.get(), c.swap);
    CAxis* xAxis = CXYChart_xAxis(chart.get());
    CAxis* yAxis = CXYChart_yAxis(chart.get());
    // The x axis runs along the width, or up the height when swapped.
    const int xLength = c.swap ? kHeight : kWidth;
    const int yLength = c.swap ? kWidth : kHeight;
    // The cast drops fractions, which is harmless only while the cases give whole distances.
    // Unswapped, x 30 is 30 / 100 * 200 = 60 along and y 20 is 20 / 50 * 100 = 40 along.
    const int xAlong = static_cast<int>(c.x / kXMax * xLength);
    const int yAlong = static_cast<int>(c.y / kYMax * yLength);
    EXPECT_EQ(CAxis_getCoor(xAxis, c.x), xAlong);
    EXPECT_EQ(CAxis_getCoor(yAxis, c.y), yAlong);
    // An upright axis counts from the bottom edge upward, hence the subtraction. Unswapped, x 30
    // falls at 50 + 60 = 110 and y 20 at 130 - 40 = 90. Swapped, x 40 falls at row 130 - 40 = 90
    // and y 10 at column 50 + 40 = 90, so getXCoor then answers a row and getYCoor a column.
    const int xPixel = c.swap ? kTop + kHeight - xAlong : kLeft + xAlong;
    const int yPixel = c.swap ? kLeft + yAlong : kTop + kHeight - yAlong;
    EXPECT_EQ(CXYChart_getXCoor(chart.get(), c.x), xPixel);
    // A null axis stands for the main y axis, so this line and the next must agree.
    EXPECT_EQ(CXYChart_getYCoor(chart.get(), c.y, nullptr), yPixel);
    EXPECT_EQ(CXYChart_getYCoor(chart.get(), c.y, yAxis), yPixel);
    EXPECT_DOUBLE_EQ(CXYChart_getXValue(chart.get(), xPixel), c.x);
    EXPECT_DOUBLE_EQ(CXYChart_getYValue(chart.get(), yPixel, nullptr), c.y);
  }
}

TEST_F(ScaledChart, AMissingValueHasNoPixel) {
  Chart chart(300, 200);
  layOut(chart.get(), false);
  // The library's own marker and a NaN count equally as missing. Either gives the special
  // coordinate, not a pixel that drawing code could mistake for a position.
  const double missing[] = {ZUDORI_NO_VALUE, std::numeric_limits<double>::quiet_NaN()};
  for (double value : missing) {
    EXPECT_EQ(CXYChart_getXCoor(chart.get(), value), kNoCoor);
    EXPECT_EQ(CXYChart_getYCoor(chart.get(), value, nullptr), kNoCoor);
  }
  // Far values are kept within the pixel range instead of overflowing.
  EXPECT_EQ(CXYChart_getXCoor(chart.get(), 1e300), 1073741823);
  // The limit is 2 to the 30th less 1 on both sides, so adding or subtracting two such coordinates
  // still fits in an int: twice 1073741823 is 2147483646.
  EXPECT_EQ(CXYChart_getXCoor(chart.get(), -1e300), -1073741823);
}

// The plot part of the metrics needs only the layout, while the width and height at the front
// settle on the chart's size once it has been rendered. That is why the first check looks at the
// end of the text alone and the second at all of it.
TEST_F(ScaledChart, TheMetricsDescribeThePlotRectangle) {
  Chart chart(300, 200);
  layOut(chart.get(), false);
  char plot[96];
  std::snprintf(plot, sizeof plot, "&vl=%d&vt=%d&vw=%d&vh=%d", kLeft, kTop, kWidth, kHeight);
  // Before rendering the surface has no size yet; the plot part is known.
  const std::string laidOut = CBaseChart_getChartMetrics(chart.base());
  // Without this check a text shorter than the expected tail would make the unsigned subtraction
  // below wrap round, and substr would throw.
  ASSERT_GE(laidOut.size(), std::strlen(plot));
  EXPECT_EQ(laidOut.substr(laidOut.size() - std::strlen(plot)), plot) << laidOut;
  // A null file name renders the chart without naming a file to write.
  ASSERT_TRUE(CBaseChart_makeChart(chart.base(), nullptr));
  EXPECT_EQ(std::string(CBaseChart_getChartMetrics(chart.base())),
            "w=300&h=200" + std::string(plot));
}

// No second layoutAxes follows the move, so the conversions have to pick up the new rectangle by
// themselves. The middle of the x scale is 50 pixels into a width of 100, at 70; the middle of the
// y scale is 25 above the bottom edge at 60, at 35.
TEST_F(ScaledChart, ANewPlotAreaAfterTheLayoutMovesTheAxes) {
  Chart chart(300, 200);
  layOut(chart.get(), false);
  CXYChart_setPlotArea(chart.get(), 20, 10, 100, 50, 0xFFFFFF, -1, -1, 0xC0C0C0, -1);
  EXPECT_EQ(CXYChart_getXCoor(chart.get(), kXMax / 2), 20 + 50);
  EXPECT_EQ(CXYChart_getYCoor(chart.get(), kYMax / 2, nullptr), 10 + 50 - 25);
}

// The second axis is the first times 2 plus 10, so 0 to 50 becomes 10 to 110. The link is made
// before the layout, and the first axis gets its scale only afterwards, so the second must take
// its range from the final scale.
TEST_F(ScaledChart, TheSecondYAxisFollowsTheFirst) {
  Chart chart(300, 200);
  CXYChart_syncYAxis(chart.get(), 2, 10);
  layOut(chart.get(), false);
  CAxis* yAxis2 = CXYChart_yAxis2(chart.get());
  EXPECT_DOUBLE_EQ(CAxis_getMinValue(yAxis2), 0 * 2 + 10);
  EXPECT_DOUBLE_EQ(CAxis_getMaxValue(yAxis2), kYMax * 2 + 10);
}

// The three calls build on one another: the first must leave the rectangle set above unchanged,
// the second fits it to a proper box, and the third shows the minimum size winning over the box.
TEST_F(XYChartApi, PackingFitsThePlotAreaIntoTheBox) {
  Chart chart(400, 300);
  CXYChart_setPlotArea(chart.get(), 5, 6, 70, 80, 0xFFFFFF, -1, -1, 0xC0C0C0, -1);
  CPlotArea* plot = CXYChart_getPlotArea(chart.get());
  // An inverted box in both directions leaves the rectangle as it was.
  CXYChart_packPlotArea(chart.get(), 100, 50, 100, 40, 0, 0);
  // That box runs from 100 to 100 across and from 50 up to 40 down, so it has no width and a
  // negative height, and all four values stay as setPlotArea left them.
  EXPECT_EQ(CPlotArea_getLeftX(plot), 5);
  EXPECT_EQ(CPlotArea_getTopY(plot), 6);
  EXPECT_EQ(CPlotArea_getWidth(plot), 70);
  EXPECT_EQ(CPlotArea_getHeight(plot), 80);
  // The plot with its axes lies inside the box.
  CXYChart_packPlotArea(chart.get(), 20, 30, 380, 270, 0, 0);
  // Bounds are tested instead of exact edges, because the room the axes take inside the box
  // depends on the size of their label text.
  EXPECT_GE(CPlotArea_getLeftX(plot), 20);
  EXPECT_GE(CPlotArea_getTopY(plot), 30);
  EXPECT_LE(CPlotArea_getRightX(plot), 380);
  EXPECT_LE(CPlotArea_getBottomY(plot), 270);
  EXPECT_GT(CPlotArea_getWidth(plot), 0);
  EXPECT_GT(CPlotArea_getHeight(plot), 0);
  // A box too small for the minimum size is widened to keep it.
  CXYChart_packPlotArea(chart.get(), 100, 100, 150, 120, 300, 250);
  // The box is only 50 by 20, so the minimum of 300 by 250 decides both sides.
  EXPECT_EQ(CPlotArea_getWidth(plot), 300);
  EXPECT_EQ(CPlotArea_getHeight(plot), 250);
}

// Axis labels pass through the chart's trim window like data arrays do.
TEST_F(XYChartApi, TheTrimWindowCutsArraysHandedInAfterIt) {
  struct Case {
    int start, length;
    std::vector<std::string> kept;
  };
  // The rows cover the edges of the window. A start of 8 with length 5 stops at the last label,
  // and a start of 12 is past the end and keeps nothing. A start of -3 counts as 0 without
  // shortening the length, so two labels remain, not none. A negative length keeps nothing.
  const Case cases[] = {
      {0, 0x7FFFFFFF, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
      {2, 3, {"c", "d", "e"}},
      {8, 5, {"i", "j"}},
      {12, 5, {}},
      {-3, 2, {"a", "b"}},
      {4, -1, {}},
  };
  const char* const labels[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << ", " << c.length);
    // A new chart per case keeps the labels and the window of the previous row out of the result.
    Chart chart(200, 200);
    CAxis* axis = CXYChart_xAxis(chart.get());
    // The window has to be set before the labels are passed in, since it is applied to arrays
    // given after it.
    CXYChart_setTrimData(chart.get(), c.start, c.length);
    CAxis_setLabels(axis, labels, 10);
    for (int i = 0; i < 10; ++i) {
      const char* label = CAxis_getLabel(axis, i);
      // What the window keeps is renumbered from zero: with start 2 and length 3, index 0 answers
      // "c" and index 3 answers null.
      if (i < static_cast<int>(c.kept.size())) {
        // This has to be an ASSERT, because the next line builds a string from the pointer, which
        // a null would break.
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(std::string(label), c.kept[static_cast<size_t>(i)]) << i;
      } else {
        EXPECT_EQ(label, nullptr) << i;
      }
    }
  }
}

TEST_F(XYChartApi, ShortScaleTablesGivePlainColours) {
  struct Case {
    std::vector<double> table;
    int color;
  };
  const Case cases[] = {
      {{}, kNone},        {{10}, kNone}, {{10, 0x336699}, 0x336699}, {{10, 0x336699, 20}, 0x336699},
      {{10, 254.6}, 255},
  };
  Chart chart(200, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table.size());
    // The count alone tells the library how long the table is; for the empty vector data() may be
    // null.
    const int count = static_cast<int>(c.table.size());
    EXPECT_EQ(CXYChart_xScaleColor(chart.get(), c.table.data(), count), c.color);
    EXPECT_EQ(CXYChart_yScaleColor(chart.get(), c.table.data(), count, nullptr), c.color);
  }
}

// With nothing to search, index 0 is as much out of range as -1 or 1, and all three give null. The
// nearest x value has a marker of its own because every ordinary double, zero included, could be a
// real answer.
TEST_F(XYChartApi, AChartWithoutLayersAnswersEmpty) {
  Chart chart(200, 200);
  EXPECT_EQ(CXYChart_getLayerCount(chart.get()), 0);
  for (int i : {0, -1, 1}) {
    EXPECT_EQ(CXYChart_getLayer(chart.get(), i), nullptr) << i;
    EXPECT_EQ(CXYChart_getLayerByZ(chart.get(), i), nullptr) << i;
  }
  EXPECT_EQ(CXYChart_getNearestXValue(chart.get(), 50), ZUDORI_NO_VALUE);
}

// --- painting through C ------------------------------------------------------

TEST_F(XYChartApi, ThePlotBackgroundFillsThePlotRectangle) {
  constexpr int kChartBg = 0xFFFFFF, kPlotBg = 0x3060C0;
  Chart chart(200, 150, kChartBg);
  // The edge and grid colours are kNone, so no line crosses a probe. The rectangle covers columns
  // 40 to 160 and rows 30 to 110.
  CXYChart_setPlotArea(chart.get(), 40, 30, 120, 80, kPlotBg, -1, kNone, kNone, -1);
  // Rendering lays the chart out as well, so no layoutAxes call is needed here or in the painting
  // tests below.
  CDrawArea* area = CBaseChart_makeChart3(chart.base());
  ASSERT_NE(area, nullptr);
  struct Probe {
    int x, y, color;
  };
  // Outside, the probes keep clear of where the main axes put their labels.
  const Probe probes[] = {{42, 32, kPlotBg},   {100, 70, kPlotBg},  {157, 107, kPlotBg},
                          {100, 27, kChartBg}, {163, 70, kChartBg}, {5, 5, kChartBg},
                          {195, 145, kChartBg}};
  // The inner probes stand two or three pixels within the corners and the nearest outer ones three
  // pixels beyond an edge, so a background off by more than that fails here.
  for (const Probe& p : probes) EXPECT_EQ(rgb(area, p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST_F(XYChartApi, AlternateBandsFollowTheYAxisTicks) {
  constexpr int kFirst = 0xE0F0FF, kSecond = 0x80A0C0;
  Chart chart(200, 150);
  CPlotArea* plot =
      CXYChart_setPlotArea(chart.get(), 40, 20, 120, 100, 0xFFFFFF, -1, kNone, kNone, -1);
  // Ticks every 50 on a scale of 0 to 100 make two horizontal bands. The first colour belongs to
  // the lowest one, and y 25 and y 75 probe the middle of each, far from the boundary.
  CPlotArea_setAltBgColor(plot, true, kFirst, kSecond, kNone);
  CAxis_setLinearScale(CXYChart_yAxis(chart.get()), 0, 100, 50, 0);
  CAxis_setLinearScale(CXYChart_xAxis(chart.get()), 0, 10, 5, 0);
  CDrawArea* area = CBaseChart_makeChart3(chart.base());
  ASSERT_NE(area, nullptr);
  // Coordinates are asked for after rendering, since they depend on the layout it performs.
  const int x = CXYChart_getXCoor(chart.get(), 5);
  EXPECT_EQ(rgb(area, x, CXYChart_getYCoor(chart.get(), 25, nullptr)), kFirst);
  EXPECT_EQ(rgb(area, x, CXYChart_getYCoor(chart.get(), 75, nullptr)), kSecond);
}

TEST_F(XYChartApi, ZoneColoursChangeAtTheirThreshold) {
  constexpr int kLow = 0xC02020, kHigh = 0x2020C0;
  Chart chart(200, 150);
  CAxis_setLinearScale(CXYChart_xAxis(chart.get()), 0, 100, 20, 0);
  CAxis_setLinearScale(CXYChart_yAxis(chart.get()), 0, 100, 20, 0);
  // The returned int is passed on in place of a plain colour, here as the plot background. It is
  // asked for before the plot area has its place, yet the change must fall at x 50 of the final
  // layout, so 25 shows the low colour and 75 the high one.
  const int zone = CXYChart_xZoneColor(chart.get(), 50, kLow, kHigh);
  CXYChart_setPlotArea(chart.get(), 40, 20, 120, 100, zone, -1, kNone, kNone, -1);
  CDrawArea* area = CBaseChart_makeChart3(chart.base());
  ASSERT_NE(area, nullptr);
  const int y = CXYChart_getYCoor(chart.get(), 50, nullptr);
  EXPECT_EQ(rgb(area, CXYChart_getXCoor(chart.get(), 25), y), kLow);
  EXPECT_EQ(rgb(area, CXYChart_getXCoor(chart.get(), 75), y), kHigh);
}

TEST_F(XYChartApi, FourQuadrantsTakeTheirColoursAboutZero) {
  const int quadrant[] = {0x10A010, 0xA01010, 0x1010A0, 0xA0A010};  // Q1 ... Q4
  Chart chart(200, 150);
  CAxis_setLinearScale(CXYChart_xAxis(chart.get()), -10, 10, 5, 0);
  CAxis_setLinearScale(CXYChart_yAxis(chart.get()), -10, 10, 5, 0);
  CPlotArea* plot =
      CXYChart_setPlotArea(chart.get(), 40, 20, 120, 100, 0xFFFFFF, -1, kNone, kNone, -1);
  // The quadrants are numbered counter-clockwise from the upper right, and they meet where both
  // scales are zero. Both run from -10 to 10, so that point is the centre of the plot and each
  // probe at 5 or -5 is halfway out.
  CPlotArea_set4QBgColor(plot, quadrant[0], quadrant[1], quadrant[2], quadrant[3], kNone);
  CDrawArea* area = CBaseChart_makeChart3(chart.base());
  ASSERT_NE(area, nullptr);
  struct Point {
    double x, y;
    int quadrant;
  };
  const Point points[] = {{5, 5, 0}, {-5, 5, 1}, {-5, -5, 2}, {5, -5, 3}};
  for (const Point& p : points) {
    const int px = CXYChart_getXCoor(chart.get(), p.x);
    const int py = CXYChart_getYCoor(chart.get(), p.y, nullptr);
    EXPECT_EQ(rgb(area, px, py), quadrant[p.quadrant]) << "quadrant " << p.quadrant + 1;
  }
}

// --- layers and data sets --------------------------------------------------

void put(std::ostream& out, double v) { out << v; }
// Pointers are logged as addresses, so an expected entry matches only if the very same object
// arrived.
void put(std::ostream& out, const void* p) { out << p; }
// Without this overload a text would be taken as a const void pointer and logged as an address.
// The quotes keep an empty text visible, and a null is spelled out instead of being streamed.
void put(std::ostream& out, const char* text) { out << '"' << (text ? text : "(null)") << '"'; }
// Arrays are logged by content, so a copied or trimmed array compares equal when its elements do.
// The integral overload is declared further down and is not found from here, so int elements print
// through the double one; that is exact only up to six digits, which the polygons stay within.
template <class T>
void put(std::ostream& out, zd::ValueArray<T> values) {
  out << '[';
  for (int32_t i = 0; i < values.size(); ++i) {
    if (i) out << ' ';
    put(out, values[i]);
  }
  out << ']';
}
// Integers need their own overload, or they would convert to double and print with six digits: the
// colour 0x102030, which is 1056816, would read 1.05682e+06 and hide a wrong last digit. Bools
// come out as 0 or 1.
template <class T>
requires std::is_integral_v<T>
void put(std::ostream& out, T v) { out << static_cast<long long>(v); }

// "op a b c": one call as the recording objects log it.
template <class... A>
std::string call(const char* op, A... args) {
  std::ostringstream out;
  out << op;
  ((out << ' ', put(out, args)), ...);
  return out.str();
}

// Stands in for a data set behind the C functions. Each operation logs its name and arguments, and
// those with a result then answer something fixed or worked out from the index, so a test can
// check both what went in and what came back.
class RecordingDataSet final : public zd::DataSet {
 public:
  std::vector<std::string> log;

  void setDataAlias(zd::DoubleArray d) override { log.push_back(call("setDataAlias", d)); }
  void setData(zd::DoubleArray d) override { log.push_back(call("setData", d)); }
  // The comma logs first and then yields the answer. This adds 0.5 and getPosition adds 0.75, so
  // the two cannot be mistaken for each other, and both fractions are exact in binary, which
  // allows comparison with ==.
  double getValue(int32_t i) override { return log.push_back(call("getValue", i)), i + 0.5; }
  double getPosition(int32_t i) override { return log.push_back(call("getPosition", i)), i + 0.75; }
  void setDataName(const char* n) override { log.push_back(call("setDataName", n)); }
  const char* getDataName() override { return log.push_back(call("getDataName")), "kept name"; }
  void setDataColor(int32_t c, int32_t e) override { log.push_back(call("setDataColor", c, e)); }
  int32_t getDataColor() override { return log.push_back(call("getDataColor")), 0x123456; }
  void setDataSymbol2(const char* f) override { log.push_back(call("setDataSymbol2", f)); }
  void setDataSymbol3(zd::DrawArea* a) override { log.push_back(call("setDataSymbol3", a)); }
  void setDataSymbol(int32_t s, int32_t z, int32_t f, int32_t e, int32_t w) override {
    log.push_back(call("setDataSymbol", s, z, f, e, w));
  }
  void setDataSymbol4(zd::IntArray p, int32_t z, int32_t f, int32_t e) override {
    log.push_back(call("setDataSymbol4", p, z, f, e));
  }
  void setSymbolOffset(int32_t x, int32_t y) override {
    log.push_back(call("setSymbolOffset", x, y));
  }
  const char* getLegendIcon() override { return log.push_back(call("getLegendIcon")), "icon"; }
  void setLineWidth(int32_t w) override { log.push_back(call("setLineWidth", w)); }
  void setDataLabelFormat(const char* f) override { log.push_back(call("setDataLabelFormat", f)); }
  zd::TextBox* setDataLabelStyle(const char* f, double s, int32_t c, double a) override {
    log.push_back(call("setDataLabelStyle", f, s, c, a));
    return labelStyle;
  }
  void setUseYAxis2(bool b) override { log.push_back(call("setUseYAxis2", b)); }
  void setUseYAxis(zd::Axis* a) override { log.push_back(call("setUseYAxis", a)); }
  zd::Axis* getUseYAxis() override { return log.push_back(call("getUseYAxis")), axis; }

  // These two are what setDataLabelStyle and getUseYAxis hand back. A test fills them with real
  // objects of the chart to see the same pointers come out of the library.
  zd::TextBox* labelStyle = nullptr;
  zd::Axis* axis = nullptr;
};

// A layer that logs the calls of the exported functions and answers the
// chart's own questions with nothing.
class RecordingLayer final : public zd::Layer {
 public:
  std::vector<std::string> log;
  RecordingDataSet dataSet;

  // Does nothing because the object is a member of the fixture; freeing it here would release
  // storage that the fixture destroys later.
  void destroy() override {}
  // This is deliberately not logged, nor are the other operations with empty bodies. The tests
  // compare the whole log, so a call made by the chart itself would appear as an extra entry.
  void setPlotRect(int32_t, int32_t, int32_t, int32_t, bool) override {}
  void set3D(int32_t d, int32_t g) override { log.push_back(call("set3D", d, g)); }
  void set3DDepths(int32_t, int32_t, int32_t, int32_t) override {}
  void setLineWidth(int32_t w) override { log.push_back(call("setLineWidth", w)); }
  void setBorderColor(int32_t c, int32_t e) override {
    log.push_back(call("setBorderColor", c, e));
  }
  void setLegend(int32_t o) override { log.push_back(call("setLegend", o)); }
  void setLegendOrder(int32_t d, int32_t l) override {
    log.push_back(call("setLegendOrder", d, l));
  }
  const char* getLegendIcon(int32_t ds) override {
    return log.push_back(call("getLegendIcon", ds)), "layer icon";
  }
  void moveFront(zd::Layer* o) override { log.push_back(call("moveFront", o)); }
  void moveBack(zd::Layer* o) override { log.push_back(call("moveBack", o)); }
  void setDataCombineMethod(int32_t m) override { log.push_back(call("setDataCombineMethod", m)); }
  // Answers null, unlike addDataSet below, which hands out the layer's one data set.
  zd::DataSet* addDataSetAlias(zd::DoubleArray d, int32_t c, const char* n) override {
    log.push_back(call("addDataSetAlias", d, c, n));
    return nullptr;
  }
  zd::DataSet* addDataSet(zd::DoubleArray d, int32_t c, const char* n) override {
    log.push_back(call("addDataSet", d, c, n));
    return &dataSet;
  }
  void addDataGroup(const char* n) override { log.push_back(call("addDataGroup", n)); }
  void addExtraField(zd::StringArray t) override { log.push_back(call("addExtraField", t)); }
  void addExtraField2(zd::DoubleArray v) override { log.push_back(call("addExtraField2", v)); }
  int32_t getLayerIndex() override { return 0; }
  // Only index 0 has a data set; everything else gives null, which lets a test see that the
  // library passes a null result through.
  zd::DataSet* getDataSet(int32_t i) override {
    log.push_back(call("getDataSet", i));
    return i == 0 ? &dataSet : nullptr;
  }
  zd::DataSet* getDataSetByZ(int32_t i) override {
    log.push_back(call("getDataSetByZ", i));
    return i == 0 ? &dataSet : nullptr;
  }
  int32_t getDataSetCount() override { return log.push_back(call("getDataSetCount")), 1; }
  void setUseYAxis2(bool b) override { log.push_back(call("setUseYAxis2", b)); }
  void setUseYAxis(zd::Axis* a) override { log.push_back(call("setUseYAxis", a)); }
  void setXData(zd::DoubleArray x) override { log.push_back(call("setXData", x)); }
  void setXData2(double lo, double hi) override { log.push_back(call("setXData2", lo, hi)); }
  double getXPosition(int32_t i) override {
    return log.push_back(call("getXPosition", i)), i + 0.25;
  }
  double getNearestXValue(double x) override {
    return log.push_back(call("getNearestXValue", x)), x + 0.125;
  }
  int32_t getXIndexOf(double x, double t) override {
    return log.push_back(call("getXIndexOf", x, t)), 31;
  }
  void alignLayer(zd::Layer* l, int32_t d) override { log.push_back(call("alignLayer", l, d)); }
  void setBaseLine(double v) override { log.push_back(call("setBaseLine", v)); }
  // The integer answers differ from function to function, 11 to 13 for coordinates and 21 to 23
  // for zone colours, so a C function wired to a neighbouring operation gives a wrong result as
  // well as a wrong log entry.
  int32_t getXCoor(double v) override { return log.push_back(call("getXCoor", v)), 11; }
  int32_t getYCoor(double v, bool p) override { return log.push_back(call("getYCoor", v, p)), 12; }
  int32_t getYCoor2(double v, zd::Axis* a) override {
    return log.push_back(call("getYCoor2", v, a)), 13;
  }
  int32_t xZoneColor(double t, int32_t b, int32_t a) override {
    return log.push_back(call("xZoneColor", t, b, a)), 21;
  }
  int32_t yZoneColor(double t, int32_t b, int32_t a, bool p) override {
    return log.push_back(call("yZoneColor", t, b, a, p)), 22;
  }
  int32_t yZoneColor2(double t, int32_t b, int32_t a, zd::Axis* x) override {
    return log.push_back(call("yZoneColor2", t, b, a, x)), 23;
  }
  const char* getImageCoor(int32_t ds, int32_t i, int32_t x, int32_t y) override {
    return log.push_back(call("getImageCoor", ds, i, x, y)), "coor";
  }
  const char* getImageCoor2(int32_t i, int32_t x, int32_t y) override {
    return log.push_back(call("getImageCoor2", i, x, y)), "coor2";
  }
  const char* getHTMLImageMap(const char* u, const char* q, const char* e, int32_t x,
                              int32_t y) override {
    return log.push_back(call("getHTMLImageMap", u, q, e, x, y)), "map";
  }
  void setHTMLImageMap(const char* u, const char* q, const char* e) override {
    log.push_back(call("setHTMLImageMap", u, q, e));
  }
  void setDataLabelFormat(const char* f) override { log.push_back(call("setDataLabelFormat", f)); }
  zd::TextBox* setDataLabelStyle(const char* f, double s, int32_t c, double a) override {
    return log.push_back(call("setDataLabelStyle", f, s, c, a)), nullptr;
  }
  void setAggregateLabelFormat(const char* f) override {
    log.push_back(call("setAggregateLabelFormat", f));
  }
  zd::TextBox* setAggregateLabelStyle(const char* f, double s, int32_t c, double a) override {
    return log.push_back(call("setAggregateLabelStyle", f, s, c, a)), nullptr;
  }
  zd::TextBox* addCustomDataLabel(int32_t ds, int32_t i, const char* l, const char* f, double s,
                                  int32_t c, double a) override {
    return log.push_back(call("addCustomDataLabel", ds, i, l, f, s, c, a)), nullptr;
  }
  zd::TextBox* addCustomAggregateLabel(int32_t i, const char* l, const char* f, double s,
                                       int32_t c, double a) override {
    return log.push_back(call("addCustomAggregateLabel", i, l, f, s, c, a)), nullptr;
  }
  zd::TextBox* addCustomGroupLabel(int32_t g, int32_t i, const char* l, const char* f, double s,
                                   int32_t c, double a) override {
    return log.push_back(call("addCustomGroupLabel", g, i, l, f, s, c, a)), nullptr;
  }
  // The layer reports no range at all, in x or in y, so it brings no data values to the scaling of
  // the axes.
  double getMinX() override { return ZUDORI_NO_VALUE; }
  double getMaxX() override { return ZUDORI_NO_VALUE; }
  double getMinPositiveX() override { return ZUDORI_NO_VALUE; }
  double getMaxNegativeX() override { return ZUDORI_NO_VALUE; }
  double getMinY(zd::Axis*) override { return ZUDORI_NO_VALUE; }
  double getMaxY(zd::Axis*) override { return ZUDORI_NO_VALUE; }
  double getMinPositiveY(zd::Axis*) override { return ZUDORI_NO_VALUE; }
  double getMaxNegativeY(zd::Axis*) override { return ZUDORI_NO_VALUE; }
  bool usesIndexX() override { return true; }
  bool isPercentageOn(zd::Axis*) override { return false; }
  int32_t getXDepthOffset() override { return 0; }
  int32_t getYDepthOffset() override { return 0; }
  int32_t getDataSetXOffset(int32_t) override { return 0; }
  double yValueToPixel(double, zd::Axis*) override { return 0; }
  double xValueToPixel(double) override { return 0; }
  void attach(int32_t, zd::XYChartImpl*, zd::DrawArea*, zd::ValueFormatter*) override {}
  zd::DataSet* addAcceleratedDataSet(zd::DataAccelerator*, const char*, int32_t, const char*) override {
    return nullptr;
  }
  std::string formatDataSetText(zd::FieldTemplate&, int32_t) override { return {}; }
  void prepareSymbols() override {}
  void renderSymbols() override {}
  void prepareData(int32_t) override {}
  void draw() override {}
  void paintLayer() override {}
  void paintOverlay() override {}
  void writeJsChartModel(zd::JsonWriter*) override {}
  int32_t resolveDynamicHotSpot(int32_t, zd::ImageMapHandler*, int32_t, int32_t) override {
    return -1;
  }
};

// The recording layers outlive the chart, which ends its layers through
// their destroy.
class ChartLayers : public XYChartApi {
 protected:
  // Members are destroyed in reverse order, so the chart declared after the layers goes first,
  // while they can still take its destroy calls. Moving the chart above them would break that. The
  // first three are added by addAll; d and e are for tests that add more later.
  RecordingLayer a, b, c, d, e;
  Chart chart{200, 200};

  void addAll() {
    // addLayer must hand back the layer it was given. A failed ASSERT leaves only this helper, not
    // the test that called it.
    for (RecordingLayer* layer : {&a, &b, &c}) ASSERT_EQ(chart.get()->addLayer(layer), layer);
  }
};

// Two numberings exist side by side. After a, b and c are added, getLayer counts a, b, c, while
// getLayerByZ counts from the bottom of the painting order and gives c, b, a.
TEST_F(ChartLayers, LayersAreFoundInTheOrderAddedAndInPaintingOrder) {
  addAll();
  EXPECT_EQ(CXYChart_getLayerCount(chart.get()), 3);
  const CLayer* added[] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(CXYChart_getLayer(chart.get(), i), added[i]) << i;
    // The first layer added is painted last, on top.
    EXPECT_EQ(CXYChart_getLayerByZ(chart.get(), i), added[2 - i]) << i;
  }
  // The indexes just outside both ends give null in either numbering.
  for (int i : {-1, 3}) {
    EXPECT_EQ(CXYChart_getLayer(chart.get(), i), nullptr) << i;
    EXPECT_EQ(CXYChart_getLayerByZ(chart.get(), i), nullptr) << i;
  }
}

// One exported function called, the one call it should make, and its result
// (0 for functions without one).
struct Forwarding {
  std::string expected;
  // One type serves all results: a double holds every 32-bit int exactly, and functions that
  // return a text report 1 when it matches.
  double result;
  std::function<double()> run;
};

void expectForwarding(const std::vector<Forwarding>& cases, std::vector<std::string>& log) {
  for (const Forwarding& c : cases) {
    // Clearing before each call means that the log must then hold exactly one entry, so a second
    // operation reached by the same function fails too. The entries of the last case stay in the
    // log afterwards.
    log.clear();
    EXPECT_EQ(c.run(), c.result) << c.expected;
    EXPECT_EQ(log, std::vector<std::string>{c.expected});
  }
}

// Layer 0 is a, so all the calls must end up in that object's log. The arguments within a case
// mostly differ from one another, so two passed on in the wrong order change the logged text.
TEST_F(ChartLayers, EachLayerFunctionReachesItsOperation) {
  addAll();
  CLayer* layer = CXYChart_getLayer(chart.get(), 0);
  CLayer* other = &b;
  CAxis* axis = CXYChart_yAxis2(chart.get());
  // These hold the same addresses in the form in which the log prints them.
  const void* otherId = other;
  const void* axisId = axis;
  // Being static, the arrays are used by the lambdas directly and not copied into each of them.
  // The log shows their contents, so the expected text is built from the same arrays.
  static const double values[] = {3, -1.5, 8};
  static const char* const texts[] = {"p", "q"};
  // A function without a result is followed by a comma and 0.0, which gives its lambda the double
  // that the table needs. The expected texts are made while the table is built, before any
  // function runs, so their own construction cannot disturb the log.
  const std::vector<Forwarding> cases = {
      {call("set3D", 4, 2), 0, [=] { return CLayer_set3D(layer, 4, 2), 0.0; }},
      {call("setLineWidth", 3), 0, [=] { return CLayer_setLineWidth(layer, 3), 0.0; }},
      {call("setBorderColor", 0x102030, 2), 0,
       [=] { return CLayer_setBorderColor(layer, 0x102030, 2), 0.0; }},
      {call("setLegend", 1), 0, [=] { return CLayer_setLegend(layer, 1), 0.0; }},
      {call("setLegendOrder", 2, 7), 0, [=] { return CLayer_setLegendOrder(layer, 2, 7), 0.0; }},
      {call("getLegendIcon", 3), 1,
       [=] { return double(std::strcmp(CLayer_getLegendIcon(layer, 3), "layer icon") == 0); }},
      {call("moveFront", otherId), 0, [=] { return CLayer_moveFront(layer, other), 0.0; }},
      {call("moveBack", otherId), 0, [=] { return CLayer_moveBack(layer, other), 0.0; }},
      {call("setDataCombineMethod", 4), 0,
       [=] { return CLayer_setDataCombineMethod(layer, 4), 0.0; }},
      {call("addDataGroup", "group"), 0, [=] { return CLayer_addDataGroup(layer, "group"), 0.0; }},
      {call("addExtraField", zd::StringArray(2, texts)), 0,
       [=] { return CLayer_addExtraField(layer, texts, 2), 0.0; }},
      {call("addExtraField2", zd::DoubleArray(3, values)), 0,
       [=] { return CLayer_addExtraField2(layer, values, 3), 0.0; }},
      {call("getDataSetCount"), 1, [=] { return double(CLayer_getDataSetCount(layer)); }},
      {call("setUseYAxis2", true), 0, [=] { return CLayer_setUseYAxis2(layer, true), 0.0; }},
      {call("setUseYAxis", axisId), 0, [=] { return CLayer_setUseYAxis(layer, axis), 0.0; }},
      {call("setXData", zd::DoubleArray(2, values)), 0,
       [=] { return CLayer_setXData(layer, values, 2), 0.0; }},
      // The count alone sets the length.
      {call("setXData", zd::DoubleArray()), 0,
       [=] { return CLayer_setXData(layer, values, 0), 0.0; }},
      {call("setXData2", -2.5, 9.0), 0, [=] { return CLayer_setXData2(layer, -2.5, 9), 0.0; }},
      {call("getXPosition", 4), 4.25, [=] { return CLayer_getXPosition(layer, 4); }},
      {call("getNearestXValue", 12.5), 12.625, [=] { return CLayer_getNearestXValue(layer, 12.5); }},
      {call("getXIndexOf", 3.5, 0.25), 31,
       [=] { return double(CLayer_getXIndexOf(layer, 3.5, 0.25)); }},
      {call("alignLayer", otherId, 1), 0, [=] { return CLayer_alignLayer(layer, other, 1), 0.0; }},
      {call("setBaseLine", 1.25), 0, [=] { return CLayer_setBaseLine(layer, 1.25), 0.0; }},
      {call("getXCoor", 2.5), 11, [=] { return double(CLayer_getXCoor(layer, 2.5)); }},
      {call("getYCoor", 3.5, false), 12,
       [=] { return double(CLayer_getYCoor(layer, 3.5, false)); }},
      {call("getYCoor2", 4.5, axisId), 13,
       [=] { return double(CLayer_getYCoor2(layer, 4.5, axis)); }},
      {call("xZoneColor", 5.0, 0x111111, 0x222222), 21,
       [=] { return double(CLayer_xZoneColor(layer, 5, 0x111111, 0x222222)); }},
      {call("yZoneColor", 6.0, 0x333333, 0x444444, true), 22,
       [=] { return double(CLayer_yZoneColor(layer, 6, 0x333333, 0x444444, true)); }},
      {call("yZoneColor2", 7.0, 0x555555, 0x666666, axisId), 23,
       [=] { return double(CLayer_yZoneColor2(layer, 7, 0x555555, 0x666666, axis)); }},
      {call("getImageCoor", 1, 2, 3, 4), 1,
       [=] { return double(std::strcmp(CLayer_getImageCoor(layer, 1, 2, 3, 4), "coor") == 0); }},
      {call("getImageCoor2", 2, 3, 4), 1,
       [=] { return double(std::strcmp(CLayer_getImageCoor2(layer, 2, 3, 4), "coor2") == 0); }},
      {call("getHTMLImageMap", "u", "q", "e", 5, 6), 1,
       [=] {
         return double(std::strcmp(CLayer_getHTMLImageMap(layer, "u", "q", "e", 5, 6), "map") == 0);
       }},
      {call("setHTMLImageMap", "u", "q", "e"), 0,
       [=] { return CLayer_setHTMLImageMap(layer, "u", "q", "e"), 0.0; }},
  };
  expectForwarding(cases, a.log);
}

// The library must hand out the layer's own data set pointer, whichever way it is asked for, and
// must pass on null for the indexes 1 and -1.
TEST_F(ChartLayers, DataSetsComeFromTheirLayer) {
  addAll();
  CLayer* layer = CXYChart_getLayer(chart.get(), 0);
  const double values[] = {4, 5, 6};
  CDataSet* dataSet = CLayer_addDataSet(layer, values, 3, 0x00AA00, "three");
  EXPECT_EQ(dataSet, &a.dataSet);
  EXPECT_EQ(CLayer_getDataSet(layer, 0), dataSet);
  EXPECT_EQ(CLayer_getDataSetByZ(layer, 0), dataSet);
  EXPECT_EQ(CLayer_getDataSet(layer, 1), nullptr);
  EXPECT_EQ(CLayer_getDataSetByZ(layer, -1), nullptr);
  // The log was not cleared beforehand, so this also shows that adding the layer and looking it up
  // left no entry. The five calls must appear in the order they were made.
  EXPECT_EQ(a.log, (std::vector<std::string>{
                       call("addDataSet", zd::DoubleArray(3, values), 0x00AA00, "three"),
                       call("getDataSet", 0), call("getDataSetByZ", 0), call("getDataSet", 1),
                       call("getDataSetByZ", -1)}));
}

// The same table method as for layers, but watching the log of the data set. Functions that return
// a pointer, and the name getter, are checked separately below because their order in a shared log
// is compared as well.
TEST_F(ChartLayers, EachDataSetFunctionReachesItsOperation) {
  addAll();
  RecordingDataSet& recorded = a.dataSet;
  CDataSet* dataSet = &recorded;
  CAxis* axis = CXYChart_yAxis(chart.get());
  CDrawArea* image = CBaseChart_getDrawArea(chart.base());
  // Set before the table is built, so that getUseYAxis later has a real axis of this chart to
  // return.
  recorded.axis = axis;
  const void* axisId = axis;
  const void* imageId = image;
  static const double values[] = {1, 2, 4, 8};
  static const int polygon[] = {-500, 0, 0, 1000, 500, 0};
  const std::vector<Forwarding> cases = {
      {call("setData", zd::DoubleArray(4, values)), 0,
       [=] { return CDataSet_setData(dataSet, values, 4), 0.0; }},
      {call("getValue", 2), 2.5, [=] { return CDataSet_getValue(dataSet, 2); }},
      {call("getPosition", 3), 3.75, [=] { return CDataSet_getPosition(dataSet, 3); }},
      {call("setDataName", "name"), 0, [=] { return CDataSet_setDataName(dataSet, "name"), 0.0; }},
      {call("setDataColor", 0x445566, 0x778899), 0,
       [=] { return CDataSet_setDataColor(dataSet, 0x445566, 0x778899), 0.0; }},
      {call("getDataColor"), 0x123456, [=] { return double(CDataSet_getDataColor(dataSet)); }},
      {call("setDataSymbol2", "symbol.png"), 0,
       [=] { return CDataSet_setDataSymbol2(dataSet, "symbol.png"), 0.0; }},
      {call("setDataSymbol3", imageId), 0,
       [=] { return CDataSet_setDataSymbol3(dataSet, image), 0.0; }},
      {call("setDataSymbol", 3, 9, 0x0000FF, 0xFF0000, 2), 0,
       [=] { return CDataSet_setDataSymbol(dataSet, 3, 9, 0x0000FF, 0xFF0000, 2), 0.0; }},
      {call("setDataSymbol4", zd::IntArray(6, polygon), 11, 0x00FF00, 0x000080), 0,
       [=] { return CDataSet_setDataSymbol4(dataSet, polygon, 6, 11, 0x00FF00, 0x000080), 0.0; }},
      {call("setSymbolOffset", -3, 4), 0,
       [=] { return CDataSet_setSymbolOffset(dataSet, -3, 4), 0.0; }},
      {call("getLegendIcon"), 1,
       [=] { return double(std::strcmp(CDataSet_getLegendIcon(dataSet), "icon") == 0); }},
      {call("setLineWidth", 5), 0, [=] { return CDataSet_setLineWidth(dataSet, 5), 0.0; }},
      {call("setDataLabelFormat", "{value}"), 0,
       [=] { return CDataSet_setDataLabelFormat(dataSet, "{value}"), 0.0; }},
      {call("setUseYAxis2", false), 0, [=] { return CDataSet_setUseYAxis2(dataSet, false), 0.0; }},
      {call("setUseYAxis", axisId), 0, [=] { return CDataSet_setUseYAxis(dataSet, axis), 0.0; }},
  };
  expectForwarding(cases, recorded.log);

  // The functions that hand back a text or a handle.
  zd::TextBox* style = CBaseChart_addText(chart.base(), 0, 0, "style", "", 8, 0, 7, 0, false);
  recorded.labelStyle = style;
  // The last case of the table left its entry behind, and the comparison below covers the whole
  // log.
  recorded.log.clear();
  // The int 45 becomes a double at the call, so the entry matches the 45.0 in the expected text;
  // both are written as 45.
  EXPECT_EQ(CDataSet_setDataLabelStyle(dataSet, "bold", 9.5, 0x202020, 45), style);
  EXPECT_STREQ(CDataSet_getDataName(dataSet), "kept name");
  EXPECT_EQ(CDataSet_getUseYAxis(dataSet), axis);
  EXPECT_EQ(recorded.log,
            (std::vector<std::string>{call("setDataLabelStyle", "bold", 9.5, 0x202020, 45.0),
                                      call("getDataName"), call("getUseYAxis")}));
}

// The grid stays just over the layer it was moved before: layers added later
// go in above the grid, so above that layer, not to the bottom.
TEST_F(ChartLayers, LayersAddedAfterMovingTheGridGoAboveIt) {
  addAll();
  CPlotArea* plot = CXYChart_getPlotArea(chart.get());
  // With a, b and c added, the order from the bottom is c, b, a. The grid now belongs just above
  // c.
  CPlotArea_moveGridBefore(plot, CXYChart_getLayerByZ(chart.get(), 0));  // c, the bottom
  ASSERT_EQ(chart.get()->addLayer(&d), &d);
  // The new layer d goes in directly above the grid, which makes the order c, d, b, a. Without the
  // move it would have become the bottom layer itself, as each layer added in addAll did.
  EXPECT_EQ(CXYChart_getLayerByZ(chart.get(), 0), &c);
  EXPECT_EQ(CXYChart_getLayerByZ(chart.get(), 1), &d);
  // Null takes the grid off its place above c, so the next layer goes to the bottom again: e, c,
  // d, b, a.
  CPlotArea_moveGridBefore(plot, nullptr);
  ASSERT_EQ(chart.get()->addLayer(&e), &e);
  EXPECT_EQ(CXYChart_getLayerByZ(chart.get(), 0), &e);
  // The order of adding is untouched by the grid: e is the fifth layer added and so has index 4,
  // although it is painted first.
  EXPECT_EQ(CXYChart_getLayer(chart.get(), 4), &e);
}

}  // namespace
