// DrawArea - boxes, frames, sectors and solid shapes: rounded rectangles,
// boxes with raised, glass, soft-lighting, flat-border and lighting effects,
// the chart frame, the background clip, ellipses, rings, sectors, the
// circular segment of meters, the side of a cylinder and the slanted face of
// a 3D surface. Effects are layered records; lighting uses gradient brushes.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/effect_codes.h"
#include "core/int_clamp.h"
#include "draw/curve_flatten.h"
#include "draw/draw_area_impl.h"
#include "draw/meta_draw.h"

namespace zd {

namespace {

// Compared by exact equality, mostly after argb(): an edge or fill with this value is left
// unpainted, and several methods return early when both colours have it.
constexpr uint32_t kNoColor = 0xFF000000u;
constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;

// Colours pass through the public methods as int32_t but are masked, shifted and compared as
// uint32_t, so that a set top bit does not turn into a sign. u and s change the type and keep the
// 32 bits.
inline uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }
inline int32_t s(uint32_t v) { return static_cast<int32_t>(v); }
// The upper 16 bits mark a pattern or gradient and the lower 16 are its index: 0xFFFE0003 is entry
// 3, while 0xFF000000 is not an id. surfaceEx checks that index against dynamicColorCount().
inline bool isDynamicId(uint32_t c) { return (c & 0xFFFF0000u) == 0xFFFE0000u; }

// The point at angle a (degrees) of the ellipse (cx, cy, rx, ry).
void ellipsePoint(double cx, double cy, double rx, double ry, double a, double& x, double& y) {
  // Angles run clockwise from the top because y grows downwards: 0 gives (cx, cy - ry) and 90
  // gives (cx + rx, cy). The angle is the ellipse's parameter, applied before the radii stretch
  // it.
  double sn, cs;
  detail::exactSinCos(a, sn, cs);
  x = cx + detail::snapTiny(rx * sn);
  y = cy - detail::snapTiny(ry * cs);
}

// Angle in degrees, clockwise from the top, of an offset (dx right, dy up).
double offsetAngle(double dx, double dy) {
  // The swapped atan2 arguments put 0 at the top. Adding 360 before fmod lifts the negative half:
  // dx -1, dy 0 gives -90, then 270.
  return std::fmod(std::atan2(dx, dy) * 180 / kPi + 360, 360.0);
}

// The ellipse (cx, cy, rx, ry) lies wholly outside a w x h area. In 64 bits:
// centre and radii are the caller's.
bool ellipseOutside(int64_t cx, int64_t cy, int64_t rx, int64_t ry, int32_t w, int32_t h) {
  // Columns run from 0 to w - 1, hence < on one side and >= on the other. With w 100 and rx 10,
  // centre 110 is outside (100 >= 100), while centre -10 still touches column 0 and is kept.
  return cx + rx < 0 || cy + ry < 0 || cx - rx >= w || cy - ry >= h;
}

}  // namespace

// --- path helpers ------------------------------------------------------------------

void DrawAreaImpl::addRoundedRectPath(double x1, double y1, double x2, double y2, int32_t r1,
                                      int32_t r2, int32_t r3, int32_t r4, uint32_t color) {
  // The radii run top-left, top-right, bottom-right, bottom-left, and negative ones count as 0;
  // callers rely on that when they pass a radius minus an inset. The path is added to the
  // recording's current shape without clearing it, so that two outlines can be combined. Nothing
  // here limits a radius to the side length.
  const double a = std::max(r1, 0), b = std::max(r2, 0), c = std::max(r3, 0), d = std::max(r4, 0);
  MetaDraw::MetaShape& shape = recording_->getShape();
  // The outline starts at the lower end of the left side and goes clockwise. Every line stops
  // where the next arc begins; with a radius of 0 the two points coincide and the arc is left out.
  shape.addLineEdge(color, 1, x1, y2 - d, x1, y1 + a);
  if (a > 0) shape.addArcEdge(color, x1 + a, y1 + a, a, a, x1, y1 + a, x1 + a, y1);
  shape.addLineEdge(color, 1, x1 + a, y1, x2 - b, y1);
  if (b > 0) shape.addArcEdge(color, x2 - b, y1 + b, b, b, x2 - b, y1, x2, y1 + b);
  shape.addLineEdge(color, 1, x2, y1 + b, x2, y2 - c);
  if (c > 0) shape.addArcEdge(color, x2 - c, y2 - c, c, c, x2, y2 - c, x2 - c, y2);
  shape.addLineEdge(color, 1, x2 - c, y2, x1 + d, y2);
  if (d > 0) shape.addArcEdge(color, x1 + d, y2 - d, d, d, x1 + d, y2, x1, y2 - d);
}

// Appends one closed outline: outer arc from a1 to a2, side at a2, inner arc, side at a1. The
// caller clears the shape first, or leaves an outline in it on purpose, as ringSectorEx does for
// thick edges.
void DrawAreaImpl::addRingSectorPath(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t rx2,
                                     int32_t ry2, double a1, double a2, uint32_t startColor,
                                     uint32_t endColor, uint32_t outerColor,
                                     uint32_t innerColor) {
  double o1x, o1y, o2x, o2y, i1x, i1y, i2x, i2y;
  ellipsePoint(cx, cy, rx, ry, a1, o1x, o1y);
  ellipsePoint(cx, cy, rx, ry, a2, o2x, o2y);
  ellipsePoint(cx, cy, rx2, ry2, a1, i1x, i1y);
  ellipsePoint(cx, cy, rx2, ry2, a2, i2x, i2y);
  MetaDraw::MetaShape& shape = recording_->getShape();
  shape.addArc2Edge(outerColor, 0, cx, cy, rx, ry, a1, a2, o1x, o1y, o2x, o2y);
  shape.addLineEdge(endColor, 1, o2x, o2y, i2x, i2y);
  // With both inner radii 0 the two inner points are the centre itself, so the sides meet there
  // and close a plain slice without an arc.
  if (rx2 != 0 || ry2 != 0)
    shape.addArc2Edge(innerColor, 1, cx, cy, rx2, ry2, a1, a2, i1x, i1y, i2x, i2y);
  shape.addLineEdge(startColor, 1, i1x, i1y, o1x, o1y);
}

void DrawAreaImpl::drawRingShape(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t rx2,
                                 int32_t ry2, uint32_t outerColor, uint32_t innerColor,
                                 uint32_t fillColor, bool flag) {
  if (outerColor == kNoColor && innerColor == kNoColor && fillColor == kNoColor) return;
  MetaDraw::MetaShape& shape = recording_->getShape();
  // getShape() hands out the shape that the path helpers fetch again for themselves, so edges left
  // from an earlier drawing must be cleared before a new outline is built.
  shape.clearShape();
  // The arcs' end points, top and bottom; held to int32 for any centre and radius.
  const int32_t top = clampToInt32(int64_t{cy} - ry);
  const int32_t bottom = clampToInt32(int64_t{cy} + ry);
  // The ellipse is made of two halves, top to bottom and back, instead of one arc whose start and
  // end would be the same point.
  shape.addArcEdge(outerColor, cx, cy, rx, ry, cx, top, cx, bottom);
  shape.addArcEdge(outerColor, cx, cy, rx, ry, cx, bottom, cx, top);
  // One positive inner radius is enough to add the inner outline. The circle methods pass 0 for
  // both and get a solid disc.
  if (rx2 > 0 || ry2 > 0) {
    const int32_t innerTop = clampToInt32(int64_t{cy} - ry2);
    const int32_t innerBottom = clampToInt32(int64_t{cy} + ry2);
    shape.addArcEdge(innerColor, cx, cy, rx2, ry2, cx, innerTop, cx, innerBottom);
    shape.addArcEdge(innerColor, cx, cy, rx2, ry2, cx, innerBottom, cx, innerTop);
  }
  shape.drawShape(recording_, fillColor, flag ? 1 : 0, 0);
}

// --- rounded rectangles and frames --------------------------------------------------

void DrawAreaImpl::multiRoundedRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r1,
                                    int32_t r2, int32_t r3, int32_t r4, int32_t edgeLeft,
                                    int32_t edgeTop, int32_t edgeRight, int32_t edgeBottom,
                                    int32_t fillColor) {
  // The colours go on as given, without argb(); the box and frame methods here convert theirs
  // before calling. Negative radii become 0, which drawBevel needs, since it subtracts a growing
  // inset from them.
  recording_->multiRoundedRect(x1, y1, x2, y2, std::max(r1, 0), std::max(r2, 0), std::max(r3, 0),
                               std::max(r4, 0), u(edgeLeft), u(edgeTop), u(edgeRight),
                               u(edgeBottom), u(fillColor));
}

void DrawAreaImpl::setBgRoundedClip(int32_t r1, int32_t r2, int32_t r3, int32_t r4, int32_t color) {
  const uint32_t c = argb(u(color));
  r1 = std::max(r1, 0);
  r2 = std::max(r2, 0);
  r3 = std::max(r3, 0);
  r4 = std::max(r4, 0);
  // With four square corners nothing is recorded, so a call with zeros does not replace a clip set
  // earlier.
  if (r1 == 0 && r2 == 0 && r3 == 0 && r4 == 0) return;
  recording_->setBgRoundedClip(r1, r2, r3, r4, c);
}

void DrawAreaImpl::roundedFrame(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r1,
                                int32_t r2, int32_t r3, int32_t r4, int32_t thickness,
                                int32_t frameColor, int32_t outerEdgeColor,
                                int32_t innerEdgeColor) {
  if (thickness < 1) return;
  const uint32_t f = argb(u(frameColor));
  const uint32_t e = argb(u(outerEdgeColor));
  const uint32_t inner = argb(u(innerEdgeColor));
  if (f != kNoColor) {
    // The inner outline lies thickness - 1 pixels inside: thickness 10 on a box from 0 to 99 gives
    // 9 to 90. The sum is in 64 bits, so a huge thickness cannot wrap, and radii that drop below 0
    // become square corners.
    const int64_t k = int64_t{thickness} - 1;
    // When an outer edge colour is given, the rectangle's own outline stays unpainted and the last
    // statement of the method draws the edge.
    const uint32_t outline = e == kNoColor ? f : kNoColor;
    if (x1 + k < x2 - k && y1 + k < y2 - k) {
      // The frame is the area between a plain rectangle and a rounded inner outline, both put in
      // one shape. The outer corners of this filled part are square; the radii shape the inner
      // side.
      MetaDraw::MetaShape& shape = recording_->getShape();
      shape.clearShape();
      shape.addLineEdge(outline, 1, x1, y2, x1, y1);
      shape.addLineEdge(outline, 1, x1, y1, x2, y1);
      shape.addLineEdge(outline, 1, x2, y1, x2, y2);
      shape.addLineEdge(outline, 1, x2, y2, x1, y2);
      addRoundedRectPath(static_cast<double>(x1 + k), static_cast<double>(y1 + k),
                         static_cast<double>(x2 - k), static_cast<double>(y2 - k),
                         clampToInt32(r1 - k), clampToInt32(r2 - k), clampToInt32(r3 - k),
                         clampToInt32(r4 - k), inner == kNoColor ? f : inner);
      shape.drawShape(recording_, f, 1, 0);
    } else {
      // The two sides of the frame meet, so no inside is left and the whole box takes the frame
      // colour: thickness 60 on 0 to 99 would put the inner edges at 59 and 40.
      multiRoundedRect(x1, y1, x2, y2, 0, 0, 0, 0, s(outline), s(outline), s(outline), s(outline),
                       s(f));
    }
  }
  // Drawn last, and without a fill, so that the rounded outer edge lies over the frame.
  if (e != kNoColor) multiRoundedRect(x1, y1, x2, y2, r1, r2, r3, r4, s(e), s(e), s(e), s(e), s(kNoColor));
}

// --- boxes ---------------------------------------------------------------------------

void DrawAreaImpl::boxWithEffect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r1,
                                 int32_t r2, int32_t r3, int32_t r4, int32_t edgeColor,
                                 int32_t fillColor, int32_t effect) {
  // The corners are put in order first because the radii, the border and the bevel count on w and
  // h not being negative. The radii keep their positions: r1 belongs to the top-left corner after
  // the swap.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 > clipRight_ || x2 < clipLeft_ || y1 > clipBottom_ || y2 < clipTop_) return;

  // Radii, corner by corner: at most half a side shared with a rounded
  // corner, the whole side otherwise.
  const int64_t w = int64_t{x2} - x1, h = int64_t{y2} - y1;
  int32_t radii[4] = {r1, r2, r3, r4};  // top-left, top-right, bottom-right, bottom-left
  static constexpr int kAlongX[4] = {1, 0, 3, 2};  // the corner sharing the horizontal side
  static constexpr int kAlongY[4] = {3, 2, 1, 0};  // the corner sharing the vertical side
  for (int i = 0; i < 4; ++i) {
    // In a 100 x 40 box with four radii of 30, each is held to min(50, 20) = 20. If just the
    // top-left one is given, its limits are the whole sides 100 and 40, and it stays 30. The array
    // is changed in place, so later corners see the neighbours already limited.
    const int64_t lh = radii[kAlongX[i]] >= 1 ? w / 2 : w;
    const int64_t lv = radii[kAlongY[i]] >= 1 ? h / 2 : h;
    radii[i] = static_cast<int32_t>(std::clamp<int64_t>(radii[i], 0, std::min(lh, lv)));
  }

  uint32_t e = argb(u(edgeColor));
  const uint32_t f = argb(u(fillColor));

  if (effect >= 0x20000000) {
    // Lighting: the fill becomes a lighting gradient across the box.
    if (e == kNoColor && f == kNoColor) return;
    uint32_t brush = kNoColor;
    if (f != kNoColor) {
      int32_t profile[kLightingProfileMaxInts];
      const int32_t cls = effectClassIndex(effect);
      // Class 4 shades from top to bottom and class 8 from left to right; the others shade across
      // the shorter side. A 200 x 40 box of another class gets a gradient from y1 to y2 and a
      // profile size of 40 / 2 + 1 = 21.
      if (cls == 4 || (cls != 8 && h <= w)) {
        const IntArray p = decodeLightingEffect(profile, effect, static_cast<int32_t>(h / 2 + 1), 0);
        brush = u(linearLightingColor(p.size(), p.data, s(f), 0, y1, 0, y2));
      } else {
        const IntArray p = decodeLightingEffect(profile, effect, static_cast<int32_t>(w / 2 + 1), 0);
        brush = u(linearLightingColor(p.size(), p.data, s(f), x1, 0, x2, 0));
      }
    }
    multiRoundedRect(x1, y1, x2, y2, radii[0], radii[1], radii[2], radii[3], s(e), s(e), s(e), s(e),
                     s(brush));
    return;
  }

  // The absolute value is taken in 64 bits because the lowest int32_t has no positive counterpart.
  // The sign stays in effect, where it chooses a border inside or outside and a raised or sunken
  // bevel.
  const uint32_t code = static_cast<uint32_t>(std::llabs(int64_t{effect}));
  // The low 12 bits are the border width or bevel depth. g turns on the shaded fill when it is not
  // 0, and from 2 up it allows the glare; q is the side: 0 top, 1 left, 2 bottom, 3 right.
  const int32_t d = static_cast<int32_t>(code & 0xFFFu);
  const int32_t g = static_cast<int32_t>((code >> 16) & 3u);
  const int32_t q = static_cast<int32_t>((code >> 18) & 3u);
  // The same bits select the colours of the sides in drawBevel, so a flat border must skip the
  // bevel at the end of this method.
  const bool flatBorder = (code & 0xF02000u) == 0x600000u;
  if ((code & 0xF02FFFu) == 0x600000u) e = kNoColor;  // a flat border of width 0
  const bool drawBody = !(e == kNoColor && f == kNoColor);

  // The fill, with a relative lighting profile for glass with a glare and
  // for soft lighting.
  uint32_t b = f;
  if (g != 0 && f != kNoColor) {
    static constexpr int32_t kProfile[6] = {0, 2048, 128, 1024, 256, 768};
    // The gradient starts at the side opposite to the one q names: for q 0 (top) it starts at y2.
    // The factor is 1/256, which stretches profile positions 0 to 256 over the box: w 99 gives 100
    // / 256 = 0.390625.
    switch (q) {
      case 3: b = u(relativeGradientColor(6, kProfile, s(f), x1, 0, 90, static_cast<double>(w + 1) * 0.00390625)); break;
      case 2: b = u(relativeGradientColor(6, kProfile, s(f), 0, y1, 0, static_cast<double>(h + 1) * 0.00390625)); break;
      case 1: b = u(relativeGradientColor(6, kProfile, s(f), x2, 0, 270, static_cast<double>(w + 1) * 0.00390625)); break;
      default: b = u(relativeGradientColor(6, kProfile, s(f), 0, y2, 180, static_cast<double>(h + 1) * 0.00390625)); break;
    }
  }

  if (drawBody) {
    // A border one pixel wide is the ordinary outline, so only wider flat borders need the
    // separate band below.
    if (e == kNoColor || !flatBorder || d < 2) {
      multiRoundedRect(x1, y1, x2, y2, radii[0], radii[1], radii[2], radii[3], s(e), s(e), s(e),
                       s(e), s(b));
    } else {
      // A flat border of width d in the edge colour, inside the box for a
      // positive code, outside it for a negative one.
      const int32_t k = effect > 0 ? d - 1 : -(d - 1);
      // For d 5, k is 4 or -4: a box from 0 to 99 gets its second outline at 4 to 95 (inside) or
      // at -4 to 103 (outside). The band between the two outlines is the border.
      const int64_t ix1 = int64_t{x1} + k, iy1 = int64_t{y1} + k;
      const int64_t ix2 = int64_t{x2} - k, iy2 = int64_t{y2} - k;
      const bool innerEmpty = ix1 > ix2 || iy1 > iy2;
      const bool opaqueEdge = isOpaqueColor(s(e));
      bool done = false;
      // The body fills the whole box if the border lies outside it or lets the fill show through.
      // A see-through border inside gets no body outline.
      if (k < 0 || !opaqueEdge) {
        const uint32_t bodyEdge = (!opaqueEdge && k >= 0) ? kNoColor : b;
        multiRoundedRect(x1, y1, x2, y2, radii[0], radii[1], radii[2], radii[3], s(bodyEdge),
                         s(bodyEdge), s(bodyEdge), s(bodyEdge), s(b));
        // The border is wider than the box can hold. The edge colour goes over the complete fill,
        // and done keeps the band from being drawn as well.
        if (innerEmpty) {
          multiRoundedRect(x1, y1, x2, y2, radii[0], radii[1], radii[2], radii[3], s(e), s(e), s(e),
                           s(e), s(e));
          done = true;
        }
      } else if (innerEmpty) {
        multiRoundedRect(x1, y1, x2, y2, radii[0], radii[1], radii[2], radii[3], s(e), s(e), s(e),
                         s(e), s(e));
        done = true;
      } else {
        // An opaque border would hide the outer part of the fill, so the body covers just the
        // inner box, with radii reduced by the same k.
        multiRoundedRect(clampToInt32(ix1), clampToInt32(iy1), clampToInt32(ix2), clampToInt32(iy2),
                         radii[0] - k, radii[1] - k, radii[2] - k, radii[3] - k, s(b), s(b), s(b),
                         s(b), s(b));  // k >= 0 here: radii - k cannot overflow
      }
      if (!done) {
        int32_t inner[4];
        for (int i = 0; i < 4; ++i)
          inner[i] = (k < 0 && radii[i] == 0) ? 0 : clampToInt32(int64_t{radii[i]} - k);
        MetaDraw::MetaShape& shape = recording_->getShape();
        shape.clearShape();
        // Both outlines go into one shape, and the single fill in the edge colour paints the band
        // between them.
        addRoundedRectPath(x1, y1, x2, y2, radii[0], radii[1], radii[2], radii[3], e);
        addRoundedRectPath(static_cast<double>(ix1), static_cast<double>(iy1),
                           static_cast<double>(ix2), static_cast<double>(iy2), inner[0], inner[1],
                           inner[2], inner[3], e);
        shape.drawShape(recording_, e, 1, 0);
      }
    }
  }

  // The glare and the bevel are separate records laid over the finished body, so this order
  // decides what stays visible.
  if (g >= 2 && (code & 0x1000u)) drawGlare(x1, y1, x2, y2, radii, e, f, code);
  if (effect != 0 && !flatBorder) drawBevel(x1, y1, x2, y2, radii, effect, code);
}

// The white highlight band of a glass box along the side its direction
// chooses.
void DrawAreaImpl::drawGlare(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             const int32_t radii[4], uint32_t edge, uint32_t fill, uint32_t code) {
  const int32_t g = static_cast<int32_t>((code >> 16) & 3u);
  const int32_t q = static_cast<int32_t>((code >> 18) & 3u);
  const int64_t w = int64_t{x2} - x1, h = int64_t{y2} - y1;
  const bool across = q == 0 || q == 2;  // top or bottom
  const int64_t extentA = across ? h : w;  // across the side
  const int64_t extentB = across ? w : h;  // along the side
  // First and second corner of the side: top (TL, TR), left (BL, TL),
  // bottom (BR, BL), right (TR, BR).
  static constexpr int kFirst[4] = {0, 3, 2, 1};
  static constexpr int kSecond[4] = {1, 0, 3, 2};
  const int64_t rc1 = radii[kFirst[q]], rc2 = radii[kSecond[q]];

  int32_t alpha = 0x60;
  // Light fills get a smaller top byte than dark ones. The weights 5, 9 and 2 add up to 16: white
  // gives 255 * 16 = 0xFF0 and takes 0x20, grey 0xC0C0C0 gives 0xC00 and takes 0x40. A pattern or
  // gradient has no single brightness and keeps 0x60.
  if (!isDynamicId(fill)) {
    const uint32_t bright = 5 * ((fill >> 16) & 0xFFu) + 9 * ((fill >> 8) & 0xFFu) + 2 * (fill & 0xFFu);
    alpha = bright >= 0xCC0u ? 0x20 : bright >= 0xBB0u ? 0x40 : 0x60;
  }
  const int64_t m = std::min(extentA, extentB);
  const int64_t v1 = edge == kNoColor ? 2 : 1;
  // n is the gap between the band and the box. For a 100 x 40 box without an edge and with radii
  // 10: v1 is 2, v2 is 45 / 10 = 4, v3 is 10 / 5 + 2 = 4, and the median is 4.
  const int64_t v2 = m < 41 ? (m + 5) / 10 : m / 20 + 2;
  const int64_t v3 = std::min(rc1, rc2) / 5 + 2;
  const int64_t n = std::max(std::min(v1, v2), std::min(std::max(v1, v2), v3));  // the median
  const int64_t percent = g == 2 ? 35 : 48;
  // The band reaches 35 or 48 percent into the box, less the gap, and is at least 2 deep: with 40
  // across, g 2 and n 4 it is 14 - 4 = 10.
  const int64_t depth = std::max<int64_t>(extentA * percent / 100 - n, 2);

  // One end of the band: j is how far it starts from the box corner along the side, rho the radius
  // of its corner next to the box edge, sigma the radius of its corner towards the middle.
  struct Corner {
    int64_t j, rho, sigma;
  };
  auto corner = [&](int64_t r) {
    Corner c{n + (r > 3 ? 1 : 0), 0, 0};
    // A radius may use at most half the length left between the gaps, and no more than the depth.
    // For r 10, n 4, depth 10 and 100 along the side: j 5, l 10, rho min(6, 10) = 6, sigma min(4,
    // 3) = 3.
    const int64_t l = std::max<int64_t>(std::min((extentB - 2 * c.j) / 2, depth), 0);
    const int64_t small = std::min<int64_t>(r, 3);
    c.rho = std::min(std::max(r - n, small), l);
    c.sigma = std::min(std::max<int64_t>(depth - c.rho, 0), std::max(c.rho / 2, small));
    if (c.rho >= 4 && c.sigma <= 2) {
      // Trade corner radius for inner radius, so that the band's inner side
      // stays rounded; j follows except for the first step(s) of a large one.
      for (int step = 0;; ++step) {
        // rho + sigma stays constant while the loop runs. From j 5, rho 8, sigma 1 with r above 3,
        // two steps give rho 6 and sigma 3 and j remains 5. rho falls at each step, so the loop
        // ends at the latest once it has reached 4.
        const bool last = c.sigma == 2 || c.rho <= 4;
        const bool keepJ = c.rho >= 6 && step < (r > 3 ? 2 : 1);
        ++c.sigma;
        --c.rho;
        if (!keepJ) ++c.j;
        if (last) break;
      }
    }
    return c;
  };
  const Corner c1 = corner(rc1), c2 = corner(rc2);
  // The two end gaps overlap on a very short side, which leaves no room for a band.
  if (c1.j + c2.j > extentB) return;

  // The highlight is white throughout and changes in its top byte alone: 0x20 at the start goes to
  // 0x80, and 0x60 goes to 0xA0. The scale turns these positions into depth pixels.
  const int32_t stops[4] = {0, s(0xFFFFFFu | static_cast<uint32_t>(alpha) << 24), 256,
                            s(0xFFFFFFu | static_cast<uint32_t>(std::max(alpha, 0x40) + 0x40) << 24)};
  const double scale = static_cast<double>(depth) / 255;
  int64_t bx1, by1, bx2, by2;
  int64_t rr[4];
  double angle;
  int32_t sx = 0, sy = 0;
  // Turns the band from side-relative terms into a box with radii in the order top-left,
  // top-right, bottom-right, bottom-left. rho goes to the two corners at the box edge and sigma to
  // the other two, and the gradient starts at that edge. For q 1 and 2 the first corner is the
  // lower or right one, so c1 and c2 change places.
  switch (q) {
    case 0:
      bx1 = x1 + c1.j, by1 = y1 + n, bx2 = x2 - c2.j, by2 = y1 + n + depth;
      rr[0] = c1.rho, rr[1] = c2.rho, rr[2] = c1.sigma, rr[3] = c2.sigma;
      angle = 0, sy = clampToInt32(y1 + n);
      break;
    case 1:
      bx1 = x1 + n, by1 = y1 + c2.j, bx2 = x1 + n + depth, by2 = y2 - c1.j;
      rr[0] = c2.rho, rr[1] = c2.sigma, rr[2] = c1.sigma, rr[3] = c1.rho;
      angle = 270, sx = clampToInt32(x1 + n);
      break;
    case 2:
      bx1 = x1 + c2.j, by1 = y2 - n - depth, bx2 = x2 - c1.j, by2 = y2 - n;
      rr[0] = c2.sigma, rr[1] = c1.sigma, rr[2] = c1.rho, rr[3] = c2.rho;
      angle = 180, sy = clampToInt32(y2 - n);
      break;
    default:
      bx1 = x2 - n - depth, by1 = y1 + c1.j, bx2 = x2 - n, by2 = y2 - c2.j;
      rr[0] = c1.sigma, rr[1] = c1.rho, rr[2] = c2.rho, rr[3] = c2.sigma;
      angle = 90, sx = clampToInt32(x2 - n);
      break;
  }
  const int32_t brush = gradientColor2(IntArray(4, stops), angle, scale, sx, sy);
  multiRoundedRect(clampToInt32(bx1), clampToInt32(by1), clampToInt32(bx2), clampToInt32(by2),
                   clampToInt32(rr[0]), clampToInt32(rr[1]), clampToInt32(rr[2]),
                   clampToInt32(rr[3]), brush, brush, brush, brush, brush);
}

// The bevel of a raised (or sunken) box: outlines inset one pixel a level,
// light on two sides and dark on the other two.
void DrawAreaImpl::drawBevel(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             const int32_t radii[4], int32_t effect, uint32_t code) {
  int64_t d = code & 0xFFFu;
  // In this mode values up to 50 are percentages of the shorter side, rounded, and larger ones are
  // pixels plus 50: with a side of 40, 10 gives (400 + 50) / 100 = 4 levels and 60 gives 10.
  if (code & 0x1000u) {
    const int64_t side = std::min(int64_t{x2} - x1, int64_t{y2} - y1);
    d = d <= 50 ? (d * side + 50) / 100 : d - 50;
  }
  // A negative effect exchanges white and black, which makes the box look sunken.
  const uint32_t light = effect > 0 ? 0xFFFFFFu : 0x000000u;
  const uint32_t dark = effect > 0 ? 0x000000u : 0xFFFFFFu;
  const bool noTop = code & 0x100000u;
  // Without these bits the left and top are light and the right and bottom dark. A bit turns the
  // left dark, or the bottom or right light, and 0x100000 leaves the top out.
  const uint32_t left = (code & 0x800000u) ? dark : light;
  const uint32_t bottom = (code & 0x400000u) ? light : dark;
  const uint32_t right = (code & 0x200000u) ? light : dark;
  const uint32_t top = light;
  static constexpr int32_t kFade[4] = {184, 216, 240, 250};

  for (int64_t i = 0; i < d; ++i) {
    const int64_t inset = i + 1;
    const int64_t bx1 = x1 + inset, by1 = y1 + inset, bx2 = x2 - inset, by2 = y2 - inset;
    // Ends the bevel once the outline has shrunk to nothing, however large d is. It also holds
    // inset to about half a side, so the casts to int32_t below keep their values.
    if (bx1 > bx2 || by1 > by2) break;
    int32_t t = 96;
    if (code & 0x2000u) {
      // A single level would divide by d - 1 = 0 below, so it takes the first fade value directly.
      if (d == 1) {
        t = 184;
      } else {
        // Spreads the levels over the four fade values and interpolates between them. With d 4 the
        // levels get 184, 216, 240 and 250; with d 7, level 1 has p 0.5 and gets 200. The test j
        // >= 3 keeps the last level from reading past the table.
        const double p = 3.0 * static_cast<double>(i) / static_cast<double>(d - 1);
        const int j = static_cast<int>(std::floor(p));
        t = j >= 3 ? kFade[3]
                   : static_cast<int32_t>(std::floor((p - j) * kFade[j + 1] + (j + 1 - p) * kFade[j] + 0.5));
      }
    }
    const uint32_t alpha = static_cast<uint32_t>(t) << 24;
    const int32_t k = static_cast<int32_t>(inset);
    // The radii shrink with the inset so that the curves stay parallel, and the missing fill
    // leaves the body visible.
    multiRoundedRect(static_cast<int32_t>(bx1), static_cast<int32_t>(by1), static_cast<int32_t>(bx2),
                     static_cast<int32_t>(by2), radii[0] - k, radii[1] - k, radii[2] - k,
                     radii[3] - k, s(left | alpha), s(noTop ? kNoColor : (top | alpha)),
                     s(right | alpha), s(bottom | alpha), s(kNoColor));
  }
}

// --- surfaces and cylinders ---------------------------------------------------------

void DrawAreaImpl::surface(double x0, double y0, double x1, double y1, int32_t dx, int32_t dy,
                           int32_t edgeColor, int32_t fillColor) {
  surfaceEx(x0, y0, x1, y1, dx, dy, edgeColor, fillColor, false);
}

void DrawAreaImpl::surfaceEx(double x0, double y0, double x1, double y1, int32_t dx, int32_t dy,
                             int32_t edgeColor, int32_t fillColor, bool shear) {
  const uint32_t e = argb(u(edgeColor));
  const uint32_t fc = argb(u(fillColor));
  // A line closer to horizontal has its pattern sheared by dx / dy, a steeper one by dy / dx.
  const bool wide = std::fabs(y0 - y1) <= std::fabs(x0 - x1);
  // The shear is counted in units of 1/4096: dx 10 and dy 20 give 2048, a half. It stays 4096
  // without shear, or where the divisor would be 0.
  int64_t sh = 4096;
  if (shear) {
    if (wide && dy != 0) sh = int64_t{dx} * 4096 / dy;
    if (!wide && dx != 0) sh = int64_t{dy} * 4096 / dx;
  }
  const double shf = static_cast<double>(sh);

  // A pattern or gradient follows the slanted face through a sheared copy.
  auto sheared = [&](uint32_t c) -> uint32_t {
    // Plain colours need no copy. An id outside the table, or a failure to get a new entry, gives
    // kNoColor, so that part of the face is left unpainted.
    if (!isDynamicId(c)) return c;
    if (static_cast<int32_t>(c & 0xFFFFu) >= dynamicColorCount()) return kNoColor;
    const uint32_t id = u(newDynamicColor());
    if (id == kNoColor) return kNoColor;
    if (wide)
      recording_->transformedColor(id, c, 0, shf, -clampToInt32(y0 * shf), 0, 4096, 0);
    else
      recording_->transformedColor(id, c, 0, 0, 0, shf, 4096, -clampToInt32(x0 * shf));
    return id;
  };
  // Equal edge and fill share one sheared copy, and the same flag then keeps it from being
  // released twice.
  const bool sameColor = e == fc;
  const uint32_t newE = sheared(e);
  const uint32_t newF = sameColor ? newE : sheared(fc);

  // The corners follow the line from its start, over the two shifted points, back to its end. dy
  // is subtracted, so a positive dy moves the face upwards.
  const double px[4] = {x0, x0 + dx, x1 + dx, x1};
  const double py[4] = {y0, y0 - dy, y1 - dy, y1};
  polygon(DoubleArray(4, px), DoubleArray(4, py), s(newE), s(newF));

  // Copies are given back after the polygon has been recorded with them. A colour that sheared()
  // returned unchanged belongs to the caller and is not released.
  if (!sameColor && newF != fc) releaseDynamicColor(s(newF));
  if (newE != e) releaseDynamicColor(s(newE));
}

void DrawAreaImpl::cylinder(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t dx, int32_t dy,
                            double start, double end, int32_t edgeColor, int32_t fillColor) {
  const uint32_t e = argb(u(edgeColor));
  const uint32_t fc = argb(u(fillColor));
  // These checks come before the shape is touched. The angle test keeps NaN and infinity out of
  // the sine and arc calculations.
  if (rx <= 0 || ry <= 0 || ellipseOutside(cx, cy, rx, ry, width_, height_) ||
      (e == kNoColor && fc == kNoColor) ||
      !std::isfinite(start) || !std::isfinite(end))
    return;
  const double a1 = detail::normaliseAngle(start), a2 = detail::normaliseAngle(end);
  double sx, sy, tx, ty;
  ellipsePoint(cx, cy, rx, ry, a1, sx, sy);
  ellipsePoint(cx, cy, rx, ry, a2, tx, ty);
  MetaDraw::MetaShape& shape = recording_->getShape();
  shape.clearShape();
  // The outline runs along the first arc, over to the shifted ellipse, back along its arc and
  // home. The second arc carries flag 1, as the inner arc does in addRingSectorPath, and its
  // centre is added up in double so that cx + dx cannot overflow.
  shape.addArc2Edge(e, 0, cx, cy, rx, ry, a1, a2, sx, sy, tx, ty);
  shape.addLineEdge(e, 1, tx, ty, tx + dx, ty + dy);
  shape.addArc2Edge(e, 1, static_cast<double>(cx) + dx, static_cast<double>(cy) + dy, rx, ry, a1, a2,
                    sx + dx, sy + dy, tx + dx, ty + dy);
  shape.addLineEdge(e, 1, sx + dx, sy + dy, sx, sy);
  shape.drawShape(recording_, fc, 0, 0);
}

// --- circles, rings and sectors -----------------------------------------------------

void DrawAreaImpl::sector(int32_t cx, int32_t cy, int32_t rx, int32_t ry, double start, double end,
                          int32_t edgeColor, int32_t fillColor) {
  // Inner radii of 0 make the ring sector a slice that reaches the centre.
  ringSector(cx, cy, rx, ry, 0, 0, start, end, edgeColor, fillColor);
}

void DrawAreaImpl::circle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t edgeColor,
                          int32_t fillColor) {
  ring(cx, cy, rx, ry, 0, 0, edgeColor, fillColor);
}

void DrawAreaImpl::ringSector(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t rx2,
                              int32_t ry2, double start, double end, int32_t edgeColor,
                              int32_t fillColor) {
  ringSectorEx(cx, cy, rx, ry, rx2, ry2, start, end, edgeColor, edgeColor, edgeColor, edgeColor, 1,
               fillColor);
}

void DrawAreaImpl::ring(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t rx2, int32_t ry2,
                        int32_t edgeColor, int32_t fillColor) {
  ringEx(cx, cy, rx, ry, rx2, ry2, edgeColor, edgeColor, 1, fillColor, false, false);
}

void DrawAreaImpl::ringEx(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t rx2, int32_t ry2,
                          int32_t outerEdgeColor, int32_t innerEdgeColor, int32_t width,
                          int32_t fillColor, bool shapeFlag, bool innerEdgeFlag) {
  const uint32_t fc = argb(u(fillColor));
  // With a width below 1 the edges take the fill colour, so the outline blends into the ring.
  const uint32_t a = width > 0 ? argb(u(outerEdgeColor)) : fc;
  const uint32_t b = width > 0 ? argb(u(innerEdgeColor)) : fc;
  // The larger radius becomes the outer one, separately for x and y; the two edge colours are not
  // exchanged with them.
  if (rx < rx2) std::swap(rx, rx2);
  if (ry < ry2) std::swap(ry, ry2);
  if (rx <= 0 || ry <= 0 || ellipseOutside(cx, cy, rx, ry, width_, height_)) return;

  if (width < 2) {
    drawRingShape(cx, cy, rx, ry, rx2, ry2, a, b, fc, shapeFlag);
    return;
  }
  // An edge that is not opaque would show a gap beneath it, so the complete ring is filled first.
  // The call to ring() uses width 1, which takes the short path above and cannot come back here.
  if (!isOpaqueColor(s(a))) {
    if (innerEdgeFlag && a > kNoColor)
      drawRingShape(cx, cy, rx, ry, rx2, ry2, kNoColor, fc, fc, false);
    else
      ring(cx, cy, rx, ry, rx2, ry2, s(fc), s(fc));
  }
  const int64_t w = innerEdgeFlag ? int64_t{width} - 1 : width;
  const bool hole = rx2 > 0 || ry2 > 0;
  // The edges use up the whole ring, so it is painted in the edge colour alone: radii 50 and 30
  // with w 10 give 20 >= 20. Past this test w is less than rx, which keeps rxo positive as a
  // divisor.
  if ((!hole && w >= rx) || (hole && 2 * w >= int64_t{rx} - rx2)) {
    drawRingShape(cx, cy, rx, ry, rx2, ry2, a, a, a, false);
    return;
  }
  const int64_t rxo = rx - w;
  // The edge gets thinner in y in proportion to the ellipse, rounded to the nearest pixel: rx 100,
  // ry 50 and w 10 give 50 - (50 + 500) / 100 = 45.
  const int64_t ryo = std::max<int64_t>(0, ry - (rx / 2 + w * ry) / rx);
  int64_t rxi = rx2, ryi = ry2;
  if (hole) {
    rxi = rx2 + w;
    // The inner edge follows the hole's own proportions: radii 20 and 10 with w 4 give 24 and 12.
    // If rx2 is 0 it uses the outer proportions and avoids dividing by zero.
    const double ratio = rx2 != 0 ? static_cast<double>(ry2) / rx2 : static_cast<double>(ryo) / static_cast<double>(rxo);
    ryi = ry2 + static_cast<int64_t>(std::floor(static_cast<double>(w) * ratio + 0.5));
  }
  const int32_t rxO = static_cast<int32_t>(rxo), ryO = static_cast<int32_t>(ryo);
  const int32_t rxI = clampToInt32(rxi), ryI = clampToInt32(ryi);
  // Under an opaque edge the fill covers just the space between the two bands, which are then
  // drawn as rings of their own.
  if (isOpaqueColor(s(a))) drawRingShape(cx, cy, rxO, ryO, rxI, ryI, kNoColor, kNoColor, fc, false);
  drawRingShape(cx, cy, rx, ry, rxO, ryO, a, a, a, false);
  if (hole) drawRingShape(cx, cy, rxI, ryI, rx2, ry2, a, a, a, false);
}

void DrawAreaImpl::ringSectorEx(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t rx2,
                                int32_t ry2, double start, double end, int32_t c1, int32_t c2,
                                int32_t c3, int32_t c4, int32_t width, int32_t fillColor) {
  if (!std::isfinite(start) || !std::isfinite(end)) return;
  const double a1 = detail::normaliseAngle(start);
  const double a2 = detail::normaliseAngle(end);
  // Start 0 and end 360 both normalise to 0, but end differs from a1, so the full ring is drawn.
  // Start 0 and end 0 stay an empty sweep. The ring has no sides, so c1 and c2 are not used.
  if (end != a1 && a2 == a1) {
    // A sweep of a whole turn is the full ring.
    ringEx(cx, cy, rx, ry, rx2, ry2, c3, c4, width, fillColor, false, false);
    return;
  }
  uint32_t side[4];
  const int32_t given[4] = {c1, c2, c3, c4};
  for (int i = 0; i < 4; ++i) side[i] = width > 0 ? argb(u(given[i])) : u(fillColor);
  const uint32_t fc = argb(u(fillColor));
  if (rx < rx2) std::swap(rx, rx2);
  if (ry < ry2) std::swap(ry, ry2);
  if (rx <= 0 || ry <= 0 || ellipseOutside(cx, cy, rx, ry, width_, height_)) return;
  bool anyColor = fc != kNoColor;
  for (uint32_t c : side) anyColor = anyColor || argb(c) != kNoColor;
  if (!anyColor) return;

  MetaDraw::MetaShape& shape = recording_->getShape();
  if (width < 2) {
    shape.clearShape();
    addRingSectorPath(cx, cy, rx, ry, rx2, ry2, a1, a2, side[0], side[1], side[2], side[3]);
    shape.drawShape(recording_, fc, 0, 0);
    return;
  }

  // Thick edges are drawn as one band in the outer arc's colour; the four separate colours apply
  // to thin edges.
  const uint32_t outer = side[2];
  const double W = width;
  const double t1 = detail::degToRad(a1), t2 = detail::degToRad(a2);
  double mid = (t1 + t2) / 2;
  // The mean of the angles points the wrong way if the sector passes the top: 350 and 10 average
  // to 180, and half a turn more gives 0.
  if (t2 <= t1) {
    mid += kPi;
    if (mid >= kTwoPi) mid -= kTwoPi;
  }
  // Distance from the centre to the point where the two sides, each moved inwards by W, cross: a
  // 60 degree sector with W 5 gives 5 / sin 30 = 10. Equal angles would divide by zero and take rx
  // instead.
  const double D = t1 != t2 ? W / std::sin(mid - t1) : rx;
  double sweep = std::fmod(a2 - a1, 360.0);
  if (sweep < 0) sweep += 360;
  // Thick edges: the fill first where the edge does not cover it.
  if (!isOpaqueColor(s(outer))) ringSector(cx, cy, rx, ry, rx2, ry2, a1, a2, s(fc), s(fc));
  // Tests whether anything remains inside the edge. A 20 degree slice with W 5 has D 28.8: at
  // radius 30 it is painted solid in the edge colour, at radius 40 there is room for a fill.
  const bool fits = 2 * W < static_cast<double>(rx) - rx2 && !(sweep <= 180 && rx <= D + W);
  if (!fits) {
    shape.clearShape();
    addRingSectorPath(cx, cy, rx, ry, rx2, ry2, a1, a2, outer, outer, outer, outer);
    shape.drawShape(recording_, outer, 0, 0);
    return;
  }

  // The ringSector() call above may have used the same shape, so it is cleared again before the
  // inner outline is built.
  shape.clearShape();
  // The sector's outline moved inwards by the edge width.
  const int64_t rxo = rx - width;
  const int64_t ryo = std::max<int64_t>(0, ry - (rx / 2 + int64_t{width} * ry) / rx);
  const double k = static_cast<double>(ryo) / static_cast<double>(rxo);
  // Where a side moved inwards by W meets the reduced outer circle, measured along the side: rxo
  // 13 and W 5 give 12. The fits test ensures rxo > W, so the root is of a positive number.
  const double L = std::sqrt(static_cast<double>(rxo) * static_cast<double>(rxo) - W * W);
  const double s1 = std::sin(t1), co1 = std::cos(t1), s2 = std::sin(t2), co2 = std::cos(t2);
  // Goes L along the side and W at right angles to it, towards the inside: clockwise from the
  // start side, anticlockwise from the end side. The point is found on a circle and then scaled by
  // k in y.
  const double p1x = cx + L * s1 + W * co1, p1y = cy - (L * co1 - W * s1) * k;
  const double p2x = cx + L * s2 - W * co2, p2y = cy - (L * co2 + W * s2) * k;
  // The angles come from the offsets before the scaling by k, because the arcs take the ellipse's
  // parameter, as ellipsePoint does.
  const double al1 = offsetAngle(L * s1 + W * co1, L * co1 - W * s1);
  const double al2 = offsetAngle(L * s2 - W * co2, L * co2 + W * s2);
  shape.addArc2Edge(outer, 0, cx, cy, static_cast<double>(rxo), static_cast<double>(ryo), al1, al2,
                    p1x, p1y, p2x, p2y);
  // The moved sides meet before they reach the hole, or there is no hole, so the inside ends in a
  // point on the bisector at distance D. Otherwise an inner arc closes it.
  if ((rx2 == 0 && sweep <= 300 && D < rx) || (rx2 >= 1 && sweep < 180 && W + rx2 <= D)) {
    const double ax = cx + D * std::sin(mid), ay = cy - D * k * std::cos(mid);
    shape.addLineEdge(outer, 1, p2x, p2y, ax, ay);
    shape.addLineEdge(outer, 1, ax, ay, p1x, p1y);
  } else {
    const double k2 = rx2 != 0 ? static_cast<double>(ry2) / rx2 : k;
    // The inner arc is built like the outer one, on the hole's radius enlarged by W: rx2 8 and W 5
    // give rxi 13 and L2 12. Without a hole rxi equals W, so L2 is 0.
    const double rxi = rx2 + W;
    const double ryi = ry2 + std::floor(k2 * W + 0.5);
    const double ki = ryi / rxi;
    const double L2 = std::sqrt(rxi * rxi - W * W);
    const double q2x = cx + L2 * s2 - W * co2, q2y = cy - (L2 * co2 + W * s2) * ki;
    const double q1x = cx + L2 * s1 + W * co1, q1y = cy - (L2 * co1 - W * s1) * ki;
    const double be2 = offsetAngle(L2 * s2 - W * co2, L2 * co2 + W * s2);
    const double be1 = offsetAngle(L2 * s1 + W * co1, L2 * co1 - W * s1);
    shape.addLineEdge(outer, 1, p2x, p2y, q2x, q2y);
    shape.addArc2Edge(outer, 1, cx, cy, rxi, ryi, be1, be2, q1x, q1y, q2x, q2y);
    shape.addLineEdge(outer, 1, q1x, q1y, p1x, p1y);
  }
  // The shape still holds the inner outline after this fill. The outer outline is added to it
  // without clearing, and the last call paints the band between the two.
  if (isOpaqueColor(s(outer))) shape.drawShape(recording_, fc, 0, 1);
  addRingSectorPath(cx, cy, rx, ry, rx2, ry2, a1, a2, outer, outer, outer, outer);
  shape.drawShape(recording_, outer, 0, 0);
}

void DrawAreaImpl::circleSegment(int32_t cx, int32_t cy, int32_t r, int32_t fillColor,
                                 int32_t edgeColor, double start, double end, int32_t w) {
  const uint32_t fc = argb(u(fillColor));
  const uint32_t e = argb(u(edgeColor));
  if (r < 0 || (fc == kNoColor && (w == 0 || e == kNoColor))) return;
  if (!std::isfinite(start) || !std::isfinite(end)) return;
  // The sign is turned round: w 4 gives wp -4, a band inside r, and w -4 gives wp 4, a band
  // outside. Without an edge colour there is no band. The negation is in 64 bits because the
  // lowest int32_t has no positive counterpart.
  const int64_t wp = e == kNoColor ? 0 : -int64_t{w};  // > 0: the band lies outside
  const int64_t R = r + std::max<int64_t>(wp, 0);
  if (R < 1 || R > INT32_MAX || ellipseOutside(cx, cy, R, R, width_, height_)) return;
  const int32_t radius = static_cast<int32_t>(R);
  const int32_t bandWidth = clampToInt32(wp < 0 ? -wp : wp);

  const double a1 = detail::normaliseAngle(start);
  const double a2 = detail::normaliseAngle(end);
  double sweep = std::fmod(a2 - a1, 360.0);
  if (sweep < 0) sweep += 360;
  // A full or nearly full turn has no useful chord, so it is drawn as a circle, or as a ring with
  // its edge, instead of a segment.
  if ((end != start && a2 == a1) || sweep > 359.99) {
    if (wp == 0)
      circle(cx, cy, radius, radius, s(fc), s(fc));
    else
      ringEx(cx, cy, radius - (wp > 0 ? 1 : 0), radius - (wp > 0 ? 1 : 0), 0, 0, s(e), s(e),
             bandWidth, s(fc), false, true);
    return;
  }

  MetaDraw::MetaShape& shape = recording_->getShape();
  const bool opaqueEdge = isOpaqueColor(s(e));
  // The body is drawn here unless an opaque band inside will cover its rim; that case fills a
  // smaller segment further down. A one pixel band is simply the outline, and the method then
  // ends.
  if (!(wp < -1 && opaqueEdge)) {
    const uint32_t outline = wp == 0 ? fc : (bandWidth == 1 ? e : kNoColor);
    shape.clearShape();
    addArcEdges(shape, cx, cy, r, outline, a1, a2);
    shape.drawShape(recording_, fc, 0, 0);
  }
  if (bandWidth < 2) return;

  // For r 50 and a band of 4, the second outline has radius 47 inside or 53 outside.
  const int64_t w2 = wp < 0 ? wp + 1 : wp - 1;  // one towards 0
  const int64_t rho = r + w2;
  auto wholeInEdge = [&]() {
    shape.clearShape();
    addArcEdges(shape, cx, cy, r, e, a1, a2);
    shape.drawShape(recording_, e, 0, 0);
  };
  if (rho <= 0) {
    wholeInEdge();
    return;
  }
  const double half = sweep / 2;
  double sinH, cosH;
  detail::exactSinCos(half, sinH, cosH);
  // The chord lies r * cosH from the centre and moves together with the arc. For r 50, a 120
  // degree sweep and w2 -3, that is (25 + 3) / 47 = 0.596, a half angle of 53.4 instead of 60.
  double tau = (r * cosH - static_cast<double>(w2)) / static_cast<double>(rho);
  // The moved chord misses the moved circle. For an inside band no fill is left, so the segment
  // takes the edge colour; for an outside band the value is held just within the range of acos.
  if (std::fabs(tau) >= 1) {
    if (w2 < 0) {
      wholeInEdge();
      return;
    }
    tau = tau > 0 ? 0.999999 : -0.999999;
  }
  const double beta = std::acos(tau) * 180 / kPi;
  // Both new ends stay centred on the same middle: 0 to 120 with beta 53.4 becomes 6.6 to 113.4.
  const double b1 = detail::normaliseAngle(a1 + half - beta);
  const double b2 = detail::normaliseAngle(a2 - half + beta);
  const int32_t innerRadius = clampToInt32(rho);
  if (w2 < 0 && opaqueEdge) {
    shape.clearShape();
    addArcEdges(shape, cx, cy, innerRadius, fc, b1, b2);
    shape.drawShape(recording_, fc, 0, 0);
  }
  // The original and the moved segment go into one shape, so filling it in the edge colour paints
  // the band between them, along the arc and along the chord.
  shape.clearShape();
  addArcEdges(shape, cx, cy, r, e, a1, a2);
  addArcEdges(shape, cx, cy, innerRadius, e, b1, b2);
  shape.drawShape(recording_, e, 0, 0);
}

}  // namespace zd
