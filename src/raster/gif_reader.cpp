// GIF reader: the first image of a GIF87a or GIF89a file, through the GIF
// variant of LZW, with the transparent index of a graphic control extension
// and interlaced row order.
//
// Hostile streams end the image data rather than reach outside the tables: a
// code beyond the next free one, or a first code after a clear that is not a
// literal, stops decoding; prefix chains are walked at most the output stack
// deep. A decode that stops (that way, at an end code or at the end of the
// input) before every pixel of the image is placed is a failure, not a
// partly black picture. Minimum code sizes outside 2 to 8, images of 0 pixels
// on a side, images larger than the logical screen and images more than the
// remaining bytes could describe are refused, the last before the pixels are
// allocated. Colour indexes without a table entry give black.
#include <cstring>
#include <memory>

#include "raster/image_decode.h"

namespace zd {

namespace {

constexpr int32_t kLzwTableSize = 4096;
constexpr int32_t kLzwStackSize = 8192;
constexpr uint32_t kTransparent = 0xFF000000u;

// The state of one call: memory source, graphic-control values, the current
// sub-block and the bit reader over it, the LZW tables.
struct GifReader {
  const uint8_t* data = nullptr;
  int32_t length = 0;
  int32_t pos = 0;

  int32_t transparentIndex = -1;
  int32_t delayTime = 0;
  bool userInput = false;
  int32_t disposalMethod = 0;

  bool zeroLengthBlock = false;  // the terminator of the image data was read
  uint8_t block[256] = {};
  int32_t blockLength = 0;
  int32_t blockPos = 0;

  // Codes arrive least significant bit first; at most 12 + 7 bits are held.
  uint32_t bitBuffer = 0;
  int32_t bitCount = 0;
  bool endOfData = false;

  int32_t initialCodeSize = 0;
  int32_t codeSize = 0;
  int32_t clearCode = 0;
  int32_t endCode = 0;
  int32_t nextFree = 0;
  int32_t codeLimit = 0;
  int32_t firstValue = 0;  // first value of the string last emitted
  int32_t prevCode = 0;
  bool freshStart = true;  // no code since the start or the last clear
  uint16_t prefix[kLzwTableSize] = {};
  uint8_t suffix[kLzwTableSize] = {};
  uint8_t stack[kLzwStackSize] = {};
  int32_t stackTop = 0;

  [[nodiscard]] int32_t remaining() const { return length - pos; }
  [[nodiscard]] bool readBytes(uint8_t* to, int32_t n) {
    if (n > remaining()) return false;
    std::memcpy(to, data + pos, static_cast<size_t>(n));
    pos += n;
    return true;
  }
  // The next byte, or -1 at the end of the input.
  [[nodiscard]] int32_t readByte() { return pos < length ? data[pos++] : -1; }
};

uint32_t u16At(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }

// Reads a colour table of 2^(n+1) entries into table; false when the input is
// too short for it.
bool readColorTable(GifReader& r, int32_t n, uint32_t* table, int32_t& count) {
  count = 1 << (n + 1);
  uint8_t rgb[3 * 256];
  if (!r.readBytes(rgb, 3 * count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    table[i] = uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
  }
  return true;
}

// Reads one sub-block into r.block: its length, 0 for the terminator, -1 when
// the input ends before the whole block.
int32_t gifReadDataBlock(GifReader& r) {
  const int32_t n = r.readByte();
  if (n < 0) return -1;
  if (n == 0) {
    r.zeroLengthBlock = true;
    return 0;
  }
  if (!r.readBytes(r.block, n)) {
    r.pos = r.length;
    return -1;
  }
  return n;
}

void skipSubBlocks(GifReader& r) {
  while (gifReadDataBlock(r) > 0) {
  }
}

// The next code of code-size bits, or -1 when the data end.
int32_t readCode(GifReader& r) {
  while (r.bitCount < r.codeSize) {
    if (r.blockPos == r.blockLength) {
      const int32_t n = r.endOfData ? -1 : gifReadDataBlock(r);
      if (n <= 0) {
        r.endOfData = true;
        return -1;
      }
      r.blockLength = n;
      r.blockPos = 0;
    }
    r.bitBuffer |= uint32_t{r.block[r.blockPos++]} << r.bitCount;
    r.bitCount += 8;
  }
  const auto code = static_cast<int32_t>(r.bitBuffer & ((1u << r.codeSize) - 1u));
  r.bitBuffer >>= r.codeSize;
  r.bitCount -= r.codeSize;
  return code;
}

void resetLzw(GifReader& r) {
  r.codeSize = r.initialCodeSize + 1;
  r.codeLimit = 1 << r.codeSize;
  r.nextFree = r.clearCode + 2;
  r.freshStart = true;
}

// The next colour index, or -1 when the code stream has ended (end code,
// terminator, end of input, or a code that cannot be decoded).
int32_t gifLzwNextIndex(GifReader& r) {
  if (r.stackTop > 0) return r.stack[--r.stackTop];
  for (;;) {
    if (r.endOfData) return -1;
    const int32_t code = readCode(r);
    if (code < 0) return -1;
    if (code == r.clearCode) {
      resetLzw(r);
      continue;
    }
    if (code == r.endCode || (r.freshStart && code > r.endCode) || code > r.nextFree) {
      r.endOfData = true;
      return -1;
    }
    if (r.freshStart) {
      r.freshStart = false;
      r.prevCode = code;
      r.firstValue = code;
      return code;
    }
    int32_t cur = code;
    if (code == r.nextFree) {
      // The string not yet in the table: the previous one and its own first value.
      r.stack[r.stackTop++] = static_cast<uint8_t>(r.firstValue);
      cur = r.prevCode;
    }
    // Every entry's prefix is a smaller code, so the chain ends; the stack
    // bound holds it should the table ever say otherwise.
    while (cur > r.endCode && r.stackTop < kLzwStackSize - 1) {
      r.stack[r.stackTop++] = r.suffix[cur];
      cur = r.prefix[cur];
    }
    if (cur > r.endCode) {
      r.endOfData = true;
      r.stackTop = 0;
      return -1;
    }
    r.stack[r.stackTop++] = static_cast<uint8_t>(cur);
    r.firstValue = cur;
    if (r.nextFree < kLzwTableSize) {
      r.prefix[r.nextFree] = static_cast<uint16_t>(r.prevCode);
      r.suffix[r.nextFree] = static_cast<uint8_t>(r.firstValue);
      ++r.nextFree;
      if (r.nextFree >= r.codeLimit && r.codeLimit < kLzwTableSize) {
        r.codeLimit <<= 1;
        ++r.codeSize;
      }
    }
    r.prevCode = code;
    return r.stack[--r.stackTop];
  }
}

// Decodes one image's pixels in place; false when its minimum code size is
// outside 2 to 8 or the code stream ends before the last pixel.
bool gifReadImageData(GifReader& r, uint32_t* pixels, int32_t width, int32_t height,
                      bool interlaced, const uint32_t* table, int32_t tableCount) {
  const int32_t minCodeSize = r.readByte();
  if (minCodeSize < 0) return false;  // the input ended before the image data
  if (minCodeSize < 2 || minCodeSize > 8) return false;
  r.initialCodeSize = minCodeSize;
  r.clearCode = 1 << minCodeSize;
  r.endCode = r.clearCode + 1;
  resetLzw(r);

  static constexpr int32_t kPassStart[4] = {0, 4, 2, 1};
  static constexpr int32_t kPassStep[4] = {8, 8, 4, 2};
  const int32_t passes = interlaced ? 4 : 1;
  const auto w = static_cast<size_t>(width);
  for (int32_t pass = 0; pass < passes; ++pass) {
    const int32_t start = interlaced ? kPassStart[pass] : 0;
    const int32_t step = interlaced ? kPassStep[pass] : 1;
    for (int32_t y = start; y < height; y += step) {
      uint32_t* row = pixels + static_cast<size_t>(y) * w;
      for (size_t x = 0; x < w; ++x) {
        const int32_t index = gifLzwNextIndex(r);
        if (index < 0) return false;
        row[x] = index == r.transparentIndex ? kTransparent
                 : index < tableCount        ? table[index]
                                             : 0u;
      }
    }
  }
  return true;
}

// Reads a graphic control extension (its label already read) and skips the
// rest of its sub-blocks.
void readGraphicControl(GifReader& r) {
  const int32_t n = gifReadDataBlock(r);
  if (n <= 0) return;  // terminator already read, or the input ended
  if (n >= 4) {
    const uint8_t packed = r.block[0];
    r.disposalMethod = packed >> 2 & 7;
    r.userInput = (packed & 2) != 0;
    r.delayTime = static_cast<int32_t>(u16At(r.block + 1));
    if ((packed & 1) != 0) r.transparentIndex = r.block[3];
  }
  skipSubBlocks(r);
}

}  // namespace

DecodeStatus readGifImage(const uint8_t* data, int32_t length, const DecodeLimits& limits,
                          DecodedImage& out) {
  out = DecodedImage{};
  if (data == nullptr || length < 1) return DecodeStatus::Corrupt;
  // About 20 KiB of tables: on the heap, not the stack.
  auto reader = std::make_unique<GifReader>();
  GifReader& r = *reader;
  r.data = data;
  r.length = length;

  uint8_t header[13];
  if (!r.readBytes(header, 13)) return DecodeStatus::Corrupt;
  if (std::memcmp(header, "GIF87a", 6) != 0 && std::memcmp(header, "GIF89a", 6) != 0) {
    return DecodeStatus::Corrupt;
  }
  const int32_t screenWidth = static_cast<int32_t>(u16At(header + 6));
  const int32_t screenHeight = static_cast<int32_t>(u16At(header + 8));
  uint32_t globalTable[256] = {};
  int32_t globalCount = 0;
  if ((header[10] & 0x80) != 0 && !readColorTable(r, header[10] & 7, globalTable, globalCount)) {
    return DecodeStatus::Corrupt;
  }

  for (;;) {
    const int32_t byte = r.readByte();
    if (byte < 0 || byte == 0x3B) return DecodeStatus::Corrupt;  // no image
    if (byte == 0x21) {
      const int32_t label = r.readByte();
      if (label < 0) return DecodeStatus::Corrupt;
      if (label == 0xF9) {
        readGraphicControl(r);
      } else {
        skipSubBlocks(r);
      }
      continue;
    }
    if (byte != 0x2C) continue;

    uint8_t descriptor[9];
    if (!r.readBytes(descriptor, 9)) return DecodeStatus::Corrupt;
    const int32_t width = static_cast<int32_t>(u16At(descriptor + 4));
    const int32_t height = static_cast<int32_t>(u16At(descriptor + 6));
    const uint8_t flags = descriptor[8];
    // The logical screen is the size the file announces and the caller
    // checked; an image larger than it is refused.
    if (width < 1 || height < 1 || width > screenWidth || height > screenHeight) {
      return DecodeStatus::Corrupt;
    }
    if (!imageSizeAllowed(width, height, limits)) return DecodeStatus::TooLarge;
    uint32_t localTable[256] = {};
    int32_t localCount = 0;
    const bool local = (flags & 0x80) != 0;
    if (local && !readColorTable(r, flags & 7, localTable, localCount)) {
      return DecodeStatus::Corrupt;
    }
    // Every code takes at least 3 bits and stands for at most a table's
    // length of pixels: a size the remaining bytes cannot reach is a lie of
    // the header, refused before it is allocated.
    if (int64_t{width} * height > int64_t{r.remaining()} * 8 / 3 * kLzwTableSize) {
      return DecodeStatus::Corrupt;
    }
    std::vector<uint32_t> pixels;
    if (!allocateImagePixels(width, height, limits, pixels)) return DecodeStatus::TooLarge;
    if (!gifReadImageData(r, pixels.data(), width, height, (flags & 0x40) != 0,
                          local ? localTable : globalTable, local ? localCount : globalCount)) {
      return DecodeStatus::Corrupt;
    }
    out.pixels = std::move(pixels);
    out.width = width;
    out.height = height;
    return DecodeStatus::Decoded;
  }
}

}  // namespace zd
