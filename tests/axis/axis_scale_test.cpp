/*
 * Checks how an axis takes linear, logarithmic, date, text and automatic scales, maps values to
 * pixels and back, follows another axis, and hands out its ticks. Most tests walk a table: a row
 * is applied to a new axis through the public setters, and the resulting limits, mapping fields
 * and tick entries are compared with the row. The scale setters enter ticks at once and fixed
 * scales add to what is there, so rounding is set before the scale and rows do not share an axis.
 * All axes draw on one surface and one formatter held by the fixture, which also owns the extra
 * axes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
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
constexpr double kDay = 86400.0;

// An axis that shows the fields the scale setters write.
class ScaleAxis : public AxisImpl {
 public:
  ScaleAxis(DrawArea* d, ValueFormatter* f) : AxisImpl(nullptr, d, f) {}
  using AxisImpl::setScaleRange;
  double lowerLimit() const { return userLowerLimit_; }
  double upperLimit() const { return userUpperLimit_; }
  double origin() const { return mapOrigin_; }
  double factor() const { return mapFactor_; }
  bool logMapped() const { return logMapping_; }
  bool scaleOnly() const { return syncScaleOnly_; }
  // Set while an axis is asking the axis it follows. It should read false after every outside
  // call, or later calls would get the answer meant for a loop.
  bool guardSet() const { return inSyncCall_; }
  double slope() const { return syncSlope_; }
};

// An axis whose pixel mapping has a hole: the value 50 has no pixel.
class HoleAxis : public AxisImpl {
 public:
  HoleAxis(DrawArea* d, ValueFormatter* f) : AxisImpl(nullptr, d, f) {}
  double valueToCoor(double value) override {
    // The comparison is exact, so only a tick that lands on precisely 50 loses its pixel; the step
    // of 25 used below does.
    return value == 50 ? kNaN : AxisImpl::valueToCoor(value);
  }
  // Its mapping is not the linear one: callers must ask it value by value.
  bool linearCoorMap(CoorMap&) override { return false; }
};

// The member order matters: the axis is built from pointers to the surface and the formatter, so
// both must be declared before it. Members are destroyed in reverse order, so the axes go first.
struct ScaleFixture : ::testing::Test {
  test::Surface surface;
  ValueFormatter formatter;
  ScaleAxis axis{surface.get(), &formatter};

  // The fixture keeps ownership and the caller gets a plain pointer. Because the vector holds
  // unique_ptr, growing it moves the pointers and not the axes, so a reference taken from an
  // earlier call stays valid.
  ScaleAxis* another() {
    extra.push_back(std::make_unique<ScaleAxis>(surface.get(), &formatter));
    return extra.back().get();
  }
  std::vector<std::unique_ptr<ScaleAxis>> extra;
};

// Compares the whole flag word instead of testing a bit. The fixed scales below enter majors with
// 8 and minors with 13, which contains 8 as well, so a mask would mix the two. A label with other
// flags is left out for the same reason.
std::vector<double> tickValuesWithFlags(AxisImpl& a, int32_t flags) {
  std::vector<double> out;
  for (const auto& [v, e] : a.ticks()) {
    if (e.flags == flags) out.push_back(v);
  }
  return out;
}

// Values from first by step up to last, within half a step.
std::vector<double> series(double first, double step, double last) {
  std::vector<double> out;
  // Every value is computed from the index, so rounding errors do not add up. The half step of
  // slack keeps the last value when it lands slightly high: series(3, 10, 43) stops after 43
  // because 53 exceeds 48. The step must be positive, or the end is not reached.
  for (int i = 0; first + i * step <= last + step * 0.5; ++i) out.push_back(first + i * step);
  return out;
}

void expectNear(const std::vector<double>& got, const std::vector<double>& want, double rel,
                const std::string& what) {
  // A size mismatch returns from this helper only, before the loop could index past the shorter
  // vector. The calling test goes on with its other checks.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    // The fixed 1e-12 is there for an expected value of 0, where a relative tolerance would shrink
    // to nothing.
    EXPECT_NEAR(got[i], want[i], std::fabs(want[i]) * rel + 1e-12) << what << " at " << i;
  }
}

// --- fixed linear scales -----------------------------------------------------

struct LinearCase {
  const char* name;
  double lower, upper, major, minor;
  // Three states are needed because 0 is a real argument: it calls setRounding(false, false),
  // which moves the first tick from the lower limit to the next multiple of the step, so 3..47 by
  // 10 starts at 10 and not at 3.
  int roundMin;  // -1 unset, else setRounding's first argument
  std::vector<double> majors;
  std::vector<double> minors;
  // The distance between majors without its sign, so a major of -25 is expected as 25. It is 0
  // when the scale enters no ticks.
  double tickStep;
};

TEST_F(ScaleFixture, FixedLinearScaleEntersItsTicks) {
  // Minors that coincide with a major are not listed: with steps 20 and 5 the value 40 is a major
  // only, while 50 stays a minor. A minor whose sign disagrees with the major step on a decreasing
  // range yields no minors at all.
  const std::vector<LinearCase> cases = {
      {"decades", 0, 100, 10, 0, -1, series(0, 10, 100), {}, 10},
      {"with minors", 0, 100, 20, 5, -1, series(0, 20, 100),
       {5, 10, 15, 25, 30, 35, 45, 50, 55, 65, 70, 75, 85, 90, 95}, 20},
      {"starts at lower", 3, 47, 10, 0, -1, series(3, 10, 43), {}, 10},
      {"rounded start", 3, 47, 10, 0, 0, series(10, 10, 40), {}, 10},
      {"decreasing range", 100, 0, -25, 0, -1, series(0, 25, 100), {}, 25},
      // A step's sign never points the walk away from the upper limit.
      {"decreasing, step up", 40, 0, 10, 0, -1, series(0, 10, 40), {}, 10},
      {"decreasing, minors with the step", 40, 0, 10, 5, -1, series(0, 10, 40),
       {5, 15, 25, 35}, 10},
      {"decreasing, minors of the walk's sign", 40, 0, -10, -5, -1, series(0, 10, 40),
       {5, 15, 25, 35}, 10},
      {"decreasing, minor against the step", 40, 0, 10, -5, -1, series(0, 10, 40), {}, 10},
      {"decreasing, rounded start", 47, 3, 10, 0, 0, series(10, 10, 40), {}, 10},
      {"decreasing, rounded start, step down", 47, 3, -10, 0, 0, series(10, 10, 40), {}, 10},
      {"increasing, step down", 0, 100, -10, 0, -1, series(0, 10, 100), {}, 10},
      {"no scale ticks", 0, 100, MissingValue, 0, -1, {}, {}, 0},
  };
  for (const LinearCase& c : cases) {
    ScaleAxis& a = *another();
    // Has to come before the scale, because the setter below walks the ticks immediately and uses
    // the rounding in force at that moment.
    if (c.roundMin >= 0) a.setRounding(c.roundMin != 0, false);
    a.setLinearScale(c.lower, c.upper, c.major, c.minor);
    EXPECT_EQ(a.getScaleMode(), AxisImpl::kScaleLinear) << c.name;
    EXPECT_EQ(a.scaleMin(), c.lower) << c.name;
    EXPECT_EQ(a.scaleMax(), c.upper) << c.name;
    EXPECT_EQ(a.origin(), c.lower) << c.name;
    // The factor carries the direction of the range. For 100..0 it is -0.01, so the value 25 maps
    // to (25 - 100) * -0.01 = 0.75 without a separate case for decreasing ranges.
    EXPECT_DOUBLE_EQ(a.factor(), 1.0 / (c.upper - c.lower)) << c.name;
    EXPECT_FALSE(a.logMapped()) << c.name;
    expectNear(tickValuesWithFlags(a, 8), c.majors, 1e-12, std::string(c.name) + " majors");
    expectNear(tickValuesWithFlags(a, 13), c.minors, 1e-12, std::string(c.name) + " minors");
    // The two lists above only see flags 8 and 13. The total shows that no entry with other flags
    // slipped in.
    EXPECT_EQ(a.ticks().size(), c.majors.size() + c.minors.size()) << c.name;
    EXPECT_DOUBLE_EQ(a.tickStep(), c.tickStep) << c.name;
  }
}

// A fixed scale changes the range and adds ticks, but leaves alone what the caller set before: the
// reverse setting and a label at a value the scale does not touch.
TEST_F(ScaleFixture, FixedScaleAddsToTicksAndKeepsReverseAndKind) {
  axis.setReverse(true);
  axis.setLinearScale3("");
  axis.addLabel(33, "x");
  axis.setLinearScale(0, 100, 50, 0);
  EXPECT_TRUE(axis.reversed());
  EXPECT_EQ(axis.getScaleKind(), AxisImpl::kKindLinear);
  ASSERT_NE(axis.findTick(33), nullptr);
  EXPECT_EQ(axis.findTick(33)->text, "x");
  // The label at 33 is still in the tick map, yet its flags differ from a scale major, so it does
  // not show up here.
  EXPECT_EQ(tickValuesWithFlags(axis, 8), (std::vector<double>{0, 50, 100}));
  // On a reversed axis these answer for the ends as drawn: pixel 0 shows 100, so that is the
  // minimum value, although the stored range is still 0..100.
  EXPECT_EQ(axis.getMinValue(), 100);
  EXPECT_EQ(axis.getMaxValue(), 0);
  EXPECT_TRUE(axis.isReversedRange());
}

// A range of no width would make the factor 1 / 0. Both the fixed scale and setMinMax therefore
// move equal limits apart by 1e-5 on either side, so 5..5 becomes 4.99999..5.00001.
TEST_F(ScaleFixture, EqualLimitsAreWidened) {
  struct Case {
    double v;
    double lo, hi;
  };
  for (const Case& c : {Case{5, 5 - 1e-5, 5 + 1e-5}, Case{0, -1e-5, 1e-5}}) {
    ScaleAxis& a = *another();
    a.setLinearScale(c.v, c.v, 1, 0);
    // Exact comparison works because the expected limit is the same double expression, v - 1e-5,
    // rounded once.
    EXPECT_EQ(a.scaleMin(), c.lo);
    EXPECT_EQ(a.scaleMax(), c.hi);
    ScaleAxis& b = *another();
    b.setMinMax(c.v, c.v);
    EXPECT_EQ(b.scaleMin(), c.lo);
    EXPECT_EQ(b.scaleMax(), c.hi);
    EXPECT_EQ(b.getScaleMode(), AxisImpl::kScaleMinMax);
  }
  // Where 1e-5 is lost in the magnitude the range still gets a width.
  axis.setMinMax(1e300, 1e300);
  EXPECT_LT(axis.scaleMin(), axis.scaleMax());
  EXPECT_TRUE(std::isfinite(axis.factor()));
  // The value that was given for both limits has to stay in the middle, so the widening must be
  // about equal on both sides at this magnitude too.
  EXPECT_NEAR(axis.valueToFraction(1e300), 0.5, 1e-6);
}

// setMinMax replaces only the range and the mode. The factor follows from the new width, 1 / (4 -
// -4) = 0.125.
TEST_F(ScaleFixture, SetMinMaxLeavesTicksAndMode2) {
  axis.setLinearScale(0, 10, 5, 0);
  axis.setMinMax(-4, 4);
  EXPECT_EQ(axis.getScaleMode(), AxisImpl::kScaleMinMax);
  EXPECT_EQ(axis.getScaleType(), AxisImpl::kScaleMinMax);
  EXPECT_EQ(axis.scaleMin(), -4);
  EXPECT_EQ(axis.scaleMax(), 4);
  EXPECT_DOUBLE_EQ(axis.factor(), 0.125);
  // The ticks of the earlier 0..10 scale survive, even 10, which now lies outside -4..4.
  EXPECT_EQ(tickValuesWithFlags(axis, 8), (std::vector<double>{0, 5, 10}));
}

// --- automatic scales --------------------------------------------------------

struct AutoCase {
  const char* name;
  // Selects the setter to call and is also the value getScaleKind must report afterwards.
  int kind;  // 1 linear, 2 date, 3 log setter
  double lower, upper;
  bool reversed;
  double wantLower, wantUpper, top, bottom, zero;
};

// A major step of 0 asks for automatic scaling, unlike MissingValue, which gives a fixed scale
// without ticks. Given limits are stored in ascending order, with a decreasing pair remembered as
// reverse: 100, 0 becomes 0..100 reversed. A fixed side gets an extension of 0, so nothing is
// added beyond it.
TEST_F(ScaleFixture, AutomaticScalesStoreLimitsAndSettings) {
  const double M = MissingValue;
  // The zero affinity drops to 0 where zero lies beyond a fixed limit and cannot be pulled in, as
  // with a lower limit of 10. With a lower limit of -10 and an open top, zero is still reachable,
  // so the setting stays unset.
  const std::vector<AutoCase> cases = {
      {"both, decreasing", 1, 100, 0, true, 0, 100, 0, 0, 0},
      {"both, increasing", 1, -5, 5, false, -5, 5, 0, 0, 0},
      {"positive lower", 1, 10, M, false, 10, M, M, 0, 0},
      {"negative lower", 1, -10, M, false, -10, M, M, 0, M},
      {"negative upper", 1, M, -5, false, M, -5, 0, M, 0},
      {"positive upper", 1, M, 5, false, M, 5, 0, M, M},
      {"neither", 1, M, M, false, M, M, M, M, M},
      {"log lower", 3, 10, M, false, 10, M, M, 0, 0},
      {"log both decreasing", 3, 1000, 1, true, 1, 1000, 0, 0, 0},
      {"date upper", 2, M, 5e10, false, M, 5e10, 0, M, M},
  };
  for (const AutoCase& c : cases) {
    ScaleAxis& a = *another();
    if (c.kind == 1) a.setLinearScale(c.lower, c.upper, 0, 0);
    if (c.kind == 2) a.setDateScale(c.lower, c.upper, 0, 0);
    if (c.kind == 3) a.setLogScale(c.lower, c.upper, 0, 0);
    EXPECT_EQ(a.getScaleMode(), AxisImpl::kScaleAuto) << c.name;
    EXPECT_EQ(a.getScaleKind(), c.kind) << c.name;
    EXPECT_EQ(a.reversed(), c.reversed) << c.name;
    EXPECT_EQ(a.lowerLimit(), c.wantLower) << c.name;
    EXPECT_EQ(a.upperLimit(), c.wantUpper) << c.name;
    // An unset setting is expected as MissingValue itself, so exact comparison is right here.
    EXPECT_EQ(a.autoState().userTopExtension, c.top) << c.name;
    EXPECT_EQ(a.autoState().userBottomExtension, c.bottom) << c.name;
    EXPECT_EQ(a.autoState().userZeroAffinity, c.zero) << c.name;
  }
}

TEST_F(ScaleFixture, AutomaticScaleKeepsExtensionsThatWouldReachOne) {
  // The top extension stays when only the upper limit is fixed and the
  // bottom one is already 1 or more: adding them up must stay below 1.
  axis.autoState().userBottomExtension = 1.5;
  // In the table above the same kind of call, an upper limit alone, sets the top extension to 0.
  // Here the bottom value of 1.5 stops that.
  axis.setLinearScale(MissingValue, 7, 0, 0);
  EXPECT_EQ(axis.autoState().userTopExtension, MissingValue);
  EXPECT_EQ(axis.autoState().userBottomExtension, 1.5);
  // A date scale keeps the zero affinity the caller set.
  axis.autoState().userZeroAffinity = 0.4;
  // A linear scale with a positive lower limit would set the affinity to 0, as the "positive
  // lower" row shows; the date setter leaves the 0.4 alone.
  axis.setDateScale(3e10, MissingValue, 0, 0);
  EXPECT_EQ(axis.autoState().userZeroAffinity, 0.4);
  EXPECT_EQ(axis.getScaleType(), AxisImpl::kScaleDate);
  axis.setLogScale(MissingValue, MissingValue, 10, 0);
  // The logarithmic setter overwrites the 0.4 even though neither limit is given, since zero has
  // no place on a logarithmic axis.
  EXPECT_EQ(axis.autoState().userZeroAffinity, 0.0);
  EXPECT_TRUE(axis.isLogScale());
}

// --- logarithmic scales ------------------------------------------------------

struct LogCase {
  const char* name;
  // Steps are factors here and not distances: a major of 100 from 1 gives 1, 100, 10000.
  // LogStep125 and LogStepDigits are markers that choose a pattern within the decade.
  double lower, upper, major, minor;
  std::vector<double> majors;
  std::vector<double> minors;
  // The distance of the first two ticks the walk made (a mirrored range is
  // walked from its end nearest zero).
  double tickStep;
};

TEST_F(ScaleFixture, FixedLogScaleEntersItsTicks) {
  // The walk need not end on the limit: a factor of 0.5 is turned into 2 and stops at 512, since
  // 1024 is past 1000. With minors of factor 2 only 2 and 4 are entered between 1 and 10; 8 is
  // less than one factor below the next major and is left out.
  const std::vector<LogCase> cases = {
      {"decades", 1, 1000, 10, 0, {1, 10, 100, 1000}, {}, 9},
      {"two decades a step", 1, 10000, 100, 0, {1, 100, 10000}, {}, 99},
      {"1-2-5", 0.1, 1000, LogStep125, 0,
       {0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}, {}, 0.1},
      {"digits", 1, 100, LogStepDigits, 0,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, {}, 1},
      {"digit minors", 1, 100, 10, LogStepDigits, {1, 10, 100},
       {2, 3, 4, 5, 6, 7, 8, 9, 20, 30, 40, 50, 60, 70, 80, 90}, 9},
      {"mirrored", -1, -1000, 10, 0, {-1000, -100, -10, -1}, {}, 9},
      {"decreasing with a marker", 100, 1, LogStep125, 0, {1, 2, 5, 10, 20, 50, 100}, {}, 1},
      // A factor below 1 on an increasing range, or above 1 on a decreasing
      // one, steps towards the upper limit with its size kept.
      {"step below one", 1, 1000, 0.5, 0, {1, 2, 4, 8, 16, 32, 64, 128, 256, 512}, {}, 1},
      {"decreasing, factor up", 1000, 1, 10, 0, {1, 10, 100, 1000}, {}, 9},
      {"decreasing, factor down", 1000, 1, 0.1, 0, {1, 10, 100, 1000}, {}, 9},
      {"decreasing, minors with the factor", 1000, 1, 10, 2, {1, 10, 100, 1000},
       {2, 4, 20, 40, 200, 400}, 9},
      {"decreasing, minors of the walk's sense", 1000, 1, 0.1, 0.5, {1, 10, 100, 1000},
       {2, 4, 20, 40, 200, 400}, 9},
      {"decreasing, no minors asked", 10000, 1, 100, -1, {1, 100, 10000}, {}, 99},
      {"mirrored decreasing", -1000, -1, 10, 0, {-1000, -100, -10, -1}, {}, 9},
      {"step of one", 1, 1000, 1, 0, {}, {}, 0},
      {"step no number", 1, 1000, kNaN, 0, {}, {}, 0},
      {"negative step", 1, 1000, -10, 0, {}, {}, 0},
      {"no scale ticks", 1, 1000, MissingValue, 0, {}, {}, 0},
  };
  for (const LogCase& c : cases) {
    ScaleAxis& a = *another();
    a.setLogScale(c.lower, c.upper, c.major, c.minor);
    EXPECT_EQ(a.getScaleMode(), AxisImpl::kScaleLog) << c.name;
    EXPECT_TRUE(a.isLogScale()) << c.name;
    EXPECT_TRUE(a.logMapped()) << c.name;
    EXPECT_EQ(a.scaleMin(), c.lower) << c.name;
    EXPECT_EQ(a.scaleMax(), c.upper) << c.name;
    // Only the ratio of the limits counts, so a range below zero works as well: -1000 / -1 is 1000
    // and has a logarithm. A decreasing range gives a ratio below 1 and so a negative factor.
    EXPECT_DOUBLE_EQ(a.factor(), 1.0 / std::log(c.upper / c.lower)) << c.name;
    expectNear(tickValuesWithFlags(a, 8), c.majors, 1e-9, std::string(c.name) + " majors");
    expectNear(tickValuesWithFlags(a, 13), c.minors, 1e-9, std::string(c.name) + " minors");
    // The distance is measured in values, 10 - 1 = 9 for decades. Where no ticks are entered the
    // expected step is 0 and so is the tolerance, which makes the check exact.
    EXPECT_NEAR(a.tickStep(), c.tickStep, c.tickStep * 1e-9) << c.name;
  }
}

// The fraction is ln(v / lower) / ln(upper / lower), so 10 on 1..1000 is one third. Zero and
// negative values have no logarithm and are put at the end that holds the smaller limit.
TEST_F(ScaleFixture, LogFractions) {
  axis.setLogScale(1, 1000, 10, 0);
  struct Case {
    double v, f;
  };
  for (const Case& c : {Case{10, 1.0 / 3}, Case{1, 0}, Case{1000, 1}, Case{100, 2.0 / 3},
                        Case{0, 0}, Case{-5, 0}}) {
    EXPECT_NEAR(axis.valueToFraction(c.v), c.f, 1e-12) << c.v;
    // Values at or below zero cannot be converted back: they share fraction 0 with the lower
    // limit, which returns 1.
    if (c.v > 0) {
      EXPECT_NEAR(axis.fractionToValue(c.f), c.v, c.v * 1e-12);
    }
  }
  ScaleAxis& down = *another();
  down.setLogScale(1000, 1, 10, 0);
  // On a decreasing range the smaller limit, 1, sits at fraction 1, so that is where zero goes.
  EXPECT_EQ(down.valueToFraction(0), 1.0);
  EXPECT_EQ(down.valueToFraction(-1), 1.0);
  EXPECT_NEAR(down.valueToFraction(10), 2.0 / 3, 1e-12);
}

// A refused call must leave no trace: the earlier linear scale keeps its mode, range and ticks.
// Both the setter with a step and the one with texts are tried.
TEST_F(ScaleFixture, LogScaleRefusesEndsOfDifferentSignOrNoNumber) {
  struct Case {
    double lower, upper;
  };
  // The last pair is finite and of one sign, yet its ratio of 1e600 overflows to infinity, so no
  // usable factor exists.
  for (const Case& c : {Case{-1, 100}, Case{0, 100}, Case{10, 0}, Case{kNaN, 10}, Case{1, kInf},
                        Case{-kInf, -1}, Case{1e-300, 1e300}}) {
    ScaleAxis& a = *another();
    // Gives the axis a known state with three ticks, 2, 3 and 4, so that any change by the refused
    // calls is visible.
    a.setLinearScale(2, 4, 1, 0);
    a.setLogScale(c.lower, c.upper, 10, 0);
    EXPECT_EQ(a.getScaleMode(), AxisImpl::kScaleLinear) << c.lower << " " << c.upper;
    EXPECT_EQ(a.scaleMin(), 2);
    EXPECT_EQ(a.scaleMax(), 4);
    EXPECT_FALSE(a.logMapped());
    EXPECT_EQ(a.ticks().size(), 3u);
    a.setLogScale2(c.lower, c.upper, StringArray());
    EXPECT_EQ(a.getScaleMode(), AxisImpl::kScaleLinear);
    EXPECT_EQ(a.ticks().size(), 3u);
  }
}

TEST_F(ScaleFixture, EqualLogLimitsAreWidened) {
  axis.setLogScale(10, 10, 10, 0);
  // The limits move by 1e-4 on either side of 10, more than the 1e-5 used on linear scales. Their
  // ratio is then above 1, so the logarithm in the factor is not 0.
  EXPECT_DOUBLE_EQ(axis.scaleMin(), 9.9999);
  EXPECT_DOUBLE_EQ(axis.scaleMax(), 10.0001);
  EXPECT_GT(axis.factor(), 0);
}

// Steps this small would need far more rounds than can be finished, or would not change the value
// at all. The cap counts visits and not entered ticks, so the number of ticks can only be checked
// as an upper bound.
TEST_F(ScaleFixture, FineStepsEndAtTheVisitCap) {
  axis.setLinearScale(0, 1, 1e-300, 0);
  EXPECT_GT(axis.ticks().size(), 0u);
  EXPECT_LE(axis.ticks().size(), static_cast<size_t>(kMaxTickVisits));
  ScaleAxis& lg = *another();
  lg.setLogScale(1, 1e300, 1.0000001, 0);
  EXPECT_GT(lg.ticks().size(), 0u);
  EXPECT_LE(lg.ticks().size(), static_cast<size_t>(kMaxTickVisits));
  ScaleAxis& dt = *another();
  dt.setDateScale(0, 1e12, 1e-9, 0);
  EXPECT_LE(dt.ticks().size(), static_cast<size_t>(kMaxTickVisits));
  // Hitting the cap does not undo the scale: the mode is still the one that was asked for.
  EXPECT_EQ(dt.getScaleMode(), AxisImpl::kScaleDate);
}

// Fixed scales over the ends of the doubles end, and refuse what they
// cannot map.
TEST_F(ScaleFixture, FixedScalesAtTheEndsOfTheDoublesEnd) {
  // The smallest positive double. Halving it gives 0, and dividing an ordinary number by it gives
  // infinity.
  constexpr double kDenormal = 5e-324;
  // The calls run under a time limit because a step lost in rounding could keep a walk going
  // forever. The axes from another() only have to return; the state of the first axis is checked
  // afterwards.
  test::endsWithin("fixed scales", [&] {
    axis.setLogScale(kDenormal, 1e-300, 10, 0);
    another()->setLogScale(kDenormal, 1e300, 10, 0);
    another()->setLinearScale(0, 1e-320, kDenormal, kDenormal);
    another()->setLinearScale(-1e308, 1e308, 1e300, 0);
    another()->setLogScale(1e-300, 1.7e308, LogStepDigits, LogStep125);
    return 0;
  });
  // 10^-300 over the smallest double is still a finite ratio.
  EXPECT_EQ(axis.getScaleMode(), AxisImpl::kScaleLog);
  EXPECT_FALSE(axis.ticks().empty());
  // A value that had underflowed to 0 on the way would have no place on the logarithmic range.
  for (const auto& [v, e] : axis.ticks()) EXPECT_GT(v, 0);
}

// --- date scales -------------------------------------------------------------

struct DateCase {
  const char* name;
  // Given in seconds. Long steps follow the calendar when applied, so the distance between two
  // ticks can differ from this number.
  double step;
  bool rounded;
  double firstStored;
  double secondStored;
};

// The rounded rows fit one pattern: cut the lower limit to the unit of the step, then go one step
// on. For an hour, 13:45:10 becomes 13:00 and then 14:00; for 60 days, taken as two months, 1
// March becomes 1 May. Without rounding the first tick is the lower limit itself, with its time of
// day.
TEST_F(ScaleFixture, FixedDateScaleFirstTick) {
  const double lower = chartTime(2024, 3, 17, 13, 45, 10);
  const double upper = chartTime(2030, 1, 1, 0, 0, 0);
  // The 45 day row moves by one month and 15 days: 17 March leads to 2 May, and 2 May leads to 17
  // June, which is 46 days. The 720 day rows move by two calendar years, leap days included.
  const std::vector<DateCase> cases = {
      {"hour, rounded", 3600, true, chartTime(2024, 3, 17, 14, 0, 0),
       chartTime(2024, 3, 17, 15, 0, 0)},
      {"7 days, rounded", 7 * kDay, true, chartTime(2024, 3, 24, 0, 0, 0),
       chartTime(2024, 3, 31, 0, 0, 0)},
      {"45 days, rounded", 45 * kDay, true, chartTime(2024, 5, 2, 0, 0, 0),
       chartTime(2024, 6, 17, 0, 0, 0)},
      {"60 days, rounded", 60 * kDay, true, chartTime(2024, 5, 1, 0, 0, 0),
       chartTime(2024, 7, 1, 0, 0, 0)},
      {"720 days, rounded", 720 * kDay, true, chartTime(2026, 1, 1, 0, 0, 0),
       chartTime(2028, 1, 1, 0, 0, 0)},
      // 18 months: whole months, but not whole years.
      {"540 days, rounded", 540 * kDay, true, chartTime(2025, 9, 1, 0, 0, 0),
       chartTime(2027, 3, 1, 0, 0, 0)},
      {"7 days", 7 * kDay, false, lower, chartTime(2024, 3, 24, 13, 45, 10)},
      {"60 days", 60 * kDay, false, lower, chartTime(2024, 5, 17, 13, 45, 10)},
      {"720 days", 720 * kDay, false, lower, chartTime(2026, 3, 17, 13, 45, 10)},
  };
  for (const DateCase& c : cases) {
    ScaleAxis& a = *another();
    if (c.rounded) a.setRounding(false, false);
    a.setDateScale(lower, upper, c.step, 0);
    EXPECT_EQ(a.getScaleMode(), AxisImpl::kScaleDate) << c.name;
    EXPECT_EQ(a.getScaleType(), AxisImpl::kScaleDate) << c.name;
    EXPECT_FALSE(a.logMapped()) << c.name;
    const std::vector<double> majors = tickValuesWithFlags(a, 8);
    // Stops before the indexing below if fewer than two majors were entered.
    ASSERT_GE(majors.size(), 2u) << c.name;
    EXPECT_EQ(majors[0], c.firstStored) << c.name;
    EXPECT_EQ(majors[1], c.secondStored) << c.name;
    // The step reported is the real distance of the first two ticks: for "60 days, rounded" it is
    // 61 days, from 1 May to 1 July.
    EXPECT_EQ(a.tickStep(), c.secondStored - c.firstStored) << c.name;
  }
}

// Swapping the limits or the sign of the step must not change which ticks are entered, only the
// stored range. Times are whole seconds, which doubles hold exactly, so plain equality is used.
TEST_F(ScaleFixture, FixedDateScaleTicksTowardsItsUpperLimit) {
  const double t0 = chartTime(2024, 3, 1, 0, 0, 0);
  const double t3 = t0 + 3 * kDay;
  const std::vector<double> days = series(t0, kDay, t3);
  // Six hour marks over three days without the midnights: after 64800 comes 108000, because 86400
  // is already a major.
  const std::vector<double> quarters = {t0 + 21600,  t0 + 43200,  t0 + 64800,  t0 + 108000,
                                        t0 + 129600, t0 + 151200, t0 + 194400, t0 + 216000,
                                        t0 + 237600};
  const struct {
    const char* name;
    double lower, upper, major, minor;
    std::vector<double> minors;
  } cases[] = {
      {"increasing", t0, t3, kDay, 0, {}},
      {"increasing, minors", t0, t3, kDay, 21600, quarters},
      {"increasing, step down", t0, t3, -kDay, 0, {}},
      {"decreasing, step down", t3, t0, -kDay, 0, {}},
      {"decreasing, step up", t3, t0, kDay, 0, {}},
      {"decreasing, minors with the step", t3, t0, kDay, 21600, quarters},
      {"decreasing, minors of the walk's sign", t3, t0, -kDay, -21600, quarters},
  };
  for (const auto& c : cases) {
    ScaleAxis& a = *another();
    a.setDateScale(c.lower, c.upper, c.major, c.minor);
    EXPECT_EQ(a.scaleMin(), c.lower) << c.name;
    EXPECT_EQ(a.scaleMax(), c.upper) << c.name;
    EXPECT_EQ(tickValuesWithFlags(a, 8), days) << c.name;
    EXPECT_EQ(tickValuesWithFlags(a, 13), c.minors) << c.name;
    EXPECT_EQ(a.tickStep(), kDay) << c.name;
  }
}

TEST_F(ScaleFixture, DateScaleWithoutStepHasNoTicks) {
  // As with linear scales, a step of MissingValue still fixes the range and the mode; it only
  // enters no ticks.
  axis.setDateScale(1e10, 2e10, MissingValue, 0);
  EXPECT_EQ(axis.getScaleMode(), AxisImpl::kScaleDate);
  EXPECT_EQ(axis.scaleMin(), 1e10);
  EXPECT_TRUE(axis.ticks().empty());
}

// --- scales with texts -------------------------------------------------------

TEST_F(ScaleFixture, TextScalesSpreadTheTextsEvenly) {
  // Texts are spread over the whole range: on a linear or date scale by equal distances, so 10..4
  // with three texts gives 4, 7, 10; on a logarithmic scale by equal ratios, so 1..100 gives 1,
  // 10, 100. A single text goes to the lower limit, as there is no gap to divide by.
  const char* three[] = {"a", "b", "c"};
  const char* one[] = {"only"};
  struct Case {
    const char* name;
    int setter;  // 0 linear, 1 log, 2 date
    double lower, upper;
    StringArray texts;
    std::vector<double> positions;
    int mode;
  };
  const std::vector<Case> cases = {
      {"linear", 0, 0, 10, {3, three}, {0, 5, 10}, AxisImpl::kScaleLinear},
      {"linear decreasing", 0, 10, 4, {3, three}, {4, 7, 10}, AxisImpl::kScaleLinear},
      {"one text", 0, 2, 8, {1, one}, {2}, AxisImpl::kScaleLinear},
      {"log", 1, 1, 100, {3, three}, {1, 10, 100}, AxisImpl::kScaleLog},
      {"date", 2, 0, 2 * kDay, {3, three}, {0, kDay, 2 * kDay}, AxisImpl::kScaleDate},
  };
  for (const Case& c : cases) {
    ScaleAxis& a = *another();
    // Puts eleven ticks on the axis first. The positions compared below are the complete tick
    // list, so this shows that the text setters clear old ticks, unlike the setters with a step.
    a.setLinearScale(0, 1000, 100, 0);
    if (c.setter == 0) a.setLinearScale2(c.lower, c.upper, c.texts);
    if (c.setter == 1) a.setLogScale2(c.lower, c.upper, c.texts);
    if (c.setter == 2) a.setDateScale2(c.lower, c.upper, c.texts);
    EXPECT_EQ(a.getScaleMode(), c.mode) << c.name;
    EXPECT_EQ(a.scaleMin(), c.lower) << c.name;
    EXPECT_EQ(a.scaleMax(), c.upper) << c.name;
    std::vector<double> got;
    std::vector<std::string> texts;
    for (const auto& [v, e] : a.ticks()) {
      got.push_back(v);
      texts.push_back(e.text);
    }
    expectNear(got, c.positions, 1e-12, c.name);
    // For the range 10..4 the ticks ascend as 4, 7, 10 and carry "c", "b", "a", so the text index
    // is counted from the back.
    for (size_t i = 0; i < texts.size(); ++i) {
      // Positions ascend; a decreasing range puts the first text at its lower end.
      const size_t k = c.lower > c.upper ? texts.size() - 1 - i : i;
      EXPECT_EQ(texts[i], c.texts[static_cast<int32_t>(k)]) << c.name;
    }
  }
}

// --- mapping -----------------------------------------------------------------

struct MapCase {
  const char* name;
  bool log;
  double lower, upper;
  // An indent of -1 means none. With an indent of 1, half a unit is added at both ends of the
  // range, so 0..4 spans five units.
  int32_t length, endMargin, startMargin, indent;
  bool reversed;
  double value, coor;
};

// The pixel is startMargin + fraction * (length - endMargin - startMargin): for "margins", 20 +
// 0.5 * 170 = 105. With an indent the fraction is (v + 0.5) / 5, so 0 on 100 pixels lands at 10
// and 4 at 90. Reversing counts from the other end, and a decreasing range that is also reversed
// cancels out.
TEST_F(ScaleFixture, ValueToCoorAndBack) {
  const std::vector<MapCase> cases = {
      {"plain", false, 0, 100, 200, 0, 0, -1, false, 50, 100},
      {"start", false, 0, 100, 200, 0, 0, -1, false, 0, 0},
      {"margins", false, 0, 100, 200, 10, 20, -1, false, 50, 105},
      {"margins end", false, 0, 100, 200, 10, 20, -1, false, 100, 190},
      {"reversed", false, 0, 100, 200, 0, 0, -1, true, 25, 150},
      {"decreasing", false, 100, 0, 200, 0, 0, -1, false, 25, 150},
      {"decreasing reversed", false, 100, 0, 200, 0, 0, -1, true, 25, 50},
      {"indent first", false, 0, 4, 100, 0, 0, 1, false, 0, 10},
      {"indent last", false, 0, 4, 100, 0, 0, 1, false, 4, 90},
      {"indent reversed", false, 0, 4, 100, 0, 0, 1, true, 1, 70},
      {"indent margins", false, 0, 4, 120, 10, 10, 1, false, 2, 60},
      {"outside", false, 0, 100, 200, 0, 0, -1, false, 150, 300},
      {"log", true, 1, 1000, 300, 0, 0, -1, false, 10, 100},
      {"log reversed", true, 1, 1000, 300, 0, 0, -1, true, 100, 100},
      {"log margins", true, 1, 100, 120, 10, 10, -1, false, 10, 60},
  };
  for (const MapCase& c : cases) {
    ScaleAxis& a = *another();
    if (c.log) {
      a.setLogScale(c.lower, c.upper, 10, 0);
    } else {
      // MissingValue fixes the range without ticks. A 0 here would start automatic scaling and
      // leave the range to the data.
      a.setLinearScale(c.lower, c.upper, MissingValue, 0);
    }
    a.setLength(c.length);
    a.setMargin(c.endMargin, c.startMargin);
    a.setIndent(c.indent);
    a.setReverse(c.reversed);
    EXPECT_NEAR(a.valueToCoor(c.value), c.coor, 1e-9) << c.name;
    // The tolerance grows with the value and the added 1 keeps it usable for a value of 0.
    EXPECT_NEAR(a.coorToValue(c.coor), c.value, 1e-9 * (1 + std::fabs(c.value))) << c.name;
  }
}

// The map a linear axis hands out gives valueToCoor's bits for every value
// (awkward fractions, far outside the range, negative zero), and a
// logarithmic or synchronised axis hands out none.
TEST_F(ScaleFixture, LinearCoorMapGivesTheBitsOfValueToCoor) {
  struct Setup {
    const char* name;
    double lower, upper;
    int32_t length, endMargin, startMargin, indent;
    bool reversed;
  };
  const Setup setups[] = {
      {"plain", 0, 100, 690, 0, 0, -1, false},       {"margins", -3.7, 91.3, 489, 7, 13, -1, false},
      {"reversed", 0.1, 0.3, 800, 0, 0, -1, true},   {"decreasing", 100, -100, 333, 0, 0, -1, false},
      {"indent", 0, 11, 700, 5, 3, 1, false},        {"indent reversed", 0, 11, 700, 0, 0, 1, true},
  };
  // Chosen to expose any difference in the order of operations: fractions that do not end in
  // binary, values far outside the range, the smallest double and both zeros.
  const double values[] = {0, -0.0, 1.0 / 3, 49.999999999, 100, -1e9, 1e300, 5e-324, 7.123456789e-5};
  for (const Setup& c : setups) {
    ScaleAxis& a = *another();
    a.setLinearScale(c.lower, c.upper, MissingValue, 0);
    a.setLength(c.length);
    a.setMargin(c.endMargin, c.startMargin);
    a.setIndent(c.indent);
    a.setReverse(c.reversed);
    CoorMap map;
    ASSERT_TRUE(a.linearCoorMap(map)) << c.name;
    for (const double v : values) {
      const double want = a.valueToCoor(v);
      const double got = map(v);
      // Compares the bytes because == treats 0.0 and -0.0 as equal. A caller may replace
      // valueToCoor by the map in a loop only if no pixel can change.
      EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << c.name << " at " << v << ": " << got
                                                          << " against " << want;
    }
  }
  ScaleAxis& log = *another();
  log.setLogScale(1, 1000, 10, 0);
  CoorMap untouched;
  // A marker value: a refusal must leave the caller's map as it was, so 42 has to survive.
  untouched.origin = 42;
  EXPECT_FALSE(log.linearCoorMap(untouched));
  EXPECT_EQ(untouched.origin, 42);
  ScaleAxis& follower = *another();
  follower.syncAxis(&axis, 2, 1);
  EXPECT_FALSE(follower.linearCoorMap(untouched));
}

TEST_F(ScaleFixture, CoorToValueWithoutRoomIsMissing) {
  axis.setLinearScale(0, 100, MissingValue, 0);
  axis.setLength(50);
  // Margins of 20 and 30 use up all 50 pixels, so the division by the remaining length has no
  // answer and MissingValue is returned. With the margins gone, pixel 25 of 50 is 50 again.
  axis.setMargin(20, 30);
  EXPECT_EQ(axis.coorToValue(10), MissingValue);
  axis.setMargin(0, 0);
  EXPECT_EQ(axis.coorToValue(25), 50);
  // An indented range of no width.
  axis.setScaleRange(5, 5, false);
  axis.setIndent(1);
  EXPECT_EQ(axis.coorToValue(25), MissingValue);
  // A range of no width maps to and from its one value.
  EXPECT_EQ(axis.valueToFraction(7), 0.0);
  EXPECT_EQ(axis.fractionToValue(0.3), 5.0);
}

TEST_F(ScaleFixture, IsInRangeHasATolerance) {
  struct Case {
    const char* name;
    double lower, upper;
    int32_t indent;
    bool reversed;
    double value;
    bool in;
  };
  const std::vector<Case> cases = {
      {"inside", 0, 100, -1, false, 50, true},
      {"end within tolerance", 0, 100, -1, false, 100.009, true},
      {"past tolerance", 0, 100, -1, false, 100.011, false},
      {"start within tolerance", 0, 100, -1, false, -0.009, true},
      {"before tolerance", 0, 100, -1, false, -0.011, false},
      {"reversed", 0, 100, -1, true, 100.009, true},
      {"reversed past", 0, 100, -1, true, -0.011, false},
      {"decreasing", 100, 0, -1, false, -0.009, true},
      {"indent start", 0, 4, 1, false, -0.5, true},
      {"indent end", 0, 4, 1, false, 4.5, true},
      {"indent past", 0, 4, 1, false, -0.51, false},
      {"no number", 0, 100, -1, false, kNaN, false},
  };
  for (const Case& c : cases) {
    ScaleAxis& a = *another();
    a.setMinMax(c.lower, c.upper);
    a.setIndent(c.indent);
    a.setReverse(c.reversed);
    EXPECT_EQ(a.isInRange(c.value), c.in) << c.name;
  }
}

// Under automatic scaling the mode says nothing about how values are read, so the type comes from
// the kind: after setDateScale3 and setAutoScale it is still a date. A fixed linear scale replaces
// the kind as well.
TEST_F(ScaleFixture, ScaleTypeFollowsModeAndKind) {
  EXPECT_EQ(axis.getScaleType(), AxisImpl::kScaleLinear);
  axis.setLogScale3("");
  EXPECT_EQ(axis.getScaleType(), AxisImpl::kScaleLog);
  axis.setDateScale3("");
  EXPECT_EQ(axis.getScaleType(), AxisImpl::kScaleDate);
  EXPECT_FALSE(axis.isLogScale());
  axis.setAutoScale(0.1, 0.1, 0);
  EXPECT_EQ(axis.getScaleType(), AxisImpl::kScaleDate);
  axis.setLinearScale(0, 5, 1, 0);
  EXPECT_EQ(axis.getScaleType(), AxisImpl::kScaleLinear);
}

TEST_F(ScaleFixture, LimitsThatAreNoNumberChangeNothing) {
  struct Case {
    double lower, upper;
  };
  // The last pair is finite but spans more than a double holds: no fixed
  // scale can map it (auto-scaling may still be given it as limits).
  for (const Case& c :
       {Case{kNaN, 10}, Case{0, kNaN}, Case{-kInf, 10}, Case{0, kInf}, Case{-1e308, 1e308}}) {
    ScaleAxis& a = *another();
    // The known state with the ticks 2, 3 and 4. All the setters that follow are tried on the same
    // axis, so a change by any one of them would show at the end.
    a.setLinearScale(2, 4, 1, 0);
    a.setLinearScale(c.lower, c.upper, 1, 0);
    if (!std::isfinite(c.lower) || !std::isfinite(c.upper))
      a.setLinearScale(c.lower, c.upper, 0, 0);
    a.setDateScale(c.lower, c.upper, kDay, 0);
    a.setMinMax(c.lower, c.upper);
    a.setLinearScale2(c.lower, c.upper, StringArray());
    a.setDateScale2(c.lower, c.upper, StringArray());
    EXPECT_EQ(a.getScaleMode(), AxisImpl::kScaleLinear) << c.lower << " " << c.upper;
    EXPECT_EQ(a.scaleMin(), 2);
    EXPECT_EQ(a.scaleMax(), 4);
    EXPECT_EQ(a.ticks().size(), 3u);
    // The automatic call must not have stored even the one limit that was a number.
    EXPECT_EQ(a.lowerLimit(), MissingValue);
  }
}

// --- following another axis --------------------------------------------------

struct SyncCase {
  const char* name;
  int how;  // 0 syncAxis, 1 syncScale, 2 copyAxis
  // A source value x appears on the follower as x * slope + intercept, so a negative slope turns
  // the range round.
  double slope, intercept;
};

// With slope 2 and intercept 1, the source range 10..20 becomes 21..41 and 12.5 becomes 26, a
// quarter of the way. With slope -0.5 and intercept 10 the range is 5..0 and the same point is
// 3.75, still at fraction 0.25.
TEST_F(ScaleFixture, FollowingAnAxisMapsThroughIt) {
  const std::vector<SyncCase> cases = {
      {"sync", 0, 2, 1},
      {"sync negative", 0, -0.5, 10},
      {"scale only", 1, 2, 1},
      {"copy", 2, 1, 0},
  };
  for (const SyncCase& c : cases) {
    ScaleAxis& src = *another();
    src.setLinearScale(10, 20, 5, 0);
    // The source is 400 pixels long and the follower has 80 between its margins, so the two pixel
    // results differ: 0.25 * 400 = 100 against 10 + 0.25 * 80 = 30. That shows whose length was
    // used.
    src.setLength(400);
    src.setMargin(0, 0);
    ScaleAxis& f = *another();
    f.setLength(100);
    f.setMargin(10, 10);
    if (c.how == 0) f.syncAxis(&src, c.slope, c.intercept);
    if (c.how == 1) f.syncScale(&src, c.slope, c.intercept);
    if (c.how == 2) f.copyAxis(&src);
    EXPECT_EQ(f.syncSource(), &src) << c.name;
    EXPECT_EQ(f.getScaleMode(), c.how == 2 ? AxisImpl::kScaleCopied : AxisImpl::kScaleSynced)
        << c.name;
    EXPECT_EQ(f.scaleOnly(), c.how == 1) << c.name;
    EXPECT_DOUBLE_EQ(f.getMinValue(), 10 * c.slope + c.intercept) << c.name;
    EXPECT_DOUBLE_EQ(f.getMaxValue(), 20 * c.slope + c.intercept) << c.name;
    EXPECT_EQ(f.isReversedRange(), c.slope < 0) << c.name;
    // The source value 12.5 is a quarter of the way along it.
    const double v = 12.5 * c.slope + c.intercept;
    EXPECT_DOUBLE_EQ(f.valueToFraction(v), 0.25) << c.name;
    EXPECT_DOUBLE_EQ(f.fractionToValue(0.25), v) << c.name;
    const double own = 10 + 80 * 0.25;
    EXPECT_DOUBLE_EQ(f.valueToCoor(v), c.how == 1 ? own : 100) << c.name;
    // Pixels back to values always use the follower's own length and margins.
    EXPECT_DOUBLE_EQ(f.coorToValue(own), v) << c.name;
    EXPECT_FALSE(f.guardSet()) << c.name;
  }
}

TEST_F(ScaleFixture, KeepOwnMappingUsesTheFollowersPixels) {
  ScaleAxis& src = *another();
  src.setLinearScale(0, 10, 1, 0);
  src.setLength(1000);
  axis.syncAxis(&src, 1, 0);
  axis.setLength(100);
  // Normally a synced axis answers with the source's pixel, which would be 500 here. The switch
  // makes it use its own 100 pixels, so 5 of 0..10 is at 50.
  axis.painter().keepOwnMapping = true;
  EXPECT_DOUBLE_EQ(axis.valueToCoor(5), 50);
}

// With no source, itself as source, or a slope that cannot be inverted, nothing is followed. The
// range set before stays usable, but the mode still changes from min/max to automatic.
TEST_F(ScaleFixture, FollowingNobody) {
  struct Case {
    const char* name;
    bool self;
    double slope;
  };
  for (const Case& c : {Case{"null", false, 2}, Case{"self", true, 2}, Case{"slope 0", false, 0},
                        Case{"slope no number", false, kNaN}}) {
    ScaleAxis& src = *another();
    src.setLinearScale(10, 20, 5, 0);
    ScaleAxis& f = *another();
    f.setMinMax(0, 4);
    // The "null" row is recognised by its slope of 2, as only the self row shares it and that is
    // tested first; the other two rows pass a valid source so that the slope alone causes the
    // refusal.
    Axis* target = c.self ? static_cast<Axis*>(&f) : (c.slope == 2 ? nullptr : &src);
    f.syncAxis(target, c.slope, 3);
    EXPECT_EQ(f.syncSource(), nullptr) << c.name;
    EXPECT_EQ(f.getScaleMode(), AxisImpl::kScaleAuto) << c.name;
    EXPECT_EQ(f.getMinValue(), 0) << c.name;
    EXPECT_EQ(f.getMaxValue(), 4) << c.name;
    EXPECT_DOUBLE_EQ(f.valueToFraction(1), 0.25) << c.name;
  }
  axis.copyAxis(&axis);
  EXPECT_EQ(axis.syncSource(), nullptr);
  EXPECT_EQ(axis.getScaleMode(), AxisImpl::kScaleAuto);
  EXPECT_EQ(axis.slope(), 1.0);
}

// Two axes that follow each other would call back and forth until the stack is used up. The flag
// on each axis cuts the loop at the second visit, and the neutral answer then passes through the
// slopes on its way out.
TEST_F(ScaleFixture, AxesFollowingEachOtherDoNotRecurse) {
  ScaleAxis& b = *another();
  axis.setLinearScale(0, 100, 10, 0);
  b.setLinearScale(50, 60, 10, 0);
  axis.syncAxis(&b, 2, 1);
  b.syncAxis(&axis, 1, 0);
  // axis -> b -> axis: the inner call answers 0.0 (3 for the scale type).
  EXPECT_EQ(axis.getMinValue(), 1.0);
  EXPECT_EQ(axis.getMaxValue(), 1.0);
  // b -> axis -> b answers 0.0, axis gives 0 * 2 + 1, b passes it on.
  EXPECT_EQ(b.getMinValue(), 1.0);
  EXPECT_EQ(axis.getScaleType(), AxisImpl::kScaleLinear);
  EXPECT_EQ(axis.valueToFraction(5), 0.0);
  EXPECT_EQ(axis.fractionToValue(0.5), 1.0);
  // Pixels and fractions are passed on as they are, so the inner 0.0 arrives without slope or
  // intercept.
  EXPECT_EQ(axis.valueToCoor(5), 0.0);
  EXPECT_EQ(axis.getTickOffsetValue(), 0.0);
  // A flag left set would make every later call answer as if it were inside the loop.
  EXPECT_FALSE(axis.guardSet());
  EXPECT_FALSE(b.guardSet());
  // The guard is released: once b follows nobody, axis sees b's range.
  b.syncAxis(nullptr, 1, 0);
  EXPECT_EQ(axis.getMinValue(), 50 * 2 + 1);
  EXPECT_EQ(axis.getMaxValue(), 60 * 2 + 1);
}

TEST_F(ScaleFixture, FollowerTakesTheSourcesScaleTypeAndOffsets) {
  ScaleAxis& src = *another();
  src.setLogScale(1, 1000, 10, 0);
  src.setTickOffset(0.5);
  src.setLabelOffset(-0.25);
  axis.setTickOffset(3);
  axis.setLabelOffset(4);
  axis.syncAxis(&src, 2, 0);
  EXPECT_TRUE(axis.isLogScale());
  // An offset is a distance between values, so it is scaled by the slope: 0.5 * 2 = 1 and -0.25 *
  // 2 = -0.5. The offsets of 3 and 4 set on the follower are set aside but not lost.
  EXPECT_EQ(axis.getTickOffsetValue(), 1.0);
  EXPECT_EQ(axis.getLabelOffsetValue(), -0.5);
  // With roundMin set to false, or only the scale followed, the offsets are
  // the axis' own.
  axis.setRounding(false, false);
  EXPECT_EQ(axis.getTickOffsetValue(), 3.0);
  EXPECT_EQ(axis.getLabelOffsetValue(), 4.0);
  // Rounding is turned back on so that syncScale alone is the reason for the axis using its own
  // offset below.
  axis.setRounding(true, false);
  axis.syncScale(&src, 2, 0);
  EXPECT_EQ(axis.getTickOffsetValue(), 3.0);
}

// --- offsets -----------------------------------------------------------------

TEST_F(ScaleFixture, OffsetsInTickSteps) {
  axis.setLinearScale(0, 10, 2, 0);
  // Asserted first, because the expected values below are worked out from a tick step of 2.
  ASSERT_EQ(axis.tickStep(), 2.0);
  struct Case {
    double stored, value;
  };
  // Magnitudes from 1e194 to 1e206 are read as steps times 1e200: 5e199 is half a step and so 1.0,
  // and -3e200 is minus three steps and so -6. The values just outside, 9e193 and 2e206, are plain
  // offsets and come back unchanged.
  for (const Case& c : {Case{5e199, 1.0}, Case{1e194, 2e-6}, Case{1e206, 2e6}, Case{-3e200, -6.0},
                        Case{9e193, 9e193}, Case{2e206, 2e206}, Case{0.5, 0.5}, Case{0, 0}}) {
    axis.setTickOffset(c.stored);
    axis.setLabelOffset(c.stored);
    EXPECT_NEAR(axis.getTickOffsetValue(), c.value, std::fabs(c.value) * 1e-12) << c.stored;
    EXPECT_NEAR(axis.getLabelOffsetValue(), c.value, std::fabs(c.value) * 1e-12) << c.stored;
  }
}

// An offset of exactly half a unit moves the marks between the indented cells, leaving one outer
// border without a mark. With 0.5 on 0..4 the marks run from 0.5 to 4.5 and -0.5 is open, so the
// edge belongs to 0; with -0.5 the border at 4.5 is open and belongs to 4. Other offsets, or no
// indent, have no edge.
TEST_F(ScaleFixture, EdgeTickValue) {
  struct Case {
    int32_t indent;
    double offset;
    bool reversed;
    double edge;
  };
  for (const Case& c : {Case{1, 0.5, false, 0}, Case{1, -0.5, false, 4}, Case{1, 0.5, true, 0},
                        Case{1, -0.5, true, 4}, Case{1, 0.25, false, MissingValue},
                        Case{-1, 0.5, false, MissingValue}, Case{1, 0, false, MissingValue}}) {
    ScaleAxis& a = *another();
    a.setMinMax(0, 4);
    a.setIndent(c.indent);
    a.setTickOffset(c.offset);
    a.setReverse(c.reversed);
    EXPECT_EQ(a.getEdgeTickValue(), c.edge) << c.indent << " " << c.offset;
  }
}

// --- tick lists --------------------------------------------------------------

TEST_F(ScaleFixture, TickValuesAllOrShown) {
  axis.setLinearScale(0, 100, 50, 25);
  axis.addLabel(200, "outside");
  axis.addLabel(60, "~~hidden");
  axis.addLabel(70, "~no mark");
  ASSERT_NE(axis.findTick(60), nullptr);
  // Both bits must be set for the entry to count as hidden. If the text prefix were not
  // understood, the list of shown ticks below would be wrong for a different reason.
  ASSERT_EQ(axis.findTick(60)->flags & 6, 6);
  const DoubleArray all = axis.getTickValues(true);
  EXPECT_EQ(std::vector<double>(all.begin(), all.end()),
            (std::vector<double>{0, 25, 50, 60, 70, 75, 100, 200}));
  // Leaves out 200, which is outside the range, and the hidden 60. The label at 70 has only its
  // mark turned off, so its value is still listed.
  const DoubleArray shown = axis.getTickValues(false);
  EXPECT_EQ(std::vector<double>(shown.begin(), shown.end()),
            (std::vector<double>{0, 25, 50, 70, 75, 100}));
  const DoubleArray ticks = axis.getTicks();
  EXPECT_EQ(std::vector<double>(ticks.begin(), ticks.end()),
            std::vector<double>(shown.begin(), shown.end()));
}

// Nothing has allocated or filled a tick list yet, so the getters must report a count of 0 instead
// of reading a buffer.
TEST_F(ScaleFixture, FreshAxisHasNoTicks) {
  EXPECT_TRUE(axis.getTicks().empty());
  EXPECT_EQ(axis.getTickCoors(true).size(), 0);
  const double* v = nullptr;
  const uint8_t* f = nullptr;
  EXPECT_EQ(axis.getTicksWithFlags(&v, &f), 0);
}

TEST_F(ScaleFixture, TickCoorsWithAndWithoutFlags) {
  axis.setLinearScale(0, 100, 50, 25);
  axis.addLabel(70, "~no mark");
  axis.setLength(200);
  const IntArray plain = axis.getTickCoors(false);
  EXPECT_EQ(std::vector<int32_t>(plain.begin(), plain.end()), (std::vector<int32_t>{0, 100, 200}));
  // Minor marks carry the top bit of the pixel number. Built as unsigned and then cast, since
  // 0x80000000 does not fit a signed 32 bit literal.
  const int32_t minorBit = static_cast<int32_t>(0x80000000u);
  // Asking for flags also brings in the minors, which the plain list leaves out. The label at 70
  // has no mark and is in neither.
  const IntArray flagged = axis.getTickCoors(true);
  EXPECT_EQ(std::vector<int32_t>(flagged.begin(), flagged.end()),
            (std::vector<int32_t>{0, 50 | minorBit, 100, 150 | minorBit, 200}));

  const double* values = nullptr;
  const uint8_t* flags = nullptr;
  const int32_t n = axis.getTicksWithFlags(&values, &flags);
  ASSERT_EQ(n, 5);
  EXPECT_EQ(std::vector<double>(values, values + n), (std::vector<double>{0, 25, 50, 75, 100}));
  // One byte stands for each value at the same index: 0 for a major and 1 for a minor.
  EXPECT_EQ(std::vector<uint8_t>(flags, flags + n), (std::vector<uint8_t>{0, 1, 0, 1, 0}));
  // A tick offset moves every mark; marks pushed off the range are left out.
  axis.setTickOffset(10);
  // The majors move from 0 and 50 to 10 and 60, which are pixels 20 and 120. The one at 100 would
  // be at 110, outside the range, and is dropped.
  const IntArray moved = axis.getTickCoors(false);
  EXPECT_EQ(std::vector<int32_t>(moved.begin(), moved.end()), (std::vector<int32_t>{20, 120}));
  // The flag pointer may be null when only the values are wanted. The values returned include the
  // offset.
  EXPECT_EQ(axis.getTicksWithFlags(&values, nullptr), 4);
  EXPECT_EQ(std::vector<double>(values, values + 4), (std::vector<double>{10, 35, 60, 85}));
}

// Five ticks border five cells on one side only, so an edge tick is added to make six marks.
// Offsets of 0.5 and -0.5 therefore end in the same list, and 5e199 does too, being half of a tick
// step of 1.
TEST_F(ScaleFixture, EdgeTicksCloseTheIndentedCells) {
  struct Case {
    double offset;
    std::vector<double> values;
  };
  // Range 0..4 indented over 100 pixels: value x sits at 20 (x + 0.5).
  for (const Case& c :
       {Case{0.5, {-0.5, 0.5, 1.5, 2.5, 3.5, 4.5}}, Case{-0.5, {-0.5, 0.5, 1.5, 2.5, 3.5, 4.5}},
        Case{5e199, {-0.5, 0.5, 1.5, 2.5, 3.5, 4.5}}}) {
    ScaleAxis& a = *another();
    a.setLinearScale(0, 4, 1, 0);
    a.setIndent(1);
    a.setTickOffset(c.offset);
    const IntArray coors = a.getTickCoors(true);
    std::vector<int32_t> want;
    for (double v : c.values) want.push_back(static_cast<int32_t>(std::lround(20 * (v + 0.5))));
    EXPECT_EQ(std::vector<int32_t>(coors.begin(), coors.end()), want) << c.offset;
    const double* values = nullptr;
    const uint8_t* flags = nullptr;
    const int32_t n = a.getTicksWithFlags(&values, &flags);
    ASSERT_EQ(static_cast<size_t>(n), c.values.size());
    EXPECT_EQ(std::vector<double>(values, values + n), c.values) << c.offset;
    // The added edge tick counts as a major, so no entry has the minor flag.
    EXPECT_EQ(std::vector<uint8_t>(flags, flags + n), std::vector<uint8_t>(c.values.size(), 0));
  }
}

TEST_F(ScaleFixture, LabelAtTheMissingValueIsNoEdge) {
  // Without an indent there is no edge tick, whatever value an entry has.
  axis.setMinMax(0, 4);
  axis.setTickOffset(1);
  axis.addLabel(MissingValue, "far");
  axis.addLabel(2, "two");
  const double* values = nullptr;
  const int32_t n = axis.getTicksWithFlags(&values, nullptr);
  EXPECT_EQ(std::vector<double>(values, values + n), (std::vector<double>{3}));
}

TEST_F(ScaleFixture, TickCoorsRoundByAxisDirection) {
  axis.setLinearScale(0, 2, 1, 0);
  // Three pixels over 0..2 put the middle tick at exactly 1.5, the case where the rounding
  // direction shows: 2 on the default side, and 1 after the switch to side 4.
  axis.setLength(3);
  IntArray h = axis.getTickCoors(false);
  EXPECT_EQ(std::vector<int32_t>(h.begin(), h.end()), (std::vector<int32_t>{0, 2, 3}));
  axis.setAxisSide(4);
  IntArray v = axis.getTickCoors(false);
  EXPECT_EQ(std::vector<int32_t>(v.begin(), v.end()), (std::vector<int32_t>{0, 1, 3}));
}

// Lengths and margins at the ends of int32 must not overflow when they are combined. INT32_MAX
// less INT32_MIN does not fit 32 bits, so the sum has to be made in a wider type and the pixel
// limited afterwards.
TEST_F(ScaleFixture, TickCoorsAreClampedForHugeAxes) {
  constexpr int32_t kLimit = 1073741823;
  struct Case {
    int32_t length, endMargin, startMargin;
    int32_t first, last;
  };
  // In the third row the start margin puts the first tick at -2147483648, which is cut to
  // -1073741823, and the length left over brings the last one back to 0.
  for (const Case& c : {Case{INT32_MAX, 0, 0, 0, kLimit}, Case{INT32_MAX, INT32_MIN, 0, 0, kLimit},
                        Case{0, 0, INT32_MIN, -kLimit, 0}, Case{INT32_MIN, 0, 0, 0, -kLimit}}) {
    ScaleAxis& a = *another();
    a.setLinearScale(0, 100, 100, 0);
    a.setLength(c.length);
    a.setMargin(c.endMargin, c.startMargin);
    const IntArray coors = a.getTickCoors(false);
    EXPECT_EQ(std::vector<int32_t>(coors.begin(), coors.end()),
              (std::vector<int32_t>{c.first, c.last}))
        << c.length << " " << c.endMargin << " " << c.startMargin;
  }
}

TEST_F(ScaleFixture, TickWithoutPixelIsLeftOut) {
  HoleAxis a(surface.get(), &formatter);
  a.setLinearScale(0, 100, 25, 0);
  // The tick at 50 maps to NaN. Converting that to an integer is undefined in C++, so the tick has
  // to be dropped before rounding.
  const IntArray coors = a.getTickCoors(false);
  EXPECT_EQ(std::vector<int32_t>(coors.begin(), coors.end()),
            (std::vector<int32_t>{0, 25, 75, 100}));
}

// Asks for a short list first and then a much longer one on the same axis, so room made for 3
// ticks has to grow for 1001.
TEST_F(ScaleFixture, TickBufferGrowsWithTheTicks) {
  axis.setLinearScale(0, 10, 5, 0);
  const DoubleArray small = axis.getTickValues(true);
  EXPECT_EQ(small.size(), 3);
  axis.setLinearScale(0, 1000, 1, 0);
  const DoubleArray big = axis.getTickValues(true);
  // The old ticks 0, 5 and 10 are also ticks of the new scale. One value has one entry, so the
  // count is 1001 and not 1004.
  ASSERT_EQ(big.size(), 1001);
  for (int32_t i = 0; i < big.size(); ++i) EXPECT_EQ(big[i], i);
  const double* values = nullptr;
  const uint8_t* flags = nullptr;
  ASSERT_EQ(axis.getTicksWithFlags(&values, &flags), 1001);
  // Reads the last entry of both arrays, since they have to grow together.
  EXPECT_EQ(values[1000], 1000);
  EXPECT_EQ(flags[1000], 0);
}

}  // namespace
}  // namespace zd
