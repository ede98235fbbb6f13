// PolarLayer: one data series of a polar chart, radii with optional angle
// values, drawn as a line, an area, a spline or arrows with symbols, data
// labels, a legend entry and image-map areas. The kinds' interfaces follow,
// each adding its operations after those of its base. The operations follow
// a fixed order, which the exported CPolarLayer_ functions follow; those
// marked internal are called by the chart.
#pragma once

#include <cstdint>
#include <string>

#include "core/value_array.h"

namespace zd {

class DrawArea;
class FieldTemplate;
class PolarChart;
class TextBox;
class ValueFormatter;

class PolarLayer {
 public:
  // internal: the layer's place in the chart (once, when it is added).
  virtual void attach(int32_t layerIndex, PolarChart* chart, DrawArea* drawArea,
                      ValueFormatter* formatter) = 0;
  virtual ~PolarLayer() = default;

  // The radii (NaN stored as MissingValue), colour and name.
  virtual void setData(DoubleArray data, int32_t color, const char* name) = 0;
  // Point i stands at angle value i until angles are given.
  virtual void setAngles(DoubleArray angles) = 0;
  // -1: a colour derived from the layer colour.
  virtual void setBorderColor(int32_t edgeColor) = 0;
  virtual void setLineWidth(int32_t width) = 0;
  virtual void setDataSymbol2(const char* imageFile) = 0;
  // The surface is not owned: it must outlive the chart's rendering.
  virtual void setDataSymbol3(DrawArea* image) = 0;
  virtual void setDataSymbol(int32_t symbol, int32_t size, int32_t fillColor, int32_t edgeColor,
                             int32_t lineWidth) = 0;
  virtual void setDataSymbol4(IntArray polygon, int32_t size, int32_t fillColor,
                              int32_t edgeColor) = 0;
  virtual void setSymbolOffset(int32_t offsetX, int32_t offsetY) = 0;
  // Symbol sizes per point: type 1 in angular units, 2 in radial units,
  // otherwise pixels.
  virtual void setSymbolScale(DoubleArray zData, int32_t scaleType) = 0;
  // internal: the largest and smallest absolute usable radius (0 and 1e304
  // without one).
  virtual double getMaxRadius() = 0;
  virtual double getMinRadius() = 0;
  // Size of the area of a point without a symbol.
  virtual void setImageMapWidth(int32_t width) = 0;
  // internal: the area of point i into out (room for 8); the count, 0 for
  // none.
  virtual int32_t getAreaCoords(int32_t* out, int32_t i) = 0;
  // Texts held in one buffer of the layer until its next image-map call.
  virtual const char* getImageCoor(int32_t dataItem, int32_t offsetX, int32_t offsetY) = 0;
  virtual const char* getHTMLImageMap(const char* url, const char* queryFormat,
                                      const char* extraAttr, int32_t offsetX,
                                      int32_t offsetY) = 0;
  // Wins over the arguments of getHTMLImageMap; "{disable}" switches the
  // areas off.
  virtual void setHTMLImageMap(const char* url, const char* queryFormat,
                               const char* extraAttr) = 0;
  // Turns the data labels on.
  virtual void setDataLabelFormat(const char* format) = 0;
  virtual TextBox* setDataLabelStyle(const char* font, double fontSize, int32_t fontColor,
                                     double fontAngle) = 0;
  // The label of point i, owned by the layer.
  virtual TextBox* addCustomDataLabel(int32_t i, const char* label, const char* font,
                                      double fontSize, int32_t fontColor, double fontAngle) = 0;
  // internal: the template filled for point i (-1: the legend).
  virtual std::string expandFields(FieldTemplate& templ, int32_t i) = 0;
  virtual void addLegendEntries() = 0;
  virtual void layoutPoints() = 0;
  virtual void draw() = 0;
};

class PolarAreaLayer : public virtual PolarLayer {};

class PolarLineLayer : public virtual PolarLayer {
 public:
  // Also join the last point to the first (the default).
  virtual void setCloseLoop(bool closeLoop) = 0;
  // The segments across skipped points; width -1 (the default) draws none.
  virtual void setGapColor(int32_t lineColor, int32_t lineWidth) = 0;
};

class PolarSplineLineLayer : public virtual PolarLineLayer {
 public:
  // 0 Catmull-Rom, 1 straight; a non-finite tension changes nothing.
  virtual void setTension(double tension) = 0;
};

class PolarSplineAreaLayer : public virtual PolarAreaLayer {
 public:
  virtual void setTension(double tension) = 0;
};

class PolarVectorLayer : public virtual PolarLayer {
 public:
  // Length scale 0: lengths in pixels; 3: end points; others radial units.
  virtual void setVector(DoubleArray lengths, DoubleArray directions, int32_t lengthScale) = 0;
  virtual void setArrowHead2(IntArray polygon) = 0;
  virtual void setArrowHead(int32_t width, int32_t height) = 0;
  virtual void setArrowStem(IntArray polygon) = 0;
  // 2 starts at the point, 5 centred on it, 8 ends at it.
  virtual void setArrowAlignment(int32_t alignment) = 0;
  virtual void setIconSize(int32_t width, int32_t height) = 0;
  virtual void setVectorMargin(double startMargin, double endMargin) = 0;
};

}  // namespace zd
