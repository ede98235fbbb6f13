// DataSetImpl: one series of a layer, its styles and its stacked positions.
#include "xy/data_set_impl.h"

#include <cmath>
#include <cstdint>

#include "xy/layer_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd {

// Holds one series' values and styles and works out where each value ends in its layer's stack.
// getPosition reads the sibling data sets through the layer, so index must be this object's place
// in the layer's dataSets, and the data sets of a group must stand next to each other there. Axis
// lookups go through the layer too, while symbol and label settings are passed on to the members
// that keep them.
DataSetImpl::DataSetImpl(LayerImpl* owner, int32_t position, int32_t groupIndex)
    : layer(owner), index(position), group(groupIndex) {
  // Labels start switched off: the black-transparent font colour.
  labelStyle.setFontColor(static_cast<int32_t>(0xFF000000u));
  labelStyle.setAlignment(-1);
}

DataSetImpl::~DataSetImpl() = default;

void DataSetImpl::setData(DoubleArray data) { layer->copyDataArray(values, data); }

double DataSetImpl::getValue(int32_t i) {
  // An index past the end reads as missing, so stacked data sets may differ in length.
  if (i < 0 || static_cast<size_t>(i) >= values.size()) return MissingValue;
  return values[static_cast<size_t>(i)];
}

double DataSetImpl::getPosition(int32_t i) {
  const double v = getValue(i);
  if (v == MissingValue) return MissingValue;
  const auto& sets = layer->dataSets;
  if (layer->combineMethod == 1) {
    // The end of this data set's segment: the values of the same sign below
    // it in its group's stack, 0 counting as positive.
    double p = v;
    // p keeps the sign of v, as only values of that sign are added. With 3, -2 and 5 in one group,
    // the third data set ends at 8 and the second at -2.
    for (int32_t j = index - 1; j >= 0; --j) {
      DataSetImpl& other = *sets[static_cast<size_t>(j)];
      if (other.group != group) break;
      const double w = other.getValue(i);
      if (w == MissingValue) continue;
      if ((w >= 0) == (p >= 0)) p += w;
    }
    return p;
  }
  if (layer->combineMethod == 4) {
    // a sums the magnitudes from the group's bottom up to this data set and k counts them; t and m
    // go on to the group's top. Values 1, -3 and 4 put the second data set at 100 * 4 / 8 = 50.
    double a = std::fabs(v);
    int64_t k = 1;
    for (int32_t j = index - 1; j >= 0; --j) {
      DataSetImpl& other = *sets[static_cast<size_t>(j)];
      if (other.group != group) break;
      const double w = other.getValue(i);
      if (w == MissingValue) continue;
      a += std::fabs(w);
      ++k;
    }
    double t = a;
    int64_t m = k;
    for (size_t j = static_cast<size_t>(index) + 1; j < sets.size(); ++j) {
      DataSetImpl& other = *sets[j];
      if (other.group != group) break;
      const double w = other.getValue(i);
      if (w == MissingValue) continue;
      t += std::fabs(w);
      ++m;
    }
    // m is at least 1, as v itself is present. Three zeros give 33, 66 and 100.
    if (t > 0) return 100 * a / t;
    // Every present value is 0: the data sets share the stack evenly, in
    // whole percent.
    return static_cast<double>(100 * k / m);
  }
  return v;
}

void DataSetImpl::setDataName(const char* text) { name = text ? text : ""; }

void DataSetImpl::setDataColor(int32_t dataColor, int32_t dataEdgeColor) {
  color = dataColor;
  edgeColor = dataEdgeColor;
}

void DataSetImpl::setDataSymbol2(const char* imageFile) { symbol.setImageFile(imageFile); }

void DataSetImpl::setDataSymbol3(DrawArea* image) { symbol.setImage(image); }

void DataSetImpl::setDataSymbol(int32_t shape, int32_t size, int32_t fillColor,
                                int32_t symbolEdgeColor, int32_t symbolLineWidth) {
  symbol.setSizedShape(shape, size, fillColor, symbolEdgeColor, symbolLineWidth);
}

void DataSetImpl::setDataSymbol4(IntArray polygon, int32_t size, int32_t fillColor,
                                 int32_t symbolEdgeColor) {
  // The symbol copies the points, so the caller's array need not outlive the call.
  symbol.setSizedPolygon(polygon.len, polygon.data, size, fillColor, symbolEdgeColor);
}

void DataSetImpl::setSymbolOffset(int32_t dx, int32_t dy) {
  symbolOffsetX = dx;
  symbolOffsetY = dy;
}

void DataSetImpl::setDataLabelFormat(const char* format) {
  labelStyle.setText(format);
  // Only the switched-off colour is replaced; a colour set earlier through setDataLabelStyle
  // stays.
  if (labelStyle.fontColor() == static_cast<int32_t>(0xFF000000u)) {
    labelStyle.setFontColor(static_cast<int32_t>(0xFFFF0002u));
  }
}

TextBox* DataSetImpl::setDataLabelStyle(const char* font, double fontSize, int32_t fontColor,
                                        double fontAngle) {
  labelStyle.setFontStyle(font, 0);
  labelStyle.setFontSize(fontSize, 0);
  labelStyle.setFontColor(fontColor);
  labelStyle.setFontAngle(fontAngle, false);
  // Points into this data set, so it is valid only as long as the data set is.
  return &labelStyle;
}

void DataSetImpl::setUseYAxis2(bool secondary) {
  XYChartImpl* const chart = layer->chart;
  // The axis is looked up now, not when drawing: without a chart null is stored, and getUseYAxis
  // falls back to the layer's axis.
  setUseYAxis(chart ? (secondary ? chart->yAxis2() : chart->yAxis()) : nullptr);
}

Axis* DataSetImpl::getUseYAxis() { return yAxis ? yAxis : layer->layerAxis(); }

}  // namespace zd
