// The dial's arc cosine in degrees: exact at the quarter turns, the plain
// conversion elsewhere.
#include "charts/exact_degrees.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zd {
namespace {

TEST(ExactDegrees, QuarterTurnsAreExactAndOtherValuesConverted) {
  struct Case {
    double t;
    double degrees;
  };
  const Case exact[] = {{-1, 180}, {0, 90}, {-0.0, 90}, {1, 0}};
  for (const Case& c : exact) EXPECT_EQ(acosDegrees(c.t), c.degrees) << c.t;
  const Case near[] = {{0.5, 60}, {-0.5, 120}, {std::sqrt(0.5), 45}, {-0.999999, 179.9189}};
  for (const Case& c : near) EXPECT_NEAR(acosDegrees(c.t), c.degrees, 1e-4) << c.t;
  EXPECT_TRUE(std::isnan(acosDegrees(1.5)));
}

}  // namespace
}  // namespace zd
