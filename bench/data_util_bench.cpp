// The data accelerator, the random generator and the viewer page:
// - BM_AcceleratorBuild: levels over 10 million points of a random walk;
// - BM_AcceleratorAppend: 10,000 points appended to a 10-million-point series
//   (extendLength), to set against the build;
// - BM_AcceleratorQuery: a random subset of the 10 million points read at
//   1,000 points (x and values);
// - BM_AcceleratedChart/N: an 800 x 400 line chart of N points through
//   addLineLayer3, made and rendered per iteration after the accelerator was
//   built once (N = 10,000 and 10 million); BM_PlainChart/N the same data
//   through addLineLayer;
// - BM_IsaacDraws and BM_RandDraws: a million draws of the library's
//   generator and of the C library's rand;
// - BM_ViewerPage: an 800 x 600 chart's page (setChart and renderHTML)
//   against BM_PngBase64, the same chart as PNG bytes plus their base64.
// Fonts: the test fonts, through the font search path and their fontconfig
// file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench_fonts.h"

#include "core/base64.h"
#include "core/isaac_random.h"
#include "interact/data_accelerator.h"
#include "zudori/zudori.h"

namespace {

using zd::bench::useTestFonts;

constexpr int kBig = 10000000;
constexpr int kAppend = 10000;
constexpr int kNone = static_cast<int>(0xFF000000u);

// A random walk of n points (with room for appends) and its x values.
struct Walk {
  std::vector<double> x;
  std::vector<double> y;
  explicit Walk(int n) : x(static_cast<size_t>(n)), y(static_cast<size_t>(n)) {
    for (int i = 0; i < n; ++i) x[static_cast<size_t>(i)] = i;
    CRanSeries* s = CRanSeries_create(3);
    CRanSeries_fillSeries2(s, y.data(), n, 500, -1, 1, 0, 1000);
    CRanSeries_destroy(s);
  }
};

const Walk& bigWalk() {
  static const Walk walk(kBig + 1000 * kAppend);
  return walk;
}

void BM_AcceleratorBuild(benchmark::State& state) {
  const Walk& w = bigWalk();
  for (auto _ : state) {
    zd::DataAccelerator* a = zd::DataAcceleratorImpl::create(w.x.data(), kBig);
    a->addDataSeries("s", w.y.data(), kBig);
    benchmark::DoNotOptimize(a);
    a->destroy();
  }
}
BENCHMARK(BM_AcceleratorBuild)->Unit(benchmark::kMillisecond);

void BM_AcceleratorAppend(benchmark::State& state) {
  const Walk& w = bigWalk();
  zd::DataAccelerator* a = zd::DataAcceleratorImpl::create(w.x.data(), kBig);
  a->addDataSeries("s", w.y.data(), kBig);
  int count = kBig;
  for (auto _ : state) {
    count += kAppend;
    if (count > kBig + 1000 * kAppend) {
      state.SkipWithError("out of room to append");
      break;
    }
    a->extendLength(count);
  }
  a->destroy();
}
BENCHMARK(BM_AcceleratorAppend)->Unit(benchmark::kMicrosecond)->Iterations(500);

void BM_AcceleratorQuery(benchmark::State& state) {
  const Walk& w = bigWalk();
  zd::DataAccelerator* a = zd::DataAcceleratorImpl::create(w.x.data(), kBig);
  a->addDataSeries("s", w.y.data(), kBig);
  zd::IsaacRandom r(1);
  std::vector<double> xs;
  std::vector<double> ys;
  for (auto _ : state) {
    const double from = r.uniform(0, kBig * 0.9);
    const double to = from + r.uniform(1000, kBig * 0.1);
    a->setSubsetRange(from, to, 1000);
    a->getReducedXData(xs, "s", 1000);
    a->getReducedData(ys, "s", 1000);
    benchmark::DoNotOptimize(ys.data());
  }
  a->destroy();
}
BENCHMARK(BM_AcceleratorQuery)->Unit(benchmark::kMicrosecond);

CXYChart* lineChart() {
  CXYChart* xy = CXYChart_create(800, 400, 0xFFFFFF, kNone, 0);
  CXYChart_setPlotArea(xy, 60, 20, 720, 340, 0xFFFFFF, -1, kNone, 0xDDDDDD, kNone);
  return xy;
}

void BM_AcceleratedChart(benchmark::State& state) {
  useTestFonts();
  const Walk& w = bigWalk();
  const auto n = static_cast<int>(state.range(0));
  CDataAccelerator* a = CDataAccelerator_create(w.x.data(), n);
  CDataAccelerator_addDataSeries(a, "s", w.y.data(), n);
  CDataAccelerator_setSubsetRange(a, 0, n - 1, 720);
  for (auto _ : state) {
    CXYChart* xy = lineChart();
    CXYChart_addLineLayer3(xy, a, "s", 0x2060C0, "walk");
    benchmark::DoNotOptimize(CBaseChart_makeChart3(XYChart2BaseChart(xy)));
    CBaseChart_destroy(XYChart2BaseChart(xy));
  }
  CDataAccelerator_destroy(a);
}
BENCHMARK(BM_AcceleratedChart)->Arg(10000)->Arg(kBig)->Unit(benchmark::kMillisecond);

void BM_PlainChart(benchmark::State& state) {
  useTestFonts();
  const Walk& w = bigWalk();
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CXYChart* xy = lineChart();
    CLineLayer* line = CXYChart_addLineLayer(xy, w.y.data(), n, 0x2060C0, "walk", 0);
    CLayer_setXData(LineLayer2Layer(line), w.x.data(), n);
    benchmark::DoNotOptimize(CBaseChart_makeChart3(XYChart2BaseChart(xy)));
    CBaseChart_destroy(XYChart2BaseChart(xy));
  }
}
BENCHMARK(BM_PlainChart)->Arg(10000)->Arg(kBig)->Unit(benchmark::kMillisecond);

void BM_IsaacDraws(benchmark::State& state) {
  zd::IsaacRandom r(0);
  for (auto _ : state) {
    uint32_t sum = 0;
    for (int i = 0; i < 1000000; ++i) sum += r.next();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_IsaacDraws)->Unit(benchmark::kMicrosecond);

void BM_RandDraws(benchmark::State& state) {
  std::srand(0);
  for (auto _ : state) {
    uint32_t sum = 0;
    for (int i = 0; i < 1000000; ++i) sum += static_cast<uint32_t>(std::rand());
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_RandDraws)->Unit(benchmark::kMicrosecond);

CXYChart* pageChart() {
  static const double v[12] = {42, 48, 55, 61, 70, 84, 92, 88, 74, 66, 71, 95};
  CXYChart* xy = CXYChart_create(800, 600, 0xFFFFFF, kNone, 0);
  CXYChart_setPlotArea(xy, 60, 40, 700, 500, 0xFFFFFF, -1, kNone, 0xDDDDDD, kNone);
  CXYChart_addLineLayer(xy, v, 12, 0x2060C0, "v", 0);
  return xy;
}

void BM_ViewerPage(benchmark::State& state) {
  useTestFonts();
  for (auto _ : state) {
    CXYChart* xy = pageChart();
    CWebChartViewer* v = CWebChartViewer_create();
    CWebChartViewer_setAttrText(v, ":id", "c");
    CWebChartViewer_setChart(v, XYChart2BaseChart(xy), 0);
    benchmark::DoNotOptimize(CWebChartViewer_renderHTML(v, "/chart", "a=1", nullptr));
    CWebChartViewer_destroy(v);
    CBaseChart_destroy(XYChart2BaseChart(xy));
  }
}
BENCHMARK(BM_ViewerPage)->Unit(benchmark::kMillisecond);

void BM_PngBase64(benchmark::State& state) {
  useTestFonts();
  std::string text;
  for (auto _ : state) {
    CXYChart* xy = pageChart();
    const char* data = nullptr;
    int length = 0;
    CBaseChart_makeChart2(XYChart2BaseChart(xy), 0, &data, &length);
    text.resize(static_cast<size_t>(zd::base64EncodedLength(length)));
    zd::base64Encode(text.data(), reinterpret_cast<const unsigned char*>(data), length);
    benchmark::DoNotOptimize(text.data());
    CBaseChart_destroy(XYChart2BaseChart(xy));
  }
}
BENCHMARK(BM_PngBase64)->Unit(benchmark::kMillisecond);

}  // namespace
