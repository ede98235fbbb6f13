/*
 * Checks how an axis picks its range and ticks from data, from the arithmetic up to whole axes.
 * The first tests take the 1-2-5 step search and the pixel room for ticks by themselves. Then
 * computeAutoScale gets a settings state and a data range, which it rewrites in place while
 * filling the state's major and minor tick lists. autoTickList turns those lists into axis
 * entries, and the fixture tests at the end drive the same path through AxisImpl, including axes
 * that follow another axis. Most tests are tables of cases run in a loop, with small helpers
 * building the settings and the expected ticks.
 */
#include "axis/auto_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "axis/axis_impl.h"
#include "axis/tick_generator.h"
#include "chart/value_formatter.h"
#include "core/chart_time.h"
#include "support/test_surface.h"
#include "support/time_limit.h"

namespace zd {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The smallest positive double: halving it gives 0, and dividing an ordinary number by it
// overflows to infinity.
constexpr double kDenormal = 5e-324;

using Values = std::vector<double>;

// Relative closeness, for ticks that come back through logarithms.
void expectValues(const Values& got, const Values& want, const std::string& what) {
  // A failed ASSERT leaves only this helper, before the loop could index past the shorter list;
  // the calling test goes on.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    // The allowed error grows with the wanted value and has a floor of 1e-9: a wanted 1e7 may be
    // off by 0.01, a wanted 0 by 1e-9.
    EXPECT_NEAR(got[i], want[i], 1e-9 * std::max(1.0, std::fabs(want[i])))
        << what << " [" << i << "]";
  }
}

// from, from + by, ... up to to, leaving out the multiples of skip.
Values grid(double from, double to, double by, double skip = 0) {
  Values out;
  // The slack of a billionth of a step keeps the last value when repeated addition has drifted
  // just past to.
  for (double v = from; v <= to + by * 1e-9; v += by) {
    // std::remainder measures the distance to the nearest multiple, from either side, so a value
    // slightly below a multiple is dropped as well. grid(20, 380, 20, 100) loses 100, 200 and 300
    // this way. With skip at 0 nothing is dropped.
    if (skip > 0 && std::fabs(std::remainder(v, skip)) < by * 1e-9) continue;
    out.push_back(v);
  }
  return out;
}

// Multiplies each mantissa by each power of ten from fromDecade up to, but not including,
// toDecade. Mantissas 2 to 9 over decades 0 to 3 give 2..9, 20..90 and 200..900. A positive last
// closes the list with an end tick; 0 adds none.
Values logGrid(const Values& mantissas, int fromDecade, int toDecade, double last) {
  Values out;
  for (int d = fromDecade; d < toDecade; ++d) {
    for (double m : mantissas) out.push_back(m * std::pow(10.0, d));
  }
  if (last > 0) out.push_back(last);
  return out;
}

// A state as an axis holds it, with the caller's extensions and rounding.
AutoScaleState state(int32_t kind, double top, double bottom, double zero, int32_t roundMin,
                     int32_t roundMax, double minTickInc = 0) {
  // Fields not set here keep the defaults of AutoScaleState, among them the chart's default
  // rounding, which a user rounding of -1 falls back to in the date cases below.
  AutoScaleState s;
  s.scaleKind = kind;
  s.userTopExtension = top;
  s.userBottomExtension = bottom;
  s.userZeroAffinity = zero;
  s.userRoundMin = roundMin;
  s.userRoundMax = roundMax;
  s.minTickInc = minTickInc;
  return s;
}

// --- the 1-2-5 search -----------------------------------------------------------

TEST(NiceValue, RoundsUpToOneTwoOrFiveTimesAPowerOfTen) {
  // The value is split into a mantissa and a power of ten: 26.95 is 2.695 times 10, so the
  // mantissa rises to 5 and the result is 50. A mantissa above 5 reports multiplier 10, not 1 of
  // the next decade. The pairs around 1, 2 and 5 pin the tolerance: an excess of 9e-8 still counts
  // as the lower step, 2e-7 does not.
  struct Case {
    double x, want, multiplier;
  };
  const Case cases[] = {
      {1, 1, 1},          {1.00000009, 1, 1},   {1.0000002, 2, 2},   {1.5, 2, 2},
      {2.00000009, 2, 2}, {2.0000002, 5, 5},    {5.00000009, 5, 5},  {5.0000002, 10, 10},
      {0.3, 0.5, 5},
      {26.95, 50, 5},     {0.000123, 0.0002, 2}, {7e12, 1e13, 10},   {1e300, 1e300, 1},
  };
  for (const Case& c : cases) {
    // Starts at a value that is no valid multiplier, so an output left unwritten fails the check.
    double multiplier = -1;
    EXPECT_NEAR(niceValue(c.x, &multiplier), c.want, c.want * 1e-12) << c.x;
    EXPECT_EQ(multiplier, c.multiplier) << c.x;
  }
}

// 1.7e308 is itself finite, but its mantissa would rise to 2, and 2e308 is past the largest
// double. A refusal shows as 0 in both the result and the multiplier, which callers can test
// without a separate flag.
TEST(NiceValue, RefusesWhatHasNoStep) {
  // Below the smallest double, or past the largest, no such step exists.
  for (double x : {0.0, -1.0, -kInf, kInf, kNaN, kDenormal, 1.7e308}) {
    double multiplier = -1;
    EXPECT_EQ(niceValue(x, &multiplier), 0.0) << x;
    EXPECT_EQ(multiplier, 0.0) << x;
  }
}

TEST(NiceTickStep, RefusesZeroNegativeAndUnboundedSpans) {
  const AutoScaleState s = state(1, 0, 0, 0, 1, 1);
  struct Case {
    double min, max;
  };
  // The last case has two finite ends whose difference, 2e308, overflows to infinity, so checking
  // the ends alone would not catch it.
  for (const Case& c : {Case{5, 5}, Case{7, 3}, Case{0, kInf}, Case{kNaN, 1},
                        Case{-1e308, 1e308}}) {
    double minor = -1;
    // The upper end is passed before the lower one; swapping them turns a valid range into a
    // refused negative span.
    EXPECT_EQ(niceTickStep(s, 4, &minor, 5, c.max, c.min), 0.0) << c.min << ".." << c.max;
    EXPECT_EQ(minor, 0.0);
  }
}

TEST(NiceTickStep, MinorStepFollowsTheMajorMultiplier) {
  const AutoScaleState s = state(1, 0, 0, 0, 0, 0);
  struct Case {
    double min, max;
    int32_t minorCount;
    double major, minor;
  };
  // The major step comes first, from four intervals: 100 / 4 = 25 rises to 50, 40 / 4 stays 10 and
  // 8 / 4 stays 2. The minor step is then derived from that rounded step, not from the span: in
  // the last case 2 / 3 rises to 1.
  const Case cases[] = {
      {0, 100, 1, 50, 50},    // one minor interval: no minor ticks
      {0, 100, 2, 50, 25},    // a 5 halves for 2 to 4 minor intervals
      {0, 100, 4, 50, 25},
      {0, 100, 5, 50, 10},    // else the 1-2-5 value of major / count
      {0, 40, 4, 10, 5},      // niceValue(2.5) for a multiplier of 1
      {0, 8, 3, 2, 1},
  };
  for (const Case& c : cases) {
    double minor = 0;
    EXPECT_DOUBLE_EQ(niceTickStep(s, 4, &minor, c.minorCount, c.max, c.min), c.major);
    EXPECT_DOUBLE_EQ(minor, c.minor) << c.max << " " << c.minorCount;
  }
}

// --- tick density ---------------------------------------------------------------------

TEST(TickRoom, DensityFromLengthSpacingAndLabelAngle) {
  // A spacing of -1 asks for the default, which is 50 pixels where labels run along the axis and
  // 20 where they stand across it or slant. The counts are numbers of intervals, not of ticks.
  struct Case {
    int32_t length, endMargin, startMargin, majorSpacing, minorSpacing, side;
    double axisAngle, fontAngle;
    int32_t spacing, majorCount, minorCount;
  };
  // Margins come off the length before the division: (200 - 30 - 20) / 50 = 3. The minor count
  // divides the pixels of one major interval, so spacings of 100 and 10 give 200 / 100 = 2 and
  // then 100 / 10 = 10. Divisions that come to 0, such as 30 / 50, are raised to 1. The two
  // INT32_MAX margins add up to more than an int32_t holds and must still end at one interval.
  const Case cases[] = {
      {200, 0, 0, -1, -1, 2, 0, 0, 50, 4, 1},     // horizontal, labels along it
      {200, 0, 0, -1, -1, 2, 0, 45, 20, 10, 1},   // slanted labels need less room
      {200, 0, 0, -1, -1, 2, 0, -170, 50, 4, 1},  // |angle| mod 180 above 165
      {200, 0, 0, -1, -1, 4, 0, 0, 20, 10, 1},    // vertical, labels across it
      {200, 0, 0, -1, -1, 6, 0, 90, 50, 4, 1},    // vertical, labels along it
      {200, 0, 0, -1, -1, 5, 0, 0, 20, 10, 1},    // free axis at 0 degrees is vertical
      {200, 0, 0, -1, -1, 5, 90, 0, 50, 4, 1},    // ... at 90 horizontal
      {200, 0, 0, -1, -1, 5, 300, 0, 20, 10, 1},  // ... at 300 vertical again
      {200, 30, 20, -1, -1, 2, 0, 0, 50, 3, 1},   // margins take their pixels
      {200, 0, 0, 100, 10, 2, 0, 0, 100, 2, 10},  // chosen spacings
      {200, 0, 0, -1, 12, 2, 0, 0, 50, 4, 4},     // (200 / 4) / 12 = 4
      {30, 0, 0, -1, 40, 2, 0, 0, 50, 1, 1},      // at least one of each
      {100, INT32_MAX, INT32_MAX, -1, 5, 2, 0, 0, 50, 1, 1},  // no room at all
  };
  for (const Case& c : cases) {
    const TickRoom r = tickRoom(c.length, c.endMargin, c.startMargin, c.majorSpacing,
                                c.minorSpacing, c.side, c.axisAngle, c.fontAngle);
    EXPECT_EQ(r.spacing, c.spacing) << c.length << " side " << c.side << " at " << c.axisAngle;
    EXPECT_EQ(r.majorCount, c.majorCount) << c.length << " side " << c.side;
    EXPECT_EQ(r.minorCount, c.minorCount) << c.length << " side " << c.side;
  }
}

// --- linear ranges ------------------------------------------------------------------

struct RangeCase {
  const char* what;
  // The settings before the call; the runner works on a copy, since the call writes the tick lists
  // into its state.
  AutoScaleState s;
  double min, max;
  // Intervals asked for, which only guide the choice of step: rounding the ends out can leave more
  // or fewer.
  int32_t majorCount, minorCount;
  // The ends after extension, zero handling and rounding, and the tick lists that go with them.
  double wantMin, wantMax;
  Values majors, minors;
};

void runRangeCases(const std::vector<RangeCase>& cases) {
  for (const RangeCase& c : cases) {
    AutoScaleState s = c.s;
    // min and max go in as the data range and come back as the scale's ends, so each case needs
    // its own variables.
    double min = c.min;
    double max = c.max;
    // A refused case ends the whole table, because the lists and ends checked below would not have
    // been computed.
    ASSERT_TRUE(computeAutoScale(s, min, max, c.majorCount, c.minorCount)) << c.what;
    EXPECT_NEAR(min, c.wantMin, 1e-9 * std::max(1.0, std::fabs(c.wantMin))) << c.what;
    EXPECT_NEAR(max, c.wantMax, 1e-9 * std::max(1.0, std::fabs(c.wantMax))) << c.what;
    expectValues(s.autoMajorTicks, c.majors, std::string(c.what) + " majors");
    expectValues(s.autoMinorTicks, c.minors, std::string(c.what) + " minors");
  }
}

// The step is chosen from the extended range, and only then are the ends moved out to multiples of
// it. For 0..97 the top extension passes 100, a quarter of that rises to a step of 50, and the
// next multiple is 150. For 10..90 without extension, 80 / 4 gives 20 and the ends move to 0 and
// 100, so five intervals result where four were asked for.
TEST(ComputeAutoScale, LinearRanges) {
  const double m = MissingValue;
  // minTickInc bounds both steps. With 5, the step of 2 for 0..8 becomes 5. With 25, the major
  // step of 50 stands but the minor step of 10 becomes 25. With 15, a minor step of 10 becomes 20,
  // which divides the major 100. With 22, the 1-2-5 value is 50, the major step itself, so no
  // minor ticks remain. When unrounded ends hold a single tick, as 50 in 3..97, the ends
  // themselves become the ticks.
  runRangeCases({
      {"0..97: bottom extension dropped at 0", state(1, 0.1, 0.1, m, 1, 1), 0, 97, 4, 1, 0, 150,
       {0, 50, 100, 150}, {}},
      {"-30..70: zero gets a tick", state(1, 0.1, 0.1, m, 1, 1), -30, 70, 4, 1, -50, 100,
       {-50, 0, 50, 100}, {}},
      {"-1..99: k equals the count", state(1, 0, 0, 0, 1, 1), -1, 99, 4, 1, -50, 100,
       {-50, 0, 50, 100}, {}},
      {"-99..1: k is 0", state(1, 0, 0, 0, 1, 1), -99, 1, 4, 1, -100, 50, {-100, -50, 0, 50}, {}},
      {"20..100 pulled to 0", state(1, 0, 0, 0.25, 1, 1), 20, 100, 4, 1, 0, 100, {0, 50, 100}, {}},
      {"30..100 keeps 30", state(1, 0, 0, 0.25, 0, 0), 30, 100, 4, 1, 30, 100,
       {40, 60, 80, 100}, {}},
      {"-100..-20 pulled to 0", state(1, 0, 0, 0.25, 1, 1), -100, -20, 4, 1, -100, 0,
       {-100, -50, 0}, {}},
      {"extension stops at 0", state(1, 0.1, 0.5, 0, 1, 1), 10, 100, 4, 1, 0, 150,
       {0, 50, 100, 150}, {}},
      {"extensions summing to 1 are ignored", state(1, 0.5, 0.5, 0, 1, 1), 10, 90, 4, 1, 0, 100,
       grid(0, 100, 20), {}},
      {"0 == 0 becomes 0..100", state(1, 0, 0, 0, 1, 1), 0, 0, 4, 1, 0, 100, {0, 50, 100}, {}},
      {"5 == 5 with extension", state(1, 0.1, 0.1, 0, 1, 1), 5, 5, 4, 1, 0, 10, grid(0, 10, 2),
       {}},
      {"minTickInc above the step", state(1, 0, 0, 0, 1, 1, 5), 0, 8, 4, 1, 0, 10, {0, 5, 10},
       {}},
      {"minTickInc dividing the step", state(1, 0, 0, 0, 1, 1, 25), 0, 100, 4, 5, 0, 100,
       {0, 50, 100}, {25, 75}},
      {"minTickInc by its 1-2-5 value", state(1, 0, 0, 0, 1, 1, 15), 0, 400, 4, 10, 0, 400,
       grid(0, 400, 100), grid(20, 380, 20, 100)},
      {"minTickInc that fits nothing", state(1, 0, 0, 0, 1, 1, 22), 0, 100, 4, 5, 0, 100,
       {0, 50, 100}, {}},
      {"one interval with minor ticks", state(1, 0, 0, 0, 1, 1), 0, 97, 1, 5, 0, 100, {0, 100},
       {20, 40, 60, 80}},
      {"one interval alone", state(1, 0, 0, 0, 1, 1), 0, 97, 1, 1, 0, 100, {0, 100}, {}},
      {"unrounded ends with one tick between", state(1, 0, 0, 0, 0, 0), 3, 97, 4, 1, 3, 97,
       {3, 97}, {}},
      {"chart defaults apply", AutoScaleState{}, 0, 97, 4, 1, 0, 150, {0, 50, 100, 150}, {}},
  });
}

// --- logarithmic ranges ----------------------------------------------------------

TEST(ComputeAutoScale, LogarithmicRanges) {
  // Extensions and steps work on exponents here. 1..1e6 is 6 decades; extended and rounded to
  // whole decades it runs from 0.1 to 1e7, which is 8 decades, or four steps of 2. Steps are
  // counted from the low end, so the ticks are 0.1, 10, 1000 and not 1, 100, 1e4. For 1..1e32 a
  // step is 32 / 4 = 8 decades, and the minor ticks sit halfway, 4 decades on.
  runRangeCases({
      {"1..1e6 in 2-decade steps", state(3, 0.1, 0.1, 0, 1, 1), 1, 1e6, 4, 1, 0.1, 1e7,
       {0.1, 10, 1000, 1e5, 1e7}, {}},
      {"2..5 takes linear ticks", state(3, 0.1, 0.1, 0, 1, 1), 2, 5, 4, 1, 1, 6, grid(1, 6, 1),
       {}},
      {"-1000..-1 mirrored", state(3, 0, 0, 0, 1, 1), -1000, -1, 4, 1, -1000, -1,
       {-1000, -100, -10, -1}, {}},
      {"-5..1000: the small end gives way", state(3, 0, 0, 0, 1, 1), -5, 1000, 4, 1, 0.1, 1000,
       {0.1, 1, 10, 100, 1000}, {}},
      {"decades with 1-2-5 minors", state(3, 0, 0, 0, 1, 1), 1, 1000, 4, 10, 1, 1000,
       {1, 10, 100, 1000}, {2, 5, 20, 50, 200, 500}},
      {"decades with digit minors", state(3, 0, 0, 0, 1, 1), 1, 1000, 4, 20, 1, 1000,
       {1, 10, 100, 1000}, logGrid({2, 3, 4, 5, 6, 7, 8, 9}, 0, 3, 0)},
      {"a decade in 1-2-5 steps", state(3, 0, 0, 0, 1, 1), 1, 10, 4, 1, 1, 10, {1, 2, 5, 10}, {}},
      {"a decade in digit steps", state(3, 0, 0, 0, 1, 1), 1, 10, 25, 1, 1, 10, grid(1, 10, 1),
       {}},
      {"8-decade steps halved", state(3, 0, 0, 0, 1, 1), 1, 1e32, 4, 5, 1, 1e32,
       {1, 1e8, 1e16, 1e24, 1e32}, {1e4, 1e12, 1e20, 1e28}},
  });
}

// Data from near the smallest double to near the largest: the computation
// ends, and the scale holds the decades the data span (at most 300 of them,
// the top ones kept) with a finite ratio of its ends, so that the axis can
// map it, and with ticks inside it.
TEST(ComputeAutoScale, LogarithmicRangesAtTheEndsOfTheDoubles) {
  struct Case {
    double min, max;
    bool holdsMin;  // the data's low end lies on the scale
  };
  // The flag follows from the 300-decade cap. 1e-296..100 spans 298 decades and keeps its low end,
  // while 1e-300..100 spans 302 and loses it. 1..1.7e308 also exceeds the cap, although neither
  // end is extreme in the small direction.
  const Case cases[] = {
      {kDenormal, 100, false}, {1e-320, 100, false}, {1e-300, 100, false},
      {1e-296, 100, true},     {1e-290, 100, true},     {1e-280, 100, true},  {1e-250, 100, true},
      {kDenormal, kDenormal, false}, {kDenormal, 1e-320, false},
      {1e-300, 1e-299, true},  {0, 1e-320, false},   {1e-10, 1e300, false},
      {1, 1.7e308, false},     {1e10, 1.7e308, true},   {1e300, 1.7e308, true}, {1e-300, 1e300, false},
      {1e-307, 1e-10, true},
  };
  // Few intervals make very long steps and 13 make shorter ones; each count runs with both ends
  // rounded and with both unrounded.
  const int32_t majorCounts[] = {1, 2, 4, 13};
  for (const Case& c : cases) {
    for (const int32_t majorCount : majorCounts) {
      for (const int32_t round : {0, 1}) {
        std::ostringstream text;
        text << c.min << ".." << c.max << " (" << majorCount << " ticks, round " << round << ")";
        const std::string what = text.str();
        AutoScaleState s = state(3, 0.1, 0.1, 0, round, round);
        double min = c.min;
        double max = c.max;
        // The lambda captures by reference, so the state and both ends hold the results once it
        // has returned.
        const bool ok = test::endsWithin(what.c_str(), [&] {
          return computeAutoScale(s, min, max, majorCount, 5);
        });
        ASSERT_TRUE(ok) << what;
        ASSERT_GT(min, 0) << what;
        ASSERT_LT(min, max) << what;
        // Two finite ends can still have an infinite ratio: 100 divided by the smallest double
        // overflows. An axis with such ends could not map values through the logarithm of the
        // ratio.
        const double ratio = max / min;
        EXPECT_TRUE(std::isfinite(ratio) && std::isfinite(std::log(ratio))) << what;
        // The ends come back through logarithms and powers, so they may miss the data by a
        // rounding error.
        EXPECT_GE(max, c.max * (1 - 1e-12)) << what;
        if (c.holdsMin) {
          EXPECT_LE(min, c.min * (1 + 1e-12)) << what;
        }
        // The extension never asks for more than the cap allows.
        EXPECT_LE(std::log10(ratio), 309) << what;
        // Major and minor ticks are counted together, since a range within one decade may depend
        // on both.
        ASSERT_GE(s.autoMajorTicks.size() + s.autoMinorTicks.size(), 2u) << what;
        for (const Values* list : {&s.autoMajorTicks, &s.autoMinorTicks}) {
          for (const double v : *list) {
            EXPECT_GT(v, 0) << what;
            EXPECT_GE(v, min * (1 - 1e-6)) << what;
            EXPECT_LE(v, max * (1 + 1e-6)) << what;
          }
        }
      }
    }
  }
}

TEST(ComputeAutoScale, LogarithmicExtensionOfTinyValuesSpansTheirDecades) {
  // 1e-290..100 is 292 decades: the ten per cent extensions are cut to the
  // eight decades the cap leaves, shared in proportion; rounding then puts
  // the ends on whole decades.
  AutoScaleState s = state(3, 0.1, 0.1, 0, 1, 1);
  double min = 1e-290;
  double max = 100;
  // The eight spare decades split into four at each end, giving exponents -294 to 6. These 300
  // decades in 10 intervals make steps of 30, hence 11 ticks.
  ASSERT_TRUE(computeAutoScale(s, min, max, 10, 1));
  // Exponents are compared rather than values, because an absolute tolerance could not tell 1e-294
  // from 0.
  EXPECT_NEAR(std::log10(min), -294, 1e-9);
  EXPECT_NEAR(std::log10(max), 6, 1e-9);
  expectValues(s.autoMajorTicks, {1e-294, 1e-264, 1e-234, 1e-204, 1e-174, 1e-144, 1e-114,
                                  1e-84, 1e-54, 1e-24, 1e6},
               "30-decade steps");
}

// --- date ranges -----------------------------------------------------------------------

double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  // Chart times count seconds, so the tests add 60 for a minute and write days as multiples of
  // 86400.
  return chartTime(y, mo, d, h, mi, s);
}

// Date steps come from calendar units, and the first tick sits on a boundary of a unit. From 3
// March 15:00 to 10 April is about 37 days; four intervals give 10-day steps, which start at the
// first midnight, 4 March. With rounding, the low end goes back to midnight on 3 March, and the
// high end goes on to the next tick, 12 April, not merely to the next midnight.
TEST(ComputeAutoScale, DateRanges) {
  const double m = MissingValue;
  // Equal dates open by a minute to each side. At 30 seconds from the origin that would reach
  // below 0, so the two minutes are moved up to 0..120 instead of being cut short. Four intervals
  // then make 30-second steps.
  const double noon = at(2024, 1, 1, 12);
  runRangeCases({
      {"a day and some hours in 6-hour steps", state(2, m, m, m, -1, -1), at(2024, 3, 10, 5),
       at(2024, 3, 11, 8), 6, 1, at(2024, 3, 10, 5), at(2024, 3, 11, 8),
       {at(2024, 3, 10, 6), at(2024, 3, 10, 12), at(2024, 3, 10, 18), at(2024, 3, 11),
        at(2024, 3, 11, 6)},
       {}},
      {"equal dates widen to two minutes", state(2, m, m, m, -1, -1), noon, noon, 4, 1,
       noon - 60, noon + 60, grid(noon - 60, noon + 60, 30), {}},
      {"equal dates at the origin", state(2, m, m, m, -1, -1), 30, 30, 4, 1, 0, 120,
       grid(0, 120, 30), {}},
      {"four years: yearly, not half-yearly", state(2, m, m, m, -1, -1), at(2020, 1, 1),
       at(2024, 1, 1), 9, 1, at(2020, 1, 1), at(2024, 1, 1),
       {at(2020, 1, 1), at(2021, 1, 1), at(2022, 1, 1), at(2023, 1, 1), at(2024, 1, 1)},
       {at(2020, 7, 1), at(2021, 7, 1), at(2022, 7, 1), at(2023, 7, 1)}},
      {"two-month steps on month starts", state(2, m, m, m, -1, -1), at(2024, 1, 15),
       at(2024, 6, 20), 5, 1, at(2024, 1, 15), at(2024, 6, 20),
       {at(2024, 2, 1), at(2024, 4, 1), at(2024, 6, 1)}, {}},
      {"10-day steps from the first midnight", state(2, m, m, m, -1, -1), at(2024, 3, 3, 15),
       at(2024, 4, 10), 4, 1, at(2024, 3, 3, 15), at(2024, 4, 10),
       {at(2024, 3, 4), at(2024, 3, 14), at(2024, 3, 24), at(2024, 4, 3)}, {}},
      {"10-day steps rounded out", state(2, m, m, m, 1, 1), at(2024, 3, 3, 15), at(2024, 4, 10),
       4, 1, at(2024, 3, 3), at(2024, 4, 12),
       {at(2024, 3, 3), at(2024, 3, 13), at(2024, 3, 23), at(2024, 4, 2), at(2024, 4, 12)}, {}},
      {"rounding by the chart default", [m] {
         // Both user settings stay at -1 and only the low end is given a default, so the low end
         // moves to midnight of 3 March while the high end stays at 10 April.
         AutoScaleState s = state(2, m, m, m, -1, -1);
         s.defaultRoundMin = 1;
         return s;
       }(),
       at(2024, 3, 3, 15), at(2024, 4, 10), 4, 1, at(2024, 3, 3), at(2024, 4, 10),
       {at(2024, 3, 3), at(2024, 3, 13), at(2024, 3, 23), at(2024, 4, 2)}, {}},
      {"minTickInc above the step", state(2, m, m, m, 1, 1, 15 * 86400.0), at(2024, 3, 3, 15),
       at(2024, 4, 10), 4, 1, at(2024, 3, 3), at(2024, 4, 17),
       {at(2024, 3, 3), at(2024, 3, 18), at(2024, 4, 2), at(2024, 4, 17)}, {}},
      {"3-hour steps from the first hour", state(2, m, m, m, -1, -1), at(2024, 3, 10, 5, 20),
       at(2024, 3, 10, 17), 4, 1, at(2024, 3, 10, 5, 20), at(2024, 3, 10, 17),
       {at(2024, 3, 10, 6), at(2024, 3, 10, 9), at(2024, 3, 10, 12), at(2024, 3, 10, 15)}, {}},
      {"5-minute steps from the first minute", state(2, m, m, m, -1, -1),
       at(2024, 3, 10, 10, 2, 30), at(2024, 3, 10, 10, 20), 4, 2, at(2024, 3, 10, 10, 2, 30),
       at(2024, 3, 10, 10, 20),
       {at(2024, 3, 10, 10, 3), at(2024, 3, 10, 10, 8), at(2024, 3, 10, 10, 13),
        at(2024, 3, 10, 10, 18)},
       {at(2024, 3, 10, 10, 5, 30), at(2024, 3, 10, 10, 10, 30), at(2024, 3, 10, 10, 15, 30)}},
      {"half years from the first of January", state(2, m, m, m, -1, -1), at(2023, 2, 10),
       at(2024, 8, 20), 4, 1, at(2023, 2, 10), at(2024, 8, 20),
       {at(2023, 7, 1), at(2024, 1, 1), at(2024, 7, 1)}, {}},
      {"negative dates count as 0", state(2, m, m, m, -1, -1), -500, -100, 4, 1, 0, 120,
       grid(0, 120, 30), {}},
  });
}

TEST(ComputeAutoScale, DateStepsBelowTheCalendarResolutionAreRaised) {
  // 100 intervals over a millisecond ask for 20-microsecond steps, which the
  // calendar (kept to a tenth of a millisecond) cannot take: the ends are
  // still rounded out to ticks a tenth of a millisecond apart.
  AutoScaleState s = state(2, MissingValue, MissingValue, MissingValue, 1, 1);
  const double base = at(2024, 5, 1);
  // The start lies between two tenths of a millisecond on purpose: 0.25003 must go down to 0.2500
  // and 0.25103 up to 0.2511. That is 11 steps, hence the 12 ticks expected below.
  double min = base + 0.25003;
  double max = min + 0.001;
  ASSERT_TRUE(computeAutoScale(s, min, max, 100, 1));
  EXPECT_NEAR(min - base, 0.25, 1e-5);
  EXPECT_NEAR(max - base, 0.2511, 1e-5);
  const Values& t = s.autoMajorTicks;
  ASSERT_EQ(t.size(), 12u);
  // The tolerance is a tenth of the step, so a doubled or missing tick would show.
  for (size_t i = 1; i < t.size(); ++i) EXPECT_NEAR(t[i] - t[i - 1], 0.0001, 1e-5) << i;
}

TEST(ComputeAutoScale, DateWalksEndBeyondTheCalendar) {
  // Far past the last year the calendar holds, no step advances a time.
  AutoScaleState s = state(2, MissingValue, MissingValue, MissingValue, -1, -1);
  double min = 1e20;
  double max = 2e20;
  // The call still succeeds: with no calendar ticks to be had, the ends are kept exactly and serve
  // as the two ticks.
  ASSERT_TRUE(computeAutoScale(s, min, max, 4, 1));
  EXPECT_EQ(min, 1e20);
  EXPECT_EQ(max, 2e20);
  expectValues(s.autoMajorTicks, {1e20, 2e20}, "ends as ticks");
}

// --- refused ranges ----------------------------------------------------------------

TEST(ComputeAutoScale, UnboundedRangesLeaveEverythingAsItWas) {
  struct Case {
    int32_t kind;
    double min, max;
  };
  // The case up to 1.6e308 has a finite span and a finite step. Its extended end, rounded out in
  // steps of 5e307, would be 2e308, so the refusal can only come after the step is known, and
  // nothing may have been written by then.
  const Case cases[] = {
      {1, kNaN, 5},   {1, 0, kInf},     {1, -kInf, kInf}, {1, -1e308, 1e308},
      {1, 0, 1.6e308},  // rounding the extended end out overflows
      {3, kNaN, 10},  {2, 0, kNaN},     {2, -1e308, 1e308},
  };
  for (const Case& c : cases) {
    AutoScaleState s = state(c.kind, 0.1, 0.1, 0, 1, 1);
    // Ticks left from an earlier scale: a refusal must not clear or replace them.
    s.autoMajorTicks = {1, 2};
    s.autoMinorTicks = {1.5};
    double min = c.min;
    double max = c.max;
    EXPECT_FALSE(computeAutoScale(s, min, max, 4, 1)) << c.kind << " " << c.min << ".." << c.max;
    // NaN never equals itself, so an unchanged NaN end needs its own test.
    EXPECT_TRUE(min == c.min || (std::isnan(min) && std::isnan(c.min)));
    EXPECT_TRUE(max == c.max || (std::isnan(max) && std::isnan(c.max)));
    expectValues(s.autoMajorTicks, {1, 2}, "majors kept");
    expectValues(s.autoMinorTicks, {1.5}, "minors kept");
  }
}

TEST(ComputeAutoScale, ZeroSpanWithoutStepKeepsItsEnds) {
  // Half of the smallest double rounds to 0: widening cannot open the range
  // and the step search refuses it.
  AutoScaleState s = state(1, 0, 0, 0, 1, 1);
  double min = kDenormal;
  double max = kDenormal;
  // Unlike the refused ranges above, this one is accepted, with ends that are still equal. The
  // caller has to open them before mapping values.
  ASSERT_TRUE(computeAutoScale(s, min, max, 4, 1));
  EXPECT_EQ(min, kDenormal);
  EXPECT_EQ(max, kDenormal);
  expectValues(s.autoMajorTicks, {kDenormal, kDenormal}, "ends as ticks");
  EXPECT_TRUE(s.autoMinorTicks.empty());
}

// --- entering ticks -----------------------------------------------------------------

TEST(AutoTickList, ZeroBetweenTwoTicksOfOppositeSign) {
  struct Case {
    int32_t kind;
    Values majors, minors;
    int32_t usable;
    Values want;
    double tickStep;
  };
  // Zero joins two major ticks when the shorter side has at least the tick spacing in pixels. For
  // -10..90 on 200 pixels that side is 10 / 100 * 200 = 20, below 50; on 500 pixels it is exactly
  // 50. Any minor tick prevents it. The step is taken after zero has joined, so -10, 0, 90 reports
  // 10 instead of 100, and a lone tick reports 0.
  const Case cases[] = {
      {1, {-50, 50}, {}, 200, {-50, 0, 50}, 50},  // 100 px on the short side
      {1, {-10, 90}, {}, 200, {-10, 90}, 100},    // 20 px: too little
      {1, {-10, 90}, {}, 500, {-10, 0, 90}, 10},  // 50 px: just enough
      {3, {-50, 50}, {}, 200, {-50, 50}, 100},    // linear scales only
      {1, {-50, 50}, {25}, 200, {-50, 50, 25}, 100},
      {1, {10, 20, 30}, {}, 200, {10, 20, 30}, 10},
      {1, {7}, {}, 200, {7}, 0},
  };
  for (const Case& c : cases) {
    AutoScaleState s;
    s.scaleKind = c.kind;
    s.autoMajorTicks = c.majors;
    s.autoMinorTicks = c.minors;
    TickRoom room;
    room.usable = c.usable;
    room.spacing = 50;
    const AutoTickList list = autoTickList(s, room);
    Values got;
    for (const AutoTick& t : list.ticks) got.push_back(t.value);
    expectValues(got, c.want, "ticks");
    EXPECT_DOUBLE_EQ(list.tickStep, c.tickStep);
    for (const AutoTick& t : list.ticks) {
      // Minor ticks follow the majors in the list, and here they are recognised by value; no case
      // uses the same value in both lists.
      const bool minor = !c.minors.empty() && t.value == c.minors[0];
      EXPECT_EQ(t.flags, minor ? TickEntry::kScaleMinor : TickEntry::kScaleMade) << t.value;
    }
  }
}

// --- the axis -------------------------------------------------------------------------

struct AxisAutoScaleTest : ::testing::Test {
  // The surface and the formatter must be declared before axes. Members are destroyed in reverse
  // order, so the axes built on them go first.
  test::Surface surface;
  ValueFormatter formatter;

  // The fixture keeps ownership and the returned pointer is valid until the test ends; a growing
  // vector moves the owners, not the axes.
  AxisImpl* make(int32_t length = 200, int32_t side = 2) {
    axes.push_back(std::unique_ptr<Axis, Deleter>(createAxis(nullptr, surface.get(), &formatter)));
    auto* a = dynamic_cast<AxisImpl*>(axes.back().get());
    a->setLength(length);
    a->setAxisSide(side);
    return a;
  }

  // Values come out in ascending order whatever the order of entry: a label entered at 50 before
  // the other ticks still comes after 0 in the copied-axis test.
  static Values ticksOf(AxisImpl* a) {
    Values out;
    for (const auto& [v, e] : a->ticks()) out.push_back(v);
    return out;
  }

  // Axes are released through destroy() instead of delete. This type has to stand before axes,
  // whose type names it; make() can use it earlier because member function bodies see the complete
  // class.
  struct Deleter {
    void operator()(Axis* a) const { a->destroy(); }
  };
  std::vector<std::unique_ptr<Axis, Deleter>> axes;
};

TEST_F(AxisAutoScaleTest, ScalesLinearLogAndDateData) {
  AxisImpl* linear = make();
  // With 200 pixels at 50 each this asks for four intervals, the same case as 0..97 in the linear
  // table.
  linear->autoScale(0, 97);
  EXPECT_EQ(linear->getScaleMode(), AxisImpl::kScaleLinear);
  EXPECT_EQ(linear->getScaleKind(), AxisImpl::kKindLinear);
  EXPECT_EQ(linear->scaleMin(), 0);
  EXPECT_EQ(linear->scaleMax(), 150);
  EXPECT_FALSE(linear->isLogScale());
  EXPECT_DOUBLE_EQ(linear->valueToFraction(75), 0.5);
  EXPECT_DOUBLE_EQ(linear->tickStep(), 50);
  expectValues(ticksOf(linear), {0, 50, 100, 150}, "linear ticks");
  for (const auto& [v, e] : linear->ticks()) {
    EXPECT_NE(e.flags & TickEntry::kScaleMade, 0) << v;
    EXPECT_EQ(e.labelValue, v);
  }

  AxisImpl* log = make();
  // The mode has to be chosen before autoScale, which acts only once on an axis.
  log->setLogScaleMode(true);
  log->autoScale(1, 1e6);
  EXPECT_EQ(log->getScaleMode(), AxisImpl::kScaleLog);
  EXPECT_TRUE(log->isLogScale());
  EXPECT_NEAR(log->scaleMin(), 0.1, 1e-15);
  EXPECT_NEAR(log->scaleMax(), 1e7, 1e-6);
  // The ends are 10 to the -1 and to the 7, so 1000 lies (3 + 1) / 8 = 0.5 of the way along.
  EXPECT_NEAR(log->valueToFraction(1000), 0.5, 1e-12);
  expectValues(ticksOf(log), {0.1, 10, 1000, 1e5, 1e7}, "log ticks");

  AxisImpl* date = make(200, 2);
  // Nothing is set on this axis to mark it as a date axis: the date kind follows from the values
  // passed.
  date->autoScale(at(2024, 3, 3, 15), at(2024, 4, 10));
  EXPECT_EQ(date->getScaleKind(), AxisImpl::kKindDate);
  EXPECT_EQ(date->getScaleMode(), AxisImpl::kScaleDate);
  EXPECT_EQ(date->scaleMin(), at(2024, 3, 3, 15));
  EXPECT_EQ(date->scaleMax(), at(2024, 4, 10));
  expectValues(ticksOf(date), {at(2024, 3, 4), at(2024, 3, 14), at(2024, 3, 24), at(2024, 4, 3)},
               "date ticks");
}

TEST_F(AxisAutoScaleTest, TickDensityFollowsLengthAndSpacing) {
  struct Case {
    int32_t length, side, majorSpacing;
    double wantMax;
    double step;
  };
  // The extended top is a little under 110. Four intervals need about 27 each and take 50, up to
  // 150; two need about 54 and take 100, up to 200; ten and eight both come to a step of 20, up to
  // 120.
  const Case cases[] = {
      {200, 2, -1, 150, 50},   // 4 intervals
      {200, 2, 100, 200, 100},  // 2 intervals
      {200, 4, -1, 120, 20},   // vertical: 10 intervals
      {400, 2, -1, 120, 20},   // 8 intervals
  };
  for (const Case& c : cases) {
    AxisImpl* a = make(c.length, c.side);
    a->setTickDensity(c.majorSpacing, -1);
    a->autoScale(0, 97);
    EXPECT_EQ(a->scaleMin(), 0) << c.length << " " << c.side;
    EXPECT_DOUBLE_EQ(a->scaleMax(), c.wantMax) << c.length << " " << c.side;
    EXPECT_DOUBLE_EQ(a->tickStep(), c.step) << c.length << " " << c.side;
    expectValues(ticksOf(a), grid(0, c.wantMax, c.step), "ticks");
  }
}

TEST_F(AxisAutoScaleTest, ZeroJoinsTwoTicksWhenThereIsRoom) {
  struct Case {
    double min, max;
    Values want;
  };
  const Case cases[] = {{-50, 50, {-50, 0, 50}}, {-10, 90, {-10, 90}}};
  for (const Case& c : cases) {
    AxisImpl* a = make();
    a->setAutoScale(0, 0, 0);
    a->setRounding(false, false);
    // A least step of 100 leaves no pair of regular ticks inside either range, so the unrounded
    // ends become the ticks and zero may join them: 100 pixels are free on each side in the first
    // case, only 20 on the short side in the second.
    a->setMinTickInc(100);
    a->autoScale(c.min, c.max);
    EXPECT_EQ(a->scaleMin(), c.min);
    EXPECT_EQ(a->scaleMax(), c.max);
    expectValues(ticksOf(a), c.want, "ticks");
  }
}

TEST_F(AxisAutoScaleTest, UserLimitsReplaceTheData) {
  AxisImpl* a = make();
  // A tick increment of 0 fixes the ends but leaves the ticks to autoScale, which makes steps of
  // 200 / 4 = 50 without extending the limits. An increment of 2, as in the next test, fixes the
  // ticks too.
  a->setLinearScale(0, 200, 0, 0);
  a->autoScale(13, 97);
  EXPECT_EQ(a->scaleMin(), 0);
  EXPECT_EQ(a->scaleMax(), 200);
  expectValues(ticksOf(a), grid(0, 200, 50), "ticks");
}

TEST_F(AxisAutoScaleTest, FixedOrAlreadyScaledAxesKeepTheirScale) {
  AxisImpl* fixed = make();
  fixed->setLinearScale(0, 10, 2, 0);
  const Values before = ticksOf(fixed);
  fixed->autoScale(0, 97);
  EXPECT_EQ(fixed->scaleMin(), 0);
  EXPECT_EQ(fixed->scaleMax(), 10);
  expectValues(ticksOf(fixed), before, "fixed ticks");

  AxisImpl* twice = make();
  twice->autoScale(0, 97);
  // Data outside the first range changes nothing, since the first call settled the scale.
  twice->autoScale(-500, 5000);
  EXPECT_EQ(twice->scaleMin(), 0);
  EXPECT_EQ(twice->scaleMax(), 150);
  expectValues(ticksOf(twice), {0, 50, 100, 150}, "ticks");
}

TEST_F(AxisAutoScaleTest, UnusableDataKeepsThePreviousScale) {
  struct Case {
    double min, max;
  };
  const Case cases[] = {{kNaN, 5},          {0, kInf},       {-kInf, 3},
                        {MissingValue, 5},  {5, 1},          {-1e308, 1e308},
                        {0, 1.6e308}};
  for (const Case& c : cases) {
    // Each case takes a fresh axis, which maps 0..100 with its mode not set. After a refused range
    // both must be unchanged and no ticks may have been entered.
    AxisImpl* a = make();
    a->autoScale(c.min, c.max);
    EXPECT_EQ(a->scaleMin(), 0) << c.min << ".." << c.max;
    EXPECT_EQ(a->scaleMax(), 100) << c.min << ".." << c.max;
    EXPECT_DOUBLE_EQ(a->valueToFraction(50), 0.5);
    EXPECT_EQ(a->getScaleMode(), AxisImpl::kScaleNotSet);
    EXPECT_TRUE(a->ticks().empty());
  }
}

TEST_F(AxisAutoScaleTest, LogScaleOverTinyValuesMapsTheData) {
  const double lows[] = {kDenormal, 1e-300, 1e-296, 1e-290, 1e-280, 1e-250};
  for (const double low : lows) {
    AxisImpl* a = make();
    a->setLogScaleMode(true);
    test::endsWithin("log auto-scale", [&] {
      a->autoScale(low, 100);
      return 0;
    });
    EXPECT_EQ(a->getScaleMode(), AxisImpl::kScaleLog) << low;
    EXPECT_GE(a->scaleMax(), 100) << low;
    EXPECT_GE(a->ticks().size(), 2u) << low;
    // 100 lies on the axis near its top; the low value at its foot, or
    // below it when the data span more decades than an axis holds.
    const double top = a->valueToFraction(100);
    EXPECT_GT(top, 0.9) << low;
    EXPECT_LE(top, 1.0) << low;
    const double foot = a->valueToFraction(low);
    // 1e-296 to 100 is 298 decades and fits under the cap of 300; 1e-300 needs 302, so the axis
    // starts above it and its fraction is negative.
    if (low >= 1e-296) {
      EXPECT_GE(foot, 0.0) << low;
      EXPECT_LT(foot, 0.1) << low;
    } else {
      EXPECT_LT(foot, 0.0) << low;
    }
    EXPECT_TRUE(std::isfinite(a->valueToFraction(1))) << low;
  }
}

TEST_F(AxisAutoScaleTest, EqualEndsGetAMappableRange) {
  struct Case {
    double value, wantMin, wantMax;
  };
  // The last case is the one computeAutoScale returns with equal ends. The axis opens it by 1e-5
  // to each side, since a range of zero width would leave nothing to divide by.
  const Case cases[] = {{5, 0, 10}, {0, 0, 150}, {kDenormal, kDenormal - 1e-5, kDenormal + 1e-5}};
  for (const Case& c : cases) {
    AxisImpl* a = make();
    a->autoScale(c.value, c.value);
    EXPECT_EQ(a->getScaleMode(), AxisImpl::kScaleLinear) << c.value;
    EXPECT_DOUBLE_EQ(a->scaleMin(), c.wantMin) << c.value;
    EXPECT_DOUBLE_EQ(a->scaleMax(), c.wantMax) << c.value;
    EXPECT_TRUE(std::isfinite(a->valueToFraction(c.value)));
  }
}

// --- synchronised axes -----------------------------------------------------------

TEST_F(AxisAutoScaleTest, CopiedAxisTakesTheSourceTicksItLacks) {
  AxisImpl* source = make();
  source->autoScale(0, 97);
  AxisImpl* copy = make();
  // The label is placed first, so that the source's tick at 50 meets an existing entry. That entry
  // keeps its own text, and only the missing values are taken over, with the source's flags and
  // text.
  copy->addLabel(50, "fifty");
  copy->copyAxis(source);
  copy->applySyncedScale();
  expectValues(ticksOf(copy), {0, 50, 100, 150}, "ticks");
  EXPECT_EQ(copy->findTick(50)->text, "fifty");
  for (double v : {0.0, 100.0, 150.0}) {
    EXPECT_EQ(copy->findTick(v)->flags, source->findTick(v)->flags) << v;
    EXPECT_EQ(copy->findTick(v)->text, source->findTick(v)->text) << v;
  }
}

TEST_F(AxisAutoScaleTest, SyncedAxisMapsTheSourceTicks) {
  AxisImpl* source = make();
  source->autoScale(0, 97);
  source->addLabel(75, "label");  // explicit, not scale-made: not followed
  AxisImpl* follower = make();
  // The factor and offset map a source value v to 2 * v + 1, so 0, 50, 100, 150 become 1, 101,
  // 201, 301. The label at 75 would appear as 151 if it were followed.
  follower->syncAxis(source, 2, 1);
  follower->applySyncedScale();
  expectValues(ticksOf(follower), {1, 101, 201, 301}, "ticks");
  for (const auto& [v, e] : follower->ticks()) {
    EXPECT_EQ(e.labelValue, v);
    EXPECT_NE(e.flags & TickEntry::kScaleMade, 0);
  }

  // Once in the axis's life.
  follower->removeTick(101);
  follower->applySyncedScale();
  expectValues(ticksOf(follower), {1, 201, 301}, "after a second call");
}

TEST_F(AxisAutoScaleTest, ScaleOnlyOrUnroundedFollowersMakeTheirOwnTicks) {
  // The first variant follows only the scale. The second follows the axis but with the low end
  // unrounded, which also makes it build its own ticks. Mapped source ticks would be 1, 101, 201,
  // 301, so 100, 200, 300 tells the two ways apart.
  for (int variant = 0; variant < 2; ++variant) {
    AxisImpl* source = make();
    source->autoScale(0, 97);
    AxisImpl* follower = make();
    if (variant == 0) {
      follower->syncScale(source, 2, 1);
    } else {
      follower->setRounding(false, true);
      follower->syncAxis(source, 2, 1);
    }
    follower->applySyncedScale();
    // Its range 1..301 in 4 intervals: step 100, no rounding, no extension.
    expectValues(ticksOf(follower), {100, 200, 300}, "ticks");
    EXPECT_DOUBLE_EQ(follower->tickStep(), 100);
    EXPECT_DOUBLE_EQ(follower->getMinValue(), 1);
    EXPECT_DOUBLE_EQ(follower->getMaxValue(), 301);
  }
}

TEST_F(AxisAutoScaleTest, FollowersOfALogAxisMakeLogTicks) {
  AxisImpl* source = make();
  source->setLogScaleMode(true);
  source->autoScale(1, 1e6);
  AxisImpl* follower = make();
  // The follower never chooses logarithmic mode itself; it gets it from the source along with the
  // range 0.1..1e7, whose 8 decades again make steps of two.
  follower->syncScale(source, 1, 0);
  follower->applySyncedScale();
  expectValues(ticksOf(follower), {0.1, 10, 1000, 1e5, 1e7}, "ticks");
}

TEST_F(AxisAutoScaleTest, AxesFollowingEachOtherEnd) {
  AxisImpl* a = make();
  AxisImpl* b = make();
  a->syncAxis(b, 1, 0);
  b->syncAxis(a, 1, 0);
  // Neither axis has a scale or ticks of its own to hand on, so both calls must return without
  // chasing the circle and leave the axes empty.
  a->applySyncedScale();
  b->applySyncedScale();
  EXPECT_TRUE(a->ticks().empty());
  EXPECT_TRUE(b->ticks().empty());
}

}  // namespace
}  // namespace zd
