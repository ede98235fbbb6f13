/*
 * Checks how multiFormatLabel turns scale ticks into label texts, flags and levels, both with
 * default formats and with rules the caller adds. Tests put ticks on axis_, add rules or
 * conditions in order, run multiFormatLabel and then read the ticks back. Rules accumulate on an
 * axis and ticks that already have labels are not labelled again, so a test that runs several
 * cases replaces the axis or its ticks between them. The number formatter is shared by pointer
 * with each axis, so its settings outlive any one of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "axis/axis_impl.h"
#include "axis/label_text.h"
#include "chart/value_formatter.h"
#include "core/chart_time.h"
#include "core/number_text.h"
#include "core/packed_codes.h"
#include "draw/draw_area.h"
#include "axis/axis_fixture.h"

namespace zd {
namespace {

// The flags left on a candidate tick that ends up without a label. Bit 16 is also set on ticks
// that do get one, so it tells a tick the labelling pass has handled from one it left alone.
constexpr int32_t kNoLabelFlags = TickEntry::kNoTickMark | TickEntry::kNoLabel | 16;

// Helpers around the axis_ of the base fixture. Tests may destroy axis_ and assign a new one, but
// must leave a live axis there at the end, since nothing in this class replaces it.
class LabelFormatTest : public test::AxisFixture {
 protected:

  // Scale-made ticks at the values, the range fitted to them.
  void ticksAt(const std::vector<double>& values) {
    // Clearing first lets one test call this repeatedly and get unlabelled ticks each time.
    axis_->clearTicks();
    // The values must be in ascending order and not empty: front and back become the range, and a
    // tick outside the range gets no label.
    axis_->setMinMax(values.front(), values.back());
    for (double v : values) axis_->addTick(TickEntry::kScaleMade, v, v);
  }
  // Ticks at times start, start + step, ...
  std::vector<double> timesFrom(double start, double step, int count) {
    std::vector<double> v;
    // Multiplying instead of adding the step repeatedly keeps rounding errors from building up
    // along the ticks.
    for (int i = 0; i < count; ++i) v.push_back(start + step * i);
    ticksAt(v);
    return v;
  }
  // One entry for each tick in axis order, with an empty string where there is no label, so an
  // expected list also fixes where the gaps are.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (auto& [v, e] : axis_->ticks()) out.push_back(e.text);
    return out;
  }
  // The indices of the ticks that show a label.
  std::vector<int> labelled() {
    std::vector<int> out;
    int i = 0;
    for (auto& [v, e] : axis_->ticks()) {
      if ((e.flags & TickEntry::kNoLabel) == 0 && !e.text.empty()) out.push_back(i);
      // Counts unlabelled ticks as well, so the indices are positions among all ticks and can be
      // compared with the tick lists of the cases.
      ++i;
    }
    return out;
  }

};

// --- rules ---------------------------------------------------------------------

TEST_F(LabelFormatTest, PlainFormatReplacesUntilConditionalFormatsAreUsed) {
  EXPECT_EQ(axis_->getLabelFormat(), nullptr);
  axis_->setLabelFormat("{value|1}");
  // Replaces the rule before it, since no conditional format has been used yet; null is stored as
  // an empty text.
  axis_->setLabelFormat(nullptr);
  ASSERT_EQ(axis_->labelFormats().size(), 1u);
  EXPECT_STREQ(axis_->getLabelFormat(), "");
  const LabelFormatRule& r = axis_->labelFormats()[0];
  EXPECT_EQ(r.filter, 0);
  EXPECT_EQ(r.labelSpan, 1);
  EXPECT_FALSE(r.promote);
  EXPECT_FALSE(r.isCondition());

  // From here on plain formats are appended. The span of -4 is raised to 1, the smallest span a
  // rule can have.
  axis_->setMultiFormat2(encodeFilter(2, 1, 0), "d", -4, true);
  axis_->setLabelFormat("rest");
  ASSERT_EQ(axis_->labelFormats().size(), 3u);
  EXPECT_EQ(axis_->labelFormats()[1].labelSpan, 1);
  EXPECT_TRUE(axis_->labelFormats()[1].promote);
  EXPECT_EQ(axis_->labelFormats()[2].text, "rest");
  // The plain format reported is still the empty one at the front, not the "rest" that was
  // appended last.
  EXPECT_STREQ(axis_->getLabelFormat(), "");
}

TEST_F(LabelFormatTest, SetMultiFormatAddsTwoRules) {
  // One call adds two rules in the order of its arguments. The second has a null text, which is
  // stored as empty, and carries the span and the promotion setting given at the end.
  axis_->setMultiFormat(encodeFilter(4, 1, 0), "m", encodeFilter(2, 1, 0), nullptr, 3, false);
  ASSERT_EQ(axis_->labelFormats().size(), 2u);
  EXPECT_EQ(axis_->labelFormats()[0].text, "m");
  EXPECT_EQ(axis_->labelFormats()[0].filter, encodeFilter(4, 1, 0));
  EXPECT_EQ(axis_->labelFormats()[1].text, "");
  EXPECT_EQ(axis_->labelFormats()[1].labelSpan, 3);
  EXPECT_FALSE(axis_->labelFormats()[1].promote);
}

TEST_F(LabelFormatTest, FormatConditionsAreTrimmedOrIgnored) {
  // A null or empty operator, or a missing operand, adds no rule.
  axis_->setFormatCondition(nullptr, 1.0);
  axis_->setFormatCondition("", 1.0);
  axis_->setFormatCondition(">", MissingValue);
  EXPECT_TRUE(axis_->labelFormats().empty());
  // Even an ignored condition makes later plain formats append.
  axis_->setLabelFormat("a");
  axis_->setLabelFormat("b");
  EXPECT_EQ(axis_->labelFormats().size(), 2u);

  // Blanks and tabs around the operator are removed, while those two calls at the start had
  // nothing to trim.
  axis_->setFormatCondition(" \t>= \t", 5.0);
  // An operator of blanks alone is not an empty one: it is kept as a rule, and trimming leaves its
  // text empty.
  axis_->setFormatCondition("  ", 2.0);
  ASSERT_EQ(axis_->labelFormats().size(), 4u);
  const LabelFormatRule& c = axis_->labelFormats()[2];
  EXPECT_EQ(c.text, ">=");
  EXPECT_EQ(c.conditionValue, 5.0);
  EXPECT_TRUE(c.isCondition());
  EXPECT_EQ(axis_->labelFormats()[3].text, "");
}

// --- label texts and markers -------------------------------------------------------

TEST_F(LabelFormatTest, FormatLabelText) {
  struct Case {
    double value;
    const char* format;
    const char* text;
  };
  // A negative number at the very start gets a backslash, because readLabelMarkers would otherwise
  // take its minus for a marker. With "-{value}" the minus of the format is such a marker on
  // purpose, so -5 gives "--5" and one minus remains after the marker is read. Inside other text
  // no backslash is needed. A null or empty format means the plain value here, and an unknown
  // field is left as written.
  const Case cases[] = {
      {MissingValue, "{value}", ""},
      {-1.7e308, "{value}", "-"},
      {12.0, nullptr, "12"},
      {12.0, "", "12"},
      {-3.0, "{value}", "\\-3"},
      {-3.0, "x{value}", "x-3"},
      {-3.0, "({value|2})", "(-3.00)"},
      {5.0, "-{value}", "-5"},
      {-5.0, "-{value}", "--5"},
      {1.5, "<{value|2}>", "<1.50>"},
      {7.0, "&value&!", "7!"},
      {2.0, "{={value}*10}", "20"},
      {2.0, "{other}", "{other}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format ? c.format : "(null)");
    EXPECT_EQ(axis_->formatLabelText(c.value, c.format), c.text);
  }
}

TEST_F(LabelFormatTest, MarkersOfLabelTexts) {
  struct Case {
    const char* text;
    int32_t flags;
    const char* shown;
  };
  // A leading "-" sets 1 and a leading "~" sets 2; a "~" right after either sets 4. So "-~a" gives
  // 16, 1 and 4 and shows "a". A backslash ends the markers and is dropped only before "-" or "~":
  // "-\~a" shows "~a", but "~\a" keeps its backslash. An empty text gets 2, as a lone "~" does.
  const Case cases[] = {
      {"", 16 | 2, ""},    {"a", 16, "a"},           {"-a", 17, "a"},
      {"~a", 18, "a"},     {"-~a", 16 | 1 | 4, "a"}, {"~~a", 16 | 2 | 4, "a"},
      {"-\\~a", 17, "~a"}, {"~\\a", 18, "\\a"},      {"-", 17, ""},
      {"~", 18, ""},       {"\\-a", 16, "-a"},       {"\\~a", 16, "~a"},
      {"\\a", 16, "\\a"},  {"\\", 16, "\\"},         {"-\\", 17, "\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts with a bit already set to check that the marker bits are added to the flags and do
    // not replace them.
    int32_t flags = TickEntry::kScaleMade;
    EXPECT_EQ(readLabelMarkers(c.text, flags), c.shown);
    EXPECT_EQ(flags, c.flags | TickEntry::kScaleMade);
  }
}

// --- defaults without rules --------------------------------------------------------

TEST_F(LabelFormatTest, DefaultPrecisionFromTheTicks) {
  struct Case {
    const char* name;
    std::vector<double> values;
    std::vector<std::string> texts;
  };
  // All labels share one number of decimals, large enough for both the values and the steps
  // between them. With 0.125, 10.125 and 20.125 the step of 10 needs none but the fractions need
  // three; with 1, 1.002 and 1.004 the first value needs none but the step of 0.002 needs three.
  const Case cases[] = {
      {"quarters", {0, 0.25, 0.5}, {"0.00", "0.25", "0.50"}},
      {"tenths", {0, 0.1, 0.2}, {"0.0", "0.1", "0.2"}},
      {"tens", {10, 20, 30}, {"10", "20", "30"}},
      {"fraction digits win", {0.125, 10.125, 20.125}, {"0.125", "10.125", "20.125"}},
      {"step digits win", {1, 1.002, 1.004}, {"1.000", "1.002", "1.004"}},
      {"negative", {-1.5, -1, -0.5}, {"-1.5", "-1.0", "-0.5"}},
  };
  // Seven decimals would be plain to see in the texts if the formatter's own setting were used in
  // place of the one worked out from the ticks.
  formatter_.setDefaultPrecision(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ticksAt(c.values);
    axis_->multiFormatLabel();
    EXPECT_EQ(texts(), c.texts);
    EXPECT_EQ(formatter_.defaultPrecision(), 7);  // restored
  }
}

TEST_F(LabelFormatTest, DefaultPrecisionSkipsRepeatedAndNonFiniteValues) {
  axis_->setMinMax(0, 4);
  // The two equal values would give a step of 0 and the infinite one an infinite step. With both
  // left out, the step of 0.5 decides and gives one decimal. The positions 0 to 4 differ from
  // these values, which also shows that the label value is what gets formatted.
  const double labelValues[] = {1.0, 1.0, 1.5, HUGE_VAL, 2.0};
  for (int i = 0; i < 5; ++i) axis_->addTick(TickEntry::kScaleMade, i, labelValues[i]);
  axis_->multiFormatLabel();
  EXPECT_EQ(axis_->findTick(0)->text, "1.0");
  EXPECT_EQ(axis_->findTick(1)->text, "1.0");
  EXPECT_EQ(axis_->findTick(2)->text, "1.5");
  EXPECT_EQ(axis_->findTick(4)->text, "2.0");
}

TEST_F(LabelFormatTest, LogAxisWithWidelyDifferentStepsFormatsAutomatically) {
  // On a linear axis 0.5 to 10 needs one decimal; on a logarithmic one the
  // steps grow past ten times the smallest and the precision is automatic.
  const std::vector<double> withHalf = {0.5, 1, 2, 5, 10};
  ticksAt(withHalf);
  axis_->multiFormatLabel();
  EXPECT_EQ(texts(), (std::vector<std::string>{"0.5", "1.0", "2.0", "5.0", "10.0"}));

  // Setting the scale makes ticks of its own, so they are cleared below and the same five values
  // are put back; only the kind of axis then differs from the first half.
  axis_->setLogScale(0.5, 10, 0, 0);
  ASSERT_TRUE(axis_->isLogScale());
  axis_->clearTicks();
  for (double v : withHalf) axis_->addTick(TickEntry::kScaleMade, v, v);
  axis_->multiFormatLabel();
  EXPECT_EQ(texts(), (std::vector<std::string>{"0.5", "1", "2", "5", "10"}));
}

// An auto-scaled logarithmic axis over lo..hi: the labelled ticks as
// (value, text), on a bottom axis of 300 pixels or a left one of 500 (more,
// denser ticks).
using LabelList = std::vector<std::pair<double, std::string>>;
// Uses an axis of its own, so neither rules nor scale carry over between ranges. A null format
// adds no rule, which leaves the default label form in force.
LabelList logAxisLabels(DrawArea* drawArea, ValueFormatter* formatter, double lo, double hi,
                        int32_t side, const char* format = nullptr) {
  AxisImpl* axis = dynamic_cast<AxisImpl*>(createAxis(nullptr, drawArea, formatter));
  axis->setLength(side == 4 ? 500 : 300);
  axis->setAxisSide(side);
  // Must come before autoScale, which chooses the scale from this mode.
  axis->setLogScaleMode(true);
  if (format) axis->setLabelFormat(format);
  axis->autoScale(lo, hi);
  EXPECT_TRUE(axis->isLogScale()) << lo << ".." << hi;
  LabelList out;
  for (auto& [v, e] : axis->ticks())
    if ((e.flags & TickEntry::kNoLabel) == 0 && !e.text.empty()) out.emplace_back(e.labelValue, e.text);
  // The list holds copies of the texts, so the ticks can go with the axis.
  axis->destroy();
  return out;
}

TEST_F(LabelFormatTest, LogAxisLabelsReadBackAtEveryMagnitude) {
  // The longest label of logarithmic axes over ordinary ranges sets the width
  // that labels at any other range must keep to.
  const double ordinary[][2] = {{1e-5, 1e-4}, {1e-5, 1e9}, {1e-3, 1e3}, {1, 1e6},
                                {2, 9},       {1e8, 1e9},  {-1e9, -1}, {-1e-4, -1e-5}};
  // Auto-scaling places ticks beyond the data, for example 0.1 and 10000000 for 1 to 1e6, so only
  // labels with a magnitude from 1e-5 to 1e9 count towards this width.
  size_t longest = 0;
  for (const auto& r : ordinary)
    for (int32_t side : {2, 4})
      for (const auto& [v, text] : logAxisLabels(drawArea_, &formatter_, r[0], r[1], side))
        if (std::fabs(v) >= 1e-5 && std::fabs(v) <= 1e9) longest = std::max(longest, text.size());
  // Makes sure the limit was really measured; with no labels it would stay 0.
  ASSERT_GE(longest, 10u);  // 1000000000

  // Besides very small and very large magnitudes these include negative ranges and one of no
  // width, 1e200 to 1e200, which must still yield at least two labels.
  const double ranges[][2] = {
      {1e-300, 1e-290}, {1e-300, 1e-298}, {1e-300, 1e300}, {1e-100, 1},     {1e-20, 1e-10},
      {1e-12, 1e-6},    {1e-7, 1e-5},     {1, 1e20},       {1e10, 1e30},    {1e150, 1e170},
      {1e290, 1e300},   {1e-200, 3e-200}, {2e250, 2.5e250}, {1e200, 1e200}, {-1e20, -1},
      {-1e-250, -1e-260},
  };
  for (const auto& r : ranges) {
    for (int32_t side : {2, 4}) {
      const LabelList labels = logAxisLabels(drawArea_, &formatter_, r[0], r[1], side);
      EXPECT_GE(labels.size(), 2u);
      for (const auto& [v, text] : labels) {
        SCOPED_TRACE(testing::Message() << r[0] << ".." << r[1] << " side " << side << ": " << v
                                        << " '" << text << "'");
        // A plain form with a limited number of decimals would turn the tiniest values into "0".
        EXPECT_NE(text, "0");
        // The tolerance is relative, so it means the same at each magnitude: 1.5e-200 has to read
        // back to within 7.5e-204.
        EXPECT_NEAR(parseNumber(text.c_str()), v, 5e-4 * std::fabs(v));
        EXPECT_LE(text.size(), longest);
      }
    }
  }
}

TEST_F(LabelFormatTest, LogAxisLabelsKeepThePlainFormWhereItHolds) {
  struct Case {
    double lo, hi;
    std::vector<std::string> texts;
  };
  // The form is chosen tick by tick: in the range down to -1e20, the label -1e12 uses an exponent
  // while -10000000 beside it stays plain. The steps between labels also follow the range, from
  // several decades down to parts of one.
  const Case cases[] = {
      {1, 1e6, {"0.1", "10", "1000", "100000", "10000000"}},
      {1e-5, 1e-4, {"0.000005", "0.00001", "0.00002", "0.00005", "0.0001", "0.0002"}},
      // Only the ticks the plain form cannot hold change, each on its own.
      {1e-5, 1e9, {"1e-7", "0.0001", "0.1", "100", "100000", "100000000", "1e11"}},
      {1e-200, 3e-200, {"5e-201", "1e-200", "1.5e-200", "2e-200", "2.5e-200", "3e-200", "3.5e-200"}},
      {-1e20, -1, {"-1e27", "-1e22", "-1e17", "-1e12", "-10000000", "-100", "-0.001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
    std::vector<std::string> got;
    for (const auto& [v, text] : logAxisLabels(drawArea_, &formatter_, c.lo, c.hi, 2))
      got.push_back(text);
    EXPECT_EQ(got, c.texts);
  }

  // The chart's decimal point holds in the exponent form too.
  formatter_.setNumberFormat('~', ',', '-');
  const LabelList comma = logAxisLabels(drawArea_, &formatter_, 1e-200, 3e-200, 2);
  // The next check reads the third label, which is 1.5e-200 as in the same range above.
  ASSERT_GE(comma.size(), 3u);
  EXPECT_EQ(comma[2].second, "1,5e-200");
}

// The exponent form is reserved for default labels on logarithmic axes. With the caller's two
// decimals, 1e-100 is shown as "0.00" even though that loses the value.
TEST_F(LabelFormatTest, CallerFormatsAndLinearAxesKeepTheirForm) {
  // A format the caller chose applies as given, even where it shows nothing.
  for (const auto& [v, text] : logAxisLabels(drawArea_, &formatter_, 1e-100, 1e-90, 2, "{value|2}"))
    EXPECT_EQ(text, "0.00") << v;
  // Linear axes keep the plain form at every magnitude.
  ticksAt({1e10, 2e10, 3e10});
  // Runs without any rule, so the plain form comes from the axis being linear and not from a
  // chosen format.
  axis_->multiFormatLabel();
  EXPECT_EQ(texts(), (std::vector<std::string>{"10000000000", "20000000000", "30000000000"}));
}

TEST_F(LabelFormatTest, DefaultDateFormats) {
  struct Case {
    const char* name;
    int32_t side;
    double axisAngle;
    double fontAngle;
    std::vector<double> values;
    std::string first;
  };
  // This is six hours in seconds, so the second tick falls at 06:00; any time other than midnight
  // makes the labels include the time of day.
  const double noon = 6 * 3600;
  // Ticks on the first of January show the year, ticks on the first of a month the month and year,
  // ticks at midnight the full date, and others the date with the time. Date and time go on two
  // lines where the text runs along the axis and on one line where it runs across it. That is why
  // upright text on side 6 breaks like horizontal text on side 2.
  const Case cases[] = {
      {"years", 2, 0, 0, {chartTime(2020, 1, 1, 0, 0, 0), chartTime(2021, 1, 1, 0, 0, 0)}, "2020"},
      {"months",
       2,
       0,
       0,
       {chartTime(2020, 1, 1, 0, 0, 0), chartTime(2020, 3, 1, 0, 0, 0)},
       "01/2020"},
      {"days",
       2,
       0,
       0,
       {chartTime(2020, 3, 1, 0, 0, 0), chartTime(2020, 3, 2, 0, 0, 0)},
       "03/01/2020"},
      {"time, horizontal labels below",
       2,
       0,
       0,
       {chartTime(2024, 1, 15, 0, 0, 0), chartTime(2024, 1, 15, 0, 0, 0) + noon},
       "01/15/24\n00:00:00"},
      {"time, slanted labels below",
       2,
       0,
       45,
       {chartTime(2024, 1, 15, 0, 0, 0), chartTime(2024, 1, 15, 0, 0, 0) + noon},
       "01/15/24 00:00:00"},
      {"time, horizontal labels beside",
       4,
       0,
       0,
       {chartTime(2024, 1, 15, 0, 0, 0), chartTime(2024, 1, 15, 0, 0, 0) + noon},
       "01/15/24 00:00:00"},
      {"time, upright labels beside",
       6,
       0,
       270,
       {chartTime(2024, 1, 15, 0, 0, 0), chartTime(2024, 1, 15, 0, 0, 0) + noon},
       "01/15/24\n00:00:00"},
      // A free axis standing upright counts as vertical, lying flat as not.
      {"time, free axis upright",
       5,
       30,
       0,
       {chartTime(2024, 1, 15, 0, 0, 0), chartTime(2024, 1, 15, 0, 0, 0) + noon},
       "01/15/24 00:00:00"},
      {"time, free axis flat",
       5,
       90,
       0,
       {chartTime(2024, 1, 15, 0, 0, 0), chartTime(2024, 1, 15, 0, 0, 0) + noon},
       "01/15/24\n00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Side and both angles are set in each case, so the one axis can be reused without settings
    // from the previous case; no rules are added here that could pile up.
    axis_->setAxisSide(c.side);
    axis_->setAngle(c.axisAngle);
    axis_->painter().labelPrototype.setFontAngle(c.fontAngle, false);
    ticksAt(c.values);
    axis_->multiFormatLabel();
    EXPECT_EQ(axis_->findTick(c.values[0])->text, c.first);
  }
}

TEST_F(LabelFormatTest, OnlyUnlabelledScaleTicksInRangeAreCandidates) {
  axis_->setMinMax(0, 10);
  // Of the five ticks only those at 0 and 2 are candidates: 1 is a minor tick, 3 has a label from
  // the caller and 50 is outside the range.
  axis_->addTick(TickEntry::kScaleMade, 0, 0);
  axis_->addTick(TickEntry::kScaleMinor, 1, 1);
  axis_->addTick(TickEntry::kScaleMade, 2, 2);
  axis_->addLabel(3, "fixed");
  axis_->addTick(TickEntry::kScaleMade, 50, 50);
  // As a rule, an empty text means no label, unlike in formatLabelText where it means the plain
  // value. The candidates therefore end with the no-label flags.
  axis_->setLabelFormat("");
  axis_->multiFormatLabel();
  EXPECT_EQ(axis_->findTick(0)->flags, TickEntry::kScaleMade | kNoLabelFlags);
  EXPECT_EQ(axis_->findTick(2)->flags, TickEntry::kScaleMade | kNoLabelFlags);
  // Without bit 16 in its flags, the minor tick shows it was not touched; the same holds for the
  // tick at 50.
  EXPECT_EQ(axis_->findTick(1)->flags, TickEntry::kScaleMinor);
  EXPECT_EQ(axis_->findTick(3)->text, "fixed");
  EXPECT_EQ(axis_->findTick(50)->flags, TickEntry::kScaleMade);
  EXPECT_TRUE(axis_->findTick(50)->text.empty());
}

TEST_F(LabelFormatTest, SecondPlainFormatWins) {
  ticksAt({1, 2});
  axis_->setLabelFormat("a{value}");
  // With only plain formats in use this replaces the first one, so no "a" label can appear.
  axis_->setLabelFormat("b{value}");
  axis_->multiFormatLabel();
  EXPECT_EQ(texts(), (std::vector<std::string>{"b1", "b2"}));
}

TEST_F(LabelFormatTest, FormatMarkersAndNegativeNumbers) {
  ticksAt({-5, 5});
  axis_->setLabelFormat("{value}");
  axis_->multiFormatLabel();
  EXPECT_EQ(axis_->findTick(-5)->text, "-5");
  // The text was "\-5" in between: the backslash kept the minus from being read as a marker, so
  // the tick does not become minor.
  EXPECT_EQ(axis_->findTick(-5)->flags, TickEntry::kScaleMade | 16);

  ticksAt({-5, 5});
  axis_->setLabelFormat("-{value}");
  axis_->multiFormatLabel();
  // "--5" loses its first minus as the marker and keeps the sign, while 5 gives "-5" and shows
  // "5". Both ticks are read as minor by the marker.
  EXPECT_EQ(axis_->findTick(-5)->text, "-5");
  EXPECT_EQ(axis_->findTick(5)->text, "5");
  EXPECT_EQ(axis_->findTick(5)->flags, TickEntry::kScaleMade | 16 | TickEntry::kMinor);
}

TEST_F(LabelFormatTest, ScaleTicksWithTheirStep) {
  axis_->setLinearScale(0, 10, 2.5, 0);
  ASSERT_EQ(axis_->tickStep(), 2.5);
  axis_->multiFormatLabel();
  EXPECT_EQ(texts(), (std::vector<std::string>{"0.0", "2.5", "5.0", "7.5", "10.0"}));

  // Makes the ticks again without labels, since those labelled above would no longer be
  // candidates.
  axis_->setLinearScale(0, 10, 2.5, 0);
  axis_->setLabelFormat("{value}/{tickInc|2}");
  axis_->multiFormatLabel();
  // A field without a format of its own takes no precision.
  EXPECT_EQ(axis_->findTick(5.0)->text, "5/2.50");
}

TEST_F(LabelFormatTest, ExtremeValuesAreLabelledByEveryFilter) {
  const double values[] = {-HUGE_VAL, -1e308, -5e-324, 0, 5e-324, 1e308, HUGE_VAL};
  // Covers all sixteen values of the top four bits, including kinds that have no meaning of their
  // own.
  for (uint32_t kind = 0; kind < 16; ++kind) {
    for (int32_t step : {0, 1, 2, 7, 0xFFFF}) {
      SCOPED_TRACE(testing::Message() << kind << "/" << step);
      // Rules would otherwise add up from one combination to the next.
      axis_->destroy();
      axis_ = dynamic_cast<AxisImpl*>(createAxis(nullptr, drawArea_, &formatter_));
      axis_->setMinMax(0, 6);
      // The extreme numbers are label values only. The positions stay at 0 to 6, so each tick is
      // in range even where its value is infinite.
      for (int i = 0; i < 7; ++i) axis_->addTick(TickEntry::kScaleMade, i, values[i]);
      // The kind is in the top four bits, then twelve bits that are all set here, then sixteen for
      // the step. The shift is done unsigned because kinds from 8 up reach the sign bit.
      axis_->setMultiFormat2(static_cast<int32_t>(kind << 28 | 0xFFFu << 16) | step, "{value}", 3,
                             true);
      // Takes what the first rule leaves over, except for neighbours blocked by that rule's span
      // of 3, which end up as minor ticks without text.
      axis_->setMultiFormat2(encodeFilter(7, 0, 0), "{value|3}", 1, false);
      axis_->multiFormatLabel();
      // Every tick is either labelled by one of the rules or turned into a
      // tick without label.
      for (auto& [v, e] : axis_->ticks()) {
        EXPECT_NE(e.flags & 16, 0) << v;
        EXPECT_EQ(e.text.empty(), (e.flags & (TickEntry::kNoLabel | TickEntry::kMinor)) != 0) << v;
      }
    }
  }
}

// --- filters ----------------------------------------------------------------------

TEST_F(LabelFormatTest, EveryFilterKindSelectsItsTicks) {
  const double jan1 = chartTime(2024, 1, 1, 0, 0, 0);
  const double h = 3600;
  const double day = 86400;
  struct Case {
    const char* name;
    int32_t filter;
    std::vector<double> ticks;
    std::vector<int> expected;
  };
  auto every = [](double start, double step, int count) {
    std::vector<double> v;
    for (int i = 0; i < count; ++i) v.push_back(start + step * i);
    return v;
  };
  auto firsts = [](int year, int fromMonth, int count) {
    std::vector<double> v;
    for (int i = 0; i < count; ++i) v.push_back(chartTime(year, fromMonth + i, 1, 0, 0, 0));
    return v;
  };
  // The first of each month is at an even index and the 16th at an odd one, so a month filter must
  // select only even indices.
  std::vector<double> halfMonths;
  for (int m = 1; m <= 6; ++m) {
    halfMonths.push_back(chartTime(2024, m, 1, 0, 0, 0));
    halfMonths.push_back(chartTime(2024, m, 16, 0, 0, 0));
  }
  // Likewise, January is at the even indices and July at the odd ones.
  std::vector<double> halfYears;
  for (int y = 2020; y <= 2022; ++y) {
    halfYears.push_back(chartTime(y, 1, 1, 0, 0, 0));
    halfYears.push_back(chartTime(y, 7, 1, 0, 0, 0));
  }
  // A step that divides the next larger unit follows the clock or calendar: with hourly ticks from
  // 01:00, step 3 selects 03:00, 06:00 and 09:00, at 2, 5 and 8. Other steps count from the first
  // start, so 5 hours gives 0, 5 and 10. The margin lets a late first tick count: 00:10 is a sixth
  // of an hour in, accepted with 0.25 but not with 0. For regular spacing the middle bits hold the
  // first index and the low bits the step.
  const Case cases[] = {
      {"hours", encodeFilter(1, 1, 0), every(jan1, 1800, 8), {0, 2, 4, 6}},
      {"hours step 2 divides 24", encodeFilter(1, 2, 0), every(jan1, 1800, 8), {0, 4}},
      {"hours step 3 by the clock", encodeFilter(1, 3, 0), every(jan1 + h, h, 10), {2, 5, 8}},
      {"hours step 5 counts starts", encodeFilter(1, 5, 0), every(jan1, h, 12), {0, 5, 10}},
      {"hours, first past the margin", encodeFilter(1, 1, 0), every(jan1 + 600, 1800, 5), {2, 4}},
      {"hours, first within the margin",
       encodeFilter(1, 1, 0.25),
       every(jan1 + 600, 1800, 5),
       {0, 2, 4}},
      {"days", encodeFilter(2, 1, 0), every(jan1, 12 * h, 6), {0, 2, 4}},
      {"days step 2", encodeFilter(2, 2, 0), every(jan1, 12 * h, 6), {0, 4}},
      // 2024-01-07 is a Sunday.
      {"weeks", encodeFilter(3, 1, 0), every(jan1 + 6 * day, day, 15), {0, 7, 14}},
      {"months", encodeFilter(4, 1, 0), halfMonths, {0, 2, 4, 6, 8, 10}},
      {"months step 3 divides 12", encodeFilter(4, 3, 0), firsts(2024, 2, 11), {2, 5, 8}},
      {"months step 5 counts starts", encodeFilter(4, 5, 0), firsts(2024, 1, 12), {0, 5, 10}},
      {"years", encodeFilter(5, 1, 0), halfYears, {0, 2, 4}},
      {"years step 2", encodeFilter(5, 2, 0), halfYears, {0, 4}},
      {"minutes step 15 divides 60",
       encodeFilter(10, 15, 0),
       every(jan1 + 10 * h + 300, 300, 10),
       {2, 5, 8}},
      {"minutes step 7 counts starts",
       encodeFilter(10, 7, 0),
       every(jan1 + 12 * h, 60, 15),
       {0, 7, 14}},
      {"seconds step 10 divides 60", encodeFilter(11, 10, 0), every(jan1 + 5, 5, 8), {1, 3, 5, 7}},
      {"seconds step 7 counts starts", encodeFilter(11, 7, 0), every(jan1, 1, 15), {0, 7, 14}},
      {"regular spacing", 6 << 28 | 1 << 16 | 3, every(0, 1, 10), {1, 4, 7}},
      {"regular spacing, step 0 as 1", 6 << 28 | 2 << 16 | 0, every(0, 1, 5), {2, 3, 4}},
      {"regular spacing past the end", 6 << 28 | 40 << 16 | 1, every(0, 1, 5), {}},
      {"all", encodeFilter(7, 0, 0), every(0, 1, 4), {0, 1, 2, 3}},
      {"none", encodeFilter(8, 0, 0), every(0, 1, 4), {}},
      {"one index", encodeFilter(9, 2, 0), every(0, 1, 4), {2}},
      {"one index past the end", encodeFilter(9, 4, 0), every(0, 1, 4), {}},
      {"kind 0", 0, every(0, 1, 3), {0, 1, 2}},
      {"kind 13", static_cast<int32_t>(13u << 28), every(0, 1, 3), {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    axis_->destroy();
    axis_ = dynamic_cast<AxisImpl*>(createAxis(nullptr, drawArea_, &formatter_));
    ticksAt(c.ticks);
    axis_->setMultiFormat2(c.filter, "x", 1, false);
    axis_->multiFormatLabel();
    EXPECT_EQ(labelled(), c.expected);
    for (auto& [v, e] : axis_->ticks()) {
      if (e.text.empty()) {
        EXPECT_EQ(e.flags, TickEntry::kScaleMade | kNoLabelFlags);
        // A tick that no rule took ranks one above the only rule, whose own labels have level 0.
        EXPECT_EQ(e.tickLevel, 1);
      } else {
        EXPECT_EQ(e.text, "x");
        EXPECT_EQ(e.tickLevel, 0);
      }
    }
  }
}

TEST_F(LabelFormatTest, CatchAllFiltersEndTheRuleListAndKind7DoesNot) {
  struct Case {
    const char* name;
    int32_t first;
    std::vector<std::string> texts;
  };
  // Kinds 0 and 15 take all three ticks and leave none for the second rule. Kind 9 takes just the
  // index given as its step, here 1, and "b" fills the other two.
  const Case cases[] = {
      {"kind 0 ends", 0, {"a", "a", "a"}},
      {"kind 15 ends", static_cast<int32_t>(15u << 28), {"a", "a", "a"}},
      {"kind 9 does not", encodeFilter(9, 1, 0), {"b", "a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    axis_->destroy();
    axis_ = dynamic_cast<AxisImpl*>(createAxis(nullptr, drawArea_, &formatter_));
    ticksAt({0, 1, 2});
    axis_->setMultiFormat2(c.first, "a", 1, false);
    axis_->setMultiFormat2(encodeFilter(7, 0, 0), "b", 1, false);
    axis_->multiFormatLabel();
    EXPECT_EQ(texts(), c.texts);
  }
}

// --- label span and promotion --------------------------------------------------------

TEST_F(LabelFormatTest, LabelSpanBlocksNeighbours) {
  // Jan 29 to Feb 5: the month rule takes Feb 1, the day rule the rest
  // where two positions on each side are free.
  timesFrom(chartTime(2024, 1, 29, 0, 0, 0), 86400, 8);
  // Rules run one after another over all the ticks, so the month label at index 3 is placed before
  // any day label. Its span of 2 blocks 2 and 4; then the day rule takes 0 and blocks 1, takes 5
  // and blocks 6, and takes 7.
  axis_->setMultiFormat2(encodeFilter(4, 1, 0), "M", 2, false);
  axis_->setMultiFormat2(encodeFilter(2, 1, 0), "D", 2, false);
  axis_->multiFormatLabel();
  EXPECT_EQ(texts(), (std::vector<std::string>{"D", "", "", "M", "", "D", "", "D"}));
  // This is -2147483646, far below the level of any label. It is written as a sum because
  // 2147483648 does not fit in an int32_t.
  const int32_t blockedLevel = 2 - 2147483647 - 1;
  // Levels count down to the last rule: with two rules the month label has 1 and the day labels 0.
  const int32_t levels[] = {0, blockedLevel, blockedLevel, 1, blockedLevel, 0, blockedLevel, 0};
  int i = 0;
  for (auto& [v, e] : axis_->ticks()) {
    SCOPED_TRACE(i);
    EXPECT_EQ(e.tickLevel, levels[i]);
    if (levels[i] == blockedLevel) {
      // A blocked tick turns into a minor one, unlike a tick no rule selected, which gets
      // kNoLabelFlags.
      EXPECT_EQ(e.flags, TickEntry::kScaleMade | 16 | 1);
    }
    ++i;
  }
}

TEST_F(LabelFormatTest, WideLabelSpanLeavesOneLabel) {
  timesFrom(0, 1, 2000);
  // The span is the largest int32_t, so adding it to a tick index would overflow; it has to reach
  // across all 2000 ticks and no further.
  axis_->setMultiFormat2(encodeFilter(7, 0, 0), "x", 0x7FFFFFFF, false);
  axis_->multiFormatLabel();
  EXPECT_EQ(labelled(), std::vector<int>{0});
}

TEST_F(LabelFormatTest, PromotionGivesTheFirstLabelAHigherFormat) {
  struct Rule {
    bool condition;
    const char* text;
    int32_t filter;
    bool promote;
  };
  struct Case {
    const char* name;
    std::vector<Rule> rules;
    std::vector<std::string> texts;
  };
  // A rule with this filter selects no ticks, so its text can appear only through promotion.
  const int32_t none = encodeFilter(8, 0, 0);
  const int32_t all = encodeFilter(7, 0, 0);
  // The first label climbs from its own rule to the one before as long as the rule it is leaving
  // promotes. From C it reaches B and then A, but stops at B if B does not promote. In the last
  // case A is switched off by the false condition in front of it, so C has nothing to climb to.
  const Case cases[] = {
      {"to the first rule",
       {{false, "A", none, true}, {false, "B", none, true}, {false, "C", all, true}},
       {"A", "C", "C"}},
      {"stopped by a rule that does not promote",
       {{false, "A", none, true}, {false, "B", none, false}, {false, "C", all, true}},
       {"B", "C", "C"}},
      {"a rule that does not promote is not promoted",
       {{false, "A", none, true}, {false, "C", all, false}},
       {"C", "C", "C"}},
      {"inactive rules are passed over",
       {{true, "false", 0, true},
        {false, "A", none, true},
        {true, "true", 0, true},
        {false, "C", all, true}},
       {"C", "C", "C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    axis_->destroy();
    axis_ = dynamic_cast<AxisImpl*>(createAxis(nullptr, drawArea_, &formatter_));
    ticksAt({0, 1, 2});
    // The order of the calls matters, because a condition governs the rules added after it.
    for (const Rule& r : c.rules) {
      if (r.condition) {
        axis_->setFormatCondition(r.text, 0);
      } else {
        // A span of 1 blocks no neighbours, so all three ticks get a label and only promotion can
        // make the first differ.
        axis_->setMultiFormat2(r.filter, r.text, 1, r.promote);
      }
    }
    axis_->multiFormatLabel();
    EXPECT_EQ(texts(), c.texts);
  }
}

// --- conditions -----------------------------------------------------------------------

TEST_F(LabelFormatTest, ConditionsGuardTheRulesAfterThem) {
  struct Case {
    const char* name;
    const char* condition;
    double operand;
    std::vector<double> ticks;
    bool applies;
  };
  const double y2020 = chartTime(2020, 1, 1, 0, 0, 0);
  const double y2021 = chartTime(2021, 1, 1, 0, 0, 0);
  const double feb = chartTime(2021, 2, 1, 0, 0, 0);
  const double feb2 = chartTime(2021, 2, 2, 0, 0, 0);
  // The align operands 31104000 and 2592000 are 360 and 30 days in seconds, but they are matched
  // against starts of years and months: the first two ticks are 366 days apart and still align.
  // Other operands are tested as plain multiples. Comparisons use the largest magnitude among the
  // ticks, so -5000 and 10 compare as 5000. With no condition before it "else" is false, and an
  // unknown word counts as true.
  const Case cases[] = {
      {"years align to 360 days", "align", 31104000, {y2020, y2021}, true},
      {"a month start does not", "align", 31104000, {y2020, feb}, false},
      {"month starts align to 30 days", "align", 2592000, {y2021, feb}, true},
      {"a second day does not", "align", 2592000, {feb, feb2}, false},
      {"multiples", "align", 10, {10, 20, 40}, true},
      {"not multiples", "align", 10, {10, 25}, false},
      {"zero never aligns", "align", 0, {0, 10}, false},
      {"fractional step", "align", 0.5, {1, 1.5, 3}, true},
      {"fractional step missed", "align", 0.5, {1, 1.25}, false},
      {"negative fraction always aligns", "align", -0.3, {1, 1.17}, true},
      {"largest magnitude above", ">", 1000, {-5000, 10}, true},
      {"largest magnitude not above", ">", 5000, {-5000, 10}, false},
      {"below", "<", 5001, {-5000, 10}, true},
      {">=", ">=", 5000, {-5000, 10}, true},
      {"<=", "<=", 4999, {-5000, 10}, false},
      {"=", "=", 10, {-3, 10}, true},
      {"==", "==", 11, {-3, 10}, false},
      {"<>", "<>", 11, {-3, 10}, true},
      {"!=", "!=", 10, {-3, 10}, false},
      {"true", "true", 0, {1, 2}, true},
      {"false", "false", 0, {1, 2}, false},
      {"else of true", "else", 0, {1, 2}, false},
      {"unknown word", "whatever", 0, {1, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    axis_->destroy();
    axis_ = dynamic_cast<AxisImpl*>(createAxis(nullptr, drawArea_, &formatter_));
    ticksAt(c.ticks);
    axis_->setFormatCondition(c.condition, c.operand);
    axis_->setMultiFormat2(encodeFilter(7, 0, 0), "yes", 1, false);
    axis_->multiFormatLabel();
    // If the condition fails, the one format rule is skipped and nothing else can label the tick,
    // so the text stays empty.
    EXPECT_EQ(axis_->findTick(c.ticks[0])->text, c.applies ? "yes" : "");
  }
}

TEST_F(LabelFormatTest, ElseTakesTheOtherBranch) {
  // The largest tick is 4, so a limit of 1 makes the condition true and a limit of 100 makes it
  // false.
  for (double limit : {1.0, 100.0}) {
    SCOPED_TRACE(limit);
    axis_->destroy();
    axis_ = dynamic_cast<AxisImpl*>(createAxis(nullptr, drawArea_, &formatter_));
    ticksAt({2, 4});
    axis_->setFormatCondition(">", limit);
    axis_->setMultiFormat2(encodeFilter(7, 0, 0), "big", 1, false);
    axis_->setFormatCondition("else", 0);
    axis_->setMultiFormat2(encodeFilter(7, 0, 0), "small", 1, false);
    axis_->multiFormatLabel();
    const std::string expect = limit < 4 ? "big" : "small";
    EXPECT_EQ(texts(), (std::vector<std::string>{expect, expect}));
    // Levels count the condition rules too: four rules.
    EXPECT_EQ(axis_->findTick(2)->tickLevel, limit < 4 ? 2 : 0);
  }
}

TEST_F(LabelFormatTest, CatchAllAfterRulesLabelsWhatIsLeft) {
  // The ticks are January 30 and 31 and February 1 and 2, so only the third is the start of a
  // month.
  timesFrom(chartTime(2024, 1, 30, 0, 0, 0), 86400, 4);
  axis_->setMultiFormat2(encodeFilter(4, 1, 0), "{value|mmm}", 1, false);
  // Appended, not replacing the month rule, because a conditional format is already in use. Its
  // filter takes all ticks that are left, and they show the day number.
  axis_->setLabelFormat("{value|d}");
  axis_->multiFormatLabel();
  EXPECT_EQ(texts(), (std::vector<std::string>{"30", "31", "Feb", "2"}));
}

}  // namespace
}  // namespace zd
