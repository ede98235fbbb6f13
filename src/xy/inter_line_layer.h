// InterLineLayer: the band between two lines, in one colour where the first
// lies above the second and another where it lies below. Its operation
// follows those of Layer, as the exported CInterLineLayer_ function does.
#pragma once

#include <cstdint>

#include "xy/layer.h"

namespace zd {

class InterLineLayer : public virtual Layer {
 public:
  // The fills used where either line is in a gap; gapColor2 of -1 takes
  // gapColor1. 0xFF000000 leaves those columns empty.
  virtual void setGapColor(int32_t gapColor1, int32_t gapColor2) = 0;
};

}  // namespace zd
