// ArrayMath: an array of doubles the object owns, transformed in place by a
// chain of operations and queried for statistics.
//
// An absent element is MissingValue. Arithmetic, sign selections, correlation,
// LOWESS and the statistics treat NaN as absent too; the running and window
// operations (shift, delta, rate, abs, acc, the moving statistics, expAvg) and
// maxIndex / minIndex pass over MissingValue alone, so a NaN made by
// arithmetic takes part there as a value.
//
// The date and spacing selections leave their answer in the array: an element
// kept unchanged is a major position, kMinorPosition a minor one, MissingValue
// no position. aggregate reads those marks as group starts.
//
// Every transforming operation returns the object itself so that calls chain.
// Arrays handed in are read during the call and not kept; aggregate alone
// writes, over the front of the source it is handed. The array from result()
// points into the object's storage and stays valid until insert, insert2 or
// destroy, the only operations that replace it. An object is used by one
// thread at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "core/value_array.h"

namespace zd {

// The mark of a minor position left by the date and spacing selections.
inline constexpr double kMinorPosition = -1.7e308;

class ArrayMath {
 public:
  // Deletes the object and its array.
  virtual void destroy() = 0;
  virtual ~ArrayMath() = default;

  // Element-wise with b over the first min(count, b count) elements (an
  // absent operand gives MissingValue), or with the constant v.
  virtual ArrayMath* add(DoubleArray b) = 0;
  virtual ArrayMath* add2(double v) = 0;
  virtual ArrayMath* sub(DoubleArray b) = 0;
  virtual ArrayMath* sub2(double v) = 0;
  virtual ArrayMath* mul(DoubleArray b) = 0;
  virtual ArrayMath* mul2(double v) = 0;
  virtual ArrayMath* div(DoubleArray b) = 0;
  virtual ArrayMath* div2(double v) = 0;
  // Division where a zero divisor gives zeroByZero for 0/0 and MissingValue
  // for anything else over 0.
  virtual ArrayMath* financeDiv(DoubleArray b, double zeroByZero) = 0;

  // Running operations over the present elements; an offset below 1 does
  // nothing.
  virtual ArrayMath* shift(int32_t offset, double fillValue) = 0;
  virtual ArrayMath* delta(int32_t offset) = 0;
  virtual ArrayMath* rate(int32_t offset) = 0;
  virtual ArrayMath* abs() = 0;
  virtual ArrayMath* acc() = 0;

  // Keep the elements whose test value (b, or the element itself when b is
  // empty) passes against 0; the others become fillValue.
  virtual ArrayMath* selectGTZ(DoubleArray b, double fillValue) = 0;
  virtual ArrayMath* selectGEZ(DoubleArray b, double fillValue) = 0;
  virtual ArrayMath* selectLTZ(DoubleArray b, double fillValue) = 0;
  virtual ArrayMath* selectLEZ(DoubleArray b, double fillValue) = 0;
  virtual ArrayMath* selectEQZ(DoubleArray b, double fillValue) = 0;
  virtual ArrayMath* selectNEZ(DoubleArray b, double fillValue) = 0;

  // Over chart times: mark the first element of each new calendar unit, every
  // majorStep-th of them as major, the others as minor.
  virtual ArrayMath* selectStartOfSecond(int32_t majorStep, double initialMargin) = 0;
  virtual ArrayMath* selectStartOfMinute(int32_t majorStep, double initialMargin) = 0;
  virtual ArrayMath* selectStartOfHour(int32_t majorStep, double initialMargin) = 0;
  virtual ArrayMath* selectStartOfDay(int32_t majorStep, double initialMargin) = 0;
  virtual ArrayMath* selectStartOfWeek(int32_t majorStep, double initialMargin) = 0;
  virtual ArrayMath* selectStartOfMonth(int32_t majorStep, double initialMargin) = 0;
  virtual ArrayMath* selectStartOfYear(int32_t majorStep, double initialMargin) = 0;
  // Marks by index distance from initialMargin: multiples of majorStep major,
  // of minorStep minor. A major step below 1 counts as 1.
  virtual ArrayMath* selectRegularSpacing(int32_t majorStep, int32_t minorStep,
                                          int32_t initialMargin) = 0;

  // Keeps a sub-range (a negative length means up to the end).
  virtual ArrayMath* trim(int32_t startIndex, int32_t length) = 0;
  // Inserts before position (appends when it lies outside the array).
  virtual ArrayMath* insert(DoubleArray b, int32_t position) = 0;
  virtual ArrayMath* insert2(double value, int32_t count, int32_t position) = 0;
  virtual ArrayMath* replace(double from, double to) = 0;

  // Moving-window statistics; an interval below 2 does nothing. The first
  // interval - 1 present elements become MissingValue.
  virtual ArrayMath* movAvg(int32_t interval) = 0;
  virtual ArrayMath* expAvg(double smoothingFactor) = 0;
  virtual ArrayMath* movMed(int32_t interval) = 0;
  virtual ArrayMath* movPercentile(int32_t interval, double percentile) = 0;
  virtual ArrayMath* movMax(int32_t interval) = 0;
  virtual ArrayMath* movMin(int32_t interval) = 0;
  virtual ArrayMath* movStdDev(int32_t interval) = 0;
  // Moving correlation with b, or with the index when b is empty.
  virtual ArrayMath* movCorr(int32_t interval, DoubleArray b) = 0;
  // Robust locally weighted regression against the index or against x.
  virtual ArrayMath* lowess(double smoothness, int32_t iterations) = 0;
  virtual ArrayMath* lowess2(DoubleArray x, double smoothness, int32_t iterations) = 0;

  // The current array, in the object's storage.
  [[nodiscard]] virtual DoubleArray result() = 0;
  [[nodiscard]] virtual double max() = 0;
  [[nodiscard]] virtual double min() = 0;
  [[nodiscard]] virtual double avg() = 0;
  [[nodiscard]] virtual double sum() = 0;
  [[nodiscard]] virtual double med() = 0;
  [[nodiscard]] virtual double stdDev() = 0;
  [[nodiscard]] virtual double percentile(double percentile) = 0;
  // -1 when no element other than MissingValue exists.
  [[nodiscard]] virtual int32_t maxIndex() = 0;
  [[nodiscard]] virtual int32_t minIndex() = 0;
  // One result per group of source elements, a group starting at index 0 and
  // at each element of this array that is not MissingValue. The results are
  // written over the front of source, whose storage must therefore be
  // writable; the returned array points at it.
  virtual DoubleArray aggregate(DoubleArray source, int32_t method, double parameter) = 0;
};

class ArrayMathImpl final : public ArrayMath {
 public:
  // The factory behind CArrayMath_create: a copy of values, NaN stored as
  // MissingValue. Owned by the caller until destroy().
  [[nodiscard]] static ArrayMath* create(DoubleArray values);

  void destroy() override;

  ArrayMath* add(DoubleArray b) override;
  ArrayMath* add2(double v) override;
  ArrayMath* sub(DoubleArray b) override;
  ArrayMath* sub2(double v) override;
  ArrayMath* mul(DoubleArray b) override;
  ArrayMath* mul2(double v) override;
  ArrayMath* div(DoubleArray b) override;
  ArrayMath* div2(double v) override;
  ArrayMath* financeDiv(DoubleArray b, double zeroByZero) override;
  ArrayMath* shift(int32_t offset, double fillValue) override;
  ArrayMath* delta(int32_t offset) override;
  ArrayMath* rate(int32_t offset) override;
  ArrayMath* abs() override;
  ArrayMath* acc() override;
  ArrayMath* selectGTZ(DoubleArray b, double fillValue) override;
  ArrayMath* selectGEZ(DoubleArray b, double fillValue) override;
  ArrayMath* selectLTZ(DoubleArray b, double fillValue) override;
  ArrayMath* selectLEZ(DoubleArray b, double fillValue) override;
  ArrayMath* selectEQZ(DoubleArray b, double fillValue) override;
  ArrayMath* selectNEZ(DoubleArray b, double fillValue) override;
  ArrayMath* selectStartOfSecond(int32_t majorStep, double initialMargin) override;
  ArrayMath* selectStartOfMinute(int32_t majorStep, double initialMargin) override;
  ArrayMath* selectStartOfHour(int32_t majorStep, double initialMargin) override;
  ArrayMath* selectStartOfDay(int32_t majorStep, double initialMargin) override;
  ArrayMath* selectStartOfWeek(int32_t majorStep, double initialMargin) override;
  ArrayMath* selectStartOfMonth(int32_t majorStep, double initialMargin) override;
  ArrayMath* selectStartOfYear(int32_t majorStep, double initialMargin) override;
  ArrayMath* selectRegularSpacing(int32_t majorStep, int32_t minorStep,
                                  int32_t initialMargin) override;
  ArrayMath* trim(int32_t startIndex, int32_t length) override;
  ArrayMath* insert(DoubleArray b, int32_t position) override;
  ArrayMath* insert2(double value, int32_t count, int32_t position) override;
  ArrayMath* replace(double from, double to) override;
  ArrayMath* movAvg(int32_t interval) override;
  ArrayMath* expAvg(double smoothingFactor) override;
  ArrayMath* movMed(int32_t interval) override;
  ArrayMath* movPercentile(int32_t interval, double percentile) override;
  ArrayMath* movMax(int32_t interval) override;
  ArrayMath* movMin(int32_t interval) override;
  ArrayMath* movStdDev(int32_t interval) override;
  ArrayMath* movCorr(int32_t interval, DoubleArray b) override;
  ArrayMath* lowess(double smoothness, int32_t iterations) override;
  ArrayMath* lowess2(DoubleArray x, double smoothness, int32_t iterations) override;
  DoubleArray result() override;
  double max() override;
  double min() override;
  double avg() override;
  double sum() override;
  double med() override;
  double stdDev() override;
  double percentile(double percentile) override;
  int32_t maxIndex() override;
  int32_t minIndex() override;
  DoubleArray aggregate(DoubleArray source, int32_t method, double parameter) override;

 private:
  ArrayMathImpl() = default;

  // The shared bodies of the operation families.
  template <class Op>
  ArrayMath* withArray(DoubleArray b, Op op);
  template <class Op>
  ArrayMath* withConstant(double v, Op op);
  template <class Test>
  ArrayMath* selectBySign(DoubleArray b, double fillValue, Test test);
  template <class Unit>
  ArrayMath* selectStartOf(int32_t majorStep, double initialMargin, Unit unit);
  // Replaces the array by one of count + extra elements with extra elements
  // made by fill(first) inserted at position; nothing when the count would
  // not fit 32 bits.
  template <class Fill>
  void insertElements(int64_t extra, int32_t position, Fill fill);
  // The moving percentile of the present elements (NaN windows give NaN).
  void movingPercentile(int32_t interval, double percentile);
  template <class Better>
  void movingExtreme(int32_t interval, Better better);

  std::unique_ptr<double[]> values_;  // null when empty
  int32_t count_ = 0;
};

inline ArrayMath* createArrayMath(DoubleArray values) { return ArrayMathImpl::create(values); }

// The largest element that is neither MissingValue nor NaN, kMinorPosition
// (-1.7e308) when there is none.
[[nodiscard]] double arrayMax(DoubleArray values);
// The smallest such element, MissingValue when there is none.
[[nodiscard]] double arrayMin(DoubleArray values);
// The percentile p (clamped to 0-100) of values[first] .. values[end - 1],
// interpolated between neighbouring ranks, absent elements left out. A range
// of one element gives that element as it is; an empty range, or one with no
// present element, gives 0. The caller keeps the range inside the array.
[[nodiscard]] double percentileOf(const double* values, int32_t first, int32_t end,
                                  double percentile);

namespace detail {

// True for MissingValue and NaN.
inline bool isAbsent(double v) { return v == MissingValue || v != v; }
// NaN handed in stands for MissingValue.
inline double presentOrMissing(double v) { return v != v ? MissingValue : v; }
// An ordering that puts NaN after everything else, so that selection on data
// that may hold NaN stays well defined.
inline bool lessNaNLast(double a, double b) { return a < b || (a == a && b != b); }
// The j-th smallest of w[0 .. k-1] (reordering w), and, when x is not whole,
// the interpolation with the (j + 1)-th: (x - j) w[j+1] + ((1 - x) + j) w[j].
double interpolatedRank(double* w, int32_t k, double percentile);

}  // namespace detail

}  // namespace zd
