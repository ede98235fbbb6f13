/*
 * Reads a TrueType or OpenType font from memory into a PDFFontFile and answers questions about its
 * glyphs. The table directory is read first, because the character map, metrics and glyph
 * locations are found through it; lookups of codes, glyph data, composite parts and names then
 * work on the filled structure. Bytes are fetched through bounds-checked readers that report a
 * miss by kMissingField or by a flag, and most damaged entries are skipped instead of ending the
 * parse.
 */
#include "vector/truetype_reader.h"

#include <algorithm>
#include <cstring>

#include "core/file.h"

namespace zd::pdf {

namespace {

constexpr uint32_t kCharCount = 65536;
// Format 12 tables with more groups are not read.
constexpr int64_t kMaxGroups = 1000000;
constexpr uint32_t kLastCode = 0x10FFFF;

// The codes not yet written by a character-map subtable: next[c] leads to
// the first code at or after c that is still free (kCharCount when none), so
// a segment or group skips every code an earlier one took in near constant
// time. Segments are walked last first, so the last one to name a code wins.
class FreeCodes {
 public:
  FreeCodes() : next_(kCharCount + 1) {
    // The extra entry at kCharCount keeps leading to itself, so a search past the last free code
    // ends there.
    for (uint32_t c = 0; c <= kCharCount; ++c) next_[c] = c;
  }
  // The first free code at or after c.
  uint32_t find(uint32_t c) {
    uint32_t root = c;
    while (next_[root] != root) root = next_[root];
    // The second pass points the codes on the way straight at the result, which keeps later
    // searches short. After 5 and 6 are taken, find(5) returns 7 and leaves next_[5] at 7 instead
    // of 6.
    while (next_[c] != root) {
      const uint32_t up = next_[c];
      next_[c] = root;
      c = up;
    }
    return root;
  }
  // c must be below kCharCount, or the link would lead outside the array.
  void take(uint32_t c) { next_[c] = c + 1; }

 private:
  std::vector<uint32_t> next_;
};

bool within(const PDFFontFile& file, int64_t offset, int64_t size) {
  // The size is subtracted from the file length instead of added to the offset, so a huge offset
  // cannot overflow the sum.
  return offset >= 0 && offset <= static_cast<int64_t>(file.data.size()) - size;
}

uint32_t readUnsigned32(const PDFFontFile& file, int64_t offset, bool& ok) {
  ok = within(file, offset, 4);
  if (!ok) return 0;
  const uint8_t* p = file.data.data() + offset;
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

void parseFormat4(PDFFontFile& file, int64_t s, bool wideOnly) {
  if (wideOnly) return;
  // The field holds twice the segment count, which is also the byte length of each parallel array.
  // With 8 there are 4 segments: end codes at s + 14, start codes at s + 24, deltas at s + 32 and
  // range offsets at s + 40.
  const int32_t segX2 = readU16(file, s + 6);
  if (segX2 == 0 || segX2 == kMissingField) return;
  FreeCodes free;
  for (int64_t i = (segX2 + 1) / 2 - 1; i >= 0; --i) {
    int32_t end = readU16(file, s + 14 + 2 * i);
    const int32_t start = readU16(file, s + 16 + segX2 + 2 * i);
    const int32_t delta = readU16(file, s + 16 + 2 * static_cast<int64_t>(segX2) + 2 * i);
    const int64_t rangeAt = s + 16 + 3 * static_cast<int64_t>(segX2) + 2 * i;
    const int32_t rangeOffset = readU16(file, rangeAt);
    if (end == kMissingField) continue;
    // Code 65535 stays unmapped, so a closing segment that holds only this code drops out at the
    // next test.
    end = std::min(end, 65534);
    if (start > end) continue;
    for (uint32_t c = free.find(static_cast<uint32_t>(start)); c <= static_cast<uint32_t>(end);
         c = free.find(c)) {
      int32_t g;
      if (rangeOffset == 0) {
        // The sum wraps at 65536, so a delta can act as a negative number: 65507 + 65 gives glyph
        // 36.
        g = static_cast<int32_t>((static_cast<uint32_t>(delta) + c) & 0xFFFF);
      } else {
        // The range offset counts from its own position in the file, with two bytes for each code
        // of the segment. Glyph 0 means no glyph and gets no delta; a miss is stored as the
        // marker, which lookupGlyph hands on.
        g = readU16(file, rangeAt + rangeOffset + 2 * static_cast<int64_t>(c - start));
        if (g != 0 && g != kMissingField) g = (g + delta) & 0xFFFF;
      }
      file.charToGlyph[c] = g;
      free.take(c);
    }
  }
}

void parseFormat12(PDFFontFile& file, int64_t s, bool wideOnly) {
  bool ok = false;
  const uint32_t groups = readUnsigned32(file, s + 12, ok);
  if (!ok || groups < 1 || groups > kMaxGroups) return;
  FreeCodes free;
  std::vector<WideCodeGroup> wide;
  for (int64_t k = static_cast<int64_t>(groups) - 1; k >= 0; --k) {
    const int64_t p = s + 16 + 12 * k;
    bool a = false, b = false, c = false;
    const uint32_t start = readUnsigned32(file, p, a);
    const uint32_t last = readUnsigned32(file, p + 4, b);
    const uint32_t glyph = readUnsigned32(file, p + 8, c);
    if (!a || !b || !c || start > last) continue;
    // A group that crosses U+FFFF is split, and the glyph moves along with the start: codes 0xFFF0
    // to 0x1000F from glyph 100 give a wide group at 0x10000 with glyph 116, while the codes up to
    // 0xFFFE go into charToGlyph.
    if (last > 0xFFFF && start <= kLastCode) {
      const uint32_t from = std::max(start, 0x10000u);
      wide.push_back({from, std::min(last, kLastCode), glyph + (from - start)});
    }
    if (wideOnly || start > 65534) continue;
    const uint32_t end = std::min(last, 65534u);
    for (uint32_t code = free.find(start); code <= end; code = free.find(code)) {
      const uint64_t g = static_cast<uint64_t>(glyph) + (code - start);
      file.charToGlyph[code] = g < static_cast<uint64_t>(kMissingField)
                                   ? static_cast<int32_t>(g)
                                   : kMissingField;
      free.take(code);
    }
  }
  if (wide.empty()) return;
  // Groups were collected last first, after those of an earlier subtable;
  // a stable sort by start keeps that order among equal starts, and the
  // sweep below lets the first of them keep any code two groups share.
  std::vector<WideCodeGroup> merged;
  // Groups from an earlier subtable go behind the new ones, so at equal starts the new subtable
  // wins the shared codes.
  wide.insert(wide.end(), file.wideCodes.begin(), file.wideCodes.end());
  std::stable_sort(wide.begin(), wide.end(),
                   [](const WideCodeGroup& x, const WideCodeGroup& y) { return x.start < y.start; });
  uint32_t covered = 0xFFFF;
  for (WideCodeGroup g : wide) {
    if (g.end <= covered) continue;
    // A partly covered group loses its front, and its glyph advances by as much. After 0x10000 to
    // 0x1000F, a group from 0x10008 with glyph 50 starts at 0x10010 with glyph 58. The result is
    // sorted and free of overlaps, as the binary search in lookupGlyph needs.
    if (g.start <= covered) {
      g.glyph += covered + 1 - g.start;
      g.start = covered + 1;
    }
    merged.push_back(g);
    covered = g.end;
  }
  file.wideCodes = std::move(merged);
}

// The glyph location: "glyf", "head" with indexToLocFormat and "loca", all
// present, or every glyph empty.
void setUpGlyphLocation(PDFFontFile& file) {
  const FontTable* glyf = findTable(file, fontTag("glyf"));
  const FontTable* head = findTable(file, fontTag("head"));
  const FontTable* loca = findTable(file, fontTag("loca"));
  if (!glyf || !head || head->length < 52 || !loca) return;
  file.glyfOffset = glyf->offset;
  file.glyfEnd = static_cast<int64_t>(glyf->offset) + glyf->length;
  file.shortLoca = readU16(file, static_cast<int64_t>(head->offset) + 50) == 0;
  file.locaOffset = loca->offset;
  const uint32_t entries = loca->length / (file.shortLoca ? 2u : 4u);
  file.locaEntries = static_cast<int32_t>(std::min<uint32_t>(entries, kMaxLocaEntries));
}

void readCharacterMap(PDFFontFile& file) {
  const FontTable* cmap = presentTable(file, fontTag("cmap"));
  if (!cmap) return;
  const int64_t base = cmap->offset;
  const int32_t count = readU16(file, base + 2);
  if (count == kMissingField || count > 10000) return;
  int64_t unicode = -1, wide = -1, mac = -1;
  for (int32_t j = 0; j < count; ++j) {
    const int64_t r = base + 4 + 8 * static_cast<int64_t>(j);
    bool ok = false, at = false;
    // Platform and encoding are read as one number, platform in the upper half, so one comparison
    // checks both. When a kind occurs twice, the later record wins.
    const uint32_t kind = readUnsigned32(file, r, ok);
    const uint32_t offset = readUnsigned32(file, r + 4, at);
    if (!ok || !at) continue;
    if (kind == 0x00030001u) unicode = base + offset;
    if (kind == 0x0003000Au) wide = base + offset;
    if (kind == 0x00010000u) mac = base + offset;
    if (kind == 0x00030000u) file.symbolic = true;
  }
  file.charToGlyph.assign(kCharCount, 0);
  // The Windows Unicode map, else the full-repertoire one, else the
  // Macintosh one; characters above U+FFFF from the full-repertoire map.
  const int64_t first = unicode >= 0 ? unicode : wide >= 0 ? wide : mac;
  if (first >= 0) parseCmapSubtable(file, first);
  // Only codes above U+FFFF are taken here: each parse starts with all codes free, so a full one
  // would overwrite entries of the first map.
  if (wide >= 0 && wide != first) parseCmapSubtable(file, wide, true);
}

}  // namespace

int32_t readU8(const PDFFontFile& file, int64_t offset) {
  return within(file, offset, 1) ? file.data[static_cast<size_t>(offset)] : kMissingField;
}

int32_t readU16(const PDFFontFile& file, int64_t offset) {
  if (!within(file, offset, 2)) return kMissingField;
  const uint8_t* p = file.data.data() + offset;
  return p[0] << 8 | p[1];
}

int32_t readS16(const PDFFontFile& file, int64_t offset) {
  const int32_t v = readU16(file, offset);
  return v >= 0x8000 && v <= 0xFFFF ? v - 0x10000 : v;
}

int32_t readU32(const PDFFontFile& file, int64_t offset) {
  bool ok = false;
  // A real value equal to kMissingField looks like a miss to the caller; where the two must be
  // told apart, readUnsigned32 and its flag are used.
  const uint32_t v = readUnsigned32(file, offset, ok);
  return ok ? static_cast<int32_t>(v) : kMissingField;
}

const FontTable* findTable(const PDFFontFile& file, uint32_t tag) {
  const auto it = file.tables.find(tag);
  return it == file.tables.end() ? nullptr : &it->second;
}

const FontTable* presentTable(const PDFFontFile& file, uint32_t tag) {
  const FontTable* t = findTable(file, tag);
  return t && t->offset != 0 ? t : nullptr;
}

std::unique_ptr<PDFFontFile> parsePdfFontFile(std::vector<uint8_t> data, int32_t faceIndex) {
  auto file = std::make_unique<PDFFontFile>();
  file->data = std::move(data);
  PDFFontFile& f = *file;
  const int64_t size = static_cast<int64_t>(f.data.size());
  int64_t directory = 0;
  if (size >= 5 && std::memcmp(f.data.data(), "ttcf", 4) == 0) {
    bool ok = false;
    const uint32_t fonts = readUnsigned32(f, 8, ok);
    // In a collection the font offsets follow a 12-byte header, 4 bytes each, so face 2 is found
    // at 20. An index out of range falls back to the first face.
    const int64_t at = ok && faceIndex >= 0 && static_cast<uint32_t>(faceIndex) < fonts
                           ? 12 + 4 * static_cast<int64_t>(faceIndex)
                           : 12;
    const uint32_t offset = readUnsigned32(f, at, ok);
    // With -1 the directory is skipped; without tables there is no character map, and the function
    // returns null at its end.
    directory = ok && offset >= 4 && static_cast<int64_t>(offset) <= size - 4 ? offset : -1;
  }
  if (directory >= 0) {
    const int32_t version = readU32(f, directory);
    const int32_t count = readU16(f, directory + 4);
    const bool known = version == 0x00010000 || version == static_cast<int32_t>(fontTag("true")) ||
                       version == static_cast<int32_t>(fontTag("OTTO"));
    if (known && count >= 1 && count <= 1000) {
      for (int32_t i = 0; i < count; ++i) {
        const int64_t r = directory + 12 + 16 * static_cast<int64_t>(i);
        bool t = false, c = false, o = false, l = false;
        const uint32_t tag = readUnsigned32(f, r, t);
        const uint32_t checksum = readUnsigned32(f, r + 4, c);
        const uint32_t offset = readUnsigned32(f, r + 8, o);
        const uint32_t length = readUnsigned32(f, r + 12, l);
        if (!t || !c || !o || !l) continue;
        if (length == 0 || length > 0x7FFFFFFFu || offset > 0x7FFFFFFFu) continue;
        if (static_cast<int64_t>(offset) > size) continue;
        // A table that runs past the end of the file is cut there; one that
        // starts at the very end has nothing left and is left out.
        const int64_t kept = std::min<int64_t>(length, size - offset);
        if (kept <= 0) continue;
        // A repeated tag replaces the earlier entry.
        f.tables[tag] = {offset, static_cast<uint32_t>(kept), checksum};
      }
    }
  }
  readCharacterMap(f);
  if (const FontTable* head = presentTable(f, fontTag("head"))) {
    const int32_t units = readU16(f, static_cast<int64_t>(head->offset) + 18);
    f.unitsPerEm = units >= 16 && units <= 16384 ? units : 1000;
  }
  const FontTable* hmtx = presentTable(f, fontTag("hmtx"));
  const FontTable* hhea = presentTable(f, fontTag("hhea"));
  if (hmtx) f.hmtxOffset = static_cast<int32_t>(hmtx->offset);
  if (hmtx && hhea) {
    const int32_t n = readU16(f, static_cast<int64_t>(hhea->offset) + 34);
    f.numberOfHMetrics = n == kMissingField ? 0 : n;
  }
  setUpGlyphLocation(f);
  const bool maps = !f.wideCodes.empty() ||
                    std::any_of(f.charToGlyph.begin(), f.charToGlyph.end(),
                                [](int32_t g) { return g != 0; });
  // A font in which no code leads to a glyph other than 0 is refused, so callers must expect null.
  if (!maps) return nullptr;
  return file;
}

PDFFontFile* loadPdfFontFile(const char* name, int32_t faceIndex) {
  const ByteBlock bytes = readNamedBytes(name, static_cast<int32_t>(kFontFileMaxSize));
  if (bytes.empty()) {
    std::free(const_cast<char*>(bytes.data));
    return nullptr;
  }
  std::vector<uint8_t> data;
  if (bytes.len >= kFontFileMinSize && bytes.len <= kFontFileMaxSize) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data);
    // The bytes have to be copied before the block is freed. A size outside the limits leaves data
    // empty, which ends in null.
    data.assign(p, p + bytes.len);
  }
  std::free(const_cast<char*>(bytes.data));
  if (data.empty()) return nullptr;
  // Ownership passes to the caller, who has to delete the object.
  return parsePdfFontFile(std::move(data), faceIndex).release();
}

void parseCmapSubtable(PDFFontFile& file, int64_t s, bool wideOnly) {
  // The formats index this array by codes up to 65535 without a further check, so it must have its
  // full size. Entries of an earlier subtable stay when it already has.
  if (file.charToGlyph.size() != kCharCount) file.charToGlyph.assign(kCharCount, 0);
  switch (readU16(file, s)) {
    case 0:
      if (wideOnly) return;
      for (int64_t c = 0; c < 256; ++c) {
        const int32_t g = readU8(file, s + 6 + c);
        if (g != kMissingField) file.charToGlyph[static_cast<size_t>(c)] = g;
      }
      return;
    case 4:
      parseFormat4(file, s, wideOnly);
      return;
    case 6: {
      if (wideOnly) return;
      const int32_t first = readU16(file, s + 6);
      const int32_t count = readU16(file, s + 8);
      if (first == kMissingField || count == kMissingField) return;
      // The cap keeps the codes inside the array: first 65530 with count 10 stops after 65535.
      const int32_t last = std::min(65536, first + count);
      for (int32_t c = first; c < last; ++c)
        file.charToGlyph[static_cast<size_t>(c)] = readU16(file, s + 10 + 2 * (c - first));
      return;
    }
    case 12:
      parseFormat12(file, s, wideOnly);
      return;
    default:
      return;
  }
}

int32_t lookupGlyph(const PDFFontFile& file, uint32_t code) {
  if (code < kCharCount) return file.charToGlyph.empty() ? 0 : file.charToGlyph[code];
  // This finds the first group that starts after the code, so the one before it is the only one
  // that can contain it.
  const auto it = std::upper_bound(
      file.wideCodes.begin(), file.wideCodes.end(), code,
      [](uint32_t c, const WideCodeGroup& g) { return c < g.start; });
  if (it == file.wideCodes.begin()) return 0;
  const WideCodeGroup& g = *(it - 1);
  if (code > g.end) return 0;
  const uint64_t glyph = static_cast<uint64_t>(g.glyph) + (code - g.start);
  return glyph < kCharCount ? static_cast<int32_t>(glyph) : 0;
}

int64_t glyphOffset(const PDFFontFile& file, int32_t g) {
  if (g < 0 || g >= file.locaEntries) return -1;
  if (file.shortLoca) {
    const int32_t v = readU16(file, file.locaOffset + 2 * static_cast<int64_t>(g));
    // Short entries hold half the offset, so 300 means 600 bytes into the glyph table.
    return v == kMissingField ? -1 : file.glyfOffset + 2 * static_cast<int64_t>(v);
  }
  // The missing marker is tested before the offset is added to anything.
  bool ok = false;
  const uint32_t v = readUnsigned32(file, file.locaOffset + 4 * static_cast<int64_t>(g), ok);
  return ok ? file.glyfOffset + static_cast<int64_t>(v) : -1;
}

bool glyphRange(const PDFFontFile& file, int32_t g, int64_t& start, int64_t& end) {
  start = glyphOffset(file, g);
  // A glyph ends where the next one starts, so equal offsets mean an empty glyph and give false.
  // The test against INT32_MAX keeps g + 1 from overflowing.
  end = g < INT32_MAX ? glyphOffset(file, g + 1) : -1;
  return start >= file.glyfOffset && end >= 0 && start < end && end <= file.glyfEnd;
}

void addGlyphWithComponents(const PDFFontFile& file, int32_t g, std::set<int32_t>& set) {
  set.insert(g);
  int64_t start = 0, end = 0;
  if (!glyphRange(file, g, start, end)) return;
  const int32_t contours = readS16(file, start);
  // Only composite glyphs, marked by a negative contour count, go on from here. Their direct
  // components are added but not followed further, so a component that is itself composite needs
  // its own call.
  if (contours >= 0 || contours == kMissingField) return;
  // Components are read only within the glyph's own bytes.
  for (int64_t p = start + 10; p + 4 <= end;) {
    // The flags are two bytes, high byte first, and the bits tested here are all in the low one.
    const int32_t flags = readU8(file, p + 1);
    if (flags == kMissingField) return;
    const int32_t component = readU16(file, p + 2);
    if (component != kMissingField) set.insert(component);
    if (!(flags & 0x20)) return;
    // Flags and glyph index take 4 bytes and the two arguments 4 or 2; an optional transform of 2,
    // 4 or 8 follows. A low byte of 0x29 means wide arguments, a single scale and more components:
    // 8 + 2 = 10 bytes.
    p += (flags & 0x01) ? 8 : 6;
    if (flags & 0x08)
      p += 2;
    else if (flags & 0x40)
      p += 4;
    else if (flags & 0x80)
      p += 8;
  }
}

std::string findFontName(const PDFFontFile& file, uint32_t platformEncoding, int32_t language) {
  const FontTable* name = findTable(file, fontTag("name"));
  if (!name) return {};
  const int64_t base = name->offset;
  const int32_t count = readU16(file, base + 2);
  const int32_t storage = readU16(file, base + 4);
  if (count == kMissingField || count < 1) return {};
  const int64_t strings = base + storage;
  for (int32_t i = 0; i < count; ++i) {
    const int64_t r = base + 6 + 12 * static_cast<int64_t>(i);
    // Name 6 is the PostScript name.
    if (readU16(file, r + 6) != 6) continue;
    bool ok = false;
    if (readUnsigned32(file, r, ok) != platformEncoding || !ok) continue;
    if (readU16(file, r + 4) != language) continue;
    const int32_t length = readU16(file, r + 8);
    const int32_t at = readU16(file, r + 10);
    if (length == kMissingField || at == kMissingField) continue;
    const int64_t start = strings + at;
    if (start >= 0 && within(file, start, length)) {
      const char* p = reinterpret_cast<const char*>(file.data.data() + start);
      // The bytes are returned undecoded, from the first match that lies within the file, so a
      // two-byte encoding is left to the caller.
      return std::string(p, static_cast<size_t>(length));
    }
  }
  return {};
}

}  // namespace zd::pdf
