// The fixed cost of a chart: an empty chart (a multi-chart without members,
// whose body draws nothing) with a title and a legend, rendered and encoded
// as PNG; the same without the encoding; and 100,000 formatValue calls of a
// chart by a number pattern, a date pattern and a template. Fonts: the test
// fonts, through the font search path and their fontconfig file.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_fonts.h"

#include "chart/legend_box.h"
#include "chart/multi_chart.h"
#include "chart/text_box.h"
#include "core/chart_time.h"

namespace {

using zd::bench::useTestFonts;

constexpr int32_t kValues = 100000;

zd::MultiChart* emptyChart() {
  zd::MultiChart* chart = zd::createMultiChart(400, 300, 0xFFFFFF, 0x000000, 1);
  chart->addTitle("Quarterly revenue", "bold", 14, 0x000000, 0xDDEEFF, 0x8899AA);
  zd::LegendBox* legend = chart->addLegend(20, 40, true, "", 10);
  legend->addKey("North", 0xFF3333, 0, nullptr);
  legend->addKey("South", 0x33AA33, 0, nullptr);
  legend->addKey("East and West", 0x3366FF, 2, nullptr);
  return chart;
}

void BM_EmptyChartRenderPNG(benchmark::State& state) {
  useTestFonts();
  for (auto _ : state) {
    zd::MultiChart* chart = emptyChart();
    const zd::ByteBlock png = chart->makeChart2(0);
    benchmark::DoNotOptimize(png.data);
    if (png.len <= 0) state.SkipWithError("no PNG");
    chart->destroy();
  }
}
BENCHMARK(BM_EmptyChartRenderPNG)->Unit(benchmark::kMillisecond);

// Layout and recording only: the part of the fixed cost before any pixel.
void BM_EmptyChartRecord(benchmark::State& state) {
  useTestFonts();
  for (auto _ : state) {
    zd::MultiChart* chart = emptyChart();
    benchmark::DoNotOptimize(chart->makeChart3());
    chart->destroy();
  }
}
BENCHMARK(BM_EmptyChartRecord)->Unit(benchmark::kMillisecond);

void BM_ChartFormatValue(benchmark::State& state) {
  const char* const formats[] = {"2,.", "mmm dd, yyyy hh:nn", "Sales: {value|2,.} USD ({={value}/1000|1}k)"};
  const char* format = formats[state.range(0)];
  const bool dates = state.range(0) == 1;
  zd::MultiChart* chart = zd::createMultiChart(100, 100, 0xFFFFFF, 0xFF000000, 0);
  const double start = zd::chartTime(2020, 1, 1, 0, 0, 0);
  for (auto _ : state) {
    for (int32_t i = 0; i < kValues; ++i) {
      const double v = dates ? start + i * 3671.0 : (i * 7919 % 2000003) * 1.37 - 1e6;
      benchmark::DoNotOptimize(chart->formatValue(v, format));
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
  chart->destroy();
}
BENCHMARK(BM_ChartFormatValue)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
