// PNG encoding of an 800 x 600 chart-like canvas, next to libpng writing the
// same image from rows already in its final form at the same settings (the
// floor the writer's own work sits on): true colour, true colour with alpha,
// stored (zlib level 0), an exact palette and a quantized one.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "chart_image.h"
#include "core/stream.h"
#include "raster/png_writer.h"

namespace {

using bench::chartPixels;
using bench::kHeight;
using bench::kWidth;

// libpng alone: rows ready in the file's format, same filter and level.
struct PlainJob {
  qor::ostream* out;
  int colorType;
  int bitDepth;
  // A negative level leaves libpng's default compression in place; 0 stores the data uncompressed.
  int level;
  // Null for true colour. When set, it also turns on index packing in plainBody.
  const png_color* palette;
  int paletteCount;
  // One pointer per image row. The rows belong to the caller and must outlive the write.
  png_bytepp rows;
};

void plainWrite(png_structp png, png_bytep data, size_t n) {
  static_cast<qor::ostream*>(png_get_io_ptr(png))->write(data, static_cast<int32_t>(n));
}
// Does nothing, but has to be given: with a null flush function libpng falls back to its own,
// which treats the I/O pointer as a FILE*.
void plainFlush(png_structp) {}

// A libpng error jumps from here straight back to plainGuarded, so this function keeps no locals
// that need a destructor.
void plainBody(png_structp png, png_infop info, const PlainJob& job) {
  png_set_write_fn(png, job.out, plainWrite, plainFlush);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  if (job.level >= 0) png_set_compression_level(png, job.level);
  png_set_IHDR(png, info, kWidth, kHeight, job.bitDepth, job.colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  if (job.palette) png_set_PLTE(png, info, job.palette, job.paletteCount);
  png_write_info(png, info);
  // The rows hold one index per byte; libpng packs them to the bit depth, so at depth 4 two
  // indices share a byte.
  if (job.palette) png_set_packing(png);
  png_write_image(png, job.rows);
  png_write_end(png, info);
}

// Holds the setjmp in a frame that stays live throughout plainBody, as longjmp requires. A libpng
// error comes back here as false.
bool plainGuarded(png_structp png, png_infop info, const PlainJob* job) {
  if (setjmp(png_jmpbuf(png))) return false;
  plainBody(png, info, *job);
  return true;
}

// Both structs are freed whether the write succeeded or failed, because the error jump ends inside
// plainGuarded.
bool plainPng(const PlainJob& job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const bool ok = plainGuarded(png, info, &job);
  png_destroy_write_struct(&png, &info);
  return ok;
}

// The pixels are made before the timed loop. The stream is rewound on each pass, so "bytes" is the
// size of one image, not the sum over the iterations.
void runWriter(benchmark::State& state, bool smooth, zd::RasterOutputSettings s) {
  const std::vector<uint32_t> pixels = chartPixels(smooth);
  qor::ostrstream out;
  for (auto _ : state) {
    out.rewind();
    if (!zd::encodePngImage(out, zd::PixelView{pixels.data(), kWidth, kHeight}, s, -1))
      state.SkipWithError("encode failed");
    benchmark::DoNotOptimize(out.start());
  }
  state.counters["bytes"] = out.size();
  // An item is a pixel, so the reported rate is pixels per second.
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void runPlain(benchmark::State& state, bool smooth, int channels, int level) {
  const std::vector<uint32_t> pixels = chartPixels(smooth);
  std::vector<png_byte> bytes;
  for (uint32_t p : pixels) {
    bytes.push_back(static_cast<png_byte>(p >> 16));
    bytes.push_back(static_cast<png_byte>(p >> 8));
    bytes.push_back(static_cast<png_byte>(p));
    // The top byte of a pixel is transparency, while PNG stores opacity: 0x00 becomes 255 and 0x80
    // becomes 127.
    if (channels == 4) bytes.push_back(static_cast<png_byte>(255 - (p >> 24)));
  }
  std::vector<png_bytep> rows;
  // Row pointers are taken only once the bytes are complete, since a growing vector would move
  // them.
  for (int y = 0; y < kHeight; ++y) rows.push_back(&bytes[size_t(y) * kWidth * channels]);
  qor::ostrstream out;
  const PlainJob job{&out, channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                     8, level, nullptr, 0, rows.data()};
  for (auto _ : state) {
    out.rewind();
    if (!plainPng(job)) state.SkipWithError("libpng failed");
    benchmark::DoNotOptimize(out.start());
  }
  state.counters["bytes"] = out.size();
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_WriterRgb(benchmark::State& state) {
  zd::RasterOutputSettings s;
  s.paletteMode = 2;
  runWriter(state, true, s);
}
void BM_LibpngRgb(benchmark::State& state) { runPlain(state, true, 3, -1); }

void BM_WriterRgba(benchmark::State& state) {
  zd::RasterOutputSettings s;
  s.paletteMode = 2;
  s.transparentColor = zd::kAlphaChannel;
  runWriter(state, true, s);
}
void BM_LibpngRgba(benchmark::State& state) { runPlain(state, true, 4, -1); }

void BM_WriterStoredRgb(benchmark::State& state) {
  zd::RasterOutputSettings s;
  s.paletteMode = 128;
  runWriter(state, true, s);
}
void BM_LibpngStoredRgb(benchmark::State& state) { runPlain(state, true, 3, 0); }

void BM_WriterPalette(benchmark::State& state) {
  runWriter(state, false, zd::RasterOutputSettings{});
}
void BM_LibpngPalette(benchmark::State& state) {
  // The exact palette the writer finds, as ready-made index rows.
  const std::vector<uint32_t> pixels = chartPixels(false);
  std::vector<png_byte> indices(pixels.size());
  std::vector<png_color> palette;
  std::vector<uint32_t> seen;
  // Colours are numbered in order of first appearance: pixels A, B, A give 0, 1, 0. "seen" and
  // "palette" grow together, so k indexes both. An index fits its byte only up to 256 colours,
  // which is also PNG's palette limit.
  for (size_t i = 0; i < pixels.size(); ++i) {
    size_t k = 0;
    while (k < seen.size() && seen[k] != pixels[i]) ++k;
    if (k == seen.size()) {
      seen.push_back(pixels[i]);
      palette.push_back(png_color{static_cast<png_byte>(pixels[i] >> 16),
                                  static_cast<png_byte>(pixels[i] >> 8),
                                  static_cast<png_byte>(pixels[i])});
    }
    indices[i] = static_cast<png_byte>(k);
  }
  std::vector<png_bytep> rows;
  for (int y = 0; y < kHeight; ++y) rows.push_back(&indices[size_t(y) * kWidth]);
  qor::ostrstream out;
  // The smallest PNG depth that holds every index: 4 colours take 2 bits, 5 take 4 and 17 take 8.
  const int depth = palette.size() <= 2 ? 1 : palette.size() <= 4 ? 2 : palette.size() <= 16 ? 4 : 8;
  const PlainJob job{&out, PNG_COLOR_TYPE_PALETTE, depth, -1, palette.data(),
                     static_cast<int>(palette.size()), rows.data()};
  for (auto _ : state) {
    out.rewind();
    if (!plainPng(job)) state.SkipWithError("libpng failed");
    benchmark::DoNotOptimize(out.start());
  }
  state.counters["bytes"] = out.size();
  state.counters["colours"] = static_cast<double>(palette.size());
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_WriterQuantized(benchmark::State& state) {
  zd::RasterOutputSettings s;
  s.paletteMode = 1;
  // The benchmark argument selects the dither method, so each registered value is timed as its own
  // case.
  s.ditherMethod = static_cast<int32_t>(state.range(0));
  runWriter(state, true, s);
}

BENCHMARK(BM_WriterRgb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngRgb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriterRgba)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngRgba)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriterStoredRgb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngStoredRgb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriterPalette)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngPalette)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriterQuantized)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
