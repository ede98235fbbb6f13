// Image-map hit testing and the navigator's drag step:
// - BM_MapBuild/N: a handler made over a map of N rectangle areas (about 60
//   bytes each), bytes per second, to show construction linear in the size;
// - BM_HitTest: a 10,000-area map hit-tested at 100,000 random points (one
//   iteration), against BM_PlainLoop, a loop over the same coordinate arrays
//   doing the same rectangle tests and nothing else;
// - BM_RepeatedPoint and BM_InsideCurrentArea: hit tests at one point again
//   and again, and alternating between two points of one large area of a
//   map of more than 200 segments (each should cost one area test, not a
//   scan of the map);
// - BM_DragStep: one mouse move on a 600 x 80 navigator, its paintViewPort
//   and the PNG of the chart, against BM_NavigatorPng, the PNG alone;
//   BM_DragStepRatio times the two in turn within each iteration (so that
//   the load of the machine falls on both alike) and reports their ratio.
// Fonts: the test fonts, through the font search path and their fontconfig
// file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_fonts.h"

#include "chart/base_chart.h"
#include "core/isaac_random.h"
#include "interact/image_map_handler.h"
#include "interact/view_port_control.h"
#include "xy/xy_chart.h"

namespace {

using zd::bench::useTestFonts;

constexpr int kAreas = 10000;
constexpr int kPoints = 100000;

// A map of n random rectangles of 4 to 24 pixels in a 2000 x 2000 image.
std::string randomMap(int n) {
  zd::IsaacRandom random(1);
  std::string map = "<map name='m'>\n";
  for (int i = 0; i < n; ++i) {
    const int x = static_cast<int>(random.next() % 2000), y = static_cast<int>(random.next() % 2000);
    const int w = 4 + static_cast<int>(random.next() % 20), h = 4 + static_cast<int>(random.next() % 20);
    map += "<area shape=\"rect\" coords=\"" + std::to_string(x) + "," + std::to_string(y) + "," +
           std::to_string(x + w) + "," + std::to_string(y + h) + "\" href=\"d.html?i=" +
           std::to_string(i) + "\" />\n";
  }
  return map + "</map>";
}

std::vector<int32_t> randomPoints(int n) {
  zd::IsaacRandom random(2);
  std::vector<int32_t> xy(2 * static_cast<size_t>(n));
  for (auto& v : xy) v = static_cast<int32_t>(random.next() % 2000);
  return xy;
}

void BM_MapBuild(benchmark::State& state) {
  const std::string map = randomMap(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    zd::ImageMapHandlerImpl h(map.c_str());
    benchmark::DoNotOptimize(h.segmentCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(map.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MapBuild)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

void BM_HitTest(benchmark::State& state) {
  const std::string map = randomMap(kAreas);
  const std::vector<int32_t> points = randomPoints(kPoints);
  zd::ImageMapHandlerImpl h(map.c_str());
  int64_t hits = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < points.size(); i += 2) hits += h.getHotSpot(points[i], points[i + 1]) != 0;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPoints);
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMillisecond);

void BM_PlainLoop(benchmark::State& state) {
  const std::string map = randomMap(kAreas);
  const std::vector<int32_t> points = randomPoints(kPoints);
  const zd::ImageMapHandlerImpl h(map.c_str());
  const std::vector<int32_t>& c = h.coordValues();
  const std::vector<size_t>& start = h.coordStarts();
  const size_t segments = start.size() - 1;
  int64_t hits = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < points.size(); i += 2) {
      const int32_t x = points[i], y = points[i + 1];
      for (size_t s = 0; s < segments; ++s) {
        if (start[s + 1] - start[s] != 4) continue;
        const int32_t* r = c.data() + start[s];
        if (((r[0] <= x && x <= r[2]) || (r[2] <= x && x <= r[0])) &&
            ((r[1] <= y && y <= r[3]) || (r[3] <= y && y <= r[1]))) {
          ++hits;
          break;
        }
      }
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPoints);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

void BM_RepeatedPoint(benchmark::State& state) {
  const std::string map = randomMap(kAreas);
  zd::ImageMapHandlerImpl h(map.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(h.getHotSpot(1000, 1000));
}
BENCHMARK(BM_RepeatedPoint);

void BM_InsideCurrentArea(benchmark::State& state) {
  // The large area comes last, so that a scan would pass every other area.
  const std::string map = randomMap(kAreas) + "<area coords=\"3000,3000,3500,3500\" href=\"big\">";
  zd::ImageMapHandlerImpl h(map.c_str());
  int32_t x = 3100;
  for (auto _ : state) {
    benchmark::DoNotOptimize(h.getHotSpot(x, 3200));
    x = x == 3100 ? 3101 : 3100;
  }
}
BENCHMARK(BM_InsideCurrentArea);

// A 600 x 80 navigator over two years of daily values, with its control.
struct Navigator {
  Navigator() : chart(zd::createXYChart(600, 80, 0xF4F4F4, static_cast<int32_t>(0xFF000000u), 0)) {
    useTestFonts();
    chart->setPlotArea(10, 4, 580, 54, 0xFFFFFF, -1, 0xA0A0A0, -1, -1);
    values.resize(731);
    for (size_t i = 0; i < values.size(); ++i) values[i] = 50 + 30 * std::sin(static_cast<double>(i) / 58.0);
    chart->addAreaLayer(zd::DoubleArray(static_cast<int32_t>(values.size()), values.data()), 0x80A0C0E0, "", 0);
    chart->makeChart3();
    manager.setViewPortLeft(0.2);
    manager.setViewPortWidth(0.3);
    control.setChart(chart);
    control.setViewPortManager(&manager);
    control.paintViewPort();
  }
  ~Navigator() { chart->destroy(); }
  zd::XYChart* chart;
  std::vector<double> values;
  zd::ViewPortManager manager;
  zd::ViewPortControlBase control;
};

void BM_DragStep(benchmark::State& state) {
  Navigator n;
  n.control.handleMouseDown(300, 30);
  double x = 300;
  double step = 1;
  size_t bytes = 0;
  for (auto _ : state) {
    x += step;
    if (x > 420 || x < 200) step = -step;
    n.control.handleMouseMove(x, 30, true);
    n.control.paintViewPort();
    bytes += static_cast<size_t>(n.chart->makeChart2(0).len);
  }
  n.control.handleMouseUp(x, 30);
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

void BM_NavigatorPng(benchmark::State& state) {
  Navigator n;
  size_t bytes = 0;
  for (auto _ : state) bytes += static_cast<size_t>(n.chart->makeChart2(0).len);
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_NavigatorPng)->Unit(benchmark::kMicrosecond);

void BM_DragStepRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Navigator n;
  n.control.handleMouseDown(300, 30);
  double x = 300, step = 1;
  double drag = 0, png = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    x += step;
    if (x > 420 || x < 200) step = -step;
    const auto t0 = Clock::now();
    n.control.handleMouseMove(x, 30, true);
    n.control.paintViewPort();
    bytes += static_cast<size_t>(n.chart->makeChart2(0).len);
    const auto t1 = Clock::now();
    bytes += static_cast<size_t>(n.chart->makeChart2(0).len);
    const auto t2 = Clock::now();
    drag += std::chrono::duration<double, std::micro>(t1 - t0).count();
    png += std::chrono::duration<double, std::micro>(t2 - t1).count();
  }
  n.control.handleMouseUp(x, 30);
  benchmark::DoNotOptimize(bytes);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["drag_us"] = drag / iterations;
  state.counters["png_us"] = png / iterations;
  state.counters["ratio"] = drag / png;
}
BENCHMARK(BM_DragStepRatio)->Unit(benchmark::kMicrosecond);

}  // namespace
