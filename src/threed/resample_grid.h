// resampleGrid: values given on a rectilinear grid (nodes at any integer
// positions along x and along y) computed on a finer regular grid of nodes a
// fixed step apart, by bilinear or by smooth separable cubic interpolation.
// The surface chart resamples complete grids with it at 256 units a step,
// the contour layer at 16 units a pixel.
#pragma once

#include <cstdint>
#include <span>

namespace zd {

// Input: nodeX (nx positions), nodeY (ny positions) and values, nx x ny
// values row by row (column i, row j at j x nx + i) without MissingValue.
// Output: cols x rows nodes row by row, node (c, m) at (step x c, step x m);
// rows = output.size() / cols. Output nodes beyond the input's extent are not
// written (callers fill the output with MissingValue first).
//
// The nodes are brought to x rising and y falling, so both node arrays and
// the values are reordered in place; a caller that needs them afterwards
// passes copies. Values shorter than nx x ny, cols or step below 1 write
// nothing. Memory beyond the output is 2 (linear) or 4 (smooth) rows of cols
// values. Returns the output.
std::span<double> resampleGrid(std::span<int32_t> nodeX, std::span<int32_t> nodeY, int32_t cols,
                               std::span<double> values, std::span<double> output, int32_t step,
                               bool smooth);

}  // namespace zd
