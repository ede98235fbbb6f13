// DataSetImpl: one data series of a layer. The layer kinds read its fields
// directly when they draw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/text_box_impl.h"
#include "core/value_array.h"
#include "xy/data_set.h"
#include "xy/data_symbol.h"

namespace zd {

class JsonWriter;
class LayerImpl;

class DataSetImpl final : public DataSet {
 public:
  DataSetImpl(LayerImpl* layer, int32_t index, int32_t group);
  DataSetImpl(const DataSetImpl&) = delete;
  DataSetImpl& operator=(const DataSetImpl&) = delete;
  ~DataSetImpl();

  // --- DataSet -------------------------------------------------------------
  void setDataAlias(DoubleArray data) override { setData(data); }
  void setData(DoubleArray data) override;
  double getValue(int32_t index) override;
  double getPosition(int32_t index) override;
  void setDataName(const char* name) override;
  const char* getDataName() override { return name.c_str(); }
  void setDataColor(int32_t color, int32_t edgeColor) override;
  int32_t getDataColor() override { return color; }
  void setDataSymbol2(const char* imageFile) override;
  void setDataSymbol3(DrawArea* image) override;
  void setDataSymbol(int32_t shape, int32_t size, int32_t fillColor, int32_t edgeColor,
                     int32_t lineWidth) override;
  void setDataSymbol4(IntArray polygon, int32_t size, int32_t fillColor,
                      int32_t edgeColor) override;
  void setSymbolOffset(int32_t dx, int32_t dy) override;
  const char* getLegendIcon() override;
  void setLineWidth(int32_t width) override { lineWidth = width; }
  void setDataLabelFormat(const char* format) override;
  TextBox* setDataLabelStyle(const char* font, double fontSize, int32_t fontColor,
                             double fontAngle) override;
  void setUseYAxis2(bool secondary) override;
  void setUseYAxis(Axis* axis) override { yAxis = axis; }
  Axis* getUseYAxis() override;

  // --- for the layer ---------------------------------------------------------
  void setSourceName(const char* text) { sourceName = text ? text : ""; }
  // The data set's entry of the viewer chart model: all values when
  // positions is null, else the values at the first count positions (a
  // position beyond the values is written as null).
  void writeJsChartModel(JsonWriter* writer, int32_t count, const int32_t* positions);

  LayerImpl* layer;  // owner, not owned
  int32_t index;
  int32_t group;
  std::string name;
  std::vector<double> values;
  std::string sourceName;
  int32_t color = -1;
  int32_t edgeColor = -1;
  Axis* yAxis = nullptr;  // not owned
  TextBoxImpl labelStyle;
  int32_t lineWidth = -1;
  DataSymbol symbol;
  int32_t symbolOffsetX = 0;
  int32_t symbolOffsetY = 0;
  std::string legendIcon;
};

}  // namespace zd
