/*
 * Exercises what a chart reports about itself as text: image map offsets, the metrics string, hot
 * spot lookups and extra fields used in templates. Each test builds a small test chart, sets it up
 * through the public calls and compares the returned text or the values the test chart recorded.
 * The metrics and formatValue share one text buffer inside the chart, so a returned pointer holds
 * its text only until the next such call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "chart/field_template.h"
#include "chart/test_chart.h"
#include "chart/value_formatter.h"
#include "core/value_array.h"
#include "draw/draw_area.h"

namespace zd {
namespace {

// The value is above the int32 maximum, hence the unsigned literal and the cast.
constexpr int32_t kNoShadow = static_cast<int32_t>(0xFF000000u);

struct ChartDeleter {
  // Charts are released through destroy(), so a plain unique_ptr with its default delete would not
  // do here.
  void operator()(BaseChart* c) const { c->destroy(); }
};
using ChartPtr = std::unique_ptr<test::TestChart, ChartDeleter>;

// --- image map -------------------------------------------------------------------

TEST(BaseChartImageMap, OffsetsAreCorrectedForTheDropShadow) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t color, shadowX, shadowY, blur;
    int32_t inX, inY;
    int32_t outX, outY;
  };
  // The correction on each axis is blur minus shadow offset, and zero when that is negative. With
  // blur 10 and offset 3, 5 becomes 5 + 7 = 12; with offset 12 nothing is added; with offset -5,
  // -20 becomes -20 + 15 = -5. Row seven would pass the int32 maximum by 7 and is held there.
  const Case cases[] = {
      {kNoShadow, 3, 3, 10, 5, 6, 5, 6},  // offsets set, but no shadow
      {0x444444, 3, 3, 10, 5, 6, 12, 13},
      {0x444444, 12, 12, 10, 5, 6, 5, 6},
      {0x444444, 3, 12, 10, 0, 0, 7, 0},
      {0x444444, -5, 10, 10, -20, 1, -5, 1},
      {0x444444, 0, 0, 0, 9, 9, 9, 9},
      {0x444444, 0, 0, 10, kMax - 3, 0, kMax, 10},  // held at the int32 limit
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.shadowX << "," << k.shadowY << " blur " << k.blur);
    ChartPtr c(new test::TestChart(100, 80));
    c->setDropShadow(k.color, k.shadowX, k.shadowY, k.blur);
    const char* map = c->getHTMLImageMap("u.html", "q", "a", k.inX, k.inY);
    EXPECT_EQ(c->lastImageMapOffsetX, k.outX);
    EXPECT_EQ(c->lastImageMapOffsetY, k.outY);
    // The chart type's text is handed on as it is.
    EXPECT_EQ(map, c->imageMapText.c_str());
    EXPECT_EQ(c->imageMapText,
              "u.html@" + std::to_string(k.outX) + "," + std::to_string(k.outY));
  }
}

// --- metrics -----------------------------------------------------------------------

TEST(BaseChartImageMap, MetricsAfterOutput) {
  ChartPtr c(new test::TestChart(400, 300));
  EXPECT_TRUE(c->makeChart(nullptr));
  EXPECT_STREQ(c->getChartMetrics(), "w=400&h=300&vl=0&vt=0&vw=399&vh=299");
}

TEST(BaseChartImageMap, MetricsBeforeTheSurfaceIsPrepared) {
  ChartPtr c(new test::TestChart(400, 300));
  // Asking for metrics must not prepare the surface as a side effect, so w and h read 1 while the
  // body edges already follow the chart's size. The edges are inclusive pixels: 400 wide gives vw
  // = 399 - 0.
  EXPECT_STREQ(c->getChartMetrics(), "w=1&h=1&vl=0&vt=0&vw=399&vh=299");
  EXPECT_FALSE(c->surfacePrepared());
}

TEST(BaseChartImageMap, MetricsShowTheSizeEnlargedByTheShadow) {
  ChartPtr c(new test::TestChart(400, 300));
  c->setDropShadow(0x444444, 3, 5, 10);
  EXPECT_TRUE(c->makeChart(nullptr));
  const std::string expected = "w=" + std::to_string(c->getOuterWidth()) +
                               "&h=" + std::to_string(c->getOuterHeight()) +
                               "&vl=0&vt=0&vw=399&vh=299";
  // The blur reaches 10 + 3 pixels on one side and 10 - 3 on the other, so the width grows by 20.
  // The body edges stay those of the chart without its shadow.
  EXPECT_EQ(c->getOuterWidth(), 420);
  EXPECT_EQ(c->getOuterHeight(), 320);
  EXPECT_EQ(std::string(c->getChartMetrics()), expected);
}

// A chart type with a plot area of its own answers the body edges.
class PlotChart : public test::TestChart {
 public:
  PlotChart() : TestChart(400, 300) {}
  double getAttribute(int32_t code) override {
    switch (code) {
      // The low digit follows the keypad: 4 is left, 8 top, 6 right and 2 bottom, each combined
      // with the 0x200 bit. Other codes go on to the base class.
      case 0x200 | 4: return left;
      case 0x200 | 8: return top;
      case 0x200 | 6: return right;
      case 0x200 | 2: return bottom;
      default: return TestChart::getAttribute(code);
    }
  }
  double left = 0, top = 0, right = 0, bottom = 0;
};

TEST(BaseChartImageMap, MetricsReadTheBodyEdgesOfTheChartType) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double left, top, right, bottom;
    const char* body;  // the part after w and h
  };
  // Edges are cut towards zero before the subtraction: 370.7 and 30.9 give 370 - 30 = 340, and
  // -0.5 gives 0. NaN counts as 0. The last width, 2147483647 + 2147483648, needs more than 32
  // bits.
  const Case cases[] = {
      {30.9, 20.2, 370.7, 260.99, "vl=30&vt=20&vw=340&vh=240"},
      {-0.5, -10.5, 9.5, -2.5, "vl=0&vt=-10&vw=9&vh=8"},
      // Edges beyond the int32 range stick to its limits; the widths still
      // come out whole.
      {-inf, nan, 1e300, inf, "vl=-2147483648&vt=0&vw=4294967295&vh=2147483647"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.body);
    std::unique_ptr<PlotChart, ChartDeleter> c(new PlotChart());
    c->left = k.left;
    c->top = k.top;
    c->right = k.right;
    c->bottom = k.bottom;
    EXPECT_EQ(std::string(c->getChartMetrics()), std::string("w=1&h=1&") + k.body);
  }
}

TEST(BaseChartImageMap, MetricsAndFormatValueShareTheTextBuffer) {
  ChartPtr c(new test::TestChart(400, 300));
  const char* metrics = c->getChartMetrics();
  const char* formatted = c->formatValue(2.5, "[{value|1}]");
  // Equal pointers show that the second call overwrote the metrics text, so a caller that needs
  // both must copy the first.
  EXPECT_EQ(metrics, formatted);
  EXPECT_STREQ(formatted, "[2.5]");
}

// --- hot spots -----------------------------------------------------------------------

TEST(BaseChartImageMap, DynamicHotSpotsAreNotTheChartsOwn) {
  ChartPtr c(new test::TestChart(100, 100));
  for (int32_t id : {0, 1, -1, 0x7FFFFFFF}) EXPECT_EQ(c->resolveDynamicHotSpot(id, nullptr, 5, 5), -1);
}

// --- extra fields ----------------------------------------------------------------------

TEST(BaseChartImageMap, ExtraFieldsAreFoundByTemplates) {
  ChartPtr c(new test::TestChart(100, 100));
  const char* texts[] = {"alpha", nullptr, "gamma"};
  const double numbers[] = {1.25, 2.5};
  c->addExtraField(StringArray(3, texts));
  c->addExtraField2(DoubleArray(2, numbers));
  // An empty array still takes a column number, which is why field2 below gives no text while
  // field9 is left as written.
  c->addExtraField(StringArray(0, nullptr));
  ASSERT_EQ(c->extraFields().columnCount(), 3);

  ValueFormatter f;
  struct Case {
    const char* templ;
    int32_t dataSet, item;
    std::string expected;
  };
  // With data set 0, field0 picks its row by the item. dsField0 picks the row by the data set and
  // diField0 by the item. dsdiField0 adds the data set to the column and takes the item as row, so
  // data set 1 and item 0 reach numbers[0] = 1.25.
  const Case cases[] = {
      {"<{field0}>", 0, 0, "<alpha>"},
      {"<{field0}>", 0, 1, "<>"},  // a null entry gives no text
      {"<{field0}>", 0, 2, "<gamma>"},
      {"<{field1|2}>", 0, 1, "<" + std::string(f.format("2", 2.5)) + ">"},
      {"<{dsField0}>", 2, 0, "<gamma>"},
      {"<{diField0}>", 2, 0, "<alpha>"},
      {"<{dsdiField0|1}>", 1, 0, "<" + std::string(f.format("1", 1.25)) + ">"},
      {"<{field2}>", 0, 0, "<>"},
      {"<{field9}>", 0, 0, "<{field9}>"},  // no such column: left as written
      {"<{value}>", 0, 0, "<{value}>"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.templ);
    FieldTemplate t(k.templ, 0);
    bool handled = false;
    // Each template holds one field, so handled ends as the answer for that field.
    while (const char* name = t.nextField())
      handled = c->formatExtraField(&t, c->getValueFormatter(), k.dataSet, k.item, name);
    EXPECT_EQ(handled, k.expected != k.templ);
    EXPECT_EQ(std::string(t.expandComputedFields(c->getValueFormatter())), k.expected);
  }
}

TEST(BaseChartImageMap, FormatExtraFieldWithoutATemplate) {
  ChartPtr c(new test::TestChart(100, 100));
  const char* texts[] = {"alpha"};
  c->addExtraField(StringArray(1, texts));
  EXPECT_FALSE(c->formatExtraField(nullptr, c->getValueFormatter(), 0, 0, "field0"));
  FieldTemplate t("{field0}", 0);
  ASSERT_NE(t.nextField(), nullptr);
  // A null name must be refused without touching the template, which then expands to its own text.
  EXPECT_FALSE(c->formatExtraField(&t, c->getValueFormatter(), 0, 0, nullptr));
  EXPECT_STREQ(t.expandComputedFields(nullptr), "{field0}");
}

TEST(BaseChartImageMap, ExtraFieldTextsAreCopies) {
  ChartPtr c(new test::TestChart(100, 100));
  char text[] = "before";
  const char* texts[] = {text};
  c->addExtraField(StringArray(1, texts));
  // Changing the caller's buffer after the call shows whether the chart kept the characters or
  // just the pointer.
  text[0] = 'X';
  EXPECT_STREQ(c->extraFields().text(0, 0), "before");
}

}  // namespace
}  // namespace zd
