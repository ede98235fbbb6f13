/*
 * Holds sized font faces, their glyphs and their caches against FreeType's own output. openFile
 * puts a font file into a driver's cache, createSizedFace makes a face of it for a style and size,
 * and renderGlyph yields glyphs whose bytes are compared with a second FreeType face rendered by
 * raw(); boost, bold, slant and subpixel filter are worked out again in the tests. Further tests
 * compare large glyphs that keep no pixels with ones that do, draw whole texts against stored
 * images, and convert hand-made bitmaps. The size, key and shift functions are checked with plain
 * numbers.
 */
#include "text/sized_font_face.h"

#include <gtest/gtest.h>

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/resources.h"
#include "draw/draw_area.h"
#include "draw/ttf_text.h"
#include "support/heap_bytes.h"
#include "support/png_reader.h"

namespace zd {
namespace {

std::string fontPath(const char* fileName) {
  return std::string(ZUDORI_TEST_FONTS) + "/" + fileName;
}

// A font file opened by hand and kept in the driver's faceCache, as the
// lookup would keep it; keyed apart by the OS style bits so that one file can
// be opened with different ones.
LibTTFFontFile* openFile(LibTTFFontDriver& driver, const char* fileName, int32_t osStyle = 0) {
  auto file = std::make_unique<LibTTFFontFile>();
  file->name = fontPath(fileName);
  file->driver = &driver;
  file->osStyleOrTime = osStyle;
  // If FreeType can't open the file, the unique_ptr frees the record here and nothing has entered
  // the cache.
  if (FT_New_Face(driver.library, file->name.c_str(), 0, &file->face) != 0) return nullptr;
  // The pointer is taken before the move empties file. The cache owns the record from then on, so
  // callers must not delete it.
  LibTTFFontFile* raw = file.get();
  driver.faceCache[FontKey{file->name, osStyle}] = std::move(file);
  return raw;
}

// FreeType's own rendering of a character on a separate face, with the
// flags and render mode the faces use for the same request.
struct RawGlyph {
  // top counts rows up from the baseline to the first row, left counts pixels from the pen to the
  // first column. width is in bytes of coverage, so a subpixel bitmap has three for each pixel.
  int32_t top = 0, left = 0, rows = 0, width = 0;
  FT_Pixel_Mode mode = FT_PIXEL_MODE_NONE;
  std::vector<uint8_t> bytes;  // rows * width coverage bytes
};

// Gives each test a new driver with Liberation Sans Regular open in it, so that the numbers of
// cached faces and glyphs start from nothing.
class SizedFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, which is why the tests use
    // regular without asking whether it is null.
    ASSERT_NE(driver.library, nullptr);
    regular = openFile(driver, "LiberationSans-Regular.ttf");
    ASSERT_NE(regular, nullptr);
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the face is closed while the
    // driver still exists.
    if (rawFace) FT_Done_Face(rawFace);
  }

  // The result is a copy, but the face stays open in rawFace until the next call, so a test can
  // still read the advances of the glyph rendered last.
  RawGlyph raw(const char* fileName, uint32_t character, int32_t pixels, FT_Int32 flags,
               FT_Render_Mode mode, bool shear = false) {
    if (rawFace) FT_Done_Face(rawFace);
    rawFace = nullptr;
    RawGlyph g;
    EXPECT_EQ(FT_New_Face(driver.library, fontPath(fileName).c_str(), 0, &rawFace), 0);
    EXPECT_EQ(FT_Set_Pixel_Sizes(rawFace, static_cast<FT_UInt>(pixels),
                                 static_cast<FT_UInt>(pixels)), 0);
    EXPECT_EQ(FT_Load_Glyph(rawFace, FT_Get_Char_Index(rawFace, character),
                            flags | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH), 0);
    if (shear) {
      // The matrix is in 16.16 fixed point: 0x4000 is a quarter, so x becomes x + y / 4 and a
      // point 20 pixels above the baseline moves 5 to the right. It has to be applied before
      // rendering, which replaces the outline with a bitmap.
      FT_Matrix m{0x10000, 0x4000, 0, 0x10000};
      FT_Outline_Transform(&rawFace->glyph->outline, &m);
    }
    EXPECT_EQ(FT_Render_Glyph(rawFace->glyph, mode), 0);
    const FT_Bitmap& b = rawFace->glyph->bitmap;
    g.top = rawFace->glyph->bitmap_top;
    g.left = rawFace->glyph->bitmap_left;
    g.rows = static_cast<int32_t>(b.rows);
    g.width = static_cast<int32_t>(b.width);
    g.mode = static_cast<FT_Pixel_Mode>(b.pixel_mode);
    for (int32_t r = 0; r < g.rows; ++r) {
      for (int32_t x = 0; x < g.width; ++x) {
        // The pitch can be larger than the row's own bytes because of padding, so rows are found
        // by pitch and copied without the rest.
        const uint8_t* row = b.buffer + r * b.pitch;
        // Monochrome rows hold eight pixels to a byte with the leftmost in the highest bit: x = 10
        // is read from byte 1 with mask 0x20. Set bits become 255, so that every mode compares as
        // coverage.
        g.bytes.push_back(g.mode == FT_PIXEL_MODE_MONO
                              ? ((row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0)
                              : row[x]);
      }
    }
    return g;
  }

  LibTTFFontDriver driver{nullptr, ZUDORI_TEST_FONTS};
  LibTTFFontFile* regular = nullptr;
  FT_Face rawFace = nullptr;
};

// The contrast boost expected of small sizes, worked out apart from the code under test. The
// factor is (1024 + 20 * (19 - p)) / 1024, where sizes below 11 count as 11 and those from 19 up
// are left alone. At 16 pixels it is 1084 / 1024, so 200 becomes 211; results above 255 are
// capped.
uint8_t boosted(uint8_t v, int32_t pixels) {
  const int32_t p = std::max(11, pixels);
  if (p >= 19) return v;
  return static_cast<uint8_t>(std::min(255, (v * (1024 + 20 * (19 - p))) >> 10));
}

TEST(SizedFontFace, PointsToPixels) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Pixels are points * 96 / 72, and the half pixel of 0.375 points gives 1. Values out of range
  // stop at the int32_t limits divided by 72, so a result times 72 still fits; NaN gives 0.
  const struct {
    double points;
    int32_t pixels;
  } cases[] = {{12, 16},
               {7.5, 10},
               {0, 0},
               {0.375, 1},
               {9, 12},
               {nan, 0},
               {inf, std::numeric_limits<int32_t>::max() / 72},
               {1e300, std::numeric_limits<int32_t>::max() / 72},
               {-1e300, std::numeric_limits<int32_t>::min() / 72}};
  for (const auto& c : cases) EXPECT_EQ(pointsToPixels(c.points), c.pixels) << c.points;
}

TEST(SizedFontFace, SizedFaceKeyPacksSizeStyleAndWidth) {
  // Size and width are counted in twentieths of a point, 12 giving 240 and 9 giving 180. The size
  // sits in the lowest bits, the width starts at bit 24 and the style at bit 48. A width 3276.8
  // points larger is 65536 units more, which its 16 bits can't show.
  EXPECT_EQ(sizedFaceKey(12, 9, 4), 240 | int64_t{4} << 48 | int64_t{180} << 24);
  EXPECT_EQ(sizedFaceKey(12.04, 12.04, 0), sizedFaceKey(12, 12, 0));  // truncated
  EXPECT_NE(sizedFaceKey(12.05, 12, 0), sizedFaceKey(12, 12, 0));
  // Only 16 bits of the width take part.
  EXPECT_EQ(sizedFaceKey(12, 3276.8 + 12, 0), sizedFaceKey(12, 12, 0));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN has to be caught before the conversion, since turning it into an integer is undefined in
  // C++.
  EXPECT_EQ(sizedFaceKey(nan, nan, 0), 0);
  (void)sizedFaceKey(1e300, -1e300, 6);  // defined, whatever the value
}

TEST(SizedFontFace, ScaledPointSizeSnapsToWholePixels) {
  // The points go to whole pixels first, are scaled there, and come back as points: 24 px are 18.
  // A result 0.08 px away from a whole pixel snaps to it, while the 0.16 px of the last check
  // doesn't, so the limit lies between the two.
  const struct {
    double points, scale, expected;
  } cases[] = {
      {12, 1.5, 18},    // 16 px * 1.5 = 24 px
      {12, 1.005, 12},  // 16.08 px snaps down to 16
      {12, 0.995, 12},  // 15.92 px snaps up to 16
      {12, 2, 24},
      {7.5, 2, 15},     // 10 px, not 7.5 * 2 * 4 / 3
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(scaledPointSize(c.points, c.scale), c.expected, 1e-9) << c.points << " " << c.scale;
  }
  // 16.16 px is left alone.
  EXPECT_NEAR(scaledPointSize(12, 1.01), (16.16 - 0.0000001) * 72 / 96, 1e-9);
}

TEST(SizedFontFace, SyntheticItalicShift) {
  // The shift is y * k / 256 rounded to the nearest whole number, with halves going away from
  // zero: -2 * 64 / 256 is -0.5 and gives -1, while -1 * 64 / 256 is -0.25 and gives 0. With k =
  // 192 the slant is three times as large, 6 columns for y = 8.
  const struct {
    int64_t y, k, shift;
  } cases[] = {{8, 64, 2}, {-2, 64, -1}, {0, 64, 0}, {1, 64, 0}, {2, 64, 1},
               {-1, 64, 0}, {8, 192, 6}, {-2, 192, -2}, {-3, 64, -1}};
  for (const auto& c : cases) EXPECT_EQ(syntheticItalicShift(c.y, c.k), c.shift) << c.y;
}

TEST_F(SizedFaceTest, FacesAreMadeOncePerKeyWithFreeTypeMetrics) {
  LibTTFSizedFontFace* face = createSizedFace(regular, 0, 12, 12);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->refCount, 1);
  // An equal request finds the existing face and adds a reference, which the two release calls
  // below give back.
  EXPECT_EQ(createSizedFace(regular, 0, 12, 12), face);
  EXPECT_EQ(face->refCount, 2);
  EXPECT_NE(createSizedFace(regular, 2, 12, 12), face);
  EXPECT_NE(createSizedFace(regular, 0, 12, 10), face);
  // The style and the width are both part of the key, so the two requests above each added a face
  // to the first.
  EXPECT_EQ(regular->sizedFaces.size(), 3u);
  face->release();
  face->release();
  EXPECT_EQ(regular->sizedFaces.size(), 3u);  // release never frees

  FT_Face other = nullptr;
  ASSERT_EQ(FT_New_Face(driver.library, regular->name.c_str(), 0, &other), 0);
  ASSERT_EQ(FT_Set_Pixel_Sizes(other, 16, 16), 0);
  // FreeType gives these metrics in 26.6 fixed point, and the shift by 6 drops the fraction.
  EXPECT_EQ(face->ascent, other->size->metrics.ascender >> 6);
  // The descender is negative in FreeType and positive in the face. The order matters: shifting
  // rounds down before the sign turns, so -3.4 pixels become -4 and then 4, not 3.
  EXPECT_EQ(face->descent, -(other->size->metrics.descender >> 6));
  EXPECT_GT(face->descent, 0);
  EXPECT_EQ(face->lineSpacing, other->size->metrics.height >> 6);
  FT_Done_Face(other);

  EXPECT_EQ(face->getPixelSize(), 16);
  EXPECT_STREQ(face->getFamilyName(), "Liberation Sans");
  EXPECT_STREQ(face->getPostScriptName(), "LiberationSans");
  EXPECT_EQ(std::string(face->getFileName()), regular->name);
  EXPECT_EQ(face->getFaceIndex(), 0);
}

TEST_F(SizedFaceTest, OnlyMissingStylesAreSynthesised) {
  LibTTFFontFile* bold = openFile(driver, "LiberationSans-Bold.ttf");
  ASSERT_NE(bold, nullptr);
  // Style 6 asks for bold (2) and italic (4). The file is bold already, so only the slant has to
  // be made up.
  LibTTFSizedFontFace* face = createSizedFace(bold, 6, 12, 12);
  EXPECT_TRUE(face->isBold());
  EXPECT_FALSE(face->isSyntheticBold());
  EXPECT_TRUE(face->isItalic());
  EXPECT_TRUE(face->isSyntheticItalic());

  LibTTFSizedFontFace* plain = createSizedFace(regular, 2, 12, 12);
  EXPECT_TRUE(plain->isSyntheticBold());
  EXPECT_TRUE(plain->isBold());
  EXPECT_FALSE(plain->isItalic());

  // The operating system's style bits count like the font's own flags.
  LibTTFFontFile* osItalic = openFile(driver, "LiberationSans-Regular.ttf", kStyleItalic);
  // The file itself is upright, yet the style bits it was opened with say italic, and so no slant
  // is added.
  LibTTFSizedFontFace* viaOS = createSizedFace(osItalic, 4, 12, 12);
  EXPECT_FALSE(viaOS->isSyntheticItalic());
  EXPECT_TRUE(viaOS->isItalic());
}

TEST_F(SizedFaceTest, PixelSizeAndScaledFaces) {
  LibTTFSizedFontFace* face = createSizedFace(regular, 0, 12, 12);
  // 12 points are 16 pixels; times 1.5 that is 24 pixels, or 18 points.
  FontFace* scaled = face->createScaledFace(1.5);
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(scaled->getPixelSize(), 24);
  EXPECT_EQ(static_cast<LibTTFSizedFontFace*>(scaled)->size, 18);
  // Scaled faces go into the same cache of the file, so asking for 18 points directly finds the
  // one just made.
  EXPECT_EQ(createSizedFace(regular, 0, 18, 18), scaled);

  EXPECT_EQ(createSizedFace(regular, 0, 7.5, 7.5)->getPixelSize(), 10);
  EXPECT_EQ(createSizedFace(regular, 0, 12, 6)->getPixelSize(), 8);   // the smaller
  EXPECT_EQ(createSizedFace(regular, 0, 12, 0)->getPixelSize(), 16);  // unless it is 0
  EXPECT_EQ(createSizedFace(regular, 0, 12, -3)->getPixelSize(), 16);
}

// The second argument of renderGlyph packs several settings: the anti-alias mode in the lowest
// bits, gamma above it, hinting from bit 16 and the auto-hinter flag at 0x100000. Only character,
// mode and hinting tell cached glyphs apart.
TEST_F(SizedFaceTest, GlyphsAreCachedByCharacterAAAndHinting) {
  LibTTFSizedFontFace* face = createSizedFace(regular, 0, 12, 12);
  FontGlyph* a = face->renderGlyph('A', 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->refCount, 1);
  EXPECT_EQ(a->face, face);
  EXPECT_EQ(face->renderGlyph('A', 1), a);
  EXPECT_EQ(a->refCount, 2);
  // Gamma and the auto-hinter flag are not part of the key.
  EXPECT_EQ(face->renderGlyph('A', 1 | 0x2C0 | 0x100000), a);
  EXPECT_NE(face->renderGlyph('A', 2), a);
  EXPECT_NE(face->renderGlyph('A', 1 | 3 << 16), a);
  EXPECT_NE(face->renderGlyph('B', 1), a);
  // This character has the same low 16 bits as 'A'. A key that cut characters to 16 bits would
  // wrongly return the cached glyph instead of null.
  EXPECT_EQ(face->renderGlyph('A' + 0x10000, 1), nullptr);
  // The four are 'A' in mode 1, in mode 2 and with hinting 3, and 'B'; the null result above added
  // none.
  EXPECT_EQ(face->glyphs.size(), 4u);
  a->release();
  a->release();
  EXPECT_EQ(face->renderGlyph('A', 1), a);  // still cached

  EXPECT_EQ(a->verticalAdvance, -face->lineSpacing);
  EXPECT_GT(a->advance, 5);
}

// Characters 128 apart share a slot of the recent-glyph front: taking
// turns, each must still get its own glyph and its own reference.
TEST_F(SizedFaceTest, CharactersSharingARecentSlotKeepTheirOwnGlyphs) {
  LibTTFSizedFontFace* face = createSizedFace(regular, 0, 12, 12);
  // 'A' is 65 and 0xC1 is 193, so both fall on one slot and push each other out in turn. The
  // request for 'A' in mode 2 makes sure that the character alone is not taken for a match.
  const int32_t asks[][2] = {{'A', 1}, {0xC1, 1}, {'A', 1}, {'A', 2}, {0xC1, 1}, {'A', 1}};
  std::vector<FontGlyph*> got;
  for (const auto& ask : asks) {
    got.push_back(face->renderGlyph(ask[0], ask[1]));
    ASSERT_NE(got.back(), nullptr);
  }
  EXPECT_NE(got[0], got[1]);
  EXPECT_NE(got[0], got[3]);
  EXPECT_EQ(got[0], got[2]);
  EXPECT_EQ(got[0], got[5]);
  EXPECT_EQ(got[1], got[4]);
  EXPECT_EQ(face->glyphs.size(), 3u);
  // A glyph found in the recent front must gain a reference like one found in the full cache: 'A'
  // in mode 1 was asked for at places 0, 2 and 5.
  EXPECT_EQ(got[0]->refCount, 3);
  EXPECT_EQ(got[1]->refCount, 2);
  EXPECT_EQ(got[3]->refCount, 1);
  // Every request took one reference, so the list is released with its repeats.
  for (FontGlyph* g : got) g->release();
}

TEST_F(SizedFaceTest, MissingCharactersGiveNullAndAreNotCached) {
  LibTTFSizedFontFace* face = createSizedFace(regular, 0, 12, 12);
  EXPECT_EQ(face->renderGlyph(0x0627, 1), nullptr);  // Arabic alef
  EXPECT_EQ(face->renderGlyph(-5, 1), nullptr);
  EXPECT_TRUE(face->glyphs.empty());
  // The box comes only when character 0 is asked for outright. A character the font lacks gives
  // null, which a caller can tell apart and take to another font.
  FontGlyph* box = face->renderGlyph(0, 1);  // the missing-glyph box
  ASSERT_NE(box, nullptr);
  EXPECT_GT(box->rows, 0);
  FontGlyph* space = face->renderGlyph(' ', 1);
  ASSERT_NE(space, nullptr);
  // A space may have no ink at all, but the pixel count still equals rows * pitch, and the advance
  // is there to move the pen.
  EXPECT_EQ(space->rows * space->pitch, static_cast<int32_t>(space->pixels.size()));
  EXPECT_GT(space->advance, 0);
}

TEST_F(SizedFaceTest, GreyGlyphsAreBoostedAtSmallSizes) {
  // The sizes lie around the limits of the boost: 10 pixels is below the floor of 11, 16 is
  // boosted, 19 is the first size without a boost and 24 is well past it.
  const struct {
    double points;
    int32_t pixels;
  } cases[] = {{7.5, 10}, {12, 16}, {14.25, 19}, {18, 24}};
  for (const auto& c : cases) {
    LibTTFSizedFontFace* face = createSizedFace(regular, 0, c.points, c.points);
    FontGlyph* g = face->renderGlyph('g', 1);
    ASSERT_NE(g, nullptr);
    const RawGlyph r = raw("LiberationSans-Regular.ttf", 'g', c.pixels, 0, FT_RENDER_MODE_NORMAL);
    ASSERT_EQ(g->pixelMode, kGlyphGrey);
    ASSERT_EQ(g->rows, r.rows);
    ASSERT_EQ(g->pitch, r.width);
    EXPECT_EQ(g->top, r.top);
    EXPECT_EQ(g->left, r.left);
    bool boostSeen = false;
    for (size_t i = 0; i < r.bytes.size(); ++i) {
      ASSERT_EQ(g->pixels[i], boosted(r.bytes[i], c.pixels)) << c.pixels << " at " << i;
      boostSeen |= g->pixels[i] != r.bytes[i];
    }
    // Below 19 pixels at least one byte must differ from FreeType's, or the loop above would prove
    // nothing about the boost.
    EXPECT_EQ(boostSeen, c.pixels < 19) << c.pixels;
  }
}

TEST_F(SizedFaceTest, MonochromeGlyphsAreNeverBoosted) {
  LibTTFSizedFontFace* face = createSizedFace(regular, 0, 7.5, 7.5);
  FontGlyph* g = face->renderGlyph('g', 0);
  ASSERT_NE(g, nullptr);
  // 7.5 points are 10 pixels. FreeType needs both the monochrome load target and the monochrome
  // render mode here, since the target chooses the hinting and the mode the bitmap.
  const RawGlyph r = raw("LiberationSans-Regular.ttf", 'g', 10, FT_LOAD_TARGET_MONO,
                         FT_RENDER_MODE_MONO);
  ASSERT_EQ(g->pitch, r.width);
  EXPECT_EQ(g->pixels, r.bytes);
  // raw() left its face open with this glyph loaded. The hinted advance is in 26.6 fixed point,
  // hence the 64.
  EXPECT_EQ(g->advance, static_cast<double>(rawFace->glyph->advance.x) / 64);
}

TEST_F(SizedFaceTest, ColourSubpixelGlyphsAreFilteredAndWidened) {
  LibTTFSizedFontFace* face = createSizedFace(regular, 0, 12, 12);
  FontGlyph* g = face->renderGlyph('e', 5);
  ASSERT_NE(g, nullptr);
  const RawGlyph r = raw("LiberationSans-Regular.ttf", 'e', 16, FT_LOAD_TARGET_LCD,
                         FT_RENDER_MODE_LCD);
  ASSERT_EQ(r.mode, FT_PIXEL_MODE_LCD);
  EXPECT_EQ(g->pixelMode, kGlyphSubpixelColor);
  // The filter spreads ink sideways, so the row gets three subpixels more at each end. That is one
  // whole pixel on the left, which is why left goes down by 1.
  EXPECT_EQ(g->pitch, r.width + 6);
  EXPECT_EQ(g->left, r.left - 1);
  EXPECT_EQ(g->rows, r.rows);
  bool inked = false;
  for (uint8_t v : g->pixels) {
    // Filtered values are multiples of 32; the one exception is 256, which doesn't fit a byte and
    // is stored as 255.
    ASSERT_TRUE(v == 255 || v % 32 == 0) << int(v);
    inked |= v != 0;
  }
  EXPECT_TRUE(inked);
  // Each byte is the [85, 86, 85]/256 filter of the boosted subpixels around
  // it, rounded to a multiple of 32.
  for (int32_t row = 0; row < r.rows; ++row) {
    // The boost comes before the filter, with the factor for 16 pixels, and columns outside the
    // bitmap count as empty.
    auto at = [&](int32_t column) -> int {
      return column >= 0 && column < r.width ? boosted(r.bytes[row * r.width + column], 16) : 0;
    };
    for (int32_t i = 0; i < g->pitch; ++i) {
      // Takes off the three subpixels added at the left, so that c is a column of the raw bitmap.
      const int c = i - 3;
      // Adding 4096, which is 16 * 256, makes the mask round instead of cut. A lone 255 gives
      // (21930 + 4096) >> 8 = 101, masked to 96; three in a row give 271, masked to 256 and then
      // capped.
      const int v = ((at(c) * 86 + (at(c - 1) + at(c + 1)) * 85 + 4096) >> 8) & 0x1E0;
      ASSERT_EQ(g->pixels[row * g->pitch + i], std::min(255, v)) << row << " " << i;
    }
  }
  // Linear advance with subpixel hinting.
  EXPECT_DOUBLE_EQ(g->advance, rawFace->glyph->linearHoriAdvance / 65536.0);

  // Mode 4 starts from the same subpixel bitmap but skips the filter, so r serves again and the
  // row is not widened.
  FontGlyph* grey = face->renderGlyph('e', 4);
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->pixelMode, kGlyphSubpixelGrey);
  ASSERT_EQ(grey->pitch, r.width);
  for (size_t i = 0; i < r.bytes.size(); ++i)
    ASSERT_EQ(grey->pixels[i], boosted(r.bytes[i], 16)) << i;
}

TEST_F(SizedFaceTest, SyntheticBoldAddsTheGlyphMovedOnePixel) {
  // bpp is the number of bytes in one pixel of a row. A subpixel row has three, so moving the
  // glyph by one pixel moves it by 3 bytes.
  const struct {
    int32_t aa, bpp;
    FT_Int32 flags;
    FT_Render_Mode mode;
  } cases[] = {{1, 1, 0, FT_RENDER_MODE_NORMAL},
               {4, 3, FT_LOAD_TARGET_LCD, FT_RENDER_MODE_LCD},
               {0, 1, FT_LOAD_TARGET_MONO, FT_RENDER_MODE_MONO}};
  // 15 points = 20 pixels: no boost.
  LibTTFSizedFontFace* face = createSizedFace(regular, kStyleBold, 15, 15);
  for (const auto& c : cases) {
    FontGlyph* g = face->renderGlyph('o', c.aa);
    ASSERT_NE(g, nullptr);
    const RawGlyph r = raw("LiberationSans-Regular.ttf", 'o', 20, c.flags, c.mode);
    ASSERT_EQ(g->pitch, r.width + c.bpp) << c.aa;
    ASSERT_EQ(g->rows, r.rows);
    bool capped = false;
    for (int32_t row = 0; row < r.rows; ++row) {
      for (int32_t x = 0; x < g->pitch; ++x) {
        // The glyph is added to itself moved right by bpp bytes. The row is wider by the same
        // amount, so x - c.bpp stays inside the raw row up to the last x.
        const int here = x < r.width ? r.bytes[row * r.width + x] : 0;
        const int before = x >= c.bpp ? r.bytes[row * r.width + x - c.bpp] : 0;
        const int expected = std::min(255, here + before);
        capped |= here + before > 255;
        ASSERT_EQ(g->pixels[row * g->pitch + x], expected) << c.aa << " " << row << " " << x;
      }
    }
    // Some sum must have passed 255, as 255 + 255 does inside a stem. Otherwise the cap would go
    // untested, and a sum wrapped to 254 could slip through.
    EXPECT_TRUE(capped);
  }
}

TEST_F(SizedFaceTest, SyntheticItalicSlantsMonochromeBitmapsByRows) {
  LibTTFSizedFontFace* face = createSizedFace(regular, kStyleItalic, 15, 15);
  FontGlyph* g = face->renderGlyph('g', 0);
  ASSERT_NE(g, nullptr);
  const RawGlyph r = raw("LiberationSans-Regular.ttf", 'g', 20, FT_LOAD_TARGET_MONO,
                         FT_RENDER_MODE_MONO);
  // A monochrome bitmap is slanted by moving whole rows, a quarter column for each row of height.
  // b is the shift at the lower edge and t the one at the top. With a top of 11 and a lower edge
  // at -4 they would be -1 and 3, and the bitmap 4 columns wider.
  const int64_t b = syntheticItalicShift(r.top - r.rows, 64);
  const int64_t t = syntheticItalicShift(r.top, 64);
  ASSERT_LT(b, 0);  // the descender slants left of the pen
  ASSERT_GT(t, 0);
  ASSERT_EQ(g->pitch, t - b + r.width);
  EXPECT_EQ(g->left, r.left + b);
  EXPECT_EQ(g->top, r.top);
  for (int32_t row = 0; row < r.rows; ++row) {
    // Subtracting b, the leftmost shift, turns the row's shift into a column of the widened bitmap
    // that can't be negative.
    const int64_t column = syntheticItalicShift(r.top - row, 64) - b;
    for (int32_t x = 0; x < g->pitch; ++x) {
      // sx is the column in the raw row. Outside the row the slanted bitmap must be empty.
      const int64_t sx = x - column;
      const uint8_t expected = sx >= 0 && sx < r.width ? r.bytes[row * r.width + sx] : 0;
      ASSERT_EQ(g->pixels[row * g->pitch + x], expected) << row << " " << x;
    }
  }
}

TEST_F(SizedFaceTest, SyntheticItalicShearsOutlines) {
  LibTTFSizedFontFace* face = createSizedFace(regular, kStyleItalic, 15, 15);
  FontGlyph* g = face->renderGlyph('l', 1);
  ASSERT_NE(g, nullptr);
  // Grey glyphs are slanted as outlines before rendering, so the same shear is applied to the raw
  // face. At 20 pixels there is no boost, and the bytes can be compared directly.
  const RawGlyph r = raw("LiberationSans-Regular.ttf", 'l', 20, 0, FT_RENDER_MODE_NORMAL, true);
  const RawGlyph upright = raw("LiberationSans-Regular.ttf", 'l', 20, 0, FT_RENDER_MODE_NORMAL);
  // Shows that the shear really widens the letter, so the equality below can't hold between two
  // upright glyphs.
  EXPECT_GT(r.width, upright.width);
  ASSERT_EQ(g->pitch, r.width);
  EXPECT_EQ(g->left, r.left);
  EXPECT_EQ(g->pixels, r.bytes);
}

TEST_F(SizedFaceTest, HugeAndInvalidSizesGiveNoGlyphAndNoFault) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The first two are far beyond what an int32_t pixel count can hold; the others are not a
  // number, negative and zero. A face is still made for each, and only its glyphs may be refused.
  const double sizes[] = {1e12, 1e300, nan, -50, 0};
  for (double s : sizes) {
    LibTTFSizedFontFace* face = createSizedFace(regular, kStyleBold | kStyleItalic, s, s);
    ASSERT_NE(face, nullptr);
    for (int32_t aa : {0, 1, 5}) {
      FontGlyph* g = face->renderGlyph('W', aa);
      // Null is a valid answer here. A glyph that does come back must keep to the size limit and
      // own exactly rows * pitch bytes.
      if (g) {
        // One factor is widened first, because the product of two int32_t values could overflow
        // before the comparison.
        EXPECT_LE(int64_t{g->rows} * g->pitch, kMaxGlyphBytes);
        EXPECT_EQ(g->pixels.size(), static_cast<size_t>(g->rows) * static_cast<size_t>(g->pitch));
      }
    }
    FontFace* scaled = face->createScaledFace(nan);
    ASSERT_NE(scaled, nullptr);
  }
  // 1e12 points would need a bitmap of gigabytes.
  EXPECT_EQ(createSizedFace(regular, 0, 1e12, 1e12)->renderGlyph('W', 1), nullptr);
}

// Glyphs too large to keep are measured from the box FreeType sets out at
// the load and render their rows when drawn: their metrics and rows must be
// those of the same glyph rendered at once (a driver that keeps every
// bitmap), in every mode, with and without synthetic styles.
TEST_F(SizedFaceTest, LargeGlyphsKeepNoPixelsAndRenderTheSameRows) {
  LibTTFFontDriver keeping{nullptr, ZUDORI_TEST_FONTS};
  // With the limit at its maximum no glyph counts as too large, so this driver renders everything
  // at once. It has its own file and caches, and the two sets of glyphs stay apart.
  keeping.deferredGlyphBytes = std::numeric_limits<int64_t>::max();
  LibTTFFontFile* keptFile = openFile(keeping, "LiberationSans-Regular.ttf");
  ASSERT_NE(keptFile, nullptr);
  struct Case {
    int32_t style;
    int32_t textAACode;
    bool deferred;  // for 'W'
  };
  const Case cases[] = {
      {0, 1, true},
      {kStyleBold, 1, true},
      {0, 1 | 4 << 16, true},  // unhinted
      {0, 0, true},
      {0, 4, true},
      {0, 5, true},
      {kStyleBold, 5, true},
      {kStyleBold | kStyleItalic, 0, true},  // slanted on the monochrome bitmap
      {kStyleItalic, 1, false},              // the outline is slanted after the load
      {0, 1 | 3 << 16, false},               // loaded for light, rendered normal
      {0, 0 | 2 << 16, false},               // loaded for grey, rendered monochrome
      {0, 5 | 5 << 16, true},
      {0, 1 | 0x100000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "style " << c.style << " code " << c.textAACode);
    // 300 points are 400 pixels, large enough for 'W' to pass the default limit in the cases
    // marked as deferred.
    LibTTFSizedFontFace* lazy = createSizedFace(regular, c.style, 300, 300);
    LibTTFSizedFontFace* kept = createSizedFace(keptFile, c.style, 300, 300);
    for (const int32_t ch : {'W', '@', 'g'}) {
      SCOPED_TRACE(ch);
      FontGlyph* a = lazy->renderGlyph(ch, c.textAACode);
      FontGlyph* b = kept->renderGlyph(ch, c.textAACode);
      ASSERT_NE(a, nullptr);
      ASSERT_NE(b, nullptr);
      const auto pitch = static_cast<size_t>(b->pitch);
      // The reference must really hold its pixels, or the comparisons below would have nothing to
      // compare with.
      ASSERT_EQ(b->pixels.size(), static_cast<size_t>(b->rows) * pitch);
      EXPECT_EQ(a->top, b->top);
      EXPECT_EQ(a->left, b->left);
      ASSERT_EQ(a->pitch, b->pitch);
      ASSERT_EQ(a->rows, b->rows);
      EXPECT_EQ(a->pixelMode, b->pixelMode);
      EXPECT_EQ(a->advance, b->advance);
      // A deferred glyph is known by its empty pixels, while rows and pitch still give its full
      // size.
      const bool deferred = a->pixels.empty();
      // Only 'W' has a fixed expectation. The other characters may go either way, and both ways
      // are compared below.
      if (ch == 'W') {
        EXPECT_EQ(deferred, c.deferred);
      }
      if (!deferred) {
        EXPECT_EQ(a->pixels, b->pixels);
        continue;
      }
      std::vector<uint8_t> rows;
      ASSERT_TRUE(a->renderRows(0, a->rows, rows));
      EXPECT_TRUE(rows == b->pixels);
      // Windows are half open, from the first row up to but not including the last: one in the
      // middle, the first row alone and the last row alone.
      const std::pair<int32_t, int32_t> windows[] = {
          {a->rows / 3, a->rows / 2}, {0, 1}, {a->rows - 1, a->rows}};
      for (const auto& [from, to] : windows) {
        // The same vector is used for each window. renderRows has to replace what it holds, which
        // the size check shows.
        ASSERT_TRUE(a->renderRows(from, to, rows));
        ASSERT_EQ(rows.size(), static_cast<size_t>(to - from) * pitch);
        EXPECT_TRUE(std::equal(rows.begin(), rows.end(), b->pixels.begin() + from * b->pitch))
            << from << " to " << to;
      }
      const int32_t from = a->rows / 3;
      const int32_t to = a->rows / 2;
      // A window that ends before it starts, or that reaches past the last row, is refused.
      EXPECT_FALSE(a->renderRows(to, from, rows));
      EXPECT_FALSE(a->renderRows(0, a->rows + 1, rows));
    }
  }
}

// A title of 2,000 points: laying it out measures its glyphs without
// rendering them (each would take megabytes).
TEST(SizedFontFace, HugeTextIsMeasuredWithoutItsBitmaps) {
  // The search path has to be set before the text is made, because that is when the font name is
  // looked up.
  setFontSearchPath(ZUDORI_TEST_FONTS);
  DrawArea* area = createDrawArea();
  // Taken after the area exists, so that the difference counts the text and its glyphs but not the
  // area itself.
  const size_t before = test::heapBytesInUse();
  TTFText* text = area->text3("abcdefghijklmnopqrstuvwxyzBCDEFGHIJKLMNO", "arial.ttf", 2001);
  ASSERT_NE(text, nullptr);
  const size_t after = test::heapBytesInUse();
  // The text has 40 characters and 2001 points are 2668 pixels, so an average of 1000 for each is
  // a low bar that still shows the glyphs were measured.
  EXPECT_GT(text->getWidth(), 40 * 1000);
  // 8 MiB for all 40 glyphs together, about what a few of them would need as bitmaps.
  EXPECT_LT(after - before, size_t{8} << 20);
  area->close(text);
  area->release();
}

// Text drawn now against images the library drew before large glyphs were
// rendered only as they are drawn, pixel for pixel.
TEST(SizedFontFace, TextDrawsTheReferenceImages) {
  setFontSearchPath(ZUDORI_TEST_FONTS);
  struct Case {
    const char* name;
    const char* text;
    const char* font;
    double size;
    int32_t textAA;
    double angle;
    int32_t x, y;
  };
  // The large cases have negative offsets, so the 200 by 160 area cuts a window out of glyphs far
  // larger than itself. Only some of their rows are needed, upright as well as turned by 90 and 30
  // degrees.
  const Case cases[] = {
      {"huge_grey", "AgW@", "arial.ttf", 2000, 1, 0, -1200, -1900},
      {"huge_subpixel", "AgW@", "arial.ttf", 2000, 5, 0, -1200, -1900},
      {"large_mono_bold_italic", "W@g", "Liberation Serif Bold Italic", 400, 0, 0, -100, -340},
      {"large_slanted_outline", "W@g", "Liberation Serif Italic", 400, 1, 0, -100, -340},
      {"large_turned_90", "AgW", "arial.ttf", 400, 4, 90, -100, -340},
      {"large_turned_30", "AgW", "arial.ttf", 400, 1, 30, -100, -340},
      {"fallback",
       "Fallback \xd8\xa7\xd8\xa8\xd8\xaa \xe0\xba\x81 \xe4\xb8\x80\xe4\xb8\x81 end",
       "arial.ttf", 12, 5, 0, 5, 40},
      {"markup",
       "Hello <*font=arialbd.ttf*>bold<*/font*> <*color=FF0000,underline=1*>red<*/*> "
       "x<*sub*>2<*/*>y<*super*>3",
       "arial.ttf", 11, 2, 0, 5, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string(ZUDORI_TEST_FIXTURES) + "/text/" + c.name + ".png";
    // Binary mode keeps the PNG bytes as they are on systems that would otherwise translate line
    // ends.
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    const test::PngImage expected = test::readPng(bytes.data(), bytes.size());
    ASSERT_EQ(expected.width, 200u);

    DrawArea* area = createDrawArea();
    area->setSize(200, 160, 0xFFFFFF);
    area->setAntiAlias(true, c.textAA);
    area->text2(c.text, c.font, 0, c.size, c.size, c.angle, false, c.x, c.y, 0x202080, 7);
    const ByteBlock png = area->outPNG3();
    const test::PngImage drawn = test::readPng(png.data, static_cast<size_t>(png.len));
    // The comparison is made into one bool, so a mismatch doesn't print the whole pixel data.
    const bool same = drawn.width == expected.width && drawn.height == expected.height &&
                      drawn.pixels == expected.pixels;
    EXPECT_TRUE(same);
    if (!same) {
      // When the images differ, the drawn one is written to the output directory under the
      // reference's name, so the two can be laid side by side.
      const std::string out = std::string(ZUDORI_TEST_OUTPUT) + "/" + c.name + ".png";
      if (std::FILE* f = std::fopen(out.c_str(), "wb")) {
        std::fwrite(png.data, 1, static_cast<size_t>(png.len), f);
        std::fclose(f);
      }
    }
    area->release();
  }
}

TEST(SizedFontFace, CoverageFromBitmapConvertsEveryKnownForm) {
  struct Case {
    unsigned char mode;
    unsigned rows, width;
    int pitch;
    std::vector<uint8_t> buffer;
    std::vector<uint8_t> expected;
  };
  // Packed values are stretched to 0..255: two bits times 85, so 0x1B, or 0 1 2 3, gives 0, 85,
  // 170, 255, and four bits times 17, so 0xF5 gives 255 and 85. Of BGRA only the fourth byte,
  // alpha, is kept. Padding at the end of a row is dropped.
  const Case cases[] = {
      {FT_PIXEL_MODE_MONO, 1, 10, 2, {0xA0, 0x40}, {255, 0, 255, 0, 0, 0, 0, 0, 0, 255}},
      {FT_PIXEL_MODE_GRAY2, 1, 5, 2, {0x1B, 0xC0}, {0, 85, 170, 255, 255}},
      {FT_PIXEL_MODE_GRAY4, 1, 3, 2, {0xF5, 0x10}, {255, 85, 17}},
      {FT_PIXEL_MODE_BGRA, 1, 2, 8, {1, 2, 3, 200, 9, 9, 9, 7}, {200, 7}},
      {FT_PIXEL_MODE_GRAY, 2, 2, 4, {1, 2, 0, 0, 3, 4, 0, 0}, {1, 2, 3, 4}},
      // Rows stored bottom up: the top row comes last in memory.
      {FT_PIXEL_MODE_GRAY, 2, 2, -4, {1, 2, 0, 0, 3, 4, 0, 0}, {3, 4, 1, 2}},
      {FT_PIXEL_MODE_LCD, 1, 6, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    FT_Bitmap bitmap{};
    // FT_Bitmap wants a pointer to writable bytes and the case is const, so the bytes are copied.
    std::vector<uint8_t> buffer = c.buffer;
    bitmap.rows = c.rows;
    bitmap.width = c.width;
    bitmap.pitch = c.pitch;
    // The pointer is the lowest address for a negative pitch too. With a pitch of -4 and two rows
    // the top row then starts at byte 4, which puts 3, 4 first.
    bitmap.buffer = buffer.data();
    bitmap.pixel_mode = c.mode;
    std::vector<uint8_t> out;
    // -1 is no possible width, so a call that left columns unset would show.
    int32_t columns = -1;
    ASSERT_TRUE(coverageFromBitmap(bitmap, out, columns)) << int(c.mode);
    EXPECT_EQ(columns, static_cast<int32_t>(c.width));
    EXPECT_EQ(out, c.expected) << int(c.mode);
  }
}

TEST(SizedFontFace, CoverageFromBitmapRefusesWhatItCannotRead) {
  // The last case claims 2^27 bytes while only 64 exist, so it has to be refused by its
  // measurements before any pixel is read. The same holds for rows longer than their pitch: four
  // BGRA pixels take 16 bytes, not 8.
  std::vector<uint8_t> buffer(64, 0xFF);
  struct Case {
    unsigned char mode;
    unsigned rows, width;
    int pitch;
  } cases[] = {
      {FT_PIXEL_MODE_LCD_V, 3, 2, 2},      // no conversion
      {FT_PIXEL_MODE_NONE, 1, 2, 2},
      {FT_PIXEL_MODE_GRAY, 2, 8, 4},       // pitch shorter than a row
      {FT_PIXEL_MODE_BGRA, 1, 4, 8},
      {FT_PIXEL_MODE_GRAY, 1u << 14, 1u << 13, 1 << 13},  // 2^27 bytes
  };
  for (const auto& c : cases) {
    FT_Bitmap bitmap{};
    bitmap.rows = c.rows;
    bitmap.width = c.width;
    bitmap.pitch = c.pitch;
    bitmap.buffer = buffer.data();
    bitmap.pixel_mode = c.mode;
    // Starts with one byte in it, so that the check below proves a refusal empties the output.
    std::vector<uint8_t> out{1};
    int32_t columns = -1;
    EXPECT_FALSE(coverageFromBitmap(bitmap, out, columns)) << int(c.mode) << " " << c.rows;
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
}  // namespace zd
