// 3D scatter charts and the empty 3D box through the exported C functions,
// each made, rendered to PNG in memory and destroyed per iteration:
// - BM_ThreeDScatter/N: an 800 x 600 scatter of N points (10,000; 100,000;
//   1,000,000) in two groups of N / 2, both with drop lines; the points are
//   sorted twice (by depth, and the drop lines by their feet), so the time
//   should grow no faster than N log N; items are points;
// - BM_EmptyBox and BM_XYChartSameSize: the 640 x 480 box with its walls,
//   grids and three axes beside an XY chart of that size with its axes and
//   grid, to compare the two.
// Memory: "peak_rss_MB" is the process's peak resident size after the
// benchmark; run one size alone for its own peak, e.g.
//   threed_bench --benchmark_filter='BM_ThreeDScatter/1000000$'
// Fonts: the test fonts, through the font search path and their fontconfig
// file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench_fonts.h"
#include "chart_png.h"

#include "zudori/zudori.h"

namespace {

using zd::bench::peakRssMegabytes;
using zd::bench::renderPng;
using zd::bench::useTestFonts;

constexpr int kNone = static_cast<int>(0xFF000000u);

// Points from a 32-bit LCG: a cloud in [0, 100]^2 x [0, 50].
struct Cloud {
  std::vector<double> x, y, z;
  Cloud(size_t n, uint32_t seed) : x(n), y(n), z(n) {
    uint32_t s = seed;
    auto next = [&s] {
      s = s * 1664525u + 1013904223u;
      return static_cast<double>(s >> 8) / 16777216.0;
    };
    for (size_t i = 0; i < n; ++i) {
      x[i] = 100 * next();
      y[i] = 100 * next();
      z[i] = 25 + 20 * std::sin(x[i] / 15) * std::cos(y[i] / 20) + 5 * next();
    }
  }
};

void BM_ThreeDScatter(benchmark::State& state) {
  useTestFonts();
  const auto n = static_cast<size_t>(state.range(0));
  const Cloud a(n / 2, 12345), b(n - n / 2, 54321);
  for (auto _ : state) {
    CThreeDScatterChart* s = CThreeDScatterChart_create(800, 600, 0xFFFFFF, kNone, 0);
    CThreeDChart* c = ThreeDScatterChart2ThreeDChart(s);
    CThreeDChart_setPlotRegion(c, 400, 300, 360, 360, 270);
    const auto len = static_cast<int>(a.x.size());
    CThreeDScatterGroup* g1 = CThreeDScatterChart_addScatterGroup(
        s, a.x.data(), len, a.y.data(), len, a.z.data(), len, "A", 7, 5, 0x3060D0, kNone);
    CThreeDScatterGroup_setDropLine(g1, 0xA0B0D0, 1);
    const auto len2 = static_cast<int>(b.x.size());
    CThreeDScatterGroup* g2 = CThreeDScatterChart_addScatterGroup(
        s, b.x.data(), len2, b.y.data(), len2, b.z.data(), len2, "B", 7, 5, 0xD06030, kNone);
    CThreeDScatterGroup_setDropLine(g2, 0xD0B0A0, 1);
    if (!renderPng(ThreeDChart2BaseChart(c))) state.SkipWithError("no PNG");
    CBaseChart_destroy(ThreeDChart2BaseChart(c));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
  state.counters["peak_rss_MB"] = peakRssMegabytes();
}
BENCHMARK(BM_ThreeDScatter)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_EmptyBox(benchmark::State& state) {
  useTestFonts();
  const double x[2] = {0, 100}, y[2] = {0, 50}, z[2] = {0, 10};
  for (auto _ : state) {
    CThreeDScatterChart* s = CThreeDScatterChart_create(640, 480, 0xFFFFFF, kNone, 0);
    CThreeDChart* c = ThreeDScatterChart2ThreeDChart(s);
    CThreeDScatterChart_addScatterGroup(s, x, 2, y, 2, z, 2, "", 0, 0, kNone, kNone);
    CAxis_setTitle(CThreeDChart_xAxis(c), "X", "bold", 9, 0x303030);
    CAxis_setTitle(CThreeDChart_yAxis(c), "Y", "bold", 9, 0x303030);
    CAxis_setTitle(CThreeDChart_zAxis(c), "Z", "bold", 9, 0x303030);
    if (!renderPng(ThreeDChart2BaseChart(c))) state.SkipWithError("no PNG");
    CBaseChart_destroy(ThreeDChart2BaseChart(c));
  }
}
BENCHMARK(BM_EmptyBox)->Unit(benchmark::kMillisecond);

void BM_XYChartSameSize(benchmark::State& state) {
  useTestFonts();
  const double data[2] = {0, 10};
  for (auto _ : state) {
    CXYChart* xy = CXYChart_create(640, 480, 0xFFFFFF, kNone, 0);
    CXYChart_setPlotArea(xy, 60, 30, 540, 400, 0xFFFFFF, -1, 0x808080, 0xDDDDDD, 0xDDDDDD);
    CXYChart_addLineLayer(xy, data, 2, kNone, "", 0);
    CAxis_setTitle(CXYChart_xAxis(xy), "X", "bold", 9, 0x303030);
    CAxis_setTitle(CXYChart_yAxis(xy), "Y", "bold", 9, 0x303030);
    if (!renderPng(xy)) state.SkipWithError("no PNG");
    CBaseChart_destroy(XYChart2BaseChart(xy));
  }
}
BENCHMARK(BM_XYChartSameSize)->Unit(benchmark::kMillisecond);

}  // namespace
