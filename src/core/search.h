// Search in sorted data.
#pragma once

#include "core/value_array.h"

namespace zd {

// The fractional index of x in an ascending array: -1 for an empty array, 0 at
// or below the first element, n - 1 above the last, the index of an equal
// element, otherwise the position between the neighbours by linear
// interpolation.
double bSearch(DoubleArray data, double x);

}  // namespace zd
