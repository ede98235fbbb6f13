#include "vector/truetype_subset.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include "text/sfnt_builder.h"
#include "vector/cff_subset.h"

namespace zd::pdf {

namespace {

// The tables copied unchanged, in the order the subset lists them.
constexpr uint32_t kCopiedTables[] = {fontTag("head"), fontTag("hhea"), fontTag("maxp"),
                                      fontTag("cvt "), fontTag("prep"), fontTag("hmtx"),
                                      fontTag("fpgm")};

std::vector<SfntTable> copiedTables(const PDFFontFile& file) {
  std::vector<SfntTable> tables;
  for (const uint32_t tag : kCopiedTables) {
    const FontTable* t = findTable(file, tag);
    if (!t) continue;
    // Directory entries are cut to the file while loading.
    const uint8_t* p = file.data.data() + t->offset;
    tables.push_back({tag, std::vector<uint8_t>(p, p + t->length)});
  }
  return tables;
}

}  // namespace

const std::vector<uint16_t>& UsedGlyphs::ids() const {
  if (!sorted_) {
    std::sort(ids_.begin(), ids_.end());
    sorted_ = true;
  }
  return ids_;
}

std::set<int32_t> subsetGlyphSet(const PDFFontFile& file, const UsedGlyphs& used) {
  std::set<int32_t> set;
  addGlyphWithComponents(file, 0, set);
  for (const uint16_t g : used.ids())
    if (g >= 1) addGlyphWithComponents(file, g, set);
  return set;
}

std::vector<uint8_t> buildTrueTypeSubset(const PDFFontFile& file, const UsedGlyphs& used) {
  const int32_t n = file.locaEntries;
  if (n < 2) return {};
  const std::set<int32_t> set = subsetGlyphSet(file, used);
  // Only the kept glyphs are looked at: the offsets between two of them
  // are filled in one stretch.
  std::vector<int64_t> offsets(static_cast<size_t>(n), 0);
  struct Copy {
    int64_t from, to, length;
  };
  std::vector<Copy> copies;
  int64_t running = 0;
  int32_t filled = 0;
  const int64_t glyfLength = file.glyfEnd - file.glyfOffset;
  for (const int32_t g : set) {
    if (g < 0 || g >= n - 1) continue;
    int64_t start = 0, end = 0;
    if (!glyphRange(file, g, start, end)) continue;
    std::fill(offsets.begin() + filled, offsets.begin() + g + 1, running);
    filled = g + 1;
    copies.push_back({start, running, end - start});
    running += end - start;
    // A sound "loca" never keeps more bytes than "glyf" has.
    if (running > glyfLength) return {};
    // Short entries hold offsets / 2 in 16 bits.
    if (file.shortLoca && running > 2 * 65535) return {};
  }
  std::fill(offsets.begin() + filled, offsets.end(), running);
  if (running == 0) return {};

  SfntTable glyf{fontTag("glyf"), std::vector<uint8_t>(static_cast<size_t>(running), 0)};
  for (const Copy& c : copies)
    std::memcpy(glyf.bytes.data() + c.to, file.data.data() + c.from, static_cast<size_t>(c.length));
  SfntTable loca{fontTag("loca"), {}};
  loca.bytes.resize(static_cast<size_t>(n) * (file.shortLoca ? 2 : 4));
  for (int32_t i = 0; i < n; ++i) {
    const auto v = static_cast<uint32_t>(offsets[static_cast<size_t>(i)]);
    if (file.shortLoca)
      putSfnt16(loca.bytes.data() + 2 * static_cast<size_t>(i), v / 2);
    else
      putSfnt32(loca.bytes.data() + 4 * static_cast<size_t>(i), v);
  }
  std::vector<SfntTable> tables = copiedTables(file);
  tables.push_back(std::move(glyf));
  tables.push_back(std::move(loca));
  return buildSfnt(tables);
}

std::vector<uint8_t> buildCidKeyedCff(const PDFFontFile& file, const UsedGlyphs& used) {
  const FontTable* t = findTable(file, fontTag("CFF "));
  if (!t) return {};
  // Directory entries are cut to the file while loading, so the span holds
  // only bytes the file has.
  const std::span<const uint8_t> table(file.data.data() + t->offset, t->length);
  std::optional<std::vector<uint8_t>> cff =
      buildCffSubset(table, std::span<const int32_t>(used.table()), CffSubsetForm::CidKeyed);
  return cff ? std::move(*cff) : std::vector<uint8_t>();
}

}  // namespace zd::pdf
