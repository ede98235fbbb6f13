// SVG output, timed in process:
// - the peer chart (peer_chart.h): made, written as SVG in memory and
//   destroyed per iteration, in fast line mode and with every point drawn.
//   "bytes" is the document's size.
// - 100,000 line records written as SVG, in the C locale and in a locale
//   whose decimal separator is ',' (skipped when none is installed);
// - the same on 1 and 8 threads at once, each thread with its own surface
//   (items_per_second is the total over the threads).
// The whole-process comparison with gnuplot and PLplot is made with the peer
// kit (zudori_w1 ... svg).
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdint>

#include "bench_fonts.h"
#include "draw/draw_area.h"
#include "peer_chart.h"
#include "zudori/zudori.h"

namespace {

using zd::bench::useTestFonts;

void BM_PeerChartSVG(benchmark::State& state) {
  useTestFonts();
  const bool fast = state.range(0) != 0;
  int length = 0;
  for (auto _ : state) {
    CBaseChart* chart = zd::bench::makePeerChart(fast);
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
