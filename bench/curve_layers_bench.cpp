// Curve, area and trend layers through the exported C functions, each an
// 800 x 600 chart made, rendered to PNG in memory and destroyed per chart:
// - a spline of 100,000 points, fast line mode on and off, beside the line
//   layer with the same points;
// - a stacked area of 5 x N points (10,000 and 100,000);
// - a trend layer with a confidence and a prediction band over N points
//   (1,000, 10,000, 100,000).
// The series are generated once outside the timing. Fonts: the test fonts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "bench_fonts.h"
#include "chart_png.h"

#include "zudori/zudori.h"

namespace {

using zd::bench::renderPng;
using zd::bench::useTestFonts;

constexpr int kNone = static_cast<int>(0xFF000000u);

// A random walk with a slow wave, the same at every run.
const std::vector<double>& series(int32_t n, uint32_t seed = 12345u) {
  static std::map<std::pair<int32_t, uint32_t>, std::vector<double>> cache;
  std::vector<double>& v = cache[{n, seed}];
  if (v.empty()) {
    uint32_t state = seed;
    double walk = 50;
    for (int32_t i = 0; i < n; ++i) {
      state = state * 1664525u + 1013904223u;
      walk += ((state >> 8) & 0xFFFF) / 32768.0 - 1.0;
      v.push_back(walk + 10 * std::sin(i * 0.001));
    }
  }
  return v;
}

CXYChart* newChart(const char* title) {
  CXYChart* xy = CXYChart_create(800, 600, 0xFFFFFF, -1, 0);
  CBaseChart_addTitle(XYChart2BaseChart(xy), title, "", 12, 0, kNone, kNone);
  CXYChart_setPlotArea(xy, 60, 50, 700, 500, 0xFFFFFF, -1, -1, 0xDDDDDD, 0xDDDDDD);
  return xy;
}

// kind 0: line layer, 1: spline layer; range(1): fast line mode.
void BM_SplineVsLine(benchmark::State& state) {
  useTestFonts();
  const auto n = static_cast<int32_t>(state.range(0));
  const bool spline = state.range(1) != 0;
  const bool fast = state.range(2) != 0;
  const std::vector<double>& v = series(n);
  for (auto _ : state) {
    CXYChart* xy = newChart("Curve");
    CLineLayer* line = nullptr;
    if (spline) {
      line = SplineLayer2LineLayer(CXYChart_addSplineLayer(xy, v.data(), n, 0x2060C0, "s"));
    } else {
      line = CXYChart_addLineLayer(xy, v.data(), n, 0x2060C0, "s", 0);
    }
    CLineLayer_setFastLineMode(line, fast);
    benchmark::DoNotOptimize(renderPng(xy));
    CBaseChart_destroy(XYChart2BaseChart(xy));
  }
}
BENCHMARK(BM_SplineVsLine)
    ->ArgNames({"n", "spline", "fast"})
    ->Args({100000, 0, 1})
    ->Args({100000, 1, 1})
    ->Args({100000, 0, 0})
    ->Args({100000, 1, 0})
    ->Unit(benchmark::kMillisecond);

void BM_StackedArea(benchmark::State& state) {
  useTestFonts();
  const auto n = static_cast<int32_t>(state.range(0));
  for (int k = 0; k < 5; ++k) (void)series(n, 100u + static_cast<uint32_t>(k));
  for (auto _ : state) {
    CXYChart* xy = newChart("Stacked area");
    CAreaLayer* area = CXYChart_addAreaLayer2(xy, 1, 0);
    for (int k = 0; k < 5; ++k) {
      const std::vector<double>& v = series(n, 100u + static_cast<uint32_t>(k));
      CLayer_addDataSet(AreaLayer2Layer(area), v.data(), n, -1, "");
    }
    benchmark::DoNotOptimize(renderPng(xy));
    CBaseChart_destroy(XYChart2BaseChart(xy));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_StackedArea)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TrendBands(benchmark::State& state) {
  useTestFonts();
  const auto n = static_cast<int32_t>(state.range(0));
  const std::vector<double>& v = series(n);
  for (auto _ : state) {
    CXYChart* xy = newChart("Trend");
    CXYChart_addScatterLayer(xy, nullptr, 0, v.data(), n, "", 7, 5, 0x2060C0, 0x2060C0);
    CTrendLayer* trend = CXYChart_addTrendLayer(xy, v.data(), n, 0xC03030, "t", 0);
    CTrendLayer_addConfidenceBand(trend, 0.95, 0x80FF8080, kNone, 0, -1, -1, -1);
    CTrendLayer_addPredictionBand(trend, 0.95, 0xC08080FF, 0x8080C0, 1, -1, -1, -1);
    benchmark::DoNotOptimize(renderPng(xy));
    CBaseChart_destroy(XYChart2BaseChart(xy));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_TrendBands)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
