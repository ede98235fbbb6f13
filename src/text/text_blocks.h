// TTFBlocks: laid-out text that holds other laid-out texts, the result of
// every text layout and every nested GFML "block". Its layout wraps the
// items into lines within a width and a line limit, aligns and stacks them;
// its paint draws the background box and the items, through a rotated
// sub-area when the block is turned.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "draw/ttf_text.h"

namespace zd {

struct BlockAttributes;

struct BlockItem {
  TTFText* item = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  int32_t line = 0;  // source line from the interpreter; laid-out line in `lines`
};

class TTFBlocks final : public TTFText {
 public:
  // An empty block; a top-level block locks textMutex in its layout and in
  // its destructor when it has items.
  TTFBlocks(DrawArea* area, bool topLevel);
  ~TTFBlocks() override;  // destroys every item

  // A new empty top-level block on area. Texts are mostly laid out and
  // dropped within one call (a data label), so each thread keeps the last
  // small top-level block it destroyed, emptied, with its item storage, and
  // hands it out here again.
  [[nodiscard]] static std::unique_ptr<TTFBlocks> makeTopLevel(DrawArea* area);
  void destroy() override;
  int32_t getWidth() override { return measuredWidth; }
  int32_t getHeight() override { return measuredHeight; }
  int32_t getLineHeight() override;
  int32_t getLineDistance() override { return lineDistance; }
  int32_t getAscent() override { return ascent; }
  int32_t getDescent() override { return descent; }
  bool layout(int32_t startX, int32_t widthLimit, int32_t maxLines) override;
  // layout for a caller that holds textMutex already (the text entry lays
  // a new top-level block out in the same hold as its interpretation).
  bool layoutHoldingLock(int32_t widthLimit, int32_t maxLines);
  TTFText* remainder() override { return nullptr; }
  void draw(int32_t x, int32_t y, int32_t color, int32_t alignment) override;
  void paint(DrawArea* surface, int32_t x, int32_t y, int32_t color, int32_t alignment) override;

  // Takes the layout attributes of a block tag (or the top level's
  // defaults); the angle is brought into [0, 360).
  void setAttributes(const BlockAttributes& attributes);
  // Appends an item of source line `line`; the block owns it.
  void addItem(TTFText* item, int32_t line);
  // The background box and the items, the box's top-left corner at (x, y);
  // the alignment centres or right-aligns each line within the box unless it
  // is 7.
  void paintBlockContent(DrawArea* surface, int32_t x, int32_t y, int32_t color,
                         int32_t alignment);

  DrawArea* area;
  bool topLevel;
  int32_t width = -1, height = -1;
  int32_t maxWidth = -1, maxLines = -1;
  int32_t halign = 5, valign = 0;
  double angle = 0;
  uint32_t bgColor = 0xFF000000u, edgeColor = 0xFFFFFFFFu;
  int32_t raisedEffect = 0;
  int32_t cornerRadius[4] = {0, 0, 0, 0};
  int32_t margin[4] = {0, 0, 0, 0};  // top, bottom, left, right
  double lineSpacing = 1.0;
  int32_t rtl = 0;
  int32_t measuredWidth = 0, measuredHeight = 0;
  int32_t ascent = 0, descent = 0;
  int32_t boxWidth = 0, boxHeight = 0;
  int32_t lineDistance = 0;
  std::vector<BlockItem> items;
  std::vector<BlockItem> lines;

 private:
  // Fills `lines`; true when a line limit cut the walk short.
  bool wrapItems(int32_t widthLimit, int32_t maxLinesArg);
  // Positions and measures what `lines` holds.
  void placeLines();
  // Destroys and drops every item, under textMutex for a top-level block.
  void destroyItems();
};

// std::fmod(angle, period) for a period above 0, without the library call
// for the upright angle most texts have (the remainder of 0 or -0 is itself).
[[nodiscard]] inline double angleRemainder(double angle, double period) {
  return angle == 0 ? angle : std::fmod(angle, period);
}

// The largest side and pixel count of the sub-area a rotated block is drawn
// through (16M pixels, a 64 MiB canvas at output); a larger rotated block
// draws nothing. Nested turned blocks each have a sub-area of their own.
inline constexpr int32_t kMaxRotatedBlockSide = 8192;
inline constexpr int64_t kMaxRotatedBlockPixels = int64_t{1} << 24;

// An image or symbol inside text, made from the attributes of an "img" tag
// (width, height, bgColor as fill, edgeColor as edge, imageSource as the
// source), charged to the text's imagePixelsLeft: its width x height, at
// least kMinTextImageCharge. Null, with nothing kept, when the charge does
// not fit in what is left; from then on the text gets no more images.
// Called with textMutex held.
[[nodiscard]] TTFText* createTTFImage(DrawArea* area, BlockAttributes& attributes);

}  // namespace zd
