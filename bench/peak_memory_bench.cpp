// The peak memory of charts of many items, through the exported C functions:
// each chart is made, rendered to PNG in memory and destroyed per iteration.
// - BM_PolarLabelledSplineArea/N: a 400 x 400 polar chart whose angular axis
//   has three labels (CAngularAxis_setLabels), with one spline area layer of
//   N radii (N = 30,000); the points take the three directions in turn, so
//   that each segment of the spline crosses the chart (about 29 polygon
//   edges a point);
// - BM_PolarSplineArea/N: the same layer without the labels (N = 100,000);
// - BM_PyramidLayers/N: a 400 x 400 pyramid of N layers (N = 100,000);
// - BM_PieSectors/N: a 400 x 400 pie of N sectors with their default labels
//   (N = 100,000).
// Counters: "peakBytesPerItem", how far the resident size of the process rose
// above what it was before the chart was made, over the items: what a chart
// needs beyond its data (the caller's arrays are made before, and a small
// chart of the kind is drawn first, so that fonts and other once-only costs
// are out); "overBound", 1 when that is above 1 KB an item; and
// "usPerItem", the mean time of one chart over the items. The peak is the
// highest of the iterations.
// The peak is reset before each chart (Linux: "5" written to
// /proc/self/clear_refs), so that one run reads every case's own peak. Where
// it cannot be reset, the process's peak stands instead: run one case per
// process (--benchmark_filter).
// Fonts: the test fonts, through the font search path and their fontconfig
// file.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_fonts.h"
#include "chart_png.h"

#include "zudori/zudori.h"

namespace {

using zd::bench::renderPng;
using zd::bench::useTestFonts;

// A field of /proc/self/status in KiB; -1 when it cannot be read.
int64_t statusKib(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  int64_t value = -1;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
      long long v = -1;
      if (std::sscanf(line + n + 1, "%lld", &v) == 1) value = v;
      break;
    }
  }
  std::fclose(f);
  return value;
}

// Sets the peak resident size back to the resident size now.
void resetPeak() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// Radii from 10 to 90, the same at every run.
const std::vector<double>& radii(int32_t n) {
  static std::vector<double> v;
  if (static_cast<int32_t>(v.size()) != n) {
    v.resize(static_cast<size_t>(n));
    uint32_t seed = 12345u;
    for (double& x : v) {
      seed = seed * 1103515245u + 12345u;
      x = 10 + 80 * static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
    }
  }
  return v;
}

CBaseChart* polar(int32_t n, bool labelled) {
  static const char* const labels[3] = {"A", "B", "C"};
  CPolarChart* p = CPolarChart_create(400, 400, 0xFFFFFF, -1, 0);
  if (labelled) CAngularAxis_setLabels(CPolarChart_angularAxis(p), labels, 3);
  CPolarChart_addSplineAreaLayer(p, radii(n).data(), n, static_cast<int>(0x80306090u), "area");
  return PolarChart2BaseChart(p);
}

CBaseChart* pyramid(int32_t n) {
  CPyramidChart* p = CPyramidChart_create(400, 400, 0xFFFFFF, -1, 0);
  CPyramidChart_setData(p, radii(n).data(), n, nullptr, 0);
  return PyramidChart2BaseChart(p);
}

CBaseChart* pie(int32_t n) {
  CPieChart* p = CPieChart_create(400, 400, 0xFFFFFF, -1, 0);
  CPieChart_setData(p, radii(n).data(), n, nullptr, 0);
  return PieChart2BaseChart(p);
}

template <class Make>
void run(benchmark::State& state, Make make) {
  useTestFonts();
  const auto n = static_cast<int32_t>(state.range(0));
  CBaseChart* small = make(3);
  (void)renderPng(small);
  CBaseChart_destroy(small);
  (void)radii(n);
  double peak = 0;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    resetPeak();
    const int64_t before = statusKib("VmRSS");
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    CBaseChart* chart = make(n);
    if (!renderPng(chart)) state.SkipWithError("no PNG");
    CBaseChart_destroy(chart);
    const std::chrono::duration<double> s = std::chrono::steady_clock::now() - start;
    state.PauseTiming();
    peak = std::max(peak, static_cast<double>(statusKib("VmHWM") - before) * 1024.0);
    seconds += s.count();
    state.ResumeTiming();
  }
  constexpr double kBound = 1024;
  state.counters["peakBytesPerItem"] = peak / n;
  state.counters["overBound"] = peak / n > kBound ? 1 : 0;
  state.counters["usPerItem"] = seconds * 1e6 / static_cast<double>(state.iterations()) / n;
}

void BM_PolarLabelledSplineArea(benchmark::State& state) {
  run(state, [](int32_t n) { return polar(n, true); });
}
BENCHMARK(BM_PolarLabelledSplineArea)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_PolarSplineArea(benchmark::State& state) {
  run(state, [](int32_t n) { return polar(n, false); });
}
BENCHMARK(BM_PolarSplineArea)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PyramidLayers(benchmark::State& state) { run(state, pyramid); }
BENCHMARK(BM_PyramidLayers)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PieSectors(benchmark::State& state) { run(state, pie); }
BENCHMARK(BM_PieSectors)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
