// Costs of a drawing surface's raster output end to end: recording the
// drawing, replaying the recording into the canvas (getCanvas) and encoding
// the canvas into the output buffer, each stage on its own and the whole.
// Also: repeated outputs of a growing recording, whose cost must follow what
// was added since the last output and not the size of the recording, and the
// time and memory a raster scale ("bmpscale") costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "bench_shapes.h"
#include "draw/draw_area.h"
#include "draw/draw_area_output.h"
#include "draw/draw_bmp.h"

namespace {

using zd::bench::Noise;
using zd::bench::PolygonSet;
using zd::bench::polygons;
using zd::bench::seriesPoints;

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kWhite = 0x00FFFFFF;
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

zd::DrawArea* newArea(const char* options = nullptr) {
  zd::DrawArea* area = zd::createDrawArea();
  // The raster scale counts in the size check, so it comes before the size.
  if (options) area->setOutputOptions(options);
  area->setSize(kWidth, kHeight, kWhite);
  area->setAntiAlias(true, 2);
  return area;
}

// --- the drawings ------------------------------------------------------------------

using Drawing = std::function<void(zd::DrawArea&)>;

// One connected run of 99,999 segments of width 1.
Drawing polylineDrawing() {
  auto xy = std::make_shared<std::vector<double>>(seriesPoints(100000, kWidth, kHeight));
  return [xy](zd::DrawArea& a) {
    const std::vector<double>& p = *xy;
    for (size_t i = 2; i + 1 < p.size(); i += 2)
      a.polylineSegment(p[i - 2], p[i - 1], p[i], p[i + 1], 0x00204080, 1);
    a.endPolyline();
  };
}

// 10,000 filled polygons without an edge.
Drawing polygonDrawing() {
  auto set = std::make_shared<PolygonSet>(polygons(10000));
  return [set](zd::DrawArea& a) {
    for (size_t p = 0; p < set->xs.size(); ++p) {
      const auto n = static_cast<int32_t>(set->xs[p].size());
      a.polygon(zd::DoubleArray(n, set->xs[p].data()), zd::DoubleArray(n, set->ys[p].data()),
                kNoColor, static_cast<int32_t>(set->colors[p]));
    }
  };
}

// --- the stages --------------------------------------------------------------------

void countBytes(benchmark::State& state, zd::ByteBlock out) {
  if (out.len <= 0) state.SkipWithError("output failed");
  state.counters["png_bytes"] = out.len;
}

// Surface made, drawing recorded, replayed and encoded as PNG, surface released.
void runWhole(benchmark::State& state, const Drawing& draw) {
  zd::ByteBlock out;
  for (auto _ : state) {
    zd::DrawArea* area = newArea();
    draw(*area);
    out = zd::outputToMemory(*area, zd::kFormatPNG);
    benchmark::DoNotOptimize(out.data);
    // The bytes are the surface's: only their count outlives it.
    out.data = nullptr;
    area->release();
  }
  countBytes(state, out);
}

// Surface made and drawing recorded; the release is not timed.
void runRecord(benchmark::State& state, const Drawing& draw) {
  for (auto _ : state) {
    zd::DrawArea* area = newArea();
    draw(*area);
    benchmark::ClobberMemory();
    state.PauseTiming();
    area->release();
    state.ResumeTiming();
  }
}

// The first getCanvas of a recorded surface: the canvas is made and the whole
// recording replayed into it.
void runReplay(benchmark::State& state, const Drawing& draw) {
  for (auto _ : state) {
    state.PauseTiming();
    zd::DrawArea* area = newArea();
    draw(*area);
    state.ResumeTiming();
    zd::DrawBMP* canvas = area->getCanvas();
    if (!canvas) state.SkipWithError("no canvas");
    benchmark::DoNotOptimize(canvas);
    state.PauseTiming();
    area->release();
    state.ResumeTiming();
  }
}

// PNG output of a canvas that is up to date: the output replays nothing.
void runEncode(benchmark::State& state, const Drawing& draw) {
  zd::DrawArea* area = newArea();
  draw(*area);
  if (!area->getCanvas()) state.SkipWithError("no canvas");
  zd::ByteBlock out;
  for (auto _ : state) {
    out = zd::outputToMemory(*area, zd::kFormatPNG);
    benchmark::DoNotOptimize(out.data);
  }
  countBytes(state, out);
  area->release();
}

void BM_Polyline100k_Whole(benchmark::State& s) { runWhole(s, polylineDrawing()); }
void BM_Polyline100k_Record(benchmark::State& s) { runRecord(s, polylineDrawing()); }
void BM_Polyline100k_Replay(benchmark::State& s) { runReplay(s, polylineDrawing()); }
void BM_Polyline100k_EncodePng(benchmark::State& s) { runEncode(s, polylineDrawing()); }
BENCHMARK(BM_Polyline100k_Whole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Polyline100k_Record)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Polyline100k_Replay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Polyline100k_EncodePng)->Unit(benchmark::kMillisecond);

void BM_Polygons10k_Whole(benchmark::State& s) { runWhole(s, polygonDrawing()); }
void BM_Polygons10k_Record(benchmark::State& s) { runRecord(s, polygonDrawing()); }
void BM_Polygons10k_Replay(benchmark::State& s) { runReplay(s, polygonDrawing()); }
void BM_Polygons10k_EncodePng(benchmark::State& s) { runEncode(s, polygonDrawing()); }
BENCHMARK(BM_Polygons10k_Whole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Polygons10k_Record)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Polygons10k_Replay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Polygons10k_EncodePng)->Unit(benchmark::kMillisecond);

// --- repeated outputs of a growing recording ----------------------------------------

// 1,000 outputs to memory on one surface, each after 10 new lines: the canvas
// is kept, so each output replays the 10 records added and encodes. Each step
// is timed in two parts, getCanvas (the replay of what was added) and the
// output (the encoding: the canvas is then up to date), averaged over the
// first 100 and the last 100 steps (10,000 records behind them). The replay
// must not grow: a replay that went back to the start, or a search of the
// recording for its position, shows as replay_last100 > replay_first100. The
// encoding follows the image, which gains lines and colours; "reencode" is
// the same final image encoded again with nothing new, to tell the two apart.
void BM_GrowingRecordingOutputs(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto micros = [](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
  };
  const auto code = static_cast<int32_t>(state.range(0));
  constexpr int kOutputs = 1000;
  constexpr int kWindow = 100;
  double replayFirst = 0, replayLast = 0, outFirst = 0, outLast = 0, reencode = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    zd::DrawArea* area = newArea();
    Noise noise;
    for (int k = 0; k < kOutputs; ++k) {
      for (int r = 0; r < 10; ++r) {
        const double x = 400 + 390 * noise.next(), y = 300 + 290 * noise.next();
        area->line(x, y, x + 40 * noise.next(), y + 40 * noise.next(),
                   static_cast<int32_t>(static_cast<uint32_t>(k * 10 + r) * 2654435761u & 0xFFFFFFu),
                   1);
      }
      const Clock::time_point t0 = Clock::now();
      const bool replayed = area->getCanvas() != nullptr;
      const Clock::time_point t1 = Clock::now();
      const zd::ByteBlock out = zd::outputToMemory(*area, code);
      const Clock::time_point t2 = Clock::now();
      if (!replayed || out.len <= 0) state.SkipWithError("output failed");
      if (k < kWindow) {
        replayFirst += micros(t1 - t0);
        outFirst += micros(t2 - t1);
      }
      if (k >= kOutputs - kWindow) {
        replayLast += micros(t1 - t0);
        outLast += micros(t2 - t1);
      }
    }
    const Clock::time_point t0 = Clock::now();
    for (int k = 0; k < kWindow; ++k)
      if (zd::outputToMemory(*area, code).len <= 0) state.SkipWithError("output failed");
    reencode += micros(Clock::now() - t0);
    area->release();
    ++runs;
  }
  const double n = static_cast<double>(runs * kWindow);
  state.counters["replay_first100_us"] = replayFirst / n;
  state.counters["replay_last100_us"] = replayLast / n;
  state.counters["output_first100_us"] = outFirst / n;
  state.counters["output_last100_us"] = outLast / n;
  state.counters["reencode_last_us"] = reencode / n;
}
BENCHMARK(BM_GrowingRecordingOutputs)
    ->Arg(zd::kFormatPNG)
    ->Arg(zd::kFormatBMP)
    ->ArgName("code")
    ->Unit(benchmark::kMillisecond);

// --- raster scale ------------------------------------------------------------------

// The peak resident size of the process ("VmHWM") in MiB, 0 when unknown.
double peakResidentMiB() {
  const char* const field = "VmHWM:";
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kib = 0;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0) kib = std::strtod(line + n, nullptr);
  std::fclose(f);
  return kib / 1024;
}

// Sets the peak resident size back to the current one (Linux "clear_refs" 5);
// nothing where that is not allowed.
void resetPeakResident() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// A chart: plot area, grid, 12 bars, a translucent area under a 2,000-point
// line of width 2, and 200 square symbols.
void chartDrawing(zd::DrawArea& a) {
  a.rect(60, 40, 770, 560, 0x00888888, 0x00F8F8F8, 0);
  for (int i = 1; i < 10; ++i) {
    a.hline(60, 770, 40 + i * 52, 0x00DDDDDD);
    a.vline(40, 560, 60 + i * 71, 0x00DDDDDD);
  }
  for (int b = 0; b < 12; ++b) {
    const int x = 75 + b * 58;
    a.rect(x, 560 - (b * 37 % 300 + 60), x + 36, 560, 0x00224488, b % 2 ? 0x003366CC : 0x00FF9933,
           0);
  }
  const std::vector<double> xy = seriesPoints(2000, 710, 400);
  std::vector<double> ax, ay;
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    ax.push_back(60 + xy[i]);
    ay.push_back(100 + xy[i + 1]);
  }
  std::vector<double> px = ax, py = ay;
  px.push_back(ax.back());
  py.push_back(560);
  px.push_back(ax.front());
  py.push_back(560);
  a.polygon(zd::DoubleArray(static_cast<int32_t>(px.size()), px.data()),
            zd::DoubleArray(static_cast<int32_t>(py.size()), py.data()), kNoColor,
            static_cast<int32_t>(0x8080C0FFu));
  for (size_t i = 1; i < ax.size(); ++i)
    a.polylineSegment(ax[i - 1], ay[i - 1], ax[i], ay[i], 0x00CC0000, 2);
  a.endPolyline();
  for (size_t i = 0; i < ax.size(); i += 10) {
    const double sx[] = {ax[i] - 3, ax[i] + 3, ax[i] + 3, ax[i] - 3};
    const double sy[] = {ay[i] - 3, ay[i] - 3, ay[i] + 3, ay[i] + 3};
    a.polygon(zd::DoubleArray(4, sx), zd::DoubleArray(4, sy), 0x00000000, 0x00FFFF00);
  }
}

// The chart recorded, replayed at the scale and encoded as PNG, per
// iteration on a new surface. Counters: the canvas's pixel bytes, the PNG
// size and the process's peak resident size since the benchmark began (the
// peak is reset first where Linux allows; memory the allocator kept from
// earlier benchmarks counts in it, so run one scale per process for a clean
// figure).
void BM_ChartAtScale(benchmark::State& state) {
  char options[32];
  std::snprintf(options, sizeof options, "bmpscale=%d", static_cast<int>(state.range(0)));
  resetPeakResident();
  double canvasMiB = 0;
  int32_t bytes = 0;
  for (auto _ : state) {
    zd::DrawArea* area = newArea(options);
    chartDrawing(*area);
    const zd::ByteBlock out = zd::outputToMemory(*area, zd::kFormatPNG);
    if (out.len <= 0) state.SkipWithError("output failed");
    bytes = out.len;
    canvasMiB = static_cast<double>(area->getPixelBuffer().len) * 4 / (1024.0 * 1024.0);
    area->release();
  }
  state.counters["canvas_MiB"] = canvasMiB;
  state.counters["png_bytes"] = bytes;
  state.counters["VmHWM_MiB"] = peakResidentMiB();
}
BENCHMARK(BM_ChartAtScale)->Arg(1)->Arg(2)->Arg(4)->ArgName("bmpscale")->Unit(benchmark::kMillisecond);

}  // namespace
