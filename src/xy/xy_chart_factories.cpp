// The XY chart's layer factories: each makes its layer kind, enters it into
// the layer list through addLayer and sets it up through Layer operations.
// A factory whose setup fails drops the layer again (EnteredLayer) and
// changes the chart's own settings only once the layer is set up.
#include "xy/line_layer_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// The layout's hint for a chart of scatter layers: no margins on the x axis.
constexpr int32_t kScatterHint = 1;

}  // namespace

LineLayer* XYChartImpl::addLineLayerAlias(DoubleArray data, int32_t color, const char* name,
                                          int32_t depth) {
  return addLineLayer(data, color, name, depth);
}

LineLayer* XYChartImpl::addLineLayer(DoubleArray data, int32_t color, const char* name,
                                     int32_t depth) {
  LineLayer* layer = addLineLayer2(0, depth);
  EnteredLayer entered(*this, layer);
  layer->addDataSet(data, color, name);
  entered.keep();
  return layer;
}

LineLayer* XYChartImpl::addLineLayer2(int32_t combineMethod, int32_t depth) {
  auto* layer = new LineLayerImpl();
  addLayer(layer);
  layer->setDataCombineMethod(combineMethod);
  layer->set3D(depth, 0);
  return layer;
}

LineLayer* XYChartImpl::addLineLayer3(DataAccelerator* accelerator, const char* id, int32_t color,
                                      const char* name) {
  LineLayer* layer = addLineLayer2(0, 0);
  EnteredLayer entered(*this, layer);
  layer->addAcceleratedDataSet(accelerator, id, color, name);
  entered.keep();
  return layer;
}

LineLayer* XYChartImpl::addScatterLayer(DoubleArray xData, DoubleArray yData, const char* name,
                                        int32_t symbol, int32_t symbolSize, int32_t fillColor,
                                        int32_t edgeColor) {
  LineLayer* layer = addLineLayer2(0, 0);
  EnteredLayer entered(*this, layer);
  if (xData.size() > 0) layer->setXData(xData);
  DataSet* dataSet = layer->addDataSet(yData, fillColor, name);
  dataSet->setDataSymbol(symbol, symbolSize, -1, edgeColor, 1);
  layer->setLineWidth(0);
  layer->setImageMapWidth(0);
  entered.keep();
  plotArea_.layerKindHint = kScatterHint;
  return layer;
}

}  // namespace zd
