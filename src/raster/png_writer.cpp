#include "raster/png_writer.h"

#include <png.h>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>

#include "core/stream.h"
#include "raster/draw_bmp_impl.h"
#include "raster/png_messages.h"

namespace zd {

namespace {

// libpng - stream glue

void pngWriteCallback(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<qor::ostream*>(png_get_io_ptr(png));
  // The stream takes 32-bit counts. libpng hands over a chunk at most, but a
  // longer block would still arrive whole, in pieces.
  while (length > 0) {
    const size_t n = std::min<size_t>(length, std::numeric_limits<int32_t>::max());
    out->write(data, static_cast<int32_t>(n));
    data += n;
    length -= n;
  }
}

void pngFlushCallback(png_structp png) {
  static_cast<qor::ostream*>(png_get_io_ptr(png))->flush();
}

// How the rows reach libpng.
enum class RowKind {
  kIndices,     // one palette index byte per pixel, packed by libpng
  kRgbRows,     // converted row by row into the row buffer, 3 bytes a pixel
  kRgbaRows,    // converted row by row into the row buffer, 4 bytes a pixel
  kWholeImage,  // the whole image converted beforehand (interlaced output)
};

// Everything the libpng calls need, prepared before the error return is
// armed, so that the function holding setjmp owns nothing with a destructor.
struct PngJob {
  qor::ostream* out = nullptr;
  png_uint_32 width = 0, height = 0;
  int bitDepth = 8;
  int colorType = PNG_COLOR_TYPE_RGB;
  int interlaceType = PNG_INTERLACE_NONE;
  bool filterNone = true;
  int level = -1;  // -1: libpng's default
  const png_color* palette = nullptr;
  int paletteCount = 0;
  const png_byte* trnsAlpha = nullptr;
  int trnsCount = 0;
  const png_color_16* trnsColor = nullptr;
  RowKind rows = RowKind::kIndices;
  const uint8_t* indices = nullptr;
  const uint32_t* pixels = nullptr;
  png_byte* buffer = nullptr;  // one converted row, or the whole image
  size_t rowBytes = 0;         // of buffer rows and of index rows
};

// Canvas pixels to PNG bytes: R, G, B, and alpha = 255 - transparency.
// Whole words at a time where the byte order allows it: the conversion is
// the writer's only pass over the pixels besides libpng's own.
void convertRgba(const uint32_t* __restrict src, png_byte* __restrict dst, png_uint_32 count) {
  if constexpr (std::endian::native == std::endian::little) {
    for (png_uint_32 i = 0; i < count; ++i) {
      const uint32_t p = src[i] ^ 0xFF000000u;  // 0xAARRGGBB
      const uint32_t q = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
      std::memcpy(dst + 4 * size_t{i}, &q, 4);
    }
  } else {
    for (png_uint_32 i = 0; i < count; ++i) {
      const uint32_t p = src[i];
      png_byte* d = dst + 4 * size_t{i};
      d[0] = static_cast<png_byte>(p >> 16);
      d[1] = static_cast<png_byte>(p >> 8);
      d[2] = static_cast<png_byte>(p);
      d[3] = static_cast<png_byte>(~(p >> 24));
    }
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// One byte shuffle turns four pixels into twelve bytes. The store writes 16
// bytes, so the loop stops while two pixels' room (6 bytes) remains.
__attribute__((target("ssse3"))) png_uint_32 convertRgbSsse3(const uint32_t* src, png_byte* dst,
                                                            png_uint_32 count) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  png_uint_32 i = 0;
  for (; i + 6 <= count; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * size_t{i}), _mm_shuffle_epi8(v, order));
  }
  return i;
}

bool haveSsse3() {
  static const bool have = __builtin_cpu_supports("ssse3");
  return have;
}
#endif

void convertRgb(const uint32_t* __restrict src, png_byte* __restrict dst, png_uint_32 count) {
  png_uint_32 i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (haveSsse3()) i = convertRgbSsse3(src, dst, count);
#endif
  if constexpr (std::endian::native == std::endian::little) {
    // Four pixels into three words; each q holds R, G, B in its low bytes.
    for (; i + 4 <= count; i += 4) {
      const uint32_t q0 = __builtin_bswap32(src[i] << 8);
      const uint32_t q1 = __builtin_bswap32(src[i + 1] << 8);
      const uint32_t q2 = __builtin_bswap32(src[i + 2] << 8);
      const uint32_t q3 = __builtin_bswap32(src[i + 3] << 8);
      const uint32_t w0 = q0 | q1 << 24, w1 = q1 >> 8 | q2 << 16, w2 = q2 >> 16 | q3 << 8;
      png_byte* d = dst + 3 * size_t{i};
      std::memcpy(d, &w0, 4);
      std::memcpy(d + 4, &w1, 4);
      std::memcpy(d + 8, &w2, 4);
    }
  }
  for (; i < count; ++i) {
    const uint32_t p = src[i];
    png_byte* d = dst + 3 * size_t{i};
    d[0] = static_cast<png_byte>(p >> 16);
    d[1] = static_cast<png_byte>(p >> 8);
    d[2] = static_cast<png_byte>(p);
  }
}

// The libpng calls proper. libpng's errors long-jump out of here to
// runGuarded; this frame holds nothing with a destructor either.
void writePngBody(png_structp png, png_infop info, const PngJob& job) {
  png_set_write_fn(png, job.out, pngWriteCallback, pngFlushCallback);
  if (job.filterNone) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  if (job.level >= 0) png_set_compression_level(png, job.level);
  png_set_IHDR(png, info, job.width, job.height, job.bitDepth, job.colorType, job.interlaceType,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  if (job.palette) png_set_PLTE(png, info, job.palette, job.paletteCount);
  if (job.trnsAlpha) png_set_tRNS(png, info, job.trnsAlpha, job.trnsCount, nullptr);
  if (job.trnsColor) png_set_tRNS(png, info, nullptr, 0, job.trnsColor);
  png_write_info(png, info);
  if (job.rows == RowKind::kIndices) png_set_packing(png);
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < job.height; ++y) {
      const size_t offset = static_cast<size_t>(y) * job.rowBytes;
      switch (job.rows) {
        case RowKind::kIndices:
          png_write_row(png, job.indices + offset);
          break;
        case RowKind::kWholeImage:
          png_write_row(png, job.buffer + offset);
          break;
        case RowKind::kRgbRows:
          convertRgb(job.pixels + static_cast<size_t>(y) * job.width, job.buffer, job.width);
          png_write_row(png, job.buffer);
          break;
        case RowKind::kRgbaRows:
          convertRgba(job.pixels + static_cast<size_t>(y) * job.width, job.buffer, job.width);
          png_write_row(png, job.buffer);
          break;
      }
    }
  }
  png_write_end(png, info);
}

// The one place that arms libpng's error return.
bool runGuarded(png_structp png, png_infop info, const PngJob* job) {
  if (setjmp(png_jmpbuf(png))) return false;
  writePngBody(png, info, *job);
  return true;
}

bool runPngJob(const PngJob& job) {
  png_structp png = detail::createPngWrite();
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  const bool ok = runGuarded(png, info, &job);
  png_destroy_write_struct(&png, &info);
  return ok && !job.out->failed();
}

// True-colour rows: converted row by row into one buffer, or, when the
// image is interlaced (libpng then asks for every row once per pass), the
// whole image converted once.
bool writeTrueColor(qor::ostream& out, PixelView image, PngJob& job, bool alpha) {
  const size_t bytesPerPixel = alpha ? 4 : 3;
  job.rowBytes = static_cast<size_t>(image.width) * bytesPerPixel;
  job.pixels = image.pixels;
  std::unique_ptr<png_byte[]> buffer;
  if (job.interlaceType == PNG_INTERLACE_ADAM7) {
    buffer.reset(new png_byte[job.rowBytes * static_cast<size_t>(image.height)]);
    for (int32_t y = 0; y < image.height; ++y) {
      const uint32_t* src = image.pixels + static_cast<size_t>(y) * static_cast<size_t>(image.width);
      png_byte* dst = buffer.get() + static_cast<size_t>(y) * job.rowBytes;
      if (alpha)
        convertRgba(src, dst, job.width);
      else
        convertRgb(src, dst, job.width);
    }
    job.rows = RowKind::kWholeImage;
  } else {
    buffer.reset(new png_byte[job.rowBytes]);
    job.rows = alpha ? RowKind::kRgbaRows : RowKind::kRgbRows;
  }
  job.buffer = buffer.get();
  job.out = &out;
  return runPngJob(job);
}

}  // namespace

bool encodePngImage(qor::ostream& out, PixelView image, const RasterOutputSettings& settings,
                    int32_t level) {
  if (!image.pixels || image.width < 1 || image.height < 1) return false;
  const bool alpha = alphaWanted(settings);
  const int32_t mode = settings.paletteMode;

  PngJob job;
  job.width = static_cast<png_uint_32>(image.width);
  job.height = static_cast<png_uint_32>(image.height);
  job.interlaceType = settings.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE;
  job.level = std::min(level, 9);
  bool indexed = false;
  bool force = false;
  if (mode == 1) {
    indexed = true;
    force = true;
  } else if (mode == 2) {
    indexed = false;
  } else if (mode >= 128 && mode <= 137) {
    job.level = mode - 128;
    if (mode == 128) {
      // Stored data is about four bytes a pixel: let a memory stream grow
      // once. Only a hint, so skipped when it cannot be expressed.
      const int64_t expected = int64_t{image.width} * image.height * 4 + 50000;
      if (expected <= std::numeric_limits<int32_t>::max())
        (void)out.reserve(static_cast<int32_t>(expected));
    }
  } else {
    indexed = !alpha;
  }

  if (indexed) {
    const size_t count = image.count();
    std::unique_ptr<uint8_t[]> indices(new uint8_t[count]);
    uint32_t palette[256];
    int32_t transparentIndex = -1;
    const int32_t n =
        makeIndexedImage(image, settings, palette, indices.get(), transparentIndex, force);
    if (n > 0) {
      png_color plte[256];
      for (int32_t i = 0; i < n; ++i) {
        plte[i].red = static_cast<png_byte>(palette[i] >> 16);
        plte[i].green = static_cast<png_byte>(palette[i] >> 8);
        plte[i].blue = static_cast<png_byte>(palette[i]);
      }
      png_byte trns[256];
      if (transparentIndex >= 0 && transparentIndex < 256) {
        std::fill(trns, trns + transparentIndex + 1, png_byte{255});
        trns[transparentIndex] = 0;
        job.trnsAlpha = trns;
        job.trnsCount = transparentIndex + 1;
      }
      job.bitDepth = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
      job.colorType = PNG_COLOR_TYPE_PALETTE;
      job.palette = plte;
      job.paletteCount = n;
      job.rows = RowKind::kIndices;
      job.indices = indices.get();
      job.rowBytes = static_cast<size_t>(image.width);
      job.out = &out;
      return runPngJob(job);
    }
    // More than 256 colours and nothing that asks for quantization.
  }

  job.colorType = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
  // An alpha channel leaves no room for a transparency chunk (PNG allows
  // none), so only the RGB image carries the transparent colour.
  png_color_16 trnsColor{};
  if (!alpha && hasTransparentColor(settings.transparentColor)) {
    const uint32_t t = settings.transparentColor;
    trnsColor.red = static_cast<png_uint_16>((t >> 16) & 0xFF);
    trnsColor.green = static_cast<png_uint_16>((t >> 8) & 0xFF);
    trnsColor.blue = static_cast<png_uint_16>(t & 0xFF);
    job.trnsColor = &trnsColor;
  }
  return writeTrueColor(out, image, job, alpha);
}

bool encodePngRgba(qor::ostream& out, const uint32_t* pixels, int32_t width, int32_t height) {
  if (!pixels || width < 1 || height < 1) return false;
  PngJob job;
  job.width = static_cast<png_uint_32>(width);
  job.height = static_cast<png_uint_32>(height);
  job.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  job.filterNone = false;
  return writeTrueColor(out, PixelView{pixels, width, height}, job, true);
}

// The canvas operations

bool DrawBMPImpl::outPNG(qor::ostream& out) {
  const PixelView view{committedPixels(), width, height};
  return encodePngImage(out, view, outputSettingsOf(*this), -1);
}

bool DrawBMPImpl::outUncompressed(qor::ostream& out) {
  // The setting stays: the drawing surface applies its own before every
  // output.
  if (paletteMode != 1) paletteMode = 2;
  const RasterOutputSettings settings = outputSettingsOf(*this);
  if (!alphaWanted(settings)) return DrawBMPImpl::outBMP(out);
  const PixelView view{committedPixels(), width, height};
  return encodePngImage(out, view, settings, 0);
}

}  // namespace zd
