// The XY chart's factories of the layers that paint a field over the plot:
// the vector field, the contour layer and the discrete heat map.
#include <cmath>
#include <vector>

#include "xy/contour_layer.h"
#include "xy/discrete_heat_map_layer_impl.h"
#include "xy/vector_layer_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// The chart scales its axes with no margins for a heat map.
constexpr int32_t kHeatMapHint = 5;
// The axes of a contour layer end at its data.
constexpr int32_t kContourHint = 4;
// Scaled as a scatter chart, unless the arrows run between points.
constexpr int32_t kVectorHint = 2;
constexpr int32_t kLabelsOff = static_cast<int32_t>(0xFF000000u);

// 0, 1, ..., n - 1.
std::vector<double> consecutive(int64_t n) {
  std::vector<double> v(static_cast<size_t>(n > 0 ? n : 0));
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i);
  return v;
}

int64_t divideUp(int64_t a, int64_t b) { return b > 0 ? (a + b - 1) / b : 0; }

}  // namespace

VectorLayer* XYChartImpl::addVectorLayer(DoubleArray xData, DoubleArray yData, DoubleArray lengths,
                                         DoubleArray directions, int32_t lengthScale,
                                         int32_t color, const char* name) {
  auto* layer = new VectorLayerImpl();
  addLayer(layer);
  EnteredLayer entered(*this, layer);
  DataSet* dataSet = layer->addDataSet(yData, -1, name);
  // The data set takes two of the four colours given for it: fill and edge.
  dataSet->setDataColor(color, color);
  if (xData.size() > 0) layer->setXData(xData);
  layer->setVector(lengths, directions, lengthScale);
  entered.keep();
  if (lengthScale != 3) plotArea_.layerKindHint = kVectorHint;
  return layer;
}

ContourLayer* XYChartImpl::addContourLayer(DoubleArray xData, DoubleArray yData,
                                           DoubleArray zData) {
  ContourLayer* layer = createContourLayer();
  addLayer(layer);
  EnteredLayer entered(*this, layer);
  layer->setXData(xData);
  layer->addDataSet(yData, -1, nullptr);
  layer->setZData(zData);
  entered.keep();
  plotArea_.layerKindHint = kContourHint;
  return layer;
}

DiscreteHeatMapLayer* XYChartImpl::addDiscreteHeatMapLayer(DoubleArray xData, DoubleArray yData,
                                                           DoubleArray zData) {
  auto* layer = new DiscreteHeatMapLayerImpl();
  addLayer(layer);
  EnteredLayer entered(*this, layer);
  layer->setDataCombineMethod(0);
  layer->set3D(0, 0);
  const int64_t nz = zData.size();
  std::vector<double> madeX;
  std::vector<double> madeY;
  if (nz > 0) {
    // Missing positions as consecutive integers enough for the z values.
    if (xData.empty() && yData.empty()) {
      madeY = consecutive(static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(nz)))));
      yData = DoubleArray(static_cast<int32_t>(madeY.size()), madeY.data());
    }
    if (xData.empty()) {
      madeX = consecutive(divideUp(nz, yData.size()));
      xData = DoubleArray(static_cast<int32_t>(madeX.size()), madeX.data());
    }
    if (yData.size() <= 1) {
      madeY = consecutive(divideUp(nz, xData.size()));
      yData = DoubleArray(static_cast<int32_t>(madeY.size()), madeY.data());
    }
  }
  DataSet* dataSet = layer->addDataSet(yData, -1, nullptr);
  layer->setXData(xData);
  layer->setZData(zData);
  // Cell labels centred and off until the caller gives them a colour.
  for (TextBox* style : {layer->setDataLabelStyle("", 8, static_cast<int32_t>(0xFFFF0002u), 0),
                         dataSet->setDataLabelStyle("", 8, static_cast<int32_t>(0xFFFF0002u), 0)}) {
    style->setFontColor(kLabelsOff);
    style->setAlignment(5);
  }
  entered.keep();
  plotArea_.layerKindHint = kHeatMapHint;
  return layer;
}

DiscreteHeatMapLayer* XYChartImpl::addDiscreteHeatMapLayer2(DoubleArray zData, int32_t xCount) {
  const int64_t nz = zData.size();
  if (nz == 0) return addDiscreteHeatMapLayer(DoubleArray(), DoubleArray(), DoubleArray());
  int64_t cols = xCount > 0 ? xCount
                            : static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(nz))));
  // More columns than values would only make empty boundaries (and a
  // caller's huge count a huge array): one column per value at most.
  cols = std::min(cols, nz);
  const int64_t rows = nz / cols;
  const std::vector<double> x = consecutive(cols + 1);
  const std::vector<double> y = consecutive(rows + 1);
  return addDiscreteHeatMapLayer(DoubleArray(static_cast<int32_t>(x.size()), x.data()),
                                 DoubleArray(static_cast<int32_t>(y.size()), y.data()), zData);
}

}  // namespace zd
