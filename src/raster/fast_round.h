// floor, ceil and trunc for the painters' inner loops. The baseline x86-64
// target has no rounding instruction, so std::floor, std::ceil and std::trunc
// are library calls; these are a conversion and a compare. Values of 2^52 and more are whole
// already and come back unchanged, as does NaN.
#pragma once

#include <cmath>
#include <cstdint>

namespace zd::detail {

inline double floorOf(double v) {
  if (!(std::fabs(v) < 4503599627370496.0)) return v;
  const auto t = static_cast<double>(static_cast<int64_t>(v));
  return t > v ? t - 1.0 : t;
}

inline double ceilOf(double v) {
  if (!(std::fabs(v) < 4503599627370496.0)) return v;
  const auto t = static_cast<double>(static_cast<int64_t>(v));
  return t < v ? t + 1.0 : t;
}

inline double truncOf(double v) {
  if (!(std::fabs(v) < 4503599627370496.0)) return v;
  return static_cast<double>(static_cast<int64_t>(v));
}

}  // namespace zd::detail
