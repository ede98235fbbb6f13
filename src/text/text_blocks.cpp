#include "text/text_blocks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "core/counted_mutex.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "text/block_attributes.h"
#include "text/font_driver.h"

namespace zd {
namespace {

// The rotation is turned into radians with this value of pi, so that block
// sizes at odd angles come out as they always have.
constexpr double kPi = 3.14159265358979;

// Passed as the width and line limits when a block does not wrap.
constexpr int32_t kNoLimit = 0x7FFFFFFF;
// Width limits above this count as "no limit" to a block.
constexpr int32_t kLargestWrapWidth = 0x10000000;

double angleInRadians(double degrees) { return degrees * kPi / 180; }

// The alignment offsets of sizes that sums of item widths or margins may have
// pushed out of range; the offsets subtract 1 from the size.
int32_t offsetX(int64_t size, int32_t alignment) {
  return alignmentOffsetX(clampToInt32(std::max<int64_t>(size, int64_t{INT32_MIN} + 1)), alignment);
}
int32_t offsetY(int64_t size, int32_t alignment) {
  return alignmentOffsetY(clampToInt32(std::max<int64_t>(size, int64_t{INT32_MIN} + 1)), alignment);
}

// A block kept for reuse holds at most this many items' worth of storage in
// each of its lists.
constexpr size_t kSpareItems = 16;

// The block each thread keeps for its next top-level text, or null.
thread_local std::unique_ptr<TTFBlocks> spareBlock;

}  // namespace

TTFBlocks::TTFBlocks(DrawArea* area_, bool topLevel_) : area(area_), topLevel(topLevel_) {}

TTFBlocks::~TTFBlocks() { destroyItems(); }

void TTFBlocks::destroyItems() {
  lines.clear();
  if (items.empty()) return;
  // The items reach faces and glyph containers as they go. A nested block
  // is destroyed by its parent, which already holds the lock.
  std::optional<CountedLock> lock;
  if (topLevel) lock.emplace(textMutex);
  for (BlockItem& entry : items) destroyText(entry.item);
  items.clear();
}

std::unique_ptr<TTFBlocks> TTFBlocks::makeTopLevel(DrawArea* area) {
  if (std::unique_ptr<TTFBlocks> block = std::move(spareBlock)) {
    block->area = area;
    return block;
  }
  return std::make_unique<TTFBlocks>(area, true);
}

void TTFBlocks::destroy() {
  if (!topLevel || spareBlock || items.capacity() > kSpareItems ||
      lines.capacity() > kSpareItems) {
    delete this;
    return;
  }
  // Built afresh in place, so that every setting starts as in a new block;
  // only the lists' storage is carried over.
  destroyItems();
  std::vector<BlockItem> keptItems = std::move(items);
  std::vector<BlockItem> keptLines = std::move(lines);
  this->~TTFBlocks();
  auto* fresh = new (this) TTFBlocks(nullptr, true);
  fresh->items = std::move(keptItems);
  fresh->lines = std::move(keptLines);
  spareBlock.reset(fresh);
}

void TTFBlocks::setAttributes(const BlockAttributes& a) {
  width = a.width;
  height = a.height;
  maxWidth = a.maxWidth;
  maxLines = a.maxLines;
  halign = a.halign;
  valign = a.valign;
  double turn = std::isfinite(a.angle) ? angleRemainder(a.angle, 360.0) : 0.0;
  if (turn < 0) turn += 360;
  // A tiny negative angle would come back as exactly 360.
  angle = turn >= 360 ? 0 : turn;
  bgColor = a.bgColor;
  edgeColor = a.edgeColor;
  raisedEffect = a.raisedEffect;
  std::copy(a.cornerRadius, a.cornerRadius + 4, cornerRadius);
  std::copy(a.margin, a.margin + 4, margin);
  lineSpacing = a.lineSpacing;
  rtl = a.rtl;
}

void TTFBlocks::addItem(TTFText* item, int32_t line) {
  if (item) items.push_back(BlockItem{item, 0, 0, line});
}

int32_t TTFBlocks::getLineHeight() {
  return lines.empty() ? measuredHeight : lines.front().item->getLineHeight();
}

// ---------------------------------------------------------------------------
// layout

bool TTFBlocks::wrapItems(int32_t widthLimit, int32_t maxLinesArg) {
  lines.clear();
  const bool wraps = (widthLimit >= 1 && widthLimit <= kLargestWrapWidth) || maxWidth > 0;
  if (!wraps) {
    int64_t x = 0;
    int32_t previousLine = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      BlockItem& entry = items[i];
      if (i == 0 || entry.line != previousLine) x = 0;
      previousLine = entry.line;
      static_cast<void>(entry.item->layout(clampToInt32(x), kNoLimit, kNoLimit));
      x += entry.item->getWidth();
    }
    lines = items;
    return false;
  }

  const int32_t limit = maxWidth > 0 ? maxWidth : widthLimit;
  const int32_t lineCap = maxLines > 0 ? maxLines : maxLinesArg;
  int32_t lineCount = 0;
  int64_t x = 0;
  int32_t sourceLine = -1;
  bool first = true;
  for (BlockItem& entry : items) {
    if (first || entry.line != sourceLine) {
      if (lineCount >= lineCap) return true;
      ++lineCount;
      x = 0;
      sourceLine = entry.line;
      first = false;
    }
    TTFText* item = entry.item;
    const int32_t linesLeft = clampToInt32(int64_t{lineCap} + 1 - lineCount);
    const bool cut = item->layout(clampToInt32(x), limit, linesLeft);
    const int32_t w = item->getWidth();
    if (x != 0 && x + w > limit) {
      // The item moves to the next line, where it starts at x = 0; it keeps
      // the layout it made for the start it had on this one.
      if (lineCount >= lineCap) return true;
      ++lineCount;
      x = 0;
    }
    lines.push_back(BlockItem{item, 0, 0, lineCount});
    if (cut) return true;

    TTFText* piece = item->remainder();
    if (!piece) {
      x += w;
      continue;
    }
    int32_t piecesLeft = lineCap - lineCount;
    for (; piece; piece = piece->remainder()) {
      // A piece that neither fits nor reports its cut must not run the
      // lines past the limit.
      if (lineCount >= lineCap) return true;
      const bool pieceCut = piece->layout(0, limit, piecesLeft);
      ++lineCount;
      lines.push_back(BlockItem{piece, 0, 0, lineCount});
      x = piece->getWidth();
      if (pieceCut) return true;
      --piecesLeft;
    }
  }
  return false;
}

void TTFBlocks::placeLines() {
  measuredWidth = std::max(0, width);
  measuredHeight = std::max(0, height);
  ascent = descent = lineDistance = 0;
  int64_t cursor = 0;
  int64_t minX = 0;
  int64_t maxX = 0;
  int64_t lastReference = 0;
  int64_t lastBottom = 0;

  for (size_t begin = 0; begin < lines.size();) {
    size_t end = begin + 1;
    while (end < lines.size() && lines[end].line == lines[begin].line) ++end;

    int64_t lineWidth = 0;
    for (size_t i = begin; i < end; ++i) lineWidth += lines[i].item->getWidth();
    const int64_t start = halign == 3 ? -(lineWidth / 2) : halign == 6 ? -lineWidth : 0;
    minX = std::min(minX, start);
    maxX = std::max(maxX, start + lineWidth);

    int64_t top = 0;
    int64_t bottom = 0;
    int64_t advance = 0;
    int64_t x = start;
    // Lines hold an item or a few: their offsets stay on the stack then.
    constexpr size_t kFewItems = 16;
    int64_t fewYs[kFewItems];
    std::vector<int64_t> manyYs(end - begin > kFewItems ? end - begin : 0);
    int64_t* const ys = end - begin > kFewItems ? manyYs.data() : fewYs;
    for (size_t i = begin; i < end; ++i) {
      TTFText* item = lines[i].item;
      lines[i].x = clampToInt32(x);
      x += item->getWidth();
      const int64_t h = item->getHeight();
      const int64_t a = item->getAscent();
      int64_t y;
      switch (valign) {
        case 1: y = 0; break;
        case 2: y = -h; break;
        case 3: y = -(a / 2); break;
        case 4: y = -(h / 2); break;
        default: y = -a; break;
      }
      ys[i - begin] = y;
      top = std::min(top, y);
      bottom = std::max(bottom, h + y);
      // At the usual spacing of 1 the rounding gives the distance itself.
      const int32_t itemDistance = item->getLineDistance();
      const int64_t distance =
          lineSpacing == 1.0 ? itemDistance
                             : clampToInt32(std::floor(itemDistance * lineSpacing + 0.5));
      advance = std::max(advance, distance + y);
    }
    // The line's top touches the cursor.
    const int64_t reference = cursor - top;
    for (size_t i = begin; i < end; ++i) lines[i].y = clampToInt32(ys[i - begin] + reference);
    cursor = reference + advance;
    descent = valign == 0 ? clampToInt32(bottom) : 0;
    lastReference = reference;
    lastBottom = bottom;
    begin = end;
  }

  const int64_t contentHeight = lines.empty() ? 0 : lastReference + lastBottom;
  int64_t shiftX = 0;
  int64_t shiftY = 0;
  if (width > 0) {
    shiftX = halign == 3 ? width / 2 : halign == 6 ? width : 0;
  } else {
    measuredWidth = clampToInt32(maxX - minX);
    shiftX = -minX;
  }
  if (height > 0) {
    if (valign == 3 || valign == 4) shiftY = (height - contentHeight) / 2;
    else if (valign == 2) shiftY = height - contentHeight;
  } else {
    measuredHeight = clampToInt32(contentHeight);
  }
  for (BlockItem& entry : lines) {
    entry.x = clampToInt32(entry.x + shiftX);
    entry.y = clampToInt32(entry.y + shiftY);
  }
  lineDistance = clampToInt32(cursor);

  ascent = clampToInt32(int64_t{measuredHeight} - descent);
  measuredWidth = clampToInt32(int64_t{measuredWidth} + margin[2] + margin[3]);
  measuredHeight = clampToInt32(int64_t{measuredHeight} + margin[0] + margin[1]);
  boxWidth = measuredWidth;
  boxHeight = measuredHeight;

  if (angle != 0) {
    const double a = angleInRadians(angle);
    const double c = std::fabs(std::cos(a));
    const double s = std::fabs(std::sin(a));
    measuredWidth = clampToInt32(std::ceil(c * boxWidth + s * boxHeight - 0.1));
    measuredHeight = clampToInt32(std::ceil(s * boxWidth + c * boxHeight - 0.1));
    ascent = lineDistance = measuredHeight;
    descent = 0;
  }
}

bool TTFBlocks::layout(int32_t, int32_t widthLimit, int32_t maxLinesArg) {
  // Only the top level locks: nested blocks are laid out by their parent,
  // which holds the lock already.
  std::optional<CountedLock> lock;
  if (topLevel) lock.emplace(textMutex);
  return layoutHoldingLock(widthLimit, maxLinesArg);
}

bool TTFBlocks::layoutHoldingLock(int32_t widthLimit, int32_t maxLinesArg) {
  const bool truncated = wrapItems(widthLimit, maxLinesArg);
  placeLines();
  return truncated;
}

// ---------------------------------------------------------------------------
// paint

void TTFBlocks::draw(int32_t x, int32_t y, int32_t color, int32_t alignment) {
  paint(area, x, y, color, alignment);
}

void TTFBlocks::paint(DrawArea* surface, int32_t x, int32_t y, int32_t color, int32_t alignment) {
  if (!surface) return;
  const int32_t x0 = clampToInt32(int64_t{x} - offsetX(measuredWidth, alignment));
  const int32_t y0 = clampToInt32(int64_t{y} - offsetY(measuredHeight, alignment));
  if (angle == 0) {
    paintBlockContent(surface, x0, y0, color, alignment);
    return;
  }
  // A rotated block is drawn upright into a sub-area with 5 pixels to spare
  // on each side, which is then turned into the surface. Sizes that markup
  // blew up past the sub-area limits draw nothing rather than allocate.
  const int64_t subWidth = int64_t{boxWidth} + 10;
  const int64_t subHeight = int64_t{boxHeight} + 10;
  if (subWidth < 1 || subHeight < 1 || subWidth > kMaxRotatedBlockSide ||
      subHeight > kMaxRotatedBlockSide || subWidth * subHeight > kMaxRotatedBlockPixels)
    return;
  // The reference is given back also when the painting runs out of memory.
  const auto release = [](DrawArea* made) { made->release(); };
  const std::unique_ptr<DrawArea, decltype(release)> sub(
      surface->createSubArea(static_cast<int32_t>(subWidth), static_cast<int32_t>(subHeight)),
      release);
  if (!sub) return;
  paintBlockContent(sub.get(), 5, 5, color, alignment);
  const double a = angleInRadians(angle);
  const double spare = 5 * (std::fabs(std::sin(a)) + std::fabs(std::cos(a)));
  sub->mergeToParent(x0 - spare, y0 - spare, angle);
}

void TTFBlocks::paintBlockContent(DrawArea* surface, int32_t x, int32_t y, int32_t color,
                                  int32_t alignment) {
  if (bgColor != 0xFF000000u || (edgeColor != 0xFF000000u && edgeColor != 0xFFFFFFFFu)) {
    const uint32_t edge = edgeColor == 0xFFFFFFFFu ? bgColor : edgeColor;
    surface->boxWithEffect(x, y, clampToInt32(int64_t{x} + boxWidth - 1),
                           clampToInt32(int64_t{y} + boxHeight - 1), cornerRadius[0],
                           cornerRadius[1], cornerRadius[2], cornerRadius[3],
                           static_cast<int32_t>(edge), static_cast<int32_t>(bgColor),
                           raisedEffect);
  }

  const bool perLine = rtl == 2 || alignment != 7;
  int64_t lineOffset = 0;
  int64_t mirror = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const BlockItem& entry = lines[i];
    if (perLine && (i == 0 || entry.line != lines[i - 1].line)) {
      int64_t lineWidth = 0;
      for (size_t j = i; j < lines.size() && lines[j].line == entry.line; ++j)
        lineWidth += lines[j].item->getWidth();
      if (alignment != 7)
        lineOffset = offsetX(int64_t{boxWidth} - lineWidth + 1, alignment);
      if (rtl == 2) mirror = lineWidth + 2 * int64_t{entry.x};
    }
    const int64_t itemX = rtl == 2 ? mirror - entry.x - entry.item->getWidth() : entry.x;
    entry.item->paint(surface, clampToInt32(x + lineOffset + itemX + margin[2]),
                      clampToInt32(int64_t{y} + entry.y + margin[0]), color, 7);
  }
}

}  // namespace zd
