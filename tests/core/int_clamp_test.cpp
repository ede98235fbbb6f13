/*
 * Pins down how 64-bit integers and doubles become int32_t: values out of range stop at the
 * nearest limit, and NaN becomes 0, or the bound nearest to 0 when a range excludes it. Each test
 * runs a table of inputs through one conversion and streams the input, so a failure names its row.
 * The static_asserts at the end check a few more values at compile time.
 */
#include "core/int_clamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace zd {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(IntClampTest, Int64SaturatesAtTheInt32Limits) {
  struct Case {
    int64_t v;
    int32_t expected;
  };
  // The cast to int64_t comes before the + 1 and - 1, so these sums are formed in 64 bits; in int
  // they would overflow.
  const Case cases[] = {
      {0, 0},
      {-7, -7},
      {INT32_MAX, INT32_MAX},
      {int64_t{INT32_MAX} + 1, INT32_MAX},
      {INT32_MIN, INT32_MIN},
      {int64_t{INT32_MIN} - 1, INT32_MIN},
      {INT64_MAX, INT32_MAX},
      {INT64_MIN, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(clampToInt32(c.v), c.expected) << c.v;
}

TEST(IntClampTest, DoubleTruncatesTowardZeroAndSaturates) {
  struct Case {
    double v;
    int32_t expected;
  };
  // -2147483647.9 gives -2147483647, where rounding down would give -2147483648.
  const Case cases[] = {
      {kNaN, 0},
      {-kNaN, 0},
      {kInf, INT32_MAX},
      {-kInf, INT32_MIN},
      {1e300, INT32_MAX},
      {-1e300, INT32_MIN},
      {2147483647.0, INT32_MAX},
      {2147483648.0, INT32_MAX},
      {2147483646.9, 2147483646},
      {-2147483648.0, INT32_MIN},
      {-2147483649.0, INT32_MIN},
      {-2147483647.9, -2147483647},
      {2.7, 2},
      {-2.7, -2},
      {0.5, 0},
      {-0.5, 0},
      {-0.0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(clampToInt32(c.v), c.expected) << c.v;
}

TEST(IntClampTest, RangeHoldsValuesAndNaNInside) {
  struct Case {
    double v;
    int32_t lo, hi;
    int32_t expected;
  };
  const Case cases[] = {
      {kNaN, -5, 5, 0},
      {kNaN, 3, 9, 3},     // 0 below the range
      {kNaN, -9, -3, -3},  // 0 above the range
      {kInf, -5, 5, 5},
      {-kInf, -5, 5, -5},
      {1e300, -5, 5, 5},
      {-1e300, -5, 5, -5},
      {-2.7, -5, 5, -2},
      {4.9, -5, 5, 4},
      {5.0, -5, 5, 5},
      {-5.5, -5, 5, -5},
      {1e300, INT32_MIN, INT32_MAX, INT32_MAX},
      {-1e300, INT32_MIN, INT32_MAX, INT32_MIN},
      {2147483646.5, INT32_MIN, INT32_MAX, 2147483646},
  };
  for (const Case& c : cases)
    EXPECT_EQ(clampToRange(c.v, c.lo, c.hi), c.expected) << c.v << " in " << c.lo << ".." << c.hi;
}

TEST(IntClampTest, RoundingTakesHalvesUpAndSaturates) {
  struct Case {
    double v;
    int32_t expected;
  };
  // Halves go toward positive infinity: -2.5 gives -2, where std::lround would give -3.
  // 2147483646.5 rounds to exactly INT32_MAX, so it needs no saturation.
  const Case cases[] = {
      {kNaN, 0},
      {kInf, INT32_MAX},
      {-kInf, INT32_MIN},
      {1e300, INT32_MAX},
      {-1e300, INT32_MIN},
      {2.5, 3},
      {-2.5, -2},
      {2.49, 2},
      {-2.51, -3},
      {2147483646.5, INT32_MAX},
      {-2147483648.4, INT32_MIN},
      {-2147483648.6, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(roundToInt32(c.v), c.expected) << c.v;
}

// The conversions are usable where constants are worked out.
static_assert(clampToInt32(int64_t{1} << 40) == INT32_MAX);
// The double literal picks the double overload; the int64_t above picks the integer one.
static_assert(clampToInt32(-1e10) == INT32_MIN);
static_assert(clampToRange(7.9, 0, 5) == 5);

}  // namespace
}  // namespace zd
