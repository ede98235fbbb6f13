// LineLayer: a layer that joins the points of each data set by a polyline,
// with optional symbols at the points. Its operations follow those of Layer
// in a fixed order, which the exported CLineLayer_ functions follow; the
// spline and step-line layers append theirs.
#pragma once

#include <cstdint>

#include "core/value_array.h"
#include "xy/layer.h"

namespace zd {

class LineObj;

class LineLayer : public virtual Layer {
 public:
  // Per-point symbol sizes for the horizontal and vertical extent; a type of
  // 1 counts in x-axis units, 2 in y-axis units, any other value in pixels.
  virtual void setSymbolScale(DoubleArray zDataX, int32_t scaleTypeX, DoubleArray zDataY,
                              int32_t scaleTypeY) = 0;
  // The segment that bridges missing values; 0xFF000000 leaves a gap, a
  // width of -1 takes the data set's.
  virtual void setGapColor(int32_t lineColor, int32_t lineWidth) = 0;
  // Long series thinned to a few points per pixel column (on by default).
  virtual void setFastLineMode(bool b) = 0;
  // The full width of a point's hot-spot band along the line.
  virtual void setImageMapWidth(int32_t width) = 0;
  // The line of a data set, made on first request and filled when the chart
  // is laid out; null for no such data set. Owned by the layer.
  virtual LineObj* getLine(int32_t dataSet) = 0;
};

}  // namespace zd
