// The flat axis painter: line, ticks, labels, mark labels, label table and
// title, laid out around the axis origin and painted, or only measured.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "axis/axis_impl.h"
#include "axis/mark_impl.h"
#include "chart/alignment_codes.h"
#include "chart/base_chart_impl.h"
#include "chart/gfml_table.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

// Lays out a flat axis around its origin and paints it, or, given no surface, runs the same steps
// just to measure it. layoutAndPaint() chooses the path by side: layoutFlat() for 2, 4, 6 and 8,
// layoutAlongAngle() for 5. A Layout carries the origin, the outward direction and the growing
// extent from step to step; mark labels are placed before tick labels, which must avoid them, and
// the title comes last because it goes outside the extent reached so far. Painting stores the
// label boxes in the tick entries, while measuring drops its own.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
// Stands in a suppress position when no axis crosses this one; placeTitle() tests for it.
constexpr int32_t kNoPosition = 0x7FFFFFFF;
// The level of a label that does not come from the scale: above every
// level the label formats give.
constexpr int32_t kTopLevel = 0x7FFFFFFF;
constexpr int64_t kPixelLimit = kCoordinateLimit;

int64_t clampPixel(int64_t v) { return std::clamp(v, -kPixelLimit, kPixelLimit); }
double pixel(int64_t v) { return static_cast<double>(clampPixel(v)); }

// A label box: every style it was not given comes from the axis's label
// prototype.
class AxisLabelBox : public TextBoxImpl2 {
 public:
  AxisLabelBox(DrawArea* d, TextBoxImpl2* prototype) : TextBoxImpl2(d), prototype_(prototype) {}
  TextBoxImpl2* getStyleParent() override { return prototype_; }

 private:
  TextBoxImpl2* prototype_;  // not owned; the axis outlives its boxes
};

struct Span {
  int64_t low;
  int64_t high;
};

// Spans may share up to one pixel at their edges without colliding. Against {10, 20}, a span
// starting at 19 is free and one starting at 18 collides.
bool collide(const Span& a, const Span& b) { return !(b.low >= a.high - 1 || b.high <= a.low + 1); }

// The anchor code of a label beside an axis: rotated text hangs from its
// end nearest the axis, horizontal and upright text from its middle.
int32_t labelAnchorCode(double angle, bool vertical, bool positive) {
  // Text turned by half a circle takes up the same slant, so angles are folded into 0 to 180: 200
  // becomes 20 and -30 becomes 150. An angle that is not finite counts as level.
  double a = std::isfinite(angle) ? std::fmod(angle, 180.0) : 0.0;
  if (a < 0) a += 180.0;
  // Within 15 degrees of level or upright, the text is treated as not slanted. An angle of 30
  // below a horizontal axis is slanted and gives code 9, one of 150 gives code 7.
  const bool level = a <= 15 || (a >= 75 && a <= 105) || a >= 165;
  if (!vertical) {
    if (level) return positive ? 8 : 2;
    if (a < 75) return positive ? 9 : 1;
    return positive ? 7 : 3;
  }
  if (level) return positive ? 4 : 6;
  if (a < 75) return positive ? 1 : 9;
  return positive ? 7 : 3;
}

// A size that is not finite becomes 0 before the conversion, which would otherwise be undefined
// for it.
int64_t wholeSize(double v) { return clampToInt32(std::isfinite(v) ? v : 0.0); }

// The geometry every step of one layout shares.
struct Layout {
  AxisImpl& axis;
  AxisPainter& p;
  DrawArea* d;  // null: measure only
  int64_t x0;
  int64_t y0;
  int64_t length;
  bool vertical;
  // The outward direction on the screen: +1 for sides 2 and 6, whose labels lie below or to the
  // right, and -1 for the others.
  int64_t dir;
  // The extent is relative to the origin and starts at zero, so it contains the origin whatever is
  // added.
  int64_t minX = 0;
  int64_t minY = 0;
  int64_t maxX = 0;
  int64_t maxY = 0;

  Layout(AxisImpl& a, DrawArea* surface)
      : axis(a),
        p(a.painter()),
        d(surface),
        x0(int64_t{a.painter().locationX} + a.painter().offsetX),
        y0(int64_t{a.painter().locationY} + a.painter().offsetY),
        length(a.getLength()),
        vertical(a.isVertical()),
        dir(a.painter().side == 2 || a.painter().side == 6 ? 1 : -1) {}

  void addX(int64_t x) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
  }
  void addY(int64_t y) {
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  // An offset across the axis.
  void addAcross(int64_t v) { vertical ? addX(v) : addY(v); }
  // The box must have its anchor set before this, since its left and top are read here.
  void addRect(TextBoxImpl2& box) {
    const int64_t left = box.getLeftX();
    const int64_t top = box.getTopY();
    addX(left - x0);
    addX(left + box.getWidth() - x0);
    addY(top - y0);
    addY(top + box.getHeight() - y0);
  }
  // The axis line along the axis.
  void addLine() {
    if (vertical) {
      addY(0);
      // Screen y grows downwards, so a vertical axis runs from 0 to minus its length.
      addY(-length);
    } else {
      addX(0);
      addX(length);
    }
  }
  AxisExtent extent() const {
    return {clampToInt32(minX), clampToInt32(minY), clampToInt32(maxX), clampToInt32(maxY)};
  }

  // Takes an absolute pixel position, origin included, and allows one pixel of rounding difference
  // on either side.
  bool nearSuppressed(int64_t pos) const {
    return std::llabs(pos - p.suppressPosA) <= 1 || std::llabs(pos - p.suppressPosB) <= 1;
  }
};

// Rounded up to whole pixels: a font size of 9 gives 5, one of 8 gives 4.
int64_t halfFont(TextBoxImpl2& box) { return (wholeSize(box.getFontSize()) + 1) / 2; }

// Sets the anchor of a label of a horizontal axis; pos runs along the axis and offset across it,
// both from the origin. The shift puts a level label to one side of its tick instead of centring
// it.
void placeHorizontalLabel(Layout& L, TextBoxImpl2& box, int64_t pos, int64_t offset, bool positive,
                          int64_t shift) {
  int32_t code = labelAnchorCode(box.getFontAngle(), false, positive);
  const int64_t h = halfFont(box);
  int64_t move = 0;
  // Slanted text is anchored at a corner, so half a font size of movement brings the text's own
  // middle over the tick.
  if (code == 1 || code == 7) move = -h;
  if (code == 3 || code == 9) {
    move = h;
  } else if (shift > 0) {
    code = code == 8 ? 7 : 1;
    // A shift of 1 starts the label exactly at its position and each further unit moves it one
    // pixel on: 5 at position 100 starts it at 104. Negative shifts end the label there in the
    // same way.
    move += shift - 1;
  } else if (shift < 0) {
    code = code == 8 ? 9 : 3;
    move += shift + 1;
  } else if (L.nearSuppressed(L.x0 + pos)) {
    // A label at a crossing axis steps aside, inwards along this one.
    const int64_t half = box.getWidth() / 2;
    move += pos == L.length ? -half : half;
  }
  box.setAnchor(clampToInt32(clampPixel(L.x0 + pos + move)),
                clampToInt32(clampPixel(L.y0 + offset)), code);
}

// Like placeHorizontalLabel() with the roles exchanged. Here pos is zero or negative for points up
// the axis, and a positive move goes down the screen.
void placeVerticalLabel(Layout& L, TextBoxImpl2& box, int64_t offset, int64_t pos, bool positive,
                        int64_t shift) {
  int32_t code = labelAnchorCode(box.getFontAngle(), true, positive);
  const int64_t h = halfFont(box);
  int64_t move = 0;
  if (code == 1 || code == 3) {
    move = h;
  } else if (code == 7 || code == 9) {
    move = -h;
  } else if (shift > 0) {
    code = code == 6 ? 9 : 7;
    move += shift - 1;
  } else if (shift < 0) {
    code = code == 6 ? 3 : 1;
    move += shift + 1;
  } else if (L.nearSuppressed(L.y0 + pos)) {
    const int64_t half = box.getHeight() / 2;
    // At the top end, where pos is minus the length, the label moves down; elsewhere it moves up.
    // Both keep it along the axis.
    move += L.length + pos == 0 ? half : -half;
  }
  box.setAnchor(clampToInt32(clampPixel(L.x0 + offset)),
                clampToInt32(clampPixel(L.y0 + pos + move)), code);
}

// Gives the stretch a label claims along the axis for the collision tests. For slanted text this
// is one font width at the anchored end, so parallel slanted labels may stand close although their
// boxes overlap. A box at 100 that is 40 wide claims 100 to 139 when level, but with font width 10
// and code 7 just 100 to 110.
Span horizontalLabelExtent(TextBoxImpl2& box, bool positive) {
  const int32_t code = labelAnchorCode(box.getFontAngle(), false, positive);
  const int64_t left = box.getLeftX();
  const int64_t right = left + box.getWidth() - 1;
  const int64_t fw = wholeSize(box.getFontWidth());
  Span s{left, right};
  if (code == 1 || code == 7) s = {left, left + fw};
  if (code == 3 || code == 9) s = {right - fw, right};
  // An empty box would end one pixel before it starts; this keeps the span ordered for collide().
  s.high = std::max(s.high, s.low);
  return s;
}

// The vertical counterpart: slanted text claims one font size at its anchored end, the bottom for
// codes 1 and 3 and the top for 7 and 9.
Span verticalLabelExtent(TextBoxImpl2& box, bool positive) {
  const int32_t code = labelAnchorCode(box.getFontAngle(), true, positive);
  const int64_t top = box.getTopY();
  const int64_t bottom = top + box.getHeight() - 1;
  const int64_t fs = wholeSize(box.getFontSize());
  Span s{top, bottom};
  if (code == 1 || code == 3) s = {bottom - fs, bottom};
  if (code == 7 || code == 9) s = {top, top + fs};
  s.high = std::max(s.high, s.low);
  return s;
}

// One tick mark across the axis at coordinate c; a positive length points
// outwards, a negative one inwards.
void drawTickLine(Layout& L, DrawArea* d, int64_t c, int64_t length, int32_t color, int32_t width) {
  if (d == nullptr || length == 0 || color == kNoColor || width == 0) return;
  // The mark starts one pixel off the axis line, which covers the origin pixel itself. With
  // direction 1, a length of 5 covers 1 to 5 and -5 covers -1 to -5.
  int64_t from = length > 0 ? L.dir : -L.dir;
  int64_t to = L.dir * length;
  if (L.p.keepOwnMapping) {
    // No axis line is drawn in this mode, so the mark begins on the origin pixel and keeps its
    // size: 5 covers 0 to 4.
    from = 0;
    to = length > 0 ? L.dir * (length - 1) : L.dir * (length + 1);
  }
  if (from > to) std::swap(from, to);
  if (L.vertical) {
    const double y = pixel(L.y0 - c);
    d->line(pixel(L.x0 + from), y, pixel(L.x0 + to), y, color, width);
  } else {
    const double x = pixel(L.x0 + c);
    d->line(x, pixel(L.y0 + from), x, pixel(L.y0 + to), color, width);
  }
}

// The collision pass for one level. Dropped labels leave a list of the
// living ones, so that no scan walks over them again: the pass stays
// near-linear however many labels are dropped.
struct LabelList {
  std::vector<Span> spans;
  std::vector<int32_t> levels;  // -1: dropped
  std::vector<size_t> next;     // n: none
  std::vector<size_t> prev;     // n: none

  // Links all labels in order. It has to run after the last span is added, because the end marker
  // is the final count.
  void build() {
    const size_t n = spans.size();
    next.resize(n);
    prev.resize(n);
    for (size_t i = 0; i < n; ++i) {
      next[i] = i + 1;
      prev[i] = i == 0 ? n : i - 1;
    }
  }
  // Takes a label out of the chain but leaves its own links as they were, so each label may be
  // dropped just once.
  void drop(size_t i) {
    const size_t n = spans.size();
    levels[i] = -1;
    if (prev[i] != n) next[prev[i]] = next[i];
    if (next[i] != n) prev[next[i]] = prev[i];
  }
};

// Must be called from the highest level down, so that what a level meets has already been decided
// by those above it. Among equals the first wins: spans {0, 20}, {15, 35} and {30, 50} at one
// level lose the middle one, after which the third no longer touches a living neighbour it
// collides with.
void dropOverlappingLabels(LabelList& list, const std::vector<size_t>& atLevel, int32_t level) {
  const size_t n = list.spans.size();
  for (size_t i : atLevel) {
    if (list.levels[i] != level) continue;  // dropped meanwhile
    bool dropSelf = false;
    size_t stop = list.next[i];
    for (; stop != n; stop = list.next[stop]) {
      if (!collide(list.spans[i], list.spans[stop])) break;
      // Two labels that do not come from the scale do not push each other out, even where they
      // overlap.
      if (level == kTopLevel && list.levels[stop] == kTopLevel) break;
      // A more important label further on is in the way, so this one gives up and drops nothing.
      if (level < kTopLevel && list.levels[stop] > level) {
        dropSelf = true;
        break;
      }
    }
    if (dropSelf) {
      list.drop(i);
      continue;
    }
    // Everything between this label and the stopping point collides with it and is not protected,
    // so it goes.
    for (size_t j = list.next[i]; j != stop;) {
      const size_t after = list.next[j];
      list.drop(j);
      j = after;
    }
    for (size_t j = list.prev[i]; j != n;) {
      // Backwards, just lower levels give way; labels of the same level on that side were settled
      // earlier in this pass.
      if (list.levels[j] >= level || !collide(list.spans[i], list.spans[j])) break;
      const size_t before = list.prev[j];
      list.drop(j);
      j = before;
    }
  }
}

// Places the title beside the extent and paints it when there is a surface.
void placeTitle(Layout& L, DrawArea* d, bool horizontal) {
  AxisPainter& p = L.p;
  AxisTitle& title = p.title;
  int32_t pos = title.getAlignment();
  // Outside 1 to 13 the position is chosen here: beside the axis on its own side, or, where
  // another axis crosses, at one of the ends.
  if (pos < 1 || pos > 13) {
    if (p.suppressPosA == kNoPosition && p.suppressPosB == kNoPosition) {
      pos = p.side;
      if (p.keepOwnMapping) pos = horizontal ? mirrorAlignmentY(pos) : mirrorAlignmentX(pos);
    } else {
      const double lo = L.axis.getMinValue();
      const double hi = L.axis.getMaxValue();
      bool nearStart;
      if (lo * hi >= 0) {
        // When zero is not inside the range, the title goes to the end further from zero: 0 to 100
        // gives the far end, -100 to 0 the start.
        nearStart = std::fabs(hi) <= std::fabs(lo);
      } else {
        const int64_t z = L.axis.getCoor(0);
        const int64_t s = horizontal ? 50 : 20;
        // With zero inside the range, the far end is used unless zero lies close to it. A
        // horizontal length of 400 sets the limit at 350, and one of 100 at 80.
        nearStart = z >= std::max(L.length - s, L.length * 4 / 5);
      }
      pos = horizontal ? (nearStart ? 1 : 3) : (nearStart ? 2 : 8);
    }
  }
  const int64_t gap = p.titleGap;
  const int64_t len = L.length;
  const double before = title.getFontAngle();
  int64_t dx = 0;
  int64_t dy = 0;
  int32_t code = 5;
  if (horizontal) {
    title.defaultAngle = 0.0;
    // The title clears the labels: with an extent down to 25 and a gap of 5 it starts 30 below the
    // origin.
    if (pos >= 1 && pos <= 3) dy = gap + L.maxY;
    if (pos >= 7 && pos <= 9) dy = L.minY - gap;
    static constexpr int32_t kCodes[13] = {7, 8, 9, 6, 5, 4, 1, 2, 3, 3, 1, 9, 7};
    // The table turns a position into the anchor facing the axis. Position 2, centred below, takes
    // code 8, so the box hangs down from its anchor.
    code = kCodes[pos - 1];
    switch (pos) {
      case 2:
      case 5:
      case 8:
        dx = len / 2;
        break;
      case 3:
      case 9:
        dx = len;
        break;
      case 4:
      case 10:
      case 12:
        dx = -gap;
        break;
      case 6:
      case 11:
      case 13:
        dx = len + gap;
        break;
      default:
        dx = 0;
        break;
    }
  } else {
    // Titles at an end of a vertical axis are level; those alongside it are turned to run with it.
    const bool level = pos == 2 || pos == 8 || pos >= 10;
    title.defaultAngle = level ? 0.0 : 90.0;
    // Labels at the ends of a vertical axis stick out past the line, so a title there also clears
    // three quarters of their font size: 6 pixels for size 8.
    const double f = 0.75 * p.labelPrototype.getFontSize();
    const int64_t fq = wholeSize(f);
    switch (pos) {
      case 2:
      case 12:
      case 13:
        dy = gap + fq;
        break;
      case 4:
      case 5:
      case 6:
        dy = -len / 2;
        break;
      case 7:
      case 9:
        dy = -len;
        break;
      case 8:
      case 10:
      case 11:
        dy = -wholeSize(f + static_cast<double>(len + gap));
        break;
      default:
        dy = 0;
        break;
    }
    if (pos == 1 || pos == 4 || pos == 7) dx = L.minX - gap;
    if (pos == 3 || pos == 6 || pos == 9) dx = gap + L.maxX;
    static constexpr int32_t kCodes[13] = {3, 8, 1, 6, 5, 4, 9, 2, 7, 3, 1, 9, 7};
    code = kCodes[pos - 1];
  }
  // The default angle set above may have changed the title's effective angle. A layout made for
  // the old one would give the wrong size to the anchoring and to addRect().
  if (title.getFontAngle() != before) title.dropLayout();
  title.setAnchor(clampToInt32(clampPixel(L.x0 + dx)), clampToInt32(clampPixel(L.y0 + dy)), code);
  if (d != nullptr) title.paintAligned(d, code);
  L.addRect(title);
}

// Zero counts as positive, so a gap of 0 goes together with an outward tick but not with an inward
// one.
bool sameSign(int64_t a, int64_t b) { return (a >= 0 && b >= 0) || (a < 0 && b < 0); }

void deleteLabelBoxes(AxisImpl& axis) {
  for (auto& [v, e] : axis.ticks()) e.labelBox.reset();
}

// The value a table row or column style carries: the number after "*!".
bool styleValue(TextBox* style, double& value) {
  if (style == nullptr) return false;
  const char* t = style->getText();
  if (t == nullptr || std::strncmp(t, "*!", 2) != 0) return false;
  char* end = nullptr;
  value = std::strtod(t + 2, &end);
  return end != t + 2;
}

// Sizes the rows or columns of the table so that its cells line up with the ticks, then places it
// against the axis line. Rows serve a vertical axis and columns a horizontal one.
void layoutLabelTable(Layout& L, GFMLTable& table) {
  AxisImpl& axis = L.axis;
  AxisPainter& p = L.p;
  if (L.d == nullptr && axis.getChart() != nullptr) axis.getChart()->layoutLegend();
  L.addLine();
  if (L.d != nullptr && !p.keepOwnMapping) {
    const int64_t ex = L.vertical ? L.x0 : L.x0 + L.length;
    const int64_t ey = L.vertical ? L.y0 - L.length : L.y0;
    L.d->line(pixel(L.x0), pixel(L.y0), pixel(ex), pixel(ey), p.axisColor, p.axisWidth);
  }
  const bool rows = L.vertical;
  const int32_t count = rows ? table.getRowCount() : table.getColCount();
  auto style = [&](int32_t i) { return rows ? table.getRowStyle(i) : table.getColStyle(i); };
  // Leading rows or columns without a value are headings. The run of values after them is taken up
  // to the first style that has none.
  int32_t first = 0;
  double v = 0;
  while (first < count && !styleValue(style(first), v)) ++first;
  std::vector<double> values;
  for (int32_t i = first; i < count; ++i) {
    if (!styleValue(style(i), v)) break;
    values.push_back(v);
  }
  const double offset = axis.getLabelOffsetValue();
  const double tickOffset = axis.getTickOffsetValue();
  const bool reversed = axis.isReversedRange();
  // When the label offset points onwards along the table, a cell ends where the next label starts,
  // and the last one ends at the end of the axis.
  const bool takeNext = offset != 0 && (rows ? reversed == (offset < 0) : reversed == (offset > 0));
  // Columns go from the origin outwards, but rows go down from the top, so the first row starts at
  // the axis's full length.
  int64_t previous = rows ? L.length : 0;
  for (size_t i = 0; i < values.size(); ++i) {
    int64_t c;
    if (takeNext) {
      c = i + 1 < values.size() ? int64_t{axis.getCoor(values[i + 1] + offset)}
                                : (rows ? 0 : L.length);
    } else {
      // A cell ends at the tick mark after its label, not at the label: with
      // the half-unit tick offset of a label table the cells then lie between
      // the ticks and together cover the axis.
      const double u = values[i] + offset;
      const int64_t a = axis.getCoor(u - tickOffset);
      const int64_t b = axis.getCoor(u + tickOffset);
      // The cell's far edge is the lower coordinate for rows and the higher one for columns,
      // whichever way the scale runs. Columns with labels at 50, 150 and 250 on a length of 300
      // and half a unit of tick offset end at 100, 200 and 300, so each is 100 wide.
      c = rows ? std::min(a, b) : std::max(a, b);
    }
    const int32_t size = clampToInt32(static_cast<int64_t>(std::llabs(c - previous)));
    previous = c;
    TextBox* s = style(first + static_cast<int32_t>(i));
    if (s == nullptr) continue;
    if (rows)
      s->setHeight(size);
    else
      s->setWidth(size);
  }
  // Has to follow the sizing above and precede the heights and widths read below.
  table.layout();
  int64_t before = 0;
  // The headings' size is taken off the position, so that they lie before the axis and the first
  // value cell starts at its end.
  for (int32_t i = 0; i < first; ++i) before += rows ? table.getRowHeight(i) : table.getColWidth(i);
  const int64_t w = p.axisWidth;
  int64_t x;
  int64_t y;
  if (rows) {
    // The table begins beside half of the line's thickness: for a width of 3 it is moved one pixel
    // away from the origin on either side.
    x = p.side == 6 ? L.x0 + (w - 1) / 2 : L.x0 - w / 2 - table.getWidth();
    y = L.y0 - L.length - before;
  } else {
    x = L.x0 - before;
    y = p.side == 2 ? L.y0 + (w - 1) / 2 : L.y0 - w / 2 - table.getHeight();
  }
  table.setPos(clampToInt32(clampPixel(x)), clampToInt32(clampPixel(y)), 7);
  if (L.d != nullptr) table.paint(L.d);
  switch (p.side) {
    case 2:
      L.addY(table.getHeight());
      break;
    case 8:
      L.addY(-int64_t{table.getHeight()});
      break;
    case 6:
      L.addX(table.getWidth());
      break;
    default:
      L.addX(-int64_t{table.getWidth()});
      break;
  }
}

// Holds a label between placing and painting, because the collision pass decides in between
// whether it is shown. The box is owned here until it moves into the entry, which belongs to the
// axis.
struct PlacedLabel {
  std::unique_ptr<TextBoxImpl2> box;
  TickEntry* entry;
};

// Runs the steps for the four flat sides. A label table replaces the ticks, tick labels and mark
// labels altogether; the title is placed in both cases.
AxisExtent layoutFlat(AxisImpl& axis, DrawArea* d) {
  Layout L(axis, d);
  AxisPainter& p = L.p;
  // Painting replaces the label boxes of the last painting; measuring works
  // on boxes of its own and leaves the painted ones to the image map.
  if (d != nullptr) deleteLabelBoxes(axis);
  const DoubleArray tickArray = axis.getTicks();
  // The values are copied so that the loop does not depend on an array owned elsewhere while it
  // calls back into the axis.
  const std::vector<double> ticks(tickArray.data, tickArray.data + tickArray.len);
  const bool horizontal = !L.vertical;

  if (GFMLTable* table = axis.getLabelTable()) {
    layoutLabelTable(L, *table);
  } else {
    L.addLine();
    // With nothing to show, the line is not drawn either and the extent is that of its length
    // alone.
    if (!p.forceVisible && p.marks.empty() && p.title.isEmpty() && ticks.empty()) {
      return L.extent();
    }
    if (d != nullptr && !p.keepOwnMapping) {
      const int64_t ex = L.vertical ? L.x0 : L.x0 + L.length;
      const int64_t ey = L.vertical ? L.y0 - L.length : L.y0;
      d->line(pixel(L.x0), pixel(L.y0), pixel(ex), pixel(ey), p.axisColor, p.axisWidth);
    }
    const int64_t gap = p.labelGap;
    // Labels on the same side as the ticks must clear them: a gap of 3 with ticks of 5 gives 8,
    // while inward ticks of -5 leave it at 3.
    const int64_t dist = sameSign(gap, p.majorTickLength) ? gap + p.majorTickLength : gap;
    const double tickOffset = axis.getTickOffsetValue();
    const double labelOffset = axis.getLabelOffsetValue();
    int64_t labelPos = dist * L.dir;
    // Labels that sit between the ticks or are shifted beside them have no tick in their way, so
    // the gap is enough.
    if (!p.keepOwnMapping && (labelOffset != tickOffset || p.labelAlignment != 0))
      labelPos = gap * L.dir;
    // Tells whether labels extend towards higher screen coordinates. Doubling the gap and adding
    // one makes a gap of 0 count as outward.
    const bool positive = L.dir * (1 + 2 * gap) > 0;
    L.addAcross(int64_t{p.majorTickLength} * L.dir);
    L.addAcross(int64_t{p.minorTickLength} * L.dir);

    auto placeLabel = [&](TextBoxImpl2& box, int64_t c, int64_t offset, int64_t shift) {
      if (L.vertical) {
        placeVerticalLabel(L, box, offset, -c, positive, shift);
        return verticalLabelExtent(box, positive);
      }
      placeHorizontalLabel(L, box, c, offset, positive, shift);
      return horizontalLabelExtent(box, positive);
    };

    // Mark labels beside the axis: their spans keep tick labels off them.
    std::vector<Span> markSpans;
    for (const auto& owned : p.marks) {
      MarkImpl& mark = *owned;
      if (!(mark.autoAlign() || p.keepOwnMapping) || !mark.isInRange() || !mark.hasLabel())
        continue;
      const int64_t c = axis.getCoor(mark.value());
      if (mark.autoAlign()) {
        markSpans.push_back(placeLabel(mark, c, dist * L.dir, 0));
      } else {
        const int32_t a = mark.getAlignment();
        const int32_t code = rotateAlignment180(a);
        const int64_t w = int64_t{p.axisWidth} * L.dir;
        const int64_t D = dist * L.dir;
        const bool mid = L.vertical ? isCenterAligned(a) : isMiddleAligned(a);
        const bool low = L.vertical ? isLeftAligned(a) : isTopAligned(a);
        // A label on the low side must lie beyond whichever of the origin, the line and the tick
        // distance reaches furthest that way. With direction 1, a width of 2 and a distance of 8,
        // the low side gives 0 and the high side 8.
        const int64_t off = mid   ? w / 2
                            : low ? std::min({int64_t{0}, w, D})
                                  : std::max({int64_t{0}, w, D});
        if (L.vertical) {
          mark.setAnchor(clampToInt32(clampPixel(L.x0 + off)), clampToInt32(clampPixel(L.y0 - c)),
                         code);
        } else {
          mark.setAnchor(clampToInt32(clampPixel(L.x0 + c)), clampToInt32(clampPixel(L.y0 + off)),
                         code);
        }
      }
      L.addRect(mark);
    }

    TextBoxImpl2& proto = p.labelPrototype;
    // Hiding the labels by colour skips this whole block, tick marks included.
    if (proto.getFontColor() != kNoColor) {
      int32_t alignment = proto.getAlignment();
      if (alignment < 1 || alignment > 9)
        alignment = labelAnchorCode(proto.getFontAngle(), L.vertical, positive);
      const double edge = axis.getEdgeTickValue();
      const bool reversed = axis.isReversedRange();
      // k is the label shift measured along the axis, for the end-space tests; the next value is
      // the same shift in screen direction. A shift of 5 on an unreversed vertical axis is 5 along
      // the axis but -5 on the screen, where up is negative.
      const int64_t k = reversed ? -int64_t{p.labelAlignment} : p.labelAlignment;
      const int64_t shift = reversed != L.vertical ? -int64_t{p.labelAlignment} : p.labelAlignment;
      const int32_t minorColor = p.minorTickColor == -1 ? p.majorTickColor : p.minorTickColor;
      const int32_t minorWidth = p.minorTickWidth == -1 ? p.majorTickWidth : p.minorTickWidth;

      std::vector<PlacedLabel> placed;
      LabelList list;
      for (double v : ticks) {
        TickEntry* e = axis.findTick(v);
        if (e == nullptr) continue;
        // Tick marks are painted before the label tests, so a label that is left out later keeps
        // its mark.
        if (d != nullptr && (e->flags & TickEntry::kNoTickMark) == 0) {
          // Each tick is drawn one tick offset after its value, so the value at the edge also
          // needs the mark before it.
          if (v == edge)
            drawTickLine(L, d, axis.getCoor(v - tickOffset), p.majorTickLength, p.majorTickColor,
                         p.majorTickWidth);
          if (axis.isInRange(v + tickOffset)) {
            const int64_t c = axis.getCoor(v + tickOffset);
            if ((e->flags & TickEntry::kMinor) == 0)
              drawTickLine(L, d, c, p.majorTickLength, p.majorTickColor, p.majorTickWidth);
            else
              drawTickLine(L, d, c, p.minorTickLength, minorColor, minorWidth);
          }
        }
        if ((e->flags & TickEntry::kNoLabel) != 0 || e->text.empty()) continue;
        const double u = v + labelOffset;
        if (!axis.isInRange(u)) continue;
        const int64_t c = axis.getCoor(u);
        const int64_t P = L.vertical ? L.y0 - c : L.x0 + c;
        // The zero label where another axis crosses this one.
        if (v == 0 && L.nearSuppressed(P) && (e->flags & TickEntry::kScaleMade) != 0 &&
            (c == 0 || L.vertical || c == L.length))
          continue;
        // A shifted label starting too near the end is left out: on a length of 300 with an end
        // space of 20, a shift of 1 drops it beyond 280. The next line does the same for the other
        // end.
        if (k > 0 && k - 1 + c > L.length - p.labelEndSpace) continue;
        if (k < 0 && k + 1 + c < p.labelEndSpace) continue;
        // The axis's own surface is passed, not d, which is null while measuring.
        auto box = std::make_unique<AxisLabelBox>(axis.drawArea(), &proto);
        box->setAlignment(alignment);
        box->setText(e->text.c_str());
        const Span span = placeLabel(*box, c, labelPos, shift);
        bool onMark = false;
        for (const Span& m : markSpans) onMark = onMark || collide(span, m);
        // Mark labels win over tick labels whatever the tick's level.
        if (onMark) continue;
        list.spans.push_back(span);
        // Labels not made by the scale get the top level, so no scale label can displace them.
        list.levels.push_back((e->flags & TickEntry::kScaleMade) != 0 ? e->tickLevel : kTopLevel);
        placed.push_back({std::move(box), e});
      }

      if (horizontal && !placed.empty()) {
        list.build();
        std::map<int32_t, std::vector<size_t>> byLevel;
        for (size_t i = 0; i < list.levels.size(); ++i) byLevel[list.levels[i]].push_back(i);
        // The map is ordered by level and walked backwards, as dropOverlappingLabels() needs the
        // most important labels first.
        for (auto it = byLevel.rbegin(); it != byLevel.rend(); ++it)
          dropOverlappingLabels(list, it->second, it->first);
      }

      // placed and list share their indices. Dropped labels add nothing to the extent, so
      // measuring and painting come to the same size.
      for (size_t i = 0; i < placed.size(); ++i) {
        if (list.levels[i] == -1) continue;
        L.addRect(*placed[i].box);
        if (d != nullptr) {
          placed[i].box->paint(d);
          placed[i].entry->labelBox = std::move(placed[i].box);
        }
      }
    }

    if (d != nullptr) {
      // Marks are painted after the tick labels so that they lie over the ordinary ticks. A mark
      // without a label still gets its tick.
      for (const auto& owned : p.marks) {
        MarkImpl& mark = *owned;
        if (!(mark.autoAlign() || p.keepOwnMapping) || !mark.isInRange()) continue;
        drawTickLine(L, d, axis.getCoor(mark.value()), p.majorTickLength, mark.tickColor(),
                     mark.getLineWidth());
        if (!mark.hasLabel()) continue;
        const int32_t code = mark.autoAlign()
                                 ? labelAnchorCode(mark.getFontAngle(), L.vertical, positive)
                                 : mark.getAlignment();
        mark.paintAligned(d, code);
      }
    }
  }

  if (!p.keepOwnMapping) {
    const int64_t w = p.axisWidth;
    const int64_t a = (w - 1) / 2;
    L.addAcross(0);
    L.addAcross(a);
    L.addAcross(w - 1 - a);
    L.addLine();
  }
  if (!p.title.isEmpty()) placeTitle(L, d, horizontal);
  return L.extent();
}

// An axis along its angle (the radial axis of a polar chart): painted only,
// never measured.
AxisExtent layoutAlongAngle(AxisImpl& axis, DrawArea* d) {
  if (d == nullptr) return {};
  Layout L(axis, d);
  AxisPainter& p = L.p;
  deleteLabelBoxes(axis);
  const DoubleArray tickArray = axis.getTicks();
  const std::vector<double> ticks(tickArray.data, tickArray.data + tickArray.len);
  // An axis with neither ticks nor marks is not painted at all, its line included.
  if (ticks.empty() && p.marks.empty()) return {};

  // The angle counts clockwise from straight up: 0 ends the line above the origin and 90 to its
  // right.
  const double t = p.angle * 3.14159265358979 / 180;
  const double s = std::sin(t);
  const double k = std::cos(t);
  const double x0 = static_cast<double>(L.x0);
  const double y0 = static_cast<double>(L.y0);
  const double len = static_cast<double>(L.length);
  d->line(x0, y0, x0 + len * s, y0 - len * k, p.axisColor, p.axisWidth);

  const int64_t gap = p.labelGap;
  // Without a gap the labels are centred on the line, so the tick length does not count.
  const int64_t dist = gap == 0                           ? 0
                       : sameSign(gap, p.majorTickLength) ? gap + p.majorTickLength
                                                          : gap;
  const double a = p.angle;
  const bool backwards = a >= 135 && a <= 225;
  // Within 45 degrees of vertical, labels are placed as for a vertical axis, otherwise as for a
  // horizontal one.
  const bool steep = a <= 45 || a >= 315 || backwards;
  // Turning the axis also turns its outward side, so the sign is reversed where it points down or
  // left. With a positive gap, labels are to the right at 0 degrees, to the left at 180, and above
  // at 270.
  const bool positive = steep ? (gap > 0) != backwards : (gap > 0) != (a > 225 && a < 315);
  auto clampCoor = [](double v) {
    return std::clamp(v, -static_cast<double>(kPixelLimit), static_cast<double>(kPixelLimit));
  };

  // Anchors a label at distance pos along the axis; returns its span.
  auto placeAt = [&](TextBoxImpl2& box, double pos) {
    const double dd = static_cast<double>(dist);
    // Goes along the axis by pos, then at right angles to it by the label distance.
    const int64_t px = roundToInt32(clampCoor(x0 + s * pos + k * dd));
    const int64_t py = roundToInt32(clampCoor(y0 - k * pos + s * dd));
    if (gap == 0) {
      box.setAnchor(clampToInt32(px), clampToInt32(py), 5);
      return steep ? verticalLabelExtent(box, positive) : horizontalLabelExtent(box, positive);
    }
    if (steep) {
      // The placing helpers add the origin themselves, so it is taken off here.
      placeVerticalLabel(L, box, px - L.x0, py - L.y0, positive, 0);
      return verticalLabelExtent(box, positive);
    }
    placeHorizontalLabel(L, box, px - L.x0, py - L.y0, positive, 0);
    return horizontalLabelExtent(box, positive);
  };
  auto tickAt = [&](double pos, int64_t length, int32_t color, int32_t width) {
    if (length == 0 || width == 0 || color == kNoColor) return;
    const double bx = x0 + s * pos;
    const double by = y0 - k * pos;
    const double l = static_cast<double>(length);
    d->line(clampCoor(bx), clampCoor(by), clampCoor(bx + k * l), clampCoor(by + s * l), color,
            width);
  };
  // Positions that are not finite must be turned away before use, because clamping lets a NaN
  // through.
  auto usable = [](double pos) { return std::isfinite(pos); };

  std::vector<Span> markSpans;
  std::vector<MarkImpl*> shown;
  for (const auto& owned : p.marks) {
    MarkImpl& mark = *owned;
    if (!mark.autoAlign() || !mark.isInRange() || !mark.hasLabel()) continue;
    const double pos = axis.valueToCoor(mark.value());
    if (!usable(pos)) continue;
    markSpans.push_back(placeAt(mark, pos));
    // The marks that passed the tests are kept, so the last loop paints exactly those that were
    // anchored here.
    shown.push_back(&mark);
  }

  TextBoxImpl2& proto = p.labelPrototype;
  if (!ticks.empty() && proto.getFontColor() != kNoColor) {
    int32_t alignment = proto.getAlignment();
    if (alignment < 1 || alignment > 9)
      alignment = labelAnchorCode(proto.getFontAngle(), steep, positive);
    for (double v : ticks) {
      TickEntry* e = axis.findTick(v);
      if (e == nullptr) continue;
      const double pos = axis.valueToCoor(v);
      if (!usable(pos)) continue;
      if ((e->flags & TickEntry::kNoTickMark) == 0) {
        if ((e->flags & TickEntry::kMinor) == 0)
          tickAt(pos, p.majorTickLength, p.majorTickColor, p.majorTickWidth);
        else
          tickAt(pos, p.minorTickLength, p.minorTickColor, p.minorTickWidth);
      }
      if ((e->flags & TickEntry::kNoLabel) != 0 || e->text.empty()) continue;
      auto box = std::make_unique<AxisLabelBox>(axis.drawArea(), &proto);
      box->setAlignment(alignment);
      box->setText(e->text.c_str());
      const Span span = placeAt(*box, pos);
      bool onMark = false;
      // Tick labels are tested against the mark labels but not against one another; there is no
      // overlap pass on this path.
      for (const Span& m : markSpans) onMark = onMark || collide(span, m);
      if (onMark) continue;
      box->paint(d);
      e->labelBox = std::move(box);
    }
  }

  // Painted last, so that the marks lie over the ticks and their labels.
  for (MarkImpl* mark : shown) {
    tickAt(axis.valueToCoor(mark->value()), p.majorTickLength, mark->tickColor(),
           mark->getLineWidth());
    mark->paintAligned(d, labelAnchorCode(mark->getFontAngle(), steep, positive));
  }
  return {};
}

}  // namespace

AxisExtent layoutAndPaint(AxisImpl& axis, DrawArea* d) {
  switch (axis.painter().side) {
    case 2:
    case 4:
    case 6:
    case 8:
      return layoutFlat(axis, d);
    case 5:
      return layoutAlongAngle(axis, d);
    default:
      // The 3D sides have their own painter.
      return {};
  }
}

// Measures without painting and returns how far the axis reaches outwards on its own side: a left
// extent of -42 on side 4 gives 42. Anything reaching inwards is not counted, and sides other than
// the four flat ones give 0.
int32_t AxisImpl::getThickness() {
  const AxisExtent e = layoutAndPaint(*this, nullptr);
  switch (painter_.side) {
    case 2:
      return std::max(e.maxY, 0);
    case 6:
      return std::max(e.maxX, 0);
    case 4:
      // Negated in 64 bits, since the lowest 32-bit value has no positive counterpart.
      return e.minX < 0 ? clampToInt32(-int64_t{e.minX}) : 0;
    case 8:
      return e.minY < 0 ? clampToInt32(-int64_t{e.minY}) : 0;
    default:
      return 0;
  }
}

// Without a drawing surface this comes down to measuring.
AxisExtent AxisImpl::draw() { return layoutAndPaint(*this, drawArea_); }

}  // namespace zd
