// TTFTextImpl: one run of glyphs, a range of the records of a glyph
// container. The block layout asks it to lay out as much as fits on a line,
// takes the rest as a remainder for the next line, and paints the pieces;
// painting records one Text record naming the container.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "draw/ttf_text.h"

namespace zd {

class GlyphContainerImpl;

// A blank for line breaking: tab, space, U+2000 to U+200B.
[[nodiscard]] bool isBlankCharacter(uint32_t c);

class TTFTextImpl final : public TTFText {
 public:
  // A run over container (the run takes over the caller's reference when
  // ownsContainer is set) from record first on.
  TTFTextImpl(DrawArea* area, GlyphContainerImpl* container, bool ownsContainer, int32_t first,
              bool vertical, bool inkBox);
  // Releases the container reference without locking: runs are destroyed
  // under textMutex, by their block.
  ~TTFTextImpl() override;

  // A new run over a new container of its own, from record 0. Texts are
  // mostly laid out and dropped within one call (a data label), so each
  // thread keeps the last run it destroyed that owned its container alone,
  // emptied, with the record storage of that container, and hands them out
  // here again.
  [[nodiscard]] static std::unique_ptr<TTFTextImpl> makeRun(DrawArea* area, bool vertical,
                                                            bool inkBox);
  // Deletes the run, or keeps it emptied for makeRun.
  void destroy() override;
  int32_t getWidth() override { return width; }
  int32_t getHeight() override { return height; }
  int32_t getLineDistance() override { return lineDistance; }
  int32_t getAscent() override { return ascent; }
  int32_t getDescent() override { return descent; }
  bool layout(int32_t startX, int32_t maxWidth, int32_t linesLeft) override;
  TTFText* remainder() override;
  void draw(int32_t x, int32_t y, int32_t color, int32_t alignment) override;
  void paint(DrawArea* target, int32_t x, int32_t y, int32_t color, int32_t alignment) override;

  // Bidirectional embedding levels, one per record of the container, taken
  // over by the run or shared with the run that made this remainder. Records
  // the layout appends (ellipsis dots) get the level of the record copied.
  void setLevels(std::shared_ptr<std::vector<int32_t>> values) { levels = std::move(values); }

  DrawArea* area;
  std::unique_ptr<TTFTextImpl> remainderText;
  GlyphContainerImpl* ownedContainer;  // the reference this run holds, or null
  GlyphContainerImpl* container;
  std::shared_ptr<std::vector<int32_t>> levels;  // null: left to right
  int32_t first;
  int32_t end = 0;
  int32_t width = 0, height = 0, ascent = 0, descent = 0, lineDistance = 0;
  bool vertical;
  bool inkBox;

 private:
  // Puts the records that the last layout of this run and of its remainders
  // reordered for display back into their logical order, so that laying the
  // run out again breaks the same text.
  void restoreLogicalOrder();
  // Reverses runs of records of [first, end) by embedding level, as the
  // line is shown; keeps the permutation in displayOrder.
  void reorderLine();
  [[nodiscard]] int32_t levelOf(int32_t i) const;

  // The record now at first + k came from first + displayOrder[k]; empty
  // when the last layout left the line in logical order.
  std::vector<int32_t> displayOrder;
};

}  // namespace zd
