/*
 * Turns a canvas into a complete GIF byte stream. The pixels are first reduced to palette indices,
 * then the header, colour table and image descriptor go out, and the indices follow as LZW codes.
 * Codes of varying width are packed low bit first into an accumulator, whose full bytes fill a
 * block that is written with its length in front whenever it is full. All coder state lives in the
 * GifLzwEncoder, which lzwCompress resets at the start, so lzwOutputCode relies on that setup
 * having run.
 */
#include "raster/gif_writer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/stream.h"
#include "raster/draw_bmp_impl.h"

namespace zd {

namespace {

constexpr int32_t kMaxGifSide = 65535;

void putLe16(qor::ostream& out, int32_t v) { out.put(v & 0xFF).put((v >> 8) & 0xFF); }

// Only the keys are reset: a code is read only after its key has matched, so old hashCodes entries
// do no harm.
void clearHash(GifLzwEncoder& e) { std::fill_n(e.hashKeys, GifLzwEncoder::kHashSize, -1); }

void flushBlock(GifLzwEncoder& e) {
  if (e.blockCount == 0) return;
  e.out->put(e.blockCount);
  e.out->write(e.block, e.blockCount);
  e.blockCount = 0;
}

// The smallest b >= 1 with 2^b >= count.
int32_t tableBits(int32_t count) {
  int32_t b = 1;
  while ((1 << b) < count) ++b;
  return b;
}

}  // namespace

void lzwOutputCode(GifLzwEncoder& e, int32_t code) {
  // Fewer than 8 bits are pending here, so a 12-bit code reaches bit 19 at most and fits the
  // accumulator.
  e.accumulator |= static_cast<uint32_t>(code) << e.accumulatedBits;
  e.accumulatedBits += e.codeBits;
  while (e.accumulatedBits >= 8) {
    e.block[e.blockCount++] = static_cast<uint8_t>(e.accumulator);
    if (e.blockCount == GifLzwEncoder::kBlockSize) flushBlock(e);
    e.accumulator >>= 8;
    e.accumulatedBits -= 8;
  }
  // The width changes only after the code is packed, so a clear code still goes out at the old
  // width. With initialBits 3, codes 6 and 7 fit; once freeCode is 8, above maxCode 7, the next
  // code written is the last of 3 bits.
  if (e.clearFlag) {
    e.codeBits = e.initialBits;
    e.maxCode = (1 << e.codeBits) - 1;
    e.clearFlag = false;
  } else if (e.freeCode > e.maxCode) {
    ++e.codeBits;
    // At 12 bits the limit is one past the last code, so the width stops
    // there; the dictionary is cleared instead.
    e.maxCode = e.codeBits == 12 ? GifLzwEncoder::kMaxCodes : (1 << e.codeBits) - 1;
  }
}

// Every index must be below clearCode, since the values from there on are control codes or
// dictionary strings. With count 0 the stream is just the clear and end codes.
void lzwCompress(GifLzwEncoder& e, int32_t initialBits, qor::ostream& out, const uint8_t* indices,
                 size_t count) {
  e.out = &out;
  e.initialBits = initialBits;
  e.codeBits = initialBits;
  e.maxCode = (1 << initialBits) - 1;
  e.clearCode = 1 << (initialBits - 1);
  e.endCode = e.clearCode + 1;
  e.freeCode = e.clearCode + 2;
  e.clearFlag = false;
  e.accumulator = 0;
  e.accumulatedBits = 0;
  e.blockCount = 0;
  clearHash(e);
  lzwOutputCode(e, e.clearCode);
  if (count > 0) {
    int32_t current = indices[0];
    for (size_t i = 1; i < count; ++i) {
      const int32_t c = indices[i];
      const int32_t key = (c << 12) + current;
      int32_t slot = (c << 4) ^ current;
      // Slot 0 needs its own step, as 5003 would lead back to slot 0 forever. The search ends
      // because the dictionary holds fewer than 4096 strings in 5003 slots.
      const int32_t step = slot == 0 ? 1 : GifLzwEncoder::kHashSize - slot;
      bool found = false;
      while (e.hashKeys[slot] >= 0) {
        if (e.hashKeys[slot] == key) {
          found = true;
          break;
        }
        slot -= step;
        if (slot < 0) slot += GifLzwEncoder::kHashSize;
      }
      if (found) {
        current = e.hashCodes[slot];
        continue;
      }
      lzwOutputCode(e, current);
      if (e.freeCode < GifLzwEncoder::kMaxCodes) {
        // The failed search left slot at an empty place, so the new string goes there without
        // another probe.
        e.hashKeys[slot] = key;
        e.hashCodes[slot] = static_cast<uint16_t>(e.freeCode++);
      } else {
        clearHash(e);
        e.freeCode = e.clearCode + 2;
        e.clearFlag = true;
        lzwOutputCode(e, e.clearCode);
      }
      current = c;
    }
    lzwOutputCode(e, current);
  }
  lzwOutputCode(e, e.endCode);
  if (e.accumulatedBits > 0) {
    e.block[e.blockCount++] = static_cast<uint8_t>(e.accumulator);
    e.accumulator = 0;
    e.accumulatedBits = 0;
  }
  flushBlock(e);
}

void writeGifImage(GifLzwEncoder& encoder, qor::ostream& out, const uint8_t* indices,
                   int32_t width, int32_t height, const uint32_t* palette, int32_t count,
                   bool interlace, int32_t background, int32_t transparentIndex) {
  const int32_t b = tableBits(std::clamp(count, 1, 256));
  const bool transparent = transparentIndex >= 0;
  out.puts(transparent ? "GIF89a" : "GIF87a");
  putLe16(out, width);
  putLe16(out, height);
  // Three palette entries give b = 2 and a table of four, the unused one black.
  out.put(0x80 | (b - 1) << 4 | (b - 1)).put(background).put(0);
  uint8_t table[3 * 256] = {};
  for (int32_t i = 0; i < std::min(count, 256); ++i) {
    table[3 * i] = static_cast<uint8_t>(palette[i] >> 16);
    table[3 * i + 1] = static_cast<uint8_t>(palette[i] >> 8);
    table[3 * i + 2] = static_cast<uint8_t>(palette[i]);
  }
  out.write(table, 3 << b);
  if (transparent) {
    out.put(0x21).put(0xF9).put(4).put(1);
    putLe16(out, 0);
    out.put(transparentIndex).put(0);
  }
  out.put(0x2C);
  putLe16(out, 0);
  putLe16(out, 0);
  putLe16(out, width);
  putLe16(out, height);
  const bool interlaced = interlace && height > 8;
  out.put(interlaced ? 0x40 : 0);
  // GIF sets the minimum code size at 2, even for a two-colour image.
  const int32_t m = std::max(b, 2);
  out.put(m);

  const size_t w = static_cast<size_t>(std::max(width, 0));
  const size_t total = w * static_cast<size_t>(std::max(height, 0));
  std::vector<uint8_t> reordered;
  const uint8_t* data = indices;
  if (interlaced) {
    reordered.resize(total);
    uint8_t* dst = reordered.data();
    static constexpr int32_t kStart[4] = {0, 4, 2, 1};
    static constexpr int32_t kStep[4] = {8, 8, 4, 2};
    // Ten rows are stored in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    for (int pass = 0; pass < 4; ++pass)
      for (int32_t y = kStart[pass]; y < height; y += kStep[pass]) {
        std::copy_n(indices + static_cast<size_t>(y) * w, w, dst);
        dst += w;
      }
    data = reordered.data();
  }
  lzwCompress(encoder, m + 1, out, data, total);
  out.put(0).put(0x3B);
}

bool encodeGifImage(qor::ostream& out, PixelView view, const RasterOutputSettings& settings) {
  // The header holds 16-bit sizes: a larger canvas would be written with
  // wrong ones, so nothing is written.
  if (view.count() == 0 || view.width > kMaxGifSide || view.height > kMaxGifSide) return false;
  std::vector<uint8_t> indices(view.count());
  uint32_t palette[256] = {};
  int32_t transparentIndex = -1;
  const int32_t count =
      makeIndexedImage(view, settings, palette, indices.data(), transparentIndex, true);
  if (count <= 0) return false;
  // About 30 KB of dictionary: kept off the stack.
  const auto encoder = std::make_unique<GifLzwEncoder>();
  writeGifImage(*encoder, out, indices.data(), view.width, view.height, palette, count,
                settings.interlace, 0, transparentIndex);
  // A stream failure is noticed only here, so part of the file may already be written.
  return !out.failed();
}

bool DrawBMPImpl::outGIF(qor::ostream& out) {
  const PixelView view{committedPixels(), width, height};
  return encodeGifImage(out, view, outputSettingsOf(*this));
}

}  // namespace zd
