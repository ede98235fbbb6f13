// VectorLayer: a layer that draws an arrow at every data point, pointing in
// a direction given as a bearing in degrees (0 up, 90 right) and as long as
// a length in pixels, x-axis units or y-axis units, or running to an end
// point. Its operations follow those of Layer in a fixed order, which the
// exported CVectorLayer_ functions follow.
#pragma once

#include <cstdint>

#include "core/value_array.h"
#include "xy/layer.h"

namespace zd {

class VectorLayer : public virtual Layer {
 public:
  // lengthScale 1: lengths in x units; 2: in y units; 3: lengths and
  // directions are the end points' x and y values (empty: the next point);
  // any other: pixels. The arrays are copied.
  virtual void setVector(DoubleArray lengths, DoubleArray directions, int32_t lengthScale) = 0;
  // A custom head as (x, y) pairs in pixels (5 or more values).
  virtual void setArrowHead2(IntArray polygon) = 0;
  // Head size in pixels; a height below 1 takes the width.
  virtual void setArrowHead(int32_t width, int32_t height) = 0;
  // A custom stem as (x, y) pairs in tenths of the stem width across and
  // hundredths of the stem length along.
  virtual void setArrowStem(IntArray polygon) = 0;
  // 5: centred on the point; 8: ending at it; other: starting at it.
  virtual void setArrowAlignment(int32_t alignment) = 0;
  // The legend key's head width and arrow length; 0 or less: automatic.
  virtual void setIconSize(int32_t headWidth, int32_t length) = 0;
  // Pixels left free at the start and cut from the end of every arrow;
  // MissingValue as end takes the start margin.
  virtual void setVectorMargin(double startMargin, double endMargin) = 0;
};

}  // namespace zd
