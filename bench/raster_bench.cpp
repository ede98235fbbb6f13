// Costs of the raster canvas's hot paths on a chart-sized canvas: a long
// anti-aliased polyline (a line chart of 100,000 points) and many small
// filled anti-aliased polygons (bars, areas, symbols).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench_shapes.h"
#include "raster/draw_bmp_impl.h"

namespace {

using zd::bench::PolygonSet;
using zd::bench::polygons;
using zd::bench::seriesPoints;

void BM_Polyline100k(benchmark::State& state) {
  const int n = 100000;
  const auto lineWidth = static_cast<int32_t>(state.range(0));
  zd::DrawBMPImpl canvas(nullptr, nullptr);
  canvas.setSize(800, 600, 0x00FFFFFFu);
  const std::vector<double> xy = seriesPoints(n, 800, 600);
  for (auto _ : state) {
    canvas.beginPolyline();
    for (int i = 1; i < n; ++i) {
      const size_t a = static_cast<size_t>(2 * (i - 1));
      canvas.polylineSegment(0x00204080u, lineWidth, xy[a], xy[a + 1], xy[a + 2], xy[a + 3]);
    }
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * (n - 1));
}
BENCHMARK(BM_Polyline100k)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// The plot of a dense line chart drawn point for point: 1,000,000 points of
// a noisy sine across 690 pixels, a solid band about 100 pixels tall.
void BM_DenseBand1M(benchmark::State& state) {
  const int n = 1000000;
  zd::DrawBMPImpl canvas(nullptr, nullptr);
  canvas.setSize(800, 600, 0x00FFFFFFu);
  std::vector<double> xy;
  xy.reserve(static_cast<size_t>(2 * n));
  uint32_t seed = 12345u;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double x = 100.0 * i / (n - 1);
    const double y = 30 * std::sin(6.283185307179586 * x / 25) + 20 * (seed / 4294967296.0 - 0.5);
    xy.push_back(80 + 6.9 * x);
    xy.push_back(295 - 4.9 * y);
  }
  for (auto _ : state) {
    canvas.setSize(800, 600, 0x00FFFFFFu);
    canvas.beginPolyline();
    for (int i = 1; i < n; ++i) {
      const size_t a = static_cast<size_t>(2 * (i - 1));
      canvas.polylineSegment(0x001F5FBFu, 1, xy[a], xy[a + 1], xy[a + 2], xy[a + 3]);
    }
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * (n - 1));
}
BENCHMARK(BM_DenseBand1M)->Unit(benchmark::kMillisecond);

void BM_Polygons10k(benchmark::State& state) {
  const bool outlined = state.range(0) != 0;
  const PolygonSet set = polygons(10000);
  zd::DrawBMPImpl canvas(nullptr, nullptr);
  canvas.setSize(800, 600, 0x00FFFFFFu);
  for (auto _ : state) {
    for (size_t p = 0; p < set.xs.size(); ++p) {
      const auto n = static_cast<int32_t>(set.xs[p].size());
      canvas.polygon(zd::DoubleArray(n, set.xs[p].data()), zd::DoubleArray(n, set.ys[p].data()),
                     outlined ? 0x00000000u : 0xFF000000u, set.colors[p]);
    }
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.xs.size()));
}
BENCHMARK(BM_Polygons10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
