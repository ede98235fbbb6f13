// ColorAxis: an axis whose values stand for colours. It maps a value to a
// colour through its colour scale (levels and the colours between them) and
// shows the scale as a colour bar with ticks, labels and title, in a box if
// asked. The contour, surface and 3D charts and the discrete heat map colour
// their cells through getColor, mapColors, getColorLevels and isSmoothScale.
// Its operations follow those of Axis in a fixed order, which the exported
// CColorAxis_ functions follow; those marked internal have no export.
#pragma once

#include <cstdint>

#include "axis/axis.h"
#include "core/value_array.h"

namespace zd {

class ColorAxis : public virtual Axis {
 public:
  // The scale's colours from a gradient of colours (empty: the default
  // gradient), smooth or stepped at the ticks; built by the next autoScale
  // that finds no scale. -1 as belowColor or aboveColor repeats the end band.
  virtual void setColorGradient(bool smooth, IntArray colors, int32_t belowColor,
                                int32_t aboveColor) = 0;
  // level, colour, level, ... (odd: stepped bands) or level, colour, ...,
  // level, colour (even: smooth between the levels); fewer than 3 numbers
  // remove the scale. A colour of -1 takes the gradient colour there.
  virtual void setColorScale(DoubleArray scale, int32_t belowColor, int32_t aboveColor) = 0;
  // The scale as (level, colour) numbers; held by the axis until the next call.
  virtual DoubleArray getColorScale() = 0;
  // internal: a new mark on this axis, not in its mark list; the caller owns it.
  virtual Mark* createMark() = 0;
  // The point of the box (or bar) that the keypad code names lies at (x, y);
  // nothing is drawn until it is set.
  virtual void setAxisPos(int32_t x, int32_t y, int32_t alignment) = 0;
  virtual void setLevels(int32_t count) = 0;
  virtual void setCompactAxis(bool compact) = 0;
  virtual void setAxisBorder(int32_t edgeColor, int32_t raisedEffect) = 0;
  virtual void setBoundingBox(int32_t fillColor, int32_t edgeColor, int32_t raisedEffect) = 0;
  virtual void setBoxMargin(int32_t margin) = 0;
  virtual void setBoxMargin2(int32_t left, int32_t right, int32_t top, int32_t bottom) = 0;
  // -1 as r2 to r4 takes r1.
  virtual void setRoundedCorners(int32_t r1, int32_t r2, int32_t r3, int32_t r4) = 0;
  virtual int32_t getBoxWidth() = 0;
  virtual int32_t getBoxHeight() = 0;
  // 0xFF000000 without a scale; NaN takes the top colour.
  virtual int32_t getColor(double value) = 0;
  // internal: out[i] = getColor(values[i]) (MissingValue leaves out[i]); with
  // transpose, the value at r × columns + c goes to out[c × rows + r]. Writes
  // at most outCount entries.
  virtual void mapColors(int32_t* out, int32_t outCount, DoubleArray values, int32_t columns,
                         bool transpose) = 0;
  // internal: the scale's levels (one value 1e-300 without a scale); held by
  // the axis until the scale changes.
  virtual DoubleArray getColorLevels() = 0;
  virtual bool isSmoothScale() = 0;
};

}  // namespace zd
