// Scales and value-pixel mapping of an axis: the scale setters (fixed,
// automatic, with texts, following another axis), the range and mapping
// queries every chart converts through, and the tick lists the painters and
// the 3D wall grids read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "axis/axis_impl.h"
#include "axis/tick_generator.h"
#include "core/calendar.h"
#include "core/int_clamp.h"

namespace zd {

namespace {

bool isLogMarker(double step) { return step == LogStepDigits || step == LogStep125; }

constexpr double kPixelLimit = kCoordinateLimit;

// An offset of this magnitude band counts in tick steps (offset / 1e200).
double decodeOffset(double offset, double tickStep) {
  const double a = std::fabs(offset);
  if (a >= 1e194 && a <= 1e206) return offset / 1e200 * tickStep;
  return offset;
}

// The forwarding of a query to a followed axis: while one is in flight on
// this axis, a query that arrives again (two axes following each other)
// answers its fallback instead of recursing.
class SyncGuard {
 public:
  explicit SyncGuard(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
  ~SyncGuard() {
    if (entered_) flag_ = false;
  }
  SyncGuard(const SyncGuard&) = delete;
  SyncGuard& operator=(const SyncGuard&) = delete;
  [[nodiscard]] bool entered() const { return entered_; }

 private:
  bool& flag_;
  bool entered_;
};

}  // namespace

// --- range storage -----------------------------------------------------------

void AxisImpl::setScaleRange(double lower, double upper, bool logMapping) {
  scaleMin_ = lower;
  scaleMax_ = upper;
  mapOrigin_ = lower;
  logMapping_ = logMapping;
  const double span = logMapping ? std::log(upper / lower) : upper - lower;
  // A range of no width (or none that can be measured) maps every value to
  // the origin rather than dividing by zero.
  mapFactor_ = (span != 0 && std::isfinite(span)) ? 1.0 / span : 0.0;
}

void AxisImpl::reserveTickBuffer(int32_t n) {
  if (n > 0) growTickBuffer(static_cast<size_t>(n));
}

namespace {

// Widens equal ends of a linear range by 1e-5 each way; where that is lost
// in the magnitude of the values, by a relative amount instead.
void widenLinear(double& lower, double& upper) {
  if (lower != upper) return;
  const double v = lower;
  lower = v - 1e-5;
  upper = v + 1e-5;
  if (lower == upper) {
    const double d = std::fabs(v) * 1e-12;
    lower = v - d;
    upper = v + d;
  }
}

// A range the mapping can use: finite ends and a finite, nonzero measure.
bool usableRange(double lower, double upper, bool logMapping) {
  if (!std::isfinite(lower) || !std::isfinite(upper)) return false;
  const double span = logMapping ? std::log(upper / lower) : upper - lower;
  return span != 0 && std::isfinite(span);
}

bool sameSign(double a, double b) { return (a > 0 && b > 0) || (a < 0 && b < 0); }

// A fixed scale's ticks run from its lower limit towards its upper one,
// whichever sign the step was given with: a step pointing the other way is
// turned round with its magnitude kept, and the minor step with it, so that
// it keeps its sense relative to the major one. Equal limits leave the steps
// as they are.
bool stepPointsAway(double from, double to, double step) {
  return (from > to && step > 0) || (from < to && step < 0);
}

void orientSteps(double from, double to, double& major, double& minor) {
  if (!stepPointsAway(from, to, major)) return;
  major = -major;
  minor = -minor;
}

}  // namespace

// --- fixed scales ------------------------------------------------------------

void AxisImpl::setLinearScale(double lower, double upper, double majorStep, double minorStep) {
  // A limit that is no number (or infinite) fixes nothing, automatic or not.
  if (!std::isfinite(lower) || !std::isfinite(upper)) return;
  if (lower == MissingValue || upper == MissingValue || majorStep == 0) {
    applyAutoLimits(lower, upper);
    scaleMode_ = kScaleAuto;
    autoState_.scaleKind = kKindLinear;
    const bool hasLower = lower != MissingValue;
    const bool hasUpper = upper != MissingValue;
    auto effective = [](double e) { return e == MissingValue ? 0.0 : e; };
    if (hasLower && hasUpper) {
      autoState_.userTopExtension = 0.0;
      autoState_.userBottomExtension = 0.0;
      autoState_.userZeroAffinity = 0.0;
    } else if (hasLower) {
      if (effective(autoState_.userTopExtension) < 1.0) autoState_.userBottomExtension = 0.0;
      if (lower >= 0) autoState_.userZeroAffinity = 0.0;
    } else if (hasUpper) {
      if (effective(autoState_.userBottomExtension) < 1.0) autoState_.userTopExtension = 0.0;
      if (upper <= 0) autoState_.userZeroAffinity = 0.0;
    }
    return;
  }
  if (!setFixedLinearRange(lower, upper)) return;
  scaleMode_ = kScaleLinear;
  if (majorStep == MissingValue) return;
  const double first = ticksStartAtLower() ? lower : lower - std::fmod(lower, majorStep);
  orientSteps(lower, upper, majorStep, minorStep);
  LinearTickGenerator gen;
  if (gen.generate(lower, upper, first, majorStep, minorStep)) {
    enterGeneratedTicks(gen.majorTicks(), gen.minorTicks());
  }
}

void AxisImpl::setLogScale(double lower, double upper, double majorStep, double minorStep) {
  if (!std::isfinite(lower) || !std::isfinite(upper)) return;
  if (lower == MissingValue || upper == MissingValue || majorStep == 0) {
    applyAutoLimits(lower, upper);
    scaleMode_ = kScaleAuto;
    autoState_.scaleKind = kKindLog;
    autoState_.userZeroAffinity = 0.0;
    return;
  }
  if (!sameSign(lower, upper)) return;
  double lo = lower;
  double hi = upper;
  if (lo == hi) {
    lo = 0.99999 * lower;
    hi = 1.00001 * upper;
  }
  if (!usableRange(lo, hi, true)) return;
  setScaleRange(lo, hi, true);
  scaleMode_ = kScaleLog;
  if (!(majorStep > 0) || majorStep == MissingValue) return;

  // The ticks are made on the limits as given, as for a linear scale; a
  // negative range is walked as its mirror image and negated back.
  const bool mirrored = lower < 0;
  const double a = mirrored ? -lower : lower;
  const double b = mirrored ? -upper : upper;
  double major = isLogMarker(majorStep) ? majorStep : std::log10(majorStep);
  double minor = (minorStep < 0 || isLogMarker(minorStep)) ? minorStep : std::log10(minorStep);
  if (a > b) {
    if (isLogMarker(major)) major = -major;
    if (isLogMarker(minor)) minor = -minor;
  }
  const double la = std::log10(a);
  const double lb = std::log10(b);
  // A factor below 1 on an increasing scale, or above 1 on a decreasing one,
  // steps towards the upper limit as well. The markers are already turned
  // with the range; a minor step that asks for no minor ticks still does.
  if (stepPointsAway(la, lb, major)) {
    major = -major;
    if (minorStep > 0 && !isLogMarker(minorStep)) {
      minor = -minor;
    } else if (!isLogMarker(minorStep)) {
      minor = 0;
    }
  }
  double first = la;
  if (isLogMarker(std::fabs(major))) {
    first = std::floor(la);
  } else if (!ticksStartAtLower()) {
    first = la - std::fmod(la, major);
  }
  LogTickGenerator gen;
  if (!gen.generate(la, lb, first, major, minor)) return;
  auto toValues = [mirrored](std::vector<double>& list) {
    for (double& t : list) {
      const double v = std::pow(10.0, t);
      t = mirrored ? -v : v;
    }
  };
  toValues(gen.majorTicks());
  toValues(gen.minorTicks());
  enterGeneratedTicks(gen.majorTicks(), gen.minorTicks());
}

void AxisImpl::setDateScale(double lower, double upper, double majorStep, double minorStep) {
  if (!std::isfinite(lower) || !std::isfinite(upper)) return;
  if (lower == MissingValue || upper == MissingValue || majorStep == 0) {
    applyAutoLimits(lower, upper);
    scaleMode_ = kScaleAuto;
    autoState_.scaleKind = kKindDate;
    return;
  }
  if (!setFixedLinearRange(lower, upper)) return;
  scaleMode_ = kScaleDate;
  if (majorStep == MissingValue) return;

  const int64_t s = chartTimeToSeconds(std::fabs(majorStep));
  const int64_t l = chartTimeToSeconds(lower);
  double first = lower;
  if (!ticksStartAtLower() && s != 0) {
    constexpr int64_t kDay = 86400;
    constexpr int64_t kMonth = 2592000;
    constexpr int64_t kYear = 31104000;
    if (s <= kDay) {
      first = static_cast<double>(l - l % s);
    } else if (s % kMonth == 0) {
      CalendarTime t;
      secondsToCalendar(t, l);
      const bool yearly = s >= kYear && (s / kMonth) % 12 == 0;
      calendarSet(t, calendarYear(t), yearly ? 1 : calendarMonth(t), 1, 0, 0, 0);
      first = static_cast<double>(calendarToSeconds(t));
    } else {
      first = static_cast<double>(l - l % kDay);
    }
  }
  orientSteps(lower, upper, majorStep, minorStep);
  TimeTickGenerator gen;
  if (gen.generate(lower, upper, first, majorStep, minorStep)) {
    enterGeneratedTicks(gen.majorTicks(), gen.minorTicks());
  }
}

// --- scales with texts -------------------------------------------------------

void AxisImpl::setLinearScale2(double lower, double upper, StringArray labels) {
  (void)setTextLinearScale(lower, upper, labels);
}

void AxisImpl::setDateScale2(double lower, double upper, StringArray labels) {
  if (setTextLinearScale(lower, upper, labels)) scaleMode_ = kScaleDate;
}

void AxisImpl::setLogScale2(double lower, double upper, StringArray labels) {
  if (!std::isfinite(lower) || !std::isfinite(upper) || !sameSign(lower, upper)) return;
  double lo = lower;
  double hi = upper;
  if (lo == hi) {
    lo = 0.99999 * lower;
    hi = 1.00001 * upper;
  }
  if (!usableRange(lo, hi, true)) return;
  setScaleRange(lo, hi, true);
  scaleMode_ = kScaleLog;
  clearTicks();
  const int32_t n = labels.size();
  if (n < 1) return;
  const double ratio = std::log(upper / lower) / static_cast<double>(std::max(n, 2) - 1);
  for (int32_t i = 0; i < n; ++i) {
    const double pos = lower * std::exp(static_cast<double>(i) * ratio);
    if (std::isfinite(pos)) addLabel(pos, labels[i]);
  }
}

bool AxisImpl::setTextLinearScale(double lower, double upper, StringArray labels) {
  if (!setFixedLinearRange(lower, upper)) return false;
  scaleMode_ = kScaleLinear;
  clearTicks();
  const int32_t n = labels.size();
  if (n < 1) return true;
  const double step = (upper - lower) / static_cast<double>(std::max(n, 2) - 1);
  for (int32_t i = 0; i < n; ++i) {
    const double pos = lower + static_cast<double>(i) * step;
    if (std::isfinite(pos)) addLabel(pos, labels[i]);
  }
  return true;
}

void AxisImpl::setMinMax(double minValue, double maxValue) {
  if (setFixedLinearRange(minValue, maxValue)) scaleMode_ = kScaleMinMax;
}

// --- helpers of the setters --------------------------------------------------

bool AxisImpl::setFixedLinearRange(double lower, double upper) {
  double lo = lower;
  double hi = upper;
  widenLinear(lo, hi);
  if (!usableRange(lo, hi, false)) return false;
  setScaleRange(lo, hi, false);
  return true;
}

bool AxisImpl::ticksStartAtLower() const {
  const int32_t r =
      autoState_.userRoundMin == -1 ? autoState_.defaultRoundMin : autoState_.userRoundMin;
  return r == -1 || r == 1;
}

void AxisImpl::applyAutoLimits(double& lower, double& upper) {
  if (lower != MissingValue && upper != MissingValue && lower > upper) {
    reversed_ = !reversed_;
    std::swap(lower, upper);
  }
  userLowerLimit_ = lower;
  userUpperLimit_ = upper;
  const double top = autoState_.userTopExtension;
  const double bottom = autoState_.userBottomExtension;
  if (upper != MissingValue) autoState_.userTopExtension = 0.0;
  if (lower != MissingValue) autoState_.userBottomExtension = 0.0;
  auto effective = [](double e) { return e == MissingValue ? 0.0 : e; };
  if (effective(autoState_.userTopExtension) + effective(autoState_.userBottomExtension) >= 1.0) {
    autoState_.userTopExtension = top;
    autoState_.userBottomExtension = bottom;
  }
}

void AxisImpl::enterGeneratedTicks(const std::vector<double>& majors,
                                   const std::vector<double>& minors) {
  tickStep_ = majors.size() >= 2 ? std::fabs(majors[1] - majors[0]) : 0.0;
  for (double t : majors) (void)addTick(TickEntry::kScaleMade, t, t);
  for (double t : minors) (void)addTick(TickEntry::kScaleMinor, t, t);
}

// --- following another axis --------------------------------------------------

void AxisImpl::syncAxis(Axis* axis, double slope, double intercept) {
  // A slope of 0 (or one that is no number) would divide every value by zero
  // on the way to the source: such an axis follows nobody.
  const bool usable =
      axis && axis != this && slope != 0 && std::isfinite(slope) && std::isfinite(intercept);
  syncSource_ = usable ? axis : nullptr;
  syncSlope_ = slope;
  syncIntercept_ = intercept;
  syncScaleOnly_ = false;
  scaleMode_ = usable ? kScaleSynced : kScaleAuto;
}

void AxisImpl::syncScale(Axis* axis, double slope, double intercept) {
  syncAxis(axis, slope, intercept);
  syncScaleOnly_ = true;
}

void AxisImpl::copyAxis(Axis* axis) {
  const bool usable = axis && axis != this;
  syncSource_ = usable ? axis : nullptr;
  syncSlope_ = 1.0;
  syncIntercept_ = 0.0;
  scaleMode_ = usable ? kScaleCopied : kScaleAuto;
}

// --- range queries -----------------------------------------------------------

double AxisImpl::getMinValue() {
  if (syncSource_) {
    SyncGuard guard(inSyncCall_);
    if (!guard.entered()) return 0.0;
    return syncSource_->getMinValue() * syncSlope_ + syncIntercept_;
  }
  return reversed_ ? scaleMax_ : scaleMin_;
}

double AxisImpl::getMaxValue() {
  if (syncSource_) {
    SyncGuard guard(inSyncCall_);
    if (!guard.entered()) return 0.0;
    return syncSource_->getMaxValue() * syncSlope_ + syncIntercept_;
  }
  return reversed_ ? scaleMin_ : scaleMax_;
}

bool AxisImpl::isReversedRange() { return getMinValue() > getMaxValue(); }

bool AxisImpl::isInRange(double value) {
  const double a = getMinValue();
  const double b = getMaxValue();
  double lo = a;
  double hi = b;
  if (indent_ == 1) {
    lo = std::min(a, b) - 0.5;
    hi = std::max(a, b) + 0.5;
  }
  const double t = (hi - lo) * 0.0001;
  const double l = lo - t;
  const double h = hi + t;
  return std::min(l, h) <= value && value <= std::max(l, h);
}

int32_t AxisImpl::getScaleType() {
  if (syncSource_) {
    SyncGuard guard(inSyncCall_);
    if (!guard.entered()) return kScaleLinear;
    return syncSource_->getScaleType();
  }
  if (scaleMode_ >= kScaleMinMax) return scaleMode_;
  if (autoState_.scaleKind == kKindLog) return kScaleLog;
  if (autoState_.scaleKind == kKindDate) return kScaleDate;
  return kScaleLinear;
}

bool AxisImpl::isLogScale() { return getScaleType() == kScaleLog; }

// --- mapping -----------------------------------------------------------------

double AxisImpl::valueToFraction(double value) {
  if (syncSource_) {
    SyncGuard guard(inSyncCall_);
    if (!guard.entered()) return 0.0;
    return syncSource_->valueToFraction((value - syncIntercept_) / syncSlope_);
  }
  if (logMapping_) {
    const double x = value / mapOrigin_;
    if (!(x > 0)) return mapFactor_ < 0 ? 1.0 : 0.0;
    return std::log(x) * mapFactor_;
  }
  return (value - mapOrigin_) * mapFactor_;
}

double AxisImpl::fractionToValue(double fraction) {
  if (syncSource_) {
    SyncGuard guard(inSyncCall_);
    if (!guard.entered()) return 0.0;
    return syncSource_->fractionToValue(fraction) * syncSlope_ + syncIntercept_;
  }
  if (mapFactor_ == 0) return mapOrigin_;
  if (logMapping_) return std::exp(fraction / mapFactor_) * mapOrigin_;
  return fraction / mapFactor_ + mapOrigin_;
}

double AxisImpl::valueToCoor(double value) {
  if (syncSource_ && !syncScaleOnly_ && !painter_.keepOwnMapping) {
    SyncGuard guard(inSyncCall_);
    if (!guard.entered()) return 0.0;
    return syncSource_->valueToCoor((value - syncIntercept_) / syncSlope_);
  }
  double f = valueToFraction(value);
  if (reversed_) f = 1 - f;
  if (indent_ == 1) {
    const double d = std::fabs(getMaxValue() - getMinValue());
    f = (f * d + 0.5) / (d + 1);
  }
  const double usable =
      static_cast<double>(static_cast<int64_t>(length_) - endMargin_ - startMargin_);
  return startMargin_ + usable * f;
}

bool AxisImpl::linearCoorMap(CoorMap& map) {
  // valueToCoor above without a synchronised or logarithmic mapping.
  if (syncSource_ || logMapping_) return false;
  map.origin = mapOrigin_;
  map.factor = mapFactor_;
  map.reversed = reversed_;
  map.indent = indent_ == 1;
  map.span = map.indent ? std::fabs(getMaxValue() - getMinValue()) : 0;
  map.start = startMargin_;
  map.usable = static_cast<double>(static_cast<int64_t>(length_) - endMargin_ - startMargin_);
  return true;
}

double AxisImpl::coorToValue(double coor) {
  const int64_t usable = static_cast<int64_t>(length_) - startMargin_ - endMargin_;
  // An axis without room for values has no value at any pixel.
  if (usable == 0) return MissingValue;
  double f = (coor - startMargin_) / static_cast<double>(usable);
  if (indent_ == 1) {
    const double d = std::fabs(getMaxValue() - getMinValue());
    if (d == 0 || !std::isfinite(d)) return MissingValue;
    f = (f * (1 + d) - 0.5) / d;
  }
  if (reversed_) f = 1 - f;
  return fractionToValue(f);
}

// --- offsets -----------------------------------------------------------------

double AxisImpl::offsetInValues(double stored, double (Axis::*sourceOffset)()) {
  if (syncSource_ && !syncScaleOnly_ && ticksStartAtLower()) {
    SyncGuard guard(inSyncCall_);
    if (!guard.entered()) return 0.0;
    return (syncSource_->*sourceOffset)() * syncSlope_;
  }
  return decodeOffset(stored, tickStep_);
}

double AxisImpl::getTickOffsetValue() { return offsetInValues(tickOffset_, &Axis::getTickOffsetValue); }

double AxisImpl::getLabelOffsetValue() {
  return offsetInValues(labelOffset_, &Axis::getLabelOffsetValue);
}

double AxisImpl::getEdgeTickValue() {
  if (indent_ != 1) return MissingValue;
  const double off = getTickOffsetValue();
  if (off == 0.5) return std::min(getMinValue(), getMaxValue());
  if (off == -0.5) return std::max(getMinValue(), getMaxValue());
  return MissingValue;
}

// --- tick lists --------------------------------------------------------------

// Hands every tick mark to add(value, minor, edge) in ascending order: the
// marks of the entries that have one, moved by the tick offset (in values,
// as the painters move them) and kept when still in range, and the extra
// mark that closes the outer cell of an indented scale (edge).
template <class F>
void AxisImpl::walkTickMarks(F&& add) {
  const double e = getEdgeTickValue();
  const bool hasEdge = e != MissingValue;
  const double off = getTickOffsetValue();
  for (const auto& [v, entry] : ticks_) {
    if (entry.flags & TickEntry::kNoTickMark) continue;
    const bool minor = (entry.flags & TickEntry::kMinor) != 0;
    const bool atEdge = hasEdge && v == e;
    if (atEdge && off > 0) add(e - off, false, true);
    if (isInRange(v + off)) add(v + off, minor, false);
    if (atEdge && off < 0) add(e - off, false, true);
  }
}

int32_t AxisImpl::pixelOf(double coor) {
  const double c = std::clamp(coor, -kPixelLimit, kPixelLimit);
  if (isVertical()) return -roundToInt32(-c);
  return roundToInt32(c);
}

void AxisImpl::growTickBuffer(size_t elements) {
  if (elements > tickBuffer_.size()) tickBuffer_.assign(elements, 0);
}

template <class T>
T* AxisImpl::tickBufferAs() {
  static_assert(alignof(T) <= alignof(uint64_t) && sizeof(T) <= sizeof(uint64_t));
  if (tickBuffer_.empty()) tickBuffer_.assign(1, 0);
  // The results are read as T: start T objects in the storage, so that the
  // caller reads what was written with the type it was written as.
  const size_t count = tickBuffer_.size() * sizeof(uint64_t) / sizeof(T);
  return std::launder(new (tickBuffer_.data()) T[count]);
}

DoubleArray AxisImpl::getTicks() { return getTickValues(false); }

DoubleArray AxisImpl::getTickValues(bool all) {
  growTickBuffer(ticks_.size());
  double* out = tickBufferAs<double>();
  size_t n = 0;
  for (const auto& [v, e] : ticks_) {
    if (!all) {
      const bool hidden = (e.flags & TickEntry::kNoTickMark) && (e.flags & TickEntry::kNoLabel);
      if (hidden || !isInRange(v)) continue;
    }
    out[n++] = v;
  }
  return {static_cast<int32_t>(n), out};
}

IntArray AxisImpl::getTickCoors(bool withFlags) {
  growTickBuffer(ticks_.size() + 1);
  int32_t* out = tickBufferAs<int32_t>();
  size_t n = 0;
  walkTickMarks([&](double v, bool minor, bool edge) {
    if (!edge && minor && !withFlags) return;
    const double c = valueToCoor(v);
    // A value without a pixel (NaN) leaves no mark.
    if (std::isnan(c)) return;
    const int32_t p = pixelOf(c);
    out[n++] =
        (withFlags && minor) ? static_cast<int32_t>(static_cast<uint32_t>(p) | 0x80000000u) : p;
  });
  return {static_cast<int32_t>(n), out};
}

int32_t AxisImpl::getTicksWithFlags(const double** values, const uint8_t** flags) {
  // Room for every mark as a double, then as many flag bytes in the half
  // that follows.
  const size_t cap = ticks_.size() + 1;
  growTickBuffer(cap * 2);
  double* out = tickBufferAs<double>();
  auto* bytes = reinterpret_cast<uint8_t*>(out + cap);
  size_t n = 0;
  walkTickMarks([&](double v, bool minor, bool edge) {
    bytes[n] = !edge && minor ? 1 : 0;
    out[n++] = v;
  });
  if (values) *values = out;
  if (flags) *flags = bytes;
  return static_cast<int32_t>(n);
}

}  // namespace zd
