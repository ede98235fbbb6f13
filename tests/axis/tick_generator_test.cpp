#include "axis/tick_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/calendar.h"
#include "core/chart_time.h"
#include "support/time_limit.h"

namespace zd {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

void expectValues(const std::vector<double>& got, const std::vector<double>& want,
                  double tolerance, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i], want[i], tolerance) << what << " [" << i << "]";
  }
}

std::vector<double> powersOfTen(const std::vector<double>& logs) {
  std::vector<double> out;
  for (double v : logs) out.push_back(std::pow(10.0, v));
  return out;
}

std::vector<double> range(double from, double to, double by, double skipEvery = 0) {
  std::vector<double> out;
  for (double v = from; v <= to + 1e-9; v += by) {
    if (skipEvery > 0 && std::fmod(v, skipEvery) == 0) continue;
    out.push_back(v);
  }
  return out;
}

// Linear walks

TEST(TickGenerator, LinearWalks) {
  struct Case {
    const char* name;
    double min, max, first, step, minor;
    std::vector<double> majors, minors;
  } cases[] = {
      {"minor 5", 0, 100, 0, 20, 5, range(0, 100, 20), range(5, 95, 5, 20)},
      // 18 is dropped after every major: 2 x (20 - 18) <= 18 - 12.
      {"minor 6", 0, 100, 0, 20, 6, range(0, 100, 20), {6, 12, 26, 32, 46, 52, 66, 72, 86, 92}},
      // The start is moved down to the grid at or below min; minor ticks
      // come from the grid tick before min.
      {"start aligned", 10, 50, 37, 10, 5, {17, 27, 37, 47}, {12, 22, 32, 42}},
      {"start below min", 10, 50, -3, 10, 0, {17, 27, 37, 47}, {}},
      {"minor not below step", 0, 10, 0, 5, 5, {0, 5, 10}, {}},
      {"negative minor", 0, 10, 0, 5, -1, {0, 5, 10}, {}},
      // Reversed ranges walk upwards from the anchor's grid at or below max.
      {"reversed", 100, 0, 100, -25, -12.5, range(0, 100, 25), {12.5, 37.5, 62.5, 87.5}},
      {"reversed off grid", 95, 5, 95, -20, 0, {15, 35, 55, 75, 95}, {}},
      {"fractional", 0, 1, 0, 0.25, 0.125, {0, 0.25, 0.5, 0.75, 1},
       {0.125, 0.375, 0.625, 0.875}},
  };
  for (const Case& c : cases) {
    LinearTickGenerator g;
    ASSERT_TRUE(g.generate(c.min, c.max, c.first, c.step, c.minor)) << c.name;
    expectValues(g.majorTicks(), c.majors, 1e-9, c.name);
    expectValues(g.minorTicks(), c.minors, 1e-9, c.name);
  }
}

TEST(TickGenerator, LinearSnapsToEndsAndZero) {
  LinearTickGenerator g;
  // The start, moved a step down, comes back within 1e-10 of the range of
  // min: the tick is min itself, and the rest of the grid is exact.
  ASSERT_TRUE(g.generate(3, 7, 3 + 1e-10, 1, 0));
  EXPECT_EQ(g.majorTicks(), (std::vector<double>{3, 4, 5, 6, 7}));

  // Tenths summed from -1 miss 0 and 1 by rounding; both are stored exactly.
  ASSERT_TRUE(g.generate(-1, 1, -1, 0.1, 0));
  ASSERT_EQ(g.majorTicks().size(), 21u);
  EXPECT_EQ(g.majorTicks()[10], 0.0);
  EXPECT_EQ(g.majorTicks()[20], 1.0);
}

TEST(TickGenerator, LinearAlignStart) {
  LinearTickGenerator g;
  struct Case {
    double bound, anchor, step, want;
  } cases[] = {
      {12, 0, 5, 10},   // positive step: at or below the bound
      {-12, 0, 5, -15},
      {12, 0, -5, 15},  // negative step: at or above it
      {10, 0, 5, 10},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(g.alignStart(c.bound, c.anchor, c.step), c.want) << c.bound << " " << c.step;
  }
}

TEST(TickGenerator, RefusedWalksLeaveNoTicks) {
  struct Case {
    const char* name;
    double min, max, first, step;
  } cases[] = {
      {"zero step", 0, 10, 0, 0},
      {"positive step, reversed range", 10, 0, 10, 1},
      {"negative step, increasing range", 0, 10, 0, -1},
      {"NaN step", 0, 10, 0, kNaN},
      {"infinite step", 0, 10, 0, kInf},
      {"NaN min", kNaN, 10, 0, 1},
      {"infinite max", 0, kInf, 0, 1},
      {"NaN first", 0, 10, kNaN, 1},
      {"width beyond doubles", -1e308, 1e308, 0, 1e307},
      // The grid through first cannot be counted down to min.
      {"grid too fine for the start", -1e300, 1e300, 1e300, 1e-300},
  };
  for (const Case& c : cases) {
    LinearTickGenerator g;
    ASSERT_TRUE(g.generate(0, 1, 0, 0.5, 0.25));  // lists left by an earlier walk
    EXPECT_FALSE(g.generate(c.min, c.max, c.first, c.step, 0.5)) << c.name;
    EXPECT_TRUE(g.majorTicks().empty()) << c.name;
    EXPECT_TRUE(g.minorTicks().empty()) << c.name;
  }
}

TEST(TickGenerator, WalksEndPromptly) {
  LinearTickGenerator g;
  // A tiny step over a huge range stops after the visit limit.
  ASSERT_TRUE(g.generate(0, 1e300, 0, 1e-300, 0));
  EXPECT_EQ(g.majorTicks().size(), static_cast<size_t>(kMaxTickVisits));

  // Minor ticks count towards the same limit.
  ASSERT_TRUE(g.generate(0, 1, 0, 1, 1e-9));
  EXPECT_EQ(g.majorTicks().size() + g.minorTicks().size(), static_cast<size_t>(kMaxTickVisits));

  // A step below the resolution of the values does not move the walk: one
  // tick, not the same tick ten thousand times.
  ASSERT_TRUE(g.generate(1e20, 1e20 + 1e6, 1e20, 1, 0.5));
  EXPECT_EQ(g.majorTicks(), std::vector<double>{1e20});
  EXPECT_TRUE(g.minorTicks().empty());

  // The same for a minor step: the major ticks still come out, the minor
  // run stops at once.
  ASSERT_TRUE(g.generate(1e20, 1e20 + 1e6, 1e20, 2e5, 1));
  EXPECT_EQ(g.majorTicks().size(), 6u);
  EXPECT_TRUE(g.minorTicks().empty());

  // A negative step over a range of width 0 is walked upwards from the
  // anchor, as a reversed range is, and reaches the value.
  ASSERT_TRUE(g.generate(5, 5, 4, -1, 0));
  EXPECT_EQ(g.majorTicks(), std::vector<double>{5});
}

// Logarithmic walks

TEST(TickGenerator, LogWalks) {
  const double l2 = std::log10(2.0);
  struct Case {
    const char* name;
    double min, max, first, step, minor;
    std::vector<double> majors, minors;  // as values, not logarithms
  } cases[] = {
      {"decades", 0, 3, 0, 1, 0, {1, 10, 100, 1000}, {}},
      {"two decades", -2, 4, -2, 2, 0, {0.01, 1, 100, 10000}, {}},
      {"1-2-5", -1, 3, -1, LogStep125, 0,
       {0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}, {}},
      {"digits", -1, 1, -1, LogStepDigits, 0,
       {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}},
      {"decades with digit minors", 0, 2, 0, 1, LogStepDigits, {1, 10, 100},
       {2, 3, 4, 5, 6, 7, 8, 9, 20, 30, 40, 50, 60, 70, 80, 90}},
      {"decades with 1-2-5 minors", 0, 2, 0, 1, LogStep125, {1, 10, 100}, {2, 5, 20, 50}},
      // A marker start is moved down to the decade at or below min.
      {"1-2-5 from inside a decade", -0.5, 1, 0.7, LogStep125, 0, {0.5, 1, 2, 5, 10}, {}},
      {"digits from inside a decade", l2, 1, l2 + 0.01, LogStepDigits, 0,
       {2, 3, 4, 5, 6, 7, 8, 9, 10}, {}},
      // A reversed range with a negated marker walks upwards.
      {"reversed 1-2-5", 2, 0, 2, -LogStep125, 0, {1, 2, 5, 10, 20, 50, 100}, {}},
  };
  for (const Case& c : cases) {
    LogTickGenerator g;
    ASSERT_TRUE(g.generate(c.min, c.max, c.first, c.step, c.minor)) << c.name;
    // Relative comparison through the values.
    std::vector<double> majors = powersOfTen(g.majorTicks());
    std::vector<double> minors = powersOfTen(g.minorTicks());
    ASSERT_EQ(majors.size(), c.majors.size()) << c.name;
    for (size_t i = 0; i < majors.size(); ++i) {
      EXPECT_NEAR(majors[i] / c.majors[i], 1.0, 1e-9) << c.name << " major " << i;
    }
    ASSERT_EQ(minors.size(), c.minors.size()) << c.name;
    for (size_t i = 0; i < minors.size(); ++i) {
      EXPECT_NEAR(minors[i] / c.minors[i], 1.0, 1e-9) << c.name << " minor " << i;
    }
  }
}

TEST(TickGenerator, LogNextTickAndAlign) {
  LogTickGenerator g;
  const double l2 = std::log10(2.0);
  const double l5 = std::log10(5.0);
  EXPECT_DOUBLE_EQ(g.nextTick(3, LogStep125), 3 + l2);
  EXPECT_DOUBLE_EQ(g.nextTick(3 + l2, LogStep125), 3 + l5);
  EXPECT_DOUBLE_EQ(g.nextTick(3 + l5, LogStep125), 4);
  // Between the mantissas: to the next of 1, 2 and 5.
  EXPECT_DOUBLE_EQ(g.nextTick(std::log10(3.0), LogStep125), l5);
  EXPECT_DOUBLE_EQ(g.nextTick(-2 + std::log10(4.0), LogStepDigits), -2 + l5);
  EXPECT_DOUBLE_EQ(g.nextTick(std::log10(9.0), LogStepDigits), 1);
  EXPECT_DOUBLE_EQ(g.nextTick(1.5, 0.25), 1.75);

  EXPECT_EQ(g.alignStart(2.7, 5, LogStepDigits), 2);
  EXPECT_EQ(g.alignStart(-0.3, 5, LogStep125), -1);
  EXPECT_DOUBLE_EQ(g.alignStart(2.7, 5, 0.5), 2.5);
}

TEST(TickGenerator, LogWalkAtHugeExponentsEnds) {
  LogTickGenerator g;
  // 1e300 plus log10 2 is 1e300: the marker steps no longer advance.
  ASSERT_TRUE(g.generate(1e300, 1e300 * (1 + 1e-15), 1e300, LogStep125, LogStepDigits));
  EXPECT_EQ(g.majorTicks().size(), 1u);
}

// Walks over the tiny, subnormal and huge ranges that the logarithmic
// auto-scaling once ran into: each ends within the visit cap, on all three
// kinds of steps.
TEST(TickGenerator, WalksAtTheEndsOfTheDoublesEnd) {
  constexpr double kDenormal = 5e-324;
  struct Case {
    const char* name;
    double min, max, first, step, minor;
  } cases[] = {
      {"subnormal range", 0, 1e-320, 0, 5e-323, 1e-323},
      {"subnormal step over a normal range", 0, 1, 0, kDenormal, 0},
      {"one subnormal step", kDenormal, 2 * kDenormal, kDenormal, kDenormal, kDenormal},
      {"huge range, huge step", -1e308, 1e308, -1e308, 1e307, 5e306},
      {"huge values, tiny step", 1e300, 1.0000001e300, 1e300, 1e-300, 0},
      {"reversed subnormal", 1e-320, 0, 1e-320, -5e-323, 0},
  };
  for (const Case& c : cases) {
    LinearTickGenerator g;
    const size_t n = test::endsWithin(c.name, [&] {
      (void)g.generate(c.min, c.max, c.first, c.step, c.minor);
      return g.majorTicks().size() + g.minorTicks().size();
    });
    EXPECT_LE(n, static_cast<size_t>(kMaxTickVisits)) << c.name;
  }
  // Decades from the lowest to the highest, in every kind of step.
  for (const double step : {1.0, 0.001, LogStep125, LogStepDigits}) {
    LogTickGenerator g;
    const size_t n = test::endsWithin("log walk over all decades", [&] {
      (void)g.generate(-323.3, 308.25, -324, step, LogStepDigits);
      return g.majorTicks().size() + g.minorTicks().size();
    });
    EXPECT_GT(n, 0u) << step;
    EXPECT_LE(n, static_cast<size_t>(kMaxTickVisits)) << step;
  }
}

// Time walks and the calendar stepping

double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return chartTime(y, mo, d, h, mi, s);
}

TEST(TickGenerator, AddCalendarStep) {
  constexpr double kMonth = 2592000;
  constexpr double kYear = 31104000;
  struct Case {
    const char* name;
    double t, step, want;
  } cases[] = {
      {"seconds", at(2024, 5, 6, 7, 8, 9), 15, at(2024, 5, 6, 7, 8, 24)},
      {"back in seconds", at(2024, 5, 6, 7, 8, 9), -10, at(2024, 5, 6, 7, 7, 59)},
      {"15 days are plain seconds", at(2024, 2, 20), 86400 * 15, at(2024, 2, 20) + 1296000},
      {"28 days are plain seconds", at(2023, 2, 1), 86400 * 28, at(2023, 3, 1)},
      {"one month", at(2024, 1, 15, 12), kMonth, at(2024, 2, 15, 12)},
      // Day 31 of a shorter month runs on into the next one.
      {"31 January, common year", at(2023, 1, 31), kMonth, at(2023, 3, 3)},
      {"31 January, leap year", at(2024, 1, 31), kMonth, at(2024, 3, 2)},
      {"31 March less a month", at(2023, 3, 31), -kMonth, at(2023, 3, 3)},
      {"back a month", at(2024, 3, 15), -kMonth, at(2024, 2, 15)},
      {"three months over a year end", at(2023, 11, 1), 3 * kMonth, at(2024, 2, 1)},
      {"one and a half months", at(2024, 1, 10), 3888000, at(2024, 2, 25)},
      {"one year", at(2023, 6, 1), kYear, at(2024, 6, 1)},
      {"29 February plus a year", at(2024, 2, 29), kYear, at(2025, 3, 1)},
      {"back ten years", at(2024, 6, 1), -10 * kYear, at(2014, 6, 1)},
      {"year and a day and an hour", at(2023, 1, 1), kYear + 86400 + 3600, at(2024, 1, 2, 1)},
      // Plain seconds are kept to 0.0001 second.
      {"rounded to 0.0001 s", 10, 0.00004, 10},
      {"a resolution step", 10, 0.00006, 10.0001},
      {"calendar steps give whole seconds", at(2024, 1, 1) + 0.7, kMonth, at(2024, 2, 1) + 1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(addCalendarStep(c.t, c.step), c.want, 1e-6) << c.name;
  }
}

TEST(TickGenerator, AddCalendarStepExtremes) {
  EXPECT_TRUE(std::isnan(addCalendarStep(kNaN, 2592000)));
  EXPECT_TRUE(std::isnan(addCalendarStep(0, kNaN)));
  EXPECT_EQ(addCalendarStep(kInf, 2592000), kInf);
  // Steps and times beyond the calendar are held to it instead of
  // overflowing the fields.
  const double far = addCalendarStep(at(2024, 1, 1), 1e300);
  EXPECT_TRUE(std::isfinite(far));
  EXPECT_GT(far, at(2024, 1, 1));
  const double back = addCalendarStep(at(2024, 1, 1), -1e300);
  EXPECT_TRUE(std::isfinite(back));
  EXPECT_LT(back, at(2024, 1, 1));
  EXPECT_TRUE(std::isfinite(addCalendarStep(1e300, 2592000)));
}

TEST(TickGenerator, TimeWalks) {
  const double t0 = at(2024, 3, 10, 10, 0, 0);
  struct Case {
    const char* name;
    double min, max, first, step, minor;
    std::vector<double> majors, minors;
  } cases[] = {
      {"seconds", t0, t0 + 60, t0, 15, 5,
       {t0, t0 + 15, t0 + 30, t0 + 45, t0 + 60},
       {t0 + 5, t0 + 10, t0 + 20, t0 + 25, t0 + 35, t0 + 40, t0 + 50, t0 + 55}},
      {"minutes", t0 + 300, t0 + 3600, t0, 600, 300,
       {t0 + 600, t0 + 1200, t0 + 1800, t0 + 2400, t0 + 3000, t0 + 3600},
       {t0 + 300, t0 + 900, t0 + 1500, t0 + 2100, t0 + 2700, t0 + 3300}},
      {"days over a leap day", at(2024, 2, 27), at(2024, 3, 2), at(2024, 2, 27), 86400, 43200,
       {at(2024, 2, 27), at(2024, 2, 28), at(2024, 2, 29), at(2024, 3, 1), at(2024, 3, 2)},
       {at(2024, 2, 27, 12), at(2024, 2, 28, 12), at(2024, 2, 29, 12), at(2024, 3, 1, 12)}},
      {"months from a month end", at(2023, 1, 31), at(2023, 5, 31), at(2023, 1, 31), 2592000, 0,
       {at(2023, 1, 31), at(2023, 3, 3), at(2023, 4, 3), at(2023, 5, 3)}, {}},
      {"quarters", at(2024, 1, 1), at(2025, 1, 1), at(2024, 1, 1), 7776000, 2592000,
       {at(2024, 1, 1), at(2024, 4, 1), at(2024, 7, 1), at(2024, 10, 1), at(2025, 1, 1)},
       {at(2024, 2, 1), at(2024, 3, 1), at(2024, 5, 1), at(2024, 6, 1), at(2024, 8, 1),
        at(2024, 9, 1), at(2024, 11, 1), at(2024, 12, 1)}},
      {"years", at(2020, 1, 1), at(2024, 6, 1), at(2020, 1, 1), 31104000, 15552000,
       {at(2020, 1, 1), at(2021, 1, 1), at(2022, 1, 1), at(2023, 1, 1), at(2024, 1, 1)},
       {at(2020, 7, 1), at(2021, 7, 1), at(2022, 7, 1), at(2023, 7, 1)}},
      // The walk starts before min; only the ticks inside are kept.
      {"days from before min", at(2024, 5, 3, 6), at(2024, 5, 6), at(2024, 5, 1), 86400, 0,
       {at(2024, 5, 4), at(2024, 5, 5), at(2024, 5, 6)}, {}},
      // Reversed: the start moves down to the grid at or below max.
      {"reversed days", at(2024, 5, 4), at(2024, 5, 1), at(2024, 5, 4), -86400, 0,
       {at(2024, 5, 1), at(2024, 5, 2), at(2024, 5, 3), at(2024, 5, 4)}, {}},
  };
  for (const Case& c : cases) {
    TimeTickGenerator g;
    ASSERT_TRUE(g.generate(c.min, c.max, c.first, c.step, c.minor)) << c.name;
    expectValues(g.majorTicks(), c.majors, 1e-6, c.name);
    expectValues(g.minorTicks(), c.minors, 1e-6, c.name);
  }
}

TEST(TickGenerator, TimeAlignStart) {
  TimeTickGenerator g;
  const double t0 = at(2024, 1, 1);
  struct Case {
    const char* name;
    double bound, anchor, step, want;
  } cases[] = {
      {"bound below the anchor", t0 - 5, t0, 86400, t0},
      {"bound at the anchor", t0, t0, -86400, t0},
      {"negative step: first at or above", at(2024, 1, 11, 0, 0, 5), t0, -86400, at(2024, 1, 12)},
      {"negative month step", at(2024, 6, 15), t0, -2592000, at(2024, 7, 1)},
      {"positive step: last at or below", at(2024, 1, 11, 12), t0, 86400, at(2024, 1, 11)},
      {"positive month step", at(2024, 6, 15), t0, 2592000, at(2024, 6, 1)},
      {"zero step", t0 + 100, t0, 0, t0},
      // The walk towards a bound out of reach stops after the visit limit:
      // 10,000 months from 0001-01-01.
      {"capped", 1e15, 0, -2592000, at(834, 5, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(g.alignStart(c.bound, c.anchor, c.step), c.want, 1e-6) << c.name;
  }
}

TEST(TickGenerator, TimeWalksEnd) {
  TimeTickGenerator g;
  const double t0 = at(2024, 1, 1);
  // A step below the 0.0001 s the stepping keeps is raised to it.
  ASSERT_TRUE(g.generate(t0, t0 + 86400, t0, 1e-9, 0));
  ASSERT_EQ(g.majorTicks().size(), static_cast<size_t>(kMaxTickVisits));
  // Chart times of today resolve about 8e-6 s.
  EXPECT_NEAR(g.majorTicks()[1] - g.majorTicks()[0], 0.0001, 1e-5);
  EXPECT_NEAR(g.majorTicks().back() - t0, 0.9999, 1e-5);

  // At the end of the calendar a year step stops advancing.
  const auto last = static_cast<double>(kCalendarSecondsMax);
  ASSERT_TRUE(g.generate(last - 1e9, last + 1e12, last - 1e9, 31104000, 0));
  EXPECT_FALSE(g.majorTicks().empty());
  EXPECT_LT(g.majorTicks().size(), 100u);

  EXPECT_FALSE(g.generate(t0, t0 + 86400, t0, 0, 0));
  EXPECT_FALSE(g.generate(t0, t0 + 86400, t0, kNaN, 0));
  EXPECT_FALSE(g.generate(t0, kInf, t0, 86400, 0));
}

// The calendar step table

TEST(TickGenerator, NiceDateStep) {
  struct Case {
    double raw;
    int minorCount;
    double major, minor;
  } cases[] = {
      {130, 1, 300, 150},
      {100, 1, 120, 120},  // no candidate above 100: no minor ticks
      {250, 1, 300, 300},
      {12, 1, 20, 20},
      {400000000, 1, 622080000, 622080000},  // 20 years
      {16200, 1, 21600, 21600},              // 4.5 hours: the 6-hour row
      {16200, 4, 21600, 7200},
      {15, 1, 15, 15},  // a row's own step picks that row
      {15, 4, 15, 5},
      {311040000, 3, 311040000, 155520000},
      {311040000, 2, 311040000, 311040000},
      {2000000, 5, 2592000, 432000},  // a month, minor above 400,000
      {3, 3, 5, 2.5},                 // a multiplier of 5 halves
      {3, 10, 5, 0.5},
      {0.07, 1, 0.1, 0.1},
      {500000000, 2, 622080000, 311040000},  // 20 years, 10-year minors
      {1200000000, 3, 1555200000, 777600000},  // 50 years, 25-year minors
      {1200000000, 0, 1555200000, 1555200000},  // a count below 1 is 1
      {0, 1, 0, 0},
      {-30, 1, 0, 0},
      {kNaN, 1, 0, 0},
      {kInf, 1, 0, 0},
  };
  for (const Case& c : cases) {
    double minor = -1;
    EXPECT_DOUBLE_EQ(niceDateStep(c.raw, &minor, c.minorCount), c.major) << c.raw;
    EXPECT_DOUBLE_EQ(minor, c.minor) << c.raw << " / " << c.minorCount;
  }
  EXPECT_EQ(niceDateStep(130, nullptr, 1), 300);
}

TEST(TickGenerator, NiceDateStepRows) {
  double previous = 0;
  for (const DateStepRow& row : kDateStepTable) {
    ASSERT_GT(row.major, previous);
    double minor = 0;
    // Any raw step above the previous row and up to this one picks it.
    EXPECT_EQ(niceDateStep(row.major, &minor, 1), row.major);
    // With wanted just below the first candidate that one is the minor step.
    if (previous > 0) {
      EXPECT_EQ(niceDateStep(previous + 0.5, &minor, 1), row.major);
      EXPECT_EQ(niceDateStep(row.major * (1 - 1e-9), &minor, 1000000), row.major);
      EXPECT_EQ(minor, row.minors[0]) << row.major;
    }
    double last = 0;
    for (double candidate : row.minors) {
      if (candidate == 0) continue;
      EXPECT_GT(candidate, last);
      EXPECT_LT(candidate, row.major);
      last = candidate;
    }
    previous = row.major;
  }
  EXPECT_EQ(kDateStepTable[0].major, 15);
  EXPECT_EQ(kDateStepTable[kDateStepRowCount - 1].major, 311040000);
}

}  // namespace
}  // namespace zd
