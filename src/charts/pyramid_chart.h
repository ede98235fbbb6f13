// PyramidChart and PyramidLayer: a list of values as the stacked layers of
// one solid (a pyramid of any number of sides, a cone, or a funnel ending in
// a tube), each layer as tall as its share of the total, seen from any
// elevation, rotation and twist. The operations keep a fixed order, which
// the exported CPyramidChart_ and CPyramidLayer_ functions follow.
#pragma once

#include <cstdint>

#include "chart/base_chart.h"
#include "core/value_array.h"

namespace zd {

class TextBox;

// One layer, owned by its chart until the chart's next setData.
class PyramidLayer {
 public:
  // The label on the layer's face, and those beside the solid; each returns
  // the box for further styling. A null template empties the text, "{skip}"
  // keeps it; a null or "{skip}" font keeps the font; a size below 0 and a
  // colour of -1 keep theirs.
  virtual TextBox* setCenterLabel(const char* label, const char* font, double fontSize,
                                  int32_t fontColor) = 0;
  virtual TextBox* setRightLabel(const char* label, const char* font, double fontSize,
                                 int32_t fontColor) = 0;
  virtual TextBox* setLeftLabel(const char* label, const char* font, double fontSize,
                                int32_t fontColor) = 0;
  // -1 keeps the colour.
  virtual void setColor(int32_t color) = 0;
  // Colour -1 and a negative width keep theirs.
  virtual void setJoinLine(int32_t color, int32_t width) = 0;
  // 0x80000001 keeps a gap; -9999 or less falls back to the chart's.
  virtual void setJoinLineGap(int32_t pyramidGap, int32_t pyramidMargin, int32_t labelGap) = 0;
  // The gap above the layer as a fraction of the height; MissingValue (or a
  // value that is not finite) returns to the chart's gap, 0 or less is 0.
  virtual void setLayerGap(double gap) = 0;
  // Colour -1 and a negative width keep theirs.
  virtual void setLayerBorder(int32_t color, int32_t width) = 0;

  virtual ~PyramidLayer() = default;
};

class PyramidChart : public virtual BaseChart {
 public:
  // The solid's centre, base radius and height in pixels; a radius of 0 or
  // less draws as 1.
  virtual void setPyramidSize(int32_t cx, int32_t cy, int32_t radius, int32_t height) = 0;
  // setPyramidSize, then a circular shape; tube fractions stay as they are.
  virtual void setConeSize(int32_t cx, int32_t cy, int32_t radius, int32_t height) = 0;
  // A cone turned upside down that ends in a tube of tubeRadius (a fraction
  // of the radius) over tubeHeight (a fraction of the height); both are held
  // to [0, 0.999] when drawn.
  virtual void setFunnelSize(int32_t cx, int32_t cy, int32_t radius, int32_t height,
                             double tubeRadius, double tubeHeight) = 0;
  // One layer per value with the matching label (empty when missing or
  // null). NaN, 0 and MissingValue layers take no height.
  virtual void setData(DoubleArray values, StringArray labels) = 0;
  // The chart-wide labels, whose settings every layer's label inherits.
  virtual TextBox* setCenterLabel(const char* label, const char* font, double fontSize,
                                  int32_t fontColor) = 0;
  virtual TextBox* setRightLabel(const char* label, const char* font, double fontSize,
                                 int32_t fontColor) = 0;
  virtual TextBox* setLeftLabel(const char* label, const char* font, double fontSize,
                                int32_t fontColor) = 0;
  // Gaps of the side labels' join lines in pixels: from the solid to the
  // line, beyond the solid's widest point to the line's end, from there to
  // the label. A value below -9998 keeps its gap.
  virtual void setJoinLineGap(int32_t pyramidGap, int32_t pyramidMargin, int32_t labelGap) = 0;
  // 2 or more: a pyramid of that many sides (1024 at most); 1 or less a
  // circular shape (-sides facets below -1, at most 1024; else 120).
  virtual void setPyramidSides(int32_t sides) = 0;
  // Degrees; MissingValue or a value that is not finite keeps its angle.
  virtual void setViewAngle(double elevation, double rotation, double twist) = 0;
  // Shades by a gradient from brightness b on one side to a on the other;
  // each value is kept unless it is finite and 0 or more.
  virtual void setGradientShading(double a, double b) = 0;
  // Shades by lighting; each coefficient is kept unless finite and 0 or more.
  virtual void setLighting(double ambient, double diffuse, double specular, double shininess) = 0;
  virtual void setJoinLine(int32_t color, int32_t width) = 0;
  // The gap between layers as a fraction of the height (0 when not above 0).
  virtual void setLayerGap(double gap) = 0;
  virtual void setLayerBorder(int32_t color, int32_t width) = 0;
  // Null outside the layers.
  virtual PyramidLayer* getLayer(int32_t index) = 0;
};

// A chart of width x height pixels with its background, owned by the
// caller until destroy.
[[nodiscard]] PyramidChart* createPyramidChart(int32_t width, int32_t height, int32_t bgColor,
                                               int32_t edgeColor, int32_t raisedEffect);

}  // namespace zd
