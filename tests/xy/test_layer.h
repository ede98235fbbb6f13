// A minimal layer kind for the tests of the XY chart: it paints a 3 x 3
// square at every present data point through the chart's surface and counts
// the passes the chart runs on it; and a chart that ends with its holder.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "xy/layer_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd::test {

class TestLayer : public LayerImpl {
 public:
  void destroy() override { delete this; }

  // One square per present value, in the data set's colour (black while it
  // is still automatic), centred on the point's pixel; the layer frame is
  // turned back to the chart's orientation when the axes are swapped.
  void draw() override {
    ++drawCalls;
    if (!drawArea) return;
    for (const auto& ds : dataSets) {
      const int32_t c = ds->color == -1 ? 0x000000 : ds->color;
      const int32_t count = static_cast<int32_t>(ds->values.size());
      for (int32_t i = 0; i < count; ++i) {
        const double v = getValue(ds->index, i);
        const double x = getXPosition(i);
        if (v == MissingValue || x == MissingValue) continue;
        int32_t px = clampToRange(xValueToPixel(x) + 0.5, -1073741823, 1073741823);
        int32_t py = clampToRange(yValueToPixel(v, dataSetAxis(*ds)) + 0.5, -1073741823,
                                  1073741823);
        if (swapXY) {
          const int32_t t = px;
          px = py;
          py = t;
        }
        drawArea->rect(px - 1, py - 1, px + 1, py + 1, c, c, 0);
      }
    }
  }

  void prepareSymbols() override {
    ++prepareSymbolsCalls;
    LayerImpl::prepareSymbols();
  }
  void renderSymbols() override {
    ++renderSymbolsCalls;
    LayerImpl::renderSymbols();
  }
  void prepareData(int32_t xPixels) override {
    ++prepareDataCalls;
    lastXPixels = xPixels;
    LayerImpl::prepareData(xPixels);
  }
  void paintOverlay() override { ++paintOverlayCalls; }

  int32_t drawCalls = 0;
  int32_t prepareSymbolsCalls = 0;
  int32_t renderSymbolsCalls = 0;
  int32_t prepareDataCalls = 0;
  int32_t paintOverlayCalls = 0;
  int32_t lastXPixels = -1;
};

// A new TestLayer added to chart; the chart owns it.
inline TestLayer* addTestLayer(XYChartImpl* chart) {
  auto* layer = new TestLayer;
  chart->addLayer(layer);
  return layer;
}

// A chart that ends with its holder, together with the layers it owns.
struct ChartHolder {
  XYChartImpl* c = new XYChartImpl();
  ChartHolder() = default;
  ChartHolder(const ChartHolder&) = delete;
  ChartHolder& operator=(const ChartHolder&) = delete;
  ~ChartHolder() { c->destroy(); }
  XYChartImpl* operator->() const { return c; }
};

// An owning pointer to a chart that ends it through destroy.
struct ChartDeleter {
  void operator()(XYChartImpl* c) const { c->destroy(); }
};
using ChartPtr = std::unique_ptr<XYChartImpl, ChartDeleter>;

// The values of v as the array the layers take (v must outlive the call).
inline DoubleArray arr(const std::vector<double>& v) {
  return DoubleArray(static_cast<int32_t>(v.size()), v.data());
}

}  // namespace zd::test
