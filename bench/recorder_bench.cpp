// Costs of recording: connected polyline segments (gathered in the pending
// list and written as one record per run) and separate lines (one record
// each). Reported per segment or line, with the words each costs in the
// stream.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "draw/draw_area.h"
#include "draw/meta_draw_impl.h"

namespace {

using zd::MetaDrawImpl;

constexpr uint32_t kColor = 0x00336699u;

// A fresh recording per iteration: includes the stream's growth and the
// pending list's first growth, as a chart line of that many points pays them.
void BM_ConnectedSegments(benchmark::State& state) {
  zd::DrawArea* area = zd::createDrawArea();
  const int64_t n = state.range(0);
  int64_t words = 0;
  for (auto _ : state) {
    MetaDrawImpl recording(area);
    double x = 0;
    for (int64_t i = 0; i < n; ++i) {
      const auto y0 = static_cast<double>(i & 7);
      const auto y1 = static_cast<double>((i + 1) & 7);
      recording.polylineSegment(kColor, 1, x, y0, x + 1, y1);
      x += 1;
    }
    recording.endPolyline();
    words = recording.stream().writePosition();
    benchmark::DoNotOptimize(recording.stream().words());
  }
  state.counters["time_per_segment"] = benchmark::Counter(
      static_cast<double>(n),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["words_per_segment"] = static_cast<double>(words) / static_cast<double>(n);
  area->release();
}
BENCHMARK(BM_ConnectedSegments)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The steady state: one recording, frozen so that every run overwrites the
// last at the mark, and a pending list whose storage is reused. Recording a
// segment allocates nothing here.
void BM_ConnectedSegmentsSteadyState(benchmark::State& state) {
  zd::DrawArea* area = zd::createDrawArea();
  MetaDrawImpl recording(area);
  recording.freeze();
  const int64_t n = state.range(0);
  for (auto _ : state) {
    for (int64_t i = 0; i < n; ++i) {
      const auto x = static_cast<double>(i);
      recording.polylineSegment(kColor, 1, x, static_cast<double>(i & 7), x + 1,
                                static_cast<double>((i + 1) & 7));
    }
    recording.endPolyline();
    benchmark::DoNotOptimize(recording.stream().words());
  }
  state.counters["time_per_segment"] = benchmark::Counter(
      static_cast<double>(n),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  area->release();
}
BENCHMARK(BM_ConnectedSegmentsSteadyState)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SeparateLines(benchmark::State& state) {
  zd::DrawArea* area = zd::createDrawArea();
  const int64_t n = state.range(0);
  int64_t words = 0;
  for (auto _ : state) {
    MetaDrawImpl recording(area);
    for (int64_t i = 0; i < n; ++i) {
      const auto x = static_cast<double>(i % 1000);
      recording.line(kColor, 1, x, 0, x, 100);
    }
    words = recording.closeForReading();
    benchmark::DoNotOptimize(recording.stream().words());
  }
  state.counters["time_per_line"] = benchmark::Counter(
      static_cast<double>(n),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["words_per_line"] = static_cast<double>(words) / static_cast<double>(n);
  area->release();
}
BENCHMARK(BM_SeparateLines)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
