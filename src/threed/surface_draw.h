// Surface drawing: the prepared grid painted as lit, coloured triangles,
// cell by cell from the farthest cell to the nearest, with an optional
// projection onto a horizontal plane painted first and the overlay lines
// laid over the surface with hidden parts removed.
#pragma once

#include <cstdint>
#include <vector>

#include "threed/surface_state.h"

namespace zd {

// A unit vector in projected coordinates.
struct SurfaceNormal {
  double x = 0, y = 0, z = 0;
};

// The brightness factor of an element facing with normal n; kSurfaceMissing
// tells the caller to paint the fixed back colour.
[[nodiscard]] double lightingValue(const SurfaceState& s, const ThreeDScene& scene,
                                   const SurfaceNormal& n, bool back);
// The surface normal at node (i, j) from its neighbours.
[[nodiscard]] SurfaceNormal vertexNormal(const SurfaceState& s, int32_t i, int32_t j);
// Writes id into every pixel of the triangle (row by row buffer of the
// given width).
void fillTriangleIds(std::vector<int32_t>& buffer, int32_t width, int32_t id, double x0, double y0,
                     double x1, double y1, double x2, double y2);
// The eye's ground point and the cells in drawing order (farthest first,
// missing cells last).
void orderSurfaceCells(SurfaceState& s, const SurfaceView& view);
// The whole drawing; b is the back corner of the plot box (bit 0: the
// horizontal wall is the ceiling).
void drawSurface(SurfaceState& s, const SurfaceView& view, int32_t b);

}  // namespace zd
