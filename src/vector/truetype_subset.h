// Subsets of a loaded font file for embedding: every glyph id keeps its
// slot, so that text can address glyphs by the ids of the source file, but
// only the glyphs a document used (with glyph 0 and the components of used
// composite glyphs) keep their outlines, and only the tables a PDF viewer
// needs are kept.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "vector/truetype_reader.h"

namespace zd::pdf {

// The glyphs a font's text used, with the character last shown with each.
// Kept as a table by glyph id for the text writer and as a list of the ids,
// so that writing a font that used ten glyphs never walks all 65,536.
class UsedGlyphs {
 public:
  static constexpr int32_t kGlyphCount = 65536;

  UsedGlyphs() : codes_(kGlyphCount, -1) {}
  // Records code (characters above U+10FFFF become U+FFFD) for glyph g,
  // 0 <= g < 65536.
  void mark(int32_t g, uint32_t code) {
    if (codes_[static_cast<size_t>(g)] < 0) {
      ids_.push_back(static_cast<uint16_t>(g));
      sorted_ = ids_.size() < 2 || (sorted_ && ids_[ids_.size() - 2] < g);
    }
    codes_[static_cast<size_t>(g)] = code <= 0x10FFFF ? static_cast<int32_t>(code) : 0xFFFD;
  }
  // The character of glyph g, -1 when unused.
  [[nodiscard]] int32_t code(int32_t g) const {
    return g >= 0 && g < kGlyphCount ? codes_[static_cast<size_t>(g)] : -1;
  }
  // The used ids, ascending.
  [[nodiscard]] const std::vector<uint16_t>& ids() const;
  // The highest used id, -1 when none.
  [[nodiscard]] int32_t lastUsed() const { return ids().empty() ? -1 : ids().back(); }
  // The whole table by glyph id, -1 for an unused glyph.
  [[nodiscard]] const std::vector<int32_t>& table() const { return codes_; }

 private:
  std::vector<int32_t> codes_;
  mutable std::vector<uint16_t> ids_;
  mutable bool sorted_ = true;
};

// Glyph 0, every used glyph and the components of used composite glyphs.
[[nodiscard]] std::set<int32_t> subsetGlyphSet(const PDFFontFile& file, const UsedGlyphs& used);

// A TrueType file of the tables "head", "hhea", "maxp", "cvt ", "prep",
// "hmtx" and "fpgm" (those present, unchanged) and new "glyf" and "loca"
// in the source's "loca" format. Empty when the file has no usable glyph
// location, no kept glyph has an outline, or the outlines kept would be
// more than the "glyf" table holds (overlapping "loca" entries).
[[nodiscard]] std::vector<uint8_t> buildTrueTypeSubset(const PDFFontFile& file,
                                                       const UsedGlyphs& used);

// A CID-keyed subset of the file's "CFF " table (cut to the file's bytes),
// CID g standing for glyph g; empty when the table cannot be read.
[[nodiscard]] std::vector<uint8_t> buildCidKeyedCff(const PDFFontFile& file,
                                                    const UsedGlyphs& used);

}  // namespace zd::pdf
