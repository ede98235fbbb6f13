// The font reader: field reads at the end of the data, character-map
// formats, collections, glyph location and components, PostScript names,
// and damaged or hostile files (which must load in bounded time or not at
// all).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "core/resources.h"
#include "vector/font_bytes.h"
#include "vector/truetype_reader.h"

namespace zd::test {
namespace {

using pdf::kMissingField;
using pdf::PDFFontFile;

// A file whose bytes are one character-map subtable, read from offset 0.
std::unique_ptr<PDFFontFile> subtableOnly(const Bytes& subtable) {
  auto file = std::make_unique<PDFFontFile>();
  file->data = subtable;
  pdf::parseCmapSubtable(*file, 0);
  return file;
}

TEST(TrueTypeReader, FieldsReadUpToTheLastByte) {
  PDFFontFile f;
  f.data = {0x12, 0x34, 0x56, 0x78, 0xFF, 0xFE};
  EXPECT_EQ(pdf::readU16(f, 4), 0xFFFE);
  EXPECT_EQ(pdf::readS16(f, 4), -2);
  EXPECT_EQ(pdf::readU32(f, 2), 0x5678FFFE);
  EXPECT_EQ(pdf::readU8(f, 5), 0xFE);
  EXPECT_EQ(pdf::readU16(f, 5), kMissingField);
  EXPECT_EQ(pdf::readS16(f, 5), kMissingField);
  EXPECT_EQ(pdf::readU32(f, 3), kMissingField);
  EXPECT_EQ(pdf::readU8(f, 6), kMissingField);
  EXPECT_EQ(pdf::readU8(f, -1), kMissingField);
  EXPECT_EQ(pdf::readU32(f, INT64_MAX - 2), kMissingField);
}

TEST(TrueTypeReader, Format4Segments) {
  // 0x20-0x7E with idDelta -29: 'A' is glyph 36; the final segment leaves
  // 0xFFFF unmapped.
  auto f = subtableOnly(format4({{0x20, 0x7E, 0xFFE3, 0}, {0xFFFF, 0xFFFF, 1, 0}}));
  EXPECT_EQ(f->charToGlyph[0x41], 36);
  EXPECT_EQ(f->charToGlyph[0x20], 3);
  EXPECT_EQ(f->charToGlyph[0x7F], 0);
  EXPECT_EQ(f->charToGlyph[0xFFFF], 0);
  // idRangeOffset: the glyph array holds 10 and 0; delta 5 gives 15, 0 stays.
  // The offset counts from the segment's own idRangeOffset field: with two
  // segments it is 2 * 2 bytes away from the array for the first one.
  auto g = subtableOnly(format4({{0x30, 0x31, 5, 4}, {0xFFFF, 0xFFFF, 1, 0}}, {10, 0}));
  EXPECT_EQ(g->charToGlyph[0x30], 15);
  EXPECT_EQ(g->charToGlyph[0x31], 0);
}

TEST(TrueTypeReader, Format12Format0AndFormat6) {
  auto f = subtableOnly(format12({{0x30, 0x39, 100}, {0x1F600, 0x1F601, 200}}));
  EXPECT_EQ(f->charToGlyph[0x30], 100);
  EXPECT_EQ(f->charToGlyph[0x39], 109);
  EXPECT_EQ(f->charToGlyph[0x3A], 0);
  // Above U+FFFF only through the wide groups, never by the low 16 bits.
  EXPECT_EQ(f->charToGlyph[0xF600], 0);
  EXPECT_EQ(pdf::lookupGlyph(*f, 0x1F601), 201);
  EXPECT_EQ(pdf::lookupGlyph(*f, 0x2F600), 0);
  EXPECT_EQ(pdf::lookupGlyph(*f, 0x10030), 0);

  Bytes zero = {0, 0, 0, 0, 0, 0};
  for (int c = 0; c < 256; ++c) zero.push_back(static_cast<uint8_t>(255 - c));
  auto z = subtableOnly(zero);
  EXPECT_EQ(z->charToGlyph[0], 255);
  EXPECT_EQ(z->charToGlyph[255], 0);
  EXPECT_EQ(z->charToGlyph[0x41], 255 - 0x41);
  EXPECT_EQ(z->charToGlyph[256], 0);

  Bytes six;
  put16(six, 6), put16(six, 0), put16(six, 0), put16(six, 0x41), put16(six, 3);
  put16(six, 7), put16(six, 8);  // the third entry lies beyond the data
  auto s = subtableOnly(six);
  EXPECT_EQ(s->charToGlyph[0x41], 7);
  EXPECT_EQ(s->charToGlyph[0x42], 8);
  EXPECT_EQ(s->charToGlyph[0x43], kMissingField);
}

TEST(TrueTypeReader, OverlappingGroupsWriteEachCodeOnce) {
  // A million groups over the whole range: without the skip over codes
  // already written this would be 65 billion writes.
  std::vector<Group> groups(1000000, Group{0, 0xFFFFFF, 1});
  groups.back() = {0, 0x10FFFF, 7};
  auto f = subtableOnly(format12(groups));
  // The last group wins, as a plain walk would leave it.
  EXPECT_EQ(f->charToGlyph[0], 7);
  EXPECT_EQ(f->charToGlyph[0x41], 7 + 0x41);
  EXPECT_EQ(pdf::lookupGlyph(*f, 0x10000), 0);  // 7 + 0x10000 is no glyph id
  ASSERT_EQ(f->wideCodes.size(), 1u);
  // 32767 segments each over the whole range.
  std::vector<Segment> segs(32766, Segment{0, 0xFFFE, 1, 0});
  segs.push_back({0xFFFF, 0xFFFF, 1, 0});
  auto g = subtableOnly(format4(segs));
  EXPECT_EQ(g->charToGlyph[0x41], 0x42);
}

TEST(TrueTypeReader, CollectionsPickTheirFace) {
  // Three fonts, each mapping 'A' to a different glyph.
  std::vector<Bytes> fonts;
  for (uint16_t k = 0; k < 3; ++k) {
    auto t = plainFontTables(10);
    replaceTable(t, sfntTag('c', 'm', 'a', 'p'),
                 cmapTable({{0x00030001u, format4({{0x41, 0x41, static_cast<uint16_t>(k + 1 - 0x41), 0},
                                                   {0xFFFF, 0xFFFF, 1, 0}})}}));
    fonts.push_back(buildSfnt(t));
  }
  Bytes ttc = {'t', 't', 'c', 'f', 0, 1, 0, 0};
  put32(ttc, 3);
  uint32_t at = 12 + 12;
  for (const Bytes& f : fonts) {
    put32(ttc, at);
    at += static_cast<uint32_t>(f.size());
  }
  // Each font's table offsets count from the collection's start.
  for (const Bytes& f : fonts) {
    Bytes moved = f;
    const uint32_t base = static_cast<uint32_t>(ttc.size());
    const uint32_t n = static_cast<uint32_t>(f[4] << 8 | f[5]);
    for (uint32_t i = 0; i < n; ++i) {
      const size_t o = 12 + 16 * i + 8;
      const uint32_t v = static_cast<uint32_t>(f[o] << 24 | f[o + 1] << 16 | f[o + 2] << 8 | f[o + 3]) + base;
      moved[o] = static_cast<uint8_t>(v >> 24), moved[o + 1] = static_cast<uint8_t>(v >> 16);
      moved[o + 2] = static_cast<uint8_t>(v >> 8), moved[o + 3] = static_cast<uint8_t>(v);
    }
    ttc.insert(ttc.end(), moved.begin(), moved.end());
  }
  const struct {
    int32_t index, glyph;
  } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {-1, 1}, {1000000, 1}};
  for (const auto& c : cases) {
    auto f = pdf::parsePdfFontFile(ttc, c.index);
    ASSERT_TRUE(f) << c.index;
    EXPECT_EQ(f->charToGlyph[0x41], c.glyph) << c.index;
  }
}

TEST(TrueTypeReader, GlyphLocationAndComponents) {
  std::vector<Bytes> outlines(50, Bytes{});
  outlines[0] = simpleGlyph(12, 1);
  outlines[7] = simpleGlyph(8, 7);
  outlines[12] = compositeGlyph({7});
  outlines[40] = simpleGlyph(6, 40);
  outlines[41] = compositeGlyph({12, 40});
  Bytes glyf, loca;
  glyphTables(outlines, glyf, loca);
  auto t = plainFontTables(50);
  replaceTable(t, sfntTag('g', 'l', 'y', 'f'), glyf);
  replaceTable(t, sfntTag('l', 'o', 'c', 'a'), loca);
  auto f = parseFont(t);
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->shortLoca);
  EXPECT_EQ(f->locaEntries, 51);
  int64_t a = 0, b = 0;
  ASSERT_TRUE(pdf::glyphRange(*f, 7, a, b));
  EXPECT_EQ(a, f->glyfOffset + 12);
  EXPECT_EQ(b - a, 8);
  EXPECT_FALSE(pdf::glyphRange(*f, 8, a, b));   // empty slot
  EXPECT_FALSE(pdf::glyphRange(*f, 50, a, b));  // past the last entry
  std::set<int32_t> set;
  pdf::addGlyphWithComponents(*f, 41, set);
  EXPECT_EQ(set, (std::set<int32_t>{12, 40, 41}));
  pdf::addGlyphWithComponents(*f, 12, set);
  EXPECT_EQ(set, (std::set<int32_t>{7, 12, 40, 41}));
}

TEST(TrueTypeReader, DamagedLocaGivesEmptyGlyphs) {
  auto t = plainFontTables(6);
  Bytes loca;
  // Glyph 0 fine, 1 descending, 2 past the end of "glyf", 3 a huge long
  // entry would overflow 32 bits: every one but 0 is empty.
  for (const uint32_t v : {0u, 4u, 2u, 6u, 0x7FFFu, 0xFFFFu, 0xFFFFu}) put16(loca, v);
  replaceTable(t, sfntTag('l', 'o', 'c', 'a'), loca);
  auto f = parseFont(t);
  ASSERT_TRUE(f);
  int64_t a = 0, b = 0;
  EXPECT_TRUE(pdf::glyphRange(*f, 0, a, b));
  EXPECT_FALSE(pdf::glyphRange(*f, 1, a, b));
  EXPECT_FALSE(pdf::glyphRange(*f, 3, a, b));
  EXPECT_FALSE(pdf::glyphRange(*f, 4, a, b));
  // Long entries: the missing marker is never taken for an offset.
  replaceTable(t, sfntTag('h', 'e', 'a', 'd'), headTable(1000, 0, 0, 0, 0, 0, 1));
  Bytes longLoca;
  for (const uint32_t v : {0u, 8u, 0xFFFFFFF0u, 0x7FFFFFFFu}) put32(longLoca, v);
  replaceTable(t, sfntTag('l', 'o', 'c', 'a'), longLoca);
  auto g = parseFont(t);
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->shortLoca);
  EXPECT_TRUE(pdf::glyphRange(*g, 0, a, b));
  EXPECT_FALSE(pdf::glyphRange(*g, 1, a, b));
  EXPECT_FALSE(pdf::glyphRange(*g, 2, a, b));
  // More entries than any font has are not used.
  Bytes big(2 * 70000, 0);
  replaceTable(t, sfntTag('h', 'e', 'a', 'd'), headTable());
  replaceTable(t, sfntTag('l', 'o', 'c', 'a'), big);
  auto h = parseFont(t);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->locaEntries, pdf::kMaxLocaEntries);
}

TEST(TrueTypeReader, TablesPastTheEndAreCut) {
  auto t = plainFontTables(10);
  replaceTable(t, sfntTag('p', 'r', 'e', 'p'), Bytes(40, 0xB0));
  Bytes bytes = buildSfnt(t);
  // The last table in the file is "prep"; its length now claims 1 MB.
  const uint32_t n = static_cast<uint32_t>(bytes[4] << 8 | bytes[5]);
  for (uint32_t i = 0; i < n; ++i) {
    const size_t r = 12 + 16 * i;
    if (bytes[r] == 'p' && bytes[r + 1] == 'r') set16(bytes, r + 12, 0x0010);
  }
  auto f = pdf::parsePdfFontFile(bytes, 0);
  ASSERT_TRUE(f);
  const pdf::FontTable* prep = pdf::findTable(*f, pdf::fontTag("prep"));
  ASSERT_TRUE(prep);
  EXPECT_EQ(static_cast<size_t>(prep->offset) + prep->length, bytes.size());
  // Every prefix of the file loads or fails without reading past it.
  for (size_t cut = 0; cut < bytes.size(); cut += 7) {
    auto g = pdf::parsePdfFontFile(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut)), 0);
    if (!g) continue;
    for (const auto& [tag, table] : g->tables) EXPECT_LE(table.offset + table.length, cut);
  }
}

TEST(TrueTypeReader, UnitsPerEmOutsideItsRangeIsAThousand) {
  const struct {
    uint32_t units;
    int32_t expected;
  } cases[] = {{0, 1000}, {15, 1000}, {16, 16}, {2048, 2048}, {16384, 16384}, {16385, 1000}};
  for (const auto& c : cases) {
    auto t = plainFontTables(5);
    replaceTable(t, sfntTag('h', 'e', 'a', 'd'), headTable(c.units));
    auto f = parseFont(t);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->unitsPerEm, c.expected) << c.units;
  }
  // Without "head": 2048.
  auto t = plainFontTables(5);
  t.erase(t.begin());
  auto f = parseFont(t);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->unitsPerEm, 2048);
}

TEST(TrueTypeReader, PostScriptNames) {
  auto t = plainFontTables(5);
  replaceTable(t, sfntTag('n', 'a', 'm', 'e'), nameTable("Twelve-Bytes"));
  auto f = parseFont(t);
  ASSERT_TRUE(f);
  EXPECT_EQ(pdf::findFontName(*f, 0x00010000u, 0), "Twelve-Bytes");
  EXPECT_EQ(pdf::findFontName(*f, 0x00030001u, 0x409), "");
  replaceTable(t, sfntTag('n', 'a', 'm', 'e'), nameTable(std::string("\0W\0i\0n", 6), 3, 1, 0x409));
  auto g = parseFont(t);
  EXPECT_EQ(pdf::findFontName(*g, 0x00010000u, 0), "");
  EXPECT_EQ(pdf::findFontName(*g, 0x00030001u, 0x409), std::string("\0W\0i\0n", 6));
}

TEST(TrueTypeReader, UnusableFilesAreRefused) {
  auto t = plainFontTables(5);
  // No character mapped.
  replaceTable(t, sfntTag('c', 'm', 'a', 'p'), cmapTable({{0x00030000u, format4({{0xFFFF, 0xFFFF, 1, 0}})}}));
  EXPECT_FALSE(parseFont(t));
  Bytes bad = buildSfnt(plainFontTables(5));
  bad[0] = 9;  // unknown version
  EXPECT_FALSE(pdf::parsePdfFontFile(bad, 0));
  EXPECT_FALSE(pdf::parsePdfFontFile({}, 0));
  EXPECT_FALSE(pdf::loadPdfFontFile("", 0));
  EXPECT_FALSE(pdf::loadPdfFontFile("/no/such/font.ttf", 0));
}

TEST(TrueTypeReader, FifosAndDirectoriesAreNeverOpened) {
  const std::string dir = std::string(ZUDORI_TEST_OUTPUT) + "/TrueTypeReader.Fifo";
  std::filesystem::create_directories(dir);
  const std::string fifo = dir + "/font.ttf";
  ::unlink(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading would block this thread until a writer came.
  EXPECT_FALSE(pdf::loadPdfFontFile(fifo.c_str(), 0));
  EXPECT_FALSE(pdf::loadPdfFontFile(dir.c_str(), 0));
  ::unlink(fifo.c_str());
}

TEST(TrueTypeReader, ResourcesAndFixtureFonts) {
  const Bytes font = buildSfnt(plainFontTables(20));
  setResource("truetype_reader_test.ttf", ByteBlock(static_cast<int32_t>(font.size()),
                                                     reinterpret_cast<const char*>(font.data())));
  PDFFontFile* f = pdf::loadPdfFontFile("@/truetype_reader_test.ttf", 0);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->charToGlyph['A'], 36);
  delete f;
  setResource("truetype_reader_test.ttf", ByteBlock());
  EXPECT_FALSE(pdf::loadPdfFontFile("@/truetype_reader_test.ttf", 0));

  PDFFontFile* dejavu = pdf::loadPdfFontFile(fixtureFont("DejaVuSans.ttf").c_str(), 0);
  ASSERT_TRUE(dejavu);
  EXPECT_EQ(dejavu->unitsPerEm, 2048);
  EXPECT_GT(dejavu->locaEntries, 5000);
  EXPECT_EQ(dejavu->charToGlyph['A'], 36);
  EXPECT_NE(dejavu->charToGlyph[0x03A9], 0);  // Greek capital omega
  EXPECT_FALSE(dejavu->symbolic);
  delete dejavu;
}

}  // namespace
}  // namespace zd::test
