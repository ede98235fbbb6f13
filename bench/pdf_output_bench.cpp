// PDF output, timed in process:
// - the peer chart of the SVG benchmark (800 x 600, 100,000 points, the same
//   data) made, written as PDF in memory and destroyed per iteration, in fast
//   line mode and with every point drawn; "bytes" is the file's size;
// - a million numbers written as PDF number text;
// - a 1000 x 1000 image merged into a page and written;
// - 500 bars filled with gradients, written;
// - a document of 100 pages (the pages added and the document written).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench_fonts.h"
#include "draw/draw_area.h"
#include "draw/multi_page_pdf.h"
#include "peer_chart.h"
#include "vector/pdf_device.h"
#include "zudori/zudori.h"

namespace {

using zd::bench::useTestFonts;

constexpr int kNone = static_cast<int>(0xFF000000u);

void BM_PeerChartPDF(benchmark::State& state) {
  useTestFonts();
  const bool fast = state.range(0) != 0;
  int length = 0;
  for (auto _ : state) {
    CBaseChart* chart = zd::bench::makePeerChart(fast);
    const char* pdf = nullptr;
    if (!CBaseChart_makeChart2(chart, 7, &pdf, &length)) state.SkipWithError("no PDF");
    benchmark::DoNotOptimize(pdf);
    CBaseChart_destroy(chart);
  }
  state.counters["bytes"] = length;
}
BENCHMARK(BM_PeerChartPDF)->ArgName("fast")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PdfNumbers(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (int i = 0; i < 1000000; ++i) zd::pdf::writePdfNumber(out, i * 0.37 - 1000.125);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_PdfNumbers)->Unit(benchmark::kMillisecond);

int64_t writeSurface(zd::DrawArea* a) {
  const zd::ByteBlock b = a->outPDF2();
  return b.len;
}

void BM_PdfImage(benchmark::State& state) {
  std::vector<uint32_t> pixels(1000 * 1000);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<uint32_t>((i * 2654435761u) & 0xFFFFFF);
  int64_t bytes = 0;
  for (auto _ : state) {
    zd::DrawArea* a = zd::createDrawArea();
    a->setSize(1000, 1000, 0xFFFFFF);
    a->mergeBitMap(static_cast<int32_t>(pixels.size()),
                   reinterpret_cast<const int32_t*>(pixels.data()), 1000, 0, 0);
    bytes = writeSurface(a);
    a->release();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PdfImage)->Unit(benchmark::kMillisecond);

void BM_PdfGradientBars(benchmark::State& state) {
  int64_t bytes = 0;
  for (auto _ : state) {
    zd::DrawArea* a = zd::createDrawArea();
    a->setSize(1000, 600, 0xFFFFFF);
    for (int i = 0; i < 500; ++i) {
      const int x = 2 * i;
      const int c = a->linearGradientColor(x, 100, x, 500, 0x2040C0 + i, 0xC0E0FF, false);
      a->rect(x, 100 + i % 300, x + 1, 500, kNone, c, 0);
    }
    bytes = writeSurface(a);
    a->release();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PdfGradientBars)->Unit(benchmark::kMillisecond);

void BM_PdfHundredPages(benchmark::State& state) {
  int64_t bytes = 0;
  for (auto _ : state) {
    zd::MultiPagePDF* pdf = zd::MultiPagePDF::create();
    for (int p = 0; p < 100; ++p) {
      zd::DrawArea* a = zd::createDrawArea();
      a->setSize(400, 300, 0xFFFFFF);
      for (int i = 0; i < 50; ++i) a->line(i * 8, 0, 400 - i * 8, 300, 0x102030 * (p % 5), 1);
      pdf->addPage(a);
      a->release();
    }
    bytes = pdf->outPDF2().len;
    pdf->destroy();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PdfHundredPages)->Unit(benchmark::kMillisecond);

}  // namespace
