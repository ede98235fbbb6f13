// extractDataGrid: recognises (x, y, z) points that in fact form a complete
// rectangular grid and rewrites them in grid form, so that data handed in
// point by point are drawn as a regular grid (resampled, not triangulated)
// whenever they are one. The surface chart and the contour layer call it on
// the caller's data before they decide how to grid it.
#pragma once

#include <vector>

namespace zd {

// Rewrites the four arrays in place. It acts only when x, y and z have one
// equal count; w is either empty (or null) or at least as long as x.
//
// First every point with a MissingValue x, y or z is moved behind the others,
// its entries (and its w) becoming MissingValue; the lengths stay. Then, when
// the k points left hold every pair of nx distinct x and ny distinct y values
// exactly once (nx, ny >= 2), x becomes the nx sorted distinct x values, y the
// ny sorted distinct y values, z the k = nx x ny values row by row (column i,
// row j at j x nx + i) and a non-empty w the same arrangement; these are the
// only cases that change the lengths. Values are compared as doubles, so
// -0.0 and 0.0 are one column.
void extractDataGrid(std::vector<double>* x, std::vector<double>* y, std::vector<double>* z,
                     std::vector<double>* w);

}  // namespace zd
