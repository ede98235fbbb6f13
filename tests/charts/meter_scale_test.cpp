// The meters' common part: the three scale forms, labels and their texts,
// tick lengths, colour-scale stops, and the bounds that keep every scale
// finite.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "charts/angular_meter_impl.h"
#include "charts/chart_holder.h"
#include "charts/linear_meter_impl.h"

namespace zd {
namespace {

using test::Holder;

constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN compares unequal to everything, itself included, so the scale code cannot find or order it
// like other positions.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kUnset = static_cast<int32_t>(0x80000001u);

// No box is set, since these tests look at scale positions and texts. A test that renders the
// meter calls setMeter itself.
Holder<LinearMeterImpl> makeLinear() {
  return Holder<LinearMeterImpl>(
      static_cast<LinearMeterImpl*>(createLinearMeter(400, 120, 0xFFFFFF, -1, 0)));
}

// The default angles leave a gap of 90 degrees at the bottom. Passing 0 and 360 makes the full
// circle, in which the two limits meet.
Holder<AngularMeterImpl> makeDial(double startAngle = -135, double endAngle = 135) {
  auto m = Holder<AngularMeterImpl>(
      static_cast<AngularMeterImpl*>(createAngularMeter(300, 300, 0xFFFFFF, -1, 0)));
  m->setMeter(150, 150, 100, startAngle, endAngle);
  return m;
}

// Copies the ticks out, because getTicks hands back a buffer that later calls reuse.
std::vector<double> ticks(BaseMeterImpl& m) {
  const DoubleArray t = m.getTicks();
  return std::vector<double>(t.begin(), t.begin() + t.len);
}

// Turns the null returned for a position without a label into a visible text. Building a
// std::string from a null pointer would be undefined.
std::string label(BaseMeterImpl& m, double p) {
  const char* t = m.getLabel(p);
  return t ? t : "(none)";
}

// --- setScale ----------------------------------------------------------------------

TEST(MeterScale, MajorMinorAndMicroTicksFillTheRangeWithoutOverlapping) {
  auto m = makeLinear();
  m->setScale(0, 100, 10, 5, 1);
  int majors = 0, minors = 0, micros = 0;
  for (double p : ticks(*m)) {
    const std::string t = label(*m, p);
    if (t == "^") ++majors;
    if (t == "-") ++minors;
    if (t == ":") ++micros;
  }
  // Steps of 10 give 11 majors. Steps of 5 give 21 positions, of which 11 are taken, leaving 10
  // minors. Steps of 1 give 101 positions, less those 21, leaving 80 micros. A position keeps the
  // mark of the coarsest step that reaches it.
  EXPECT_EQ(majors, 11);
  EXPECT_EQ(minors, 10);
  EXPECT_EQ(micros, 80);
  const struct { double p; const char* text; } cases[] = {
      {0, "^"}, {100, "^"}, {5, "-"}, {95, "-"}, {1, ":"}, {4, ":"}, {6, ":"}, {99, ":"},
      {10, "^"}, {15, "-"}, {100.5, "(none)"}};
  for (const auto& c : cases) EXPECT_EQ(label(*m, c.p), c.text) << c.p;
}

TEST(MeterScale, AFullCircleLeavesOutTheUpperLimit) {
  auto dial = makeDial(0, 360);
  ASSERT_TRUE(dial->isFullCircle());
  dial->setScale(0, 100, 10, 0, 0);
  const std::vector<double> t = ticks(*dial);
  // On a full circle 100 would fall on the same spot as 0, so the ticks stop at 90.
  ASSERT_EQ(t.size(), 10u);
  EXPECT_EQ(t.front(), 0);
  EXPECT_EQ(t.back(), 90);
}

TEST(MeterScale, ReversedLimitsAreStoredAsGivenAndTicksRunUpwards) {
  auto m = makeLinear();
  m->setScale(100, 0, 10, 0, 0);
  EXPECT_EQ(m->lowerLimit(), 100);
  EXPECT_EQ(m->upperLimit(), 0);
  const std::vector<double> t = ticks(*m);
  ASSERT_EQ(t.size(), 11u);
  EXPECT_EQ(t.front(), 0);
  EXPECT_EQ(t.back(), 100);
}

TEST(MeterScale, AZeroOrMissingMajorStepChangesOnlyTheRange) {
  auto m = makeLinear();
  // The label set by hand shows whether setScale rebuilt the ticks: it survives both calls below
  // and remains the only tick.
  m->addLabel(42, "x");
  m->setScale(0, 50, 0, 0, 0);
  m->setScale(0, 60, MissingValue, 0, 0);
  EXPECT_EQ(m->upperLimit(), 60);
  EXPECT_EQ(label(*m, 42), "x");
  EXPECT_EQ(ticks(*m).size(), 1u);
}

TEST(MeterScale, StepsAreRaisedToTheirShareOfTheRange) {
  auto m = makeLinear();
  // A major step is raised to at least 1/2000 of the range, here from 0.0001 to 0.0005, which
  // gives 2000 steps and 2001 ticks.
  m->setScale(0, 1, 0.0001, 0, 0);
  EXPECT_EQ(ticks(*m).size(), 2001u);
  // The densest scale there is: 2001 majors, 4 minors after each but the
  // last and 4 micros after every major and minor but the last.
  m->setScale(0, 100, 0.05, 0.01, 0.002);
  // 2001 majors and 2000 * 4 minors make 10001 ticks. The 10000 gaps between them take 4 micros
  // each, 40000 more, for 50001 in all.
  EXPECT_EQ(ticks(*m).size(), 50001u);
  // Steps far too small are raised to those same shares: the major to 1/2000 of the range, the
  // minor to a fifth of the major and the micro to a fifth of the minor.
  m->setScale(0, 100, 1e-9, 1e-12, 1e-15);
  EXPECT_EQ(ticks(*m).size(), 50001u);
}

TEST(MeterScale, StepsBelowTheSpacingOfDoublesStillEnd) {
  auto m = makeLinear();
  const auto start = std::chrono::steady_clock::now();
  // Adding 0.5 to 1e16 gives 1e16 again, so a loop that adds the step to its position would never
  // advance. The time limit at the end of the test catches very slow runs.
  m->setScale(1e16, 1e16 + 4, 0.5, 0, 0);
  const std::vector<double> t = ticks(*m);
  // Doubles there are 2 apart: the nine positions land on three of them.
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t.front(), 1e16);
  EXPECT_EQ(t.back(), 1e16 + 4);
  // Finer steps cannot create new positions here, as they round to the same three doubles.
  m->setScale(1e16, 1e16 + 4, 0.5, 0.25, 0.125);
  EXPECT_LE(ticks(*m).size(), 3u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(MeterScale, NonFiniteLimitsAndStepsChangeNothingOrStopAtTheStart) {
  auto m = makeLinear();
  m->setScale(0, 100, 10, 0, 0);
  const size_t before = ticks(*m).size();
  // The last pair is finite at both ends, but its width of 2e308 is above the largest double and
  // becomes infinite. The range has to be checked as well as the limits.
  const double limits[][2] = {{0, kInf}, {-kInf, 0}, {kNaN, 5}, {-1e308, 1e308}};
  for (const auto& l : limits) {
    // The three scale forms must all refuse such limits outright: the old limits stay, and so do
    // the old ticks.
    m->setScale(l[0], l[1], 10, 0, 0);
    const char* texts[] = {"a", "b"};
    m->setScale2(l[0], l[1], StringArray(2, texts));
    const double values[] = {1, 2};
    m->setScale3(l[0], l[1], DoubleArray(2, values), nullptr);
    EXPECT_EQ(m->lowerLimit(), 0);
    EXPECT_EQ(m->upperLimit(), 100);
    EXPECT_EQ(ticks(*m).size(), before);
  }
  // With an infinite major step, the scale places its first tick and can go no further.
  m->setScale(0, 100, kInf, kInf, kInf);
  EXPECT_EQ(ticks(*m), std::vector<double>{0});
  // A NaN minor step and an infinite micro step add nothing, and the 11 majors are unaffected.
  m->setScale(0, 100, 10, kNaN, kInf);
  EXPECT_EQ(ticks(*m).size(), 11u);
  m->setScale(0, 100, kNaN, 0, 0);  // a NaN step is a missing one
  EXPECT_EQ(ticks(*m).size(), 11u);
}

// --- setScale2 and setScale3 ----------------------------------------------------------

TEST(MeterScale, GivenLabelsAreSpreadEvenly) {
  const char* abc[] = {"A", "B", "C"};
  auto m = makeLinear();
  m->setScale2(0, 10, StringArray(3, abc));
  // On an open scale the labels include both limits, so three labels are 10 / 2 = 5 apart.
  EXPECT_EQ(ticks(*m), (std::vector<double>{0, 5, 10}));
  EXPECT_EQ(label(*m, 5), "B");
  auto dial = makeDial(0, 360);
  dial->setScale2(0, 10, StringArray(3, abc));
  const std::vector<double> t = ticks(*dial);
  ASSERT_EQ(t.size(), 3u);
  // On a full circle the upper limit coincides with the lower one, so the range is divided by the
  // number of labels, not by one less: 10 / 3.
  EXPECT_DOUBLE_EQ(t[1], 10.0 / 3);
  EXPECT_DOUBLE_EQ(t[2], 20.0 / 3);
  // Four labels round a whole circle lie a quarter turn apart.
  const char* nesw[] = {"N", "E", "S", "W"};
  dial->setScale2(0, 100, StringArray(4, nesw));
  EXPECT_EQ(dial->getCoor(ticks(*dial)[1]), 90);
  EXPECT_EQ(dial->getCoor(ticks(*dial)[3]), 270);
  // A null or empty text still takes up its place in the spacing but gets no tick, so just the
  // first position is left.
  const char* withGap[] = {"x", nullptr, ""};
  m->setScale2(0, 2, StringArray(3, withGap));
  EXPECT_EQ(ticks(*m), std::vector<double>{0});
}

TEST(MeterScale, FormattedValuesMarkTicksAndEscapeNegativeNumbers) {
  auto m = makeLinear();
  // Seven values over 0 to 120 lie 20 apart. Three of them are markers, not data: -1.7e308 makes a
  // minor tick, 1.7e308 leaves the position empty and -1.6e308 makes a micro tick. The formatted
  // -5 gets a backslash before its minus sign.
  const double values[] = {0, -1.7e308, 50, 1.7e308, 100, -1.6e308, -5};
  m->setScale3(0, 120, DoubleArray(7, values), "{value}");
  const struct { double p; const char* text; } cases[] = {
      {0, "0"}, {20, "-"}, {40, "50"}, {60, "(none)"}, {80, "100"}, {100, ":"}, {120, "\\-5"}};
  for (const auto& c : cases) EXPECT_EQ(label(*m, c.p), c.text) << c.p;
  // Here the minus sign comes from the format and not from a negative value, so it is not escaped.
  m->setScale3(0, 10, DoubleArray(2, values), "-{value}");
  EXPECT_EQ(label(*m, 0), "-0");
}

// --- labels and their texts -------------------------------------------------------------

TEST(MeterScale, LabelsAreKeptByExactPositionAndNaNIsRefused) {
  auto m = makeLinear();
  m->addLabel(3, "three");
  m->addLabel(kNaN, "nan");
  m->addLabel(1, "one");
  EXPECT_EQ(ticks(*m), (std::vector<double>{1, 3}));
  // The lookup has no tolerance: even the next double after 3 finds nothing. Callers must pass a
  // position exactly as it was stored.
  EXPECT_EQ(m->getLabel(std::nextafter(3.0, 4.0)), nullptr);
  // Adding an empty or null text at a position removes the label there.
  m->addLabel(3, "");
  m->addLabel(1, nullptr);
  EXPECT_TRUE(ticks(*m).empty());
  EXPECT_EQ(m->getLabel(kNaN), nullptr);
}

TEST(MeterScale, TheTickBufferIsReusedUntilItIsTooSmall) {
  auto m = makeLinear();
  m->setScale(0, 100, 10, 0, 0);
  const DoubleArray first = m->getTicks();
  const DoubleArray second = m->getTicks();
  EXPECT_EQ(first.data, second.data);
  EXPECT_EQ(first.len, second.len);
  // The new scale has 101 ticks instead of 11, so the buffer may have to grow. The arrays obtained
  // before are not read after this point.
  m->setScale(0, 100, 1, 0, 0);
  EXPECT_EQ(m->getTicks().len, 101);
}

TEST(MeterScale, LabelTextsUseTheLabelFormatAndValueFields) {
  auto m = makeLinear();
  // The text "^" stands for a major tick with its value as the label, so the label format applies
  // to it. A text of one's own has its value fields filled but ignores the format, which is why
  // "km" is absent further down.
  EXPECT_EQ(m->formatLabel("^", 25), "25");
  m->setLabelFormat("{value|1} km");
  EXPECT_EQ(m->formatLabel("^", 25), "25.0 km");
  EXPECT_EQ(m->formatLabel("at {value}, {other}", 7), "at 7, {other}");
  EXPECT_EQ(m->formatLabel("{={value}*2}", 7), "14");
}

TEST(MeterScale, UnsetMinorAndMicroLengthsFollowTheMajorOne) {
  auto m = makeDial();
  // The minor length is six tenths of the major, rounded, and the micro half of the minor. For 7
  // that is 4.2, so 4, and then 2; for -3 it is -1.8, so -2, and then -1.
  const int32_t cases[][3] = {{-20, -12, -6}, {20, 12, 6}, {-3, -2, -1}, {7, 4, 2}};
  for (const auto& c : cases) {
    m->setTickLength(c[0], kUnset, kUnset);
    EXPECT_EQ(m->majorTickLength(), c[0]);
    EXPECT_EQ(m->minorTickLength(), c[1]);
    EXPECT_EQ(m->microTickLength(), c[2]);
  }
  // The micro length follows the minor one even when that is set by hand: half of -4 is -2,
  // although the major length alone would have led to -6.
  m->setTickLength(-20, -4, kUnset);
  EXPECT_EQ(m->microTickLength(), -2);
}

// --- colour scales -----------------------------------------------------------------------

TEST(MeterScale, ColourScalesNeedThreeNumbersAndTakeLongLists) {
  auto m = makeLinear();
  // Objects are counted relative to this number, so the test does not depend on how many a new
  // meter already has.
  const size_t objects = m->drawObjects().size();
  const double two[] = {0, 0xFF0000};
  m->addColorScale(DoubleArray(2, two), kUnset, kUnset, kUnset, kUnset, -1);
  EXPECT_EQ(m->drawObjects().size(), objects);
  std::vector<double> many(1000000);
  // Each step writes one value and its colour, which makes 500,000 stops with rising values from 0
  // to just under 100.
  for (size_t i = 0; i < many.size(); i += 2) {
    many[i] = static_cast<double>(i) / 10000;
    many[i + 1] = static_cast<double>(i % 0xFFFFFF);
  }
  m->setMeter(10, 10, 380, 50, 2, false);
  m->addColorScale(DoubleArray(1000000, many.data()), kUnset, kUnset, kUnset, kUnset, -1);
  EXPECT_EQ(m->drawObjects().size(), objects + 1);
  EXPECT_EQ(m->drawObjects().back()->getZOrder(), 4095);
  EXPECT_NE(m->makeChart3(), nullptr);
}

}  // namespace
}  // namespace zd
