// GIF encoding of an 800 x 600 chart-like canvas: an exact palette (flat
// colours), and an anti-aliased one past 256 colours that is quantized by
// the octree with each dither method; the LZW coder on its own beside them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "chart_image.h"
#include "core/stream.h"
#include "raster/gif_writer.h"

namespace {

using bench::chartPixels;
using bench::kHeight;
using bench::kWidth;

void runGif(benchmark::State& state, bool smooth, int32_t dither) {
  const std::vector<uint32_t> pixels = chartPixels(smooth);
  zd::RasterOutputSettings s;
  s.ditherMethod = dither;
  qor::ostrstream out;
  for (auto _ : state) {
    out.rewind();
    if (!zd::encodeGifImage(out, zd::PixelView{pixels.data(), kWidth, kHeight}, s))
      state.SkipWithError("encode failed");
    benchmark::DoNotOptimize(out.start());
  }
  state.counters["bytes"] = out.size();
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_GifExactPalette(benchmark::State& state) { runGif(state, false, 0); }
void BM_GifQuantized(benchmark::State& state) { runGif(state, true, 0); }
void BM_GifQuantizedOrdered(benchmark::State& state) { runGif(state, true, 1); }
void BM_GifQuantizedDiffused(benchmark::State& state) { runGif(state, true, 2); }

// The LZW coder and file layout alone, on indices of the quantized image.
void BM_GifLzwOnly(benchmark::State& state) {
  std::vector<uint8_t> indices(static_cast<size_t>(kWidth) * kHeight);
  const std::vector<uint32_t> pixels = chartPixels(true);
  for (size_t i = 0; i < indices.size(); ++i)
    indices[i] = static_cast<uint8_t>((pixels[i] >> 3) ^ (pixels[i] >> 13));
  uint32_t palette[256] = {};
  const auto encoder = std::make_unique<zd::GifLzwEncoder>();
  qor::ostrstream out;
  for (auto _ : state) {
    out.rewind();
    zd::writeGifImage(*encoder, out, indices.data(), kWidth, kHeight, palette, 256, false, 0, -1);
    benchmark::DoNotOptimize(out.start());
  }
  state.counters["bytes"] = out.size();
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

}  // namespace

BENCHMARK(BM_GifExactPalette)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifQuantized)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifQuantizedOrdered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifQuantizedDiffused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifLzwOnly)->Unit(benchmark::kMillisecond);
