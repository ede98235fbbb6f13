// The angle, pixel and colour constants shared by the pie chart's geometry, labels
// and faces. Angles are radians clockwise from 12 o'clock; pi and 2 pi are
// the 15-digit values the pie works with everywhere, so that angles
// normalised in different places agree to the bit.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/int_clamp.h"

namespace zd::pie {

inline constexpr double kPi = 3.14159265358979;
inline constexpr double kTwoPi = 6.28318530717958;
inline constexpr double kHalfPi = 1.570796326794895;
inline constexpr double kThreeHalfPi = 4.7123889803846852;

// Colours the pie draws with: nothing, and the palette entry that holds the
// colour of the sector being laid out or drawn.
inline constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
inline constexpr int32_t kItemColor = static_cast<int32_t>(0xFFFF0007u);

// a in [0, 2 pi).
inline double norm(double a) {
  const double r = std::fmod(a, kTwoPi);
  return r < 0 ? r + kTwoPi : r;
}

// The middle of the arc from start clockwise to end, across 12 o'clock
// when end lies before start.
inline double midAngle(double start, double end) {
  return end > start ? (start + end) / 2 : norm((start + end) / 2 + kPi);
}

// floor(v + 0.5) held to the coordinate limit, so that sums of positions,
// radii and offsets taken in 64 bits stay drawable.
inline int32_t toPixel(double v) {
  return clampToRange(std::floor(v + 0.5), -kCoordinateLimit, kCoordinateLimit);
}
inline int32_t toPixel(int64_t v) {
  return static_cast<int32_t>(v < -kCoordinateLimit ? -kCoordinateLimit
                              : v > kCoordinateLimit ? kCoordinateLimit
                                                     : v);
}

// floor(v + 0.5) as a 64-bit integer for sums that are clamped later.
inline int64_t round64(double v) {
  const double r = std::floor(v + 0.5);
  if (!(r > -4.0e18)) return r != r ? 0 : INT64_C(-4000000000000000000);
  if (r > 4.0e18) return INT64_C(4000000000000000000);
  return static_cast<int64_t>(r);
}

}  // namespace zd::pie
