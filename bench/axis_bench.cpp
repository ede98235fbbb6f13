// Cost of auto-scaling an axis over a large data set: one pass over the data
// for its range, then autoScale on a fresh axis (step choice, tick walk,
// tick map and label texts), for linear, logarithmic and date data.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "axis/axis_impl.h"
#include "chart/value_formatter.h"
#include "core/chart_time.h"
#include "draw/draw_area.h"

namespace {

constexpr size_t kValues = 1000000;

enum class Data { kLinear, kLog, kDate };

std::vector<double> sampleValues(Data kind) {
  std::vector<double> v(kValues);
  uint32_t x = 12345;
  const double start = zd::chartTime(2020, 1, 1, 0, 0, 0);
  for (size_t i = 0; i < kValues; ++i) {
    x = x * 1103515245u + 12345u;
    const double r = static_cast<double>(x >> 8) / 16777216.0;  // [0, 1)
    switch (kind) {
      case Data::kLinear: v[i] = -250 + 1000 * r; break;
      case Data::kLog: v[i] = 0.5 * static_cast<double>(1 + (x >> 12) % 2000000); break;
      case Data::kDate: v[i] = start + 3 * 365 * 86400.0 * r; break;
    }
  }
  return v;
}

void autoScaleOver(benchmark::State& state, Data kind) {
  const std::vector<double> values = sampleValues(kind);
  zd::DrawArea* area = zd::createDrawArea();
  zd::ValueFormatter formatter;
  for (auto _ : state) {
    zd::Axis* axis = zd::createAxis(nullptr, area, &formatter);
    axis->setLength(600);
    axis->setAxisSide(2);
    if (kind == Data::kLog) axis->setLogScaleMode(true);

    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    axis->autoScale(*lo, *hi);
    benchmark::DoNotOptimize(axis->getMaxValue());
    axis->destroy();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kValues));
  area->release();
}

void BM_AutoScaleLinear(benchmark::State& state) { autoScaleOver(state, Data::kLinear); }
void BM_AutoScaleLog(benchmark::State& state) { autoScaleOver(state, Data::kLog); }
void BM_AutoScaleDate(benchmark::State& state) { autoScaleOver(state, Data::kDate); }

BENCHMARK(BM_AutoScaleLinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoScaleLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoScaleDate)->Unit(benchmark::kMillisecond);

}  // namespace
