/*
 * Round-trip tests for the JPEG encoder: pixels are encoded into a memory stream, the bytes are
 * decoded again, and the result is compared with the input. Lossy coding rules out exact equality,
 * so colours are held to a largest error per channel, while byte counts, markers and flags are
 * checked directly. Pixels are 32-bit words with red, green and blue in the low 24 bits and
 * transparency in the top byte, where 0 is opaque.
 */
#include "raster/jpeg_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/stream.h"
#include "support/jpeg_reader.h"
#include "support/limited_stream.h"

namespace zd {
namespace {

// Two separate verdicts: ok is what the encoder returned, image.ok is whether the decoder could
// read the bytes back.
struct Encoded {
  bool ok = false;
  std::vector<uint8_t> bytes;
  test::JpegImage image;
};

Encoded encode(const std::vector<uint32_t>& pixels, int32_t w, int32_t h, int32_t quality,
               bool progressive = false) {
  qor::ostrstream out;
  Encoded e;
  e.ok = encodeJpegImage(out, PixelView{pixels.data(), w, h}, quality, progressive);
  const auto* p = reinterpret_cast<const uint8_t*>(out.start());
  // Copied because the stream is local and ends with this call.
  e.bytes.assign(p, p + out.size());
  e.image = test::readJpeg(e.bytes.data(), e.bytes.size());
  return e;
}

// Smooth colour ramps, what JPEG keeps well.
std::vector<uint32_t> ramps(int32_t w, int32_t h) {
  // Row by row; w and h must be at least 2, as the scale divides by w - 1 and h - 1. With w = 67,
  // column 33 gets red 33 * 255 / 66 = 127.
  std::vector<uint32_t> v;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      v.push_back(static_cast<uint32_t>(x * 255 / (w - 1)) << 16 |
                  static_cast<uint32_t>(y * 255 / (h - 1)) << 8 | 0x60);
  return v;
}

// The top byte is left out of the comparison. b must hold at least as many pixels as a.
int largestChannelError(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift : {0, 8, 16})
      worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
  return worst;
}

TEST(JpegWriter, DecodesBackWithinTheQualityTolerance) {
  struct Case {
    int32_t quality;
    int tolerance;
  };
  for (const Case c : {Case{100, 4}, Case{90, 8}, Case{-1, 14}}) {
    SCOPED_TRACE(c.quality);
    // Neither side is a multiple of 8 (67 = 8 * 8 + 3, 45 = 5 * 8 + 5), so partly filled blocks at
    // the right and bottom are covered too.
    const std::vector<uint32_t> px = ramps(67, 45);
    const Encoded e = encode(px, 67, 45, c.quality);
    ASSERT_TRUE(e.ok);
    ASSERT_TRUE(e.image.ok);
    EXPECT_EQ(e.image.width, 67);
    EXPECT_EQ(e.image.height, 45);
    EXPECT_EQ(e.image.components, 3);
    EXPECT_FALSE(e.image.progressive);
    EXPECT_LE(largestChannelError(e.image.pixels, px), c.tolerance);
  }
}

TEST(JpegWriter, QualityMinusOneIsTheLibraryDefault) {
  const std::vector<uint32_t> px = ramps(40, 30);
  const Encoded byDefault = encode(px, 40, 30, -1);
  const Encoded at75 = encode(px, 40, 30, 75);
  const Encoded at10 = encode(px, 40, 30, 10);
  const Encoded at100 = encode(px, 40, 30, 100);
  ASSERT_TRUE(byDefault.ok && at75.ok && at10.ok && at100.ok);
  // Equal bytes alone would also result if quality were ignored; the strict size order below rules
  // that out.
  EXPECT_EQ(byDefault.bytes, at75.bytes);
  EXPECT_LT(at10.bytes.size(), at75.bytes.size());
  EXPECT_LT(at75.bytes.size(), at100.bytes.size());
}

TEST(JpegWriter, TransparencyIsDropped) {
  // Left half fully transparent (black), right half half-transparent red.
  std::vector<uint32_t> px;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) px.push_back(x < 16 ? 0xFF000000 : 0x80FF0000);
  const Encoded e = encode(px, 32, 16, 95);
  ASSERT_TRUE(e.ok && e.image.ok);
  // Away from the hard edge (chroma is subsampled) the colours are as good
  // as exact.
  for (int y = 0; y < 16; ++y)
    for (int x : {0, 3, 8, 11, 21, 24, 28, 31}) {
      // Half-transparent red must come back as full red, not mixed with a background.
      const uint32_t want = x < 16 ? 0x000000 : 0xFF0000;
      EXPECT_LE(largestChannelError({e.image.pixels[size_t(y * 32 + x)]}, {want}), 4)
          << x << "," << y;
    }
}

TEST(JpegWriter, ProgressiveWhenAsked) {
  const std::vector<uint32_t> px = ramps(50, 50);
  const Encoded e = encode(px, 50, 50, 80, true);
  ASSERT_TRUE(e.ok && e.image.ok);
  EXPECT_TRUE(e.image.progressive);
  EXPECT_LE(largestChannelError(e.image.pixels, px), 12);
  // A progressive file has several start-of-scan markers.
  int scans = 0;
  // Coded data cannot fake a marker: JPEG follows an FF data byte with 00.
  for (size_t i = 0; i + 1 < e.bytes.size(); ++i)
    if (e.bytes[i] == 0xFF && e.bytes[i + 1] == 0xDA) ++scans;
  EXPECT_GT(scans, 1);
}

TEST(JpegWriter, OutputsLargerThanOneBufferArriveWhole) {
  // Noise at quality 100 gives far more than 8192 bytes.
  constexpr int32_t w = 160, h = 120;
  std::vector<uint32_t> px;
  uint32_t state = 99;
  for (int32_t i = 0; i < w * h; ++i) {
    // Wraps modulo 2^32, and the fixed seed gives the same noise each run. The shift by 8 clears
    // the top byte, so the pixels are opaque.
    state = state * 1664525u + 1013904223u;
    px.push_back(state >> 8);
  }
  const Encoded e = encode(px, w, h, 100);
  ASSERT_TRUE(e.ok);
  EXPECT_GT(e.bytes.size(), 3u * 8192);
  ASSERT_TRUE(e.image.ok);
  EXPECT_EQ(e.image.width, w);
  // Ends with the end-of-image marker: the last partial buffer was written.
  EXPECT_EQ(e.bytes[e.bytes.size() - 2], 0xFF);
  EXPECT_EQ(e.bytes.back(), 0xD9);
}

using test::LimitedStream;

TEST(JpegWriter, LibraryErrorsAndStreamFailuresReportFalse) {
  const std::vector<uint32_t> px = ramps(40, 30);
  LimitedStream small(100);
  EXPECT_FALSE(encodeJpegImage(small, PixelView{px.data(), 40, 30}, 80, false));
  // Wider than libjpeg takes: its error returns here.
  const std::vector<uint32_t> row(70000, 0x00FFFFFF);
  // 70000 exceeds 65535, the most a JPEG header's 16-bit width field can hold.
  qor::ostrstream out;
  EXPECT_FALSE(encodeJpegImage(out, PixelView{row.data(), 70000, 1}, 80, false));
  // And the writer still works afterwards.
  qor::ostrstream again;
  // Same pixels and settings as the first call, so that failure came from the stream and not the
  // picture.
  EXPECT_TRUE(encodeJpegImage(again, PixelView{px.data(), 40, 30}, 80, false));
}

}  // namespace
}  // namespace zd
