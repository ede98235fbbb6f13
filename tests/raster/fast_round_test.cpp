#include "raster/fast_round.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace zd {
namespace {

// The painters' rounding agrees with the library's on every value they can
// meet: halves and near-halves of both signs, values near 2^52 where the
// conversion stops being usable, the infinities and NaN.
TEST(FastRound, AgreesWithTheLibraryRounding) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0,     -0.0,    0.3,      -0.3,   0.5,     -0.5,
                                0.9999,  -0.9999, 1.0,      -1.0,   2.5,     -2.5,
                                7.0,     -7.0,    1e15 + 0.5, -1e15 - 0.5,
                                4503599627370495.5, -4503599627370495.5,
                                4503599627370496.0, -4503599627370496.0,
                                9007199254740994.0, -9007199254740994.0, 1e300, -1e300,
                                inf,     -inf};
  uint32_t s = 7u;
  for (int32_t i = 0; i < 2000; ++i) {
    s = s * 1664525u + 1013904223u;
    values.push_back((s / 4294967296.0 - 0.5) * std::ldexp(1.0, i % 60));
  }
  for (const double v : values) {
    EXPECT_EQ(detail::floorOf(v), std::floor(v)) << v;
    EXPECT_EQ(detail::ceilOf(v), std::ceil(v)) << v;
    EXPECT_EQ(detail::truncOf(v), std::trunc(v)) << v;
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(detail::truncOf(nan)));
  EXPECT_TRUE(std::isnan(detail::floorOf(nan)));
}

}  // namespace
}  // namespace zd
