// Surface data: what setData2 stores, and the layout step that turns a grid
// in any order, a grid with holes or scattered points into the prepared grid
// the drawing uses (column and row coordinates, the z and w grids, one scene
// vertex per node), scaling the x, y, z and colour axes on the way.
#pragma once

#include <cstdint>
#include <vector>

#include "threed/surface_state.h"

namespace zd {

// Copies the data (NaN to MissingValue), fits w to z and brings points that
// form a complete grid into grid form. Returns whether w was given, for the
// caller to release the colour axis from its synchronisation.
bool storeSurfaceData(SurfaceState& s, const double* x, int32_t xLen, const double* y,
                      int32_t yLen, const double* z, int32_t zLen, const double* w, int32_t wLen);

// The indices of the entries that are not MissingValue, by ascending value.
[[nodiscard]] std::vector<int32_t> sortedValueIndex(const std::vector<double>& values);

// The columns for a plot width (or rows for a depth) of scattered data.
[[nodiscard]] int32_t surfaceSamplesFor(int32_t extent);

// The layout step; leaves gridVertices empty when nothing can be drawn.
void layoutSurfaceData(SurfaceState& s, const SurfaceView& view);

}  // namespace zd
