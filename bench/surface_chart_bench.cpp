// Surface charts through the exported C functions, as a caller makes them,
// each made, rendered to PNG in memory and destroyed per iteration:
// - BM_SurfacePNG/n/size/overlays: an n x n grid of a hilly function
//   (n = 100, 300, 1,000) in a chart of 640 x 480 (size 0) or 2000 x 1500
//   (size 1), smooth shading and a colour bar; with overlays (1) also 20
//   contour levels and the axis grid laid on the surface.
// Counters: "cells" per second (time per cell stays about flat when the
// drawing is linear in the cells but for the sort of the cell keys),
// "records" (the lines of the chart's KVG script, counted once outside the
// timing) and "peakMB" (the process's peak resident size after the timed
// runs; run one case per process for a figure of that case alone).
// - BM_SurfaceFullGrid/n/overlays: the full grids of n = 1,000 and 2,000 in
//   the chart of 640 x 480, as large as a surface is drawn, one run each;
//   "usPerCell" is the time of a chart per cell and "bytesPerCell" the
//   process's peak resident size per cell, meaningful with one case per
//   process (--benchmark_filter=BM_SurfaceFullGrid/2000/0).
// - BM_SurfaceKVG/n: the KVG script of an n x n surface (n = 100, 300) in
//   the chart of 640 x 480, the chart drawn once before the timing, so that
//   only the script is written per iteration; "bytes" is its length and
//   "cells" the rate in cells of the surface.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench_fonts.h"
#include "chart_png.h"

#include "zudori/zudori.h"

namespace {

using zd::bench::recordsOf;
using zd::bench::useTestFonts;

constexpr int kNone = static_cast<int>(0xFF000000u);

struct Grid {
  std::vector<double> x, y, z;
};

const Grid& hills(int n) {
  static Grid g;
  if (static_cast<int>(g.x.size()) == n) return g;
  g.x.resize(static_cast<size_t>(n));
  g.y.resize(static_cast<size_t>(n));
  g.z.resize(static_cast<size_t>(n) * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) g.x[static_cast<size_t>(i)] = g.y[static_cast<size_t>(i)] = -3 + 6.0 * i / (n - 1);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double x = g.x[static_cast<size_t>(i)], y = g.y[static_cast<size_t>(j)];
      g.z[static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i)] =
          3 * std::exp(-(x * x + y * y) / 2) * std::cos(x) + std::sin(1.5 * y);
    }
  return g;
}

CSurfaceChart* surface(int n, int width, int height, bool overlays) {
  const Grid& g = hills(n);
  CSurfaceChart* c = CSurfaceChart_create(width, height, 0xFFFFFF, kNone, 0);
  CThreeDChart* t = SurfaceChart2ThreeDChart(c);
  CThreeDChart_setPlotRegion(t, width * 45 / 100, height / 2, width * 45 / 100, width * 45 / 100,
                             height * 40 / 100);
  CThreeDChart_setColorAxis(t, width * 90 / 100, height / 2, 4, height * 6 / 10, 6);
  CSurfaceChart_setData(c, g.x.data(), n, g.y.data(), n, g.z.data(), n * n);
  if (overlays) {
    CAxis_setLinearScale(CThreeDChart_zAxis(t), -1.2, 3.2, 0.22, 0);
    CSurfaceChart_setContourColor(c, 0x000000, -1);
    CSurfaceChart_setSurfaceAxisGrid(c, 0x80FFFFFF, -1, -1, -1);
  }
  return c;
}

// One chart made, rendered to PNG in memory and destroyed.
void renderSurface(int n, int width, int height, bool overlays) {
  CSurfaceChart* c = surface(n, width, height, overlays);
  CBaseChart* b = ThreeDChart2BaseChart(SurfaceChart2ThreeDChart(c));
  (void)zd::bench::renderPng(b);
  CBaseChart_destroy(b);
}

void BM_SurfacePNG(benchmark::State& state) {
  useTestFonts();
  const int n = static_cast<int>(state.range(0));
  const int width = state.range(1) ? 2000 : 640, height = state.range(1) ? 1500 : 480;
  const bool overlays = state.range(2) != 0;
  for (auto _ : state) renderSurface(n, width, height, overlays);
  state.counters["cells"] = benchmark::Counter(static_cast<double>(n - 1) * (n - 1),
                                               benchmark::Counter::kIsIterationInvariantRate);
  // The peak before the KVG script of the record count is written.
  state.counters["peakMB"] = zd::bench::peakRssMegabytes();
  CSurfaceChart* c = surface(n, width, height, overlays);
  CBaseChart* b = ThreeDChart2BaseChart(SurfaceChart2ThreeDChart(c));
  state.counters["records"] = static_cast<double>(recordsOf(b));
  CBaseChart_destroy(b);
}
BENCHMARK(BM_SurfacePNG)
    ->ArgsProduct({{100, 300, 1000}, {0, 1}, {0, 1}})
    ->ArgNames({"n", "size", "overlays"})
    ->Unit(benchmark::kMillisecond);

void BM_SurfaceFullGrid(benchmark::State& state) {
  useTestFonts();
  const int n = static_cast<int>(state.range(0));
  const bool overlays = state.range(1) != 0;
  const double cells = static_cast<double>(n - 1) * (n - 1);
  (void)hills(n);
  for (auto _ : state) renderSurface(n, 640, 480, overlays);
  // Seconds per million cells, printed with an "s": microseconds per cell.
  state.counters["usPerCell"] = benchmark::Counter(
      cells * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bytesPerCell"] = zd::bench::peakRssMegabytes() * 1024.0 * 1024.0 / cells;
}
void BM_SurfaceKVG(benchmark::State& state) {
  useTestFonts();
  const int n = static_cast<int>(state.range(0));
  CSurfaceChart* c = surface(n, 640, 480, false);
  CBaseChart* b = ThreeDChart2BaseChart(SurfaceChart2ThreeDChart(c));
  (void)zd::bench::renderPng(b);
  const char* data = nullptr;
  int length = 0;
  for (auto _ : state) {
    if (!CBaseChart_makeChart2(b, ZD_KVG, &data, &length)) state.SkipWithError("no KVG script");
    benchmark::DoNotOptimize(data);
  }
  state.counters["bytes"] = length;
  state.counters["cells"] = benchmark::Counter(static_cast<double>(n - 1) * (n - 1),
                                               benchmark::Counter::kIsIterationInvariantRate);
  CBaseChart_destroy(b);
}
BENCHMARK(BM_SurfaceKVG)->Arg(100)->Arg(300)->ArgName("n")->Unit(benchmark::kMillisecond);

BENCHMARK(BM_SurfaceFullGrid)
    ->ArgsProduct({{1000, 2000}, {0, 1}})
    ->ArgNames({"n", "overlays"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
