// Contour layers through the exported C functions, as a caller makes them:
// - BM_ContourW5PNG: a filled contour of a 200 x 200 grid at 800 x 600 with
//   its colour bar, made, rendered to PNG in memory and destroyed per
//   iteration (the peers' W5 chart);
// - BM_ContourPrepare/W/H/kind: the chart made and laid out (the layer's
//   pixel grid computed) at W x H for a 50 x 50 grid (kind 0) or 10,000
//   scattered points (kind 1);
// - BM_ContourLabels: 50 labelled levels of a smooth field at 1600 x 1200
//   rendered to PNG, with the number of labels placed ("labels");
// - BM_ContourViewerModel: the viewer chart model of a 1600 x 1200 contour
//   chart, with its size in bytes ("bytes").
// Fonts: the test fonts, through the font search path and their fontconfig
// file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_fonts.h"
#include "threed/contour_layer_impl.h"

#include "zudori/zudori.h"

namespace {

using zd::bench::useTestFonts;

constexpr int kNone = static_cast<int>(0xFF000000u);

// The W5 field without its noise: two waves and a bump on [0, 1]^2.
double w5(double x, double y) {
  return std::sin(3 * M_PI * x) * std::cos(2 * M_PI * y) +
         0.8 * std::exp(-((x - .3) * (x - .3) + (y - .65) * (y - .65)) / .02);
}

struct Grid {
  std::vector<double> x, y, z;
};

Grid grid(int n) {
  Grid g;
  for (int i = 0; i < n; ++i) g.x.push_back(static_cast<double>(i) / (n - 1));
  g.y = g.x;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      g.z.push_back(w5(g.x[static_cast<size_t>(i)], g.y[static_cast<size_t>(j)]));
  return g;
}

Grid scattered(int n) {
  Grid g;
  uint32_t s = 12345;
  const auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / 16777216.0;
  };
  for (int k = 0; k < n; ++k) {
    g.x.push_back(next());
    g.y.push_back(next());
    g.z.push_back(w5(g.x.back(), g.y.back()));
  }
  return g;
}

CXYChart* contourChart(const Grid& g, int width, int height, CContourLayer** out = nullptr) {
  CXYChart* c = CXYChart_create(width, height, 0xFFFFFF, kNone, 0);
  CBaseChart_addTitle(XYChart2BaseChart(c), "W5: filled contour, 200 x 200 grid", "", 12,
                      0x000000, kNone, kNone);
  CXYChart_setPlotArea(c, 70, 40, width - 200, height - 100, 0xFFFFFF, -1, kNone, kNone, kNone);
  CAxis_setTitle(CXYChart_xAxis(c), "x", "", 10, 0x000000);
  CAxis_setTitle(CXYChart_yAxis(c), "y", "", 10, 0x000000);
  CContourLayer* layer =
      CXYChart_addContourLayer(c, g.x.data(), static_cast<int>(g.x.size()), g.y.data(),
                               static_cast<int>(g.y.size()), g.z.data(),
                               static_cast<int>(g.z.size()));
  CContourLayer_setColorAxis(layer, width - 110, 40, 7, height - 100, 6);
  if (out) *out = layer;
  return c;
}

void BM_ContourW5PNG(benchmark::State& state) {
  useTestFonts();
  const Grid g = grid(200);
  for (auto _ : state) {
    CXYChart* c = contourChart(g, 800, 600);
    const char* bytes = nullptr;
    int length = 0;
    CBaseChart_makeChart2(XYChart2BaseChart(c), 0, &bytes, &length);
    benchmark::DoNotOptimize(length);
    CBaseChart_destroy(XYChart2BaseChart(c));
  }
}
BENCHMARK(BM_ContourW5PNG)->Unit(benchmark::kMillisecond);

void BM_ContourPrepare(benchmark::State& state) {
  useTestFonts();
  const auto width = static_cast<int>(state.range(0));
  const auto height = static_cast<int>(state.range(1));
  const Grid g = state.range(2) == 0 ? grid(50) : scattered(10000);
  for (auto _ : state) {
    CXYChart* c = contourChart(g, width, height);
    CBaseChart_layout(XYChart2BaseChart(c));
    CBaseChart_destroy(XYChart2BaseChart(c));
  }
}
BENCHMARK(BM_ContourPrepare)
    ->Args({600, 400, 0})
    ->Args({1600, 1200, 0})
    ->Args({600, 400, 1})
    ->Args({1600, 1200, 1})
    ->Unit(benchmark::kMillisecond);

void BM_ContourLabels(benchmark::State& state) {
  useTestFonts();
  const Grid g = grid(100);
  size_t labels = 0;
  for (auto _ : state) {
    CContourLayer* layer = nullptr;
    CXYChart* c = contourChart(g, 1600, 1200, &layer);
    // 50 levels: ticks every 0.04 over the field's range.
    CAxis_setLinearScale(ColorAxis2Axis(CContourLayer_colorAxis(layer)), -1.0, 1.0, 0.04, 0);
    CContourLayer_setContourLabelFormat(layer, "{value|2}");
    CContourLayer_setContourLabelStyle(layer, "", 8, 0x000000);
    const char* bytes = nullptr;
    int length = 0;
    CBaseChart_makeChart2(XYChart2BaseChart(c), 0, &bytes, &length);
    labels = dynamic_cast<zd::ContourLayerImpl*>(layer)->labelCount();
    CBaseChart_destroy(XYChart2BaseChart(c));
  }
  state.counters["labels"] = static_cast<double>(labels);
}
BENCHMARK(BM_ContourLabels)->Unit(benchmark::kMillisecond);

void BM_ContourViewerModel(benchmark::State& state) {
  useTestFonts();
  const Grid g = grid(100);
  CXYChart* c = contourChart(g, 1600, 1200);
  CBaseChart_layout(XYChart2BaseChart(c));
  size_t bytes = 0;
  for (auto _ : state) {
    const char* model = CBaseChart_getJsChartModel(XYChart2BaseChart(c));
    bytes = model ? std::strlen(model) : 0;
    benchmark::DoNotOptimize(model);
  }
  CBaseChart_destroy(XYChart2BaseChart(c));
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ContourViewerModel)->Unit(benchmark::kMillisecond);

}  // namespace
