/*
 * Reduces 32-bit pixels to one byte per pixel, 1 or 0, and then packs those bytes into bits. A
 * canvas export runs from outWMP through encodeWbmpImage, which has makeWbmpImage build the whole
 * bilevel image before writeWbmp sends the first byte, so a failed allocation leaves the stream
 * untouched. Bytes leave through a sink callback with an opaque context, here the output stream.
 * The sink's results are not looked at on the way; the stream's own failure state, read once at
 * the end, decides the outcome.
 */
#include "raster/wbmp_writer.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/stream.h"
#include "raster/draw_bmp_impl.h"

namespace zd {

namespace {

// Middle of the lightness range 0 ... 765: above it a pixel is white.
constexpr int32_t kThreshold = 382;
constexpr int32_t kMaxLightness = 765;

// Added to the lightness before the threshold test, by y mod 4 and x mod 4.
constexpr int32_t kOrderedDither[4][4] = {
    {179, -11, 131, -59},
    {-95, 83, -155, 35},
    {107, -83, 155, -35},
    {-179, 11, -131, 59},
};

int32_t lightness(uint32_t p) {
  return static_cast<int32_t>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
}

// One eighth of the error spread, rounded; >> of a negative value is an
// arithmetic shift in C++20.
int32_t share(int32_t k, int32_t e) { return (k * e + 8) >> 4; }

// The loop collects groups lowest first and then sends them in reverse, with 0x80 marking that
// more follow. 300 gives the groups 0x2C and 2 and is sent as 0x82 0x2C; 0 still sends one byte.
void putMultiByte(uint32_t value, WbmpByteSink sink, void* context) {
  // Seven bits a byte, most significant group first; 32 bits need 5 groups.
  uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (n > 1) sink(groups[--n] | 0x80, context);
  sink(groups[0], context);
}

int wbmpPutByte(int byte, void* context) {
  static_cast<qor::ostream*>(context)->put(byte);
  return 1;
}

}  // namespace

std::unique_ptr<WbmpImage> WbmpImage::create(int32_t width, int32_t height, uint8_t value) {
  if (width <= 0 || height <= 0) return nullptr;
  // Widened before multiplying: 70000 x 70000 is 4,900,000,000, beyond 32 bits.
  const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  std::unique_ptr<WbmpImage> image(new (std::nothrow) WbmpImage);
  if (!image) return nullptr;
  image->pixels.reset(new (std::nothrow) uint8_t[count]);
  if (!image->pixels) return nullptr;
  std::fill_n(image->pixels.get(), count, value);
  image->width = width;
  image->height = height;
  return image;
}

int writeWbmp(const WbmpImage& image, WbmpByteSink sink, void* context) {
  sink(image.type, context);
  sink(0, context);
  putMultiByte(static_cast<uint32_t>(image.width), sink, context);
  putMultiByte(static_cast<uint32_t>(image.height), sink, context);
  const uint8_t* p = image.pixels.get();
  for (int32_t y = 0; y < image.height; ++y) {
    int byte = 0;
    int bits = 0;
    for (int32_t x = 0; x < image.width; ++x) {
      byte = byte << 1 | (*p++ ? 1 : 0);
      if (++bits == 8) {
        sink(byte, context);
        byte = 0;
        bits = 0;
      }
    }
    // A width of 10 leaves 2 bits, shifted up by 6. Rows start on a byte boundary.
    if (bits > 0) sink(byte << (8 - bits), context);
  }
  return 0;
}

std::unique_ptr<WbmpImage> makeWbmpImage(PixelView view, int32_t ditherMethod) {
  std::unique_ptr<WbmpImage> image = WbmpImage::create(view.width, view.height, 1);
  if (!image) return nullptr;
  const auto w = static_cast<size_t>(view.width);
  std::vector<int32_t> errors;
  int32_t* current = nullptr;
  int32_t* next = nullptr;
  if (ditherMethod == 2) {
    errors.assign(2 * w, 0);
    current = errors.data();
    next = current + w;
  }
  const uint32_t* src = view.pixels;
  uint8_t* dst = image->pixels.get();
  for (int32_t y = 0; y < view.height; ++y) {
    if (ditherMethod == 2 && y > 0) {
      // The row that collected errors from above becomes current; the used one is cleared to
      // collect for the row below.
      std::swap(current, next);
      std::fill_n(next, w, 0);
    }
    for (int32_t x = 0; x < view.width; ++x) {
      const int32_t s = lightness(*src++);
      bool white;
      if (ditherMethod == 1) {
        // A lightness of 300 turns white at x = 0, y = 0 (479) but black at x = 1 (289).
        white = s + kOrderedDither[y & 3][x & 3] > kThreshold;
      } else if (ditherMethod == 2) {
        const int32_t v = std::clamp(s + current[x], 0, kMaxLightness);
        white = v > kThreshold;
        // The error is what the chosen colour misses. With v = 300 the pixel is black and e = 300,
        // spread as 131 right, 94 below, 56 below left and 19 below right. Shares that would fall
        // outside the row are dropped.
        const int32_t e = white ? v - kMaxLightness : v;
        next[x] += share(5, e);
        if (x > 0) next[x - 1] += share(3, e);
        if (x + 1 < view.width) {
          current[x + 1] += share(7, e);
          next[x + 1] += share(1, e);
        }
      } else {
        white = s > kThreshold;
      }
      *dst++ = white ? 1 : 0;
    }
  }
  return image;
}

bool encodeWbmpImage(qor::ostream& out, PixelView view, int32_t ditherMethod) {
  const std::unique_ptr<WbmpImage> image = makeWbmpImage(view, ditherMethod);
  if (!image) return false;
  (void)writeWbmp(*image, wbmpPutByte, &out);
  return !out.failed();
}

bool DrawBMPImpl::outWMP(qor::ostream& out) {
  const PixelView view{committedPixels(), width, height};
  return encodeWbmpImage(out, view, ditherMethod);
}

}  // namespace zd
