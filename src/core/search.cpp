/*
 * Finds where a value falls in sorted data by binary search, interpolating between neighbours.
 */
#include "core/search.h"

#include <algorithm>

namespace zd {

double bSearch(DoubleArray data, double x) {
  const int32_t n = data.size();
  if (n == 0) return -1;
  const double* first = data.begin();
  const int32_t i = static_cast<int32_t>(std::lower_bound(first, data.end(), x) - first);
  if (i == n) return n - 1;
  if (i == 0 || data[i] == x) return i;
  // For {10, 20} and 15, i is 1 and the result 1 - 5 / 10 = 0.5.
  return i - (data[i] - x) / (data[i] - data[i - 1]);
}

}  // namespace zd
