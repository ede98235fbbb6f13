// PackedGlyphsImpl: the immutable copy of a range of glyphs that a recording
// keeps for each text it records. A chart may draw a label per point and
// keeps its recording for as long as it lives, so the copy is built to be
// small: one allocation holding a table of the distinct per-run attributes
// (face, sizes, colours, underline, vertical position) and, per glyph, only
// what varies: its bitmap, its pen position, its character and (when there is
// more than one run) the index of its attributes. A glyph's end position is
// the next glyph's start; the few glyphs where it is not, or that carry a
// shaped form or a horizontal offset, have an entry of their own. Positions
// are kept as floats when every one of them is a float exactly (as sizes in
// 1/64 pixel are), characters in one byte or two when all fit. Reading a glyph gives
// back exactly the record that was copied.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "draw/glyph_container.h"

namespace zd {

class PackedGlyphsImpl final : public GlyphContainer {
 public:
  // The copy of source's glyphs [from, to) (cut to those it has), colours of
  // the glyphs' own passed through colors; one reference for the caller. It
  // takes textMutex to count its references, so the caller must not hold it.
  [[nodiscard]] static PackedGlyphsImpl* pack(const GlyphContainer& source, int32_t from,
                                              int32_t to, GlyphColorMap& colors);

  void addRef() override { refCount_.fetch_add(1, std::memory_order_relaxed); }
  // One reference less; the last locks textMutex, gives back the faces and
  // glyphs and frees the copy.
  void release() override;
  GlyphContainer* scaledCopy(double scale, int32_t from, int32_t to) override;
  GlyphContainer* packedCopy(int32_t from, int32_t to, GlyphColorMap& colors) override {
    return pack(*this, from, to, colors);
  }
  int32_t getTag() override { return tag_; }
  void setTag(int32_t value) override { tag_ = value; }
  GlyphRecord glyphAt(int32_t i) const override;
  void glyphsAt(int32_t from, int32_t to, GlyphRecord* out) const override;
  int32_t getGlyphCount() const override { return first_ + count_; }

  // The bytes the copy occupies (what its allocation asks for).
  [[nodiscard]] size_t byteSize() const;

  // The attributes a run of glyphs shares.
  struct Run {
    FontFace* face;
    double y, y2;
    int32_t textAACode, ascent, descent, belowBaseline;
    uint32_t color, bgColor;
    int32_t underline, yOffset;
  };
  // What a glyph has beyond its run and its position.
  struct Extra {
    double x2;  // when it is not the next glyph's x
    int32_t index;
    uint32_t shapedCharacter;
    int32_t xOffset;
    bool ownX2;
  };

 private:
  // How the arrays behind the object are laid out: their byte offsets from
  // the object's start, in order of falling alignment: runs, glyphs,
  // extras, positions (count + 1; doubles or floats), run indices of four
  // bytes, characters (four bytes, two or one), run indices of one byte. One
  // run has no indices; up to 256 have a byte each, more four.
  struct Layout {
    size_t runs, glyphs, extras, positions, indices, characters, end;
    size_t indexWidth;
  };
  [[nodiscard]] static Layout layoutFor(int32_t count, int32_t runCount, int32_t extraCount,
                                        bool narrowPositions, size_t characterWidth);
  [[nodiscard]] Layout layout() const {
    return layoutFor(count_, static_cast<int32_t>(runCount_), static_cast<int32_t>(extraCount_),
                     narrowPositions_, size_t{1} << characterShift_);
  }

  PackedGlyphsImpl(int32_t first, int32_t count, int32_t runCount, int32_t extraCount,
                   bool narrowPositions, size_t characterWidth)
      : first_(first),
        count_(count),
        runCount_(static_cast<uint32_t>(runCount)),
        narrowPositions_(narrowPositions),
        extraCount_(static_cast<uint32_t>(extraCount)),
        characterShift_(characterWidth == 4 ? 2 : characterWidth == 2 ? 1 : 0) {}
  ~PackedGlyphsImpl() override = default;

  [[nodiscard]] char* bytes() const {
    return reinterpret_cast<char*>(const_cast<PackedGlyphsImpl*>(this));
  }
  template <class T>
  [[nodiscard]] T* at(size_t offset) const {
    return reinterpret_cast<T*>(bytes() + offset);
  }
  // The copy of a plain text (see pack) built in memory, laid out as l;
  // null, with memory left as raw storage, when the text is not plain.
  [[nodiscard]] static PackedGlyphsImpl* packPlain(const GlyphRecord* read, int32_t from,
                                                   int32_t n, const Layout& l, void* memory);
  // Counts each face and glyph once more, under textMutex.
  void takeReferences(const Layout& l) const;
  // Counts each face and glyph once less; textMutex is held.
  void giveBack() const;

  std::atomic<int32_t> refCount_{1};
  int32_t tag_ = 0;
  int32_t first_;
  int32_t count_;
  uint32_t runCount_ : 31;
  uint32_t narrowPositions_ : 1;
  uint32_t extraCount_ : 30;
  uint32_t characterShift_ : 2;  // characters of 1 << characterShift_ bytes
};

}  // namespace zd
