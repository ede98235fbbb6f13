// Colour resolution on a drawing surface: palette references, metal colours
// (cached after their first use) and many distinct brightness colours, whose
// cache lookups must stay constant-time as the cache grows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/metal_color.h"
#include "draw/draw_area.h"

namespace {

struct Surface {
  zd::DrawArea* area = zd::createDrawArea();
  Surface() {
    std::vector<int32_t> palette(40);
    for (int32_t i = 0; i < 40; ++i) palette[static_cast<size_t>(i)] = 0x102030 * (i + 1) & 0xFFFFFF;
    area->setColorTable(palette.data(), static_cast<int32_t>(palette.size()), 0);
    area->setSize(400, 300, 0xFFFFFF);
  }
  ~Surface() { area->release(); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
};

void BM_PaletteReference(benchmark::State& state) {
  Surface s;
  int32_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.area->getARGBColor(static_cast<int32_t>(0xFFFF0000u | static_cast<uint32_t>(i & 0x7F))));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaletteReference);

void BM_MetalColour(benchmark::State& state) {
  Surface s;
  const int32_t metal[4] = {zd::metalColor(0xFF0000, 0), zd::metalColor(0x00FF00, 45),
                            zd::metalColor(0x0000FF, 90), zd::metalColor(0xC0C0C0, 135)};
  int32_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(s.area->getARGBColor(metal[i++ & 3]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MetalColour);

// Each iteration makes n distinct brightness colours of a context colour (so
// that each one is cached) and then looks every one of them up again.
void BM_DistinctBrightnessColours(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    Surface s;
    const int32_t context = static_cast<int32_t>(0xFFFF0004u);
    for (int32_t i = 0; i < n; ++i) benchmark::DoNotOptimize(s.area->adjustBrightness(context, 0.5 + i * 0.001));
    for (int32_t i = 0; i < n; ++i) benchmark::DoNotOptimize(s.area->adjustBrightness(context, 0.5 + i * 0.001));
  }
  state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_DistinctBrightnessColours)->Arg(1000)->Arg(10000);

}  // namespace
