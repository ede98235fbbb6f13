// Polyline thinning before drawing: a Douglas-Peucker simplification whose
// point-to-chord distance is measured to the chord segment, so that a spike
// doubling back along the chord survives.
#pragma once

#include <cstdint>

namespace zd {

// Drops the interior points of x[first..last], y[first..last] that lie within
// tolerance (pixels) of the kept outline and moves the kept points together,
// in order, to the front of the range; returns their count. A point whose y is
// MissingValue is ignored and dropped; a NaN y is kept. The elements past the
// kept ones hold leftovers. Nothing is read outside first..last; first > last,
// a negative first or null arrays give 0. Works in place, allocates nothing.
[[nodiscard]] int32_t reducePolyline(double* x, double* y, int32_t first, int32_t last, double tolerance);

// Marks the dropped interior points of the span a..b by setting their y to
// MissingValue; a and b are never marked. Does nothing for a tolerance of 0 or
// less (or NaN).
void reducePolylineSpan(double* x, double* y, int32_t a, int32_t b, double tolerance);

}  // namespace zd
