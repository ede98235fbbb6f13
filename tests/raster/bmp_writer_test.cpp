/*
 * Encodes small in-memory canvases as BMP and checks the result byte by byte at fixed header
 * offsets. Pixels are 32-bit values with transparency in the top byte (0 is opaque), then red,
 * green and blue. Most cases go through encode(), which returns a Bmp whose accessors read the
 * layout back from the header, so pixel checks depend on the header fields being right. The cases
 * cover the choice between 8, 24 and 32 bits, the colour table, row order and padding, alpha
 * scaling and a failing stream. The last one goes through a canvas and its recording instead of
 * calling the encoder directly.
 */
#include "raster/bmp_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "core/stream.h"
#include "draw/meta_draw_impl.h"
#include "raster/draw_bmp_impl.h"

namespace zd {
namespace {

// Does no bounds check: at + 3 must lie inside b. Each byte is widened to uint32_t before
// shifting, because a plain uint8_t would promote to signed int and a shift by 24 could reach the
// sign bit.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}
uint32_t le16(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8;
}

// The accessors are meaningful only once bytes holds a complete header, so callers check ok or the
// size first.
struct Bmp {
  bool ok = false;
  std::vector<uint8_t> bytes;
  uint32_t bits() const { return le16(bytes, 28); }
  uint32_t offset() const { return le32(bytes, 10); }
  // Image size divided by height, so padding is included: 24 / 3 = 8 for the 5-pixel-wide white
  // canvas. A height of 0 would divide by zero.
  uint32_t rowBytes() const { return le32(bytes, 34) / le32(bytes, 22); }
  // Byte i of pixel (x, y), y counted from the top.
  uint8_t at(int x, int y, int i) const {
    // Rows are stored bottom-up: with height 4 and 8-byte rows, y = 0 starts 3 * 8 = 24 bytes
    // after offset(). An i beyond the pixel's own bytes reaches its neighbours or the row padding.
    const uint32_t height = le32(bytes, 22);
    return bytes[offset() + (height - 1 - uint32_t(y)) * rowBytes() + uint32_t(x) * bits() / 8 +
                 uint32_t(i)];
  }
};

// A failed encode is returned in ok, not asserted here. Leaving alpha out means the option is
// absent, which differs from passing 0.
Bmp encode(const std::vector<uint32_t>& pixels, int32_t w, int32_t h,
           const RasterOutputSettings& s, std::optional<double> alpha = std::nullopt) {
  qor::ostrstream out;
  Bmp b;
  b.ok = encodeBmpImage(out, PixelView{pixels.data(), w, h}, s, alpha);
  const auto* p = reinterpret_cast<const uint8_t*>(out.start());
  // The stream is local to this function, so its bytes are copied out before it is destroyed.
  b.bytes.assign(p, p + out.size());
  return b;
}

// 300 distinct opaque colours.
std::vector<uint32_t> manyColors() {
  std::vector<uint32_t> v;
  // The multiplier is odd, so multiplying modulo 2^24 maps different i to different colours. The
  // mask also keeps the top byte 0, which makes every pixel opaque.
  for (uint32_t i = 0; i < 300; ++i) v.push_back((i * 0x0A0B0Du + 0x102030u) & 0xFFFFFF);
  return v;
}

TEST(BmpWriter, WhiteCanvasIsOneEntryEightBit) {
  const std::vector<uint32_t> pixels(5 * 3, 0x00FFFFFF);
  const Bmp b = encode(pixels, 5, 3, RasterOutputSettings{});
  ASSERT_TRUE(b.ok);
  const uint32_t rowBytes = 8;  // 5 rounded up to 4
  // 14 bytes of file header, 40 of info header, one 4-byte table entry and the rows: 54 + 4 + 24 =
  // 82.
  ASSERT_EQ(b.bytes.size(), 54u + 4 + 3 * rowBytes);
  EXPECT_EQ(b.bytes[0], 'B');
  EXPECT_EQ(b.bytes[1], 'M');
  EXPECT_EQ(le32(b.bytes, 2), b.bytes.size());
  EXPECT_EQ(le32(b.bytes, 6), 0u);
  EXPECT_EQ(le32(b.bytes, 10), 58u);
  EXPECT_EQ(le32(b.bytes, 14), 40u);
  EXPECT_EQ(le32(b.bytes, 18), 5u);
  EXPECT_EQ(le32(b.bytes, 22), 3u);
  EXPECT_EQ(le16(b.bytes, 26), 1u);
  EXPECT_EQ(le16(b.bytes, 28), 8u);
  EXPECT_EQ(le32(b.bytes, 30), 0u);
  EXPECT_EQ(le32(b.bytes, 34), 3 * rowBytes);
  EXPECT_EQ(le32(b.bytes, 38), 0u);
  EXPECT_EQ(le32(b.bytes, 42), 0u);
  EXPECT_EQ(le32(b.bytes, 46), 1u);
  EXPECT_EQ(le32(b.bytes, 50), 1u);
  EXPECT_EQ(le32(b.bytes, 54), 0x00FFFFFFu);  // blue, green, red, 0
  // Every pixel has index 0 and the padding is 0 too, so the whole pixel area is zero.
  for (size_t i = 58; i < b.bytes.size(); ++i) EXPECT_EQ(b.bytes[i], 0) << i;
}

TEST(BmpWriter, EightBitRowsIndexTheColourTableBottomUp) {
  const int w = 6, h = 4;
  std::vector<uint32_t> pixels;
  // The top row is red and the others repeat 0, 0x204080 and 0x408100, which gives four distinct
  // colours.
  for (int i = 0; i < w * h; ++i) pixels.push_back(i < w ? 0x00FF0000 : (i % 3) * 0x00204080u);
  const Bmp b = encode(pixels, w, h, RasterOutputSettings{});
  ASSERT_TRUE(b.ok);
  ASSERT_EQ(b.bits(), 8u);
  const uint32_t colors = le32(b.bytes, 46);
  EXPECT_EQ(colors, 4u);
  EXPECT_EQ(b.offset(), 54 + 4 * colors);
  EXPECT_EQ(b.rowBytes(), 8u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t index = b.at(x, y, 0);
      // Must stop the test on failure, since index is used next to read the colour table.
      ASSERT_LT(index, colors);
      // Compares through the table, so the order of the other entries is left open. An entry read
      // as little-endian has the same layout as an opaque pixel.
      EXPECT_EQ(le32(b.bytes, 54 + 4 * index), pixels[size_t(y * w + x)]) << x << "," << y;
    }
  // The top row, red, is the last in the file; its padding is zero.
  const size_t last = b.bytes.size() - 8;
  EXPECT_EQ(b.bytes[last], 0);  // red is the first colour seen
  EXPECT_EQ(b.bytes[last + 6], 0);
  EXPECT_EQ(b.bytes[last + 7], 0);
}

TEST(BmpWriter, ManyColoursAreTwentyFourBit) {
  const std::vector<uint32_t> pixels = manyColors();  // 3 wide, 100 high
  const Bmp b = encode(pixels, 3, 100, RasterOutputSettings{});
  ASSERT_TRUE(b.ok);
  ASSERT_EQ(b.bits(), 24u);
  EXPECT_EQ(b.offset(), 54u);
  EXPECT_EQ(le32(b.bytes, 14), 40u);
  EXPECT_EQ(b.rowBytes(), 12u);  // 9 data bytes, 3 padding
  EXPECT_EQ(b.bytes.size(), 54u + 100 * 12);
  EXPECT_EQ(le32(b.bytes, 46), 0u);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 3; ++x) {
      const uint32_t p = pixels[size_t(y * 3 + x)];
      EXPECT_EQ(b.at(x, y, 0), p & 0xFF);
      EXPECT_EQ(b.at(x, y, 1), (p >> 8) & 0xFF);
      EXPECT_EQ(b.at(x, y, 2), (p >> 16) & 0xFF);
    }
    // Indexes 9 to 11 counted from pixel 0 are the padding after the row's three 3-byte pixels.
    for (int i = 9; i < 12; ++i) EXPECT_EQ(b.at(0, y, i), 0);
  }
}

TEST(BmpWriter, TransparentColourIsEntryZero) {
  RasterOutputSettings s;
  // The nonzero top byte is what tells the two palette kinds apart below.
  s.transparentColor = 0x12ABCDEF;
  // Exact palette: entry 0 is the colour with a zero top byte.
  const std::vector<uint32_t> few = {0x00ABCDEF, 0x00000000, 0x00FFFFFF, 0x00ABCDEF};
  const Bmp exact = encode(few, 2, 2, s);
  ASSERT_EQ(exact.bits(), 8u);
  // Transparent colour, black and white: the two pixels equal to the transparent colour share
  // entry 0 and add none of their own.
  EXPECT_EQ(le32(exact.bytes, 46), 3u);
  EXPECT_EQ(le32(exact.bytes, 54), 0x00ABCDEFu);
  EXPECT_EQ(exact.at(0, 0, 0), 0);
  EXPECT_EQ(exact.at(1, 1, 0), 0);

  // Quantized palette: entry 0 keeps the setting's top byte.
  const std::vector<uint32_t> many = manyColors();
  const Bmp quantized = encode(many, 3, 100, s);
  ASSERT_TRUE(quantized.ok);
  // The same pixels gave 24 bits without a transparent colour; setting one forces a palette, so
  // the 300 colours are reduced.
  ASSERT_EQ(quantized.bits(), 8u);
  const uint32_t colors = le32(quantized.bytes, 46);
  EXPECT_GT(colors, 100u);
  EXPECT_LE(colors, 256u);
  EXPECT_EQ(le32(quantized.bytes, 54), 0x12ABCDEFu);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 3; ++x) {
      // Entry 0 is kept for the transparent colour, so no ordinary pixel may be mapped to it.
      EXPECT_GT(quantized.at(x, y, 0), 0);
      EXPECT_LT(quantized.at(x, y, 0), colors);
    }
}

TEST(BmpWriter, FormFollowsSettingsAndAlphaOption) {
  struct Case {
    int32_t mode;
    uint32_t transparent;
    bool bgTransparent;
    std::optional<double> alpha;
    uint32_t bits;
    bool premultiplied;  // of the 32-bit form
  };
  const std::optional<double> absent;
  // Without the option, the settings decide. With it, 0 and -1 give no alpha even under
  // kAlphaChannel, 1 and 3 need a transparent background, and 2 and 4 do not; 1 and 2 are
  // straight, 3 and 4 premultiplied. Mode 128 gives 24 bits when the option is absent but 8 when
  // it is 1 over an opaque background.
  const Case cases[] = {
      {0, kNoTransparentColor, false, absent, 8, false},
      {0, kNoTransparentColor, true, absent, 8, false},
      {2, kNoTransparentColor, false, absent, 24, false},
      {1, kNoTransparentColor, false, absent, 8, false},
      {0, kAlphaChannel, false, absent, 32, true},
      {2, kAlphaChannel, false, absent, 32, true},
      {0, kAlphaWhenBgTransparent, true, absent, 32, true},
      {0, kAlphaWhenBgTransparent, false, absent, 8, false},
      {128, kNoTransparentColor, false, absent, 24, false},
      {129, kNoTransparentColor, true, absent, 32, true},
      {128, kAlphaChannel, false, absent, 32, true},
      {0, kNoTransparentColor, false, 2.0, 32, false},
      {2, kNoTransparentColor, false, 4.0, 32, true},
      {0, kNoTransparentColor, true, 1.0, 32, false},
      {0, kNoTransparentColor, true, 3.0, 32, true},
      {0, kNoTransparentColor, false, 1.0, 8, false},
      {128, kNoTransparentColor, false, 1.0, 8, false},
      {0, kAlphaChannel, false, 0.0, 8, false},
      {2, kAlphaChannel, true, 0.0, 24, false},
      {129, kAlphaChannel, true, -1.0, 8, false},
  };
  // Red at transparency 0x80 shows the alpha form; few colours allow 8 bits.
  const std::vector<uint32_t> pixels = {0x80FF0000, 0x00FFFFFF, 0x00000000, 0x00FFFFFF};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " transparent " << std::hex
                                    << c.transparent << " bg " << c.bgTransparent << " alpha "
                                    << (c.alpha ? *c.alpha : -99));
    RasterOutputSettings s;
    s.paletteMode = c.mode;
    s.transparentColor = c.transparent;
    s.bgTransparent = c.bgTransparent;
    const Bmp b = encode(pixels, 2, 2, s, c.alpha);
    ASSERT_TRUE(b.ok);
    ASSERT_EQ(b.bits(), c.bits);
    if (c.bits != 32) continue;
    // The info header grows from 40 to 56 bytes to hold the four channel masks, so pixels start at
    // 14 + 56 = 70.
    EXPECT_EQ(le32(b.bytes, 14), 56u);
    EXPECT_EQ(b.offset(), 70u);
    EXPECT_EQ(le32(b.bytes, 54), 0x00FF0000u);
    EXPECT_EQ(le32(b.bytes, 58), 0x0000FF00u);
    EXPECT_EQ(le32(b.bytes, 62), 0x000000FFu);
    EXPECT_EQ(le32(b.bytes, 66), 0xFF000000u);
    EXPECT_EQ(b.bytes.size(), 70u + 2 * 8);
    EXPECT_EQ(b.at(0, 0, 0), 0);
    EXPECT_EQ(b.at(0, 0, 1), 0);
    EXPECT_EQ(b.at(0, 0, 2), c.premultiplied ? 126 : 255);  // (255 x 127) >> 8
    EXPECT_EQ(b.at(0, 0, 3), 127);
    // Alpha 255 scales by 256, so (255 x 256) >> 8 stays 255 and white is the same in both alpha
    // forms.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.at(1, 0, i), 255);  // opaque white
  }
}

TEST(BmpWriter, PremultipliedAlphaScalesByAlphaPlusOneAbove127) {
  // a = 255 - transparency; a' = a + 1 when a > 127.
  const std::vector<uint32_t> pixels = {0x01C86432, 0x7FC86432, 0x80C86432, 0xFFC86432};
  RasterOutputSettings s;
  s.transparentColor = kAlphaChannel;
  const Bmp b = encode(pixels, 4, 1, s);
  ASSERT_EQ(b.bits(), 32u);
  // Each row is blue, green, red, alpha. Transparencies 0x01, 0x7F, 0x80 and 0xFF give alphas 254,
  // 128, 127 and 0, so the middle two sit on either side of the threshold: red 0xC8 becomes 100
  // and 99. Alpha itself is stored without the added 1.
  const uint8_t expected[4][4] = {
      {(0x32 * 255) >> 8, (0x64 * 255) >> 8, (0xC8 * 255) >> 8, 254},
      {(0x32 * 129) >> 8, (0x64 * 129) >> 8, (0xC8 * 129) >> 8, 128},
      {(0x32 * 127) >> 8, (0x64 * 127) >> 8, (0xC8 * 127) >> 8, 127},
      {0, 0, 0, 0},
  };
  for (int x = 0; x < 4; ++x)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.at(x, 0, i), expected[x][i]) << x << "," << i;
}

TEST(BmpWriter, FailedStreamIsReported) {
  // Only write() marks the stream as failed; everything else appears to succeed, so the encoder
  // must notice the failed state after writing.
  class Refusing : public qor::ostream {
   public:
    void write(const void*, int32_t) override { setFailed(); }
    ostream& puts(const char*) override { return *this; }
    ostream& put(int) override { return *this; }
    int32_t tell() override { return 0; }
    void flush() override {}
    bool reserve(int32_t) override { return true; }
  };
  const std::vector<uint32_t> pixels(16, 0x00FFFFFF);
  Refusing out;
  EXPECT_FALSE(encodeBmpImage(out, PixelView{pixels.data(), 4, 4}, RasterOutputSettings{},
                              std::nullopt));
}


TEST(CanvasBmpOutput, ReadsTheAlphaOptionOfTheRecording) {
  struct Case {
    const char* options;
    uint32_t bits;
    // Checked only for the 32-bit cases; the 8-bit rows hold a placeholder 0.
    uint8_t red;  // of the half-transparent red pixel
  };
  const Case cases[] = {
      {"", 8, 0},             // option absent: the default rule, no alpha wanted
      {"alpha", 32, 255},     // no value counts as 1: straight, background transparent
      {"alpha=3", 32, 126},   // premultiplied
      {"alpha=0", 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // Declared before the canvas that receives its address, so it is destroyed after it.
    MetaDrawImpl recording(nullptr);
    recording.setOutputOptions(c.options);
    DrawBMPImpl canvas(&recording, nullptr);
    // The "alpha" and "alpha=3" cases yield 32 bits only because this background counts as
    // transparent.
    canvas.setSize(4, 2, 0x40FFFFFF);  // a background that is not opaque
    ASSERT_TRUE(canvas.bgTransparent);
    canvas.setClipRect(0, 0, 3, 1);
    canvas.pixels[0] = 0x80FF0000;
    qor::ostrstream out;
    ASSERT_TRUE(canvas.outBMP(out));
    const auto* p = reinterpret_cast<const uint8_t*>(out.start());
    const std::vector<uint8_t> bytes(p, p + out.size());
    ASSERT_EQ(le16(bytes, 28), c.bits);
    if (c.bits == 32) {
      // The bottom row comes first and takes 4 pixels of 4 bytes, after the 70 header bytes.
      const size_t topLeft = 70 + 16;  // the second row in the file
      EXPECT_EQ(bytes[topLeft + 2], c.red);
      EXPECT_EQ(bytes[topLeft + 3], 127);
    }
  }
}

}  // namespace
}  // namespace zd
