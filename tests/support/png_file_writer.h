// Writes canvas pixels (0xTTRRGGBB, TT = 255 - alpha) to a PNG file as 8-bit
// RGBA through libpng, losslessly: the form in which reference images are
// stored and failure diffs are left for a person to look at. It is the exact
// inverse of readPng (png_reader.h).
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zd::test {

namespace detail {

// Everything the guarded write touches is plain data, so that a long jump
// out of libpng skips no destructor.
struct PngWriteJob {
  FILE* file;
  png_uint_32 width, height;
  png_bytep rgba;
};

inline bool pngWriteGuarded(png_structp png, png_infop info, PngWriteJob* job) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, job->file);
  png_set_IHDR(png, info, job->width, job->height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < job->height; ++y)
    png_write_row(png, job->rgba + static_cast<size_t>(y) * job->width * 4);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace detail

// False when the file cannot be written or the pixel count does not match.
inline bool writePngFile(const std::string& path, const std::vector<uint32_t>& pixels,
                         uint32_t width, uint32_t height) {
  if (width == 0 || height == 0 || pixels.size() != size_t{width} * height) return false;
  std::vector<png_byte> rgba(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t p = pixels[i];
    rgba[4 * i] = static_cast<png_byte>(p >> 16);
    rgba[4 * i + 1] = static_cast<png_byte>(p >> 8);
    rgba[4 * i + 2] = static_cast<png_byte>(p);
    rgba[4 * i + 3] = static_cast<png_byte>(255 - (p >> 24));
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (info) {
    detail::PngWriteJob job{file, width, height, rgba.data()};
    ok = detail::pngWriteGuarded(png, info, &job);
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

}  // namespace zd::test
