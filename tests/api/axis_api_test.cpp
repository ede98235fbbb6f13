// Axes and their marks through the shared library as a caller uses them: an
// XY chart's axes from CXYChart_xAxis and CXYChart_yAxis, their scales,
// labels and ticks, the marks CAxis_addMark makes and the CMark_ and
// CTextBox_ functions that style them, the thickness the layout gives an
// axis, and the image maps of a drawn axis. What a function reached is read
// back through the C functions, the chart's drawing (its KVG recording) and
// the axis operations behind the handle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "axis/axis.h"
#include "draw/line_obj.h"
#include "support/html_text.h"
#include "zudori/zudori.h"
#include "api/axis_ticks.h"
#include "support/kvg_records.h"

namespace {

// Tests build a chart, set its plot area and scales, then lay it out or render it before reading
// anything that depends on pixels. Results come back by three routes: ticks, labels and
// coordinates through the C functions, the drawing as a list of KVG records searched by name,
// colour and position, and image maps parsed into areas. Each case makes a fresh chart, so no
// setting carries over to the next. This constant is the colour the tests pass where a part is to
// stay invisible.
constexpr int kNone = static_cast<int>(0xFF000000u);

// Owns the chart handle and destroys it through its base view, also when a failed ASSERT leaves
// the test early. Copying is deleted because two owners would destroy the same handle twice.
class Chart {
 public:
  Chart(int width, int height) : xy_(CXYChart_create(width, height, 0xFFFFFF, kNone, 0)) {}
  ~Chart() { CBaseChart_destroy(XYChart2BaseChart(xy_)); }
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;
  CXYChart* get() const { return xy_; }
  CBaseChart* base() const { return XYChart2BaseChart(xy_); }
  CAxis* x() const { return CXYChart_xAxis(xy_); }
  CAxis* y() const { return CXYChart_yAxis(xy_); }
  // Renders the chart once, so that its axes are laid out and painted.
  void draw() const {
    const char* data = nullptr;
    int length = 0;
    // A failed ASSERT returns from draw() only; the calling test goes on with its next statement.
    ASSERT_TRUE(CBaseChart_makeChart2(base(), 0, &data, &length));
    ASSERT_GT(length, 0);
  }

 private:
  CXYChart* xy_;
};


// One <area> tag of an image map: its coordinates and its href.
struct Area {
  // Holds x and y alternately. The four functions below index entries 0 to 3 unchecked, so a test
  // must first assert that there are four. They take the smaller or larger of two entries because
  // the corners may come in either order.
  std::vector<int> coords;
  std::string href;
  int minX() const { return std::min(coords[0], coords[2]); }
  int maxX() const { return std::max(coords[0], coords[2]); }
  int minY() const { return std::min(coords[1], coords[3]); }
  int maxY() const { return std::max(coords[1], coords[3]); }
};

// Returns the decoded text between the quotes after name=, or an empty string when the tag has no
// such attribute. A missing attribute and an empty one therefore look the same to the caller.
std::string attribute(const std::string& tag, const char* name) {
  const std::string key = std::string(name) + "=\"";
  const size_t at = tag.find(key);
  if (at == std::string::npos) return {};
  const size_t start = at + key.size();
  return zd::test::decodeHtml(tag.substr(start, tag.find('"', start) - start));
}

// Turns the map text into Area values that no longer depend on the library's string, so the result
// of one call can be compared with that of a later one. A null map gives an empty list. Each tag
// is cut out before its attributes are decoded, so an encoded > inside an href does not end it.
std::vector<Area> areas(const char* map) {
  std::vector<Area> result;
  if (!map) return result;
  const std::string text = map;
  for (size_t at = text.find("<area"); at != std::string::npos; at = text.find("<area", at + 1)) {
    const std::string tag = text.substr(at, text.find('>', at) - at);
    Area area;
    const std::string coords = attribute(tag, "coords");
    // For "12,34" strtol stops at the comma, p steps over it, and the second round reads 34 up to
    // the terminator. Text that is no number leaves end at p; without the break the loop would
    // never advance.
    for (const char* p = coords.c_str(); *p;) {
      char* end = nullptr;
      const long v = std::strtol(p, &end, 10);
      if (end == p) break;
      area.coords.push_back(static_cast<int>(v));
      p = (*end == ',') ? end + 1 : end;
    }
    area.href = attribute(tag, "href");
    result.push_back(area);
  }
  return result;
}

// The font directory is set before every test, since the charts draw and measure texts in fonts
// that are looked up there.
class AxisApi : public ::testing::Test {
 protected:
  void SetUp() override { ZUdori_setFontSearchPath(ZUDORI_TEST_FONTS); }
};

// --- scales, labels, ticks ----------------------------------------------------

TEST_F(AxisApi, FixedScalesGiveTheirLimitsAndSteps) {
  enum Kind { kLinear, kLog, kDate };
  const double day = 86400;
  const double t0 = ZUdori_chartTime(2024, 3, 1, 0, 0, 0);
  struct Case {
    Kind kind;
    double lower, upper, step;
  };
  // The second log case starts off the powers of ten: its ticks are 2, 20, 200 and 2000, multiples
  // of the lower limit and not round decades.
  const Case cases[] = {{kLinear, 0, 100, 20}, {kLinear, -50, 50, 25}, {kLinear, 0.5, 2, 0.5},
                        {kLog, 1, 10000, 10},  {kLog, 2, 2000, 10},    {kDate, t0, t0 + 6 * day, day}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " from " << c.lower << " to " << c.upper);
    Chart chart(300, 200);
    CXYChart_setPlotArea(chart.get(), 50, 20, 200, 150, 0xFFFFFF, -1, -1, 0xC0C0C0, -1);
    CAxis* y = chart.y();
    if (c.kind == kLinear) CAxis_setLinearScale(y, c.lower, c.upper, c.step, 0);
    if (c.kind == kLog) CAxis_setLogScale(y, c.lower, c.upper, c.step, 0);
    if (c.kind == kDate) CAxis_setDateScale(y, c.lower, c.upper, c.step, 0);
    // The layout brings the scale into effect without rendering the chart; the limits and ticks
    // are read after it.
    CXYChart_layoutAxes(chart.get());
    EXPECT_DOUBLE_EQ(CAxis_getMinValue(y), c.lower);
    EXPECT_DOUBLE_EQ(CAxis_getMaxValue(y), c.upper);
    std::vector<double> expected;
    // The expected ticks are built by repeated adding or, for a log scale, multiplying. The margin
    // of a billionth of the upper limit keeps the last tick when rounding carries v slightly past
    // it.
    for (double v = c.lower; v <= c.upper + std::fabs(c.upper) * 1e-9;
         v = c.kind == kLog ? v * c.step : v + c.step)
      expected.push_back(v);
    const std::vector<double> got = ticks(y);
    ASSERT_EQ(got.size(), expected.size());
    // The tolerance is relative, so it shrinks to nothing at a tick of 0, which must be exact.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], std::fabs(expected[i]) * 1e-9);
  }
}

TEST_F(AxisApi, GetTicksWritesTheDataThenTheCountAndSkipsNullOutParameters) {
  Chart chart(300, 200);
  CAxis* x = chart.x();
  CAxis_setLinearScale(x, 10, 40, 10, 0);
  CXYChart_layoutAxes(chart.get());
  const double* data = nullptr;
  // Neither start value can be a real result, so a function that leaves an out-parameter alone is
  // noticed.
  int count = -1;
  CAxis_getTicks(x, &data, &count);
  ASSERT_EQ(count, 4);
  ASSERT_NE(data, nullptr);
  for (int i = 0; i < count; ++i) EXPECT_DOUBLE_EQ(data[i], 10.0 * (i + 1));
  // Either pointer may be null, and the other one is still filled in.
  int countOnly = -1;
  CAxis_getTicks(x, nullptr, &countOnly);
  EXPECT_EQ(countOnly, count);
  const double* dataOnly = nullptr;
  CAxis_getTicks(x, &dataOnly, nullptr);
  ASSERT_NE(dataOnly, nullptr);
  EXPECT_DOUBLE_EQ(dataOnly[0], 10.0);
}

TEST_F(AxisApi, LabelScalesHoldTheirTextsAtTheirPositions) {
  const char* const names[] = {"Jan", "Feb", "Mar", "Apr"};
  const int n = static_cast<int>(std::size(names));
  Chart chart(300, 200);
  CAxis* x = chart.x();
  // The style box is fetched before the labels exist. CAxis_setLabels must hand back the same box,
  // so a style set earlier stays in force for labels added afterwards.
  CTextBox* style = CAxis_setLabelStyle(x, "", 9, 0x000000, 0);
  EXPECT_EQ(CAxis_setLabels(x, names, n), style);
  CXYChart_layoutAxes(chart.get());
  const std::vector<double> got = ticks(x);
  ASSERT_EQ(got.size(), std::size(names));
  for (int i = 0; i < n; ++i) {
    EXPECT_DOUBLE_EQ(got[static_cast<size_t>(i)], i);
    const char* label = CAxis_getLabel(x, i);
    ASSERT_NE(label, nullptr) << i;
    EXPECT_STREQ(label, names[i]);
  }
  // Labels sit at the whole values 0 to 3. A value between two of them has no label, and the
  // nearest one is not returned in its place.
  EXPECT_EQ(CAxis_getLabel(x, 1.5), nullptr);

  CAxis* y = chart.y();
  const char* const spread[] = {"low", "mid", "high"};
  // Three texts spread evenly over 0 to 10 land on 0, 5 and 10. The label added at 7.5 joins them
  // without moving them or the limits.
  CAxis_setLinearScale2(y, 0, 10, spread, 3);
  CAxis_addLabel(y, 7.5, "seven");
  CXYChart_layoutAxes(chart.get());
  EXPECT_DOUBLE_EQ(CAxis_getMinValue(y), 0);
  EXPECT_DOUBLE_EQ(CAxis_getMaxValue(y), 10);
  const struct {
    double value;
    const char* text;
  } labels[] = {{0, "low"}, {5, "mid"}, {10, "high"}, {7.5, "seven"}};
  for (const auto& l : labels) {
    const char* text = CAxis_getLabel(y, l.value);
    ASSERT_NE(text, nullptr) << l.value;
    EXPECT_STREQ(text, l.text);
  }
}

// --- marks --------------------------------------------------------------------

// One record of a chart's drawing as its KVG text prints it.
using Record = zd::test::KvgRecord;

// Renders the chart anew on each call, so every setting must be made before it. A failed render
// gives an empty list, in which find() returns -1.
std::vector<Record> drawing(const Chart& chart) {
  const char* data = nullptr;
  int length = 0;
  if (!CBaseChart_makeChart2(chart.base(), 8, &data, &length) || !data) return {};
  return zd::test::parseKvgRecords(std::string(data, static_cast<size_t>(length)));
}

// Index of the first record satisfying pred, or -1.
template <class Pred>
int find(const std::vector<Record>& records, Pred pred) {
  for (size_t i = 0; i < records.size(); ++i)
    if (pred(records[i])) return static_cast<int>(i);
  return -1;
}

// The arguments of a Line are x1, y1, x2, y2, colour and width. The count is tested before the
// colour is read, so a shorter record is rejected without indexing past its end.
bool isLine(const Record& r, long color) { return r.name == "Line" && r.args.size() == 6 && r.color(4) == color; }
// The record keeps the quotes around its text, so they are added for the comparison. The match is
// on the whole text: "1" does not find "10".
bool isText(const Record& r, const char* text) {
  return r.name == "Text" && !r.args.empty() && r.args[0] == std::string("\"") + text + "\"";
}

// A fixed scale walks from its lower limit to its upper one whichever sign
// its step was given: each such scale draws a label and a grid line at every
// tick.
TEST_F(AxisApi, FixedScalesTickTowardsTheUpperLimitWhateverTheStepsSign) {
  enum Kind { kLinear, kLog, kDate };
  const double day = 86400;
  const double t0 = ZUdori_chartTime(2024, 3, 1, 0, 0, 0);
  const int grid = 0xC0C0C0;
  struct Case {
    const char* name;
    Kind kind;
    double lower, upper, step;
    std::vector<double> ticks;  // as CAxis_getTicks reports them, ascending
    std::vector<const char*> labels;
  };
  const std::vector<double> decades = {0, 10, 20, 30, 40};
  const std::vector<const char*> decadeLabels = {"0", "10", "20", "30", "40"};
  const std::vector<double> logTicks = {1, 10, 100, 1000};
  const std::vector<const char*> logLabels = {"1", "10", "100", "1000"};
  const std::vector<double> days = {t0, t0 + day, t0 + 2 * day, t0 + 3 * day};
  const std::vector<const char*> dayLabels = {"1", "2", "3", "4"};
  // A reversed scale has its larger limit as lower. The cases pair both directions with steps of
  // either sign; for a log scale the factor 0.1 is the counterpart of a negative step. The ticks
  // and labels they expect are the same ascending lists.
  const Case cases[] = {
      {"linear down, step up", kLinear, 40, 0, 10, decades, decadeLabels},
      {"linear down, step down", kLinear, 40, 0, -10, decades, decadeLabels},
      {"linear up, step down", kLinear, 0, 40, -10, decades, decadeLabels},
      {"log down, factor up", kLog, 1000, 1, 10, logTicks, logLabels},
      {"log down, factor down", kLog, 1000, 1, 0.1, logTicks, logLabels},
      {"log up, factor down", kLog, 1, 1000, 0.1, logTicks, logLabels},
      {"date down, step up", kDate, t0 + 3 * day, t0, day, days, dayLabels},
      {"date down, step down", kDate, t0 + 3 * day, t0, -day, days, dayLabels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chart chart(300, 200);
    CXYChart_setPlotArea(chart.get(), 50, 20, 200, 150, 0xFFFFFF, -1, -1, grid, -1);
    CAxis* y = chart.y();
    if (c.kind == kLinear) CAxis_setLinearScale(y, c.lower, c.upper, c.step, 0);
    if (c.kind == kLog) CAxis_setLogScale(y, c.lower, c.upper, c.step, 0);
    if (c.kind == kDate) {
      CAxis_setDateScale(y, c.lower, c.upper, c.step, 0);
      // The day of the month alone makes the texts predictable: four days from 1 March read 1 to
      // 4.
      CAxis_setLabelFormat(y, "{value|d}");
    }
    const std::vector<Record> records = drawing(chart);
    // The limits come back as they were given, not sorted. For "linear down" the minimum reads 40
    // and the maximum 0, although the ticks are reported in ascending order.
    EXPECT_DOUBLE_EQ(CAxis_getMinValue(y), c.lower);
    EXPECT_DOUBLE_EQ(CAxis_getMaxValue(y), c.upper);
    const std::vector<double> got = ticks(y);
    ASSERT_EQ(got.size(), c.ticks.size());
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], c.ticks[i], std::fabs(c.ticks[i]) * 1e-9) << i;
    // The label of every tick is drawn, and the labels climb the axis from
    // the lower limit at its foot.
    int lastTop = 1 << 30;
    for (size_t i = 0; i < c.labels.size(); ++i) {
      // The labels are listed by ascending value, but on a reversed scale the largest stands at
      // the foot. With five labels i = 0 then picks index 4, "40". Each further label must have a
      // smaller top, as pixels count downwards.
      const size_t k = c.lower > c.upper ? c.labels.size() - 1 - i : i;
      const int at = find(records, [&](const Record& r) { return isText(r, c.labels[k]); });
      ASSERT_GE(at, 0) << c.labels[k];
      const int top = records[static_cast<size_t>(at)].integer(4);
      EXPECT_LT(top, lastTop) << c.labels[k];
      lastTop = top;
    }
    // One horizontal grid line a tick.
    int gridLines = 0;
    // Comparing the two y values leaves out vertical lines of the same colour. Ticks at both
    // limits count too, so 0 to 40 in tens needs five lines.
    for (const Record& r : records)
      if (isLine(r, grid) && r.integer(1) == r.integer(3)) ++gridLines;
    EXPECT_EQ(gridLines, static_cast<int>(c.ticks.size()));
  }
}

// A chart whose y axis runs 0 ... 100 over a plot from (50, 20) to (250, 170)
// with one mark at 40.
struct MarkedChart {
  // Declared before mark and so built first: the constructor body needs a live chart to add the
  // mark to. The struct destroys only the chart and never frees the mark itself.
  Chart chart{300, 200};
  CMark* mark = nullptr;
  MarkedChart(int lineColor, const char* text) {
    // The grid colour is kNone, so grid lines do not mix with the lines of the mark that the tests
    // search for.
    CXYChart_setPlotArea(chart.get(), 50, 20, 200, 150, 0xFFFFFF, -1, -1, kNone, -1);
    CAxis_setLinearScale(chart.y(), 0, 100, 20, 0);
    // A constructor cannot use ASSERT, so the tests check this pointer for null before they use
    // it.
    mark = CAxis_addMark(chart.y(), 40, lineColor, text, "", 9);
  }
};

TEST_F(AxisApi, AddMarkMakesMarksOfTheAxisDrawnAtTheirValues) {
  struct Case {
    double value;
    int color;
    const char* text;
  };
  const Case cases[] = {{25, 0xFF0000, "limit"}, {62.5, 0x00A000, "goal"}, {90, 0x123456, "top"}};
  MarkedChart m(0x0000FF, "first");
  CAxis* y = m.chart.y();
  ASSERT_NE(m.mark, nullptr);
  // Marks are numbered in the order they were added. The one from MarkedChart holds index 0, which
  // is why those made below are looked up at i + 1, and the index after the last gives null.
  EXPECT_EQ(y->getMark(0), m.mark);
  std::vector<CMark*> made;
  for (const Case& c : cases) made.push_back(CAxis_addMark(y, c.value, c.color, c.text, "", 9));
  for (size_t i = 0; i < made.size(); ++i) {
    ASSERT_NE(made[i], nullptr) << i;
    EXPECT_EQ(y->getMark(static_cast<int32_t>(i + 1)), made[i]) << i;
  }
  EXPECT_EQ(y->getMark(static_cast<int32_t>(made.size() + 1)), nullptr);
  // The first mark moves; every mark is a line across the plot at its value.
  CMark_setValue(m.mark, 10);
  CMark_setLineWidth(m.mark, 2);
  const std::vector<Record> records = drawing(m.chart);
  // Asks for a flat line from x = 50 to x = 250, the full width of the plot. Colour alone would
  // not do, because the short tick beside the axis can have the same one.
  auto lineAt = [&](long color) {
    return find(records, [color](const Record& r) {
      return isLine(r, color) && r.integer(1) == r.integer(3) && r.integer(0) == 50 && r.integer(2) == 250;
    });
  };
  const int first = lineAt(0x0000FF);
  ASSERT_GE(first, 0);
  // The expected row is asked from the chart, not computed. Over 150 pixels the value 25 lies 37.5
  // pixels above the foot, and the test should not depend on how such a half is rounded.
  EXPECT_EQ(records[static_cast<size_t>(first)].integer(1), CXYChart_getYCoor(m.chart.get(), 10, nullptr));
  EXPECT_EQ(records[static_cast<size_t>(first)].integer(5), 2);
  EXPECT_GE(find(records, [](const Record& r) { return isText(r, "first"); }), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int line = lineAt(c.color);
    ASSERT_GE(line, 0);
    EXPECT_EQ(records[static_cast<size_t>(line)].integer(1), CXYChart_getYCoor(m.chart.get(), c.value, nullptr));
    EXPECT_EQ(records[static_cast<size_t>(line)].integer(5), 1);
    const int label = find(records, [&](const Record& r) { return isText(r, c.text); });
    ASSERT_GE(label, 0);
    // The last argument of a Text record is its colour. With no colour of its own the label takes
    // that of the line.
    EXPECT_EQ(records[static_cast<size_t>(label)].color(records[static_cast<size_t>(label)].args.size() - 1), c.color);
  }
}

TEST_F(AxisApi, MarkColoursReachLineLabelAndTick) {
  const int lineColor = 0x112233;
  struct Case {
    int textColor, tickColor;
    long wantText, wantTick;
  };
  // For the text and the tick -1 means the line's colour. The four cases set both, neither and
  // each one alone, so a mix-up between the two arguments shows.
  const Case cases[] = {{-1, -1, lineColor, lineColor},
                        {0x445566, 0x778899, 0x445566, 0x778899},
                        {0x445566, -1, 0x445566, lineColor},
                        {-1, 0x778899, lineColor, 0x778899}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.textColor << " " << c.tickColor);
    MarkedChart m(0xFF0000, "m");
    ASSERT_NE(m.mark, nullptr);
    CMark_setMarkColor(m.mark, lineColor, c.textColor, c.tickColor);
    const std::vector<Record> records = drawing(m.chart);
    const int label = find(records, [](const Record& r) { return isText(r, "m"); });
    ASSERT_GE(label, 0);
    EXPECT_EQ(records[static_cast<size_t>(label)].color(records[static_cast<size_t>(label)].args.size() - 1),
              c.wantText);
    // The plot line spans the plot; the tick beside the axis is short.
    EXPECT_GE(find(records, [&](const Record& r) { return isLine(r, lineColor) && r.integer(2) - r.integer(0) == 200; }), 0);
    // When the tick has the line's colour, only its length tells the two apart. The absolute value
    // is taken because a tick may be drawn in either direction.
    EXPECT_GE(find(records, [&](const Record& r) {
                return isLine(r, c.wantTick) && std::abs(r.integer(2) - r.integer(0)) < 200;
              }),
              0);
  }
}

TEST_F(AxisApi, InvisibleColourAndZeroWidthDropTheirPartsOfAMark) {
  {
    MarkedChart m(0xFF0000, "label");
    ASSERT_NE(m.mark, nullptr);
    // Only the label is dropped. Finding the line as well shows that the missing text is not due
    // to an empty drawing.
    CMark_setMarkColor(m.mark, 0xFF0000, kNone, -1);
    const std::vector<Record> records = drawing(m.chart);
    EXPECT_LT(find(records, [](const Record& r) { return isText(r, "label"); }), 0);
    EXPECT_GE(find(records, [](const Record& r) { return isLine(r, 0xFF0000); }), 0);
  }
  {
    MarkedChart m(0xFF0000, "label");
    ASSERT_NE(m.mark, nullptr);
    CMark_setLineWidth(m.mark, 0);
    const std::vector<Record> records = drawing(m.chart);
    EXPECT_GE(find(records, [](const Record& r) { return isText(r, "label"); }), 0);
    // This search accepts a line of any length, so width 0 has to remove the tick beside the axis
    // along with the line across the plot. The label stays.
    EXPECT_LT(find(records, [](const Record& r) { return isLine(r, 0xFF0000); }), 0);
  }
  {
    // Outside the axis range nothing of the mark is drawn.
    MarkedChart m(0xFF0000, "label");
    ASSERT_NE(m.mark, nullptr);
    // 250 lies outside the fixed scale of 0 to 100. The scale is not widened to take the mark in.
    CMark_setValue(m.mark, 250);
    const std::vector<Record> records = drawing(m.chart);
    EXPECT_LT(find(records, [](const Record& r) { return isText(r, "label"); }), 0);
    EXPECT_LT(find(records, [](const Record& r) { return isLine(r, 0xFF0000); }), 0);
  }
}

TEST_F(AxisApi, DrawOnTopPutsTheLineAfterThePlotBorder) {
  for (bool onTop : {true, false}) {
    SCOPED_TRACE(onTop);
    MarkedChart m(0xFF0000, "m");
    ASSERT_NE(m.mark, nullptr);
    CMark_setDrawOnTop(m.mark, onTop);
    const std::vector<Record> records = drawing(m.chart);
    const int line = find(records, [](const Record& r) { return isLine(r, 0xFF0000) && r.integer(2) - r.integer(0) == 200; });
    // The border is the plot rectangle with an edge and no fill.
    const int border = find(records, [](const Record& r) {
      return r.name == "RoundedRect" && r.args.size() == 7 && r.color(5) != -1 && r.color(6) == -1;
    });
    ASSERT_GE(line, 0);
    ASSERT_GE(border, 0);
    // Records stand in drawing order, so a larger index means painted later and on top. Comparing
    // with onTop checks both settings: with false the line must come before the border.
    EXPECT_EQ(line > border, onTop);
  }
}

TEST_F(AxisApi, TheTextBoxViewOfAMarkStylesItsLabel) {
  EXPECT_EQ(Mark2TextBox(nullptr), nullptr);
  const int tick = 0x00A0A0;
  struct Case {
    std::vector<int> alignments;
    bool wantTick;
  };
  // A label placed beside the axis comes with a tick there; one given an
  // alignment sits on the line and has none, until -1 makes it automatic.
  const Case cases[] = {{{}, true}, {{5}, false}, {{5, -1}, true}, {{7, 3}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignments.size());
    MarkedChart m(0xFF0000, "before");
    ASSERT_NE(m.mark, nullptr);
    // The tick gets a colour used by nothing else here, so one colour search decides whether it
    // was drawn. The -1 gives the label the line's red, which the font colour set below must
    // replace.
    CMark_setMarkColor(m.mark, 0xFF0000, -1, tick);
    CTextBox* label = Mark2TextBox(m.mark);
    ASSERT_NE(label, nullptr);
    CTextBox_setFontColor(label, 0x00C000);
    CTextBox_setText(label, "after");
    // Alignments are applied one after another and the last one counts: 5 then -1 ends as
    // automatic with a tick, 7 then 3 stays on the line without one.
    for (int a : c.alignments) CTextBox_setAlignment(label, a);
    const std::vector<Record> records = drawing(m.chart);
    const int text = find(records, [](const Record& r) { return isText(r, "after"); });
    ASSERT_GE(text, 0);
    EXPECT_EQ(records[static_cast<size_t>(text)].color(records[static_cast<size_t>(text)].args.size() - 1),
              0x00C000);
    EXPECT_EQ(find(records, [](const Record& r) { return isLine(r, tick); }) >= 0, c.wantTick);
  }
}

TEST_F(AxisApi, AMarksLineIsFlatAtItsPixelOnTheAxis) {
  Chart chart(300, 200);
  CXYChart_setPlotArea(chart.get(), 50, 20, 200, 150, 0xFFFFFF, -1, -1, 0xC0C0C0, -1);
  CAxis* x = chart.x();
  CAxis* y = chart.y();
  CAxis_setLinearScale(x, 0, 10, 2, 0);
  CAxis_setLinearScale(y, 0, 100, 20, 0);
  CMark* onY = CAxis_addMark(y, 30, 0xFF0000, "y", "", 8);
  CMark* onX = CAxis_addMark(x, 7, 0x0000FF, "x", "", 8);
  ASSERT_NE(onY, nullptr);
  ASSERT_NE(onX, nullptr);
  // The lines get their values from the layout, so nothing has to be rendered here.
  CXYChart_layoutAxes(chart.get());
  CLineObj* lineY = CMark_getLine(onY);
  CLineObj* lineX = CMark_getLine(onX);
  ASSERT_NE(lineY, nullptr);
  ASSERT_NE(lineX, nullptr);
  // Vertical axes count pixels up from their start, lines down from the top.
  const double wantY = y->getLength() - CAxis_getCoor(y, 30);
  const double wantX = CAxis_getCoor(x, 7);
  EXPECT_GT(wantY, 0);
  EXPECT_GT(wantX, 0);
  // A fraction and a position far beyond the plot are included: the value must not depend on the
  // position at all.
  for (double position : {0.0, 75.5, 1e9}) {
    EXPECT_DOUBLE_EQ(lineY->valueAt(position), wantY) << position;
    EXPECT_DOUBLE_EQ(lineX->valueAt(position), wantX) << position;
  }
}

// --- layout -------------------------------------------------------------------

TEST_F(AxisApi, ThicknessAfterLayoutGrowsWithLabelsAndTitle) {
  struct Case {
    double labelSize;
    const char* title;
  };
  // Measures on a new chart each time, so that two results differ only by the label size or the
  // title passed in. A null title is not set at all.
  auto thickness = [](const Case& c, bool vertical) {
    Chart chart(400, 300);
    CXYChart_setPlotArea(chart.get(), 100, 60, 200, 150, 0xFFFFFF, -1, -1, 0xC0C0C0, -1);
    CAxis* axis = vertical ? chart.y() : chart.x();
    CAxis_setLinearScale(axis, 0, 1000, 200, 0);
    CAxis_setLabelStyle(axis, "", c.labelSize, 0x000000, 0);
    if (c.title) CAxis_setTitle(axis, c.title, "", 12, 0x000000);
    CXYChart_layoutAxes(chart.get());
    return CAxis_getThickness(axis);
  };
  for (bool vertical : {true, false}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    const int small = thickness({8, nullptr}, vertical);
    const int large = thickness({20, nullptr}, vertical);
    const int titled = thickness({8, "Amount"}, vertical);
    EXPECT_GT(small, 0);
    EXPECT_GT(large, small);
    EXPECT_GT(titled, small);
  }
}

// --- image maps ---------------------------------------------------------------

TEST_F(AxisApi, TheHtmlImageMapHasOneAreaPerPaintedLabel) {
  const char* const names[] = {"north", "east", "south"};
  Chart chart(300, 200);
  CXYChart_setPlotArea(chart.get(), 50, 20, 200, 140, 0xFFFFFF, -1, -1, 0xC0C0C0, -1);
  CAxis* x = chart.x();
  CAxis_setLabels(x, names, 3);
  // The areas come from labels that were painted, so the chart is rendered before a map is asked
  // for.
  chart.draw();
  // This URL switches the map off: the result is null, not an empty text.
  EXPECT_EQ(CAxis_getHTMLImageMap(x, "{disable}", nullptr, nullptr, 0, 0), nullptr);
  const std::vector<Area> plain = areas(CAxis_getHTMLImageMap(x, "go.html", nullptr, nullptr, 0, 0));
  ASSERT_EQ(plain.size(), std::size(names));
  for (size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(i);
    // Without a query format the link carries the value and the label by default. The label's
    // index is its value, so "east" has value=1.
    EXPECT_EQ(plain[i].href.find("go.html?"), 0u) << plain[i].href;
    EXPECT_NE(plain[i].href.find("value=" + std::to_string(i)), std::string::npos) << plain[i].href;
    EXPECT_NE(plain[i].href.find(std::string("label=") + names[i]), std::string::npos) << plain[i].href;
    ASSERT_EQ(plain[i].coords.size(), 4u);
    // Labels of the bottom axis stand below the plot area, left to right.
    EXPECT_GE(plain[i].minY(), 160);
    if (i > 0) {
      EXPECT_GT(plain[i].minX(), plain[i - 1].minX());
    }
  }
  const std::vector<Area> moved = areas(CAxis_getHTMLImageMap(x, "go.html", "n={label}", nullptr, 7, -3));
  ASSERT_EQ(moved.size(), plain.size());
  for (size_t i = 0; i < moved.size(); ++i) {
    ASSERT_EQ(moved[i].coords.size(), plain[i].coords.size());
    for (size_t k = 0; k < moved[i].coords.size(); ++k)
      EXPECT_EQ(moved[i].coords[k], plain[i].coords[k] + (k % 2 == 0 ? 7 : -3)) << i << " " << k;
    // A format of the caller's own replaces the default query entirely, hence the comparison of
    // the whole link.
    EXPECT_EQ(moved[i].href, std::string("go.html?n=") + names[i]);
  }
}

TEST_F(AxisApi, TheAxisImageMapCutsTheAxisIntoSegments) {
  struct Case {
    bool vertical;
    int segments;
    int pieces;
  };
  // 0 segments count as 1: both give a single piece over the whole axis.
  const Case cases[] = {{false, 0, 1}, {false, 1, 1}, {false, 4, 4}, {true, 4, 4}, {true, 8, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.vertical ? "vertical " : "horizontal ") << c.segments);
    Chart chart(300, 240);
    CXYChart_setPlotArea(chart.get(), 50, 20, 200, 160, 0xFFFFFF, -1, -1, 0xC0C0C0, -1);
    CAxis* axis = c.vertical ? chart.y() : chart.x();
    // 0 ... 80 in pieces of equal values: every middle value is whole.
    CAxis_setLinearScale(axis, 0, 80, 20, 0);
    chart.draw();
    EXPECT_EQ(CAxis_getAxisImageMap(axis, c.segments, 6, "{disable}", nullptr, nullptr, 0, 0), nullptr);
    const std::vector<Area> got =
        areas(CAxis_getAxisImageMap(axis, c.segments, 6, "axis.html", "v={value}", nullptr, 0, 0));
    ASSERT_EQ(got.size(), static_cast<size_t>(c.pieces));
    // The lower limit is 0, so the coordinate of 80 is the pixel length of the whole axis.
    const int length = CAxis_getCoor(axis, 80);
    ASSERT_GT(length, 0);
    for (int i = 0; i < c.pieces; ++i) {
      SCOPED_TRACE(i);
      const Area& a = got[static_cast<size_t>(i)];
      ASSERT_EQ(a.coords.size(), 4u);
      // The middle of piece i as a value: four pieces give 10, 30, 50 and 70, eight give 5, 15 and
      // so on to 75. Being whole, they print through %g without decimals.
      const double middle = 80.0 * (2 * i + 1) / (2 * c.pieces);
      char want[64];
      std::snprintf(want, sizeof want, "axis.html?v=%g", middle);
      EXPECT_EQ(a.href, want);
      // Pieces run from the axis start along the axis: to the right on a
      // horizontal axis, upwards on a vertical one, with the band's width
      // across it.
      const int start = static_cast<int>(std::floor(static_cast<double>(i) * length / c.pieces + 0.5));
      // Both edges are rounded from the same formula, so the end of one piece is exactly the start
      // of the next, with no gap or overlap. At 160 pixels and eight pieces, the second runs from
      // 20 to 40. The cast to double comes before the division, which would otherwise drop the
      // fraction.
      const int end = static_cast<int>(std::floor(static_cast<double>(i + 1) * length / c.pieces + 0.5));
      if (c.vertical) {
        // Values rise upwards while y grows downwards, so the start of a piece is its larger y.
        EXPECT_EQ(a.maxY(), CAxis_getY(axis) - start);
        EXPECT_EQ(a.minY(), CAxis_getY(axis) - end);
        EXPECT_EQ(a.maxX() - a.minX(), 6);
      } else {
        EXPECT_EQ(a.minX(), CAxis_getX(axis) + start);
        EXPECT_EQ(a.maxX(), CAxis_getX(axis) + end);
        EXPECT_EQ(a.maxY() - a.minY(), 6);
      }
    }
  }
}

}  // namespace
