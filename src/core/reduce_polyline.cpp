#include "core/reduce_polyline.h"

#include "core/value_array.h"

namespace zd {

namespace {

// The interior point of a..b that lies farthest from the chord segment, when
// it lies beyond the tolerance; -1 when none does.
int32_t farthest(const double* x, const double* y, int32_t a, int32_t b, double tol2) {
  const double dx = x[b] - x[a];
  const double dy = y[b] - y[a];
  const double len2 = dx * dx + dy * dy;
  double endDist = 0.0;  // largest squared distance from an end point
  int32_t endIndex = -1;
  double cross = 0.0;  // largest |w x d|: the chord length times the distance
  int32_t crossIndex = -1;
  for (int32_t j = a + 1; j < b; ++j) {
    if (y[j] == MissingValue) continue;
    const double wx = x[j] - x[a];
    const double wy = y[j] - y[a];
    const double t = dx * wx + dy * wy;
    if (t <= 0.0) {
      const double d = wx * wx + wy * wy;
      if (d > endDist) {
        endDist = d;
        endIndex = j;
      }
    } else if (t > len2) {
      const double ex = x[j] - x[b];
      const double ey = y[j] - y[b];
      const double d = ex * ex + ey * ey;
      if (d > endDist) {
        endDist = d;
        endIndex = j;
      }
    } else {
      double c = wy * dx - wx * dy;
      if (c < 0.0) c = -c;
      if (c > cross) {
        cross = c;
        crossIndex = j;
      }
    }
  }
  if (len2 * endDist >= cross * cross) return endDist > tol2 ? endIndex : -1;
  return cross * cross > tol2 * len2 ? crossIndex : -1;
}

}  // namespace

void reducePolylineSpan(double* x, double* y, int32_t a, int32_t b, double tolerance) {
  if (!(tolerance > 0.0) || !x || !y) return;
  const double tol2 = tolerance * tolerance;
  // The two parts of a split touch disjoint interior points, so the order in
  // which they are reduced does not change the result. Recursing into the
  // shorter part and looping on the longer keeps the depth below log2 of the
  // point count, whatever the shape of the line.
  while (a >= 0 && b >= a + 2) {
    const int32_t c = farthest(x, y, a, b, tol2);
    if (c <= a || c >= b) {
      for (int32_t j = a + 1; j < b; ++j) y[j] = MissingValue;
      return;
    }
    if (c - a <= b - c) {
      reducePolylineSpan(x, y, a, c, tolerance);
      a = c;
    } else {
      reducePolylineSpan(x, y, c, b, tolerance);
      b = c;
    }
  }
}

int32_t reducePolyline(double* x, double* y, int32_t first, int32_t last, double tolerance) {
  if (!x || !y || first < 0 || first > last) return 0;
  reducePolylineSpan(x, y, first, last, tolerance);
  int32_t out = first;
  for (int64_t i = first; i <= last; ++i) {
    if (y[i] == MissingValue) continue;
    x[out] = x[i];
    y[out] = y[i];
    ++out;
  }
  return out - first;
}

}  // namespace zd
