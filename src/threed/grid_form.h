// Whether (x, y, z) data given as three arrays are a grid or scattered points.
// The data are a grid of nx columns by ny rows when nx x ny values of z are
// there, z of column i and row j at j x nx + i; otherwise they are points
// (x[k], y[k], z[k]). The 3D scatter chart, the surface chart and the contour
// layer all decide with this one test. The product is never formed, so no
// count can wrap it: 50,000 x 50,000 scattered points are points, not a grid
// of 2.5e9 nodes.
#pragma once

#include <cstddef>

namespace zd {

constexpr bool isGridForm(std::size_t nx, std::size_t ny, std::size_t nz) {
  if (nx == 0 || ny == 0) return true;  // the product 0 is never above nz
  return ny <= nz / nx;
}

}  // namespace zd
