// The XY chart's factories of the box layers: HLOC, candlestick,
// box-whisker and plain boxes. Each enters its layer through addLayer, sets
// it up and hands the series to it as data sets in their fixed order.
#include "axis/axis.h"
#include "xy/box_whisker_layer_impl.h"
#include "xy/candle_stick_layer_impl.h"
#include "xy/hloc_layer_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// The layout's hint for price charts: the x axis gets no margins.
constexpr int32_t kPriceHint = 3;

// What every box layer starts with: entered, flat and not combined.
void startBoxLayer(XYChartImpl& chart, Layer* layer) {
  chart.addLayer(layer);
  layer->setDataCombineMethod(0);
  layer->set3D(0, 0);
}

// What a box layer that is set up gives the chart: the x axis indented
// (items sit inside their slots) unless the caller chose.
void indentXAxis(XYChartImpl& chart) {
  Axis* const x = chart.xAxis();
  if (x && x->getIndent() == -1) x->setIndent(1);
}

// The four series of a box layer, all in one colour.
void addFourDataSets(Layer* layer, DoubleArray a, DoubleArray b, DoubleArray c, DoubleArray d,
                     int32_t color) {
  for (const DoubleArray& data : {a, b, c, d}) layer->addDataSet(data, color, nullptr);
}

// A box-whisker layer with its five series, before its colours are given;
// entered, and dropped again unless the caller keeps it.
BoxWhiskerLayerImpl* newBoxWhiskerLayer(XYChartImpl& chart, EnteredLayer& entered,
                                        DoubleArray boxTop, DoubleArray boxBottom,
                                        DoubleArray maxData, DoubleArray minData,
                                        DoubleArray midData) {
  auto* layer = new BoxWhiskerLayerImpl();
  startBoxLayer(chart, layer);
  entered.hold(layer);
  addFourDataSets(layer, boxTop, boxBottom, maxData, minData, -1);
  layer->addDataSet(midData, -1, nullptr);
  layer->setDataGap(0.2);
  return layer;
}

}  // namespace

HLOCLayer* XYChartImpl::addHLOCLayer2() {
  auto* layer = new HLOCLayerImpl();
  startBoxLayer(*this, layer);
  indentXAxis(*this);
  plotArea_.layerKindHint = kPriceHint;
  return layer;
}

HLOCLayer* XYChartImpl::addHLOCLayerOneCount(int32_t count, const double* highData,
                                             const double* lowData, const double* openData,
                                             const double* closeData, int32_t color) {
  const auto arrayOf = [count](const double* p) { return DoubleArray(p ? count : 0, p); };
  return addHLOCLayer(arrayOf(highData), arrayOf(lowData), arrayOf(openData), arrayOf(closeData),
                      color);
}

HLOCLayer* XYChartImpl::addHLOCLayer(DoubleArray highData, DoubleArray lowData,
                                     DoubleArray openData, DoubleArray closeData, int32_t color) {
  return addHLOCLayer3(highData, lowData, openData, closeData, color, -1, -1, -1.7e308);
}

HLOCLayer* XYChartImpl::addHLOCLayer3(DoubleArray highData, DoubleArray lowData,
                                      DoubleArray openData, DoubleArray closeData,
                                      int32_t upColor, int32_t downColor, int32_t colorMode,
                                      double leadValue) {
  auto* layer = new HLOCLayerImpl();
  startBoxLayer(*this, layer);
  EnteredLayer entered(*this, layer);
  addFourDataSets(layer, highData, lowData, openData, closeData, upColor);
  int32_t method = colorMode;
  if (method == -1) method = downColor == -1 ? 0 : 2;
  if (method != 0) layer->setColorMethod(method, upColor, downColor == -1 ? upColor : downColor,
                                         leadValue);
  entered.keep();
  indentXAxis(*this);
  plotArea_.layerKindHint = kPriceHint;
  return layer;
}

CandleStickLayer* XYChartImpl::addCandleStickLayer(DoubleArray highData, DoubleArray lowData,
                                                   DoubleArray openData, DoubleArray closeData,
                                                   int32_t riseColor, int32_t fallColor,
                                                   int32_t edgeColor) {
  auto* layer = new CandleStickLayerImpl();
  startBoxLayer(*this, layer);
  EnteredLayer entered(*this, layer);
  addFourDataSets(layer, highData, lowData, openData, closeData, -1);
  layer->setDataGap(0.1);
  layer->getDataSet(0)->setDataColor(riseColor, edgeColor);
  layer->getDataSet(1)->setDataColor(fallColor, edgeColor);
  entered.keep();
  indentXAxis(*this);
  plotArea_.layerKindHint = kPriceHint;
  return layer;
}

BoxWhiskerLayer* XYChartImpl::addBoxWhiskerLayer(DoubleArray boxTop, DoubleArray boxBottom,
                                                 DoubleArray maxData, DoubleArray minData,
                                                 DoubleArray midData, int32_t fillColor,
                                                 int32_t whiskerColor, int32_t edgeColor) {
  EnteredLayer entered(*this, nullptr);
  BoxWhiskerLayerImpl* layer =
      newBoxWhiskerLayer(*this, entered, boxTop, boxBottom, maxData, minData, midData);
  layer->getDataSet(0)->setDataColor(fillColor, edgeColor);
  layer->getDataSet(1)->setDataColor(whiskerColor, -1);
  entered.keep();
  indentXAxis(*this);
  return layer;
}

BoxWhiskerLayer* XYChartImpl::addBoxWhiskerLayer2(DoubleArray boxTop, DoubleArray boxBottom,
                                                  DoubleArray maxData, DoubleArray minData,
                                                  DoubleArray midData, IntArray colors,
                                                  StringArray names, double whiskerBrightness) {
  EnteredLayer entered(*this, nullptr);
  BoxWhiskerLayerImpl* layer =
      newBoxWhiskerLayer(*this, entered, boxTop, boxBottom, maxData, minData, midData);
  layer->setBoxColors(colors, names);
  layer->setWhiskerBrightness(whiskerBrightness);
  entered.keep();
  indentXAxis(*this);
  return layer;
}

BoxWhiskerLayer* XYChartImpl::addBoxLayer(DoubleArray boxTop, DoubleArray boxBottom,
                                          int32_t color, const char* name) {
  EnteredLayer entered(*this, nullptr);
  BoxWhiskerLayerImpl* layer = newBoxWhiskerLayer(*this, entered, boxTop, boxBottom,
                                                  DoubleArray(), DoubleArray(), DoubleArray());
  layer->getDataSet(0)->setDataColor(color, -1);
  layer->getDataSet(1)->setDataColor(color, -1);
  layer->getDataSet(0)->setDataName(name);
  entered.keep();
  indentXAxis(*this);
  return layer;
}

}  // namespace zd
