#include "axis/auto_scale.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "axis/tick_entry.h"
#include "axis/tick_generator.h"
#include "core/calendar.h"

namespace zd {

namespace {

// The double values of log10 2 and log10 5.
const double kLog2 = std::log10(2.0);
const double kLog5 = std::log10(5.0);

// Calendar units of account in seconds (a year of 360 days, a month of 30).
constexpr double kYear = 31104000;
constexpr double kSixMonths = 15552000;
constexpr double kThreeMonths = 7776000;
constexpr double kMonth = 2592000;
constexpr double kFifteenDays = 1296000;
constexpr double kTenDays = 864000;
constexpr double kTwoDays = 172800;
constexpr double kDay = 86400;
constexpr double kHalfDay = 43200;
constexpr double kHour = 3600;
constexpr double kMinute = 60;
// The calendar stepping keeps plain seconds to this; a smaller step would not
// move a time at all.
constexpr double kDateResolution = 0.0001;

bool isFinite(double v) { return std::isfinite(v); }

bool isWholeNumber(double q, double tolerance) {
  return std::fabs(q - std::floor(q + 0.5)) <= tolerance;
}

double effectiveExtension(double user, double fallback) {
  const double v = user == MissingValue ? fallback : user;
  return std::isnan(v) ? 0.0 : v;
}

// lm raised to the next mantissa of 1, 2 or 5 (in logarithms).
double raiseTo125(double lm) {
  const double f = std::floor(lm);
  const double h = lm - f;
  if (h > kLog5 + 0.000001) return f + 1;
  if (h > kLog2 + 0.000001) return f + kLog5;
  if (h > 0.000001) return f + kLog2;
  return f;
}

// lm raised to the next leading digit (in logarithms).
double raiseToDigit(double lm) {
  const double f = std::floor(lm);
  return f + std::log10(std::ceil(std::pow(10.0, lm - f - 1e-6)));
}

// The low end of a time step that a walk can take.
double raiseToDateResolution(double step) {
  return step > 0 && step < kDateResolution ? kDateResolution : step;
}

// Equal ends widened by half their value each way, or to 0..100 at zero.
void widenEqualEnds(double& min, double& max) {
  if (min != max) return;
  const double h = std::fabs(min * 0.5);
  max += h;
  min -= h;
  if (min == 0) max = 100;
}

void linearAutoScale(AutoScaleState& s, double& min, double& max, int32_t majorCount,
                     int32_t minorCount) {
  widenEqualEnds(min, max);

  double t = effectiveExtension(s.userTopExtension, s.defaultTopExtension);
  double b = effectiveExtension(s.userBottomExtension, s.defaultBottomExtension);
  const double z = effectiveExtension(s.userZeroAffinity, s.defaultZeroAffinity);

  if (min > 0 && min <= z * max) {
    min = 0;
  } else if (max < 0 && max >= z * min) {
    max = 0;
  }

  if (max == 0) t = 0;
  if (min == 0) b = 0;
  if (!(t == 0 && b == 0) && t + b < 1) {
    const double r = max - min;
    const double d = 1 - t - b;
    const double up = r * t / d;
    const double down = r * b / d;
    if (min >= 0) {
      max += up;
      min = std::max(min - down, 0.0);
    } else if (max <= 0) {
      max = std::min(max + up, 0.0);
      min -= down;
    } else {
      max += up;
      min -= down;
    }
  }

  chooseLinearTicks(s, min, max, majorCount, minorCount);
}

// The decades a logarithmic scale may span. Its mapping divides by the
// lower end, so the ratio of the ends must stay a finite double (some 308
// decades, kMaxLogRatioDecades), which leaves room for rounding the ends out
// to ticks.
constexpr double kMaxLogDecades = 300;
constexpr double kMaxLogRatioDecades = 308;
// The lowest and highest decades an end may take: 10^-323 is the last power
// of ten above 0 in doubles, 10^308 the last one below infinity.
constexpr double kLowestLogEnd = -323;
constexpr double kHighestLogEnd = 308;

// The ends of a logarithmic scale in decades, from the data's ends l0 <= l1
// in decades and the extensions t and b (fractions of the extended range).
// The extension works on the logarithms, so that it can neither underflow to
// 0 nor overflow. Data spanning more than kMaxLogDecades keeps its top
// decades; the extension shrinks to the room that the cap and the ends of
// the doubles leave.
void logEnds(double& l0, double& l1, double t, double b) {
  const double dataL0 = l0;
  l0 = std::max({l0, l1 - kMaxLogDecades, kLowestLogEnd});
  if (!(t == 0 && b == 0) && t + b < 1) {
    const double d = l1 - l0;
    const double q = 1 - t - b;
    double up = t * d / q;
    double down = b * d / q;
    const double room = kMaxLogDecades - d;
    if (up + down > room) {
      const double k = room / (up + down);
      up *= k;
      down *= k;
    }
    l1 = std::max(l1, std::min(l1 + up, kHighestLogEnd));
    l0 = std::max(l0 - down, kLowestLogEnd);
  }
  // Data that reaches below the lowest decade spans at least that decade.
  if (dataL0 < kLowestLogEnd) l1 = std::max(l1, l0 + 1);
}

void logAutoScale(AutoScaleState& s, double& min, double& max, int32_t majorCount,
                  int32_t minorCount) {
  widenEqualEnds(min, max);
  if (min <= 0) min = max / 10000;

  const double t = effectiveExtension(s.userTopExtension, s.defaultTopExtension);
  const double b = effectiveExtension(s.userBottomExtension, s.defaultBottomExtension);
  const double dataL0 = std::log10(min);
  const double dataL1 = std::log10(max);
  double l0 = dataL0;
  double l1 = dataL1;
  logEnds(l0, l1, t, b);
  // An end left where the data put it keeps its exact value.
  if (l0 != dataL0) min = std::pow(10.0, l0);
  if (l1 != dataL1) max = std::pow(10.0, l1);
  const double span = l1 - l0;
  // Less than about a decade reads better with linear ticks, unless their
  // rounding reached 0, which a logarithmic scale cannot show.
  if (span < 0.8) {
    chooseLinearTicks(s, min, max, majorCount, minorCount);
    if (min != 0) return;
  }

  const double m = s.minTickInc;
  const double perTick = span / majorCount;
  double start = 0;
  double step = 0;
  double minorStep = 0;
  if (perTick < 0.05) {
    step = LogStepDigits;
    const double f = std::floor(l0);
    start = f + std::log10(std::floor(std::pow(10.0, l0 - f + 1e-6)));
    if (m > 0) {
      const double lm = std::log10(m);
      if (lm > start) start = raiseToDigit(lm);
    }
  } else if (perTick < 0.3) {
    step = LogStep125;
    const double f = std::floor(l0);
    const double g = l0 - f;
    start = g > 0.999999            ? f + 1
            : g > kLog5 - 0.000001  ? f + kLog5
            : g > kLog2 - 0.000001  ? f + kLog2
                                    : f;
    if (m > 0) {
      const double lm = std::log10(m);
      if (lm > start) start = raiseTo125(lm);
    }
    minorStep = minorCount * 0.3 / perTick >= 6 ? LogStepDigits : 0;
  } else {
    start = std::floor(l0);
    if (m > 0) start = std::max(start, std::ceil(std::log10(m) - 1e-6));
    // perTick is at most kMaxLogDecades, so the divisor search is short.
    const double ds = std::ceil(perTick);
    step = ds;
    if (ds == 1) {
      const double x = minorCount / perTick;
      if (x >= 20) {
        minorStep = LogStepDigits;
      } else if (minorCount > 1) {
        minorStep = x >= 3 ? LogStep125 : 1;
      } else {
        minorStep = 1;
      }
    } else if (ds == 2) {
      minorStep = 2;
    } else {
      minorStep = ds;
      for (double d = 1; d == 1 || d < ds / 2; ++d) {
        const double q = ds / d;
        if (q < minorCount && isWholeNumber(q, 1e-5)) {
          minorStep = std::floor(q + 0.5);
          break;
        }
      }
    }
  }

  if (effectiveRoundMin(s) != 0) {
    min = std::pow(10.0, start);
    l0 = start;
  }
  if (effectiveRoundMax(s) != 0) {
    double e = 0;
    if (step == LogStep125) {
      e = raiseTo125(l1);
    } else if (step == LogStepDigits) {
      e = raiseToDigit(l1);
    } else {
      e = std::ceil((l1 - start) / step) * step + start;
    }
    // A tick past the doubles, or one too far from the low end for the
    // mapping, leaves the high end where it is.
    if (e <= kHighestLogEnd && e - l0 <= kMaxLogRatioDecades) {
      max = std::pow(10.0, e);
      l1 = e;
    }
  }

  LogTickGenerator generator;
  storeGeneratedTicks(s, generator, l0, l1, start, step, minorStep);
  for (double& v : s.autoMajorTicks) v = std::pow(10.0, v);
  for (double& v : s.autoMinorTicks) v = std::pow(10.0, v);
}

// Steps a time by step, at most kMaxTickVisits times, while keep(next)
// holds; stops early when a step no longer moves the time. Returns the last
// time kept and whether the walk ended because keep refused a time (rather
// than by the cap or for want of progress).
template <class Keep>
std::pair<double, bool> walkCalendar(double t, double step, Keep keep) {
  for (int i = 0; i < kMaxTickVisits; ++i) {
    const double next = addCalendarStep(t, step);
    if (step > 0 ? !(next > t) : !(next < t)) return {t, false};
    if (!keep(next)) return {t, true};
    t = next;
  }
  return {t, false};
}

}  // namespace

double niceValue(double x, double* multiplier) {
  double ignored = 0;
  double& mult = multiplier != nullptr ? *multiplier : ignored;
  mult = 0;
  if (!(x > 0) || !isFinite(x)) return 0;
  const double lg = std::log10(x);
  const double e = std::floor(lg);
  const double m = std::pow(10.0, lg - e);
  const double k = m <= 1.0000001 ? 1 : m <= 2.0000001 ? 2 : m <= 5.0000001 ? 5 : 10;
  const double result = k * std::pow(10.0, e);
  // Below the smallest double or beyond the largest there is no such step.
  if (!(result > 0) || !isFinite(result)) return 0;
  mult = k;
  return result;
}

int32_t defaultTickSpacing(int32_t side, double axisAngle, double fontAngle) {
  const double a = std::fmod(std::fabs(fontAngle), 180.0);
  const bool vertical =
      side == 4 || side == 6 ||
      (side == 5 && ((axisAngle >= 0 && axisAngle <= 60) ||
                     (axisAngle >= 120 && axisAngle <= 240) || axisAngle >= 300));
  if (vertical) return a >= 75.1 && a <= 104.9 ? 50 : 20;
  return a < 15 || a > 165 ? 50 : 20;
}

TickRoom tickRoom(int32_t length, int32_t endMargin, int32_t startMargin,
                  int32_t majorTickSpacing, int32_t minorTickSpacing, int32_t side,
                  double axisAngle, double fontAngle) {
  TickRoom r;
  const int64_t usable = int64_t{length} - endMargin - startMargin;
  r.usable = static_cast<int32_t>(std::clamp<int64_t>(usable, INT32_MIN, INT32_MAX));
  r.spacing = majorTickSpacing > 0 ? majorTickSpacing
                                   : defaultTickSpacing(side, axisAngle, fontAngle);
  r.majorCount = std::max<int32_t>(r.usable / r.spacing, 1);
  r.minorCount = minorTickSpacing > 0
                     ? std::max<int32_t>(r.usable / r.majorCount / minorTickSpacing, 1)
                     : 1;
  return r;
}

int32_t effectiveRoundMin(const AutoScaleState& s) {
  return s.userRoundMin == -1 ? s.defaultRoundMin : s.userRoundMin;
}

int32_t effectiveRoundMax(const AutoScaleState& s) {
  return s.userRoundMax == -1 ? s.defaultRoundMax : s.userRoundMax;
}

double niceTickStep(const AutoScaleState& s, int32_t count, double* minor, int32_t minorCount,
                    double max, double min) {
  if (minor != nullptr) *minor = 0;
  const double span = max - min;
  if (!(span > 0) || !isFinite(span)) return 0;
  if (count < 1) count = 1;

  double multiplier = 0;
  double major = 0;
  if (max > 0 && min < 0 && (effectiveRoundMax(s) != 0 || effectiveRoundMin(s) != 0)) {
    // Zero gets a tick: the two sides share the intervals in proportion.
    const double n = std::max(count, 2);
    const double k = std::floor(n * (max / span) + 0.5);
    const double kp = k == 0 ? 1 : k == n ? k - 1 : k;
    major = niceValue(std::max(max / kp, -min / (n - kp)), &multiplier);
  } else {
    major = niceValue(span / count, &multiplier);
  }
  if (major == 0) return 0;

  if (minor != nullptr) {
    if (minorCount <= 1) {
      *minor = major;
    } else if (minorCount <= 4 && multiplier == 5) {
      *minor = major * 0.5;
    } else {
      *minor = niceValue(major / minorCount);
    }
  }
  return major;
}

void storeGeneratedTicks(AutoScaleState& s, TickGenerator& generator, double min, double max,
                         double first, double step, double minorStep) {
  // A refused walk leaves both lists empty, which the fallback covers.
  (void)generator.generate(min, max, first, step, minorStep);
  if (generator.majorTicks().size() > 1 || !generator.minorTicks().empty()) {
    s.autoMajorTicks = std::move(generator.majorTicks());
    s.autoMinorTicks = std::move(generator.minorTicks());
  } else {
    // Minor ticks of an earlier computation do not belong to these ends.
    s.autoMajorTicks = {min, max};
    s.autoMinorTicks.clear();
  }
}

void chooseLinearTicks(AutoScaleState& s, double& min, double& max, int32_t majorCount,
                       int32_t minorCount) {
  majorCount = std::max(majorCount, 1);
  minorCount = std::max(minorCount, 1);
  const double m = s.minTickInc;

  double step = 0;
  double minor = 0;
  double lower = min;
  if (majorCount >= 2) {
    step = niceTickStep(s, majorCount, &minor, minorCount, max, min);
    if (step > 0) {
      if (m > step) {
        step = minor = niceValue(m);
      } else if (m > minor) {
        if (isWholeNumber(step / m, 0.0001)) {
          minor = m;
        } else {
          const double n = niceValue(m);
          minor = n > 0 && isWholeNumber(step / n, 0.0001) ? n : step;
        }
      }
    }
    if (step > 0) lower = std::floor(min / step) * step;
  } else {
    double unit = niceTickStep(s, minorCount, nullptr, 1, max, min);
    if (unit > 0 && m > unit) unit = niceValue(m);
    if (unit > 0) {
      lower = std::floor(min / unit) * unit;
      step = std::ceil(max / unit) * unit - lower;
      minor = minorCount == 1 ? step : unit;
    }
  }

  // No usable step (a span of 0, or one past the doubles): the ends stay
  // and serve as the only ticks.
  if (!(step > 0) || !isFinite(step) || !isFinite(lower)) {
    LinearTickGenerator generator;
    storeGeneratedTicks(s, generator, min, max, min, 0, 0);
    return;
  }

  if (effectiveRoundMin(s) != 0) min = lower;
  if (effectiveRoundMax(s) != 0) max = std::ceil((max - lower) / step - 1e-10) * step + lower;

  LinearTickGenerator generator;
  storeGeneratedTicks(s, generator, min, max, lower, step, minor);
}

void chooseDateTicks(AutoScaleState& s, double& min, double& max, int32_t majorCount,
                     int32_t minorCount) {
  majorCount = std::max(majorCount, 1);
  if (min == max) {
    max += 60;
    min -= 60;
    if (min < 0) {
      min = 0;
      max = 120;
    }
  }

  // The chart's defaults do not apply to dates.
  const double t = s.userTopExtension == MissingValue ? 0 : s.userTopExtension;
  const double b = s.userBottomExtension == MissingValue ? 0 : s.userBottomExtension;
  if (!(t == 0 && b == 0) && t + b < 1) {
    const double d = 1 - t - b;
    max += (max - min) * t / d;
    min -= (max - min) * b / d;
    min = std::max(min, 0.0);
  }

  const double span = max - min;
  double minor = 0;
  double major = niceDateStep(span / majorCount, &minor, minorCount);
  if (span >= 3 * kYear && major == kSixMonths) {
    major = kYear;
  } else if (span >= kThreeMonths && (major == kTenDays || major == kFifteenDays)) {
    major = kMonth;
  } else if (span >= kTwoDays && major == kHalfDay) {
    major = kDay;
  } else if (major <= 0) {
    major = span;
  }

  const double m = s.minTickInc;
  if (m > major) {
    major = minor = niceDateStep(m, nullptr, 1);
  } else if (m > minor) {
    if (isWholeNumber(major / m, 0.0001)) {
      minor = m;
    } else {
      const double k = niceDateStep(m, nullptr, 1);
      minor = k > 0 && isWholeNumber(major / k, 0.0001) ? k : major;
    }
  }
  // A minTickInc past any step leaves the span as the step.
  if (!(major > 0) || !isFinite(major)) major = minor = span;
  // Steps the calendar stepping cannot take are raised to the smallest it
  // can, so that every walk below advances.
  major = raiseToDateResolution(major);
  minor = raiseToDateResolution(minor);

  CalendarTime c;
  secondsToCalendar(c, chartTimeToSeconds(std::floor(min + 0.5)));
  auto at = [&c](int month, int day, int hour, int minute) {
    CalendarTime a;
    calendarSet(a, c.year, month, day, hour, minute, 0);
    return static_cast<double>(calendarToSeconds(a));
  };
  double anchor = 0;
  double unit = major;
  if (major >= kYear) {
    anchor = at(1, 1, 0, 0);
    unit = kYear;
  } else if (major >= kMonth) {
    if (span >= kYear && span >= 3 * major) {
      anchor = at(1, 1, 0, 0);
    } else {
      anchor = at(c.month, 1, 0, 0);
      unit = kMonth;
    }
  } else if (major >= kDay) {
    anchor = at(c.month, c.day, 0, 0);
    unit = kDay;
  } else if (major >= kHour) {
    if (span >= kDay && span >= 3 * major) {
      anchor = at(c.month, c.day, 0, 0);
    } else {
      anchor = at(c.month, c.day, c.hour, 0);
      unit = kHour;
    }
  } else if (major >= kMinute) {
    if (span >= kHour && span >= 3 * major) {
      anchor = at(c.month, c.day, c.hour, 0);
    } else {
      anchor = at(c.month, c.day, c.hour, c.minute);
      unit = kMinute;
    }
  } else if (major > 1) {
    anchor = at(c.month, c.day, c.hour, c.minute);
  } else {
    anchor = std::floor(min);
  }

  // The last tick of the anchor's grid at or below min.
  const double lowEnd = min;
  double first =
      walkCalendar(anchor, major, [lowEnd](double next) { return next <= lowEnd; }).first;

  const bool roundMin =
      s.userRoundMin == 1 || (s.userRoundMin == -1 && s.defaultRoundMin == 1) ||
      (s.userRoundMin == -1 && s.defaultRoundMin == -1 && s.userBottomExtension != 0 &&
       s.userBottomExtension != MissingValue);
  if (roundMin) min = first;

  // The first tick inside the range on the first unit boundary at or after
  // min rather than on the major grid through the anchor.
  if (major > unit && first != min) {
    first = walkCalendar(first, -unit, [major, lowEnd](double a) {
              return addCalendarStep(a, major) >= lowEnd;
            }).first;
  }

  const bool roundMax =
      s.userRoundMax == 1 || (s.userRoundMax == -1 && s.defaultRoundMax == 1) ||
      (s.userRoundMax == -1 && s.defaultRoundMax == -1 && s.userTopExtension != 0 &&
       s.userTopExtension != MissingValue);
  if (roundMax && !(max > first)) {
    max = first;
  } else if (roundMax) {
    const double highEnd = max;
    // The walk stops at the last tick below max; the step after it is the
    // new max. A walk that cannot get there leaves max where it is.
    const auto [last, reached] =
        walkCalendar(first, major, [highEnd](double next) { return next < highEnd; });
    if (reached) max = addCalendarStep(last, major);
  }

  TimeTickGenerator generator;
  storeGeneratedTicks(s, generator, min, max, first, major, minor);
}

bool computeAutoScale(AutoScaleState& s, double& min, double& max, int32_t majorCount,
                      int32_t minorCount) {
  if (!isFinite(min) || !isFinite(max) || !isFinite(max - min)) return false;
  majorCount = std::max(majorCount, 1);
  minorCount = std::max(minorCount, 1);

  const double inMin = min;
  const double inMax = max;
  std::vector<double> oldMajor = s.autoMajorTicks;
  std::vector<double> oldMinor = s.autoMinorTicks;

  bool negated = false;
  if (s.scaleKind == 3) {
    // A logarithm needs one sign: the smaller end gives way to the larger.
    if ((min < 0) != (max < 0)) {
      if (std::fabs(min) > std::fabs(max)) {
        max = min / 10000;
      } else {
        min = max / 10000;
      }
    }
    if (min < 0 && max < 0) {
      min = -min;
      max = -max;
      negated = true;
    }
  } else if (s.scaleKind == 2) {
    min = std::max(min, 0.0);
    max = std::max(max, 0.0);
  }

  const bool swapped = min > max;
  if (swapped) std::swap(min, max);

  if (s.scaleKind == 3) {
    logAutoScale(s, min, max, majorCount, minorCount);
  } else if (s.scaleKind == 2) {
    chooseDateTicks(s, min, max, majorCount, minorCount);
  } else {
    linearAutoScale(s, min, max, majorCount, minorCount);
  }

  if (swapped) std::swap(min, max);
  if (negated) {
    min = -min;
    max = -max;
    for (double& v : s.autoMajorTicks) v = -v;
    for (double& v : s.autoMinorTicks) v = -v;
    std::reverse(s.autoMajorTicks.begin(), s.autoMajorTicks.end());
    std::reverse(s.autoMinorTicks.begin(), s.autoMinorTicks.end());
  }

  bool ok = isFinite(min) && isFinite(max) && isFinite(max - min);
  for (double v : s.autoMajorTicks) ok = ok && isFinite(v);
  for (double v : s.autoMinorTicks) ok = ok && isFinite(v);
  if (!ok) {
    min = inMin;
    max = inMax;
    s.autoMajorTicks = std::move(oldMajor);
    s.autoMinorTicks = std::move(oldMinor);
  }
  return ok;
}

AutoTickList autoTickList(const AutoScaleState& s, const TickRoom& room) {
  AutoTickList out;
  const std::vector<double>& major = s.autoMajorTicks;
  const std::vector<double>& minor = s.autoMinorTicks;
  const bool linear = s.scaleKind != 2 && s.scaleKind != 3;

  if (linear && major.size() == 2 && minor.empty() && major[0] * major[1] < 0) {
    const double t0 = major[0];
    const double t1 = major[1];
    const double shorter = std::min(std::fabs(t0), std::fabs(t1)) / std::fabs(t1 - t0);
    if (room.usable * shorter >= room.spacing) {
      out.tickStep = std::fabs(t0);
      out.ticks = {{t0, TickEntry::kScaleMade},
                   {0.0, TickEntry::kScaleMade},
                   {t1, TickEntry::kScaleMade}};
      return out;
    }
  }

  out.tickStep = major.size() >= 2 ? std::fabs(major[1] - major[0]) : 0.0;
  out.ticks.reserve(major.size() + minor.size());
  for (double v : major) out.ticks.push_back({v, TickEntry::kScaleMade});
  for (double v : minor) out.ticks.push_back({v, TickEntry::kScaleMinor});
  return out;
}

}  // namespace zd
