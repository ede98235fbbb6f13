// MeterPointer: a pointer of a meter, a draw object of its chart. Its outline
// is a polygon in a frame running across (x) and along (y) the pointer, from
// the pivot (y 0) to the tip (y 1000), chosen by shape number or given by the
// caller. The operations follow those of DrawObj, in the order of the
// exported CMeterPointer_ functions.
#pragma once

#include <cstdint>

#include "chart/draw_obj.h"
#include "core/value_array.h"

namespace zd {

class MeterPointer : public DrawObj {
 public:
  // Both stored as given (-1 is a transparent edge here).
  virtual void setColor(int32_t fillColor, int32_t edgeColor) = 0;
  virtual void setPos(double value) = 0;
  // Drops the custom outline; a MissingValue ratio keeps its setting.
  virtual void setShape(int32_t shape, double lengthRatio, double widthRatio) = 0;
  // x, y pairs; none (count 0 or less) returns to the built-in shape.
  virtual void setShape2(IntArray points, double lengthRatio, double widthRatio) = 0;
  // The pointer from startOffset to endOffset times the meter radius.
  virtual void setShapeAndOffset(int32_t shape, double startOffset, double endOffset,
                                 double widthRatio) = 0;
  virtual void setShapeAndOffset2(IntArray points, double startOffset, double endOffset,
                                  double widthRatio) = 0;
};

}  // namespace zd
