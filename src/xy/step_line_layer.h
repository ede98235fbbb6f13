// StepLineLayer: a line layer whose lines are staircases. Its operation
// follows those of LineLayer, as the exported CStepLineLayer_ function does.
#pragma once

#include <cstdint>

#include "xy/line_layer.h"

namespace zd {

class StepLineLayer : public virtual LineLayer {
 public:
  // Where the riser of each step stands, in keypad columns: 1, 4, 7 at the
  // next point (the run starts at each point), 2, 5, 8 halfway, others at
  // the previous point. Any value is accepted.
  virtual void setAlignment(int32_t alignment) = 0;
};

}  // namespace zd
