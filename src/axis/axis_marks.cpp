// Marks and zones of an axis: the marks it owns and their lines, circles
// and bands across a plot.
#include <algorithm>
#include <memory>

#include "axis/axis_impl.h"
#include "axis/mark_impl.h"
#include "axis/polar_grid.h"
#include "chart/alignment_codes.h"
#include "chart/image_map_area.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

// Draws the marks and zones of an axis across a plot and manages the marks the axis owns. Marks
// are made by addMark(), and drawMarksH() and drawMarksV() then paint those whose on-top setting
// equals the pass being drawn, so a plot needs one call below the data and one above it. Zones are
// painted as a band on the back wall plus, when the plot has depth, a slanted strip joining it to
// the front. The circular variants use the same axis distances as radii. Sums are made in 64 bits
// and narrowed through pixel().
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

}  // namespace

MarkImpl* createMark(DrawArea* d, Axis* axis) { return new MarkImpl(d, axis); }

MarkImpl::MarkImpl(DrawArea* d, Axis* axis) : TextBoxImpl2(d), axis_(axis) {
  // The label starts automatic: the painter aligns it beside the axis.
  TextBoxImpl2::setAlignment(-1);
}

// For the text and the tick, -1 means the line's colour: setMarkColor(0xFF0000, -1, -1) makes all
// three red. A text colour of kNoColor is stored as it is and makes hasLabel() false, so the line
// can stand without its label.
void MarkImpl::setMarkColor(int32_t lineColor, int32_t textColor, int32_t tickColor) {
  lineColor_ = lineColor;
  setFontColor(textColor == -1 ? lineColor : textColor);
  tickColor_ = tickColor == -1 ? lineColor : tickColor;
}

bool MarkImpl::hasLine() { return lineWidth_ > 0 && lineColor_ != kNoColor; }

bool MarkImpl::hasLabel() { return !isEmpty() && getFontColor() != kNoColor; }

// A mark without an axis counts as out of range, so callers may test this before they ask for a
// coordinate.
bool MarkImpl::isInRange() { return axis_ != nullptr && axis_->isInRange(value_); }

// Remembers whether the alignment was automatic, because the painters route automatic and fixed
// labels differently and the box's own code does not tell them that.
void MarkImpl::setAlignment(int32_t code) {
  autoAlign_ = code == -1;
  TextBoxImpl2::setAlignment(code);
}

// The argument is ignored because the line has the same position everywhere. On a vertical axis
// the distance is turned round to count from the far end: length 200 and coordinate 50 give 150.
double MarkImpl::valueAt(double) {
  // A mark's line is straight and has no gaps.
  setColumnFlag(false);
  if (axis_ == nullptr) return 0.0;
  int64_t coor = axis_->getCoor(value_);
  if (axis_->isVertical()) return static_cast<double>(int64_t{axis_->getLength()} - coor);
  return static_cast<double>(coor);
}

// The painters skip a mark that is out of range, so its box may still hold an earlier place; an
// area of zeros is reported instead. That text lives in outOfRangeCoor_ and is valid until the
// next such call on this mark.
const char* MarkImpl::getImageCoor(int32_t offsetX, int32_t offsetY) {
  if (isInRange()) return TextBoxImpl2::getImageCoor(offsetX, offsetY);
  const int32_t zeros[4] = {0, 0, 0, 0};
  outOfRangeCoor_ = formatAreaShape(4, zeros, offsetX, offsetY);
  return outOfRangeCoor_.c_str();
}

// The axis keeps ownership and the caller gets a plain pointer. Marks are held through owning
// pointers, so adding more of them does not move the ones already handed out.
Mark* AxisImpl::addMark(double value, int32_t lineColor, const char* text, const char* font,
                        double fontSize) {
  auto mark = std::unique_ptr<MarkImpl>(createMark(drawArea_, this));
  mark->setValue(value);
  mark->setMarkColor(lineColor, -1, -1);
  mark->setText(text);
  mark->setFontStyle(font, 0);
  mark->setFontSize(fontSize, 0.0);
  painter_.marks.push_back(std::move(mark));
  return painter_.marks.back().get();
}

// The index follows the order of adding; one that is negative or past the end gives null.
Mark* AxisImpl::getMark(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= painter_.marks.size()) return nullptr;
  return painter_.marks[static_cast<size_t>(index)].get();
}

// --- across the plot ------------------------------------------------------------

namespace {

// Pixel positions and sizes handed on are held to the coordinate limit, so
// that the surface's and the alignment offsets' own sums of two stay within
// 32 bits.
int32_t pixel(int64_t v) {
  constexpr int64_t kLimit = kCoordinateLimit;
  return static_cast<int32_t>(std::clamp(v, -kLimit, kLimit));
}

// The label of a mark that the plot pass draws: those with a fixed
// alignment, and the automatic ones when a label table takes the place
// beside the axis where the 2D painter would put them.
bool plotDrawsLabel(AxisImpl& axis, MarkImpl& mark) {
  if (!mark.hasLabel()) return false;
  // Without a table, layoutFlat() draws the automatic labels beside the axis, and drawing them
  // here too would show them twice. With a table it skips its mark section, so they fall to this
  // pass.
  return !mark.autoAlign() || axis.getLabelTableAlias() != nullptr;
}

// One segment of a mark's line across the plot, in its colour and width.
void markLine(DrawArea* d, MarkImpl& mark, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  d->line(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
          static_cast<double>(y2), mark.lineColor(), mark.getLineWidth());
}

}  // namespace

// Draws level lines for the marks of a vertical axis, whose origin is at y with values rising
// upwards. With y 300 and a coordinate of 120 the line is at 180. For x 50, width 200 and depths
// of 10, the front on-top line runs from (50,180) to (250,180) and on to (260,170).
void AxisImpl::drawMarksH(int32_t x, int32_t y, int32_t width, int32_t depthX, int32_t depthY,
                          bool onTop, bool front) {
  DrawArea* d = drawArea_;
  if (d == nullptr) return;
  const int64_t x0 = x;
  const int64_t w = width;
  const int64_t dx = depthX;
  const int64_t dy = depthY;
  // Without depth the joining segments below would have no length, so they are left out.
  const bool depth = depthX > 0 || depthY > 0;
  for (const auto& owned : painter_.marks) {
    MarkImpl& mark = *owned;
    if (mark.isDrawOnTop() != onTop || !mark.isInRange()) continue;
    const int64_t yy = int64_t{y} - getCoor(mark.value());
    if (mark.hasLine()) {
      const auto line = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        markLine(d, mark, x1, y1, x2, y2);
      };
      if (onTop && front) {
        line(x0, yy, x0 + w, yy);
        if (depth) line(x0 + w, yy, x0 + w + dx, yy - dy);
      } else if (onTop) {
        // On top but not at the front, a single level line covers the plot's width and the
        // horizontal depth together.
        line(x0, yy, x0 + w + dx, yy);
      } else {
        // Below the data the line lies on the back wall, shifted by the depth, and the second
        // segment joins it to the axis at the front.
        line(x0 + dx, yy - dy, x0 + dx + w, yy - dy);
        if (depth) line(x0, yy, x0 + dx, yy - dy);
      }
    }
    if (!plotDrawsLabel(*this, mark)) continue;
    // An automatic label goes to the end of the line next to the axis: the right end for side 6,
    // the left end otherwise.
    const int32_t align = mark.autoAlign() ? (painter_.side == 6 ? 9 : 7) : mark.getAlignment();
    // The label must follow its line: on-top marks lie in the front plane, the others on the back
    // wall.
    const int64_t ex = onTop ? 0 : dx;
    const int64_t ey = onTop ? 0 : dy;
    const int32_t lw = pixel(mark.getLineWidth());
    const int64_t ax = x0 + ex + 1 + alignmentOffsetX(pixel(w - 1), align);
    // The line is centred on yy, so its upper edge is half its width higher: width 3 starts one
    // pixel above. The alignment offset is then taken within that thickness.
    const int64_t ay = yy - ey - lw / 2 + alignmentOffsetY(lw, align);
    // The position code picks a point on the line and the mirrored code anchors the box there, so
    // that the text stands beside the line instead of across it.
    const int32_t code = mirrorAlignmentY(align);
    mark.setAnchor(pixel(ax), pixel(ay), code);
    mark.paintAligned(d, code);
  }
}

// The counterpart of drawMarksH() for a horizontal axis: the line stands at x plus the coordinate
// and rises from y by the height. With x 50 and a coordinate of 80 it is at 130. Depth again moves
// lines below the data to the back wall.
void AxisImpl::drawMarksV(int32_t x, int32_t y, int32_t height, int32_t depthX, int32_t depthY,
                          bool onTop, bool front) {
  DrawArea* d = drawArea_;
  if (d == nullptr) return;
  const int64_t y0 = y;
  const int64_t h = height;
  const int64_t dx = depthX;
  const int64_t dy = depthY;
  const bool depth = depthX > 0 || depthY > 0;
  for (const auto& owned : painter_.marks) {
    MarkImpl& mark = *owned;
    if (mark.isDrawOnTop() != onTop || !mark.isInRange()) continue;
    const int64_t xx = int64_t{x} + getCoor(mark.value());
    if (mark.hasLine()) {
      const auto line = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        markLine(d, mark, x1, y1, x2, y2);
      };
      if (onTop && front) {
        line(xx, y0, xx, y0 - h);
        if (depth) line(xx, y0 - h, xx + dx, y0 - h - dy);
      } else if (onTop) {
        line(xx, y0, xx, y0 - h - dy);
      } else {
        line(xx + dx, y0 - dy, xx + dx, y0 - dy - h);
        if (depth) line(xx, y0, xx + dx, y0 - dy);
      }
    }
    if (!plotDrawsLabel(*this, mark)) continue;
    // As above, the automatic label takes the end next to the axis: the top for side 8, the bottom
    // otherwise.
    const int32_t align = mark.autoAlign() ? (painter_.side == 8 ? 7 : 1) : mark.getAlignment();
    const int64_t ex = onTop ? 0 : dx;
    const int64_t ey = onTop ? 0 : dy;
    const int32_t lw = pixel(mark.getLineWidth());
    const int64_t ax = xx + ex - lw / 2 + alignmentOffsetX(lw, align);
    const int64_t ay = y0 - h - ey + 1 + alignmentOffsetY(pixel(h - 1), align);
    const int32_t code = mirrorAlignmentX(align);
    mark.setAnchor(pixel(ax), pixel(ay), code);
    mark.paintAligned(d, code);
  }
}

// The mark's axis distance becomes the circle's radius. Labels are not drawn here;
// layoutAlongAngle() places the automatic ones.
void AxisImpl::drawCircularMarks(int32_t cx, int32_t cy, int32_t angleCount, const double* angles,
                                 bool onTop) {
  for (const auto& mark : painter_.marks) {
    if (mark->isDrawOnTop() != onTop || !mark->isInRange()) continue;
    drawPolarGridCircle(drawArea_, cx, cy, getCoor(mark->value()), angleCount, angles,
                        mark->lineColor(), mark->getLineWidth());
  }
}

namespace {

// A zone end's pixel distance, held on the axis.
int32_t zoneCoor(AxisImpl& axis, double value) {
  const int32_t length = axis.getLength();
  // The bounds are ordered with min and max because std::clamp needs the lower one first, even if
  // the length is negative. On a length of 200, -30 becomes 0 and 250 becomes 200; a zone wholly
  // beyond one end shrinks to nothing there.
  return std::clamp(axis.getCoor(value), std::min(0, length), std::max(0, length));
}

}  // namespace

// The band is painted on the back wall, so its origin is moved by the depth first. With y 300,
// depthY 10 and a zone from 50 to 100, it reaches from 190 down to 240.
void AxisImpl::drawZonesH(int32_t x, int32_t y, int32_t width, int32_t depthX, int32_t depthY) {
  DrawArea* d = drawArea_;
  if (d == nullptr) return;
  const int64_t left = int64_t{x} + depthX;
  const int64_t bottom = int64_t{y} - depthY;
  for (const AxisPainter::Zone& zone : painter_.zones) {
    const int64_t a = zoneCoor(*this, zone.from);
    const int64_t b = zoneCoor(*this, zone.to);
    d->rect(pixel(left), pixel(bottom - b), pixel(left + width),
            pixel(bottom - a), zone.color, zone.color, 0);
    if (depthX > 0 || depthY > 0) {
      // This strip starts at the undisplaced axis position and runs back by the depth, meeting the
      // edge of the band just drawn.
      d->surface(x, static_cast<double>(y - a), x, static_cast<double>(y - b), pixel(depthX),
                 pixel(depthY), zone.color, zone.color);
    }
  }
}

// The same as drawZonesH() with the directions exchanged: zone ends are measured rightwards from
// x, the band fills the plot's height, and the depth strip lies along the floor.
void AxisImpl::drawZonesV(int32_t x, int32_t y, int32_t height, int32_t depthX, int32_t depthY) {
  DrawArea* d = drawArea_;
  if (d == nullptr) return;
  const int64_t left = int64_t{x} + depthX;
  const int64_t bottom = int64_t{y} - depthY;
  for (const AxisPainter::Zone& zone : painter_.zones) {
    const int64_t a = zoneCoor(*this, zone.from);
    const int64_t b = zoneCoor(*this, zone.to);
    d->rect(pixel(left + a), pixel(bottom), pixel(left + b),
            pixel(bottom - height), zone.color, zone.color, 0);
    if (depthX > 0 || depthY > 0) {
      d->surface(static_cast<double>(x + a), y, static_cast<double>(x + b), y, pixel(depthX),
                 pixel(depthY), zone.color, zone.color);
    }
  }
}

void AxisImpl::drawPolarGridBands(int32_t cx, int32_t cy, int32_t angleCount,
                                  const double* angles) {
  for (const AxisPainter::Zone& zone : painter_.zones) {
    // Both radii go through zoneCoor(), so a zone reaching past the scale ends at the rim of the
    // grid.
    fillPolarGridBand(drawArea_, cx, cy, zoneCoor(*this, zone.from), zoneCoor(*this, zone.to),
                      zone.color, angleCount, angles);
  }
}

}  // namespace zd
