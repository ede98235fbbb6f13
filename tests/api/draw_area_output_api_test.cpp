// Raster output of the drawing surface through the shared library: the PNG
// and BMP functions, direct pixels and the raster settings as a caller uses
// them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/api_surface.h"
#include "zudori/zudori.h"

namespace {

using Surface = zd::test::ApiSurface;

// Both sizes stay below 128, so the WMP header needs just one byte for each of them.
constexpr int kW = 64;
constexpr int kH = 48;

// Mixes solid fills, a half-transparent circle and a gradient, so the image holds many colours and
// a lost or swapped channel is noticed.
void draw(CDrawArea* a) {
  const double x[] = {5, 60, 30};
  const double y[] = {5, 12, 44};
  CDrawArea_polygon(a, x, 3, y, 3, 0x000000, 0x3366CC);
  CDrawArea_circle(a, 40, 30, 15, 10, 0x000000, 0x80FF0000);
  // The gradient is registered with this surface, and the number returned serves as the fill
  // colour of the rectangle below.
  const int g = CDrawArea_linearGradientColor(a, 0, 0, kW, 0, 0xFF0000, 0x0000FF, false);
  CDrawArea_rect(a, 44, 4, 60, 20, 0x000000, g, 0);
}

std::string outputPath(const char* name) { return std::string(ZUDORI_TEST_OUTPUT) + "/" + name; }

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// comparison.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads four bytes, lowest first: 36 00 00 00 gives 54. Each goes through uint8_t because a plain
// char may be negative and would spread its sign over the higher bits. The caller makes sure that
// at + 3 lies within the string.
uint32_t le32(const std::string& b, size_t at) {
  return uint32_t{static_cast<uint8_t>(b[at])} | uint32_t{static_cast<uint8_t>(b[at + 1])} << 8 |
         uint32_t{static_cast<uint8_t>(b[at + 2])} << 16 |
         uint32_t{static_cast<uint8_t>(b[at + 3])} << 24;
}

// The pixels of a 24-bit BMP (rows bottom-up, padded to 4 bytes) as
// 0x00RRGGBB, top row first; empty when the bytes are no such file.
std::vector<uint32_t> decodeBmp24(const std::string& b, uint32_t& width, uint32_t& height) {
  std::vector<uint32_t> out;
  // 54 bytes are the 14-byte file header and the 40-byte info header. The check comes first
  // because it keeps all header reads below within bounds.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return out;
  width = le32(b, 18);
  height = le32(b, 22);
  // The depth is a 16-bit field, so the mask drops the two bytes of the next field that le32 reads
  // along with it.
  const uint32_t bits = le32(b, 28) & 0xFFFF;
  const size_t offset = le32(b, 10);
  // Rounds a row up to a multiple of 4. A width of 5 needs 15 bytes and takes 16; the 64 pixels
  // used here need 192 and get no padding.
  const size_t rowBytes = (size_t{width} * 3 + 3) & ~size_t{3};
  // With the last condition passed, every row lies inside the string, and the loops need no checks
  // of their own.
  if (bits != 24 || width == 0 || height == 0 || offset + rowBytes * height > b.size()) return out;
  for (uint32_t y = 0; y < height; ++y) {
    // The file stores the bottom row first, so the top row y = 0 of a 48-row image is stored row
    // 47.
    const size_t row = offset + rowBytes * (height - 1 - y);
    for (uint32_t x = 0; x < width; ++x) {
      const size_t p = row + 3 * size_t{x};
      // The bytes of a pixel are stored blue, green, red.
      out.push_back(uint32_t{static_cast<uint8_t>(b[p + 2])} << 16 |
                    uint32_t{static_cast<uint8_t>(b[p + 1])} << 8 | static_cast<uint8_t>(b[p]));
    }
  }
  return out;
}

// Has the same order and format as decodeBmp24, so the two lists can be compared directly. It
// reads kW by kH pixels and fits only surfaces of that size.
std::vector<uint32_t> pixelsThroughGetPixel(CDrawArea* a) {
  std::vector<uint32_t> out;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) out.push_back(static_cast<uint32_t>(CDrawArea_getPixel(a, x, y)));
  return out;
}

TEST(DrawAreaOutputApi, TrueColourBmpInMemoryHoldsThePixelsOfTheSurface) {
  Surface s(kW, kH);
  draw(s.get());
  CDrawArea_setPaletteMode(s.get(), 2);  // true colour: a 24-bit BMP
  const char* data = nullptr;
  int length = 0;
  ASSERT_TRUE(CDrawArea_outBMP2(s.get(), &data, &length));
  ASSERT_NE(data, nullptr);
  uint32_t width = 0, height = 0;
  const std::vector<uint32_t> bmp =
      decodeBmp24(std::string(data, static_cast<size_t>(length)), width, height);
  // The sizes are checked first, so a wrong header is reported as such and not as a long list of
  // differing pixels.
  ASSERT_EQ(width, uint32_t{kW});
  ASSERT_EQ(height, uint32_t{kH});
  const std::vector<uint32_t> pixels = pixelsThroughGetPixel(s.get());
  EXPECT_EQ(bmp, pixels);  // every pixel is opaque on the white background
  // Two blank images would be equal too. More than 20 colours shows that the drawing really is
  // there.
  EXPECT_GT(std::set<uint32_t>(pixels.begin(), pixels.end()).size(), 20u);
}

TEST(DrawAreaOutputApi, PngFileAndPngInMemoryHoldTheSameBytes) {
  Surface s(kW, kH);
  draw(s.get());
  const std::string path = outputPath("draw_area_output_api.png");
  ASSERT_TRUE(CDrawArea_outPNG(s.get(), path.c_str()));
  const char* data = nullptr;
  int length = 0;
  ASSERT_TRUE(CDrawArea_outPNG2(s.get(), &data, &length));
  ASSERT_GT(length, 8);
  // This copy must be made before the second call below, which writes to the same buffer. Without
  // it the last check could compare the buffer with itself.
  const std::string memory(data, static_cast<size_t>(length));
  // These are the eight bytes that begin every PNG file.
  EXPECT_EQ(memory.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(fileBytes(path), memory);
  // The next output to memory rewinds the buffer instead of appending.
  ASSERT_TRUE(CDrawArea_outPNG2(s.get(), &data, &length));
  EXPECT_EQ(std::string(data, static_cast<size_t>(length)), memory);
}

TEST(DrawAreaOutputApi, OutPicksTheFormatByTheNamesEnding) {
  Surface s(kW, kH);
  draw(s.get());
  // The capital letters check that the ending is recognised whatever its case.
  const std::string bmp = outputPath("draw_area_output_api.BMP");
  ASSERT_TRUE(CDrawArea_out(s.get(), bmp.c_str()));
  EXPECT_EQ(fileBytes(bmp).substr(0, 2), "BM");
  // An ending that names no known format falls back to PNG.
  const std::string other = outputPath("draw_area_output_api.image");
  ASSERT_TRUE(CDrawArea_out(s.get(), other.c_str()));
  EXPECT_EQ(fileBytes(other).substr(0, 4), "\x89PNG");
  const std::string gif = outputPath("draw_area_output_api.gif");
  ASSERT_TRUE(CDrawArea_out(s.get(), gif.c_str()));
  EXPECT_EQ(fileBytes(gif).substr(0, 6), "GIF87a");
  const char* data = nullptr;
  int length = 0;
  ASSERT_TRUE(CDrawArea_outGIF2(s.get(), &data, &length));
  EXPECT_EQ(fileBytes(gif), std::string(data, static_cast<size_t>(length)));
  // Every output to memory sets data and length anew, so each result is checked before the next
  // call.
  ASSERT_TRUE(CDrawArea_outJPG2(s.get(), &data, &length, 80));
  // FF D8 is the marker that starts a JPEG stream.
  EXPECT_EQ(std::string(data, 2), "\xFF\xD8");
  ASSERT_TRUE(CDrawArea_outWMP2(s.get(), &data, &length));
  // Two bytes of header, one each for width and height, then rows of one bit per pixel. 64 pixels
  // take (64 + 7) / 8 = 8 bytes, so the total is 4 + 48 * 8 = 388.
  EXPECT_EQ(length, 2 + 1 + 1 + kH * ((kW + 7) / 8)) << "sizes below 128";
  EXPECT_FALSE(CDrawArea_outBMP(s.get(), outputPath("missing_folder/a.bmp").c_str()));
}

TEST(DrawAreaOutputApi, PixelsSetDirectlyShowInTheImage) {
  Surface s(kW, kH);
  draw(s.get());
  CDrawArea_pixel(s.get(), 2, 40, 0x123456);
  EXPECT_EQ(CDrawArea_getPixel(s.get(), 2, 40), 0x123456);
  // A position outside the surface is no error but returns this fixed value, which cannot be
  // mistaken for an opaque colour.
  EXPECT_EQ(static_cast<uint32_t>(CDrawArea_getPixel(s.get(), -1, 0)), 0xFFFFFFFFu);
  CDrawArea_setPaletteMode(s.get(), 2);
  const char* data = nullptr;
  int length = 0;
  ASSERT_TRUE(CDrawArea_outBMP2(s.get(), &data, &length));
  uint32_t width = 0, height = 0;
  const std::vector<uint32_t> bmp =
      decodeBmp24(std::string(data, static_cast<size_t>(length)), width, height);
  // Also guards the index below, as the decoder returns an empty list for bytes it does not
  // accept.
  ASSERT_EQ(bmp.size(), size_t{kW} * kH);
  // The list runs row by row, so pixel (2, 40) is at 40 * 64 + 2 = 2562.
  EXPECT_EQ(bmp[40 * kW + 2], 0x123456u);
}

TEST(DrawAreaOutputApi, ShapeAntiAliasingCanBeTurnedOff) {
  // A black disc on white: anti-aliased edges bring greys, aliased ones none.
  for (const bool smooth : {true, false}) {
    SCOPED_TRACE(smooth);
    Surface s(kW, kH);
    CDrawArea_setAntiAlias(s.get(), smooth, 2);
    CDrawArea_circle(s.get(), 32, 24, 17, 13, 0x000000, 0x000000);
    const std::vector<uint32_t> pixels = pixelsThroughGetPixel(s.get());
    const size_t colours = std::set<uint32_t>(pixels.begin(), pixels.end()).size();
    if (smooth) {
      EXPECT_GT(colours, 2u);
    } else {
      // Exactly black and white. A count of one would mean that the disc was not drawn at all.
      EXPECT_EQ(colours, 2u);
    }
  }
}

TEST(DrawAreaOutputApi, ReduceColorsLeavesAtMostTheColoursAskedFor) {
  Surface s(kW, kH);
  draw(s.get());
  // The return value may be lower than the 8 asked for. The pixels are counted again below, so the
  // test does not rest on that number alone.
  const int kept = CDrawArea_reduceColors(s.get(), 8, false);
  EXPECT_GE(kept, 2);
  EXPECT_LE(kept, 8);
  const std::vector<uint32_t> pixels = pixelsThroughGetPixel(s.get());
  EXPECT_LE(std::set<uint32_t>(pixels.begin(), pixels.end()).size(), 8u);
}

}  // namespace

TEST(DrawAreaOutputApi, FloodFillsActOnTheImageAndAreNotRecorded) {
  Surface s(kW, kH);
  CDrawArea_rect(s.get(), 10, 10, 30, 30, 0x000000, 0xFFFFFF, 0);
  // Fills compare colours, so the frame must be pure black and each region a single colour,
  // without blended edge pixels.
  CDrawArea_setAntiAlias(s.get(), false, 0);
  // Inside the black frame: fill2 stops at the border colour.
  CDrawArea_fill2(s.get(), 20, 20, 0x00FF00, 0x000000);
  // The three checks cover the filled inside, the untouched frame and the outside that the fill
  // must not reach.
  EXPECT_EQ(CDrawArea_getPixel(s.get(), 20, 20), 0x00FF00);
  EXPECT_EQ(CDrawArea_getPixel(s.get(), 10, 20), 0x000000);
  EXPECT_EQ(CDrawArea_getPixel(s.get(), 5, 5), 0xFFFFFF);
  // Outside: fill takes the white region around the frame, not its inside.
  CDrawArea_fill(s.get(), 2, 2, 0x0000FF);
  // This point is on the far side of the frame from (2, 2), so the fill had to run around it.
  EXPECT_EQ(CDrawArea_getPixel(s.get(), 60, 40), 0x0000FF);
  EXPECT_EQ(CDrawArea_getPixel(s.get(), 20, 20), 0x00FF00);
  // The fills are raster only: the script holds the rectangle and nothing else.
  const char* data = nullptr;
  int length = 0;
  ASSERT_TRUE(CDrawArea_outKVG2(s.get(), &data, &length));
  const std::string kvg(data, static_cast<size_t>(length));
  // The script writes colours in lower-case hex. The rectangle is black and white, so either of
  // these colours could only come from a fill.
  EXPECT_EQ(kvg.find("0x0000ff"), std::string::npos);
  EXPECT_EQ(kvg.find("0x00ff00"), std::string::npos);
}
