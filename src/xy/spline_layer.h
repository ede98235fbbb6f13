// SplineLayer: a line layer whose lines are smooth curves through the
// points. Its two operations follow those of LineLayer, in the order the
// exported CSplineLayer_ functions follow.
#pragma once

#include <cstdint>

#include "xy/line_layer.h"

namespace zd {

class SplineLayer : public virtual LineLayer {
 public:
  // 0 gives Catmull-Rom tangents, 1 flattens every inner tangent; a
  // non-finite tension is refused (the setting stays).
  virtual void setTension(double tension) = 0;
  // 0 none, 1 monotone in x, 2 in y, 3 both, 4 (default) decided from the
  // first data set of more than two points.
  virtual void setMonotonicity(int32_t m) = 0;
};

}  // namespace zd
