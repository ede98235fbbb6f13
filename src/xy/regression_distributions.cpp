// Quantiles of the normal and Student t distributions, which turn the
// confidence level of a trend band into the multiplier of its standard
// errors. Both are closed-form approximations (Beasley-Springer for the
// normal quantile, Hill's expansion for t), good to about 1e-6 at the tail
// probabilities a band uses (down to 1e-4); the normal quantile loses
// accuracy further out.
#include <cmath>
#include <numbers>

#include "core/value_array.h"
#include "xy/regression.h"

namespace qor {

double inverseNormalCdf(double p) {
  if (!(p >= 0 && p <= 1)) {
    return 0.0;
  }
  if (p == 0 || p == 1) {
    return zd::MissingValue;
  }
  if (p < 0.5) {
    return -inverseNormalCdf(1.0 - p);
  }
  const double q = p - 0.5;
  if (q <= 0.42) {
    const double r = q * q;
    return q * (((-25.44106049637 * r + 41.39119773534) * r - 18.61500062529) * r +
                2.50662823884) /
           ((((3.13082909833 * r - 21.06224101826) * r + 23.08336743743) * r - 8.47351093090) *
                r +
            1.0);
  }
  const double r = std::sqrt(-std::log(1.0 - p));
  return (((2.32121276858 * r + 4.85014127135) * r - 2.29796479134) * r - 2.78718931138) /
         ((1.63706781897 * r + 3.54388924762) * r + 1.0);
}

double inverseStudentT(int n, double p) {
  if (!(p > 0 && p < 1) || n <= 0) {
    return -1.0;
  }
  if (p < 0.5) {
    return -inverseStudentT(n, 1.0 - p);
  }
  constexpr double kPi = std::numbers::pi;
  const double two = 2.0 * (1.0 - p);  // two-tailed probability
  if (n == 1) {
    return std::cos(two * kPi / 2) / std::sin(two * kPi / 2);
  }
  if (n == 2) {
    // 2 / (P (2 - P)) >= 2 for P in (0, 1]; the clamp only guards rounding.
    return std::sqrt(std::fmax(0.0, 2.0 / (two * (2.0 - two)) - 2.0));
  }
  const double df = n;
  const double a = 1.0 / (df - 0.5);
  const double b = 48.0 / (a * a);
  double c = ((20700.0 * a / b - 98.0) * a - 16.0) * a + 96.36;
  const double d = ((94.5 / (b + c) - 3.0) / b + 1.0) * std::sqrt(a * kPi / 2) * df;
  double y = std::pow(d * two, 2.0 / df);
  if (y > 0.05 + a) {
    // Far from the tail: an expansion about the normal deviate. The
    // expansion is written for the lower-tail deviate of P / 2, which is
    // negative here; its odd terms change sign with the deviate, and the
    // upper one would put the 95 % quantile for 4 degrees of freedom off by
    // 5e-4.
    const double x = -inverseNormalCdf(p);
    y = x * x;
    if (n < 5) {
      c += 0.3 * (df - 4.5) * (x + 0.6);
    }
    c = (((0.05 * d * x - 5.0) * x - 7.0) * x - 2.0) * x + b + c;
    y = (((((0.4 * y + 6.3) * y + 36.0) * y + 94.5) / c - y - 3.0) / b + 1.0) * x;
    y = a * y * y;
    y = y > 0.002 ? std::expm1(y) : (0.5 * y + 1.0) * y;
  } else {
    y = ((1.0 / (((df + 6.0) / (df * y) - 0.089 * d - 0.822) * (df + 2.0) * 3.0) +
          0.5 / (df + 4.0)) *
             y -
         1.0) *
            (df + 1.0) / (df + 2.0) +
        1.0 / y;
  }
  const double t = std::sqrt(df * y);
  return std::isfinite(t) ? t : zd::MissingValue;
}

}  // namespace qor
