// DiscreteHeatMapLayer: a layer that paints a grid of rectangular cells, one
// per z value (row after row, along x first), each in the colour its own
// colour axis gives the value, or the value itself taken as a colour. Its
// operations follow those of Layer in a fixed order, which the exported
// CDiscreteHeatMapLayer_ functions follow.
#pragma once

#include <cstdint>

#include "xy/layer.h"

namespace zd {

class ColorAxis;

class DiscreteHeatMapLayer : public virtual Layer {
 public:
  // The z values are colours themselves.
  virtual void setDirectColoring(bool direct) = 0;
  // Pixels kept free between neighbouring cells; -1 lets them share their
  // boundary pixel.
  virtual void setCellGap(int32_t gap) = 0;
  // Places and sizes the layer's colour axis (orientation: its side code)
  // and returns it; the layer owns it.
  virtual ColorAxis* setColorAxis(int32_t x, int32_t y, int32_t alignment, int32_t length,
                                  int32_t orientation) = 0;
  virtual ColorAxis* colorAxis() = 0;
};

}  // namespace zd
