/*
 * Text drawn in a loaded font leaves glyph ids in the content, and the ids and characters used are
 * collected until the font's objects are written. writeGlyph maps a character and marks it in the
 * used set; writeFontObject, which has to come after the last glyph, turns that set into a subset
 * program, a width list, a tag and a map back to Unicode. Measurements come from the file's
 * tables, scaled to thousandths of the em. Finished programs are kept with the font file under its
 * own lock, since one file can serve several documents and threads.
 */
#include "vector/pdf_embedded_font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/isaac_random.h"
#include "vector/pdf_font_cache.h"

namespace zd::pdf {

namespace {

// The CMap format allows at most 100 entries in one beginbfchar block, so 250 glyphs are written
// as blocks of 100, 100 and 50.
constexpr int32_t kEntriesPerBlock = 100;

// "%d " of v after text.
void appendNumber(std::string& out, const char* text, int64_t v) {
  out.append(text);
  appendInt(out, v);
  out.push_back(' ');
}

// At least four upper-case hexadecimal digits.
void appendHex4(std::string& out, uint32_t v) {
  char text[16];
  const int n = std::snprintf(text, sizeof text, "%04X", v);
  out.append(text, static_cast<size_t>(n));
}

// The values a descriptor takes from the file's tables.
struct FontMetrics {
  int32_t unitsPerEm = 2048;
  // These values stand when a table or field is absent. The lengths are already in thousandths of
  // the em, so they do not pass through scaled.
  int32_t bbox[4] = {0, -200, 1000, 1000};
  int32_t ascent = 1000;
  int32_t descent = -200;
  int32_t capHeight = 750;
  int32_t italicAngle = 0;
  bool italic = false;
  bool fixedPitch = false;
  bool embeddable = true;
};

// Font units to thousandths of the em, rounded to the nearest with halves going up. With 2048
// units per em, 1434 gives 700 and -434 gives -212; floor keeps the rounding the same on both
// sides of zero, where a cast would cut towards zero.
int32_t scaled(int32_t v, int32_t unitsPerEm) {
  return static_cast<int32_t>(std::floor(v * 1000.0 / unitsPerEm + 0.5));
}

FontMetrics fontMetrics(const PDFFontFile& file) {
  FontMetrics m;
  m.unitsPerEm = file.unitsPerEm;
  // Stores a field only when it could be read, so a truncated table leaves the default in place.
  const auto field = [&](int64_t at, int32_t& into) {
    const int32_t v = readS16(file, at);
    if (v != kMissingField) into = scaled(v, m.unitsPerEm);
  };
  const FontTable* head = presentTable(file, fontTag("head"));
  const FontTable* hhea = presentTable(file, fontTag("hhea"));
  const FontTable* os2 = presentTable(file, fontTag("OS/2"));
  const FontTable* post = presentTable(file, fontTag("post"));
  if (head) {
    for (int i = 0; i < 4; ++i) field(static_cast<int64_t>(head->offset) + 36 + 2 * i, m.bbox[i]);
    const int32_t style = readU8(file, static_cast<int64_t>(head->offset) + 45);
    m.italic = style != kMissingField && (style & 2) != 0;
  }
  // The typographic ascender and descender end at byte 72 of OS/2, hence the length test; a
  // shorter or absent table hands over to hhea.
  if (os2 && os2->length >= 72) {
    field(static_cast<int64_t>(os2->offset) + 68, m.ascent);
    field(static_cast<int64_t>(os2->offset) + 70, m.descent);
  } else if (hhea) {
    field(static_cast<int64_t>(hhea->offset) + 4, m.ascent);
    field(static_cast<int64_t>(hhea->offset) + 6, m.descent);
  }
  if (m.descent > 0) m.descent = -m.descent;
  if (os2 && os2->length >= 90) field(static_cast<int64_t>(os2->offset) + 88, m.capHeight);
  if (post) {
    // The angle is 16.16 fixed point, counter-clockwise from the vertical: -786432 / 65536 gives
    // -12 degrees.
    const int32_t angle = readU32(file, static_cast<int64_t>(post->offset) + 4);
    if (angle != kMissingField) m.italicAngle = static_cast<int32_t>(std::floor(angle / 65536.0 + 0.5));
    const int32_t fixed = readU32(file, static_cast<int64_t>(post->offset) + 12);
    m.fixedPitch = fixed != 0 && fixed != kMissingField;
  } else if (hhea) {
    // Without post the slant comes from the caret slope. A rise of 1000 and a run of 213 lean
    // right by 12 degrees, which the descriptor's counter-clockwise angle expresses as -12.
    const int32_t rise = readS16(file, static_cast<int64_t>(hhea->offset) + 18);
    const int32_t run = readS16(file, static_cast<int64_t>(hhea->offset) + 20);
    if (rise != kMissingField && run != kMissingField)
      m.italicAngle = -static_cast<int32_t>(
          std::floor(std::atan2(run, rise) * 180 / 3.14159265358979 + 0.5));
  }
  if (os2) {
    const int32_t type = readU8(file, static_cast<int64_t>(os2->offset) + 9);
    // Of the licence bits only 0x02 standing alone forbids embedding; a second bit beside it, as
    // in 0x06, permits it, and so does a field that cannot be read.
    m.embeddable = type == kMissingField || (type & 0x0E) != 0x02;
  }
  return m;
}

// The PostScript name: the Macintosh record's bytes, else the low bytes of
// the Windows record's UTF-16 characters, else "Unknown-Font".
std::string fontName(const PDFFontFile& file) {
  std::string name = pdfNameText(findFontName(file, 0x00010000u, 0));
  if (name.empty()) {
    const std::string wide = findFontName(file, 0x00030001u, 0x409);
    std::string low;
    // The wide characters are big-endian, so their low bytes sit at odd positions: 00 41 00 42
    // gives "AB".
    for (size_t i = 1; i < wide.size(); i += 2) low.push_back(wide[i]);
    name = pdfNameText(low);
  }
  return name.empty() ? "Unknown-Font" : name;
}

void appendUnicode(std::string& out, int32_t code) {
  char text[16];
  int n;
  if (code > 0xFFFF) {
    // U+1F600 leaves 0xF600 after the subtraction; its upper ten bits give D83D and its lower ten
    // DE00.
    const int32_t v = code - 0x10000;
    n = std::snprintf(text, sizeof text, "<%04X%04X>", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
  } else {
    // A lone surrogate stands for no character.
    if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
    n = std::snprintf(text, sizeof text, "<%04X>", code);
  }
  out.append(text, static_cast<size_t>(n));
}

// Recent programs kept per file, and the largest program kept.
constexpr size_t kKeptPrograms = 4;
constexpr size_t kKeptProgramBytes = 4 << 20;

// Adds the subset font program of the used glyphs (FontFile2 for TrueType
// outlines, a CID-keyed CFF FontFile3 otherwise) and answers its object
// number, -1 when no program can be made. A program made for the same
// glyphs by an earlier document of any thread is taken from the file's
// list instead of being built and deflated again.
int32_t addFontProgram(const PDFFontFile& file, DrawPDFImpl& device, const UsedGlyphs& used,
                       bool cff) {
  const std::vector<uint16_t>& glyphs = used.ids();
  const char* subtype = "/Subtype/CIDFontType0C ";
  SubsetProgram kept;
  {
    // The lock covers only the search. The copy in kept shares ownership of the stream, so it
    // stays valid if another thread drops the entry before it is written.
    CountedLock hold(file.programLock);
    for (auto it = file.programs.begin(); it != file.programs.end(); ++it) {
      if (it->glyphs != glyphs) continue;
      // Moving the hit to the front keeps the list in order of last use, so pop_back below drops
      // the program unused for longest.
      file.programs.splice(file.programs.begin(), file.programs, it);
      kept = *it;
      break;
    }
  }
  if (kept.stream) {
    std::string d = cff ? subtype : "";
    // /Length1 is the size before compression. It is stored with the program because the kept
    // stream may be deflated and no longer shows it.
    if (!cff) appendNumber(d, "/Length1 ", kept.length);
    return device.addPdfStreamObject(d.c_str(), *kept.stream, kept.deflated);
  }
  // Built without the lock, so that other threads are not held up. Two threads may then build the
  // same program, which costs only repeated work and a second list entry.
  const std::vector<uint8_t> font = cff ? buildCidKeyedCff(file, used) : buildTrueTypeSubset(file, used);
  if (font.empty()) return -1;
  std::string d = cff ? subtype : "";
  if (!cff) appendNumber(d, "/Length1 ", static_cast<int64_t>(font.size()));
  const int32_t n = device.addPdfObject(d.c_str(), static_cast<int32_t>(font.size()), font.data());
  const PdfObject& o = *device.root().objects()[static_cast<size_t>(n)];
  if (o.stream.size() <= kKeptProgramBytes) {
    auto stream = std::make_shared<const std::vector<unsigned char>>(o.stream);
    CountedLock hold(file.programLock);
    file.programs.push_front({glyphs, std::move(stream), o.deflated, static_cast<int32_t>(font.size())});
    if (file.programs.size() > kKeptPrograms) file.programs.pop_back();
  }
  return n;
}

}  // namespace

// PDFTTFFont --------------------------------------------------------------------------------------

PDFTTFFont::PDFTTFFont(int32_t number, int32_t styleFlags, std::string key, PDFFontFile* file)
    : file_(file), number_(number), style_(styleFlags), key_(std::move(key)) {}

PDFTTFFont::~PDFTTFFont() { releasePdfFontFile(file_); }

int32_t PDFTTFFont::writeGlyph(std::string& out, uint32_t code) {
  static const char kHex[] = "0123456789ABCDEF";
  const int32_t g = lookupGlyph(*file_, code);
  // A character without a usable glyph is not marked, so it adds nothing to the subset or the
  // Unicode map.
  if (g < 0 || g >= UsedGlyphs::kGlyphCount) {
    out.append("0000");
    return 0;
  }
  used_.mark(g, code);
  // High digit first: glyph 300 is 0x012C and is written "012C", the two-byte code Identity-H
  // expects.
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(g >> shift) & 0xF]);
  return g;
}

int32_t PDFTTFFont::getGlyphWidth(int32_t glyph) const { return glyphWidth(*file_, glyph); }

int32_t PDFTTFFont::writeFontObject(DrawPDFImpl& device) {
  // Reads used_ as it stands now; glyphs first written afterwards would be in neither the subset
  // nor the widths.
  return writeEmbeddedTrueTypeFont(*file_, device, used_, subsetTagSeed(key_, used_));
}

int32_t glyphWidth(const PDFFontFile& file, int32_t g) {
  if (file.numberOfHMetrics < 1 || g < 0) return kUnknownWidth;
  // hmtx stores four bytes per long metric, and the glyphs after the last share its advance: with
  // 3 metrics, glyph 10 reads entry 2, at byte 8.
  const int32_t index = g < file.numberOfHMetrics ? g : file.numberOfHMetrics - 1;
  const int32_t advance = readU16(file, file.hmtxOffset + 4 * static_cast<int64_t>(index));
  if (advance == kMissingField) return kUnknownWidth;
  return scaled(advance, file.unitsPerEm);
}

// Names, tags and the character map -----------------------------------------------------------

std::string pdfNameText(const std::string& raw) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : raw) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 0) continue;
    // A blank is 32 and so falls outside the plain range: "A B" becomes "A#20B".
    const bool plain = c >= 33 && c <= 126 && !std::strchr("()<>[]{}/%#", c);
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('#');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

std::string subsetTag(uint32_t seed) {
  IsaacRandom random(seed);
  std::string tag;
  for (int i = 0; i < 6; ++i) tag.push_back(static_cast<char>('A' + random.next() % 26));
  tag.push_back('+');
  return tag;
}

uint32_t subsetTagSeed(const std::string& key, const UsedGlyphs& used) {
  // FNV-1a over the key's bytes, then each used glyph id and its character.
  uint32_t h = 2166136261u;
  const auto mix = [&h](uint32_t byte) {
    h ^= byte & 0xFF;
    h *= 16777619u;
  };
  for (const char c : key) mix(static_cast<unsigned char>(c));
  for (const uint16_t g : used.ids()) {
    const auto code = static_cast<uint32_t>(used.code(g));
    for (int shift = 8; shift >= 0; shift -= 8) mix(g >> shift);
    for (int shift = 24; shift >= 0; shift -= 8) mix(code >> shift);
  }
  return h;
}

std::string toUnicodeMap(const UsedGlyphs& used) {
  // Glyph 0 stands for missing characters, so it has no character to map back to.
  std::vector<uint16_t> glyphs;
  for (const uint16_t g : used.ids())
    if (g >= 1) glyphs.push_back(g);
  if (glyphs.empty()) return {};
  std::string s;
  s.reserve(8000);
  s.append(
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo\n"
      "<< /Registry (Adobe)\n/Ordering (UCS)\n/Supplement 0\n>> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n"
      "<0000><FFFF>\nendcodespacerange\n");
  for (size_t first = 0; first < glyphs.size(); first += kEntriesPerBlock) {
    const size_t last = std::min(glyphs.size(), first + kEntriesPerBlock);
    appendInt(s, static_cast<int64_t>(last - first));
    s.append(" beginbfchar\n");
    for (size_t i = first; i < last; ++i) {
      s.push_back('<');
      appendHex4(s, glyphs[i]);
      s.append("> ");
      appendUnicode(s, used.code(glyphs[i]));
      s.push_back('\n');
    }
    s.append("endbfchar\n");
  }
  s.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend");
  return s;
}

// The objects -------------------------------------------------------------------------------------

int32_t writeEmbeddedTrueTypeFont(const PDFFontFile& file, DrawPDFImpl& device,
                                  const UsedGlyphs& used, uint32_t tagSeed) {
  const FontMetrics m = fontMetrics(file);
  // glyf wins when a file has both kinds of outline. The choice also decides the program's key in
  // the descriptor and the CID font's subtype, which must agree.
  const bool glyf = presentTable(file, fontTag("glyf")) != nullptr;
  const bool cff = !glyf && presentTable(file, fontTag("CFF ")) != nullptr;

  std::string d;
  // -1 leaves the font unembedded: no font file entry and no tag, and a viewer picks a substitute
  // by the plain name.
  int32_t program = -1;
  if (m.embeddable && !file.tables.empty() && (glyf || cff))
    program = addFontProgram(file, device, used, cff);
  std::string name = fontName(file);
  if (program >= 0) name = subsetTag(tagSeed) + name;

  d = "/Type/FontDescriptor /FontName /" + name + " /Flags ";
  // Bit values of the descriptor flags: 4 symbolic, 32 nonsymbolic, 64 italic, 1 fixed pitch. A
  // nonsymbolic italic font of fixed pitch gets 97.
  appendNumber(d, "", (file.symbolic ? 4 : 32) + (m.italic ? 64 : 0) + (m.fixedPitch ? 1 : 0));
  d.append("/FontBBox[ ");
  for (const int32_t v : m.bbox) appendNumber(d, "", v);
  appendNumber(d, "] /Ascent ", m.ascent);
  appendNumber(d, "/Descent ", m.descent);
  appendNumber(d, "/CapHeight ", m.capHeight);
  appendNumber(d, "/ItalicAngle ", m.italicAngle);
  d.append("/StemV 0 ");
  if (program >= 0) {
    appendNumber(d, cff ? "/FontFile3 " : "/FontFile2 ", program);
    d.append("0 R ");
  }
  d.push_back(' ');
  // References need object numbers, so the objects are made from the inside out: descriptor, CID
  // font, Unicode map, then the Type0 font.
  const int32_t descriptor = device.addPdfObject(d.c_str(), 0, nullptr);

  d = cff ? "/Type/Font /Subtype/CIDFontType0 /BaseFont /" : "/Type/Font /Subtype/CIDFontType2 /BaseFont /";
  d.append(name);
  appendNumber(d, " /FontDescriptor ", descriptor);
  d.append("0 R ");
  d.append("/CIDSystemInfo<</Registry (Adobe)/Ordering (Identity)/Supplement 0>> ");
  if (presentTable(file, fontTag("hmtx")) && presentTable(file, fontTag("hhea"))) {
    d.append("/W[ ");
    for (const uint16_t g : used.ids()) {
      const int32_t w = glyphWidth(file, g);
      // 1000 is the default width of a CID font without /DW, so such glyphs need no entry. The
      // others are written singly, such as 36[722].
      if (w == 1000 || w == kUnknownWidth) continue;
      appendInt(d, g);
      d.push_back('[');
      appendInt(d, w);
      d.append("] ");
    }
    d.append("] ");
  }
  const int32_t cidFont = device.addPdfObject(d.c_str(), 0, nullptr);

  int32_t toUnicode = -1;
  const std::string map = toUnicodeMap(used);
  if (!map.empty())
    toUnicode = device.addPdfObject(nullptr, static_cast<int32_t>(map.size()),
                                    reinterpret_cast<const unsigned char*>(map.data()));

  d = "/Type/Font /Subtype/Type0 /BaseFont /" + name + " /Encoding/Identity-H /DescendantFonts[ ";
  appendNumber(d, "", cidFont);
  d.append("0 R ] ");
  if (toUnicode >= 0) {
    appendNumber(d, "/ToUnicode ", toUnicode);
    d.append("0 R ");
  }
  return device.addPdfObject(d.c_str(), 0, nullptr);
}

}  // namespace zd::pdf
