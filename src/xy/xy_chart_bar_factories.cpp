// The XY chart's bar-layer factories: each makes a bar layer, enters it into
// the layer list through addLayer and sets it up through Layer operations.
#include <vector>

#include "axis/axis.h"
#include "xy/bar_layer_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd {

// Builds bar layers along one path: newBarLayer makes the layer, hands it to the chart and sets
// its combine method and depth, the factories given data add their data sets, and indentForBars
// adjusts the x axis last. While data sets go in, an EnteredLayer stands over the layer until keep
// is called. The axis belongs to the whole chart, so these factories touch it only after keep.
BarLayer* XYChartImpl::addBarLayerAlias(DoubleArray data, int32_t color, const char* name,
                                        int32_t depth) {
  return addBarLayer(data, color, name, depth);
}

BarLayer* XYChartImpl::addBarLayer(DoubleArray data, int32_t color, const char* name,
                                   int32_t depth) {
  BarLayer* layer = newBarLayer(0, depth);
  EnteredLayer entered(*this, layer);
  layer->addDataSet(data, color, name);
  entered.keep();
  indentForBars();
  return layer;
}

BarLayer* XYChartImpl::addBarLayer3OneCount(int32_t count, const double* data,
                                            const int32_t* colors, const char* const* names,
                                            int32_t depth) {
  // A null colors or names becomes an empty array, so addBarLayer3 passes -1 or a null name for
  // every value; a non-null one must hold count entries.
  return addBarLayer3({count, data}, colors ? IntArray(count, colors) : IntArray(),
                      names ? StringArray(count, names) : StringArray(), depth);
}

BarLayer* XYChartImpl::addBarLayer3(DoubleArray data, IntArray colors, StringArray names,
                                    int32_t depth) {
  const int32_t n = data.size();
  // One data set per value: all missing but the value at its own index.
  std::vector<double> values(static_cast<size_t>(n), MissingValue);
  BarLayer* layer = newBarLayer(0, depth);
  EnteredLayer entered(*this, layer);
  for (int32_t i = 0; i < n; ++i) {
    // One buffer serves every data set and dies on return, so addDataSet has to take the values
    // during the call. Data 5, 7, 9 gives (5, -, -), (-, 7, -) and (-, -, 9), where - is
    // MissingValue.
    values[static_cast<size_t>(i)] = data[i];
    layer->addDataSet({n, values.data()}, i < colors.size() ? colors[i] : -1,
                      i < names.size() ? names[i] : nullptr);
    values[static_cast<size_t>(i)] = MissingValue;
  }
  entered.keep();
  indentForBars();
  return layer;
}

BarLayer* XYChartImpl::addBarLayer2(int32_t combineMethod, int32_t depth) {
  BarLayer* layer = newBarLayer(combineMethod, depth);
  indentForBars();
  return layer;
}

BarLayer* XYChartImpl::newBarLayer(int32_t combineMethod, int32_t depth) {
  auto* layer = new BarLayerImpl();
  addLayer(layer);
  layer->setDataCombineMethod(combineMethod);
  layer->set3D(depth, 0);
  return layer;
}

void XYChartImpl::indentForBars() {
  // An indent of -1 counts as unset; any other value, 0 included, is left alone.
  if (Axis* axis = xAxis(); axis && axis->getIndent() == -1) axis->setIndent(1);
}

}  // namespace zd
