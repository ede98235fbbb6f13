// Heat maps, colour axes and vector fields:
// - BM_HeatMapPNG: a 200 x 200 discrete heat map with its colour bar boxed
//   beside the plot, 800 x 600, made, rendered to PNG in memory and
//   destroyed per iteration through the exported C functions;
// - BM_SmoothMapColors/N: the colours of N cells on a smooth colour axis in
//   one mapColors call (N up to 1,000,000), growth against n;
// - BM_VectorArrows/N: a vector layer of N arrows laid out and drawn into
//   the chart's recording (N up to 100,000), growth against n.
// Fonts: the test fonts, through the font search path and their fontconfig
// file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "axis/color_axis_impl.h"
#include "bench_fonts.h"
#include "chart/value_formatter.h"
#include "draw/draw_area.h"

#include "zudori/zudori.h"

namespace {

using zd::bench::useTestFonts;

constexpr int kNone = static_cast<int>(0xFF000000u);

std::vector<double> field(int n) {
  std::vector<double> z(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) z[static_cast<size_t>(i)] = std::sin(i * 0.001) * 50 + (i % 97);
  return z;
}

CXYChart* heatMap(const std::vector<double>& z) {
  CXYChart* c = CXYChart_create(800, 600, 0xFFFFFF, kNone, 0);
  CXYChart_setPlotArea(c, 60, 30, 600, 520, 0xFFFFFF, -1, kNone, kNone, kNone);
  CDiscreteHeatMapLayer* layer =
      CXYChart_addDiscreteHeatMapLayer2(c, z.data(), static_cast<int>(z.size()), 200);
  CLayer_setBorderColor(DiscreteHeatMapLayer2Layer(layer), static_cast<int>(0xFFFF0007u), 0);
  CColorAxis* axis = CDiscreteHeatMapLayer_setColorAxis(layer, 680, 30, 7, 520, 6);
  CColorAxis_setBoundingBox(axis, 0xF0F0F0, 0x808080, 0);
  return c;
}

void BM_HeatMapPNG(benchmark::State& state) {
  useTestFonts();
  const std::vector<double> z = field(200 * 200);
  for (auto _ : state) {
    CXYChart* c = heatMap(z);
    const char* bytes = nullptr;
    int length = 0;
    CBaseChart_makeChart2(XYChart2BaseChart(c), 0, &bytes, &length);
    benchmark::DoNotOptimize(length);
    CBaseChart_destroy(XYChart2BaseChart(c));
  }
}
BENCHMARK(BM_HeatMapPNG)->Unit(benchmark::kMillisecond);

void BM_SmoothMapColors(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  zd::DrawArea* d = zd::createDrawArea();
  zd::ValueFormatter formatter;
  zd::ColorAxisImpl* axis = zd::createColorAxis(nullptr, d, &formatter);
  const double scale[] = {0, 0x0000FF, 50, 0x00FF00, 100, 0xFF0000, 150, 0xFFFF00};
  axis->setColorScale(zd::DoubleArray(8, scale), -1, -1);
  const std::vector<double> z = field(n);
  std::vector<int32_t> out(static_cast<size_t>(n));
  for (auto _ : state) {
    axis->mapColors(out.data(), n, zd::DoubleArray(n, z.data()), 1000, false);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetComplexityN(n);
  axis->destroy();
  d->release();
}
BENCHMARK(BM_SmoothMapColors)
    ->RangeMultiplier(4)
    ->Range(15625, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_VectorArrows(benchmark::State& state) {
  useTestFonts();
  const int n = static_cast<int>(state.range(0));
  std::vector<double> x(static_cast<size_t>(n)), y(x.size()), len(x.size()), dir(x.size());
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    x[k] = i % 400;
    y[k] = i / 400;
    len[k] = 5 + (i % 11);
    dir[k] = (i * 7) % 360;
  }
  for (auto _ : state) {
    CXYChart* c = CXYChart_create(800, 600, 0xFFFFFF, kNone, 0);
    CXYChart_setPlotArea(c, 50, 30, 720, 540, 0xFFFFFF, -1, kNone, kNone, kNone);
    CXYChart_addVectorLayer(c, x.data(), n, y.data(), n, len.data(), n, dir.data(), n, 0, 0x3060A0,
                            "flow");
    CBaseChart_makeChart3(XYChart2BaseChart(c));
    CBaseChart_destroy(XYChart2BaseChart(c));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_VectorArrows)
    ->RangeMultiplier(4)
    ->Range(6250, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
