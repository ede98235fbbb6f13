// GlyphContainerImpl: the glyph records of one laid-out text. The run
// builder appends records, the line layout positions and reorders them, and
// painting hands the container to the drawing surface, whose recordings keep
// packed copies of their own (packed_glyphs.h). The last release deletes it,
// which releases faces and glyphs and so needs textMutex.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "draw/glyph_container.h"

namespace zd {

class GlyphContainerImpl final : public GlyphContainer {
 public:
  GlyphContainerImpl() = default;
  ~GlyphContainerImpl() override;  // releases every record's glyph and face

  void addRef() override { refCount.fetch_add(1, std::memory_order_relaxed); }
  // One reference less; the last locks textMutex and deletes the container.
  void release() override;
  // The same for a caller that already holds textMutex (the lock is not
  // recursive).
  void releaseLocked();
  // Takes textMutex itself: the raster replay calls it outside any text
  // call. The range is cut to the records held.
  GlyphContainer* scaledCopy(double scale, int32_t from, int32_t to) override;
  GlyphContainer* packedCopy(int32_t from, int32_t to, GlyphColorMap& colors) override;
  int32_t getTag() override { return tag; }
  void setTag(int32_t value) override { tag = value; }
  GlyphRecord glyphAt(int32_t i) const override {
    const GlyphRecord* r = getGlyph(i);
    return r ? *r : GlyphRecord{};
  }
  int32_t getGlyphCount() const override { return static_cast<int32_t>(records.size()); }
  // Record i for the text subsystem to change; null outside
  // [0, getGlyphCount()).
  [[nodiscard]] GlyphRecord* getGlyph(int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < records.size() ? &records[static_cast<size_t>(i)]
                                                            : nullptr;
  }
  [[nodiscard]] const GlyphRecord* getGlyph(int32_t i) const {
    return const_cast<GlyphContainerImpl*>(this)->getGlyph(i);
  }

  // Atomic: recordings on different threads may hold the same container
  // and give it back outside any text call.
  std::atomic<int32_t> refCount{1};
  int32_t tag = 0;
  // The builders size the records to those they end with: a text may live
  // as long as its chart.
  std::vector<GlyphRecord> records;
};

// A new container of source's glyphs from .. to - 1 (cut to those it has)
// rebuilt at the scale, holding one reference for the caller. Takes
// textMutex itself.
[[nodiscard]] GlyphContainerImpl* scaledGlyphs(const GlyphContainer& source, double scale,
                                               int32_t from, int32_t to);

// Releases the record's glyph and face, if any, and clears both pointers.
// The counts live under textMutex, which the caller holds.
void releaseGlyphRecord(GlyphRecord& r);
// The same for every record, the face of neighbours that share it given
// its references back at once.
void releaseGlyphRecords(std::vector<GlyphRecord>& records);

// The scaled-copy rule for positions and sizes: p = v * scale - 1e-7, then
// floor(p) when p lies within 0.1 above it, ceil(p) when within 0.1 below
// it, else p.
[[nodiscard]] double snapScaled(double v, double scale);

}  // namespace zd
