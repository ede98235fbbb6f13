// Laying out an XY chart over large data: four axes (x, x2, y, y2) and ten
// data sets of 100,000 points in two layers, one on each y axis, with x data.
// Measured: handing the data to the layers (copy, trim, NaN check), and the
// layout itself (data pass, range gathering over every layer, auto-scaling of
// the four axes). The layer draws nothing: only the layout is measured.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "axis/axis.h"
#include "xy/layer_impl.h"
#include "xy/xy_chart_impl.h"

namespace {

constexpr int32_t kPoints = 100000;
constexpr int32_t kDataSets = 10;

class QuietLayer : public zd::LayerImpl {
 public:
  void destroy() override { delete this; }
  void draw() override {}
};

struct Data {
  std::vector<double> x;
  std::vector<std::vector<double>> series;
  Data() : x(kPoints), series(kDataSets, std::vector<double>(kPoints)) {
    uint32_t r = 2024;
    for (int32_t i = 0; i < kPoints; ++i) x[static_cast<size_t>(i)] = i * 0.5;
    for (auto& s : series) {
      double v = 0;
      for (auto& value : s) {
        r = r * 1103515245u + 12345u;
        v += static_cast<double>(r >> 16) / 65536.0 - 0.5;
        value = v;
      }
    }
  }
};

zd::XYChartImpl* chartWith(const Data& data) {
  auto* chart = new zd::XYChartImpl();
  chart->setSize(800, 600);
  chart->setPlotArea(60, 40, 680, 500, 0xFFFFFF, -1, -1, 0xCCCCCC, 0xCCCCCC);
  for (int32_t l = 0; l < 2; ++l) {
    auto* layer = new QuietLayer;
    chart->addLayer(layer);
    layer->setDataCombineMethod(0);
    layer->setXData(zd::DoubleArray(kPoints, data.x.data()));
    if (l == 1) layer->setUseYAxis2(true);
    for (int32_t d = l * kDataSets / 2; d < (l + 1) * kDataSets / 2; ++d) {
      layer->addDataSet(zd::DoubleArray(kPoints, data.series[static_cast<size_t>(d)].data()), -1,
                        "series");
    }
  }
  return chart;
}

void BM_XYAddData(benchmark::State& state) {
  const Data data;
  for (auto _ : state) {
    zd::XYChartImpl* chart = chartWith(data);
    benchmark::DoNotOptimize(chart->getLayerCount());
    state.PauseTiming();
    chart->destroy();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPoints * kDataSets);
}
BENCHMARK(BM_XYAddData)->Unit(benchmark::kMillisecond);

void BM_XYLayout(benchmark::State& state) {
  const Data data;
  for (auto _ : state) {
    state.PauseTiming();
    zd::XYChartImpl* chart = chartWith(data);
    state.ResumeTiming();
    chart->layout();
    benchmark::DoNotOptimize(chart->yAxis()->getMaxValue());
    state.PauseTiming();
    chart->destroy();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPoints * kDataSets);
}
BENCHMARK(BM_XYLayout)->Unit(benchmark::kMillisecond);

}  // namespace
