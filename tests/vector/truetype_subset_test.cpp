// TrueType subsets: which glyphs keep their outlines, the new "glyf" and
// "loca", the table directory, and damaged "loca" tables.
#include <gtest/gtest.h>

#include "vector/font_bytes.h"
#include "vector/truetype_subset.h"

namespace zd::test {
namespace {

using pdf::UsedGlyphs;

uint32_t at32(const Bytes& b, size_t o) {
  return static_cast<uint32_t>(b[o] << 24 | b[o + 1] << 16 | b[o + 2] << 8 | b[o + 3]);
}

// The subset read back through the font reader.
std::unique_ptr<pdf::PDFFontFile> readBack(const Bytes& subset) {
  return pdf::parsePdfFontFile(subset, 0);
}

TEST(TrueTypeSubset, KeepsUsedGlyphsInTheirSlots) {
  auto f = parseFont(plainFontTables(100));
  ASSERT_TRUE(f);
  UsedGlyphs used;
  used.mark(68, 'a');
  used.mark(36, 'A');
  const Bytes subset = pdf::buildTrueTypeSubset(*f, used);
  ASSERT_FALSE(subset.empty());
  // The subset has no "cmap": read its tables through a parse that keeps
  // them, by giving it one.
  pdf::PDFFontFile s;
  s.data = subset;
  const uint32_t n = static_cast<uint32_t>(subset[4] << 8 | subset[5]);
  for (uint32_t i = 0; i < n; ++i) {
    const size_t r = 12 + 16 * i;
    s.tables[at32(subset, r)] = {at32(subset, r + 8), at32(subset, r + 12), at32(subset, r + 4)};
  }
  const pdf::FontTable* glyf = pdf::findTable(s, pdf::fontTag("glyf"));
  const pdf::FontTable* loca = pdf::findTable(s, pdf::fontTag("loca"));
  ASSERT_TRUE(glyf && loca);
  EXPECT_EQ(loca->length, 101u * 2);
  // Glyph 0 (4 bytes), 36 (4 + 2 * 1) and 68 (4 + 2 * 3), in that order.
  EXPECT_EQ(glyf->length, 4u + 6u + 10u);
  const uint8_t* g = subset.data() + glyf->offset;
  EXPECT_EQ(g[2], 0);
  EXPECT_EQ(g[4 + 2], 36);
  EXPECT_EQ(g[10 + 2], 68);
  const auto entry = [&](int i) { return 2 * (subset[loca->offset + 2 * i] << 8 | subset[loca->offset + 2 * i + 1]); };
  EXPECT_EQ(entry(0), 0);
  EXPECT_EQ(entry(1), 4);
  EXPECT_EQ(entry(36), 4);
  EXPECT_EQ(entry(37), 10);
  EXPECT_EQ(entry(68), 10);
  EXPECT_EQ(entry(69), 20);
  EXPECT_EQ(entry(100), 20);
}

TEST(TrueTypeSubset, ComponentsOfUsedCompositesAreKept) {
  std::vector<Bytes> outlines(130, simpleGlyph(4, 9));
  outlines[200 - 71] = compositeGlyph({68, 121});
  Bytes glyf, loca;
  glyphTables(outlines, glyf, loca);
  auto t = plainFontTables(130);
  replaceTable(t, sfntTag('g', 'l', 'y', 'f'), glyf);
  replaceTable(t, sfntTag('l', 'o', 'c', 'a'), loca);
  auto f = parseFont(t);
  UsedGlyphs used;
  used.mark(129, 0xE9);
  EXPECT_EQ(pdf::subsetGlyphSet(*f, used), (std::set<int32_t>{0, 68, 121, 129}));
}

TEST(TrueTypeSubset, DirectoryOrderAndSearchFields) {
  auto t = plainFontTables(40);
  replaceTable(t, sfntTag('c', 'v', 't', ' '), Bytes(6, 1));
  replaceTable(t, sfntTag('p', 'r', 'e', 'p'), Bytes(5, 2));
  replaceTable(t, sfntTag('f', 'p', 'g', 'm'), Bytes(9, 3));
  replaceTable(t, sfntTag('p', 'o', 's', 't'), postTable(0));
  auto f = parseFont(t);
  UsedGlyphs used;
  used.mark(36, 'A');
  const Bytes s = pdf::buildTrueTypeSubset(*f, used);
  ASSERT_GE(s.size(), 12u + 16 * 9);
  EXPECT_EQ(at32(s, 0), 0x00010000u);
  EXPECT_EQ(s[4] << 8 | s[5], 9);
  EXPECT_EQ(s[6] << 8 | s[7], 128);
  EXPECT_EQ(s[8] << 8 | s[9], 3);
  EXPECT_EQ(s[10] << 8 | s[11], 16);
  const char* order[] = {"head", "hhea", "maxp", "cvt ", "prep", "hmtx", "fpgm", "glyf", "loca"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.data()) + 12 + 16 * i, 4), order[i]);
    EXPECT_EQ(at32(s, 12 + 16 * static_cast<size_t>(i) + 8) % 4, 0u) << order[i];
  }
  // Copied tables are their source bytes.
  const size_t prep = at32(s, 12 + 16 * 4 + 8);
  EXPECT_EQ(Bytes(s.begin() + static_cast<long>(prep), s.begin() + static_cast<long>(prep) + 5), Bytes(5, 2));
}

TEST(TrueTypeSubset, OverlappingLocaKeepsNoMoreThanGlyf) {
  // Every glyph claims the whole "glyf": a subset of all of them would be
  // the table times the glyph count. No font program instead.
  auto t = plainFontTables(8);
  Bytes loca;
  const uint32_t whole = 0;
  for (int i = 0; i < 9; ++i) put16(loca, i % 2 ? 12u : whole);  // 24 bytes each
  replaceTable(t, sfntTag('l', 'o', 'c', 'a'), loca);
  auto f = parseFont(t);
  UsedGlyphs used;
  for (int g = 0; g < 8; ++g) used.mark(g, 'a' + static_cast<uint32_t>(g));
  EXPECT_TRUE(pdf::buildTrueTypeSubset(*f, used).empty());
  // Only one of them used: fine.
  UsedGlyphs one;
  one.mark(2, 'x');
  EXPECT_FALSE(pdf::buildTrueTypeSubset(*f, one).empty());
}

TEST(TrueTypeSubset, DejaVuSubsetReadsBack) {
  auto f = pdf::parsePdfFontFile([] {
    std::FILE* in = std::fopen(fixtureFont("DejaVuSans.ttf").c_str(), "rb");
    Bytes b;
    if (!in) return b;
    int c;
    while ((c = std::fgetc(in)) != EOF) b.push_back(static_cast<uint8_t>(c));
    std::fclose(in);
    return b;
  }(), 0);
  ASSERT_TRUE(f);
  UsedGlyphs used;
  for (const char32_t c : U"Héllo Ωμέγα") used.mark(pdf::lookupGlyph(*f, c), c);
  const Bytes s = pdf::buildTrueTypeSubset(*f, used);
  ASSERT_FALSE(s.empty());
  EXPECT_LT(s.size(), f->data.size() / 4);
  // No "cmap" in a subset: it is read back as a file that maps nothing.
  EXPECT_FALSE(readBack(s));
}

}  // namespace
}  // namespace zd::test
