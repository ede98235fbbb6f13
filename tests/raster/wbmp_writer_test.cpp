/*
 * Checks the WBMP encoder from outside: small pixel arrays go through encodeWbmpImage into a
 * memory stream, and the resulting bytes are either compared literally or read back by the support
 * reader as one value per pixel. Literal comparisons pin the header and bit packing, while the
 * read-back tests cover how the dither argument turns colour into black or white. The last test
 * uses a stream that refuses output, plus bad dimensions, to check that failure is reported.
 */
#include "raster/wbmp_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/stream.h"
#include "support/wbmp_reader.h"

namespace zd {
namespace {

std::vector<uint8_t> encode(const std::vector<uint32_t>& pixels, int32_t w, int32_t h,
                            int32_t dither = 0) {
  qor::ostrstream out;
  // A failed expectation does not stop the helper, so the caller still gets whatever bytes were
  // written.
  EXPECT_TRUE(encodeWbmpImage(out, PixelView{pixels.data(), w, h}, dither));
  const auto* p = reinterpret_cast<const uint8_t*>(out.start());
  // Copies the bytes while out is still alive, because p points at data obtained from the stream.
  return std::vector<uint8_t>(p, p + out.size());
}

test::WbmpBits decode(const std::vector<uint8_t>& bytes) {
  return test::readWbmp(bytes.data(), bytes.size());
}

TEST(WbmpWriter, OneWhitePixel) {
  EXPECT_EQ(encode({0x00FFFFFF}, 1, 1), (std::vector<uint8_t>{0, 0, 1, 1, 0x80}));
}

TEST(WbmpWriter, SizesAreMultiByteIntegers) {
  struct Case {
    int32_t width;
    std::vector<uint8_t> header;  // type, fixed header, width, height 1
  };
  // Seven bits per byte, high group first, with the top bit set on all but the last byte: 200 = 1
  // * 128 + 72 gives 0x81 0x48, and 16384 = 1 << 14 needs three bytes.
  const Case cases[] = {{127, {0, 0, 0x7F, 1}},
                        {128, {0, 0, 0x81, 0x00, 1}},
                        {200, {0, 0, 0x81, 0x48, 1}},
                        {16384, {0, 0, 0x81, 0x80, 0x00, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const std::vector<uint32_t> row(static_cast<size_t>(c.width), 0x000000);
    const std::vector<uint8_t> b = encode(row, c.width, 1);
    // Fatal on mismatch, since the next check takes an iterator range of header.size() bytes and
    // would run past the end of a shorter result.
    ASSERT_EQ(b.size(), c.header.size() + static_cast<size_t>(c.width + 7) / 8);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + static_cast<ptrdiff_t>(c.header.size())),
              c.header);
    const test::WbmpBits w = decode(b);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.width, static_cast<uint32_t>(c.width));
  }
}

TEST(WbmpWriter, RowsArePackedFromTheMostSignificantBit) {
  // 9 x 2: white, black alternating from the left on row 0; row 1 the other
  // way round. The last byte of each row keeps only its top bit.
  std::vector<uint32_t> px;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 9; ++x) px.push_back((x + y) % 2 == 0 ? 0x00FFFFFF : 0x00000000);
  const std::vector<uint8_t> b = encode(px, 9, 2);
  EXPECT_EQ(b, (std::vector<uint8_t>{0, 0, 9, 2, 0xAA, 0x80, 0x55, 0x00}));
}

TEST(WbmpWriter, LightnessDecidesWithoutDither) {
  struct Case {
    uint32_t pixel;
    uint8_t white;
  };
  // The three channels count equally and the cut lies between sums 382 and 383: FF7F00 gives 255 +
  // 127 = 382, black, and FF8000 gives 383, white. The top byte is ignored, so FF000000 stays
  // black.
  const Case cases[] = {{0x007F7F7F, 0}, {0x00808080, 1}, {0xFF000000, 0}, {0x80FFFFFF, 1},
                        {0x00FF7F00, 0}, {0x00FF8000, 1}, {0x00FFFFFF, 1}, {0x00000000, 0}};
  // Values other than the dither modes 1 and 2 tested below, even a negative one, must give the
  // same plain threshold as 0.
  for (const int32_t method : {0, 7, -1}) {
    std::vector<uint32_t> px;
    for (const Case& c : cases) px.push_back(c.pixel);
    const test::WbmpBits w = decode(encode(px, static_cast<int32_t>(px.size()), 1, method));
    ASSERT_TRUE(w.ok);
    for (size_t i = 0; i < px.size(); ++i)
      EXPECT_EQ(w.white[i], cases[i].white) << std::hex << px[i] << " method " << method;
  }
}

TEST(WbmpWriter, OrderedDitherAddsTheMatrixToTheLightness) {
  // Grey 100 (s = 300): white where the matrix adds more than 82.
  const std::vector<uint32_t> px(8 * 8, 0x00646464);
  const test::WbmpBits w = decode(encode(px, 8, 8, 1));
  ASSERT_TRUE(w.ok);
  // The pattern repeats every four pixels both ways; the 8 x 8 image covers four tiles, so a wrong
  // wrap shows up.
  const uint8_t expected[4][4] = {{1, 0, 1, 0}, {0, 1, 0, 0}, {1, 0, 1, 0}, {0, 0, 0, 0}};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(w.white[static_cast<size_t>(y * 8 + x)], expected[y % 4][x % 4]) << x << "," << y;
}

TEST(WbmpWriter, ErrorDiffusionKeepsTheAverageLightness) {
  struct Case {
    uint32_t grey;
    double whiteShare;
  };
  for (const Case c : {Case{0x007F7F7F, 127 / 255.0}, Case{0x00404040, 64 / 255.0},
                       Case{0x00000000, 0.0}, Case{0x00FFFFFF, 1.0}}) {
    SCOPED_TRACE(c.grey);
    constexpr int32_t w = 64, h = 64;
    const std::vector<uint32_t> px(w * h, c.grey);
    const test::WbmpBits bits = decode(encode(px, w, h, 2));
    ASSERT_TRUE(bits.ok);
    size_t white = 0;
    for (const uint8_t v : bits.white) white += v;
    // Over 4096 pixels, 0.02 allows about 81 pixels of drift from the ideal count.
    EXPECT_NEAR(static_cast<double>(white) / (w * h), c.whiteShare, 0.02);
    if (c.grey == 0x007F7F7F) {
      // A pattern, not bands: both values in every 4 x 4 tile.
      for (int32_t y = 0; y < h; y += 4)
        for (int32_t x = 0; x < w; x += 4) {
          int tile = 0;
          for (int32_t dy = 0; dy < 4; ++dy)
            for (int32_t dx = 0; dx < 4; ++dx) tile += bits.white[size_t((y + dy) * w + x + dx)];
          EXPECT_GT(tile, 0);
          EXPECT_LT(tile, 16);
        }
    }
  }
}

TEST(WbmpWriter, ErrorDiffusionFollowsTheLightness) {
  // A horizontal ramp: the white share of each column tracks its grey.
  constexpr int32_t w = 256, h = 64;
  std::vector<uint32_t> px;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) px.push_back(static_cast<uint32_t>(x) * 0x010101u);
  const test::WbmpBits bits = decode(encode(px, w, h, 2));
  ASSERT_TRUE(bits.ok);
  for (int32_t band = 0; band < w; band += 32) {
    int white = 0;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = band; x < band + 32; ++x) white += bits.white[size_t(y * w + x)];
    // Mean grey of the 32 columns: band 0 averages 0 to 31, which is 15.5, or about 0.061 white.
    const double expected = (band + 15.5) / 255.0;
    EXPECT_NEAR(white / (32.0 * h), expected, 0.08) << band;
  }
}

// Fails on each output call and declines reserve, so the encoder must notice the stream's failed
// state or the refused reservation.
class RefusingStream : public qor::ostream {
 public:
  void write(const void*, int32_t) override { setFailed(); }
  ostream& puts(const char*) override {
    setFailed();
    return *this;
  }
  ostream& put(int) override {
    setFailed();
    return *this;
  }
  int32_t tell() override { return 0; }
  void flush() override {}
  bool reserve(int32_t) override { return false; }
};

TEST(WbmpWriter, FailuresAreReported) {
  const std::vector<uint32_t> px(4, 0x00FFFFFF);
  RefusingStream refusing;
  EXPECT_FALSE(encodeWbmpImage(refusing, PixelView{px.data(), 2, 2}, 0));
  qor::ostrstream out;
  EXPECT_FALSE(encodeWbmpImage(out, PixelView{px.data(), 0, 2}, 0));
  // Rejecting a zero width must happen before any header byte goes out.
  EXPECT_EQ(out.size(), 0);
  EXPECT_EQ(WbmpImage::create(-1, 3, 1), nullptr);
}

}  // namespace
}  // namespace zd
