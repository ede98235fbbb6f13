// TransformableGradient: the colour-by-value source of a surface chart, handed
// to the drawing surface as a transformable z colour. The recording turns it
// into one horizontal gradient strip and maps z values onto the strip with a
// transform per surface patch.
#pragma once

#include <cstdint>
#include <memory>

#include "core/value_array.h"

namespace zd {

class TransformableGradient {
 public:
  virtual ~TransformableGradient() = default;

  // Destroys the object. The drawing surface owns a gradient once it has been
  // handed over and gives it back through this, never through delete.
  virtual void release() { delete this; }
  // The level values in increasing order. The array is the gradient's own and
  // stays valid while the gradient lives and is not changed.
  [[nodiscard]] virtual DoubleArray getColorLevels() const = 0;
  // The colour (0xTTRRGGBB) of a value.
  [[nodiscard]] virtual uint32_t getColor(double value) const = 0;
  // true: colours blend between levels; false: each band has one colour.
  [[nodiscard]] virtual bool isSmoothScale() const = 0;

 protected:
  TransformableGradient() = default;
  TransformableGradient(const TransformableGradient&) = default;
  TransformableGradient& operator=(const TransformableGradient&) = default;
};

// Owning handle: releases the gradient (when there is one) at the end of its
// life.
struct TransformableGradientRelease {
  void operator()(TransformableGradient* gradient) const {
    if (gradient) gradient->release();
  }
};
using TransformableGradientPtr =
    std::unique_ptr<TransformableGradient, TransformableGradientRelease>;

}  // namespace zd
