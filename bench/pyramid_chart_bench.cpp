// Pyramid charts through the exported C functions, each made, rendered to
// PNG in memory with its image map, and destroyed per iteration:
// - BM_PyramidLit/S: 50 layers of a pyramid of S sides (4, 64, 1,024) seen
//   from elevation 20 and rotation 30, lit, in semi-transparent colours
//   (the see-through pass paints the back faces too), with borders, right
//   labels and the image map; items are layers x sides;
// - BM_DefaultPyramid and BM_LineChartSameSize: the default five-layer
//   pyramid at 400 x 400 with centre and right labels, beside an XY line
//   chart of 100 points at that size, to compare the two.
// Memory: "peak_rss_MB" is the process's peak resident size after the
// benchmark; run one size alone for its own peak, e.g.
//   pyramid_chart_bench --benchmark_filter='BM_PyramidLit/1024$'
// Fonts: the test fonts, through the font search path and their fontconfig
// file.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_fonts.h"

#include "zudori/zudori.h"

namespace {

using zd::bench::useTestFonts;

constexpr int kNone = static_cast<int>(0xFF000000u);

double peakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

bool renderWithMap(CBaseChart* chart) {
  const char* png = nullptr;
  int length = 0;
  const bool ok = CBaseChart_makeChart2(chart, 0, &png, &length);
  benchmark::DoNotOptimize(png);
  const char* map = CBaseChart_getHTMLImageMap(chart, "layer.html", "", "", 0, 0);
  benchmark::DoNotOptimize(map);
  return ok && length > 0;
}

void BM_PyramidLit(benchmark::State& state) {
  useTestFonts();
  const auto sides = static_cast<int>(state.range(0));
  constexpr int kLayers = 50;
  std::vector<double> values(kLayers);
  for (int i = 0; i < kLayers; ++i) values[static_cast<size_t>(i)] = 1 + (i % 7);
  for (auto _ : state) {
    CPyramidChart* p = CPyramidChart_create(800, 800, 0xFFFFFF, kNone, 0);
    CBaseChart* chart = PyramidChart2BaseChart(p);
    CPyramidChart_setPyramidSize(p, 350, 420, 250, 700);
    CPyramidChart_setPyramidSides(p, sides);
    CPyramidChart_setViewAngle(p, 20, 30, 0);
    CPyramidChart_setLighting(p, -1, -1, -1, -1);
    CPyramidChart_setLayerBorder(p, 0x404040, 1);
    CPyramidChart_setData(p, values.data(), kLayers, nullptr, 0);
    CPyramidChart_setRightLabel(p, "{index}", "", 8, 0x000000);
    for (int i = 0; i < kLayers; ++i)
      CPyramidLayer_setColor(CPyramidChart_getLayer(p, i),
                             static_cast<int>(0x80000000u | (0x102030u * static_cast<unsigned>(i + 1) & 0xFFFFFFu)));
    if (!renderWithMap(chart)) state.SkipWithError("no PNG");
    CBaseChart_destroy(chart);
  }
  state.SetItemsProcessed(state.iterations() * kLayers * sides);
  state.counters["peak_rss_MB"] = peakRssMegabytes();
}
BENCHMARK(BM_PyramidLit)->Arg(4)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_DefaultPyramid(benchmark::State& state) {
  useTestFonts();
  static const double data[5] = {40, 25, 18, 10, 7};
  static const char* const names[5] = {"Leads", "Contacted", "Proposals", "Negotiation", "Won"};
  for (auto _ : state) {
    CPyramidChart* p = CPyramidChart_create(400, 400, 0xFFFFFF, kNone, 0);
    CBaseChart* chart = PyramidChart2BaseChart(p);
    CPyramidChart_setPyramidSize(p, 150, 200, 130, 340);
    CPyramidChart_setData(p, data, 5, names, 5);
    CPyramidChart_setCenterLabel(p, "{percent|0}%", "", 9, 0xFFFFFF);
    CPyramidChart_setRightLabel(p, "{label}", "", 9, 0x000000);
    if (!renderWithMap(chart)) state.SkipWithError("no PNG");
    CBaseChart_destroy(chart);
  }
}
BENCHMARK(BM_DefaultPyramid)->Unit(benchmark::kMillisecond);

void BM_LineChartSameSize(benchmark::State& state) {
  useTestFonts();
  std::vector<double> data(100);
  for (size_t i = 0; i < data.size(); ++i) data[i] = 50 + 20 * std::sin(static_cast<double>(i) / 8);
  for (auto _ : state) {
    CXYChart* xy = CXYChart_create(400, 400, 0xFFFFFF, kNone, 0);
    CXYChart_setPlotArea(xy, 40, 20, 340, 340, 0xFFFFFF, -1, 0x808080, 0xDDDDDD, 0xDDDDDD);
    CXYChart_addLineLayer(xy, data.data(), static_cast<int>(data.size()), 0x2060C0, "Series", 0);
    if (!renderWithMap(XYChart2BaseChart(xy))) state.SkipWithError("no PNG");
    CBaseChart_destroy(XYChart2BaseChart(xy));
  }
}
BENCHMARK(BM_LineChartSameSize)->Unit(benchmark::kMillisecond);

}  // namespace
