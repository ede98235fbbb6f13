// ContourLayer: a layer that shows a z value over the whole plot area. From
// (x, y, z) data, on a grid or scattered, it computes z at every pixel node,
// paints the area in the colours of its colour axis and draws contour lines
// at the axis's levels (with optional labels) and at custom values. Its
// operations follow those of Layer in a fixed order, which the exported
// CContourLayer_ functions follow.
//
// The implementation lives with the gridding and tracing machinery it needs;
// the chart makes the layer through createContourLayer.
#pragma once

#include <cstdint>

#include "core/value_array.h"
#include "xy/layer.h"

namespace zd {

class ColorAxis;
class Mark;
class TextBox;

class ContourLayer : public virtual Layer {
 public:
  // One z value per data point or per grid node; NaN is missing.
  virtual void setZData(DoubleArray z) = 0;
  // MissingValue: no bound; -1.7e-100: the data's own minimum or maximum.
  // Bounds given the wrong way round are exchanged.
  virtual void setZBounds(double lower, double upper) = 0;
  // Cubic (true, the default) or linear resampling of grid data.
  virtual void setSmoothInterpolation(bool smooth) = 0;
  // Major and minor contour colours; -1 as minor takes the major colour.
  virtual void setContourColor(int32_t color, int32_t minorColor) = 0;
  // -1 as minor takes the major width.
  virtual void setContourWidth(int32_t width, int32_t minorWidth) = 0;
  // The label template ("{value}", "{z|2}", "{label}" ...).
  virtual void setContourLabelFormat(const char* format) = 0;
  // The label style; returns the label box, owned by the layer.
  virtual TextBox* setContourLabelStyle(const char* font, double fontSize, int32_t fontColor) = 0;
  // The gap along the line between labels, and the shortest straight piece
  // that gets labels (negative: three label widths).
  virtual void setContourLabelSpacing(int32_t spacing, int32_t minLength) = 0;
  // A contour at z drawn in its own colour and width, with an optional label;
  // it replaces a scale level at the same value. Owned by the layer.
  virtual Mark* addCustomContour(double z, int32_t lineColor, int32_t lineWidth,
                                 const char* label, const char* font, double fontSize,
                                 int32_t fontColor) = 0;
  // Tie mode 0 (areas exactly at a level outlined) for the scale levels and
  // custom contours, and for the colour axis's marks.
  virtual void setExactContour(bool contour, bool markContour) = 0;
  virtual ColorAxis* setColorAxis(int32_t x, int32_t y, int32_t alignment, int32_t length,
                                  int32_t side) = 0;
  virtual ColorAxis* colorAxis() = 0;
  // z at a data position, a pixel, and along a pixel line; MissingValue
  // outside the plot or over missing data.
  virtual double getZAtValue(double x, double y) = 0;
  virtual double getZAtPixel(int32_t x, int32_t y) = 0;
  // The samples belong to the layer until the next call.
  virtual DoubleArray getCrossSection(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
};

// A new contour layer, not yet in a chart; the chart that adds it owns it.
[[nodiscard]] ContourLayer* createContourLayer();

}  // namespace zd
