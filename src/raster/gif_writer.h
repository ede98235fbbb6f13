// GIF output: the canvas quantized to at most 256 colours (exactly when it
// has few enough) and written as one GIF87a image, or GIF89a with a graphic
// control extension when a transparent colour is set, with a global colour
// table and this library's own variable-length LZW coder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/quantizer.h"

namespace qor {
class ostream;
}

namespace zd {

// The state of one LZW code stream; one per file, not shared.
struct GifLzwEncoder {
  // A prime: each pixel costs one probe of the open-addressed dictionary in
  // the common case.
  static constexpr int32_t kHashSize = 5003;
  static constexpr int32_t kMaxCodes = 4096;  // 12-bit codes
  static constexpr int32_t kBlockSize = 254;

  int32_t codeBits = 0;
  int32_t maxCode = 0;  // largest code of codeBits bits
  // Dictionary strings as (pixel << 12) + prefix code, -1 when empty, and the
  // code of each.
  int32_t hashKeys[kHashSize];
  uint16_t hashCodes[kHashSize];
  int32_t freeCode = 0;
  bool clearFlag = false;
  int32_t initialBits = 0;
  int32_t clearCode = 0;
  int32_t endCode = 0;
  uint32_t accumulator = 0;
  int32_t accumulatedBits = 0;
  // Bytes gathered for the next data sub-block.
  uint8_t block[kBlockSize];
  int32_t blockCount = 0;
  qor::ostream* out = nullptr;
};

// Writes the whole file of width x height palette indices (rows top to
// bottom) with the palette's count entries (0x00RRGGBB; 1 to 256).
// Interlaced row order only for images taller than 8 rows. transparentIndex
// below 0 means none.
void writeGifImage(GifLzwEncoder& encoder, qor::ostream& out, const uint8_t* indices,
                   int32_t width, int32_t height, const uint32_t* palette, int32_t count,
                   bool interlace, int32_t background, int32_t transparentIndex);

// The LZW code stream of count indices in data sub-blocks, without the
// block terminator. initialBits is the minimum code size + 1.
void lzwCompress(GifLzwEncoder& encoder, int32_t initialBits, qor::ostream& out,
                 const uint8_t* indices, size_t count);

// Appends one code of the current width and adjusts the width.
void lzwOutputCode(GifLzwEncoder& encoder, int32_t code);

// Quantizes the pixels (always: more than 256 colours are reduced with the
// dither method) and writes them as one GIF. False when the stream failed,
// and without writing anything when a side exceeds the format's 65535.
[[nodiscard]] bool encodeGifImage(qor::ostream& out, PixelView view,
                                  const RasterOutputSettings& settings);

}  // namespace zd
