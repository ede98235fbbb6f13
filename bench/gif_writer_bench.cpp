// GIF encoding of an 800 x 600 chart-like canvas: an exact palette (flat
// colours), and an anti-aliased one past 256 colours that is quantized by
// the octree with each dither method; the LZW coder on its own beside them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/stream.h"
#include "raster/gif_writer.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

uint32_t mix(uint32_t a, uint32_t b, double t) {
  uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return out;
}

// White plot area, grey grid, flat bars and a line; with smooth set, the
// line is anti-aliased over a gradient area, which takes the image past 256
// colours.
std::vector<uint32_t> chartPixels(bool smooth) {
  std::vector<uint32_t> p(static_cast<size_t>(kWidth) * kHeight, 0x00FFFFFF);
  auto at = [&p](int x, int y) -> uint32_t& { return p[static_cast<size_t>(y) * kWidth + x]; };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (x % 80 == 40 || y % 60 == 30) at(x, y) = 0x00DDDDDD;
      if (x < 50 || y > 560) at(x, y) = 0x00F0F0F0;
    }
  for (int bar = 0; bar < 9; ++bar) {
    const int top = 520 - bar * 45 % 400;
    const uint32_t color = bar % 2 ? 0x003366CC : 0x00FF9933;
    for (int y = top; y <= 560; ++y)
      for (int x = 70 + bar * 80; x < 120 + bar * 80; ++x) at(x, y) = color;
  }
  for (int x = 50; x < kWidth; ++x) {
    const double yc = 300 + 200 * std::sin(x / 90.0);
    for (int y = 0; y <= 560; ++y) {
      const double d = std::fabs(y - yc);
      if (smooth) {
        if (y > yc + 1) at(x, y) = mix(at(x, y), 0x0080C0FF, 0.3 + 0.4 * (y - yc) / 560);
        if (d < 2.5) at(x, y) = mix(at(x, y), 0x00CC0000, std::min(1.0, 2.5 - d));
      } else if (d < 1) {
        at(x, y) = 0x00CC0000;
      }
    }
  }
  return p;
}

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
