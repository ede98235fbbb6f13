// BMP reader: uncompressed bottom-up files of 1, 2, 4, 8, 16, 24 and 32 bits
// per pixel with the 40-byte (or longer) info header. Top-down files
// (negative height) and compressed ones are refused.
//
// Every offset is computed in 64 bits and checked against the data: the
// colour table and every pixel row must lie inside it, or the file is
// refused. Colour indexes past the table give black.
#include <algorithm>
#include <cstring>

#include "raster/image_decode.h"

namespace zd {

namespace {

constexpr int64_t kBmpMinBytes = 50;
constexpr int64_t kBmpMaxSide = 1000000;
constexpr int64_t kBmpMaxPixels = 1000000000;
// The fields read sit in the first 40 bytes of the info header; a shorter
// (older) header lays them out differently.
constexpr int64_t kBmpMinInfoHeader = 40;

uint32_t u32At(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint32_t u16At(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }

uint32_t widen5(uint32_t v) { return (v << 3) | (v >> 2); }

}  // namespace

DecodeStatus readBmpImage(const uint8_t* data, int32_t length, const DecodeLimits& limits,
                          DecodedImage& out) {
  out = DecodedImage{};
  const int64_t size = length;
  if (data == nullptr || size < kBmpMinBytes) return DecodeStatus::Corrupt;
  const int64_t pixelOffset = u32At(data + 10);
  const int64_t infoSize = static_cast<int32_t>(u32At(data + 14));
  const int64_t width = u32At(data + 18);
  const int64_t height = u32At(data + 22);
  const int32_t depth = static_cast<int32_t>(u16At(data + 28));
  const uint32_t compression = u32At(data + 30);
  const int64_t colorsUsed = u32At(data + 46);

  // A negative height reads as a huge u32 and fails the side check.
  if (width < 1 || width > kBmpMaxSide || height < 1 || height > kBmpMaxSide ||
      width * height > kBmpMaxPixels || compression != 0 || infoSize < kBmpMinInfoHeader) {
    return DecodeStatus::Corrupt;
  }
  const bool indexed = depth == 1 || depth == 2 || depth == 4 || depth == 8;
  if (!indexed && depth != 16 && depth != 24 && depth != 32) return DecodeStatus::Corrupt;
  if (!imageSizeAllowed(width, height, limits)) return DecodeStatus::TooLarge;

  // Colour table: never more entries than the depth can index (nor 256).
  uint32_t table[256] = {};
  int64_t tableCount = 0;
  if (indexed) {
    const int64_t most = std::min<int64_t>(int64_t{1} << depth, 256);
    tableCount = colorsUsed != 0 ? std::min(colorsUsed, most) : most;
    const int64_t tableStart = 14 + infoSize;
    if (tableStart + tableCount * 4 > size) return DecodeStatus::Corrupt;
    for (int64_t i = 0; i < tableCount; ++i) {
      const uint8_t* e = data + tableStart + i * 4;
      table[i] = uint32_t{e[2]} << 16 | uint32_t{e[1]} << 8 | e[0];
    }
  }

  const int64_t rowSize = ((depth * width + 7) / 8 + 3) & ~int64_t{3};
  if (pixelOffset + height * rowSize > size) return DecodeStatus::Corrupt;

  std::vector<uint32_t> pixels;
  if (!allocateImagePixels(width, height, limits, pixels)) return DecodeStatus::TooLarge;
  const auto w = static_cast<size_t>(width);
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* src = data + pixelOffset + (height - 1 - y) * rowSize;
    uint32_t* dst = pixels.data() + static_cast<size_t>(y) * w;
    switch (depth) {
      case 1:
      case 2:
      case 4: {
        const int32_t perByte = 8 / depth;
        const uint32_t mask = (1u << depth) - 1u;
        for (size_t x = 0; x < w; ++x) {
          const int32_t shift = 8 - depth * (static_cast<int32_t>(x % perByte) + 1);
          const uint32_t index = (uint32_t{src[x / perByte]} >> shift) & mask;
          dst[x] = index < tableCount ? table[index] : 0u;
        }
        break;
      }
      case 8:
        for (size_t x = 0; x < w; ++x) dst[x] = src[x] < tableCount ? table[src[x]] : 0u;
        break;
      case 16:
        for (size_t x = 0; x < w; ++x) {
          const uint32_t v = u16At(src + 2 * x);
          dst[x] = widen5(v >> 10 & 31u) << 16 | widen5(v >> 5 & 31u) << 8 | widen5(v & 31u);
        }
        break;
      default: {
        // 24 and 32 bits: blue, green, red, and a fourth byte that is ignored.
        const size_t step = static_cast<size_t>(depth / 8);
        for (size_t x = 0; x < w; ++x) {
          const uint8_t* p = src + step * x;
          dst[x] = uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
        }
        break;
      }
    }
  }
  out.pixels = std::move(pixels);
  out.width = static_cast<int32_t>(width);
  out.height = static_cast<int32_t>(height);
  return DecodeStatus::Decoded;
}

}  // namespace zd
