// ArrayMath - the object, arithmetic, running operations, selections,
// editing and statistics. The window operations, LOWESS and aggregation are
// in array_math_stats.cpp.
#include "interact/array_math.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/calendar.h"

namespace zd {

namespace {

// Keeps one owned array of doubles and rewrites it in place. Values are copied in at creation; the
// arithmetic, running, selection and editing methods then change that storage and return the
// object, so that calls chain and each one sees what the earlier ones left. The statistics only
// read the current state. MissingValue marks a gap, and kMinorPosition marks a spot that the date
// and spacing selections demote rather than drop. Storage is replaced only by an insertion;
// trimming just lowers the count.
constexpr int32_t kMaxCount = INT32_MAX;

// floor(v + 0.5) as a whole second count. NaN gives 0; values past 2^62 stick
// there, leaving room for the "- 1" of the first element's previous unit and
// far beyond any date the calendar converts.
int64_t roundToSeconds(double v) {
  constexpr double kLimit = 4611686018427387904.0;  // 2^62
  // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
  const double r = std::floor(v + 0.5);
  // Only NaN differs from itself. This and the two limits come before the cast because converting
  // a NaN or an out-of-range double to an integer is undefined.
  if (r != r) return 0;
  if (r <= -kLimit) return -static_cast<int64_t>(kLimit);
  if (r >= kLimit) return static_cast<int64_t>(kLimit);
  return static_cast<int64_t>(r);
}

}  // namespace

// --- the object --------------------------------------------------------------

ArrayMath* ArrayMathImpl::create(DoubleArray values) {
  // Held by a smart pointer until the end, so that a failed allocation of the values does not leak
  // the object.
  std::unique_ptr<ArrayMathImpl> am(new ArrayMathImpl());
  if (values.len > 0) {
    am->values_.reset(new double[static_cast<size_t>(values.len)]);
    for (int32_t i = 0; i < values.len; ++i) am->values_[i] = detail::presentOrMissing(values[i]);
    am->count_ = values.len;
  }
  return am.release();
}

// The object must come from create, since it deletes itself; arrays obtained from result die with
// it.
void ArrayMathImpl::destroy() { delete this; }

// A view of the live storage, not a copy: later operations show through it, an insertion that
// takes place leaves it dangling, and its length is the count at the time of the call.
DoubleArray ArrayMathImpl::result() { return DoubleArray(count_, values_.get()); }

// --- element-wise arithmetic -------------------------------------------------

template <class Op>
ArrayMath* ArrayMathImpl::withArray(DoubleArray b, Op op) {
  // Elements past the shorter array keep their values: with five elements and a b of three, the
  // last two are untouched.
  const int32_t m = std::min(count_, b.len);
  double* a = values_.get();
  for (int32_t i = 0; i < m; ++i)
    a[i] = detail::isAbsent(a[i]) || detail::isAbsent(b[i]) ? MissingValue : op(a[i], b[i]);
  return this;
}

// An absent constant turns the whole array into gaps, just as an absent partner does for a single
// element in withArray.
template <class Op>
ArrayMath* ArrayMathImpl::withConstant(double v, Op op) {
  double* a = values_.get();
  const bool absent = detail::isAbsent(v);
  for (int32_t i = 0; i < count_; ++i)
    a[i] = absent || detail::isAbsent(a[i]) ? MissingValue : op(a[i], v);
  return this;
}

ArrayMath* ArrayMathImpl::add(DoubleArray b) {
  return withArray(b, [](double x, double y) { return x + y; });
}
ArrayMath* ArrayMathImpl::add2(double v) {
  return withConstant(v, [](double x, double y) { return x + y; });
}
ArrayMath* ArrayMathImpl::sub(DoubleArray b) {
  return withArray(b, [](double x, double y) { return x - y; });
}
ArrayMath* ArrayMathImpl::sub2(double v) {
  return withConstant(v, [](double x, double y) { return x - y; });
}
ArrayMath* ArrayMathImpl::mul(DoubleArray b) {
  return withArray(b, [](double x, double y) { return x * y; });
}
ArrayMath* ArrayMathImpl::mul2(double v) {
  return withConstant(v, [](double x, double y) { return x * y; });
}
ArrayMath* ArrayMathImpl::div(DoubleArray b) {
  return withArray(b, [](double x, double y) { return x / y; });
}
ArrayMath* ArrayMathImpl::div2(double v) {
  return withConstant(v, [](double x, double y) { return x / y; });
}

// Differs from div in the zero divisor: 0 / 0 gives zeroByZero and 5 / 0 gives MissingValue.
ArrayMath* ArrayMathImpl::financeDiv(DoubleArray b, double zeroByZero) {
  const double zz = detail::presentOrMissing(zeroByZero);
  return withArray(b, [zz](double x, double y) {
    if (y != 0) return x / y;
    return x == 0 ? zz : MissingValue;
  });
}

// --- running operations --------------------------------------------------------
//
// The k-th present element is combined with the (k - offset)-th. A ring of
// offset + 1 slots keeps the original values; an offset past the count needs
// no ring, since no element then has a partner.

namespace {

// k counts present elements, not positions, so gaps stay where they are and are stepped over when
// looking for a partner. With offset 1, delta turns {3, gap, 5, 9} into {gap, gap, 2, 4}.
template <class Combine>
void runWithEarlier(double* a, int32_t count, int32_t offset, Combine combine) {
  if (offset < 1) return;
  if (offset >= count) {
    for (int32_t i = 0; i < count; ++i)
      if (a[i] != MissingValue) a[i] = MissingValue;
    return;
  }
  const int64_t slots = int64_t{offset} + 1;
  std::vector<double> ring(static_cast<size_t>(slots));
  int64_t k = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (a[i] == MissingValue) continue;
    const double v = a[i];
    // The original goes into the ring before a[i] is overwritten, because a later element will
    // need it. One slot more than the offset keeps this write off the partner: with offset 2, k =
    // 4 writes slot 1 and reads slot 2.
    ring[static_cast<size_t>(k % slots)] = v;
    a[i] = k < offset ? MissingValue : combine(v, ring[static_cast<size_t>((k - offset) % slots)]);
    ++k;
  }
}

}  // namespace

ArrayMath* ArrayMathImpl::shift(int32_t offset, double fillValue) {
  if (offset < 1) return this;
  double* a = values_.get();
  runWithEarlier(a, count_, offset, [](double, double earlier) { return earlier; });
  const double fill = detail::presentOrMissing(fillValue);
  // The fill goes by position over the leading slots, and the minimum keeps it inside an array
  // shorter than the offset. {4, 5, 6} shifted by 1 with fill 0 ends as {0, 4, 5}.
  const int32_t front = std::min(offset, count_);
  for (int32_t i = 0; i < front; ++i) a[i] = fill;
  return this;
}

ArrayMath* ArrayMathImpl::delta(int32_t offset) {
  runWithEarlier(values_.get(), count_, offset, [](double v, double earlier) { return v - earlier; });
  return this;
}

// A ratio, not a percentage: 6 after 4 gives 1.5. Zero after zero counts as unchanged, 1, while
// any other value after zero has no ratio and becomes a gap.
ArrayMath* ArrayMathImpl::rate(int32_t offset) {
  runWithEarlier(values_.get(), count_, offset, [](double v, double earlier) {
    if (earlier == 0) return v == 0 ? 1.0 : MissingValue;
    return v / earlier;
  });
  return this;
}

ArrayMath* ArrayMathImpl::abs() {
  double* a = values_.get();
  for (int32_t i = 0; i < count_; ++i)
    if (a[i] != MissingValue) a[i] = std::fabs(a[i]);
  return this;
}

// A gap neither receives the total nor resets it: {1, gap, 2} becomes {1, gap, 3}.
ArrayMath* ArrayMathImpl::acc() {
  double* a = values_.get();
  double total = 0;
  for (int32_t i = 0; i < count_; ++i) {
    if (a[i] == MissingValue) continue;
    total += a[i];
    a[i] = total;
  }
  return this;
}

// --- selections by sign ------------------------------------------------------

template <class Test>
ArrayMath* ArrayMathImpl::selectBySign(DoubleArray b, double fillValue, Test test) {
  double* a = values_.get();
  // Without b the array is tested against itself. Each test value is read before its element is
  // written, so sharing the storage does no harm.
  const double* t = b.empty() ? a : b.data;
  const int32_t m = b.empty() ? count_ : std::min(count_, b.len);
  const double fill = detail::presentOrMissing(fillValue);
  for (int32_t i = 0; i < m; ++i) {
    const double tv = t[i];
    // Absence is checked before the test, so a gap on either side gives MissingValue and not the
    // fill value.
    if (detail::isAbsent(a[i]) || detail::isAbsent(tv))
      a[i] = MissingValue;
    else if (!test(tv))
      a[i] = fill;
  }
  return this;
}

// The signs come from b but the values kept are the array's own: {5, 6, 7} with b {-1, 2, 0} and
// fill 0 becomes {0, 6, 0}.
ArrayMath* ArrayMathImpl::selectGTZ(DoubleArray b, double fillValue) {
  return selectBySign(b, fillValue, [](double v) { return v > 0; });
}
ArrayMath* ArrayMathImpl::selectGEZ(DoubleArray b, double fillValue) {
  return selectBySign(b, fillValue, [](double v) { return v >= 0; });
}
ArrayMath* ArrayMathImpl::selectLTZ(DoubleArray b, double fillValue) {
  return selectBySign(b, fillValue, [](double v) { return v < 0; });
}
ArrayMath* ArrayMathImpl::selectLEZ(DoubleArray b, double fillValue) {
  return selectBySign(b, fillValue, [](double v) { return v <= 0; });
}
ArrayMath* ArrayMathImpl::selectEQZ(DoubleArray b, double fillValue) {
  return selectBySign(b, fillValue, [](double v) { return v == 0; });
}
ArrayMath* ArrayMathImpl::selectNEZ(DoubleArray b, double fillValue) {
  return selectBySign(b, fillValue, [](double v) { return v != 0; });
}

// --- date and spacing selections -----------------------------------------------

template <class Unit>
ArrayMath* ArrayMathImpl::selectStartOf(int32_t majorStep, double initialMargin, Unit unit) {
  double* a = values_.get();
  // 64 bits: the counter is compared as counter + 1 with a step up to INT32_MAX.
  int64_t counter = majorStep;
  bool havePrevious = false;
  int64_t previous = 0;
  for (int32_t i = 0; i < count_; ++i) {
    const double v = a[i];
    // Markers are not dates; skipping them also leaves previous alone, so the next real value is
    // compared with the last real one.
    if (v == MissingValue || v == kMinorPosition) continue;
    const int64_t u = unit(roundToSeconds(v));
    // For days with a margin of 3600, a first value at 00:30 is moved back to the day before and
    // so counts as a start; one at 02:00 stays in its own day and becomes a gap.
    if (!havePrevious) {
      // The first element starts a unit when it lies no more than the margin
      // after the unit's start.
      previous = unit(roundToSeconds(v - initialMargin) - 1);
      havePrevious = true;
    }
    // Any change of unit counts as one start, even a step backwards or a jump over several units,
    // so the major step counts units that occur in the data, not calendar units.
    if (u != previous) {
      // Starting the counter at majorStep makes the first start found a major one. With a step of
      // 3 the starts then run major, minor, minor, major.
      if (counter + 1 >= majorStep) {
        counter = 0;
      } else {
        ++counter;
        a[i] = kMinorPosition;
      }
    } else {
      a[i] = MissingValue;
    }
    previous = u;
  }
  return this;
}

namespace {

// Year and month are combined because the month alone would not change between two values exactly
// twelve months apart.
int64_t monthNumber(int64_t t) {
  CalendarTime c;
  secondsToCalendar(c, t);
  return int64_t{calendarYear(c)} * 12 + calendarMonth(c);
}

int64_t yearNumber(int64_t t) {
  CalendarTime c;
  secondsToCalendar(c, t);
  return calendarYear(c);
}

}  // namespace

// The unit is the second itself, so of neighbours that round to the same second only the first can
// be kept.
ArrayMath* ArrayMathImpl::selectStartOfSecond(int32_t majorStep, double initialMargin) {
  return selectStartOf(majorStep, initialMargin, [](int64_t t) { return t; });
}
ArrayMath* ArrayMathImpl::selectStartOfMinute(int32_t majorStep, double initialMargin) {
  return selectStartOf(majorStep, initialMargin, [](int64_t t) { return t / 60; });
}
ArrayMath* ArrayMathImpl::selectStartOfHour(int32_t majorStep, double initialMargin) {
  return selectStartOf(majorStep, initialMargin, [](int64_t t) { return t / 3600; });
}
ArrayMath* ArrayMathImpl::selectStartOfDay(int32_t majorStep, double initialMargin) {
  return selectStartOf(majorStep, initialMargin, [](int64_t t) { return t / 86400; });
}
// Day 0 (0001-01-01) is a Monday: shifting by one day makes weeks begin on
// Sunday.
ArrayMath* ArrayMathImpl::selectStartOfWeek(int32_t majorStep, double initialMargin) {
  // Day 5, a Saturday, gives 6 / 7 = 0, and day 6, a Sunday, gives 7 / 7 = 1.
  return selectStartOf(majorStep, initialMargin, [](int64_t t) { return (t / 86400 + 1) / 7; });
}
ArrayMath* ArrayMathImpl::selectStartOfMonth(int32_t majorStep, double initialMargin) {
  return selectStartOf(majorStep, initialMargin, monthNumber);
}
ArrayMath* ArrayMathImpl::selectStartOfYear(int32_t majorStep, double initialMargin) {
  return selectStartOf(majorStep, initialMargin, yearNumber);
}

// Goes by index alone, whatever the values are. With major 4, minor 2 and margin 1, indices 1 and
// 5 keep their values, 3 becomes kMinorPosition, and 0, 2 and 4 become gaps.
ArrayMath* ArrayMathImpl::selectRegularSpacing(int32_t majorStep, int32_t minorStep,
                                               int32_t initialMargin) {
  // A major step below 1 would be a divisor of 0; as 1 it keeps everything.
  if (majorStep < 1) return this;
  double* a = values_.get();
  for (int32_t i = 0; i < count_; ++i) {
    // Taken in 64 bits because the difference can leave the 32-bit range for an extreme margin.
    // Being a distance, it spaces the elements before the margin in the same way as those after
    // it.
    const int64_t d = std::llabs(int64_t{i} - initialMargin);
    if (d % majorStep == 0) continue;
    a[i] = minorStep >= 1 && d % minorStep == 0 ? kMinorPosition : MissingValue;
  }
  return this;
}

// --- editing -------------------------------------------------------------------

ArrayMath* ArrayMathImpl::trim(int32_t startIndex, int32_t length) {
  // A start below 1 means the beginning and a negative length means up to the end. On ten
  // elements, a start of 3 and a length of 4 keep indices 3 to 6.
  const int64_t n = count_;
  if (startIndex >= 1) {
    const int64_t rest = n - startIndex;
    if (rest <= 0) {
      count_ = 0;
      return this;
    }
    const int64_t keep = std::max<int64_t>(0, std::min<int64_t>(rest, length < 0 ? rest : length));
    double* a = values_.get();
    // The ranges may overlap; a forward copy is right here because the destination begins before
    // the source.
    std::copy(a + startIndex, a + startIndex + keep, a);
    count_ = static_cast<int32_t>(keep);
  } else if (length >= 0) {
    count_ = static_cast<int32_t>(std::min<int64_t>(n, length));
  }
  return this;
}

// A position outside the array appends. Inserting two elements at position 1 of {1, 2, 3} gives
// {1, x, x, 2, 3}.
template <class Fill>
void ArrayMathImpl::insertElements(int64_t extra, int32_t position, Fill fill) {
  const int64_t total = int64_t{count_} + extra;
  // Nothing to insert, or a total too large for the 32-bit count, leaves the array unchanged
  // without any signal to the caller.
  if (extra < 1 || total > kMaxCount) return;
  const int32_t at = position >= 0 && position < count_ ? position : count_;
  // Built beside the old array, so that fill may read from it (the caller may
  // insert the object's own result) and a failed allocation leaves it.
  std::unique_ptr<double[]> grown(new double[static_cast<size_t>(total)]);
  double* out = grown.get();
  const double* old = values_.get();
  for (int32_t i = 0; i < at; ++i) *out++ = old[i];
  // fill must write exactly extra elements: the new storage is uninitialised, and out moves on by
  // that amount regardless.
  fill(out);
  out += extra;
  for (int32_t i = at; i < count_; ++i) *out++ = old[i];
  for (int64_t i = 0; i < total; ++i) grown[i] = detail::presentOrMissing(grown[i]);
  // The old storage is freed here, so this has to come after the last read through old and after
  // fill.
  values_ = std::move(grown);
  count_ = static_cast<int32_t>(total);
}

ArrayMath* ArrayMathImpl::insert(DoubleArray b, int32_t position) {
  insertElements(b.len, position, [b](double* out) { std::copy(b.begin(), b.end(), out); });
  return this;
}

// A count of zero or less changes nothing, since insertElements turns it away before fill runs.
ArrayMath* ArrayMathImpl::insert2(double value, int32_t count, int32_t position) {
  insertElements(count, position, [value, count](double* out) { std::fill(out, out + count, value); });
  return this;
}

// Matching is by exact equality, so a from of 0.3 does not find a stored 0.1 + 0.2.
ArrayMath* ArrayMathImpl::replace(double from, double to) {
  const double f = detail::presentOrMissing(from);
  const double t = detail::presentOrMissing(to);
  double* a = values_.get();
  for (int32_t i = 0; i < count_; ++i)
    if (a[i] == f) a[i] = t;
  return this;
}

// --- statistics --------------------------------------------------------------

double arrayMax(DoubleArray values) {
  // The starting value doubles as the answer when no element is present; arrayMin does the same
  // with MissingValue.
  double best = kMinorPosition;
  for (double v : values)
    if (!detail::isAbsent(v) && v > best) best = v;
  return best;
}

double arrayMin(DoubleArray values) {
  double best = MissingValue;
  for (double v : values)
    if (!detail::isAbsent(v) && v < best) best = v;
  return best;
}

// Reorders w and needs k of at least 1. The percentile is clamped to 0 to 100, NaN counting as 0,
// and mapped to a fractional rank. For {10, 20, 30, 40} at 50 the rank is 1.5, so j is 1 and the
// result lies halfway between 20 and 30, at 25.
double detail::interpolatedRank(double* w, int32_t k, double percentile) {
  const double p = percentile != percentile ? 0.0 : std::clamp(percentile, 0.0, 100.0);
  const double x = (k - 1) * p / 100;
  const int32_t j = std::min(static_cast<int32_t>(std::floor(x)), k - 1);
  // Only rank j is needed in its place, which a selection gives without the cost of a full sort.
  std::nth_element(w, w + j, w + k, lessNaNLast);
  const double wj = w[j];
  // A whole rank needs no blending, and the last rank has no successor to blend with.
  if (x == j || j + 1 >= k) return wj;
  // After the selection every element past j ranks above it: the next rank
  // is the least of them.
  const double wj1 = *std::min_element(w + j + 1, w + k, lessNaNLast);
  return (x - j) * wj1 + ((1 - x) + j) * wj;
}

// Works on the half-open range from first to end. The present values are copied out because
// interpolatedRank reorders its input, and the caller's array must keep its order.
double percentileOf(const double* values, int32_t first, int32_t end, double percentile) {
  if (first >= end) return 0;
  if (int64_t{end} - first == 1) return values[first];
  std::vector<double> w;
  w.reserve(static_cast<size_t>(int64_t{end} - first));
  for (int32_t i = first; i < end; ++i)
    if (!detail::isAbsent(values[i])) w.push_back(values[i]);
  if (w.empty()) return 0;
  if (w.size() == 1) return w[0];
  return detail::interpolatedRank(w.data(), static_cast<int32_t>(w.size()), percentile);
}

double ArrayMathImpl::max() { return arrayMax(result()); }
double ArrayMathImpl::min() { return arrayMin(result()); }

double ArrayMathImpl::sum() {
  double total = 0;
  for (double v : result())
    if (!detail::isAbsent(v)) total += v;
  return total;
}

// Gaps count in neither the total nor the divisor, and with nothing present the result is 0 rather
// than a division by zero.
double ArrayMathImpl::avg() {
  double total = 0;
  int64_t k = 0;
  for (double v : result()) {
    if (detail::isAbsent(v)) continue;
    total += v;
    ++k;
  }
  return k == 0 ? 0 : total / static_cast<double>(k);
}

// The population form, dividing by k and not k - 1. {2, 4} gives s1 = 6 and s2 = 20, so d = 40 -
// 36 = 4 and the result is 2 / 2 = 1.
double ArrayMathImpl::stdDev() {
  double s1 = 0;
  double s2 = 0;
  int64_t k = 0;
  for (double v : result()) {
    if (detail::isAbsent(v)) continue;
    s1 += v;
    s2 += v * v;
    ++k;
  }
  if (k == 0) return 0;
  const auto kd = static_cast<double>(k);
  const double d = s2 * kd - s1 * s1;
  // Rounding can push d slightly below zero when the values are nearly equal, and the square root
  // would then be NaN.
  return (d > 0 ? std::sqrt(d) : 0) / kd;
}

double ArrayMathImpl::percentile(double percentile) {
  return percentileOf(values_.get(), 0, count_, percentile);
}

double ArrayMathImpl::med() { return percentile(50); }

namespace {

// The first index of the element that better() prefers over all before it,
// MissingValue passed over.
template <class Better>
int32_t extremeIndex(const double* a, int32_t count, Better better) {
  int32_t best = -1;
  for (int32_t i = 0; i < count; ++i) {
    if (a[i] == MissingValue) continue;
    // better is a strict comparison, so the first of equal extremes wins: the maximum of {3, 7, 7}
    // is at index 1. With nothing but gaps best stays -1.
    if (best < 0 || better(a[i], a[best])) best = i;
  }
  return best;
}

}  // namespace

// The index is a position in the whole array, gaps included, so it can be used directly on result.
int32_t ArrayMathImpl::maxIndex() {
  return extremeIndex(values_.get(), count_, [](double v, double b) { return v > b; });
}

int32_t ArrayMathImpl::minIndex() {
  return extremeIndex(values_.get(), count_, [](double v, double b) { return v < b; });
}

}  // namespace zd
