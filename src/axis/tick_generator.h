// Tick generators: walk a scale from a first tick to its far end and collect
// the major tick values and, between them, the minor ones. The walk is shared;
// the generators differ only in how one step is taken (adding it, stepping
// logarithms through decades or mantissas, or stepping the calendar). The
// scale setters and the auto-scaling make one generator on the stack for each
// walk and read its two lists afterwards.
#pragma once

#include <vector>

namespace zd {

// Steps of a logarithmic walk that are not numbers of decades: through the
// mantissas 1, 2, 3, ... 9 of every decade, and through 1, 2 and 5. They are
// finite doubles above any real step in decades, so that they pass unchanged
// through code that only compares or copies steps.
inline constexpr double LogStepDigits = 1.5e308;
inline constexpr double LogStep125 = 1.6e308;

// A walk stops after this many visited values, major and minor together,
// keeping what it has; the calendar stepping of a start is held to the same
// number of steps.
inline constexpr int kMaxTickVisits = 10000;

class TickGenerator {
 public:
  // The value one step further; a negative step goes back.
  virtual double nextTick(double value, double step) const = 0;
  // A start derived from the anchor's grid for a walk that begins at bound.
  virtual double alignStart(double bound, double anchor, double step) const = 0;

  virtual ~TickGenerator() = default;

  // Fills both lists from scratch with the ticks of [min, max] on the grid
  // through first. A negative step walks a reversed range (min > max); the
  // lists still come out in increasing order. False, with both lists empty,
  // for a step of 0, a step pointing away from the far end, and for a step,
  // bound or start that is not finite; true otherwise, also when no tick came
  // out. Minor ticks are made when minorStep is a logarithmic marker or lies
  // strictly between 0 and step; a minor run restarts at every major tick and
  // leaves out a tick too close to the next major one.
  [[nodiscard]] bool generate(double min, double max, double first, double step, double minorStep);

  [[nodiscard]] const std::vector<double>& majorTicks() const { return majorTicks_; }
  [[nodiscard]] const std::vector<double>& minorTicks() const { return minorTicks_; }
  // For the caller that moves the lists out after the walk.
  std::vector<double>& majorTicks() { return majorTicks_; }
  std::vector<double>& minorTicks() { return minorTicks_; }

 private:
  std::vector<double> majorTicks_;
  std::vector<double> minorTicks_;
};

// Adds the step.
class LinearTickGenerator final : public TickGenerator {
 public:
  double nextTick(double value, double step) const override;
  // The value of the anchor's grid at or below bound for a positive step, at
  // or above it for a negative one.
  double alignStart(double bound, double anchor, double step) const override;
};

// Values are base-10 logarithms; a step is a number of decades or one of the
// two markers.
class LogTickGenerator final : public TickGenerator {
 public:
  double nextTick(double value, double step) const override;
  // floor(bound) for the markers, the linear rule otherwise.
  double alignStart(double bound, double anchor, double step) const override;
};

// Values are chart times in seconds, steps are seconds; steps of 29 days or
// more are stepped through the calendar (see addCalendarStep). A nonzero
// step below the 0.0001 second that the stepping keeps is taken as 0.0001
// second, so that every step advances.
class TimeTickGenerator final : public TickGenerator {
 public:
  double nextTick(double value, double step) const override;
  // The anchor when bound is at or below it. Otherwise the anchor stepped
  // through the calendar towards bound: for a negative step the first value
  // at or above bound, for a positive one the last value at or below it;
  // either walk stops after kMaxTickVisits steps or when a step no longer
  // advances.
  double alignStart(double bound, double anchor, double step) const override;
};

// The chart time t moved by the step s in seconds. Under 29 days either way
// the seconds are added and the result kept to 0.0001 second. Otherwise the
// step, rounded to whole seconds, is read in units of account (a year of
// 31,104,000 s = 360 days, a month of 2,592,000 s = 30 days, then days,
// hours, minutes and seconds) and those amounts are added to or subtracted
// from t's calendar fields, so 2,592,000 is one calendar month and
// 3,888,000 one month and 15 days. The calendar fixes what a day beyond a
// month's end becomes. NaN in gives NaN, an infinite t is returned as it is.
double addCalendarStep(double t, double s);

// One row of the calendar steps a date axis picks from: a major step in
// seconds and up to three minor step candidates in increasing order (0 =
// none).
struct DateStepRow {
  double major;
  double minors[3];
};

inline constexpr int kDateStepRowCount = 31;
extern const DateStepRow kDateStepTable[kDateStepRowCount];

// The major step in seconds for a raw step of raw seconds wanted per major
// interval, with the minor step for minorCount minor intervals per major one
// written to *minorStep (when not null). Below 15 s and above 10 years the
// step is 1, 2 or 5 times a power of ten (of seconds, of years of 360 days);
// in between it is the first table row at or above raw, and the minor step
// its first candidate above raw / minorCount, or the major step itself (no
// minor ticks) when none is. minorCount below 1 counts as 1. A raw step that
// is not a positive finite number gives 0 for both.
double niceDateStep(double raw, double* minorStep, int minorCount);

}  // namespace zd
