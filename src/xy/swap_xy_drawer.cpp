/*
 * Forwards drawing calls to the draw area, exchanging x and y on the way when the swap flag is
 * set. Flat shapes need just that exchange, while extruded ones also exchange their two depth
 * offsets, because a depth belongs to the axis it was measured along. The band between curves is
 * the exception: it passes the flag on with its arguments untouched. The clip methods work as a
 * pair sharing one caller-owned array, which carries the new rectangle in and the old clip out.
 */
#include "xy/swap_xy_drawer.h"

#include <algorithm>
#include <utility>

#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {

SwapXYDrawer::SwapXYDrawer(DrawArea* drawArea, bool swap, int32_t depthX, int32_t depthY)
    : drawArea_(drawArea), swap_(swap), depthX_(depthX), depthY_(depthY) {}

bool SwapXYDrawer::isDifferentColor(int32_t a, int32_t b) const {
  // Equal values return early, without asking the surface to resolve them.
  if (a == b) return false;
  return drawArea_->getARGBColor(a) != drawArea_->getARGBColor(b);
}

// --- clip ----------------------------------------------------------------------

void SwapXYDrawer::setClip(int32_t (&rect)[4]) {
  int32_t old[4] = {0, 0, 0, 0};
  drawArea_->getClipRect(old);
  // The far edges in 64 bits: a huge width must not wrap the sum.
  const int64_t x = rect[0], y = rect[1];
  // Far edges are inclusive. The rectangle (10, 20, 100, 50) ends at 109 and 69; swapped, it
  // becomes left 20, top 10, right 69, bottom 109.
  const int64_t right = x + int64_t{rect[2]} - 1;
  const int64_t bottom = y + int64_t{rect[3]} - 1;
  const int64_t left = swap_ ? y : x;
  const int64_t top = swap_ ? x : y;
  const int64_t screenRight = swap_ ? bottom : right;
  const int64_t screenBottom = swap_ ? right : bottom;
  // Taking the larger near edge and the smaller far edge means a nested clip can shrink the
  // current one but not extend it.
  drawArea_->setClipRect(clampToInt32(std::max<int64_t>(old[0], left)),
                         clampToInt32(std::max<int64_t>(old[1], top)),
                         clampToInt32(std::min<int64_t>(old[2], screenRight)),
                         clampToInt32(std::min<int64_t>(old[3], screenBottom)));
  // The caller must keep this array unchanged for restoreClip, and nested clips must be restored
  // in reverse order.
  std::copy(old, old + 4, rect);
}

void SwapXYDrawer::restoreClip(const int32_t (&rect)[4]) {
  drawArea_->setClipRect(rect[0], rect[1], rect[2], rect[3]);
}

// --- lines and polygons ----------------------------------------------------------

void SwapXYDrawer::line(double x1, double y1, double x2, double y2, int32_t color, int32_t width) {
  if (swap_)
    drawArea_->line(y1, x1, y2, x2, color, width);
  else
    drawArea_->line(x1, y1, x2, y2, color, width);
}

void SwapXYDrawer::polylineSegment(double x1, double y1, double x2, double y2, int32_t color,
                                   int32_t width) {
  if (swap_)
    drawArea_->polylineSegment(y1, x1, y2, x2, color, width);
  else
    drawArea_->polylineSegment(x1, y1, x2, y2, color, width);
}

void SwapXYDrawer::polylineRun(double* xy, int32_t points, int32_t color, int32_t width) {
  if (swap_) {
    // The caller's buffer stays turned after the call, so passing it again would turn it back.
    for (int32_t i = 0; i < points; ++i) std::swap(xy[2 * i], xy[2 * i + 1]);
  }
  drawArea_->polylineRun(xy, points, color, width);
}

void SwapXYDrawer::endPolyline() { drawArea_->endPolyline(); }

void SwapXYDrawer::polygon(DoubleArray x, DoubleArray y, int32_t edgeColor, int32_t fillColor) {
  if (swap_)
    drawArea_->polygon(y, x, edgeColor, fillColor);
  else
    drawArea_->polygon(x, y, edgeColor, fillColor);
}

void SwapXYDrawer::fillBetweenCurves(LineObj* curveA, LineObj* curveB, int32_t c1, int32_t c2,
                                     int32_t c3, int32_t c4, int32_t xOffset, int32_t yOffset,
                                     int32_t columns, int32_t extent) {
  drawArea_->fillBetweenCurves(swap_, curveA, curveB, c1, c2, c3, c4, xOffset, yOffset, columns,
                               extent);
}

// --- 3D faces ----------------------------------------------------------------------

void SwapXYDrawer::surface(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t edgeColor,
                           int32_t fillColor) {
  // The depths trade places together with the coordinates; exchanging one without the other would
  // extrude along the wrong axis.
  if (swap_)
    drawArea_->surface(y1, x1, y2, x2, depthY_, depthX_, edgeColor, fillColor);
  else
    drawArea_->surface(x1, y1, x2, y2, depthX_, depthY_, edgeColor, fillColor);
}

void SwapXYDrawer::depthFace(int32_t color, double x1, double y1, double b1, double x2, double y2,
                             double b2) {
  const double sx1 = swap_ ? y1 : x1, sy1 = swap_ ? x1 : y1;
  const double sx2 = swap_ ? y2 : x2, sy2 = swap_ ? x2 : y2;
  // From here on everything is in screen terms: dx moves right, and dy is subtracted because
  // screen y grows downward.
  const double dx = swap_ ? depthY_ : depthX_;
  const double dy = swap_ ? depthX_ : depthY_;

  // Equal brightness at both ends needs no gradient, so a single polygon in one adjusted colour
  // covers the face.
  if (b1 == b2) {
    const int32_t c = drawArea_->adjustBrightness(drawArea_->getARGBColor(color), b1);
    const double px[4] = {sx1, sx1 + dx, sx2 + dx, sx2};
    const double py[4] = {sy1, sy1 - dy, sy2 - dy, sy2};
    drawArea_->exactPolygon(DoubleArray(4, px), DoubleArray(4, py), c);
    // The adjusted colour is not given back to the surface: a dynamic one
    // stays in the surface's colour cache under (colour, brightness), and an
    // id given back there would be handed out again while the cache still
    // answers it for this brightness. The cache bounds what this keeps.
    return;
  }
  // The two triangles share the diagonal from the first point to the moved second point. Both
  // corners of the first edge carry b1 and both of the second b2, so the shading agrees along the
  // seam.
  drawArea_->shadedTriangle(color, sx1, sy1, b1, sx1 + dx, sy1 - dy, b1, sx2 + dx, sy2 - dy, b2);
  drawArea_->shadedTriangle(color, sx1, sy1, b1, sx2 + dx, sy2 - dy, b2, sx2, sy2, b2);
}

}  // namespace zd
