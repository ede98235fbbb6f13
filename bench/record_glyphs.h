// Glyphs handed to a device directly, never recorded: records held in a
// vector, no counting, no copies.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/glyph_container.h"

namespace zd::bench {

class RecordGlyphs : public GlyphContainer {
 public:
  void addRef() override {}
  void release() override {}
  GlyphContainer* scaledCopy(double, int32_t, int32_t) override { return nullptr; }
  GlyphContainer* packedCopy(int32_t, int32_t, GlyphColorMap&) override { return nullptr; }
  int32_t getTag() override { return 0; }
  void setTag(int32_t) override {}
  GlyphRecord glyphAt(int32_t i) const override {
    return i >= 0 && i < getGlyphCount() ? records[static_cast<size_t>(i)] : GlyphRecord{};
  }
  int32_t getGlyphCount() const override { return static_cast<int32_t>(records.size()); }

  std::vector<GlyphRecord> records;
};

}  // namespace zd::bench
