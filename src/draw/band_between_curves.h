// The band builder: turns one run of same-coloured columns between two curves
// into one filled polygon of the recording.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/meta_draw.h"

namespace zd {

// The outline of one run: boundary A in column order, then boundary B back.
struct BandPolygon {
  std::vector<double> x;
  std::vector<double> y;
};

// The outline of the run of columns s .. e - 1 of the curves a and b (n values
// each, MissingValue where a curve has none). Each end is closed where the
// curves cross or half a column beyond the last column; the y values are kept
// inside 0.5 .. extent - 0.5, then the offsets are added and each boundary is
// thinned to 0.3 pixel. Columns of the run must hold finite values; the
// columns around it may hold anything. Empty when 0 <= s < e <= n does not
// hold or a curve is null.
[[nodiscard]] BandPolygon bandPolygon(int32_t s, int32_t e, const double* a, const double* b, int32_t n,
                                      int32_t xOffset, int32_t yOffset, int32_t extent);

// Records the outline of the run as one polygon without an edge (0xFF000000),
// filled with colour; swap exchanges x and y (charts with a horizontal value
// axis). Records nothing for an empty outline.
void fillBand(MetaDraw& recording, bool swap, int32_t s, int32_t e, const double* a, const double* b,
              int32_t n, uint32_t colour, int32_t xOffset, int32_t yOffset, int32_t extent);

}  // namespace zd
