// Price charts through the exported C functions, as a caller makes them: an
// 800 x 600 chart of N trading days (100,000, 200,000 and 400,000) with
// nine closes in ten missing, made, rendered to PNG in memory and destroyed,
// per chart:
// - candlesticks with extra colours, which compare every close with the
//   last present one before it;
// - HLOC bars with colour method 2, which does the same for every item.
// The time per item should stay flat as N doubles: each previous close is
// carried forward, not searched for again over the run of missing closes.
// The series are generated once outside the timing.
// Fonts: the test fonts, through the font search path and their fontconfig
// file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <vector>

#include "bench_fonts.h"
#include "chart_png.h"

#include "zudori/zudori.h"

namespace {

using zd::bench::renderPng;
using zd::bench::useTestFonts;

constexpr int kNone = static_cast<int>(0xFF000000u);

struct Prices {
  std::vector<double> high, low, open, close;
};

// A random walk of n days, the same at every run; only every tenth close
// is present.
const Prices& prices(int32_t n) {
  static std::map<int32_t, Prices> cache;
  Prices& p = cache[n];
  if (p.high.empty()) {
    uint32_t state = 4242u;
    const auto next = [&state] {
      state = state * 1103515245u + 12345u;
      return static_cast<double>((state >> 8) & 0xFFFF) / 65536.0;
    };
    double last = 100;
    for (int32_t i = 0; i < n; ++i) {
      const double open = last + (next() - 0.5);
      const double close = open + (next() - 0.5) * 3;
      p.open.push_back(open);
      p.close.push_back(i % 10 == 0 ? close : ZUDORI_NO_VALUE);
      p.high.push_back((open > close ? open : close) + next());
      p.low.push_back((open < close ? open : close) - next());
      last = close;
    }
  }
  return p;
}

CXYChart* priceChart() {
  CXYChart* xy = CXYChart_create(800, 600, 0xFFFFFF, 0x808080, 0);
  CBaseChart_addTitle(XYChart2BaseChart(xy), "Daily prices", "bold", 14, 0x000000, kNone,
                      kNone);
  CXYChart_setPlotArea(xy, 70, 50, 690, 480, 0xFFFFFF, -1, 0x808080, 0xDDDDDD, 0xDDDDDD);
  return xy;
}

void BM_CandlesExtraColours(benchmark::State& state) {
  useTestFonts();
  const auto n = static_cast<int32_t>(state.range(0));
  const Prices& p = prices(n);
  for (auto _ : state) {
    CXYChart* xy = priceChart();
    CCandleStickLayer* c =
        CXYChart_addCandleStickLayer(xy, p.high.data(), n, p.low.data(), n, p.open.data(), n,
                                     p.close.data(), n, 0x00A000, 0xC00000, 0x000000);
    CCandleStickLayer_setExtraColors(c, 0x006000, -1, 0x800000, -1, 100);
    if (!renderPng(xy)) state.SkipWithError("no PNG");
    CBaseChart_destroy(XYChart2BaseChart(xy));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CandlesExtraColours)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);

void BM_HlocColourMethod2(benchmark::State& state) {
  useTestFonts();
  const auto n = static_cast<int32_t>(state.range(0));
  const Prices& p = prices(n);
  for (auto _ : state) {
    CXYChart* xy = priceChart();
    CXYChart_addHLOCLayer3(xy, p.high.data(), n, p.low.data(), n, p.open.data(), n,
                           p.close.data(), n, 0x00A000, 0xC00000, 2, 100);
    if (!renderPng(xy)) state.SkipWithError("no PNG");
    CBaseChart_destroy(XYChart2BaseChart(xy));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HlocColourMethod2)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);

}  // namespace
