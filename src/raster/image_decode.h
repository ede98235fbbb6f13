// Image readers: PNG (libpng), JPEG (libjpeg), GIF and BMP (our own), each
// turning encoded bytes held in memory into ARGB pixels 0xTTRRGGBB, rows top
// to bottom (TT = transparency, 0 opaque). Every reader gives opaque pixels
// except where its format carries transparency, and a fully transparent
// pixel is always exactly 0xFF000000.
//
// The bytes come from files and resources that may be hostile: every length
// read from them is checked against what remains, sizes are computed in 64
// bits, and the pixel limit is applied to the size a header announces and
// again where the pixel buffer is allocated.
//
//   image_decode.cpp   type detection, limits, dispatch (decodeImage)
//   png_reader.cpp, jpeg_reader.cpp, gif_reader.cpp, bmp_reader.cpp
#pragma once

#include <cstdint>
#include <vector>

#include "raster/draw_bmp_impl.h"

namespace zd {

// Type codes, as LoadStream records carry them.
inline constexpr int32_t kImagePng = 0;
inline constexpr int32_t kImageGif = 1;
inline constexpr int32_t kImageJpeg = 2;
inline constexpr int32_t kImageBmp = 4;

// The type of encoded bytes by their first bytes: kImagePng (0x89 'P' 'N'),
// kImageGif ("GIF"), kImageJpeg (0xFF 0xD8 0xFF), kImageBmp ("BM"); -1 for
// anything else, for fewer than 3 bytes or null bytes.
[[nodiscard]] int32_t detectImageType(int32_t length, const char* bytes);

// What a decode may take: the encoded size and the pixel count of the image.
// A value below 1 means no limit of that kind.
struct DecodeLimits {
  int64_t maxBytes = 0;
  int64_t maxPixels = 0;
};

// The library's limits: "@FileLimit" and "@PixelLimit", the pixel count never
// above what a canvas can hold.
[[nodiscard]] DecodeLimits defaultDecodeLimits();

// Whether an image of w x h pixels may be decoded: both sides at least 1 and
// the 64-bit product within the limit and within a canvas.
[[nodiscard]] bool imageSizeAllowed(int64_t w, int64_t h, const DecodeLimits& limits);

enum class DecodeStatus {
  Decoded,
  Unsupported,  // a type code without a reader
  TooLarge,     // the bytes or the announced pixel count exceed the limits
  Corrupt,      // anything the reader could not make sense of
};

// Decodes length bytes of the given type. Only Decoded fills `out`; every
// other result leaves it empty.
[[nodiscard]] DecodeStatus decodeImageWith(const char* bytes, int32_t length, int32_t type,
                                           const DecodeLimits& limits, DecodedImage& out);

// The readers behind decodeImageWith; each takes bytes of its own format.
// readGifImage decodes the first image of the file only.
[[nodiscard]] DecodeStatus readPngImage(const uint8_t* data, int32_t length,
                                        const DecodeLimits& limits, DecodedImage& out);
[[nodiscard]] DecodeStatus readJpegImage(const uint8_t* data, int32_t length,
                                         const DecodeLimits& limits, DecodedImage& out);
[[nodiscard]] DecodeStatus readGifImage(const uint8_t* data, int32_t length,
                                        const DecodeLimits& limits, DecodedImage& out);
[[nodiscard]] DecodeStatus readBmpImage(const uint8_t* data, int32_t length,
                                        const DecodeLimits& limits, DecodedImage& out);

// Allocates w x h pixels of value 0 into `pixels` after checking the size
// against the limits once more; false, allocating nothing, when it is refused.
[[nodiscard]] bool allocateImagePixels(int64_t w, int64_t h, const DecodeLimits& limits,
                                       std::vector<uint32_t>& pixels);

}  // namespace zd
