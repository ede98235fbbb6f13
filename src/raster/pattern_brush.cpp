// Colour brushes - tiles and texture: the repeated colour tile (with the
// interpolating lookup that precise transforms use) and the brushed-metal
// texture with its sliding noise window.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "core/file.h"
#include "core/settings.h"
#include "draw/draw_bmp.h"
#include "draw/meta_draw.h"
#include "raster/color_brush.h"
#include "raster/draw_bmp_impl.h"
#include "raster/image_decode.h"

namespace zd {

namespace {

int64_t floorMod(int64_t a, int64_t b) {
  const int64_t r = a % b;
  return r < 0 ? r + b : r;
}

// floor(v) wrapped into [0, n) (v finite).
int64_t wrapFloor(double v, int32_t n) {
  double r = std::fmod(std::floor(v), static_cast<double>(n));
  if (r < 0) r += n;
  // fmod of a huge value is exact, but r + n may round up to n.
  return std::min<int64_t>(static_cast<int64_t>(r), n - 1);
}

}  // namespace

// --- pattern -----------------------------------------------------------------------------

PatternBrush::PatternBrush(ValueArray<uint32_t> colors, int32_t width, int32_t height,
                           int32_t originX, int32_t originY)
    : height_(1), width_(1), originX_(originX), originY_(originY) {
  // A tile that asks for more colours than were given is refused.
  const bool valid = width >= 1 && width <= 65535 && height >= 1 && height <= 65535 &&
                     int64_t{width} * height <= colors.size();
  if (valid) {
    width_ = width;
    height_ = height;
    tile_.assign(colors.begin(), colors.begin() + int64_t{width} * height);
  } else {
    tile_.assign(1, kNoColor);
  }
}

uint32_t PatternBrush::tileAt(int64_t ix, int64_t iy) const {
  return tile_[static_cast<size_t>(iy * width_ + ix)];
}

uint32_t PatternBrush::colorAt(int32_t x, int32_t y) {
  return tileAt(floorMod(int64_t{x} - originX_, width_), floorMod(int64_t{y} - originY_, height_));
}

uint32_t PatternBrush::colorAtPoint(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return kNoColor;
  const double u = x - originX_, v = y - originY_;
  const int64_t ix = wrapFloor(u, width_), iy = wrapFloor(v, height_);
  const int64_t ix1 = ix + 1 == width_ ? 0 : ix + 1, iy1 = iy + 1 == height_ ? 0 : iy + 1;
  // Sixteenths of the way to the next tile pixel.
  const auto fx = static_cast<uint32_t>(std::clamp(std::floor((u - std::floor(u)) * 16 + 0.5), 0.0, 16.0));
  const auto fy = static_cast<uint32_t>(std::clamp(std::floor((v - std::floor(v)) * 16 + 0.5), 0.0, 16.0));
  const uint32_t c00 = tileAt(ix, iy), c10 = tileAt(ix1, iy), c01 = tileAt(ix, iy1),
                 c11 = tileAt(ix1, iy1);
  if (c00 == c10 && c00 == c01 && c00 == c11) return c00;
  uint32_t out = 0;
  for (int shift = 0; shift <= 24; shift += 8) {
    const uint32_t b00 = (c00 >> shift) & 0xFF, b10 = (c10 >> shift) & 0xFF,
                   b01 = (c01 >> shift) & 0xFF, b11 = (c11 >> shift) & 0xFF;
    const uint32_t left = b01 * fy + b00 * (16 - fy), right = b11 * fy + b10 * (16 - fy);
    out |= ((left * (16 - fx) + right * fx + 128) >> 8) << shift;
  }
  return (out >> 24) == 0xFF ? kNoColor : out;
}

void PatternBrush::fillSpan(DrawBMP& canvas, int32_t x0, int32_t x1, int32_t y,
                            uint32_t* pixels, size_t index) {
  if (x1 <= x0) return;
  uint32_t* out = pixels + index;
  const uint32_t* row =
      tile_.data() + static_cast<size_t>(floorMod(int64_t{y} - originY_, height_) * width_);
  int64_t ix = floorMod(int64_t{x0} - originX_, width_);
  for (int32_t x = x0; x < x1; ++x) {
    const uint32_t c = row[ix];
    *out++ = c < 0xFF800000u ? c : canvas.resolveColor(c, x, y);
    if (++ix == width_) ix = 0;
  }
}

// --- brushed metal -------------------------------------------------------------------------

MetalTextureBrush::MetalTextureBrush(DrawBMP* canvas, uint32_t color, int32_t strength)
    : canvas_(canvas), color_(color), strength_(strength), window_{} {}

int64_t MetalTextureBrush::windowSum(int32_t x, int32_t y) {
  // The noise position of pixel p on row y; the 32-bit wrap is the texture's.
  const uint32_t rowBase = static_cast<uint32_t>(y) << 16;
  const auto noiseAt = [rowBase](int64_t p) {
    return detail::textureNoise(rowBase + static_cast<uint32_t>(p));
  };
  const int64_t dx = int64_t{x} - lastX_;
  if (primed_ && y == lastRow_ && dx >= -49 && dx <= 49) {
    // Slide: the position entering the window takes the slot of the one
    // leaving it (they are 100 apart).
    for (int64_t p = int64_t{lastX_} + 1; p <= x; ++p) {
      uint32_t& slot = window_[floorMod(p, 100)];
      const uint32_t n = noiseAt(p);
      sum_ += int64_t{n} - slot;
      slot = n;
    }
    for (int64_t p = int64_t{lastX_} - 100; p > int64_t{x} - 100; --p) {
      uint32_t& slot = window_[floorMod(p, 100)];
      const uint32_t n = noiseAt(p);
      sum_ += int64_t{n} - slot;
      slot = n;
    }
  } else {
    sum_ = 0;
    for (int64_t p = int64_t{x} - 99; p <= x; ++p) {
      const uint32_t n = noiseAt(p);
      window_[floorMod(p, 100)] = n;
      sum_ += n;
    }
    primed_ = true;
    lastRow_ = y;
  }
  lastX_ = x;
  return sum_;
}

uint32_t MetalTextureBrush::textured(uint32_t c, int64_t sum) const {
  const int64_t d = ((sum - 3276800) * strength_) >> 20;
  uint32_t out = c & 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int64_t ch = (c >> shift) & 0xFF;
    out |= static_cast<uint32_t>(std::clamp<int64_t>(ch + d, 0, 255)) << shift;
  }
  return out;
}

uint32_t MetalTextureBrush::colorAt(int32_t x, int32_t y) {
  const uint32_t c = detail::resolveAt(canvas_, color_, x, y);
  if (c >= kNoColor) return kNoColor;
  return textured(c, windowSum(x, y));
}

void MetalTextureBrush::fillSpan(DrawBMP&, int32_t x0, int32_t x1, int32_t y, uint32_t* pixels,
                                 size_t index) {
  uint32_t* out = pixels + index;
  const bool plain = color_ < 0xFF800000u;
  for (int32_t x = x0; x < x1; ++x) {
    const uint32_t c = plain ? color_ : detail::resolveAt(canvas_, color_, x, y);
    *out++ = c >= kNoColor ? kNoColor : textured(c, windowSum(x, y));
  }
}

// --- factories ---------------------------------------------------------------------------

namespace {

// The encoded bytes of the named image, read as the surface that owns the
// canvas reads its loads (its search path, its resources and registered
// surfaces, the file limit): a pattern is no way around a load's checks. A
// canvas without a recording reads resources and regular files itself.
ByteBlock readPatternImage(MetaDraw* options, const char* name) {
  if (!name || !*name) return {};
  if (options) return options->readImageBytes(name);
  return readNamedBytes(name, fileLimitSetting());
}

}  // namespace

uint32_t DrawBMPImpl::patternColor(uint32_t id, ValueArray<uint32_t> colors, int32_t tileWidth,
                                   int32_t tileHeight, int32_t originX, int32_t originY) {
  return registerBrush(
      id, std::make_unique<PatternBrush>(colors, tileWidth, tileHeight, originX, originY));
}

// The tile is the named image; an image that cannot be read or decoded gives a
// transparent tile.
uint32_t DrawBMPImpl::patternColor2(uint32_t id, const char* imageName, int32_t originX,
                                    int32_t originY) {
  const ByteBlock bytes = readPatternImage(options, imageName);
  DecodedImage image;
  const bool decoded =
      bytes.len > 0 && bytes.data &&
      decodeImage(bytes.data, bytes.len, detectImageType(bytes.len, bytes.data), image) &&
      image.pixels.size() <= static_cast<size_t>(std::numeric_limits<int32_t>::max());
  std::free(const_cast<char*>(bytes.data));
  if (decoded) {
    const ValueArray<uint32_t> tile(static_cast<int32_t>(image.pixels.size()), image.pixels.data());
    return registerBrush(
        id, std::make_unique<PatternBrush>(tile, image.width, image.height, originX, originY));
  }
  return registerBrush(id, std::make_unique<PatternBrush>(ValueArray<uint32_t>(), 0, 0, originX,
                                                          originY));
}

uint32_t DrawBMPImpl::brushedTextureColor(uint32_t id, uint32_t color, int32_t strength) {
  return registerBrush(id, std::make_unique<MetalTextureBrush>(this, color, strength));
}

}  // namespace zd
