// Data labels on the layers that write one per item, through the exported C
// functions, each chart made, rendered to PNG in memory and destroyed per
// iteration:
// - BM_BarLabels/N/L: an 800 x 600 bar layer of N values (N = 100,000),
//   with L = 1 each bar labelled "{value}", L = 0 without labels;
// - BM_HeatMapLabels/S/L: an S x S discrete heat map (S = 500, 1,000) with
//   L = 1 each cell labelled with its z value, L = 0 without labels;
// - BM_PolarSplineAreaLabels/N/L: an 800 x 800 polar spline area of N
//   points (N = 10,000) on an angular axis that, with L = 1, carries one
//   label per point; the default grid is a polygon through every label's
//   direction, so each label also brings a background band, a spoke and a
//   side of every grid ring;
// - BM_PolarRoundGridLabels/N/L: the same chart on a round grid without
//   spokes, where a label brings only itself.
// Counters: "items" (labels written, or that would be), "heldBytesPerItem"
// (heap the chart holds once rendered, per item: what it keeps beyond the
// picture) and "peakHeapBytesPerItem" (the highest heap reached while it is
// made and rendered, per item); both are measured on one extra chart outside
// the timing. The time per label is the difference of the L = 1 and L = 0
// times over N. Peak RSS is the process's: run one case per process
// (--benchmark_filter) to read it as the case's own.
// Fonts: the test fonts, through the font search path and their fontconfig
// file.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "bench_fonts.h"
#include "chart_png.h"

#include "zudori/zudori.h"

namespace {

using zd::bench::heapInUse;
using zd::bench::peakRssMegabytes;
using zd::bench::renderPng;
using zd::bench::useTestFonts;

constexpr int kNone = static_cast<int>(0xFF000000u);

// Samples the heap in use every millisecond while a chart is made and
// rendered; the highest sample is a lower bound of its peak.
class HeapPeak {
 public:
  HeapPeak() : peak_(heapInUse()), sampler_([this] {
    while (!stop_.load()) {
      const int64_t now = heapInUse();
      if (now > peak_.load()) peak_.store(now);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }) {}
  int64_t stop() {
    stop_.store(true);
    sampler_.join();
    const int64_t now = heapInUse();
    return now > peak_.load() ? now : peak_.load();
  }

 private:
  std::atomic<int64_t> peak_;
  std::atomic<bool> stop_{false};
  std::thread sampler_;
};

// Values from 10 to 90, the same at every run.
std::vector<double> values(int32_t n, uint32_t seed) {
  std::vector<double> v(static_cast<size_t>(n));
  for (auto& x : v) {
    seed = seed * 1103515245u + 12345u;
    x = 10 + 80 * static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
  }
  return v;
}

CBaseChart* barChart(int32_t n, bool labelled) {
  const std::vector<double> v = values(n, 3);
  CXYChart* xy = CXYChart_create(800, 600, 0xFFFFFF, kNone, 0);
  CXYChart_setPlotArea(xy, 60, 30, 700, 520, 0xFFFFFF, -1, kNone, kNone, kNone);
  CLayer* layer = BarLayer2Layer(CXYChart_addBarLayer(xy, v.data(), n, 0x3060C0, "bars", 0));
  if (labelled) CLayer_setDataLabelFormat(layer, "{value}");
  return XYChart2BaseChart(xy);
}

CBaseChart* heatMapChart(int32_t side, bool labelled) {
  std::vector<double> z(static_cast<size_t>(side) * static_cast<size_t>(side));
  for (size_t i = 0; i < z.size(); ++i) z[i] = static_cast<double>(i % 97);
  CXYChart* xy = CXYChart_create(800, 600, 0xFFFFFF, kNone, 0);
  CXYChart_setPlotArea(xy, 60, 30, 600, 520, 0xFFFFFF, -1, kNone, kNone, kNone);
  CDiscreteHeatMapLayer* layer =
      CXYChart_addDiscreteHeatMapLayer2(xy, z.data(), static_cast<int>(z.size()), side);
  if (labelled) CLayer_setDataLabelFormat(DiscreteHeatMapLayer2Layer(layer), "{z}");
  return XYChart2BaseChart(xy);
}

CBaseChart* polarChartOn(int32_t n, bool labelled, bool polygonGrid) {
  const std::vector<double> r = values(n, 5);
  CPolarChart* polar = CPolarChart_create(800, 800, 0xFFFFFF, kNone, 0);
  CPolarChart_setPlotArea(polar, 400, 400, 340, 0xF8F8FF, 0x404040, 1);
  if (!polygonGrid) {
    CPolarChart_setGridStyle(polar, false, false);
    CPolarChart_setGridColor(polar, kNone, 1, static_cast<int>(0x80000000u), 1);
  }
  if (labelled) {
    std::vector<std::string> names(static_cast<size_t>(n));
    std::vector<const char*> labels(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      names[static_cast<size_t>(i)] = "P" + std::to_string(i);
      labels[static_cast<size_t>(i)] = names[static_cast<size_t>(i)].c_str();
    }
    CAngularAxis_setLabels(CPolarChart_angularAxis(polar), labels.data(), n);
  }
  CPolarChart_addSplineAreaLayer(polar, r.data(), n, 0x80306090, "area");
  return PolarChart2BaseChart(polar);
}

CBaseChart* polarChart(int32_t n, bool labelled) { return polarChartOn(n, labelled, true); }
CBaseChart* polarRoundGridChart(int32_t n, bool labelled) {
  return polarChartOn(n, labelled, false);
}

template <typename Make>
void run(benchmark::State& state, Make make, int64_t items) {
  useTestFonts();
  const int32_t size = static_cast<int32_t>(state.range(0));
  const bool labelled = state.range(1) != 0;
  for (auto _ : state) {
    CBaseChart* chart = make(size, labelled);
    if (!renderPng(chart)) state.SkipWithError("no PNG");
    CBaseChart_destroy(chart);
  }
  malloc_trim(0);
  const int64_t before = heapInUse();
  HeapPeak peak;
  CBaseChart* chart = make(size, labelled);
  renderPng(chart);
  const int64_t held = heapInUse() - before;
  const int64_t highest = peak.stop() - before;
  CBaseChart_destroy(chart);
  const double perItem = static_cast<double>(items);
  state.counters["items"] = perItem;
  state.counters["heldBytesPerItem"] = static_cast<double>(held) / perItem;
  state.counters["peakHeapBytesPerItem"] = static_cast<double>(highest) / perItem;
  state.counters["peakRssMB"] = peakRssMegabytes();
}

void BM_BarLabels(benchmark::State& state) {
  run(state, barChart, state.range(0));
}
BENCHMARK(BM_BarLabels)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

void BM_HeatMapLabels(benchmark::State& state) {
  run(state, heatMapChart, state.range(0) * state.range(0));
}
BENCHMARK(BM_HeatMapLabels)
    ->Args({500, 0})
    ->Args({500, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_PolarSplineAreaLabels(benchmark::State& state) {
  run(state, polarChart, state.range(0));
}
BENCHMARK(BM_PolarSplineAreaLabels)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_PolarRoundGridLabels(benchmark::State& state) {
  run(state, polarRoundGridChart, state.range(0));
}
BENCHMARK(BM_PolarRoundGridLabels)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
