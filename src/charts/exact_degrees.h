// Arc cosines in degrees for the dial's arc widths. The meters convert with
// a 15-digit pi, so acos(-1) comes out a hair above 180 degrees; a widening
// built on it turns a whole circle into a sliver. The quarter turns are
// therefore given exactly.
#pragma once

#include <cmath>

namespace zd {

inline double acosDegrees(double t) {
  if (t == -1) return 180;
  if (t == 0) return 90;
  if (t == 1) return 0;
  return std::acos(t) / (3.14159265358979 / 180);
}

}  // namespace zd
