/*
 * Encodes small generated images into memory, decodes the bytes again with the test support reader
 * and compares the result with the source pixels. Images whose colours fit a table of 256 must
 * come back exactly. The one image with more colours is held only to error limits, per pixel and
 * per block. Some tests also look at raw bytes, at offsets that count from the 13 bytes before the
 * colour table. The last two tests bypass the shared helper, one to feed the index-level writer
 * directly, the other to make encoding fail.
 */
#include "raster/gif_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/stream.h"
#include "support/gif_reader.h"
#include "support/limited_stream.h"

namespace zd {
namespace {

// Two verdicts are kept apart: ok is what the encoder returned, gif.ok is whether the reader could
// decode the bytes. Tests assert both before they look at decoded fields.
struct Encoded {
  bool ok = false;
  std::vector<uint8_t> bytes;
  test::GifImage gif;
};

Encoded encode(const std::vector<uint32_t>& pixels, int32_t w, int32_t h,
               const RasterOutputSettings& s = {}) {
  qor::ostrstream out;
  Encoded e;
  e.ok = encodeGifImage(out, PixelView{pixels.data(), w, h}, s);
  // The bytes are copied because the stream, a local, is gone when the result is used.
  const auto* p = reinterpret_cast<const uint8_t*>(out.start());
  e.bytes.assign(p, p + out.size());
  e.gif = test::readGif(e.bytes.data(), e.bytes.size());
  return e;
}

// The decoded colours, the transparent index as 0xFF000000.
std::vector<uint32_t> colors(const test::GifImage& g) {
  std::vector<uint32_t> v(g.indices.size());
  for (size_t i = 0; i < v.size(); ++i) v[i] = g.colorAt(i);
  return v;
}

// Every row its own colour mix, so that a row out of place shows.
std::vector<uint32_t> rowPattern(int32_t w, int32_t h) {
  // A row has at most three colours, so 70 rows give at most 210 and the palette stays exact. The
  // mask keeps the top byte 0, so no pixel is transparent by accident.
  std::vector<uint32_t> v;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      v.push_back(static_cast<uint32_t>((y * 0x1F3A7 + (x % 3) * 0x400040) & 0xFFFFFF));
  return v;
}

TEST(GifWriter, FewColoursDecodeExactly) {
  struct Case {
    const char* name;
    int32_t w, h;
    bool interlace;
  };
  for (const Case c : {Case{"one pixel", 1, 1, false}, Case{"wide", 37, 5, false},
                       Case{"interlaced", 23, 29, true}, Case{"tall", 3, 70, false}}) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> pixels = rowPattern(c.w, c.h);
    RasterOutputSettings s;
    s.interlace = c.interlace;
    const Encoded e = encode(pixels, c.w, c.h, s);
    ASSERT_TRUE(e.ok);
    ASSERT_TRUE(e.gif.ok);
    EXPECT_EQ(e.gif.version, "GIF87a");
    EXPECT_EQ(e.gif.width, c.w);
    EXPECT_EQ(e.gif.height, c.h);
    EXPECT_EQ(e.gif.interlaced, c.interlace);
    EXPECT_EQ(colors(e.gif), pixels);
  }
}

TEST(GifWriter, OneColourHasATwoEntryTable) {
  const std::vector<uint32_t> pixels(6 * 4, 0x123456);
  const Encoded e = encode(pixels, 6, 4);
  ASSERT_TRUE(e.ok && e.gif.ok);
  EXPECT_EQ(e.bytes[10], 0x80);  // table of 2 entries, resolution 1
  EXPECT_EQ(e.bytes[11], 0);     // background index
  EXPECT_EQ(e.bytes[12], 0);     // aspect
  EXPECT_EQ(e.gif.tableBits, 1);
  EXPECT_EQ(e.gif.palette, (std::vector<uint32_t>{0x123456, 0x000000}));
  // LZW in GIF starts at a code size of at least 2, even where the table needs only 1 bit.
  EXPECT_EQ(e.gif.minCodeSize, 2);
  EXPECT_EQ(e.gif.transparentIndex, -1);
  // Two table entries of 3 bytes follow the 13 leading bytes, so the image separator stands at
  // offset 19.
  EXPECT_EQ(e.bytes[13 + 6], 0x2C);  // no extension before the image
  EXPECT_EQ(colors(e.gif), pixels);
}

// The table is the smallest power of two that holds the colours: 128 still fit 7 bits, 129 need 8.
TEST(GifWriter, TableBitsFollowThePaletteCount) {
  struct Case {
    uint32_t colours;
    int bits;
  };
  for (const Case c : {Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{5, 3}, Case{17, 5},
                       Case{128, 7}, Case{129, 8}, Case{256, 8}}) {
    SCOPED_TRACE(c.colours);
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < c.colours; ++i) pixels.push_back(i << 16 | (255 - i));
    const Encoded e = encode(pixels, static_cast<int32_t>(c.colours), 1);
    ASSERT_TRUE(e.ok && e.gif.ok);
    EXPECT_EQ(e.gif.tableBits, c.bits);
    // The bit count less one appears twice in this byte: 17 colours need 5 bits, giving 0x80 | 4
    // << 4 | 4 = 0xC4.
    EXPECT_EQ(e.bytes[10], 0x80 | (c.bits - 1) << 4 | (c.bits - 1));
    EXPECT_EQ(e.gif.minCodeSize, std::max(c.bits, 2));
    EXPECT_EQ(colors(e.gif), pixels);
  }
}

TEST(GifWriter, ATransparentColourMakesGif89aWithAControlExtension) {
  std::vector<uint32_t> pixels = rowPattern(10, 10);
  for (size_t i = 0; i < pixels.size(); i += 7) pixels[i] = 0x00FF00FF;
  pixels[3] = 0xFF000000;  // fully transparent but not the colour: black
  RasterOutputSettings s;
  s.transparentColor = 0x00FF00FF;
  const Encoded e = encode(pixels, 10, 10, s);
  ASSERT_TRUE(e.ok && e.gif.ok);
  EXPECT_EQ(e.gif.version, "GIF89a");
  // The extension starts right after the colour table: with 5 table bits that is 13 + 3 x 32 =
  // 109.
  const size_t at = 13 + 3 * (size_t{1} << e.gif.tableBits);
  const std::vector<uint8_t> extension(e.bytes.begin() + static_cast<ptrdiff_t>(at),
                                       e.bytes.begin() + static_cast<ptrdiff_t>(at + 9));
  // The ninth byte is the image separator, which proves that the extension is exactly eight bytes
  // long and directly precedes the image.
  EXPECT_EQ(extension, (std::vector<uint8_t>{0x21, 0xF9, 4, 1, 0, 0, 0, 0, 0x2C}));
  EXPECT_EQ(e.gif.transparentIndex, 0);
  // The pixels of the colour, and only they, land on index 0.
  for (size_t i = 0; i < pixels.size(); ++i)
    EXPECT_EQ(e.gif.indices[i] == 0, pixels[i] == 0x00FF00FFu) << i;
  EXPECT_EQ(e.gif.colorAt(3), 0x000000u);
}

TEST(GifWriter, OnlyImagesTallerThanEightRowsAreInterlaced) {
  // The two heights on either side of the threshold: at 8 rows the request for interlacing is
  // ignored.
  for (const int32_t h : {8, 9}) {
    SCOPED_TRACE(h);
    const std::vector<uint32_t> pixels = rowPattern(4, h);
    RasterOutputSettings s;
    s.interlace = true;
    const Encoded e = encode(pixels, 4, h, s);
    ASSERT_TRUE(e.ok && e.gif.ok);
    EXPECT_EQ(e.gif.interlaced, h > 8);
    // The decoder puts interlaced rows back in place: equal pixels mean the
    // rows went out in the order 0, 8, 4, 2, 6, 1, 3, 5, 7.
    EXPECT_EQ(colors(e.gif), pixels);
  }
}

TEST(GifWriter, ManyColoursAreQuantizedWithTheDitherMethod) {
  constexpr int32_t w = 64, h = 48;
  std::vector<uint32_t> pixels;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      pixels.push_back(static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 5) << 8 |
                       static_cast<uint32_t>((x + y) * 2));
  // Guards the test's premise: with 256 colours or fewer the palette could be exact and nothing
  // would be quantized. Red gives x and green gives y, so all 64 x 48 = 3072 pixels differ.
  ASSERT_GT(std::set<uint32_t>(pixels.begin(), pixels.end()).size(), 256u);
  for (const int32_t dither : {0, 1, 2}) {
    SCOPED_TRACE(dither);
    RasterOutputSettings s;
    s.ditherMethod = dither;
    const Encoded e = encode(pixels, w, h, s);
    ASSERT_TRUE(e.ok && e.gif.ok);
    EXPECT_EQ(e.gif.tableBits, 8);
    // Each pixel stays near the original; dithering trades exactness per
    // pixel for the average over a neighbourhood, which stays close.
    const int limit = dither == 0 ? 24 : 64;
    for (size_t i = 0; i < pixels.size(); ++i) {
      const uint32_t got = e.gif.colorAt(i);
      for (int shift : {0, 8, 16})
        ASSERT_LE(std::abs(int((got >> shift) & 0xFF) - int((pixels[i] >> shift) & 0xFF)), limit)
            << i;
    }
    // Both dimensions are multiples of 8, so the blocks cover the image without running past its
    // edges.
    for (int32_t by = 0; by < h; by += 8)
      for (int32_t bx = 0; bx < w; bx += 8)
        for (int shift : {0, 8, 16}) {
          int want = 0, got = 0;
          for (int32_t y = by; y < by + 8; ++y)
            for (int32_t x = bx; x < bx + 8; ++x) {
              const size_t i = static_cast<size_t>(y * w + x);
              want += int((pixels[i] >> shift) & 0xFF);
              got += int((e.gif.colorAt(i) >> shift) & 0xFF);
            }
          // Sums over 64 pixels may differ by 512, which is a mean error of 8 levels per channel.
          EXPECT_LE(std::abs(want - got), 64 * 8) << bx << "," << by;
        }
  }
}

TEST(GifWriter, AFullDictionaryIsClearedAndCodingRestarts) {
  // Noise over 256 colours: thousands of new strings, exact palette.
  constexpr int32_t w = 200, h = 150;
  std::vector<uint32_t> pixels;
  uint32_t state = 12345;
  for (int32_t i = 0; i < w * h; ++i) {
    state = state * 1103515245u + 12345u;
    // One byte repeated in all three channels gives a grey, so there can be no more than 256
    // colours. It comes from bits 16 to 23 because the low bits of such a generator repeat after
    // short periods.
    pixels.push_back(((state >> 16) & 0xFF) * 0x010101u);
  }
  const Encoded e = encode(pixels, w, h);
  ASSERT_TRUE(e.ok && e.gif.ok);
  // GIF codes stop at 12 bits, so reaching that width and seeing clear codes shows that the
  // dictionary filled up and was restarted.
  EXPECT_EQ(e.gif.widestCode, 12);
  EXPECT_GT(e.gif.clearCodes, 0);
  // The format allows 255 bytes in a sub-block; this pins the encoder's own maximum of 254.
  EXPECT_EQ(e.gif.longestSubBlock, 254u);
  EXPECT_EQ(colors(e.gif), pixels);
}

TEST(GifWriter, TheCodeStreamAlsoWorksOnItsOwn) {
  // Long runs: the dictionary grows through every width up to a clear.
  std::vector<uint8_t> indices;
  // The mask keeps each index within the four palette entries, and the sequence repeats every 140
  // indices, so the dictionary finds ever longer strings. The count must equal the 1000 x 100 size
  // passed below.
  for (int i = 0; i < 100000; ++i) indices.push_back(static_cast<uint8_t>((i / 7 + i % 5) & 3));
  const uint32_t palette[4] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  qor::ostrstream out;
  GifLzwEncoder encoder;
  writeGifImage(encoder, out, indices.data(), 1000, 100, palette, 4, false, 0, -1);
  const auto* p = reinterpret_cast<const uint8_t*>(out.start());
  const test::GifImage g = test::readGif(p, static_cast<size_t>(out.size()));
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.indices, indices);
}

using test::LimitedStream;

TEST(GifWriter, AFailedStreamOrAnOversizedImageIsReported) {
  const std::vector<uint32_t> pixels = rowPattern(40, 40);
  // The 120 colours of this image need a 128-entry table of 384 bytes after the 13 leading bytes.
  // Taken as bytes, the limits 0 and 10 end before the table and 100 ends inside it.
  for (const int32_t limit : {0, 10, 100}) {
    LimitedStream out(limit);
    EXPECT_FALSE(encodeGifImage(out, PixelView{pixels.data(), 40, 40}, {})) << limit;
  }
  // Sizes beyond the header's 16 bits: nothing at all is written.
  const std::vector<uint32_t> row(70000, 0xFFFFFF);
  qor::ostrstream out;
  EXPECT_FALSE(encodeGifImage(out, PixelView{row.data(), 70000, 1}, {}));
  EXPECT_FALSE(encodeGifImage(out, PixelView{row.data(), 1, 70000}, {}));
  // Both refused calls share this stream, so the check has to come before the next call, which
  // does write to it.
  EXPECT_EQ(out.size(), 0);
  RasterOutputSettings s;
  // 65535 is the largest size that 16 bits hold, so it must still be accepted. The view covers
  // just the first 65535 of the 70000 pixels.
  EXPECT_TRUE(encodeGifImage(out, PixelView{row.data(), 65535, 1}, s));
}

}  // namespace
}  // namespace zd
