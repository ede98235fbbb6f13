// TTFTextImpl: line breaking, ellipsis, bidirectional reordering, metrics
// and painting of one run of glyphs.
#include "text/text_run.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

#include "core/int_clamp.h"
#include "core/thread_spare.h"
#include "draw/draw_area.h"
#include "text/font_face.h"
#include "text/glyph_container_impl.h"

namespace zd {

namespace {

constexpr uint32_t kNoBackground = 0xFF000000u;
constexpr uint32_t kTextColor = 0xFFFFFFFFu;

// Sides of an ink box that no record has touched yet.
constexpr int64_t kInkFar = 32000;

// Metrics stay well inside 32 bits, so that the alignment offsets and the
// painter's sums made from them cannot overflow whatever the markup asked.
constexpr int64_t kMaxExtent = 0x3FFFFFFF;

// Deepest embedding level taken into account (the bidirectional
// algorithm's own limit); it bounds the reordering passes.
constexpr int32_t kMaxLevel = 125;

// A run kept for reuse carries at most this many records' worth of storage.
constexpr size_t kSpareRecords = 32;

// What each thread keeps for its next text: a run without a container,
// and the record storage of the container last dropped. The container
// itself is made anew for each text, so that recordings, which know the
// copies they made by their source container, meet a new one.
struct SpareRun {
  std::unique_ptr<TTFTextImpl> run;
  std::vector<GlyphRecord> records;
};
using SpareRuns = ThreadSpare<SpareRun>;

int32_t metric(int64_t v) { return static_cast<int32_t>(std::clamp(v, -kMaxExtent, kMaxExtent)); }

int32_t floorInt(double v) { return clampToInt32(std::floor(v)); }
int32_t ceilInt(double v) { return clampToInt32(std::ceil(v)); }

// Places a record with the pen at (x, y): x2, y2 after a glyph, or after an
// advance record, whose xOffset is the advance and yOffset the position to
// advance to (measured from the start of the line, hence startX).
[[gnu::always_inline]] inline void place(GlyphRecord& r, double x, double y, int32_t startX) {
  r.x = x;
  r.y = y;
  if (r.glyph) {
    r.x2 = x + r.glyph->advance;
    r.y2 = y + r.glyph->verticalAdvance;
  } else {
    r.x2 = std::max(x + r.xOffset, static_cast<double>(r.yOffset) - startX);
    r.y2 = std::min(y - r.xOffset, -static_cast<double>(r.yOffset));
  }
}

// A line's extents and ink box, gathered record by record. Inlined into
// the layout's loops, whose every record passes through it.
struct LineMeasure {
  int32_t maxAscent = 0, maxDescent = 0, maxBelow = 0;
  int64_t inkLeft = kInkFar, inkRight = -kInkFar, inkTop = -kInkFar, inkBottom = kInkFar;
  bool inkX = false, inkY = false;

  [[gnu::always_inline]] inline void add(const GlyphRecord& r, bool vertical) {
    maxAscent = std::max(maxAscent, r.ascent);
    maxDescent = std::max(maxDescent, r.descent);
    maxBelow = std::max(maxBelow, r.belowBaseline);
    if (r.glyph) {
      const FontGlyph& g = *r.glyph;
      // Subpixel bitmaps hold three bytes a pixel.
      const bool subpixel =
          g.pixelMode == kGlyphSubpixelGrey || g.pixelMode == kGlyphSubpixelColor;
      const int64_t l = int64_t{clampToInt32(r.x)} + g.left;
      const int64_t t = int64_t{clampToInt32(r.y)} + g.top;
      inkLeft = std::min(inkLeft, l);
      inkRight = std::max(inkRight, l + (subpixel ? g.pitch / 3 : g.pitch));
      inkTop = std::max(inkTop, t);
      inkBottom = std::min(inkBottom, t - g.rows);
      inkX = inkY = true;
    } else if (!vertical) {
      inkRight = std::max<int64_t>(inkRight, floorInt(r.x2));
      inkLeft = std::min<int64_t>(inkLeft, ceilInt(r.x2));
      inkX = true;
    } else {
      inkTop = std::max<int64_t>(inkTop, floorInt(r.y2));
      inkBottom = std::min<int64_t>(inkBottom, ceilInt(r.y2));
      inkY = true;
    }
  }
};

FontGlyph* renderFullStop(FontFace* face, int32_t textAACode) {
  FontGlyph* g = face->renderGlyph('.', textAACode);
  return g ? g : face->fallbackGlyph('.', textAACode);
}

// A box or underline piece collected for merging with its neighbours.
struct Piece {
  int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint32_t color = 0;
  int32_t width = 0;
};

}  // namespace

bool isBlankCharacter(uint32_t c) { return c == 9 || c == 32 || (c >= 0x2000 && c <= 0x200B); }

TTFTextImpl::TTFTextImpl(DrawArea* area_, GlyphContainerImpl* container_, bool ownsContainer,
                         int32_t first_, bool vertical_, bool inkBox_)
    : area(area_),
      ownedContainer(ownsContainer ? container_ : nullptr),
      container(container_),
      first(std::max(first_, 0)),
      vertical(vertical_),
      inkBox(inkBox_) {}

TTFTextImpl::~TTFTextImpl() {
  remainderText.reset();
  if (ownedContainer) ownedContainer->releaseLocked();
}

std::unique_ptr<TTFTextImpl> TTFTextImpl::makeRun(DrawArea* area, bool vertical, bool inkBox) {
  auto container = std::make_unique<GlyphContainerImpl>();
  SpareRun* spare = SpareRuns::get();
  std::unique_ptr<TTFTextImpl> run = spare ? std::move(spare->run) : nullptr;
  if (!run) {
    run = std::make_unique<TTFTextImpl>(area, container.get(), true, 0, vertical, inkBox);
    container.release();
    return run;
  }
  container->records = std::move(spare->records);
  spare->records = {};
  run->area = area;
  run->container = run->ownedContainer = container.release();
  run->vertical = vertical;
  run->inkBox = inkBox;
  return run;
}

void TTFTextImpl::destroy() {
  GlyphContainerImpl* kept = ownedContainer;
  // Only the storage of a container that no recording or other run holds
  // any more can be handed to another text.
  SpareRun* spare = SpareRuns::get();
  if (!spare || spare->run || !kept || kept != container ||
      kept->refCount.load(std::memory_order_acquire) != 1 ||
      kept->records.capacity() > kSpareRecords) {
    delete this;
    return;
  }
  // Built afresh in place, so that every setting starts as in a new run;
  // only the record storage is carried over.
  releaseGlyphRecords(kept->records);
  kept->records.clear();
  spare->records = std::move(kept->records);
  kept->releaseLocked();
  ownedContainer = container = nullptr;
  this->~TTFTextImpl();
  spare->run.reset(new (this) TTFTextImpl(nullptr, nullptr, false, 0, false, false));
}

int32_t TTFTextImpl::levelOf(int32_t i) const {
  if (!levels || i < 0 || static_cast<size_t>(i) >= levels->size()) return 0;
  return std::clamp((*levels)[static_cast<size_t>(i)], 0, kMaxLevel);
}

// TTFTextImpl - layout ---------------------------------------------------------------

bool TTFTextImpl::layout(int32_t startX, int32_t maxWidth, int32_t linesLeft) {
  width = height = ascent = descent = lineDistance = 0;
  restoreLogicalOrder();
  if (!container) {
    end = first;
    remainderText.reset();
    return false;
  }
  std::vector<GlyphRecord>& recs = container->records;
  auto count = [&] { return static_cast<int32_t>(recs.size()); };
  auto rec = [&](int32_t i) -> GlyphRecord& { return recs[static_cast<size_t>(i)]; };

  LineMeasure m;

  // The line's end: the records placed one after the other until one passes
  // the room left on the line. A line that nothing cut is measured on the
  // way and is done.
  bool dotted = false;
  bool measured = false;
  double x = 0;
  double y = 0;
  end = count();
  if (!vertical) {
    const double avail = static_cast<double>(maxWidth) - startX;
    int32_t i = first;
    for (; i < count(); ++i) {
      GlyphRecord& r = rec(i);
      place(r, x, 0, startX);
      x = r.x2;
      if (r.x2 > avail) break;
      m.add(r, vertical);
    }
    measured = i >= count();
    if (!measured) {
      // The latest run of blanks up to the overflowing record: where it
      // starts and the index after it. A line that cannot break at a blank
      // ends at first, taking nothing.
      int32_t spaceStart = first;
      int32_t afterSpace = first;
      bool inBlanks = false;
      for (int32_t k = first; k <= i; ++k) {
        if (isBlankCharacter(rec(k).character)) {
          if (!inBlanks) spaceStart = k;
          afterSpace = k + 1;
          inBlanks = true;
        } else {
          inBlanks = false;
        }
      }
      if (linesLeft >= 2) {
        // A word that does not fit after other content moves whole to the
        // next line; a line at the margin takes at least one record.
        if (startX > 0 || spaceStart > first)
          end = spaceStart;
        else if (afterSpace > first)
          end = afterSpace;
        else if (i > first)
          end = i;
        else
          end = first + 1;
      } else {
        // The last line allowed: records from the overflowing one backwards
        // become full stops until three of them fit.
        end = first + 1;
        for (int32_t j = i; j > first; --j) {
          GlyphRecord& d = rec(j);
          d.character = '.';
          d.shapedCharacter = 0;
          if (d.glyph) {
            d.glyph->release();
            d.glyph = nullptr;
          } else {
            d.xOffset = 0;
            d.yOffset = 0;
          }
          if (!d.face) {
            end = j;
            break;
          }
          d.glyph = renderFullStop(d.face, d.textAACode);
          if (!d.glyph) {
            end = j;
            break;
          }
          if (std::floor(d.x + 3 * d.glyph->advance) > avail) continue;
          const GlyphRecord dot = d;  // d may move when records are appended
          const int32_t level = levelOf(j);
          for (int32_t k = j + 1; k <= j + 2; ++k) {
            if (k < count()) {
              releaseGlyphRecord(rec(k));
              rec(k) = dot;
            } else {
              recs.push_back(dot);
            }
            if (dot.face) dot.face->addRef();
            if (dot.glyph) dot.glyph->addRef();
            // Levels hold one entry per record, appended dots included.
            if (levels) {
              if (levels->size() < static_cast<size_t>(k))
                levels->resize(static_cast<size_t>(k), 0);
              if (levels->size() == static_cast<size_t>(k))
                levels->push_back(level);
              else
                (*levels)[static_cast<size_t>(k)] = level;
            }
          }
          end = j + 3;
          dotted = true;
          break;
        }
      }
    }
  }

  remainderText.reset();

  // Placement of the cut line's records, and of a vertical line's.
  if (!measured) {
    m = LineMeasure();
    x = 0;
    y = 0;
    for (int32_t i = first; i < end; ++i) {
      GlyphRecord& r = rec(i);
      place(r, x, y, startX);
      if (vertical)
        y = r.y2;
      else
        x = r.x2;
      m.add(r, vertical);
    }
  }
  // A direction no record reached measures 0 rather than the distance
  // between the untouched starting sides.
  if (!m.inkX) m.inkLeft = m.inkRight = 0;
  if (!m.inkY) m.inkTop = m.inkBottom = 0;
  const int32_t maxAscent = m.maxAscent, maxDescent = m.maxDescent, maxBelow = m.maxBelow;
  const int64_t inkLeft = m.inkLeft, inkRight = m.inkRight, inkTop = m.inkTop;
  const int64_t inkBottom = m.inkBottom;

  const double penX = x + 0.5;
  const double penY = y + 0.5;
  int64_t shift = 0;
  if (end > first) {
    bool visibleAfter = false;
    for (int32_t i = end; i < count() && !visibleAfter; ++i)
      visibleAfter = !isBlankCharacter(rec(i).character);
    if (inkBox && !visibleAfter) {
      width = metric(inkRight - inkLeft);
      height = metric(inkTop - inkBottom);
      ascent = lineDistance = height;
      descent = 0;
      shift = inkTop;
    } else if (!vertical) {
      width = metric(floorInt(penX));
      ascent = metric(maxAscent);
      descent = metric(maxDescent);
      height = metric(int64_t{maxAscent} + maxDescent);
      lineDistance = metric(int64_t{maxAscent} + maxBelow);
      shift = maxAscent;
    } else {
      width = metric(inkRight - inkLeft);
      height = metric(-int64_t{floorInt(penY)});
      descent = metric(maxDescent);
      ascent = metric(int64_t{height} - maxDescent);
      lineDistance = metric(int64_t{ascent} + maxBelow);
      shift = maxAscent;
    }
  }

  reorderLine();

  // y from the top of the line box, upwards positive.
  for (int32_t i = first; i < end; ++i) rec(i).y -= static_cast<double>(shift);

  // Cut: records are left over on the last line allowed, or dots replaced
  // the text's end (the dots may have been appended, leaving nothing over).
  return (end < count() && linesLeft < 2) || dotted;
}

void TTFTextImpl::reorderLine() {
  displayOrder.clear();
  if (!levels || end <= first) return;
  const int32_t n = end - first;
  int32_t lowest = kMaxLevel, highest = 0;
  for (int32_t i = first; i < end; ++i) {
    lowest = std::min(lowest, levelOf(i));
    highest = std::max(highest, levelOf(i));
  }
  const int32_t lowestOdd = lowest % 2 == 0 ? lowest + 1 : lowest;
  if (highest < lowestOdd) return;

  // Levels stay in logical order: each pass reverses, in the display order
  // built so far, the maximal runs of positions whose level is at least L.
  std::vector<int32_t> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  for (int32_t level = highest; level >= lowestOdd; --level) {
    int32_t k = 0;
    while (k < n) {
      if (levelOf(first + k) < level) {
        ++k;
        continue;
      }
      int32_t stop = k;
      while (stop < n && levelOf(first + stop) >= level) ++stop;
      std::reverse(order.begin() + k, order.begin() + stop);
      k = stop;
    }
  }

  std::vector<GlyphRecord>& recs = container->records;
  const auto base = recs.begin() + first;
  const std::vector<GlyphRecord> logical(base, base + n);
  for (int32_t k = 0; k < n; ++k)
    base[k] = logical[static_cast<size_t>(order[static_cast<size_t>(k)])];
  displayOrder = std::move(order);

  // Placed again in display order; each record keeps its extent.
  double pen = 0;
  for (int32_t k = 0; k < n; ++k) {
    GlyphRecord& r = base[k];
    if (vertical) {
      const double step = r.y2 - r.y;
      r.y = pen;
      r.y2 = pen + step;
      pen += step;
    } else {
      const double w = r.x2 - r.x;
      r.x = pen;
      r.x2 = pen + w;
      pen += w;
    }
  }
}

void TTFTextImpl::restoreLogicalOrder() {
  if (remainderText) remainderText->restoreLogicalOrder();
  if (displayOrder.empty() || !container) return;
  std::vector<GlyphRecord>& recs = container->records;
  const size_t n = displayOrder.size();
  if (static_cast<size_t>(first) + n <= recs.size()) {
    const auto base = recs.begin() + first;
    const std::vector<GlyphRecord> shown(base, base + static_cast<std::ptrdiff_t>(n));
    for (size_t k = 0; k < n; ++k) base[displayOrder[k]] = shown[k];
  }
  displayOrder.clear();
}

// TTFTextImpl - remainder --------------------------------------------------------------

TTFText* TTFTextImpl::remainder() {
  if (remainderText) return remainderText.get();
  if (!container) return nullptr;
  const int32_t count = container->getGlyphCount();
  int32_t next = end;
  while (next < count && isBlankCharacter(container->records[static_cast<size_t>(next)].character))
    ++next;
  if (next >= count) return nullptr;
  remainderText = std::make_unique<TTFTextImpl>(area, container, false, next, vertical, false);
  remainderText->levels = levels;
  return remainderText.get();
}

// TTFTextImpl - paint ------------------------------------------------------------------

void TTFTextImpl::draw(int32_t x, int32_t y, int32_t color, int32_t alignment) {
  paint(area, x, y, color, alignment);
}

void TTFTextImpl::paint(DrawArea* target, int32_t x, int32_t y, int32_t color,
                        int32_t alignment) {
  if (!target || !container || first >= end || end > container->getGlyphCount()) return;
  const int32_t c = target->getARGBColor(color);
  const int64_t left = int64_t{x} - alignmentOffsetX(width, alignment);
  const int64_t top = int64_t{y} - alignmentOffsetY(height, alignment);
  const auto& recs = container->records;

  // Backgrounds, neighbours of one colour and one vertical span merged.
  Piece box;
  bool open = false;
  auto flushBox = [&] {
    if (open) {
      const auto fill = static_cast<int32_t>(box.color);
      target->rect(clampToInt32(box.x1), clampToInt32(box.y1), clampToInt32(box.x2),
                   clampToInt32(box.y2), fill, fill, 0);
    }
    open = false;
  };
  for (int32_t i = first; i < end; ++i) {
    const GlyphRecord& r = recs[static_cast<size_t>(i)];
    if (r.bgColor == kNoBackground) continue;
    const int64_t gx = floorInt(r.x + 0.5);
    const int64_t gy = floorInt(r.y + 0.5);
    const int64_t gx2 = floorInt(r.x2 + 0.5);
    Piece p;
    p.x1 = left + gx;
    p.x2 = left + gx2 - 1;
    p.y1 = vertical ? top + r.ascent - gy : top;
    p.y2 = top + descent - 1 - gy;
    p.color = r.bgColor;
    if (open && p.color == box.color && p.y1 == box.y1 && p.y2 == box.y2 && p.x1 == box.x2 + 1) {
      box.x2 = p.x2;
      continue;
    }
    flushBox();
    box = p;
    open = true;
  }
  flushBox();

  // One Text record for the whole line.
  target->drawGlyphs(container, first, end, clampToInt32(left), clampToInt32(top), c);

  // Underlines one pixel below the baseline, touching pieces of one width,
  // colour and height merged.
  Piece line;
  open = false;
  auto flushLine = [&] {
    if (open)
      target->line(static_cast<double>(line.x1), static_cast<double>(line.y1),
                   static_cast<double>(line.x2), static_cast<double>(line.y1),
                   static_cast<int32_t>(line.color), line.width);
    open = false;
  };
  for (int32_t i = first; i < end; ++i) {
    const GlyphRecord& r = recs[static_cast<size_t>(i)];
    if (r.underline < 1) continue;
    Piece p;
    p.x1 = left + floorInt(r.x + 0.5);
    p.x2 = left + floorInt(r.x2 + 0.5) - 1;
    p.y1 = top + 1 + height - descent + r.underline / 2;
    p.width = r.underline;
    p.color = r.color == kTextColor ? static_cast<uint32_t>(c) : r.color;
    if (open && p.width == line.width && p.color == line.color && p.y1 == line.y1 &&
        p.x1 >= line.x1 && p.x1 <= line.x2 + 1) {
      line.x2 = std::max(line.x2, p.x2);
      continue;
    }
    flushLine();
    line = p;
    open = true;
  }
  flushLine();
}

}  // namespace zd
