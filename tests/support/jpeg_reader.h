// Decodes JPEG bytes through libjpeg into 0x00RRGGBB pixels, for tests of
// the JPEG writer; also reports whether the file is progressive. Bytes that
// do not decode give ok == false.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace zd::test {

struct JpegImage {
  bool ok = false;
  int width = 0, height = 0;
  bool progressive = false;
  int components = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
};

namespace detail {

struct JpegReadError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] inline void jpegReadErrorExit(j_common_ptr c) {
  std::longjmp(reinterpret_cast<JpegReadError*>(c->err)->jump, 1);
}
inline void jpegReadSilence(j_common_ptr) {}

struct JpegReadJob {
  const uint8_t* data;
  size_t size;
  int width, height, components;
  bool progressive;
  unsigned char* rgb;  // malloc'ed width x height x 3, owned by the caller
};

// The one frame with setjmp: nothing in it has a destructor.
inline bool decodeJpegGuarded(JpegReadJob& job) {
  jpeg_decompress_struct d{};
  JpegReadError err{};
  d.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = jpegReadErrorExit;
  err.pub.output_message = jpegReadSilence;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, job.data, static_cast<unsigned long>(job.size));
  jpeg_read_header(&d, TRUE);
  job.progressive = jpeg_has_multiple_scans(&d);
  job.components = d.num_components;
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  job.width = static_cast<int>(d.output_width);
  job.height = static_cast<int>(d.output_height);
  job.rgb = static_cast<unsigned char*>(
      std::malloc(static_cast<size_t>(job.width) * static_cast<size_t>(job.height) * 3 + 1));
  if (!job.rgb) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = job.rgb + size_t{d.output_scanline} * static_cast<size_t>(job.width) * 3;
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return true;
}

}  // namespace detail

inline JpegImage readJpeg(const uint8_t* data, size_t size) {
  JpegImage img;
  detail::JpegReadJob job{data, size, 0, 0, 0, false, nullptr};
  const bool ok = detail::decodeJpegGuarded(job);
  if (ok) {
    img.ok = true;
    img.width = job.width;
    img.height = job.height;
    img.progressive = job.progressive;
    img.components = job.components;
    const size_t n = static_cast<size_t>(job.width) * static_cast<size_t>(job.height);
    img.pixels.resize(n);
    for (size_t i = 0; i < n; ++i)
      img.pixels[i] = uint32_t{job.rgb[3 * i]} << 16 | uint32_t{job.rgb[3 * i + 1]} << 8 |
                      job.rgb[3 * i + 2];
  }
  std::free(job.rgb);
  return img;
}

}  // namespace zd::test
