// Saturating conversions to int32_t. Sizes, positions and codes reach the
// library from users' data, markup and fonts: converting a double that is NaN
// or outside the int32 range is undefined, and a 64-bit sum cast down to 32
// bits wraps to a value on the far side. With these, an out-of-range value
// sticks to the nearest limit instead.
#pragma once

#include <cmath>
#include <cstdint>

namespace zd {

// The largest magnitude a chart gives a pixel position before it becomes an
// int: far outside any image, and half the int32 range, so that the sum or
// difference of two positions still fits.
inline constexpr int32_t kCoordinateLimit = 1073741823;

// v held inside the int32 range.
constexpr int32_t clampToInt32(int64_t v) {
  return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

// v held inside [-kCoordinateLimit, kCoordinateLimit]: a position, size or
// margin from the user that is then added to others.
constexpr int32_t clampToCoordinate(int64_t v) {
  return v < -kCoordinateLimit  ? -kCoordinateLimit
         : v > kCoordinateLimit ? kCoordinateLimit
                                : static_cast<int32_t>(v);
}

// v rounded toward zero, held inside the int32 range (infinities included);
// NaN gives 0.
constexpr int32_t clampToInt32(double v) {
  if (v != v) return 0;
  if (v <= -2147483648.0) return INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(v);
}

// v rounded toward zero and held inside [lo, hi]; NaN counts as 0, which is
// itself held inside the range (lo when 0 lies below it, hi when above).
constexpr int32_t clampToRange(double v, int32_t lo, int32_t hi) {
  if (v != v) return 0 < lo ? lo : (0 > hi ? hi : 0);
  if (v <= lo) return lo;
  if (v >= hi) return hi;
  return static_cast<int32_t>(v);
}

// floor(v + 0.5), the nearest integer with halves rounded up, held inside
// the int32 range; NaN gives 0.
inline int32_t roundToInt32(double v) { return clampToInt32(std::floor(v + 0.5)); }

}  // namespace zd
