// Small TrueType files made table by table for the font reader and subset
// tests: big-endian byte writers, the tables the PDF device reads, and the
// file assembled with the library's sfnt builder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "text/sfnt_builder.h"
#include "vector/truetype_reader.h"

namespace zd::test {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
inline void put32(Bytes& b, uint32_t v) {
  put16(b, v >> 16);
  put16(b, v & 0xFFFF);
}
inline void set16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}

// "head": unitsPerEm, bounding box, macStyle and indexToLocFormat (54 bytes).
inline Bytes headTable(uint32_t unitsPerEm = 1000, int16_t xMin = -50, int16_t yMin = -200,
                       int16_t xMax = 1000, int16_t yMax = 900, uint32_t macStyle = 0,
                       uint32_t locFormat = 0) {
  Bytes b(54, 0);
  set16(b, 0, 1);  // version 1.0
  set16(b, 18, unitsPerEm);
  set16(b, 36, static_cast<uint16_t>(xMin));
  set16(b, 38, static_cast<uint16_t>(yMin));
  set16(b, 40, static_cast<uint16_t>(xMax));
  set16(b, 42, static_cast<uint16_t>(yMax));
  set16(b, 44, macStyle);
  set16(b, 50, locFormat);
  return b;
}

// "hhea" with ascender, descender, caret slope and numberOfHMetrics.
inline Bytes hheaTable(uint32_t metrics, int16_t ascender = 800, int16_t descender = -200,
                       int16_t rise = 1, int16_t run = 0) {
  Bytes b(36, 0);
  set16(b, 0, 1);
  set16(b, 4, static_cast<uint16_t>(ascender));
  set16(b, 6, static_cast<uint16_t>(descender));
  set16(b, 18, static_cast<uint16_t>(rise));
  set16(b, 20, static_cast<uint16_t>(run));
  set16(b, 34, metrics);
  return b;
}

inline Bytes hmtxTable(const std::vector<uint16_t>& advances) {
  Bytes b;
  for (const uint16_t a : advances) {
    put16(b, a);
    put16(b, 0);
  }
  return b;
}

inline Bytes maxpTable(uint32_t glyphs) {
  Bytes b;
  put32(b, 0x00005000);
  put16(b, glyphs);
  return b;
}

// "OS/2" of 96 bytes: fsType, sTypoAscender / Descender, sCapHeight.
inline Bytes os2Table(uint32_t fsType, int16_t typoAscender = 750, int16_t typoDescender = -250,
                      int16_t capHeight = 700, size_t length = 96) {
  Bytes b(96, 0);
  set16(b, 8, fsType);
  set16(b, 68, static_cast<uint16_t>(typoAscender));
  set16(b, 70, static_cast<uint16_t>(typoDescender));
  set16(b, 88, static_cast<uint16_t>(capHeight));
  b.resize(length);
  return b;
}

inline Bytes postTable(int32_t italicAngle16_16, uint32_t fixedPitch = 0) {
  Bytes b(32, 0);
  set16(b, 0, 3);
  b[4] = static_cast<uint8_t>(static_cast<uint32_t>(italicAngle16_16) >> 24);
  b[5] = static_cast<uint8_t>(static_cast<uint32_t>(italicAngle16_16) >> 16);
  b[6] = static_cast<uint8_t>(static_cast<uint32_t>(italicAngle16_16) >> 8);
  b[7] = static_cast<uint8_t>(static_cast<uint32_t>(italicAngle16_16));
  b[12] = static_cast<uint8_t>(fixedPitch >> 24);
  b[15] = static_cast<uint8_t>(fixedPitch);
  return b;
}

// "name" with one PostScript name record of the platform, encoding and
// language given.
inline Bytes nameTable(const std::string& text, uint32_t platform = 1, uint32_t encoding = 0,
                       uint32_t language = 0) {
  Bytes b;
  put16(b, 0);
  put16(b, 1);
  put16(b, 6 + 12);
  put16(b, platform);
  put16(b, encoding);
  put16(b, language);
  put16(b, 6);
  put16(b, static_cast<uint32_t>(text.size()));
  put16(b, 0);
  b.insert(b.end(), text.begin(), text.end());
  return b;
}

// A format 4 segment.
struct Segment {
  uint16_t start, end, delta, rangeOffset;
};

// A format 4 subtable of segments (the caller adds the final 0xFFFF one),
// then the glyph array.
inline Bytes format4(const std::vector<Segment>& segs, const std::vector<uint16_t>& glyphs = {}) {
  Bytes b;
  const auto n = static_cast<uint32_t>(segs.size());
  put16(b, 4);
  put16(b, 16 + 8 * n + 2 * static_cast<uint32_t>(glyphs.size()));
  put16(b, 0);
  put16(b, 2 * n);
  put16(b, 0);
  put16(b, 0);
  put16(b, 0);
  for (const Segment& s : segs) put16(b, s.end);
  put16(b, 0);
  for (const Segment& s : segs) put16(b, s.start);
  for (const Segment& s : segs) put16(b, s.delta);
  for (const Segment& s : segs) put16(b, s.rangeOffset);
  for (const uint16_t g : glyphs) put16(b, g);
  return b;
}

struct Group {
  uint32_t start, end, glyph;
};

inline Bytes format12(const std::vector<Group>& groups) {
  Bytes b;
  put16(b, 12);
  put16(b, 0);
  put32(b, 16 + 12 * static_cast<uint32_t>(groups.size()));
  put32(b, 0);
  put32(b, static_cast<uint32_t>(groups.size()));
  for (const Group& g : groups) {
    put32(b, g.start);
    put32(b, g.end);
    put32(b, g.glyph);
  }
  return b;
}

// A "cmap" of subtables, each under its (platform << 16 | encoding).
inline Bytes cmapTable(const std::vector<std::pair<uint32_t, Bytes>>& subtables) {
  Bytes b;
  put16(b, 0);
  put16(b, static_cast<uint32_t>(subtables.size()));
  uint32_t offset = 4 + 8 * static_cast<uint32_t>(subtables.size());
  for (const auto& [kind, t] : subtables) {
    put32(b, kind);
    put32(b, offset);
    offset += static_cast<uint32_t>(t.size());
  }
  for (const auto& [kind, t] : subtables) b.insert(b.end(), t.begin(), t.end());
  return b;
}

// A simple glyph of n bytes (numberOfContours 1, then filler bytes).
inline Bytes simpleGlyph(size_t n, uint8_t fill) {
  Bytes b(n, fill);
  b[0] = 0, b[1] = 1;
  return b;
}

// A composite glyph of the given components (ARGS_ARE_WORDS off, no scale).
inline Bytes compositeGlyph(const std::vector<uint16_t>& components) {
  Bytes b(10, 0);
  b[0] = 0xFF, b[1] = 0xFF;  // numberOfContours -1
  for (size_t i = 0; i < components.size(); ++i) {
    put16(b, i + 1 < components.size() ? 0x20 : 0);
    put16(b, components[i]);
    put16(b, 0);
  }
  return b;
}

// "glyf" and short "loca" for the glyphs given (index = glyph id).
inline void glyphTables(const std::vector<Bytes>& glyphs, Bytes& glyf, Bytes& loca) {
  glyf.clear();
  loca.clear();
  for (const Bytes& g : glyphs) {
    put16(loca, static_cast<uint32_t>(glyf.size() / 2));
    glyf.insert(glyf.end(), g.begin(), g.end());
    if (glyf.size() % 2) glyf.push_back(0);
  }
  put16(loca, static_cast<uint32_t>(glyf.size() / 2));
}

// A font of n glyphs (glyph i of 4 + 2 * (i % 5) bytes, filled with i),
// mapping 'A' (0x41) to 36 and 'a' to 68 through format 4, the tables
// given replacing the made ones.
inline std::vector<SfntTable> plainFontTables(int glyphs = 100) {
  std::vector<Bytes> outlines;
  for (int i = 0; i < glyphs; ++i)
    outlines.push_back(simpleGlyph(4 + 2 * static_cast<size_t>(i % 5), static_cast<uint8_t>(i)));
  Bytes glyf, loca;
  glyphTables(outlines, glyf, loca);
  const Bytes cmap = cmapTable(
      {{0x00030001u, format4({{0x20, 0x7E, static_cast<uint16_t>(0xFFE3), 0}, {0xFFFF, 0xFFFF, 1, 0}})}});
  std::vector<uint16_t> advances(static_cast<size_t>(glyphs), 500);
  return {{sfntTag('h', 'e', 'a', 'd'), headTable()},
          {sfntTag('h', 'h', 'e', 'a'), hheaTable(static_cast<uint32_t>(glyphs))},
          {sfntTag('m', 'a', 'x', 'p'), maxpTable(static_cast<uint32_t>(glyphs))},
          {sfntTag('h', 'm', 't', 'x'), hmtxTable(advances)},
          {sfntTag('c', 'm', 'a', 'p'), cmap},
          {sfntTag('g', 'l', 'y', 'f'), glyf},
          {sfntTag('l', 'o', 'c', 'a'), loca},
          {sfntTag('n', 'a', 'm', 'e'), nameTable("Test-Plain")}};
}

inline void replaceTable(std::vector<SfntTable>& tables, uint32_t tag, Bytes bytes) {
  for (SfntTable& t : tables)
    if (t.tag == tag) {
      t.bytes = std::move(bytes);
      return;
    }
  tables.push_back({tag, std::move(bytes)});
}

inline std::unique_ptr<pdf::PDFFontFile> parseFont(const std::vector<SfntTable>& tables,
                                                   int32_t index = 0) {
  return pdf::parsePdfFontFile(buildSfnt(tables), index);
}

inline std::string fixtureFont(const char* name) {
  return std::string(ZUDORI_TEST_FIXTURES) + "/fonts/" + name;
}

}  // namespace zd::test
