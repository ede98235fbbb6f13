// Polar charts through the exported C functions, as a caller makes them,
// each made, rendered to PNG in memory and destroyed per iteration, beside
// the XY line chart of the same size and point count:
// - BM_PolarLinesPNG/N: an 800 x 800 polar chart with an N-point line
//   layer (N = 10,000, 100,000) and a 10,000-point spline line of a random
//   walk round the circle; reports the spline points made ("splinePoints",
//   counted once outside the timing) and the growth against N;
// - BM_PolarLineOnlyPNG/N: the same chart without the spline;
// - BM_XYLinesPNG/N: the XY line chart of the same size and N;
// - BM_RadarPNG: a 400 x 400 radar chart of 6 spokes and 3 areas;
// - BM_XYSmallPNG: a 400 x 400 XY line chart with 3 lines of 6 points.
// Fonts: the test fonts, through the font search path and their fontconfig
// file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench_fonts.h"

#include "charts/polar_spline_layers.h"
#include "zudori/zudori.h"

namespace {

using zd::bench::useTestFonts;

constexpr int kNone = static_cast<int>(0xFF000000u);

// A bounded random walk: radii between 20 and 80.
std::vector<double> walk(int n, uint32_t seed) {
  std::vector<double> v(static_cast<size_t>(n));
  double r = 50;
  for (auto& x : v) {
    seed = seed * 1664525u + 1013904223u;
    r += (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 4;
    r = std::fmin(80, std::fmax(20, r));
    x = r;
  }
  return v;
}

std::vector<double> turn(int n) {
  std::vector<double> a(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) a[static_cast<size_t>(i)] = 360.0 * i / n;
  return a;
}

CPolarChart* polarLines(int n, CPolarSplineLineLayer** splineOut = nullptr,
                        bool withSpline = true) {
  static const std::vector<double> spline = walk(10000, 7);
  static const std::vector<double> splineAngles = turn(10000);
  const std::vector<double> line = walk(n, 11);
  const std::vector<double> angles = turn(n);
  CPolarChart* polar = CPolarChart_create(800, 800, 0xFFFFFF, kNone, 0);
  CPolarChart_setPlotArea(polar, 400, 400, 340, 0xF8F8FF, 0x404040, 1);
  CAngularAxis_setLinearScale(CPolarChart_angularAxis(polar), 0, 360, 30, 0);
  CAxis_setLinearScale(CPolarChart_radialAxis(polar), 0, 100, 20, 0);
  CPolarLineLayer* l = CPolarChart_addLineLayer(polar, line.data(), n, 0x2060C0, "line");
  CPolarLayer_setAngles(PolarLineLayer2PolarLayer(l), angles.data(), n);
  if (!withSpline) return polar;
  CPolarSplineLineLayer* s =
      CPolarChart_addSplineLineLayer(polar, spline.data(), 10000, 0xC04020, "spline");
  CPolarLayer_setAngles(PolarLineLayer2PolarLayer(PolarSplineLineLayer2PolarLineLayer(s)),
                        splineAngles.data(), 10000);
  if (splineOut) *splineOut = s;
  return polar;
}

CXYChart* xyLines(int n, int w, int h, int lines) {
  CXYChart* xy = CXYChart_create(w, h, 0xFFFFFF, kNone, 0);
  CXYChart_setPlotArea(xy, 50, 30, w - 80, h - 80, 0xF8F8FF, -1, 0x404040, 0xC0C0C0, 0xC0C0C0);
  for (int k = 0; k < lines; ++k) {
    const std::vector<double> v = walk(n, 11 + k);
    CXYChart_addLineLayer(xy, v.data(), n, 0x2060C0 + k * 0x300000, "line", 0);
  }
  return xy;
}

// The points the spline layer sampled at its last drawing.
int64_t splinePointsOf(CPolarSplineLineLayer* layer) {
  return static_cast<int64_t>(
      dynamic_cast<zd::PolarSplineLineLayerImpl&>(*layer).splinePoints().size());
}

template <class Make, class Base>
void renderLoop(benchmark::State& state, Make make, Base base) {
  for (auto _ : state) {
    auto* chart = make();
    const char* bytes = nullptr;
    int length = 0;
    CBaseChart_makeChart2(base(chart), 0, &bytes, &length);
    benchmark::DoNotOptimize(length);
    CBaseChart_destroy(base(chart));
  }
}

void BM_PolarLinesPNG(benchmark::State& state) {
  useTestFonts();
  const int n = static_cast<int>(state.range(0));
  renderLoop(state, [n] { return polarLines(n); }, PolarChart2BaseChart);
  state.SetComplexityN(n);
  CPolarSplineLineLayer* spline = nullptr;
  CPolarChart* polar = polarLines(n, &spline);
  CBaseChart_makeChart3(PolarChart2BaseChart(polar));
  state.counters["splinePoints"] = static_cast<double>(splinePointsOf(spline));
  CBaseChart_destroy(PolarChart2BaseChart(polar));
}
BENCHMARK(BM_PolarLinesPNG)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_PolarLineOnlyPNG(benchmark::State& state) {
  useTestFonts();
  const int n = static_cast<int>(state.range(0));
  renderLoop(state, [n] { return polarLines(n, nullptr, false); }, PolarChart2BaseChart);
}
BENCHMARK(BM_PolarLineOnlyPNG)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_XYLinesPNG(benchmark::State& state) {
  useTestFonts();
  const int n = static_cast<int>(state.range(0));
  renderLoop(state, [n] { return xyLines(n, 800, 800, 1); }, XYChart2BaseChart);
}
BENCHMARK(BM_XYLinesPNG)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

CPolarChart* radar() {
  static const char* const spokes[6] = {"A", "B", "C", "D", "E", "F"};
  CPolarChart* polar = CPolarChart_create(400, 400, 0xFFFFFF, kNone, 0);
  CPolarChart_setPlotArea(polar, 200, 200, 150, 0xF4F6FF, 0x606080, 1);
  CPolarChart_setPlotAreaBg(polar, 0xF4F6FF, 0xE2E6F8, true);
  CAngularAxis_setLabels(CPolarChart_angularAxis(polar), spokes, 6);
  for (int k = 0; k < 3; ++k) {
    const std::vector<double> v = walk(6, 3 + k);
    CPolarChart_addAreaLayer(polar, v.data(), 6, static_cast<int>(0x80E03030u) + k * 0x2020, "s");
  }
  return polar;
}

void BM_RadarPNG(benchmark::State& state) {
  useTestFonts();
  renderLoop(state, radar, PolarChart2BaseChart);
}
BENCHMARK(BM_RadarPNG)->Unit(benchmark::kMillisecond);

void BM_XYSmallPNG(benchmark::State& state) {
  useTestFonts();
  renderLoop(state, [] { return xyLines(6, 400, 400, 3); }, XYChart2BaseChart);
}
BENCHMARK(BM_XYSmallPNG)->Unit(benchmark::kMillisecond);

}  // namespace
