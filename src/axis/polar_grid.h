// The circles and ring bands of a polar chart's radial grid. Angles are in
// degrees, clockwise from straight up; with more than two of them the grid
// is a polygon through those directions instead of a round circle. The
// radial axis draws its marks and zones with these, and the polar chart its
// grid.
#pragma once

#include <cstdint>

namespace zd {

class DrawArea;

// One grid circle of the given radius; nothing for a transparent colour or a
// width below 1. A width above 1 gives a ring of that thickness centred on
// the radius.
void drawPolarGridCircle(DrawArea* d, int32_t cx, int32_t cy, int32_t radius, int32_t angleCount,
                         const double* angles, int32_t color, int32_t width);

// The band between two radii, filled; nothing for a transparent colour.
void fillPolarGridBand(DrawArea* d, int32_t cx, int32_t cy, int32_t innerRadius,
                       int32_t outerRadius, int32_t color, int32_t angleCount,
                       const double* angles);

}  // namespace zd
