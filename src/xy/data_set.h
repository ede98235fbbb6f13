// DataSet: one series of values of a layer, with its name, colours, data
// symbol, line width, data-label style and y axis. Made and owned by its
// layer (Layer::addDataSet). The operations keep a fixed order, which the
// exported CDataSet_ functions follow.
#pragma once

#include <cstdint>

#include "core/value_array.h"

namespace zd {

class Axis;
class DrawArea;
class TextBox;

class DataSet {
 public:
  // internal: the same as setData.
  virtual void setDataAlias(DoubleArray data) = 0;
  // Copied, trimmed to the chart's window; NaN and infinities become MissingValue.
  virtual void setData(DoubleArray data) = 0;
  // MissingValue outside the data.
  virtual double getValue(int32_t index) = 0;
  // The value as the layer stacks it (stack end, or percentage).
  virtual double getPosition(int32_t index) = 0;
  virtual void setDataName(const char* name) = 0;
  virtual const char* getDataName() = 0;
  // -1: automatic (the chart's next data colour; the layer's border colour).
  virtual void setDataColor(int32_t color, int32_t edgeColor) = 0;
  virtual int32_t getDataColor() = 0;
  virtual void setDataSymbol2(const char* imageFile) = 0;
  // A surface the caller keeps alive.
  virtual void setDataSymbol3(DrawArea* image) = 0;
  virtual void setDataSymbol(int32_t shape, int32_t size, int32_t fillColor, int32_t edgeColor,
                             int32_t lineWidth) = 0;
  virtual void setDataSymbol4(IntArray polygon, int32_t size, int32_t fillColor,
                              int32_t edgeColor) = 0;
  virtual void setSymbolOffset(int32_t dx, int32_t dy) = 0;
  // The layer's legend icon of this data set.
  virtual const char* getLegendIcon() = 0;
  virtual void setLineWidth(int32_t width) = 0;
  // Switches the labels on (palette text colour) when they are off.
  virtual void setDataLabelFormat(const char* format) = 0;
  virtual TextBox* setDataLabelStyle(const char* font, double fontSize, int32_t fontColor,
                                     double fontAngle) = 0;
  virtual void setUseYAxis2(bool secondary) = 0;
  virtual void setUseYAxis(Axis* axis) = 0;
  // Its own, else the layer's, else the chart's primary y axis.
  virtual Axis* getUseYAxis() = 0;

 protected:
  ~DataSet() = default;
};

}  // namespace zd
