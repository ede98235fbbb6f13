/*
 * Writes small images as PNG into memory and checks each result from two sides: by the raw chunks,
 * which show the format chosen, and by the decoded pixels, which show what survived. Pixels are
 * 0xTTRRGGBB with TT as transparency, so a top byte of 0 is opaque and 0xFF is invisible. The
 * encoder tests set up RasterOutputSettings, pass them to the encoder, often through encode(), and
 * compare colour type, palette, transparency chunk, zlib level or success. The last tests draw on
 * a canvas and reach the writer through its own output calls.
 */
#include "raster/png_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/stream.h"
#include "raster/draw_bmp_impl.h"
#include "support/png_reader.h"
#include "support/limited_stream.h"

namespace zd {
namespace {

// --- reading back -------------------------------------------------------------

struct ChunkInfo {
  uint32_t width = 0, height = 0;
  // Colour type 0 (greyscale) and interlace 0 are valid values, so -1 marks a header that was not
  // read.
  int bitDepth = 0, colorType = -1, interlace = -1;
  std::vector<uint8_t> plte, trns;
  bool hasTrns = false;
  size_t idatBytes = 0;
  int zlibLevelFlag = -1;  // FLEVEL of the zlib header in the first IDAT
};

// PNG integers are big-endian: bytes 0, 0, 1, 2 give 258. Each byte is widened before its shift,
// because a byte of 0x80 or more shifted by 24 would overflow a plain int.
uint32_t be32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Walks the chunks of a PNG file without libpng.
ChunkInfo readChunks(const std::vector<uint8_t>& png) {
  ChunkInfo info;
  static const uint8_t kSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
  EXPECT_GE(png.size(), 8u);
  // The EXPECT above only records a failure and goes on, and ASSERT cannot be used in a function
  // that returns a value, so this check is what keeps memcmp inside the buffer.
  if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) return info;
  size_t pos = 8;
  // A chunk takes 12 bytes besides its data: length, type and CRC, 4 each. The CRC is stepped over
  // without being checked.
  while (pos + 12 <= png.size()) {
    const uint32_t length = be32(&png[pos]);
    const std::string type(reinterpret_cast<const char*>(&png[pos + 4]), 4);
    const uint8_t* data = &png[pos + 8];
    // A chunk cut off by the end of the file stops the walk; what was gathered before it is kept.
    if (pos + 12 + length > png.size()) break;
    if (type == "IHDR") {
      info.width = be32(data);
      info.height = be32(data + 4);
      info.bitDepth = data[8];
      info.colorType = data[9];
      info.interlace = data[12];
    } else if (type == "PLTE") {
      info.plte.assign(data, data + length);
    } else if (type == "tRNS") {
      info.hasTrns = true;
      info.trns.assign(data, data + length);
    } else if (type == "IDAT") {
      // A zero idatBytes means this is the first IDAT, the one that starts with the two-byte zlib
      // header. The level flag is the top two bits of the second byte: 0x9C gives 2, 0x01 gives 0.
      if (info.idatBytes == 0 && length >= 2) info.zlibLevelFlag = data[1] >> 6;
      info.idatBytes += length;
    }
    pos += 12 + length;
  }
  return info;
}

// Decodes a PNG into canvas pixels 0xTTRRGGBB (TT = 255 - alpha); empty on
// failure.
std::vector<uint32_t> decodePng(const std::vector<uint8_t>& bytes) {
  return test::readPng(bytes.data(), bytes.size()).pixels;
}

// Copies the data out, so that encode() can return it after its local stream is gone.
std::vector<uint8_t> bytesOf(const qor::ostrstream& s) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.start());
  return std::vector<uint8_t>(p, p + s.size());
}

// The chunks and pixels are read from the bytes whatever ok says, so a test should look at ok
// first to get a clear message.
struct Encoded {
  bool ok;
  std::vector<uint8_t> bytes;
  ChunkInfo chunks;
  std::vector<uint32_t> pixels;
};

// PixelView gets only a pointer and the two sizes, so pixels must hold at least w * h entries.
Encoded encode(const std::vector<uint32_t>& pixels, int32_t w, int32_t h,
               const RasterOutputSettings& s, int32_t level = -1) {
  qor::ostrstream out;
  Encoded e;
  e.ok = encodePngImage(out, PixelView{pixels.data(), w, h}, s, level);
  e.bytes = bytesOf(out);
  e.chunks = readChunks(e.bytes);
  e.pixels = decodePng(e.bytes);
  return e;
}

// The fixed seed makes each run see the same pixels. A mask of 0xFFFFFF gives opaque ones,
// 0xFFFFFFFF gives random transparency as well.
std::vector<uint32_t> randomPixels(size_t n, uint32_t mask, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint32_t> v(n);
  for (uint32_t& p : v) p = rng() & mask;
  return v;
}

// n distinct opaque colours, each over a run of pixels: rows of a chart.
std::vector<uint32_t> bandedPixels(int n, int w, int h) {
  std::vector<uint32_t> v(static_cast<size_t>(w * h));
  // i * n / size climbs from 0 to n - 1 in nearly equal runs. With n = 3 and 1200 pixels, 0 to 399
  // get 0x102030 and 400 to 799 get 0x1A2B3D. The step is odd, so its multiples stay distinct
  // modulo 2^24; n must not exceed the pixel count, or some colours are skipped.
  for (size_t i = 0; i < v.size(); ++i)
    v[i] = (static_cast<uint32_t>(i * n / v.size()) * 0x0A0B0Du + 0x102030u) & 0xFFFFFF;
  return v;
}

// Gives the pixels expected back from a format that drops the transparency byte.
std::vector<uint32_t> opaque(std::vector<uint32_t> v) {
  for (uint32_t& p : v) p &= 0xFFFFFF;
  return v;
}

using test::LimitedStream;

// --- true colour ------------------------------------------------------------------

TEST(PngWriter, TrueColourRoundTripsExactly) {
  const int w = 37, h = 23;  // odd sizes leave partial Adam7 blocks
  std::vector<uint32_t> pixels = randomPixels(size_t{w * h}, 0xFFFFFFFF, 1);
  pixels[0] = 0x80FF0000;  // red at transparency 0x80: alpha 0x7F
  pixels[1] = 0xFF000000;  // no colour: alpha 0
  struct Case {
    uint32_t transparentColor;
    bool interlace;
    int colorType;
  };
  for (const Case& c : {Case{kNoTransparentColor, false, 2}, Case{kNoTransparentColor, true, 2},
                        Case{kAlphaChannel, false, 6}, Case{kAlphaChannel, true, 6}}) {
    SCOPED_TRACE(testing::Message() << std::hex << c.transparentColor << " " << c.interlace);
    RasterOutputSettings s;
    s.paletteMode = 2;
    s.transparentColor = c.transparentColor;
    s.interlace = c.interlace;
    const Encoded e = encode(pixels, w, h, s);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.chunks.width, uint32_t{w});
    EXPECT_EQ(e.chunks.height, uint32_t{h});
    EXPECT_EQ(e.chunks.bitDepth, 8);
    EXPECT_EQ(e.chunks.colorType, c.colorType);
    EXPECT_EQ(e.chunks.interlace, c.interlace ? 1 : 0);
    EXPECT_FALSE(e.chunks.hasTrns);
    // RGBA must return the transparency bytes unchanged, while RGB must drop them: 0x80FF0000
    // comes back as 0x00FF0000.
    EXPECT_EQ(e.pixels, c.colorType == 6 ? pixels : opaque(pixels));
  }
  // Narrow rows: the word-wise row conversion and its byte-wise tail.
  for (int width = 1; width <= 9; ++width) {
    SCOPED_TRACE(width);
    const std::vector<uint32_t> narrow = randomPixels(size_t(width) * 3, 0xFFFFFFFF, 2);
    RasterOutputSettings s;
    // With 27 pixels at the most, these images have few enough colours for a palette; mode 2 keeps
    // them on the RGB and RGBA paths.
    s.paletteMode = 2;
    EXPECT_EQ(encode(narrow, width, 3, s).pixels, opaque(narrow));
    s.transparentColor = kAlphaChannel;
    EXPECT_EQ(encode(narrow, width, 3, s).pixels, narrow);
  }
}

TEST(PngWriter, TransparentBackgroundAsksForAlpha) {
  // The 0x40 pixel is partly transparent, which a single see-through colour could not express; it
  // has to survive the round trip.
  std::vector<uint32_t> pixels = {0x00FFFFFF, 0xFF000000, 0x40FFFFFF, 0x00FFFFFF};
  RasterOutputSettings s;
  s.bgTransparent = true;  // two colours, yet no palette
  const Encoded e = encode(pixels, 2, 2, s);
  ASSERT_TRUE(e.ok);
  EXPECT_EQ(e.chunks.colorType, 6);
  EXPECT_EQ(e.pixels, pixels);
}

TEST(PngWriter, RgbCarriesTheTransparentColourButRgbaDoesNot) {
  std::vector<uint32_t> pixels = {0x00112233, 0x0000FF00, 0x0000FF00, 0x00445566};
  RasterOutputSettings s;
  s.paletteMode = 2;
  // The top byte 0x10 plays no part in the match: pixels of 0x0000FF00 still count as the
  // transparent colour.
  s.transparentColor = 0x1000FF00;
  const Encoded rgb = encode(pixels, 2, 2, s);
  ASSERT_TRUE(rgb.ok);
  EXPECT_EQ(rgb.chunks.colorType, 2);
  ASSERT_TRUE(rgb.chunks.hasTrns);
  // For RGB images tRNS holds one 16-bit big-endian sample per channel, so green 0xFF becomes the
  // bytes 0, 0xFF.
  EXPECT_EQ(rgb.chunks.trns, (std::vector<uint8_t>{0, 0, 0, 0xFF, 0, 0}));
  EXPECT_EQ(rgb.pixels, (std::vector<uint32_t>{0x00112233, 0xFF00FF00, 0xFF00FF00, 0x00445566}));

  s.bgTransparent = true;  // alpha channel: no transparency chunk, no warning
  // libpng prints its warnings to stderr by default, so empty captured output shows that no
  // transparency chunk was offered to it along with the alpha channel.
  testing::internal::CaptureStderr();
  const Encoded rgba = encode(pixels, 2, 2, s);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(rgba.ok);
  EXPECT_EQ(rgba.chunks.colorType, 6);
  EXPECT_FALSE(rgba.chunks.hasTrns);
  EXPECT_EQ(rgba.pixels, pixels);
}

// --- palettes ------------------------------------------------------------------------

TEST(PngWriter, PaletteDepthFollowsTheColourCount) {
  struct Case {
    int colors;
    int bitDepth;
  };
  const int w = 40, h = 30;
  // The counts sit on both sides of each limit: 4 colours still fit 2 bits, 5 need 4 bits, and 17
  // need 8.
  for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{5, 4}, Case{16, 4},
                        Case{17, 8}, Case{256, 8}}) {
    for (bool interlace : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.colors << " colours, interlace " << interlace);
      std::vector<uint32_t> pixels = bandedPixels(c.colors, w, h);
      pixels[5] |= 0x7F000000;  // transparency bytes do not count as colours
      RasterOutputSettings s;
      s.interlace = interlace;
      const Encoded e = encode(pixels, w, h, s);
      ASSERT_TRUE(e.ok);
      EXPECT_EQ(e.chunks.colorType, 3);
      EXPECT_EQ(e.chunks.bitDepth, c.bitDepth);
      EXPECT_EQ(e.chunks.interlace, interlace ? 1 : 0);
      EXPECT_FALSE(e.chunks.hasTrns);
      // The palette is not padded to the size the depth allows: 5 colours give 15 bytes, though
      // 4-bit indices could address 16 entries.
      ASSERT_EQ(e.chunks.plte.size(), size_t(3 * c.colors));
      // First-seen order from the top-left pixel.
      std::vector<uint32_t> seen;
      // Comparing with the last colour alone is enough, since bandedPixels gives each colour one
      // unbroken run. The mask keeps the altered pixel 5 from looking like a new colour.
      for (uint32_t p : pixels)
        if (seen.empty() || seen.back() != (p & 0xFFFFFF)) seen.push_back(p & 0xFFFFFF);
      ASSERT_EQ(seen.size(), size_t(c.colors));
      for (int i = 0; i < c.colors; ++i) {
        const uint8_t* entry = &e.chunks.plte[3 * size_t(i)];
        EXPECT_EQ(uint32_t{entry[0]} << 16 | uint32_t{entry[1]} << 8 | entry[2], seen[size_t(i)]);
      }
      EXPECT_EQ(e.pixels, opaque(pixels));
    }
  }
}

TEST(PngWriter, ManyColoursWithoutTransparentColourAreRgb) {
  // 300 bands over 600 pixels are two pixels each, and 300 colours exceed the 256 a palette can
  // hold.
  const std::vector<uint32_t> pixels = bandedPixels(300, 30, 20);
  const Encoded e = encode(pixels, 30, 20, RasterOutputSettings{});
  ASSERT_TRUE(e.ok);
  EXPECT_EQ(e.chunks.colorType, 2);
  EXPECT_FALSE(e.chunks.hasTrns);
  EXPECT_EQ(e.pixels, pixels);
}

TEST(PngWriter, ManyColoursWithTransparentColourAreQuantized) {
  std::vector<uint32_t> pixels = randomPixels(64 * 64, 0xFFFFFF, 5);
  const uint32_t t = 0x00ABCDEF;
  for (size_t i = 0; i < pixels.size(); i += 9) pixels[i] = t;
  RasterOutputSettings s;
  s.transparentColor = t;
  const Encoded e = encode(pixels, 64, 64, s);
  ASSERT_TRUE(e.ok);
  EXPECT_EQ(e.chunks.colorType, 3);
  EXPECT_EQ(e.chunks.bitDepth, 8);
  // The lower bound guards the indexing below and rules out a palette that collapsed to a few
  // colours.
  ASSERT_GE(e.chunks.plte.size(), 3u * 100);
  EXPECT_LE(e.chunks.plte.size(), 3u * 256);
  EXPECT_EQ(e.chunks.plte[0], 0xAB);
  EXPECT_EQ(e.chunks.plte[1], 0xCD);
  EXPECT_EQ(e.chunks.plte[2], 0xEF);
  // Entries beyond the end of tRNS are opaque, so one byte of 0 makes only entry 0, the
  // transparent colour, invisible.
  EXPECT_EQ(e.chunks.trns, std::vector<uint8_t>{0});
  ASSERT_EQ(e.pixels.size(), pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Tested by value and not by index, so a random pixel that happens to equal t is also judged
    // correctly.
    if (pixels[i] == t) {
      EXPECT_EQ(e.pixels[i], 0xFFABCDEFu) << i;
    } else {
      // Opaque and near its colour: 255 entries for random colours leave
      // each channel within a coarse cell.
      ASSERT_EQ(e.pixels[i] >> 24, 0u) << i;
      for (int shift : {0, 8, 16})
        EXPECT_NEAR(int((e.pixels[i] >> shift) & 0xFF), int((pixels[i] >> shift) & 0xFF), 96);
    }
  }
}

TEST(PngWriter, PaletteModeOneKeepsAPaletteOverATransparentBackground) {
  std::vector<uint32_t> pixels = randomPixels(32 * 32, 0xFFFFFFFF, 8);
  RasterOutputSettings s;
  s.paletteMode = 1;
  s.bgTransparent = true;
  const Encoded e = encode(pixels, 32, 32, s);
  ASSERT_TRUE(e.ok);
  EXPECT_EQ(e.chunks.colorType, 3);
  EXPECT_FALSE(e.chunks.hasTrns);
  ASSERT_EQ(e.pixels.size(), pixels.size());
  // The 1024 random pixels have to be reduced to at most 256 colours, so only their opacity is
  // checked, not their exact values.
  for (uint32_t p : e.pixels) EXPECT_EQ(p >> 24, 0u);
}

// --- zlib level modes -------------------------------------------------------------------

TEST(PngWriter, LevelModesSetTheZlibLevel) {
  const int w = 64, h = 48;
  // Flat blocks that compress well.
  std::vector<uint32_t> pixels(size_t{w * h});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels[size_t(y * w + x)] = uint32_t(x / 8) * 0x102030u + uint32_t(y / 6) * 0x050505u;
  // zlib's header records 0 for levels 0 and 1, 1 for 2 to 5, 2 for 6, 3 above.
  const int flags[10] = {0, 0, 1, 1, 1, 1, 2, 3, 3, 3};
  for (int mode = 128; mode <= 137; ++mode) {
    SCOPED_TRACE(mode);
    RasterOutputSettings s;
    s.paletteMode = mode;
    // In mode 130, for example, level 2 must give flag 1; if the argument 9 were used, the flag
    // would be 3.
    const Encoded e = encode(pixels, w, h, s, 9);  // the mode's level wins
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.chunks.colorType, 2);
    EXPECT_EQ(e.chunks.zlibLevelFlag, flags[mode - 128]);
    // Each row is one filter byte plus three bytes per pixel: 48 * 193 = 9264. Stored blocks add
    // headers to that, so level 0 must exceed it.
    const size_t raw = size_t{h} * (1 + 3 * size_t{w});
    if (mode == 128)
      EXPECT_GT(e.chunks.idatBytes, raw);  // stored
    else
      EXPECT_LT(e.chunks.idatBytes, raw / 2);
    EXPECT_EQ(e.pixels, pixels);
  }
  // 138 is no level mode: the automatic choice, a palette for few colours.
  RasterOutputSettings s;
  s.paletteMode = 138;
  const Encoded e = encode(bandedPixels(3, w, h), w, h, s);
  EXPECT_EQ(e.chunks.colorType, 3);
  // The caller's level applies outside the level modes.
  s.paletteMode = 2;
  EXPECT_EQ(encode(pixels, w, h, s, 0).chunks.zlibLevelFlag, 0);
  EXPECT_EQ(encode(pixels, w, h, s, 9).chunks.zlibLevelFlag, 3);
  // Level -1 selects zlib's default, level 6, hence flag 2.
  EXPECT_EQ(encode(pixels, w, h, s, -1).chunks.zlibLevelFlag, 2);
}

// --- the RGBA entry -----------------------------------------------------------------------

TEST(PngWriter, RgbaEntryAlwaysWritesAlphaWithoutInterlace) {
  const std::vector<uint32_t> pixels = randomPixels(19 * 7, 0xFFFFFFFF, 4);
  qor::ostrstream out;
  ASSERT_TRUE(encodePngRgba(out, pixels.data(), 19, 7));
  const std::vector<uint8_t> bytes = bytesOf(out);
  const ChunkInfo c = readChunks(bytes);
  EXPECT_EQ(c.colorType, 6);
  EXPECT_EQ(c.interlace, 0);
  EXPECT_EQ(decodePng(bytes), pixels);
}

// --- failures ----------------------------------------------------------------------------

TEST(PngWriter, FailedStreamIsReported) {
  const std::vector<uint32_t> pixels = randomPixels(50 * 50, 0xFFFFFFFF, 9);
  // The signature and IHDR take 33 bytes, so 40 ends just after them, and 2000 ends in the image
  // data, because random pixels hardly compress. Each call gets a new stream, so that no earlier
  // failure carries over.
  for (int32_t limit : {0, 40, 2000}) {
    SCOPED_TRACE(limit);
    RasterOutputSettings s;
    LimitedStream out(limit);
    EXPECT_FALSE(encodePngImage(out, PixelView{pixels.data(), 50, 50}, s, -1));
    s.paletteMode = 1;
    LimitedStream out2(limit);
    EXPECT_FALSE(encodePngImage(out2, PixelView{pixels.data(), 50, 50}, s, -1));
    LimitedStream out3(limit);
    EXPECT_FALSE(encodePngRgba(out3, pixels.data(), 50, 50));
  }
  // The same pixels succeed with enough room, so the failures above come from the limit.
  LimitedStream roomy(1 << 20);
  EXPECT_TRUE(encodePngImage(roomy, PixelView{pixels.data(), 50, 50}, RasterOutputSettings{}, -1));
}

TEST(PngWriter, LibpngErrorsAreReported) {
  // libpng refuses rows wider than its user limit of a million pixels.
  std::vector<uint32_t> pixels(1000001, 0x00FFFFFF);
  qor::ostrstream out;
  RasterOutputSettings s;
  s.paletteMode = 2;
  // A libpng error does not return normally to the call that raised it; the encoder has to turn it
  // into a false result.
  EXPECT_FALSE(encodePngImage(out, PixelView{pixels.data(), 1000001, 1}, s, -1));
}

TEST(PngWriter, WritesAViewableChart) {
  // A small chart-like picture for a look: bands, a diagonal and a gradient.
  const int w = 160, h = 100;
  // Later shapes overwrite earlier ones. The gradient has 160 reds, and with white, the bars and
  // the diagonal there are at most 163 colours, so even the palette of mode 0 must reproduce the
  // picture exactly, with a dither method set.
  std::vector<uint32_t> pixels(size_t{w * h}, 0x00FFFFFF);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t& p = pixels[size_t(y * w + x)];
      if (y > 70) p = uint32_t(x * 255 / w) << 16 | 0x4080;
      // Bar k = x / 40 starts 12 rows higher than the one before: bar 0 covers rows 59 to 69, bar
      // 3 rows 23 to 69.
      if (x % 40 >= 10 && x % 40 < 30 && y < 70 && y > 58 - (x / 40) * 12) p = 0x003366CC;
      if (std::abs(y - (h - 1 - x * h / w)) < 2) p = 0x00CC0000;
    }
  for (int mode : {0, 2}) {
    RasterOutputSettings s;
    s.paletteMode = mode;
    s.ditherMethod = 2;
    qor::ostrstream out;
    ASSERT_TRUE(encodePngImage(out, PixelView{pixels.data(), w, h}, s, -1));
    const std::vector<uint8_t> bytes = bytesOf(out);
    const std::string path =
        std::string(ZUDORI_TEST_OUTPUT) + "/png_writer_chart_mode" + std::to_string(mode) + ".png";
    // If the file cannot be opened, the picture is just not saved; the comparison below does not
    // depend on it.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    EXPECT_EQ(decodePng(bytes), pixels);
  }
}


// --- the canvas operations --------------------------------------------------------------

TEST(CanvasPngOutput, OutPngWritesTheSettledCanvas) {
  DrawBMPImpl canvas(nullptr, nullptr);
  canvas.setSize(30, 20, 0x00FFFFFF);
  canvas.setClipRect(0, 0, 29, 19);
  for (int x = 0; x < 30; ++x) canvas.pixel(x, 5, 0x000000FF);
  canvas.pixel(3, 3, 0x80FF0000);  // blended over white
  canvas.setTransparentColor(kAlphaChannel);
  qor::ostrstream out;
  ASSERT_TRUE(canvas.outPNG(out));
  const std::vector<uint8_t> bytes = bytesOf(out);
  EXPECT_EQ(readChunks(bytes).colorType, 6);
  const std::vector<uint32_t> pixels(canvas.pixels.begin(), canvas.pixels.end());
  EXPECT_EQ(decodePng(bytes), pixels);
  EXPECT_EQ(pixels[5 * 30 + 7], 0x000000FFu);

  // The canvas now holds at most three colours, all opaque, so the palette output must match the
  // same copy of the pixels: only the format changes with the setting.
  canvas.setTransparentColor(kNoTransparentColor);
  qor::ostrstream palette;
  ASSERT_TRUE(canvas.outPNG(palette));
  EXPECT_EQ(readChunks(bytesOf(palette)).colorType, 3);
  EXPECT_EQ(decodePng(bytesOf(palette)), pixels);
}

TEST(CanvasPngOutput, UncompressedIsBmpUnlessAlphaIsWanted) {
  DrawBMPImpl canvas(nullptr, nullptr);
  canvas.setSize(8, 4, 0x00336699);
  // Opaque: a BMP, 24-bit because the palette mode becomes 2 and stays so.
  qor::ostrstream bmp;
  ASSERT_TRUE(canvas.outUncompressed(bmp));
  const std::vector<uint8_t> b = bytesOf(bmp);
  // 54 bytes are the 14-byte file header and the 40-byte info header; byte 28 is the low byte of
  // the bits per pixel.
  ASSERT_GE(b.size(), 54u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[28], 24);
  EXPECT_EQ(canvas.paletteMode, 2);
  // Palette mode 1 is kept: an 8-bit BMP.
  canvas.setPaletteMode(1);
  qor::ostrstream bmp8;
  ASSERT_TRUE(canvas.outUncompressed(bmp8));
  EXPECT_EQ(bytesOf(bmp8)[28], 8);
  EXPECT_EQ(canvas.paletteMode, 1);
  // Alpha wanted: an RGBA PNG stored at zlib level 0.
  canvas.setPaletteMode(0);
  canvas.setTransparentColor(kAlphaChannel);
  qor::ostrstream png;
  ASSERT_TRUE(canvas.outUncompressed(png));
  const ChunkInfo c = readChunks(bytesOf(png));
  EXPECT_EQ(c.colorType, 6);
  EXPECT_EQ(c.zlibLevelFlag, 0);
  // The raw rows take 4 * 33 = 132 bytes. One flat colour would shrink far below that if it were
  // compressed.
  EXPECT_GT(c.idatBytes, size_t{4} * (1 + 4 * 8));
  EXPECT_EQ(decodePng(bytesOf(png)), std::vector<uint32_t>(32, 0x00336699));
}

}  // namespace
}  // namespace zd
