// CoorMap: the value-to-pixel arithmetic of a linear axis, held by value so
// that a loop over a long series converts its values without a call each.
// It does what the axis's valueToCoor does, step for step, so the pixels
// come out to the same bits.
#pragma once

namespace zd {

struct CoorMap {
  double origin = 0, factor = 0;
  bool reversed = false;
  bool indent = false;
  double span = 0;  // |max - min| when indented
  double start = 0, usable = 0;

  [[nodiscard]] double operator()(double value) const {
    double f = (value - origin) * factor;
    if (reversed) f = 1 - f;
    if (indent) f = (f * span + 0.5) / (span + 1);
    return start + usable * f;
  }
};

}  // namespace zd
