// Line charts through the exported C functions, as a caller makes them:
// - an 800 x 600 chart with a title, axis titles, grid, ticks and labels and
//   one series of N points (1,000, 100,000, 1,000,000), made, rendered to PNG
//   in memory and destroyed, per chart; the series is generated once outside
//   the timing;
// - the same chart of a noisy sine with fast line mode off, so that every
//   one of the N points is drawn (100,000 and 1,000,000): a solid band about
//   100 pixels tall, the case where the line painter's speed shows;
// - 1,000 small charts (200 x 150, 10 points) made one after another, timed
//   per chart.
// Memory: "peak_rss_MB" is the process's peak resident size (getrusage
// ru_maxrss) after the benchmark and "rss_growth_MB" how far the benchmark
// raised it from the peak on its first entry (after its data were made; the
// harness enters a benchmark more than once). The peak never falls, so in one
// run the growth of a larger N counts only what it needs beyond the smaller
// ones before it; for the peak of one size alone run it by itself, e.g.
//   line_chart_bench --benchmark_filter='BM_LineChartPNG/1000000$'
// Fonts: the test fonts, through the font search path and their fontconfig
// file.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench_fonts.h"
#include "chart_png.h"

#include "zudori/zudori.h"

namespace {

using zd::bench::renderPng;
using zd::bench::useTestFonts;

constexpr int kNone = static_cast<int>(0xFF000000u);

double peakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

// The peak when a benchmark (by name and size) was first entered.
double peakAtFirstEntry(const char* name, int64_t n) {
  static std::map<std::pair<std::string, int64_t>, double> first;
  return first.try_emplace({name, n}, peakRssMegabytes()).first->second;
}

void reportMemory(benchmark::State& state, double before) {
  const double after = peakRssMegabytes();
  state.counters["peak_rss_MB"] = after;
  state.counters["rss_growth_MB"] = after - before;
}

// A random walk with a slow wave, the same at every run.
const std::vector<double>& series(int32_t n) {
  static std::map<int32_t, std::vector<double>> cache;
  std::vector<double>& v = cache[n];
  if (v.empty()) {
    v.resize(static_cast<size_t>(n));
    uint32_t state = 12345u;
    double walk = 0;
    for (int32_t i = 0; i < n; ++i) {
      state = state * 1103515245u + 12345u;
      walk += (static_cast<double>((state >> 8) & 0xFFFF) / 65536.0 - 0.5);
      v[static_cast<size_t>(i)] = 50 + walk + 10 * std::sin(i * 6.283185307179586 / n * 3);
    }
  }
  return v;
}

CXYChart* lineChart(int width, int height, const std::vector<double>& data, bool decorated) {
  CXYChart* xy = CXYChart_create(width, height, 0xFFFFFF, 0x808080, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  if (decorated) {
    CBaseChart_addTitle(chart, "Sensor readings", "bold", 14, 0x000000, kNone, kNone);
    CXYChart_setPlotArea(xy, 70, 50, width - 110, height - 120, 0xFFFFFF, -1, 0x808080,
                         0xDDDDDD, 0xDDDDDD);
    CAxis_setTitle(CXYChart_xAxis(xy), "Sample", "", 10, 0x000000);
    CAxis_setTitle(CXYChart_yAxis(xy), "Reading", "", 10, 0x000000);
  } else {
    CXYChart_setPlotArea(xy, 30, 10, width - 45, height - 35, 0xFFFFFF, -1, 0x808080, 0xDDDDDD,
                         0xDDDDDD);
  }
  CXYChart_addLineLayer(xy, data.data(), static_cast<int>(data.size()), 0x2060C0, "Series", 0);
  return xy;
}

void BM_LineChartPNG(benchmark::State& state) {
  useTestFonts();
  const std::vector<double>& data = series(static_cast<int32_t>(state.range(0)));
  const double before = peakAtFirstEntry("line", state.range(0));
  for (auto _ : state) {
    CXYChart* xy = lineChart(800, 600, data, true);
    if (!renderPng(xy)) state.SkipWithError("no PNG");
    CBaseChart_destroy(XYChart2BaseChart(xy));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  reportMemory(state, before);
}
BENCHMARK(BM_LineChartPNG)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// x = 100 i / (n - 1), y = 50 + 30 sin(2 pi x / 25) + 20 (r - 0.5), r from a
// 32-bit LCG with seed 12345: at 100,000 points and more a solid band.
const std::pair<std::vector<double>, std::vector<double>>& noisySine(int32_t n) {
  static std::map<int32_t, std::pair<std::vector<double>, std::vector<double>>> cache;
  auto& v = cache[n];
  if (v.first.empty()) {
    uint32_t state = 12345u;
    for (int32_t i = 0; i < n; ++i) {
      state = state * 1664525u + 1013904223u;
      const double x = 100.0 * i / (n - 1);
      v.first.push_back(x);
      v.second.push_back(50 + 30 * std::sin(6.283185307179586 * x / 25) +
                         20 * (state / 4294967296.0 - 0.5));
    }
  }
  return v;
}

void BM_DenseBandPNG(benchmark::State& state) {
  useTestFonts();
  const auto& [x, y] = noisySine(static_cast<int32_t>(state.range(0)));
  const double before = peakAtFirstEntry("band", state.range(0));
  const int n = static_cast<int>(x.size());
  for (auto _ : state) {
    CXYChart* xy = CXYChart_create(800, 600, 0xFFFFFF, kNone, 0);
    CBaseChart_addTitle(XYChart2BaseChart(xy), "Sine and noise", "", 14, 0x000000, kNone, kNone);
    CXYChart_setPlotArea(xy, 80, 50, 690, 490, 0xFFFFFF, -1, 0x000000, 0xDDDDDD, 0xDDDDDD);
    CAxis_setTitle(CXYChart_xAxis(xy), "x (units)", "", 10, 0x000000);
    CAxis_setTitle(CXYChart_yAxis(xy), "y (units)", "", 10, 0x000000);
    CLineLayer* line = CXYChart_addLineLayer(xy, y.data(), n, 0x1F5FBF, "series", 0);
    CLayer_setXData(LineLayer2Layer(line), x.data(), n);
    CLineLayer_setFastLineMode(line, false);
    if (!renderPng(xy)) state.SkipWithError("no PNG");
    CBaseChart_destroy(XYChart2BaseChart(xy));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  reportMemory(state, before);
}
BENCHMARK(BM_DenseBandPNG)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SmallLineCharts(benchmark::State& state) {
  useTestFonts();
  constexpr int32_t kCharts = 1000;
  const std::vector<double>& data = series(10);
  const double before = peakAtFirstEntry("small", 0);
  for (auto _ : state) {
    for (int32_t i = 0; i < kCharts; ++i) {
      CXYChart* xy = lineChart(200, 150, data, false);
      if (!renderPng(xy)) state.SkipWithError("no PNG");
      CBaseChart_destroy(XYChart2BaseChart(xy));
    }
  }
  state.SetItemsProcessed(state.iterations() * kCharts);
  state.counters["per_chart"] = benchmark::Counter(static_cast<double>(state.iterations() * kCharts),
                                                   benchmark::Counter::kIsRate |
                                                       benchmark::Counter::kInvert);
  reportMemory(state, before);
}
BENCHMARK(BM_SmallLineCharts)->Unit(benchmark::kMillisecond);

}  // namespace
