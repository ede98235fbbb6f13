// Reads PNG bytes back through libpng, for tests that compare what an encoder
// wrote with the pixels it was given.
//
// Every colour type and depth is expanded to 8-bit RGBA and turned into the
// canvas's pixel form 0xTTRRGGBB (TT = 255 - alpha), rows from the top. Bytes
// that do not decode give an empty image.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zd::test {

struct PngImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;  // 0xTTRRGGBB, TT = 255 - alpha
};

namespace detail {

struct PngMemoryReader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

inline void pngReadCallback(png_structp png, png_bytep out, size_t n) {
  auto* r = static_cast<PngMemoryReader*>(png_get_io_ptr(png));
  if (n > r->size - r->pos) png_error(png, "read past the end");
  std::memcpy(out, r->data + r->pos, n);
  r->pos += n;
}

// Everything the guarded read touches: plain data and buffers from malloc, so
// that a long jump out of libpng skips no destructor.
struct PngReadJob {
  PngMemoryReader reader;
  png_uint_32 width, height;
  png_bytep pixels;  // RGBA, width * 4 bytes a row
  png_bytepp rows;
};

inline void pngReadBody(png_structp png, png_infop info, PngReadJob* job) {
  png_set_read_fn(png, &job->reader, pngReadCallback);
  png_read_info(png, info);
  job->width = png_get_image_width(png, info);
  job->height = png_get_image_height(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = size_t{job->width} * 4;
  job->pixels = static_cast<png_bytep>(std::malloc(rowBytes * job->height));
  job->rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * job->height));
  if (!job->pixels || !job->rows) png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < job->height; ++y) job->rows[y] = job->pixels + y * rowBytes;
  png_read_image(png, job->rows);
  png_read_end(png, nullptr);
}

// The only frame libpng may jump back to; it holds nothing with a destructor.
inline bool pngReadGuarded(png_structp png, png_infop info, PngReadJob* job) {
  if (setjmp(png_jmpbuf(png))) return false;
  pngReadBody(png, info, job);
  return true;
}

}  // namespace detail

// Decodes size bytes of PNG at data; an empty image when they do not decode.
inline PngImage readPng(const void* data, size_t size) {
  PngImage image;
  if (!data || size == 0) return image;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return image;
  }
  detail::PngReadJob job{{static_cast<const uint8_t*>(data), size, 0}, 0, 0, nullptr, nullptr};
  const bool ok = detail::pngReadGuarded(png, info, &job);
  png_destroy_read_struct(&png, &info, nullptr);
  if (ok) {
    image.width = job.width;
    image.height = job.height;
    image.pixels.reserve(size_t{job.width} * job.height);
    for (size_t i = 0; i < size_t{job.width} * job.height; ++i) {
      const png_bytep p = job.pixels + 4 * i;
      image.pixels.push_back(uint32_t(255 - p[3]) << 24 | uint32_t{p[0]} << 16 |
                             uint32_t{p[1]} << 8 | p[2]);
    }
  }
  std::free(job.pixels);
  std::free(job.rows);
  return image;
}

}  // namespace zd::test
