// SVG output, timed in process:
// - the peer chart: 800 x 600, N = 100,000 points (x_i = 100 i / (N - 1),
//   y_i = 50 + 30 sin(2 pi x_i / 25) + 20 (r_i - 0.5), r from the 32-bit LCG
//   s = 1664525 s + 1013904223 seeded with 12345), axes, ticks, labels, axis
//   titles, title, light grid; made, written as SVG in memory and destroyed
//   per iteration, in fast line mode and with every point drawn. "bytes" is
//   the document's size.
// - 100,000 line records written as SVG, in the C locale and in a locale
//   whose decimal separator is ',' (skipped when none is installed);
// - the same on 1 and 8 threads at once, each thread with its own surface
//   (items_per_second is the total over the threads).
// The whole-process comparison with gnuplot and PLplot is made with the peer
// kit (zudori_w1 ... svg).
#include <benchmark/benchmark.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench_fonts.h"
#include "draw/draw_area.h"
#include "zudori/zudori.h"

namespace {

using zd::bench::useTestFonts;

constexpr int kNone = static_cast<int>(0xFF000000u);

struct PeerData {
  std::vector<double> x, y;
};

const PeerData& peerData() {
  static const PeerData data = [] {
    constexpr int n = 100000;
    PeerData d;
    d.x.resize(n);
    d.y.resize(n);
    uint32_t s = 12345u;
    for (int i = 0; i < n; ++i) {
      s = 1664525u * s + 1013904223u;
      const double r = s / 4294967296.0;
      const double x = 100.0 * i / (n - 1);
      d.x[static_cast<size_t>(i)] = x;
      d.y[static_cast<size_t>(i)] = 50 + 30 * std::sin(2 * 3.141592653589793 * x / 25) + 20 * (r - 0.5);
    }
    return d;
  }();
  return data;
}

void BM_PeerChartSVG(benchmark::State& state) {
  useTestFonts();
  const PeerData& d = peerData();
  const bool fast = state.range(0) != 0;
  int length = 0;
  for (auto _ : state) {
    CXYChart* xy = CXYChart_create(800, 600, 0xFFFFFF, kNone, 0);
    CBaseChart* chart = XYChart2BaseChart(xy);
    CBaseChart_addTitle(chart, "W1: sine + noise, N = 100000", "", 14, 0x000000, kNone, kNone);
    CXYChart_setPlotArea(xy, 80, 50, 690, 490, 0xFFFFFF, -1, 0x000000, 0xDDDDDD, 0xDDDDDD);
    CAxis_setTitle(CXYChart_xAxis(xy), "x (units)", "", 10, 0x000000);
    CAxis_setTitle(CXYChart_yAxis(xy), "y (units)", "", 10, 0x000000);
    CLineLayer* line = CXYChart_addLineLayer(xy, d.y.data(), static_cast<int>(d.y.size()),
                                             0x1F5FBF, "series", 0);
    CLayer_setXData(LineLayer2Layer(line), d.x.data(), static_cast<int>(d.x.size()));
    CLineLayer_setFastLineMode(line, fast);
    const char* svg = nullptr;
    if (!CBaseChart_makeChart2(chart, 5, &svg, &length)) state.SkipWithError("no SVG");
    benchmark::DoNotOptimize(svg);
    CBaseChart_destroy(chart);
  }
  state.counters["bytes"] = length;
}
BENCHMARK(BM_PeerChartSVG)->ArgName("fast")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A surface of 100,000 short lines in several colours.
zd::DrawArea* lineRecords() {
  zd::DrawArea* a = zd::createDrawArea();
  a->setSize(800, 600, 0xFFFFFF);
  for (int i = 0; i < 100000; ++i) {
    const double x = (i % 800) + 0.25;
    const double y = (i / 800) * 4.5 + 0.125;
    a->line(x, y, x + 3.5, y + 2.75, 0x102030 + (i % 7) * 0x101010, 1 + i % 2);
  }
  return a;
}

void writeRecords(benchmark::State& state, zd::DrawArea* a) {
  int64_t bytes = 0;
  for (auto _ : state) {
    const zd::ByteBlock b = a->outSVG3();
    if (b.len <= 0) state.SkipWithError("no SVG");
    bytes = b.len;
  }
  state.SetItemsProcessed(state.iterations() * 100000);
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_SvgRecords(benchmark::State& state) {
  const bool comma = state.range(0) != 0;
  if (comma && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
    state.SkipWithError("no locale with a ',' decimal separator");
    return;
  }
  zd::DrawArea* a = lineRecords();
  writeRecords(state, a);
  a->release();
  std::setlocale(LC_NUMERIC, "C");
}
BENCHMARK(BM_SvgRecords)->ArgName("comma")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SvgRecordsThreads(benchmark::State& state) {
  zd::DrawArea* a = lineRecords();
  writeRecords(state, a);
  a->release();
}
BENCHMARK(BM_SvgRecordsThreads)->Threads(1)->Threads(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
