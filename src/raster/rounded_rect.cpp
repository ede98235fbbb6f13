// DrawBMPImpl::roundedRect: boxes, frames, legend and title backgrounds. A
// rectangle with a radius per corner (top-left, top-right, bottom-right,
// bottom-left), a colour per side (left, top, right, bottom) and a fill.
//
// Square corners are plain row fills and 1-pixel sides (or, in a scaled
// replay, a ring polyline as wide as the scale). Rounded ones become a path
// for the anti-aliased scan converter, filled inset and outlined in the side
// colours; where two different sides meet at a rounded corner the arc takes
// a vertical gradient from one colour to the other, registered as a
// temporary brush for the duration of the call.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "raster/aa_shape.h"
#include "raster/draw_bmp_impl.h"

namespace zd {

namespace {

constexpr uint32_t kNone = 0xFF000000u;
constexpr double kRoundLimit = 1073741823.0;

int64_t roundCorner(double v) {
  return static_cast<int64_t>(std::clamp(std::floor(v + 0.5), -kRoundLimit, kRoundLimit));
}

// Columns [x0, x1] of row y, clipped: stored when the colour is plain and
// opaque, composited pixel by pixel otherwise.
void hspan(DrawBMPImpl& cv, int64_t y, int64_t x0, int64_t x1, uint32_t color) {
  const ClipRect& clip = cv.clipRect;
  if (color == kNone || y < clip.top || y > clip.bottom) return;
  x0 = std::max<int64_t>(x0, clip.left);
  x1 = std::min<int64_t>(x1, clip.right);
  if (x0 > x1) return;
  const auto yi = static_cast<int32_t>(y);
  if (color < 0x01000000u) {
    uint32_t* row = cv.row(yi);
    std::fill(row + x0, row + x1 + 1, color);
    return;
  }
  for (int64_t x = x0; x <= x1; ++x) cv.putPixel(static_cast<int32_t>(x), yi, color);
}

// Rows [y0, y1] of column x, clipped, as hspan.
void vspan(DrawBMPImpl& cv, int64_t x, int64_t y0, int64_t y1, uint32_t color) {
  const ClipRect& clip = cv.clipRect;
  if (color == kNone || x < clip.left || x > clip.right) return;
  y0 = std::max<int64_t>(y0, clip.top);
  y1 = std::min<int64_t>(y1, clip.bottom);
  const auto xi = static_cast<int32_t>(x);
  for (int64_t y = y0; y <= y1; ++y) {
    if (color < 0x01000000u) {
      cv.row(static_cast<int32_t>(y))[xi] = color;
    } else {
      cv.putPixel(xi, static_cast<int32_t>(y), color);
    }
  }
}

void squareRect(DrawBMPImpl& cv, int64_t X0, int64_t Y0, int64_t X1, int64_t Y1, uint32_t left,
                uint32_t top, uint32_t right, uint32_t bottom, uint32_t fill) {
  const bool equal = left == fill && top == fill && right == fill && bottom == fill;
  if (fill != kNone) {
    const int64_t e = equal ? 0 : 1;
    const int64_t rowFrom = std::max<int64_t>(0, Y0 + e);
    const int64_t rowTo = std::min<int64_t>(cv.height, Y1) - e;
    const ClipRect& clip = cv.clipRect;
    for (int64_t y = std::max<int64_t>(rowFrom, clip.top);
         y <= std::min<int64_t>(rowTo, clip.bottom); ++y) {
      hspan(cv, y, X0 + e, X1 - e, fill);
    }
    if (equal) return;
  } else if (left == kNone && top == kNone && right == kNone && bottom == kNone) {
    return;
  }
  if (cv.pixelScale > 1) {
    // The outline as a closed ring: the lead-in is the bottom side, so the
    // first corner is joined too.
    const int32_t w = cv.pixelScale;
    const auto x0 = static_cast<double>(X0), y0 = static_cast<double>(Y0);
    const auto x1 = static_cast<double>(X1), y1 = static_cast<double>(Y1);
    cv.beginJoinedPolyline(w, x1, y1, x0, y1);
    cv.polylineSegment(left, w, x0, y1, x0, y0);
    cv.polylineSegment(top, w, x0, y0, x1, y0);
    cv.polylineSegment(right, w, x1, y0, x1, y1);
    cv.polylineSegment(bottom, w, x1, y1, x0, y1);
    return;
  }
  const int64_t xMin = std::min(X0, X1);
  const int64_t xMax = std::max(X0, X1);
  const bool columns = Y0 + 1 < Y1;
  if (columns) vspan(cv, X0, Y0 + 1, Y1 - 1, left);
  hspan(cv, Y0, xMin, xMax, top);
  if (columns && (X1 != X0 || right != left)) vspan(cv, X1, Y0 + 1, Y1 - 1, right);
  if (Y1 != Y0 || bottom != top) hspan(cv, Y1, xMin, xMax, bottom);
}

}  // namespace

void DrawBMPImpl::roundedRect(double x0, double y0, double x1, double y1, int32_t r0, int32_t r1,
                              int32_t r2, int32_t r3, uint32_t edgeLeft, uint32_t edgeTop,
                              uint32_t edgeRight, uint32_t edgeBottom, uint32_t fillColor) {
  if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1)) return;
  const int64_t X0 = roundCorner(x0), Y0 = roundCorner(y0);
  const int64_t X1 = roundCorner(x1), Y1 = roundCorner(y1);
  r0 = std::max(r0, 0);
  r1 = std::max(r1, 0);
  r2 = std::max(r2, 0);
  r3 = std::max(r3, 0);
  if (r0 == 0 && r1 == 0 && r2 == 0 && r3 == 0) {
    squareRect(*this, X0, Y0, X1, Y1, edgeLeft, edgeTop, edgeRight, edgeBottom, fillColor);
    return;
  }
  if (fillColor == kNone && edgeLeft == kNone && edgeTop == kNone && edgeRight == kNone &&
      edgeBottom == kNone) {
    return;
  }

  // Corner gradients are temporary brushes above the registered ones; the
  // brush count goes back afterwards, so the next colour record replaces
  // them. Without room for them the corner takes its first colour.
  const int32_t savedBrushCount = brushCount;
  const auto gradient = [&](uint32_t from, double yFrom, uint32_t to, double yTo) -> uint32_t {
    if (brushCount >= kMaxBrushTableSize) return from;
    const int32_t stops[4] = {0, static_cast<int32_t>(from), 256, static_cast<int32_t>(to)};
    const uint32_t id = 0xFFFE0000u | static_cast<uint32_t>(brushCount);
    return linearGradientColor(id, IntArray(4, stops), false, 0.0, yFrom, 0.0, yTo);
  };

  const double X0d = static_cast<double>(X0), Y0d = static_cast<double>(Y0);
  const double X1d = static_cast<double>(X1), Y1d = static_cast<double>(Y1);
  const double R0 = r0, R1 = r1, R2 = r2, R3 = r3;
  AAShape path;
  path.addLineEdge(X0d, Y1d - R3, X0d, Y0d + R0, edgeLeft, true);
  uint32_t c0 = edgeTop;
  if (r0 > 0) {
    if (edgeTop != edgeLeft) c0 = gradient(edgeTop, Y0d, edgeLeft, Y0d + R0);
    path.addArcEdge(X0d + R0, Y0d + R0, R0, R0, X0d, Y0d + R0, X0d + R0, Y0d, c0);
  }
  path.addLineEdge(X0d + R0, Y0d, X1d - R1, Y0d, edgeTop, true);
  if (r1 > 0) {
    uint32_t c1 = edgeTop;
    if (r1 == r0 && edgeRight == edgeLeft) {
      c1 = c0;
    } else if (edgeTop != edgeRight) {
      c1 = gradient(edgeTop, Y0d, edgeRight, Y0d + R1);
    }
    path.addArcEdge(X1d - R1, Y0d + R1, R1, R1, X1d - R1, Y0d, X1d, Y0d + R1, c1);
  }
  path.addLineEdge(X1d, Y0d + R1, X1d, Y1d - R2, edgeRight, true);
  uint32_t c2 = edgeRight;
  if (r2 > 0) {
    if (edgeRight != edgeBottom) c2 = gradient(edgeBottom, Y1d, edgeRight, Y1d - R2);
    path.addArcEdge(X1d - R2, Y1d - R2, R2, R2, X1d, Y1d - R2, X1d - R2, Y1d, c2);
  }
  path.addLineEdge(X1d - R2, Y1d, X0d + R3, Y1d, edgeBottom, true);
  if (r3 > 0) {
    uint32_t c3 = edgeLeft;
    if (r3 == r2 && edgeLeft == edgeRight) {
      c3 = c2;
    } else if (edgeLeft != edgeBottom) {
      c3 = gradient(edgeBottom, Y1d, edgeLeft, Y1d - R3);
    }
    path.addArcEdge(X0d + R3, Y1d - R3, R3, R3, X0d + R3, Y1d, X0d, Y1d - R3, c3);
  }
  path.drawShape(this, fillColor, true, false);
  brushCount = savedBrushCount;
}

}  // namespace zd
