// The XY chart's factories of the area and curve layers (area, trend,
// spline, step line, the fill between lines): each makes its layer kind and enters it into the
// layer list through addLayer.
#include "xy/area_layer_impl.h"
#include "xy/inter_line_layer_impl.h"
#include "xy/spline_layer_impl.h"
#include "xy/step_line_layer_impl.h"
#include "xy/trend_layer_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd {

// Builds the area, trend, spline, step-line and inter-line layers, each entered into the chart
// before any data set is added. The factories that add data put an EnteredLayer over the layer and
// call keep as the last step before returning it, so an exception on the way leaves keep uncalled.
// Two of them delegate: addAreaLayer starts from addAreaLayer2, and addTrendLayer hands everything
// to addTrendLayer2.
AreaLayer* XYChartImpl::addAreaLayerAlias(DoubleArray data, int32_t color, const char* name,
                                          int32_t depth) {
  return addAreaLayer(data, color, name, depth);
}

AreaLayer* XYChartImpl::addAreaLayer(DoubleArray data, int32_t color, const char* name,
                                     int32_t depth) {
  // addAreaLayer2 has already entered the layer, so addLayer must not be called for it again here.
  AreaLayer* layer = addAreaLayer2(0, depth);
  EnteredLayer entered(*this, layer);
  layer->addDataSet(data, color, name);
  entered.keep();
  return layer;
}

AreaLayer* XYChartImpl::addAreaLayer2(int32_t combineMethod, int32_t depth) {
  auto* layer = new AreaLayerImpl();
  addLayer(layer);
  layer->setDataCombineMethod(combineMethod);
  layer->set3D(depth, 0);
  return layer;
}

TrendLayer* XYChartImpl::addTrendLayer(DoubleArray data, int32_t color, const char* name,
                                       int32_t depth) {
  // The empty x array makes addTrendLayer2 skip setXData, so the layer keeps the x positions it
  // has by default.
  return addTrendLayer2(DoubleArray(), data, color, name, depth);
}

TrendLayer* XYChartImpl::addTrendLayer2(DoubleArray xData, DoubleArray yData, int32_t color,
                                        const char* name, int32_t depth) {
  auto* layer = new TrendLayerImpl();
  addLayer(layer);
  EnteredLayer entered(*this, layer);
  layer->addDataSet(yData, color, name);
  if (xData.size() > 0) layer->setXData(xData);
  layer->set3D(depth, 0);
  entered.keep();
  return layer;
}

SplineLayer* XYChartImpl::addSplineLayer(DoubleArray data, int32_t color, const char* name) {
  auto* layer = new SplineLayerImpl();
  addLayer(layer);
  EnteredLayer entered(*this, layer);
  // Empty data gives a layer with no data set at all, whereas addAreaLayer and addTrendLayer2 call
  // addDataSet even then.
  if (data.size() > 0) layer->addDataSet(data, color, name);
  entered.keep();
  return layer;
}

StepLineLayer* XYChartImpl::addStepLineLayer(DoubleArray data, int32_t color, const char* name) {
  auto* layer = new StepLineLayerImpl();
  addLayer(layer);
  EnteredLayer entered(*this, layer);
  if (data.size() > 0) layer->addDataSet(data, color, name);
  entered.keep();
  return layer;
}

InterLineLayer* XYChartImpl::addInterLineLayer(LineObj* line1, LineObj* line2, int32_t color12,
                                               int32_t color21) {
  // The constructor takes the whole setup and nothing after addLayer can fail, so no EnteredLayer
  // is needed; a color21 of -1 is passed on unchanged.
  auto* layer = new InterLineLayerImpl(line1, line2, color12, color21);
  addLayer(layer);
  return layer;
}

}  // namespace zd
