// The objects of an embedded font: descriptor values from the font's
// tables, widths, the ToUnicode map, the Type0 font, names and tags.
#include <gtest/gtest.h>
#include <zlib.h>

#include "vector/font_bytes.h"
#include "vector/pdf_embedded_font.h"
#include "vector/pdf_test_support.h"

namespace zd::test {
namespace {

using pdf::UsedGlyphs;

// What writeFont found, sorted by kind. A string stays empty and program stays -1 when no such
// object was written, and tests use that to prove absence. program is an object number, the others
// are texts.
struct Written {
  std::string descriptor, cidFont, type0;
  int32_t program = -1;
  std::string toUnicode;
};

std::string inflated(const pdf::PdfObject& o) {
  if (!o.deflated) return std::string(o.stream.begin(), o.stream.end());
  // uncompress does not grow its output, so the buffer is 4 MiB from the start. n goes in as the
  // capacity and comes back as the real length. A larger stream would fail the Z_OK check.
  std::string out(1 << 22, '\0');
  uLongf n = out.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &n, o.stream.data(), o.stream.size()), Z_OK);
  out.resize(n);
  return out;
}

// Writes the font of tables with the glyphs used into a fresh device and
// picks the objects apart by their first words.
Written writeFont(const std::vector<SfntTable>& tables, const UsedGlyphs& used) {
  auto file = parseFont(tables);
  // The ASSERT macros need a void function, so the failure is recorded here and the early return
  // below keeps the null pointer from being used.
  EXPECT_TRUE(file);
  Written w;
  if (!file) return w;
  PdfDevice d;
  const size_t before = d->objects().size();
  const int32_t type0 = pdf::writeEmbeddedTrueTypeFont(*file, *d, used, 1234);
  // The Type0 font refers to the other objects and is written last, so its number must be the
  // highest one.
  EXPECT_EQ(static_cast<size_t>(type0), d->objects().size() - 1);
  for (size_t n = before; n < d->objects().size(); ++n) {
    const pdf::PdfObject& o = *d->objects()[n];
    // rfind with position 0 tests for a prefix without searching the rest. The ToUnicode stream is
    // known by having no dictionary text of its own, so another stream written without one would
    // be taken for it.
    if (o.dictionary.rfind("/Length1", 0) == 0) w.program = static_cast<int32_t>(n);
    else if (o.dictionary.rfind("/Type/FontDescriptor", 0) == 0) w.descriptor = o.dictionary;
    else if (o.dictionary.rfind("/Type/Font /Subtype/CIDFontType2", 0) == 0) w.cidFont = o.dictionary;
    else if (o.dictionary.rfind("/Type/Font /Subtype/Type0", 0) == 0) w.type0 = o.dictionary;
    else if (o.dictionary.empty() && o.hasStream) w.toUnicode = inflated(o);
  }
  return w;
}

// Glyph 36 standing for 'A' is the smallest useful subset. Later tests give this glyph its own
// width or map.
UsedGlyphs usedA() {
  UsedGlyphs u;
  u.mark(36, 'A');
  return u;
}

TEST(PdfEmbeddedFont, DescriptorFlags) {
  auto regular = plainFontTables(40);
  EXPECT_NE(writeFont(regular, usedA()).descriptor.find("/Flags 32 "), std::string::npos);
  auto italicFixed = plainFontTables(40);
  // Flags 97 is 1 for fixed pitch, 32 for nonsymbolic and 64 for italic. The angle in "post" is
  // 16.16 fixed point, hence the factor of 65536.
  replaceTable(italicFixed, sfntTag('h', 'e', 'a', 'd'), headTable(1000, 0, 0, 0, 0, 2));
  replaceTable(italicFixed, sfntTag('p', 'o', 's', 't'), postTable(-12 * 65536, 1));
  EXPECT_NE(writeFont(italicFixed, usedA()).descriptor.find("/Flags 97 "), std::string::npos);
  auto symbol = plainFontTables(40);
  // Key 0x00030000 is platform 3, encoding 0, the Windows symbol map. Its presence gives flag 4
  // although a Unicode map is there too. In that one 0x41 + 0xFFE3 wraps at 16 bits to 0x24, glyph
  // 36.
  replaceTable(symbol, sfntTag('c', 'm', 'a', 'p'),
               cmapTable({{0x00030000u, format4({{0xFFFF, 0xFFFF, 1, 0}})},
                          {0x00030001u, format4({{0x41, 0x41, 0xFFE3, 0}, {0xFFFF, 0xFFFF, 1, 0}})}}));
  EXPECT_NE(writeFont(symbol, usedA()).descriptor.find("/Flags 4 "), std::string::npos);
}

TEST(PdfEmbeddedFont, DescriptorValuesFromTheTables) {
  auto t = plainFontTables(40);
  // With 2048 units per em, values are scaled by 1000 / 2048 and rounded to nearest: -100 becomes
  // -49, 2000 becomes 977, and the ascent of 1500 becomes 732. The descent of 200 is stored
  // positive and changes sign, giving -98.
  replaceTable(t, sfntTag('h', 'e', 'a', 'd'), headTable(2048, -100, -400, 2000, 1900));
  replaceTable(t, sfntTag('O', 'S', '/', '2'), os2Table(0, 1500, 200, 1400));
  replaceTable(t, sfntTag('p', 'o', 's', 't'), postTable(-12 * 65536));
  const Written w = writeFont(t, usedA());
  EXPECT_NE(w.descriptor.find("/FontBBox[ -49 -195 977 928 ] "), std::string::npos) << w.descriptor;
  EXPECT_NE(w.descriptor.find("/Ascent 732 /Descent -98 /CapHeight 684 /ItalicAngle -12 "),
            std::string::npos) << w.descriptor;
  // Without "post" the caret slope gives the angle; without "OS/2" "hhea"
  // gives ascent and descent; defaults without either.
  auto u = plainFontTables(40);
  // The caret runs 400 across for 2048 up, and atan(400 / 2048) is about 11 degrees, negative
  // because the font leans right. CapHeight falls back to 750.
  replaceTable(u, sfntTag('h', 'h', 'e', 'a'), hheaTable(40, 900, -300, 2048, 400));
  const Written v = writeFont(u, usedA());
  EXPECT_NE(v.descriptor.find("/Ascent 900 /Descent -300 /CapHeight 750 /ItalicAngle -11 "),
            std::string::npos) << v.descriptor;
}

TEST(PdfEmbeddedFont, DescriptorAndType0Endings) {
  const Written w = writeFont(plainFontTables(40), usedA());
  // The expected tail is built from this number, so a font without a program ends the test here.
  ASSERT_GT(w.program, 0);
  const std::string tail = "/StemV 0 /FontFile2 " + std::to_string(w.program) + " 0 R  ";
  EXPECT_EQ(w.descriptor.substr(w.descriptor.size() - tail.size()), tail);
  EXPECT_NE(w.type0.find("/Encoding/Identity-H /DescendantFonts[ "), std::string::npos);
  EXPECT_EQ(w.type0.back(), ' ');
  EXPECT_NE(w.type0.find(" 0 R ] /ToUnicode "), std::string::npos) << w.type0;
  EXPECT_NE(w.cidFont.find("/CIDSystemInfo<</Registry (Adobe)/Ordering (Identity)/Supplement 0>> "),
            std::string::npos);
}

TEST(PdfEmbeddedFont, RestrictedFontsGetNoProgramAndNoTag) {
  const struct {
    // Bit 0x0002 forbids embedding when it stands alone. In 0x0006 and 0x000A a more permissive
    // bit is set beside it and wins, so the font is embedded.
    uint32_t fsType;
    bool embedded;
  } cases[] = {{0x0002, false}, {0x0006, true}, {0x000A, true}, {0x0000, true}, {0x0008, true}};
  for (const auto& c : cases) {
    auto t = plainFontTables(40);
    replaceTable(t, sfntTag('O', 'S', '/', '2'), os2Table(c.fsType));
    const Written w = writeFont(t, usedA());
    EXPECT_EQ(w.program > 0, c.embedded) << c.fsType;
    // The subset tag ends in "+", so finding the sign before the name shows whether a tag was
    // written. A font without a program is not a subset and keeps its plain name.
    const size_t plus = w.descriptor.find("+Test-Plain");
    EXPECT_EQ(plus != std::string::npos, c.embedded) << w.descriptor;
    EXPECT_NE(w.type0.find(c.embedded ? "+Test-Plain " : "/BaseFont /Test-Plain "), std::string::npos);
    if (!c.embedded) {
      EXPECT_EQ(w.descriptor.substr(w.descriptor.size() - 10), "/StemV 0  ");
    }
  }
}

TEST(PdfEmbeddedFont, WidthsOtherThanAThousand) {
  auto t = plainFontTables(40);
  replaceTable(t, sfntTag('h', 'e', 'a', 'd'), headTable(2048));
  // An advance of 2048 is exactly 1000, the default width, and is left out of /W. Glyph 37 is used
  // but has that width, so just glyph 36 is listed: 1139 * 1000 / 2048 rounds to 556.
  std::vector<uint16_t> advances(40, 2048);
  advances[36] = 1139;
  replaceTable(t, sfntTag('h', 'm', 't', 'x'), hmtxTable(advances));
  UsedGlyphs used = usedA();
  used.mark(37, 'B');
  const Written w = writeFont(t, used);
  EXPECT_NE(w.cidFont.find("/W[ 36[556] ] "), std::string::npos) << w.cidFont;
  // Later glyphs take the last long metric.
  replaceTable(t, sfntTag('h', 'h', 'e', 'a'), hheaTable(30));
  auto f = parseFont(t);
  // There are 30 long metrics now, so glyph 39 takes the one of glyph 29: 2048 units, or 1000.
  EXPECT_EQ(pdf::glyphWidth(*f, 39), 1000);
  EXPECT_EQ(pdf::glyphWidth(*f, -1), pdf::kUnknownWidth);
}

TEST(PdfEmbeddedFont, ToUnicodeBlocksAndSurrogates) {
  UsedGlyphs none;
  // Glyph 0 stands for missing characters and gets no mapping. With nothing else used the map is
  // empty, and the Type0 font must then have no /ToUnicode entry.
  none.mark(0, 'x');
  EXPECT_EQ(pdf::toUnicodeMap(none), "");
  const Written w = writeFont(plainFontTables(40), none);
  EXPECT_EQ(w.type0.find("/ToUnicode"), std::string::npos);

  UsedGlyphs many;
  // These 250 glyphs and the two below make 252 entries, split into blocks of 100, 100 and 52
  // because a bfchar block may hold at most 100.
  for (int g = 1; g <= 250; ++g) many.mark(g, 0x100 + static_cast<uint32_t>(g));
  // 0x1F600 - 0x10000 is 0xF600. Its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
  // give DE00. The glyph number 300 is 012C in hex.
  many.mark(300, 0x1F600);
  // Half a surrogate pair is no character, so U+FFFD is written in its place.
  many.mark(301, 0xD800);
  const std::string map = pdf::toUnicodeMap(many);
  const std::string prefix =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo\n"
      "<< /Registry (Adobe)\n/Ordering (UCS)\n/Supplement 0\n>> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n"
      "<0000><FFFF>\nendcodespacerange\n";
  EXPECT_EQ(prefix.size(), 237u);
  EXPECT_EQ(map.compare(0, prefix.size(), prefix), 0);
  EXPECT_NE(map.find("100 beginbfchar\n<0001> <0101>\n"), std::string::npos);
  EXPECT_NE(map.find("<0064> <0164>\nendbfchar\n100 beginbfchar\n<0065> <0165>\n"), std::string::npos);
  EXPECT_NE(map.find("52 beginbfchar\n"), std::string::npos);
  EXPECT_NE(map.find("<012C> <D83DDE00>\n<012D> <FFFD>\nendbfchar\nendcmap\n"), std::string::npos);
  EXPECT_EQ(map.substr(map.size() - 4), "\nend");
}

TEST(PdfEmbeddedFont, NamesAndTags) {
  const struct {
    // Space, "#", the PDF delimiters, control bytes and bytes from 0x7F up are written as "#" and
    // two hex digits. NUL is not allowed in a name even in that form and is dropped. The string
    // holding one needs its length given, or it would end there.
    std::string raw, name;
  } cases[] = {{"Plain-Name", "Plain-Name"},
               {"Two Words", "Two#20Words"},
               {std::string("N\0ul", 4), "Nul"},
               {"a(b)c<d>[e]{f}/g%h#i", "a#28b#29c#3Cd#3E#5Be#5D#7Bf#7D#2Fg#25h#23i"},
               {"\x7F\x80\xFF\t", "#7F#80#FF#09"}};
  for (const auto& c : cases) EXPECT_EQ(pdf::pdfNameText(c.raw), c.name) << c.raw;
  const std::string tag = pdf::subsetTag(99);
  ASSERT_EQ(tag.size(), 7u);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(tag[static_cast<size_t>(i)] >= 'A' && tag[static_cast<size_t>(i)] <= 'Z');
  EXPECT_EQ(tag.back(), '+');
  EXPECT_EQ(pdf::subsetTag(99), tag);
  // The seed follows the key and the glyphs, never a counter.
  UsedGlyphs a = usedA(), b = usedA();
  // Equal sets built separately must give the same seed, otherwise writing one document twice
  // would give different bytes.
  EXPECT_EQ(pdf::subsetTagSeed("K", a), pdf::subsetTagSeed("K", b));
  b.mark(37, 'B');
  EXPECT_NE(pdf::subsetTagSeed("K", a), pdf::subsetTagSeed("K", b));
  EXPECT_NE(pdf::subsetTagSeed("K", a), pdf::subsetTagSeed("L", a));
  // A name of only NUL bytes and no Windows name: "Unknown-Font".
  auto t = plainFontTables(40);
  replaceTable(t, sfntTag('n', 'a', 'm', 'e'), nameTable(std::string("\0\0", 2)));
  EXPECT_NE(writeFont(t, usedA()).type0.find("+Unknown-Font "), std::string::npos);
  // Platform 3, encoding 1 holds big-endian UTF-16, so these six bytes are "W n", and its space is
  // escaped as in any other name.
  replaceTable(t, sfntTag('n', 'a', 'm', 'e'), nameTable(std::string("\0W\0 \0n", 6), 3, 1, 0x409));
  EXPECT_NE(writeFont(t, usedA()).type0.find("+W#20n "), std::string::npos);
}

}  // namespace
}  // namespace zd::test
