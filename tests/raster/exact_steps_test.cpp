#include "raster/exact_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zd {
namespace {

// The value after each of n steps, one addition at a time.
std::vector<double> walked(double err, double t, int64_t n, double sign) {
  std::vector<double> v{err};
  for (int64_t j = 0; j < n; ++j) {
    err = sign > 0 ? err + t : err - t;
    v.push_back(err);
  }
  return v;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Wherever the steps claim to be exact, every value equals the walked one to
// the bit; they claim it for the walk's usual values.
TEST(ExactSteps, ExactWhereTheyClaimAndForUsualWalks) {
  uint32_t s = 99u;
  const auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return s / 4294967296.0;
  };
  int32_t claimed = 0;
  for (int32_t i = 0; i < 20000; ++i) {
    const int32_t kind = i % 4;
    // Starts and steps on coarse and fine grids, small and huge.
    const double scale = std::ldexp(1.0, static_cast<int32_t>(next() * 120) - 60);
    double err = (next() - 0.5) * 600 * (kind == 3 ? scale : 1);
    double t = next() * 2 * (kind == 2 ? scale : 1);
    if (kind == 0) {
      err = std::ldexp(std::floor(err * 1024), -10);
      t = std::ldexp(std::floor(t * 4096), -12);
    }
    const int64_t n = static_cast<int64_t>(next() * 300);
    const double sign = next() < 0.5 ? 1 : -1;
    const ExactSteps steps(err, t, n, sign);
    if (kind == 0) {
      EXPECT_TRUE(steps.ok()) << err << " " << t << " " << n;
    }
    if (!steps.ok()) continue;
    ++claimed;
    const std::vector<double> v = walked(err, t, n, sign);
    for (int64_t j = 0; j <= n; ++j) {
      ASSERT_TRUE(sameBits(steps.after(j), v[static_cast<size_t>(j)]))
          << "err " << err << " t " << t << " j " << j;
    }
  }
  EXPECT_GT(claimed, 5000);
}

// The edges: a start just past 2^53 of the grid whose walk comes back
// under it (the first addition rounds), a value on the way past the grid,
// steps of 0, subnormal and non-finite values.
TEST(ExactSteps, RefusedWhereAnAdditionRounds) {
  const double big = std::ldexp(1.0, 53) + 2;  // grid 2, the step's grid 1
  EXPECT_FALSE(ExactSteps(-big, 1, 4, 1).ok());
  EXPECT_EQ(walked(-big, 1, 4, 1)[1], -std::ldexp(1.0, 53));  // the walk rounds: a step of 2
  EXPECT_FALSE(ExactSteps(std::ldexp(1.0, 53) - 8, 1, 16, 1).ok());  // up past 2^53
  EXPECT_TRUE(ExactSteps(std::ldexp(1.0, 52), 1, 1 << 20, 1).ok());  // integers below 2^53
  EXPECT_FALSE(ExactSteps(1.0, 1e-300, 4, 1).ok());  // too fine for the start
  EXPECT_FALSE(ExactSteps(1.0, 5e-324, 4, 1).ok());
  EXPECT_FALSE(ExactSteps(std::nan(""), 1, 4, 1).ok());
  EXPECT_FALSE(ExactSteps(1.0, INFINITY, 4, 1).ok());
  const ExactSteps still(-37.25, 0, 1000, 1);
  ASSERT_TRUE(still.ok());
  EXPECT_EQ(still.after(1000), -37.25);
  const ExactSteps zero(0, 0, 5, -1);
  ASSERT_TRUE(zero.ok());
  EXPECT_EQ(zero.after(5), 0);
  const ExactSteps down(3.5, 0.25, 40, -1);
  ASSERT_TRUE(down.ok());
  EXPECT_EQ(down.after(40), -6.5);
}

}  // namespace
}  // namespace zd
