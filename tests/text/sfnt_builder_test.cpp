/*
 * Checks the assembly of an sfnt font image from a list of tagged tables. The first tests use
 * small synthetic tables and compare checksums, header, directory and padding with numbers worked
 * out by hand. The last one takes tables out of a real font through FreeType, joins them again and
 * lets FreeType open and render the result, so that a reader independent of the builder has its
 * say.
 */
#include "text/sfnt_builder.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <string>

namespace zd {
namespace {

// Reads big-endian and without a bounds check, so the tests assert the size of the output before
// they call it.
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
         static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}
uint32_t u16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) << 8 | b[at + 1];
}

SfntTable table(uint32_t tag, size_t length, uint8_t fill) {
  SfntTable t;
  t.tag = tag;
  t.bytes.assign(length, fill);
  return t;
}

TEST(SfntBuilder, ChecksumPadsTheLastWordAndWraps) {
  const uint8_t five[] = {1, 2, 3, 4, 5};
  // The fifth byte becomes the top byte of a last word filled up with zeros, 0x05000000, which
  // makes the sum 0x06020304.
  EXPECT_EQ(sfntChecksum(five, 5), 0x01020304u + 0x05000000u);
  const uint8_t ones[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // Two words of 0xFFFFFFFF add up to 0x1FFFFFFFE, of which only the low 32 bits stay.
  EXPECT_EQ(sfntChecksum(ones, 8), 0xFFFFFFFEu);
  EXPECT_EQ(sfntChecksum(ones, 0), 0u);
}

TEST(SfntBuilder, FourTablesHeaderDirectoryAndPadding) {
  std::vector<SfntTable> tables = {table(sfntTag('h', 'e', 'a', 'd'), 54, 1),
                                   table(sfntTag('n', 'a', 'm', 'e'), 10, 2),
                                   table(sfntTag('h', 'h', 'e', 'a'), 0, 0),  // skipped
                                   table(sfntTag('c', 'm', 'a', 'p'), 5, 3),
                                   table(sfntTag('g', 'l', 'y', 'f'), 3, 4)};
  const std::vector<uint8_t> out = buildSfnt(tables);
  // A 12-byte header, 16 directory bytes for each of the four tables with content, then the bodies
  // rounded up to multiples of 4: 156 bytes.
  ASSERT_EQ(out.size(), 12u + 4 * 16 + 56 + 12 + 8 + 4);
  EXPECT_EQ(static_cast<int64_t>(out.size()), sfntLength(tables));
  EXPECT_EQ(u32(out, 0), 0x00010000u);
  EXPECT_EQ(u16(out, 4), 4u);
  // The largest power of two not above 4 tables is 4: times 16 it gives 64, its logarithm is 2,
  // and 4 * 16 - 64 leaves 0.
  EXPECT_EQ(u16(out, 6), 64u);
  EXPECT_EQ(u16(out, 8), 2u);
  EXPECT_EQ(u16(out, 10), 0u);
  const uint32_t tags[] = {sfntTag('h', 'e', 'a', 'd'), sfntTag('n', 'a', 'm', 'e'),
                           sfntTag('c', 'm', 'a', 'p'), sfntTag('g', 'l', 'y', 'f')};
  // The first body follows the directory at 12 + 64 = 76. Each next one starts after the padded
  // length of the one before, as in 76 + 56 = 132.
  const uint32_t offsets[] = {76, 132, 144, 152};
  const uint32_t lengths[] = {54, 10, 5, 3};
  for (size_t i = 0; i < 4; ++i) {
    const size_t e = 12 + 16 * i;
    EXPECT_EQ(u32(out, e), tags[i]);
    EXPECT_EQ(u32(out, e + 8), offsets[i]);
    EXPECT_EQ(u32(out, e + 12), lengths[i]);
    // The empty table at index 2 has no directory entry, so from the third entry on the input lies
    // one place further.
    const std::vector<uint8_t>& bytes = tables[i < 2 ? i : i + 1].bytes;
    EXPECT_EQ(u32(out, e + 4), sfntChecksum(bytes.data(), bytes.size()));
    for (size_t k = 0; k < lengths[i]; ++k) ASSERT_EQ(out[offsets[i] + k], bytes[k]);
  }
  // Padding after 'head' (54 -> 56) and 'cmap' (5 -> 8) is zero.
  EXPECT_EQ(out[76 + 54], 0);
  EXPECT_EQ(out[76 + 55], 0);
  EXPECT_EQ(out[144 + 5], 0);
  EXPECT_EQ(out[144 + 7], 0);
}

TEST(SfntBuilder, SearchNumbersAndVersion) {
  struct Case {
    size_t n;
    uint32_t searchRange, entrySelector, rangeShift;
  };
  // With 12 tables the largest power of two is 8, which gives 8 * 16 = 128, logarithm 3 and a rest
  // of (12 - 8) * 16 = 64.
  const Case cases[] = {{1, 16, 0, 0}, {2, 32, 1, 0}, {3, 32, 1, 16}, {5, 64, 2, 16},
                        {8, 128, 3, 0}, {12, 128, 3, 64}};
  for (const Case& c : cases) {
    std::vector<SfntTable> tables;
    for (size_t i = 0; i < c.n; ++i) tables.push_back(table(kOSFontTableTags[i], 4, 9));
    const std::vector<uint8_t> out = buildSfnt(tables);
    ASSERT_EQ(out.size(), 12 + 20 * c.n) << c.n;
    EXPECT_EQ(u16(out, 6), c.searchRange) << c.n;
    EXPECT_EQ(u16(out, 8), c.entrySelector) << c.n;
    EXPECT_EQ(u16(out, 10), c.rangeShift) << c.n;
    EXPECT_EQ(u32(out, 0), c.n == 12 ? 0x4F54544Fu : 0x00010000u) << c.n;  // 12th is 'CFF '
  }
  EXPECT_TRUE(buildSfnt({}).empty());
  EXPECT_TRUE(buildSfnt({table(sfntTag('h', 'e', 'a', 'd'), 0, 0)}).empty());
}

// Tables taken out of a real font and put together again open with FreeType
// as the same font.
TEST(SfntBuilder, RebuiltFontOpens) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  const std::string path = std::string(ZUDORI_TEST_FONTS) + "/LiberationSans-Regular.ttf";
  FT_Face original = nullptr;
  ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &original), 0);
  std::vector<SfntTable> tables;
  for (uint32_t tag : kOSFontTableTags) {
    FT_ULong length = 0;
    // Without a buffer and with length 0, FreeType only reports the table's size. A tag the font
    // lacks gives an error and is passed over.
    if (FT_Load_Sfnt_Table(original, tag, 0, nullptr, &length) != 0 || length == 0) continue;
    SfntTable t;
    t.tag = tag;
    t.bytes.resize(length);
    ASSERT_EQ(FT_Load_Sfnt_Table(original, tag, 0, t.bytes.data(), &length), 0);
    tables.push_back(std::move(t));
  }
  ASSERT_GE(tables.size(), 8u);
  const std::vector<uint8_t> out = buildSfnt(tables);
  FT_Face rebuilt = nullptr;
  // FreeType reads from the caller's memory and makes no copy, so out has to live until the
  // rebuilt face is closed.
  ASSERT_EQ(FT_New_Memory_Face(library, out.data(), static_cast<FT_Long>(out.size()), 0, &rebuilt),
            0);
  EXPECT_STREQ(rebuilt->family_name, "Liberation Sans");
  EXPECT_EQ(rebuilt->num_glyphs, original->num_glyphs);
  EXPECT_EQ(FT_Get_Char_Index(rebuilt, 'A'), FT_Get_Char_Index(original, 'A'));
  // Glyph 0 stands for a missing character. Without this check two failed lookups would count as
  // equal.
  EXPECT_NE(FT_Get_Char_Index(rebuilt, 'A'), 0u);
  ASSERT_EQ(FT_Set_Pixel_Sizes(rebuilt, 0, 20), 0);
  EXPECT_EQ(FT_Load_Char(rebuilt, 'A', FT_LOAD_RENDER), 0);
  EXPECT_GT(rebuilt->glyph->bitmap.rows, 0u);
  // The faces go before the library, because FT_Done_FreeType also destroys the faces still open
  // in it.
  FT_Done_Face(rebuilt);
  FT_Done_Face(original);
  FT_Done_FreeType(library);
}

}  // namespace
}  // namespace zd
