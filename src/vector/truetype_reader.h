// The TrueType / OpenType reader of the PDF device: one font file loaded
// whole (PDFFontFile) with its table directory, its character-to-glyph map
// and the location of its glyph outlines, and the field readers every other
// piece of font embedding reads it through.
//
// Every field is read big-endian through readU8 / readU16 / readS16 /
// readU32, which answer kMissingField for a field that does not lie wholly
// within the file, so a damaged file never leads a read outside its bytes.
// Offsets are 64-bit here, so that an offset plus a length read from the
// file cannot overflow. Nothing in this file takes a lock or writes PDF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/counted_mutex.h"
#include "text/sfnt_builder.h"

namespace zd::pdf {

// The value of a field that does not lie within the file.
inline constexpr int32_t kMissingField = 0x7FFFFFFF;
// Files outside these sizes are not read.
inline constexpr int64_t kFontFileMinSize = 10;
inline constexpr int64_t kFontFileMaxSize = 100000000;
// At most this many "loca" entries are used: one more than the most glyphs
// a font can have.
inline constexpr int32_t kMaxLocaEntries = 65537;

// A table tag from its four characters: fontTag("glyf").
[[nodiscard]] constexpr uint32_t fontTag(const char (&t)[5]) {
  return sfntTag(t[0], t[1], t[2], t[3]);
}

// One entry of the table directory. The length is cut to the bytes the file
// has: a table never runs past the end of the data.
struct FontTable {
  uint32_t offset = 0;
  uint32_t length = 0;
  uint32_t checksum = 0;
};

// A range of characters above U+FFFF mapped to consecutive glyphs.
struct WideCodeGroup {
  uint32_t start = 0;
  uint32_t end = 0;  // inclusive
  uint32_t glyph = 0;
};

// A font program written for one set of glyphs, as its PDF stream holds it.
struct SubsetProgram {
  std::vector<uint16_t> glyphs;  // the used ids it was made for
  // Shared, so that a document copies the bytes after giving the lock back.
  std::shared_ptr<const std::vector<unsigned char>> stream;
  bool deflated = false;
  int32_t length = 0;  // of the program before deflating
};

// One loaded font file, shared between documents by the PDF font cache and
// reference counted under its lock. Everything is filled while loading and
// only read afterwards, so any number of threads may read one file at once;
// the only thing that changes later is the list of recent font programs,
// which has a lock of its own.
class PDFFontFile {
 public:
  PDFFontFile() { programLock.init(); }
  ~PDFFontFile() { programLock.destroy(); }
  PDFFontFile(const PDFFontFile&) = delete;
  PDFFontFile& operator=(const PDFFontFile&) = delete;

  int32_t references = 1;
  bool symbolic = false;  // "cmap" lists a Windows Symbol (3, 0) record
  std::vector<uint8_t> data;
  // Glyph ids by character code (U+0000 to U+FFFF), 0 where nothing maps;
  // kMissingField where the map's glyph array lay beyond the file.
  std::vector<int32_t> charToGlyph;
  // Characters above U+FFFF, ascending and not overlapping.
  std::vector<WideCodeGroup> wideCodes;
  std::map<uint32_t, FontTable> tables;
  int32_t hmtxOffset = 0;
  int32_t numberOfHMetrics = 0;
  // 2048 without "head"; 1000 when "head" gives a value outside 16 to 16384.
  int32_t unitsPerEm = 2048;
  // Glyph location, set while loading: locaEntries is 0 when the file has
  // no usable "glyf", "head" or "loca", and then every glyph is empty.
  int64_t locaOffset = 0;
  int32_t locaEntries = 0;
  bool shortLoca = false;
  int64_t glyfOffset = 0;
  int64_t glyfEnd = 0;
  // The font programs of the last few subsets, most recent first, so that
  // documents showing the same glyphs (a chart drawn again) skip building
  // and deflating the same program (pdf_embedded_font.cpp). Guarded by
  // programLock, which is taken with no other lock held.
  mutable CountedMutex programLock;
  mutable std::list<SubsetProgram> programs;
};

[[nodiscard]] int32_t readU8(const PDFFontFile& file, int64_t offset);
[[nodiscard]] int32_t readU16(const PDFFontFile& file, int64_t offset);
[[nodiscard]] int32_t readS16(const PDFFontFile& file, int64_t offset);
// The four bytes as a signed 32-bit value.
[[nodiscard]] int32_t readU32(const PDFFontFile& file, int64_t offset);

// The directory entry of tag, or null.
[[nodiscard]] const FontTable* findTable(const PDFFontFile& file, uint32_t tag);
// The entry of tag when the table is present with a non-zero offset.
[[nodiscard]] const FontTable* presentTable(const PDFFontFile& file, uint32_t tag);

// Reads a font file or "@/" resource (regular files of 10 to 100,000,000
// bytes only: FIFOs, directories and devices are refused before they are
// opened) and parses it; null when it cannot be read or maps no character.
// The file has one reference.
[[nodiscard]] PDFFontFile* loadPdfFontFile(const char* name, int32_t faceIndex);
// Parses the bytes of a font file (face faceIndex of a collection); null
// when the file maps no character.
[[nodiscard]] std::unique_ptr<PDFFontFile> parsePdfFontFile(std::vector<uint8_t> data,
                                                            int32_t faceIndex);

// Fills charToGlyph (and wideCodes) from the character-map subtable at the
// absolute offset s: formats 0, 4, 6 and 12. Each code is written at most
// once (a later segment or group wins), so that overlapping segments cost no
// more than the codes they cover. With wideOnly, only characters above
// U+FFFF are taken.
void parseCmapSubtable(PDFFontFile& file, int64_t s, bool wideOnly = false);

// The glyph of a character: charToGlyph below U+10000, the wide groups above.
// 0 where the font maps nothing.
[[nodiscard]] int32_t lookupGlyph(const PDFFontFile& file, uint32_t code);

// The absolute offset of a glyph's outline, -1 when unknown (outside "loca"
// or beyond the file).
[[nodiscard]] int64_t glyphOffset(const PDFFontFile& file, int32_t glyph);
// Whether glyph g has outline bytes: both of its offsets are known and
// start of "glyf" <= off(g) < off(g + 1) <= end of "glyf". Sets the range.
[[nodiscard]] bool glyphRange(const PDFFontFile& file, int32_t glyph, int64_t& start,
                              int64_t& end);

// Adds glyph to set and, for a composite glyph, the glyphs it is built of
// (one level: components of components are not looked at).
void addGlyphWithComponents(const PDFFontFile& file, int32_t glyph, std::set<int32_t>& set);

// The bytes of the first PostScript name record (name id 6) of the platform
// and encoding (platform id in the high 16 bits) and language; empty when
// there is none.
[[nodiscard]] std::string findFontName(const PDFFontFile& file, uint32_t platformEncoding,
                                       int32_t language);

}  // namespace zd::pdf
