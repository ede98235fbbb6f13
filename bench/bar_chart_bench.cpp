// Bar charts through the exported C functions, as a caller makes them:
// - a clustered bar chart, 800 x 600, three series over twelve months side
//   by side with a legend, title and axis titles, made, rendered to PNG in
//   memory and destroyed, per chart;
// - stacked bars of N positions (10,000 and 20,000) by five data sets with
//   an aggregate label above each bar, per chart: twice the bars should take
//   at most 2.2 times the time;
// - N 3D cylinders (1,000 and 2,000), per chart, the same way.
// Fonts: the test fonts, through the font search path and their fontconfig
// file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "bench_fonts.h"

#include "zudori/zudori.h"

namespace {

using zd::bench::useTestFonts;

constexpr int kNone = static_cast<int>(0xFF000000u);

// Values from 10 to 90, the same at every run.
const std::vector<double>& values(int32_t n, uint32_t seed) {
  static std::map<std::pair<int32_t, uint32_t>, std::vector<double>> cache;
  std::vector<double>& v = cache[{n, seed}];
  if (v.empty()) {
    v.resize(static_cast<size_t>(n));
    uint32_t state = seed;
    for (int32_t i = 0; i < n; ++i) {
      state = state * 1103515245u + 12345u;
      v[static_cast<size_t>(i)] = 10 + 80 * static_cast<double>((state >> 8) & 0xFFFF) / 65536.0;
    }
  }
  return v;
}

bool renderPng(CXYChart* xy) {
  const char* png = nullptr;
  int length = 0;
  const bool ok = CBaseChart_makeChart2(XYChart2BaseChart(xy), 0, &png, &length);
  benchmark::DoNotOptimize(png);
  return ok && length > 0;
}

CXYChart* frame(const char* title) {
  CXYChart* xy = CXYChart_create(800, 600, 0xFFFFFF, 0x808080, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_addTitle(chart, title, "bold", 14, 0x000000, kNone, kNone);
  CXYChart_setPlotArea(xy, 70, 80, 690, 450, 0xFFFFFF, -1, 0x808080, 0xDDDDDD, kNone);
  CAxis_setTitle(CXYChart_xAxis(xy), "Month", "", 10, 0x000000);
  CAxis_setTitle(CXYChart_yAxis(xy), "Units", "", 10, 0x000000);
  return xy;
}

// The chart of the peer comparison: three series by twelve months.
CXYChart* clusteredChart() {
  static const char* months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  CXYChart* xy = frame("Sales by month and region");
  CBaseChart_addLegend(XYChart2BaseChart(xy), 70, 40, false, "", 10);
  CAxis_setLabels(CXYChart_xAxis(xy), months, 12);
  CLayer* layer = BarLayer2Layer(CXYChart_addBarLayer2(xy, 3, 0));
  CLayer_addDataSet(layer, values(12, 1).data(), 12, 0x2F6DB5, "North");
  CLayer_addDataSet(layer, values(12, 2).data(), 12, 0xE08A2E, "South");
  CLayer_addDataSet(layer, values(12, 3).data(), 12, 0x4BA35A, "West");
  return xy;
}

void BM_ClusteredBarPNG(benchmark::State& state) {
  useTestFonts();
  for (auto _ : state) {
    CXYChart* xy = clusteredChart();
    if (!renderPng(xy)) state.SkipWithError("no PNG");
    CBaseChart_destroy(XYChart2BaseChart(xy));
  }
}
BENCHMARK(BM_ClusteredBarPNG)->Unit(benchmark::kMillisecond);

void BM_StackedBarsWithTotals(benchmark::State& state) {
  useTestFonts();
  const auto n = static_cast<int32_t>(state.range(0));
  for (uint32_t s = 1; s <= 5; ++s) (void)values(n, s);
  for (auto _ : state) {
    CXYChart* xy = frame("Stacked");
    CLayer* layer = BarLayer2Layer(CXYChart_addBarLayer2(xy, 1, 0));
    for (uint32_t s = 1; s <= 5; ++s)
      CLayer_addDataSet(layer, values(n, s).data(), n, -1, nullptr);
    CLayer_setAggregateLabelStyle(layer, "", 6, 0x000000, 0);
    if (!renderPng(xy)) state.SkipWithError("no PNG");
    CBaseChart_destroy(XYChart2BaseChart(xy));
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StackedBarsWithTotals)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_Cylinders3D(benchmark::State& state) {
  useTestFonts();
  const auto n = static_cast<int32_t>(state.range(0));
  (void)values(n, 7);
  for (auto _ : state) {
    CXYChart* xy = frame("Cylinders");
    CBarLayer* bars = CXYChart_addBarLayer(xy, values(n, 7).data(), n, 0x2F6DB5, "", 8);
    CBarLayer_setBarShape(bars, 7, -1, -1);
    if (!renderPng(xy)) state.SkipWithError("no PNG");
    CBaseChart_destroy(XYChart2BaseChart(xy));
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Cylinders3D)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
