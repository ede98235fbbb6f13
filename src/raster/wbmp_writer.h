// WBMP output: the canvas as a black-and-white Wireless Bitmap of type 0
// (uncompressed, one bit per pixel, 1 = white), reduced by lightness
// R + G + B with no dither, a 4 x 4 ordered dither or Floyd-Steinberg error
// diffusion, as the canvas dither method says. WBMP is written only, never
// read.
#pragma once

#include <cstdint>
#include <memory>

#include "raster/quantizer.h"

namespace qor {
class ostream;
}

namespace zd {

// One bilevel image: one value per pixel, rows top to bottom, 1 white and 0
// black.
struct WbmpImage {
  int32_t type = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::unique_ptr<uint8_t[]> pixels;

  // A width x height image with every pixel set to value; null when the
  // size is not positive or the pixels cannot be allocated.
  [[nodiscard]] static std::unique_ptr<WbmpImage> create(int32_t width, int32_t height,
                                                         uint8_t value);
};

// Receives one byte of the file; returns 1 when it took it.
using WbmpByteSink = int (*)(int byte, void* context);

// Writes the type 0 file: type, fixed header, width and height as WBMP
// multi-byte integers, then the rows packed 8 pixels to a byte, leftmost in
// the most significant bit, spare bits 0. One sink call per byte. Returns 0.
int writeWbmp(const WbmpImage& image, WbmpByteSink sink, void* context);

// The bilevel image of the pixels (transparency ignored) with the dither
// method (0 or any unknown value none, 1 ordered, 2 Floyd-Steinberg); null
// when it cannot be allocated.
[[nodiscard]] std::unique_ptr<WbmpImage> makeWbmpImage(PixelView view, int32_t ditherMethod);

// Writes the pixels as one WBMP. False when the image cannot be allocated or
// the stream failed.
[[nodiscard]] bool encodeWbmpImage(qor::ostream& out, PixelView view, int32_t ditherMethod);

}  // namespace zd
