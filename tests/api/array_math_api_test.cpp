// ArrayMath through the shared library as a caller sees it: a chain of
// CArrayMath_ calls, results read through the out-parameters, and aggregate
// writing over the caller's own array.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zudori/zudori.h"

namespace {

// Each test creates an object, runs operations that change it in place, reads the array back here
// and destroys the object. The values are copied into a vector, and count starts at -1 so that an
// unwritten out-parameter fails.
std::vector<double> resultOf(CArrayMath* am) {
  const double* data = nullptr;
  int count = -1;
  CArrayMath_result(am, &data, &count);
  EXPECT_GE(count, 0);
  return count > 0 ? std::vector<double>(data, data + count) : std::vector<double>();
}

TEST(ArrayMathApi, ChainOfOperations) {
  const double input[] = {1, NAN, 3, 4};
  CArrayMath* am = CArrayMath_create(input, 4);
  ASSERT_NE(am, nullptr);
  EXPECT_EQ(resultOf(am), (std::vector<double>{1, ZUDORI_NO_VALUE, 3, 4}));

  // The shorter operand reaches only its own two positions: (1+1+10)*0.5 is 6, while the third
  // entry is just (3+1)*0.5 = 2.
  const double b[] = {10, 10};
  CArrayMath* same = CArrayMath_mul2(CArrayMath_add(CArrayMath_add2(am, 1), b, 2), 0.5);
  EXPECT_EQ(same, am);
  EXPECT_EQ(resultOf(am), (std::vector<double>{6, ZUDORI_NO_VALUE, 2, 2.5}));

  // The running sums are 6, 8 and 10.5. The gap is no point of the average, so (6+8)/2 gives 7.
  CArrayMath_replace(CArrayMath_movAvg(CArrayMath_acc(am), 2), ZUDORI_NO_VALUE, -1);
  EXPECT_EQ(resultOf(am), (std::vector<double>{-1, -1, 7, 9.25}));
  EXPECT_EQ(CArrayMath_maxIndex(am), 3);
  EXPECT_EQ(CArrayMath_max(am), 9.25);
  EXPECT_EQ(CArrayMath_sum(am), 14.25);
  EXPECT_EQ(CArrayMath_percentile(am, 100), 9.25);

  const double extra[] = {0, 0};
  // Inserting at 1 gives -1, 0, 0, -1, ...; trimming keeps three entries from index 1.
  CArrayMath_trim(CArrayMath_insert(am, extra, 2, 1), 1, 3);
  EXPECT_EQ(resultOf(am), (std::vector<double>{0, 0, -1}));
  CArrayMath_destroy(am);
}

TEST(ArrayMathApi, LabelPositionsFromDates) {
  const double day = 86400;
  const double t0 = ZUdori_chartTime(2001, 1, 1, 0, 0, 0);
  const double times[] = {t0, t0 + day / 2, t0 + day, t0 + 2 * day};
  CArrayMath* am = CArrayMath_create(times, 4);
  // Noon starts no day; the second midnight does, but the step of 2 passes over it.
  CArrayMath_selectStartOfDay(am, 2, 0);
  EXPECT_EQ(resultOf(am), (std::vector<double>{t0, ZUDORI_NO_VALUE, -1.7e308, t0 + 2 * day}));
  CArrayMath_destroy(am);
}

TEST(ArrayMathApi, AggregateWritesOverTheCallersArray) {
  const double marks[] = {1, ZUDORI_NO_VALUE, ZUDORI_NO_VALUE, 1, ZUDORI_NO_VALUE};
  CArrayMath* am = CArrayMath_create(marks, 5);
  double source[] = {1, 2, 3, 4, 5, 6, 7};
  const double* data = nullptr;
  int count = -1;
  // A mark opens a group: 1+2+3, then 4+5. Entries beyond the marks stand alone.
  CArrayMath_aggregate(am, source, 7, 0, 0, &data, &count);
  EXPECT_EQ(data, source);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(std::vector<double>(source, source + 4), (std::vector<double>{6, 9, 6, 7}));

  double empty[] = {42};
  CArrayMath_aggregate(am, empty, 0, 0, 0, &data, &count);
  EXPECT_EQ(data, empty);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(empty[0], 42);
  // The object's own array is not touched by aggregate.
  EXPECT_EQ(resultOf(am), std::vector<double>(marks, marks + 5));
  CArrayMath_destroy(am);
}

TEST(ArrayMathApi, EmptyObject) {
  // A negative length makes an empty object that can still grow.
  CArrayMath* am = CArrayMath_create(nullptr, -3);
  EXPECT_TRUE(resultOf(am).empty());
  EXPECT_EQ(CArrayMath_med(am), 0);
  EXPECT_EQ(CArrayMath_min(am), ZUDORI_NO_VALUE);
  EXPECT_EQ(CArrayMath_minIndex(am), -1);
  CArrayMath_insert2(am, 5, 2, 0);
  EXPECT_EQ(resultOf(am), (std::vector<double>{5, 5}));
  CArrayMath_destroy(am);
}

}  // namespace
