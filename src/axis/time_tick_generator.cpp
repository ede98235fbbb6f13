// TimeTickGenerator, the calendar stepping of chart times and the table of
// calendar steps of a date axis.
#include <cmath>
#include <cstdint>

#include "axis/auto_scale.h"
#include "axis/tick_generator.h"
#include "core/calendar.h"

namespace zd {

namespace {

// Units of account of a step: a year of 360 days and a month of 30 days only
// tell how many calendar years and months a step holds.
constexpr int64_t kYear = 31104000;
constexpr int64_t kMonth = 2592000;
constexpr int64_t kDay = 86400;
// Steps shorter than this either way are plain seconds.
constexpr double kCalendarStepMin = 2505600;  // 29 days
// Plain-second results are kept to this many seconds; a smaller step would
// not move a time at all.
constexpr double kResolution = 0.0001;

double raiseToResolution(double step) {
  if (step != 0 && std::fabs(step) < kResolution) return step < 0 ? -kResolution : kResolution;
  return step;
}

// Whole seconds of a double already rounded to an integer, held to the
// calendar's range, which no useful step or time exceeds.
int64_t wholeSeconds(double v) {
  constexpr auto kLimit = static_cast<double>(kCalendarSecondsMax);
  if (v >= kLimit) return kCalendarSecondsMax;
  if (v <= -kLimit) return -kCalendarSecondsMax;
  return static_cast<int64_t>(v);
}

// The minor step of a decimal major step.
double decimalMinor(double major, double multiplier, int minorCount) {
  if (minorCount <= 1) return major;
  if (minorCount <= 4 && multiplier == 5) return major * 0.5;
  return niceValue(major / minorCount);
}

}  // namespace

double addCalendarStep(double t, double s) {
  if (std::isnan(t) || std::isnan(s) || std::isinf(t)) return t + s;
  if (-kCalendarStepMin < s && s < kCalendarStepMin) {
    return std::floor((t + s) * 10000 + 0.5) / 10000;
  }

  const int64_t n = wholeSeconds(std::floor(s + 0.5));
  const int64_t a = n < 0 ? -n : n;
  // a is at most kCalendarSecondsMax, so the years fit 32 bits.
  const auto years = static_cast<int>(a / kYear);
  const auto months = static_cast<int>(a / kMonth - 12 * (a / kYear));
  const auto days = static_cast<int>(a / kDay % 30);
  const auto hours = static_cast<int>(a / 3600 % 24);
  const auto minutes = static_cast<int>(a / 60 % 60);
  const auto seconds = static_cast<int>(a % 60);

  CalendarTime c;
  secondsToCalendar(c, chartTimeToSeconds(std::floor(t + 0.5)));
  if (n >= 0) {
    calendarAdd(c, years, months, days, hours, minutes, seconds);
  } else {
    calendarSubtract(c, years, months, days, hours, minutes, seconds);
  }
  return static_cast<double>(calendarToSeconds(c));
}

// TimeTickGenerator

double TimeTickGenerator::nextTick(double value, double step) const {
  return addCalendarStep(value, raiseToResolution(step));
}

double TimeTickGenerator::alignStart(double bound, double anchor, double step) const {
  if (!(bound > anchor)) return anchor;
  step = raiseToResolution(step);
  if (step == 0 || !std::isfinite(step)) return anchor;

  double t = anchor;
  if (step < 0) {
    for (int i = 0; i < kMaxTickVisits && t < bound; ++i) {
      const double next = addCalendarStep(t, -step);
      if (!(next > t)) break;
      t = next;
    }
    return t;
  }
  for (int i = 0; i < kMaxTickVisits; ++i) {
    const double next = addCalendarStep(t, step);
    if (!(next > t) || next > bound) break;
    t = next;
  }
  return t;
}

// The calendar steps, in increasing order of the major step.

const DateStepRow kDateStepTable[kDateStepRowCount] = {
    {15, {1, 5, 0}},                           // 15 s
    {20, {1, 5, 10}},                          // 20 s
    {30, {5, 10, 15}},                         // 30 s
    {60, {10, 15, 30}},                        // 1 min
    {120, {20, 30, 60}},                       // 2 min
    {300, {60, 150, 0}},                       // 5 min
    {600, {60, 120, 300}},                     // 10 min
    {1200, {120, 300, 600}},                   // 20 min
    {1800, {300, 600, 900}},                   // 30 min
    {3600, {300, 900, 1800}},                  // 1 h
    {7200, {900, 1800, 3600}},                 // 2 h
    {10800, {900, 1800, 3600}},                // 3 h
    {21600, {3600, 7200, 10800}},              // 6 h
    {43200, {7200, 10800, 21600}},             // 12 h
    {86400, {10800, 21600, 43200}},            // 1 day
    {172800, {21600, 43200, 86400}},           // 2 days
    {259200, {21600, 43200, 86400}},           // 3 days
    {345600, {43200, 86400, 172800}},          // 4 days
    {432000, {21600, 43200, 86400}},           // 5 days
    {864000, {86400, 172800, 432000}},         // 10 days
    {1296000, {86400, 259200, 432000}},        // 15 days
    {2592000, {432000, 864000, 1296000}},      // 1 month
    {5184000, {864000, 1296000, 2592000}},     // 2 months
    {7776000, {864000, 1296000, 2592000}},     // 3 months
    {15552000, {2592000, 5184000, 7776000}},   // 6 months
    {31104000, {5184000, 7776000, 15552000}},  // 1 year
    {62208000, {15552000, 31104000, 0}},       // 2 years
    {93312000, {31104000, 0, 0}},              // 3 years
    {124416000, {31104000, 62208000, 0}},      // 4 years
    {155520000, {31104000, 0, 0}},             // 5 years
    {311040000, {31104000, 62208000, 155520000}},  // 10 years
};

double niceDateStep(double raw, double* minorStep, int minorCount) {
  double ignored = 0;
  double& minor = minorStep != nullptr ? *minorStep : ignored;
  if (minorCount < 1) minorCount = 1;

  if (!(raw > 0) || !std::isfinite(raw)) {
    minor = 0;
    return 0;
  }

  double multiplier = 0;
  if (raw < kDateStepTable[0].major) {
    const double major = niceValue(raw, &multiplier);
    minor = decimalMinor(major, multiplier, minorCount);
    return major;
  }
  if (raw > kDateStepTable[kDateStepRowCount - 1].major) {
    const double years = niceValue(raw / 360 / 86400, &multiplier);
    minor = decimalMinor(years, multiplier, minorCount) * static_cast<double>(kYear);
    return years * static_cast<double>(kYear);
  }

  const DateStepRow* row = &kDateStepTable[0];
  while (row->major < raw) ++row;  // the last row is at or above raw
  const double wanted = raw / minorCount;
  minor = row->major;
  for (double candidate : row->minors) {
    if (candidate > wanted) {
      minor = candidate;
      break;
    }
  }
  return row->major;
}

}  // namespace zd
