// Polar grid circles and bands.
#include "axis/polar_grid.h"

#include <algorithm>
#include <cmath>

#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

struct Point {
  double x;
  double y;
};

// The point at an angle (degrees, clockwise from up) and a radius.
Point polarPoint(int32_t cx, int32_t cy, double angle, double radius) {
  double a = angle * 3.14159265358979 / 180;
  return {cx + radius * std::sin(a), cy - radius * std::cos(a)};
}

// Centres and radii are held to the coordinate limit, so that the surface's
// sums of a centre and a radius stay within 32 bits.
int32_t pixel(int64_t v) {
  constexpr int64_t kLimit = kCoordinateLimit;
  return static_cast<int32_t>(std::clamp(v, -kLimit, kLimit));
}

// The number of angles to walk; none without an array.
int32_t angleCountOf(int32_t count, const double* angles) {
  return angles == nullptr || count < 0 ? 0 : count;
}

}  // namespace

void drawPolarGridCircle(DrawArea* d, int32_t cx, int32_t cy, int32_t radius, int32_t angleCount,
                         const double* angles, int32_t color, int32_t width) {
  if (d == nullptr || color == kNoColor || width < 1) return;
  int32_t n = angleCountOf(angleCount, angles);
  if (n > 2) {
    for (int32_t i = 0; i < n; ++i) {
      Point from = polarPoint(cx, cy, angles[i == 0 ? n - 1 : i - 1], radius);
      Point to = polarPoint(cx, cy, angles[i], radius);
      d->line(from.x, from.y, to.x, to.y, color, width);
    }
    return;
  }
  const int32_t x = pixel(cx);
  const int32_t y = pixel(cy);
  if (width == 1) {
    const int32_t r = pixel(radius);
    d->circle(x, y, r, r, color, kNoColor);
    return;
  }
  const int64_t inner = int64_t{radius} - width / 2;
  const int32_t r1 = pixel(inner);
  const int32_t r2 = pixel(inner + width - 1);
  d->ring(x, y, r1, r1, r2, r2, color, color);
}

void fillPolarGridBand(DrawArea* d, int32_t cx, int32_t cy, int32_t innerRadius,
                       int32_t outerRadius, int32_t color, int32_t angleCount,
                       const double* angles) {
  if (d == nullptr || color == kNoColor) return;
  int32_t n = angleCountOf(angleCount, angles);
  if (n <= 2) {
    const int32_t r1 = pixel(innerRadius);
    const int32_t r2 = pixel(outerRadius);
    d->ring(pixel(cx), pixel(cy), r1, r1, r2, r2, color, color);
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    double from = angles[i == 0 ? n - 1 : i - 1];
    Point p[4] = {polarPoint(cx, cy, from, innerRadius), polarPoint(cx, cy, from, outerRadius),
                  polarPoint(cx, cy, angles[i], outerRadius),
                  polarPoint(cx, cy, angles[i], innerRadius)};
    double xs[4];
    double ys[4];
    for (int k = 0; k < 4; ++k) {
      xs[k] = p[k].x;
      ys[k] = p[k].y;
    }
    d->polygon(DoubleArray(4, xs), DoubleArray(4, ys), color, color);
  }
}

}  // namespace zd
