// Meters through the exported C functions, each made, rendered to PNG in
// memory and destroyed per iteration, beside an empty chart of the same size
// with one title (the yardstick the meters are held to):
// - BM_AngularMeterPNG: a 300 x 300 dial with three tick levels, three
//   zones, a colour scale, two pointers, the second-style cap and a glare;
// - BM_LinearMeterPNG: a 400 x 120 horizontal meter with ticks, labels,
//   three zones and a pointer;
// - BM_EmptyChartPNG/W/H: the empty chart of that size with its title;
// - BM_DenseScale/N: setScale (0, 100, 0.05 * 100 / N ...) with about N
//   majors, each with 4 minors and 4 micros after each, for the growth of
//   the scale in its ticks ("BigO", against n; "ticks" counted once).
// Fonts: the test fonts, through the font search path and their fontconfig
// file.
#include <benchmark/benchmark.h>

#include "bench_fonts.h"

#include "zudori/zudori.h"

namespace {

using zd::bench::useTestFonts;

constexpr int kNone = static_cast<int>(0xFF000000u);

void renderAndDestroy(CBaseChart* chart) {
  const char* bytes = nullptr;
  int length = 0;
  CBaseChart_makeChart2(chart, 0, &bytes, &length);
  benchmark::DoNotOptimize(length);
  CBaseChart_destroy(chart);
}

CBaseChart* dial() {
  CAngularMeter* m = CAngularMeter_create(300, 300, 0xFFFFFF, kNone, 0);
  CBaseMeter* base = AngularMeter2BaseMeter(m);
  CBaseChart_addTitle(BaseMeter2BaseChart(base), "Speed", "bold", 12, 0x000000, kNone, kNone);
  CAngularMeter_setMeter(m, 150, 160, 110, -135, 135);
  CBaseMeter_setScale(base, 0, 200, 20, 10, 2);
  CAngularMeter_addZone(m, 0, 120, 110, 100, 0x3CB371, -1);
  CAngularMeter_addZone(m, 120, 160, 110, 100, 0xFFB020, -1);
  CAngularMeter_addZone(m, 160, 200, 110, 100, 0xE03030, -1);
  const double scale[] = {0, 0x3CB371, 120, 0xFFB020, 200, 0xE03030};
  CBaseMeter_addColorScale(base, scale, 6, 80, 6, 80, 6, kNone);
  CAngularMeter_addPointer2(m, 87, 0xFF3020, -1, 3, ZUDORI_NO_VALUE, ZUDORI_NO_VALUE, 1);
  CAngularMeter_addPointer2(m, 142, 0x2040C0, -1, 7, 0, 0.8, 0.6);
  CAngularMeter_setCap2(m, 0x606870, 0x202830, 0xA0A8B0, ZUDORI_NO_VALUE, ZUDORI_NO_VALUE,
                        ZUDORI_NO_VALUE, ZUDORI_NO_VALUE);
  CAngularMeter_addGlare(m, ZUDORI_NO_VALUE, 150, 0, ZUDORI_NO_VALUE, 0.2);
  return BaseMeter2BaseChart(base);
}

CBaseChart* linear() {
  CLinearMeter* m = CLinearMeter_create(400, 120, 0xFFFFFF, kNone, 0);
  CBaseMeter* base = LinearMeter2BaseMeter(m);
  CBaseChart_addTitle(BaseMeter2BaseChart(base), "Level", "bold", 10, 0x000000, kNone, kNone);
  CLinearMeter_setMeter(m, 30, 34, 340, 30, 2, false);
  CBaseMeter_setScale(base, 0, 100, 10, 5, 1);
  CLinearMeter_addZone(m, 0, 20, 0xF08080, "Low");
  CLinearMeter_addZone(m, 20, 40, 0xFFD080, "");
  CLinearMeter_addZone(m, 40, 100, 0x90D890, "Normal");
  CBaseMeter_addPointer(base, 63, 0x2050C0, -1);
  return BaseMeter2BaseChart(base);
}

void BM_AngularMeterPNG(benchmark::State& state) {
  useTestFonts();
  for (auto _ : state) renderAndDestroy(dial());
}
BENCHMARK(BM_AngularMeterPNG)->Unit(benchmark::kMillisecond);

void BM_LinearMeterPNG(benchmark::State& state) {
  useTestFonts();
  for (auto _ : state) renderAndDestroy(linear());
}
BENCHMARK(BM_LinearMeterPNG)->Unit(benchmark::kMillisecond);

// An empty chart of the size with one title: a meter without any scale
// labels or elements, which draws only its background and the title.
void BM_EmptyChartPNG(benchmark::State& state) {
  useTestFonts();
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  for (auto _ : state) {
    CLinearMeter* m = CLinearMeter_create(w, h, 0xFFFFFF, kNone, 0);
    CBaseMeter* base = LinearMeter2BaseMeter(m);
    CLinearMeter_setRail(m, kNone, 0, 0);
    CBaseChart_addTitle(BaseMeter2BaseChart(base), "Title", "bold", 12, 0x000000, kNone, kNone);
    renderAndDestroy(BaseMeter2BaseChart(base));
  }
}
BENCHMARK(BM_EmptyChartPNG)->Args({300, 300})->Args({400, 120})->Unit(benchmark::kMillisecond);

void BM_DenseScale(benchmark::State& state) {
  const double n = static_cast<double>(state.range(0));
  CLinearMeter* m = CLinearMeter_create(400, 120, 0xFFFFFF, kNone, 0);
  CBaseMeter* base = LinearMeter2BaseMeter(m);
  const double major = 100 / n;
  for (auto _ : state) CBaseMeter_setScale(base, 0, 100, major, major / 5, major / 25);
  const double* ticks = nullptr;
  int count = 0;
  CBaseMeter_getTicks(base, &ticks, &count);
  state.counters["ticks"] = count;
  state.SetComplexityN(count);
  CBaseChart_destroy(BaseMeter2BaseChart(base));
}
BENCHMARK(BM_DenseScale)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
