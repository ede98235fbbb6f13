// Bar - bars with 3D depth: each segment painted as a solid whose cross
// section is the bar's outline, in an oblique projection that shifts the back
// of the bar by the layer's depth. A circle outline gives a cylinder, any
// other polygon a prism (the default rectangle a box); end caps close them,
// and the hot spots follow their silhouettes.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "core/effect_codes.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "xy/bar.h"
#include "xy/bar_layer_impl.h"

namespace zd {

namespace {

// Marks an edge whose colour is derived from the fill it surrounds. kNoEdge below falls back to
// the same derivation when the layer's border effect is a lighting effect, and otherwise means no
// edge.
constexpr int32_t kAutoColor = static_cast<int32_t>(0xFFFFFFFEu);
constexpr int32_t kNoEdge = static_cast<int32_t>(0xFFFFFFFFu);
// The local result "draw no edge". A body then leaves its edge lines out, while a cap passes its
// fill as the outline colour instead.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;
// An ellipse of a huge depth is drawn with this many steps at most, so that
// its points stay a bounded amount of memory and time.
constexpr int64_t kMostArcSteps = 2048;

// The number of steps of a half ellipse with half axes a and b.
int64_t arcSteps(double a, double b) {
  // The larger half axis sets the step count, and its magnitude is used so that a negative depth
  // counts too. The result is at least 4, so callers may divide by it. For example m = 9.6 gives
  // 9, m = 30 gives 10, m = 44 gives 11, and the limit is reached at m = 8192.
  const double m = std::fmax(std::fabs(a), std::fabs(b));
  if (m >= 44) return std::min<int64_t>(static_cast<int64_t>(m) / 4, kMostArcSteps);
  if (m >= 10) return 10;
  if (m >= 4) return static_cast<int64_t>(m);
  return 4;
}

// The point of an outline projected on the box of a segment: across and
// along in page pixels. x runs across (VBar) or into the depth (HBar).
struct Projected {
  int64_t across;
  int64_t along;
};

}  // namespace

// --- bodies ------------------------------------------------------------------------

void Bar::paint3D(const Segment& s, int32_t effect) {
  // A polygon needs three points, which is six numbers, so shorter outlines take the cylinder path
  // along with the circle. The effect code reaches only the prism, because the cylinder is lit by
  // its own colour stops.
  if (outline_.len > 5 && !isCylinder()) {
    paintPrism3D(s, effect);
  } else {
    paintCylinder3D(s);
  }
}

namespace {

// The front half of the ellipse of a cylinder (the side toward the viewer)
// or its back half, at the along pixel p, appended as (x, y) pairs.
void halfEllipse(std::vector<double>& out, bool vertical, bool back, double across1,
                 double across2, double a, double b, int64_t k, double p) {
  // Both ends are included, so k steps append k + 1 points. k must be at least 1 because it
  // divides the angle.
  for (int64_t j = 0; j <= k; ++j) {
    const double step = static_cast<double>(j) * kPi / static_cast<double>(k);
    if (vertical) {
      // The ellipse is sheared sideways by its depth, so its extremes across lie at atan2(b, a)
      // rather than at 0. With a = 4 and b = 3 they are 5 pixels either side of the centre. The
      // front half runs from the right extreme to the left one and the back half returns from left
      // to right, so front followed by back closes the ring.
      const double t = std::atan2(b, a) - (back ? kPi : 0) - step;
      out.push_back(across1 + b + a + std::cos(t) * a + std::sin(t) * b);
      out.push_back(p - b - std::sin(t) * b);
    } else {
      // For an HBar the front half is the left one and runs from the top extreme to the bottom
      // one. The back half returns from bottom to top, so the two join in the same way as for a
      // VBar.
      const double t = std::atan2(a, b) + (back ? kPi : 0) + step;
      out.push_back(p + b + std::cos(t) * b);
      out.push_back(across2 - a - b - std::sin(t) * a - std::cos(t) * b);
    }
  }
}

}  // namespace

// Builds the body as one closed outline of two equal arcs joined by straight sides, fills it, and
// then draws only the visible part of its border. The end ellipse is left to paintCap, whose
// centre and shear must match halfEllipse for the two to meet.
void Bar::paintCylinder3D(const Segment& s) {
  DrawArea* const d = layer_.drawArea;
  const bool circle = isCylinder();
  // Half the width and, below, half the depth, both cut to whole pixels. paintCap halves the same
  // values the same way, so body and cap keep the same size.
  const double w = static_cast<double>((int64_t{across2_} - across1_) / 2);
  const double depth = static_cast<double>((vertical_ ? layer_.depthY : layer_.depthX) / 2);
  const int64_t k = arcSteps(w, depth);
  std::vector<double> ring;
  ring.reserve(static_cast<size_t>(2 * k + 2));
  halfEllipse(ring, vertical_, false, across1_, across2_, w, depth, k, s.to);
  // The same points moved from the segment's value end to its other end,
  // in reverse order: the body's outline.
  const double shift = static_cast<double>(s.from) - s.to;
  std::vector<double>& xs = layer_.pointBuffer;
  // Each arc has k + 1 points. The shared buffer holds the n x values first and the n y values
  // after them, and the pointers are taken only after assign, which may move the storage.
  const size_t n = static_cast<size_t>(2 * k + 2);
  xs.assign(2 * n, 0);
  double* const x = xs.data();
  double* const y = xs.data() + n;
  for (size_t j = 0; j <= static_cast<size_t>(k); ++j) {
    x[j] = ring[2 * j];
    y[j] = ring[2 * j + 1];
    // Mirrored indices make the outline run along one arc and back along the other. With k = 4
    // there are 10 points: 0 to 4 lie at s.to and 9 down to 5 at s.from, so 4 and 5 are the same
    // arc end at the two ends of the segment.
    const size_t r = n - 1 - j;
    x[r] = ring[2 * j] + (vertical_ ? 0 : shift);
    y[r] = ring[2 * j + 1] + (vertical_ ? shift : 0);
  }
  int32_t fill = s.fill;
  if (circle) {
    // The light runs across the bar, so the gradient spans the outline's extent in x for a VBar
    // and in y for an HBar. Its ends are rounded inward to whole pixels within the shape.
    const double* lo = vertical_ ? x : y;
    const auto [mn, mx] = std::minmax_element(lo, lo + n);
    const std::vector<int32_t>& stops =
        layer_.cylinderStops(static_cast<int32_t>(w), static_cast<int32_t>(depth));
    const auto from = clampToInt32(std::ceil(*mn));
    const auto to = clampToInt32(std::floor(*mx));
    fill = vertical_ ? d->linearLightingColor(static_cast<int32_t>(stops.size()), stops.data(),
                                              s.fill, from, 0, to, 0)
                     : d->linearLightingColor(static_cast<int32_t>(stops.size()), stops.data(),
                                              s.fill, 0, from, 0, to);
  }
  // The fill also serves as outline colour here, so no border shows yet. The real edge follows as
  // separate lines because part of the outline must stay without one.
  d->polygon({static_cast<int32_t>(n), x}, {static_cast<int32_t>(n), y}, fill, fill);

  // A circle's fill is already shaded by the gradient, so its derived edge keeps that brightness.
  // A flat fill needs a darker edge to stand out.
  const double factor = circle ? 1.0 : 0.75;
  int32_t edge = kNoColor;
  if (s.edge == kAutoColor || (s.edge == kNoEdge && isBarLightingEffect(layer_.borderEffect))) {
    edge = d->adjustBrightness(fill, factor);
  } else if (s.edge != kNoEdge) {
    edge = d->getARGBColor(s.edge);
  }
  if (edge == kNoColor || edge == s.fill) return;
  // The silhouette: the two sides and the front arc at the end away from
  // the cap.
  const bool fromAbove = vertical_ ? s.from > s.to : s.from <= s.to;
  // The walk covers k + 2 lines: one side, the k lines of an arc, and the other side. With k = 4
  // and n = 10, starting at 4 draws 4-5, the arc 5 to 9 at s.from, then 9-0. Starting at n - 1
  // draws 9-0, the arc 0 to 4 at s.to, then 4-5.
  const size_t first = fromAbove ? static_cast<size_t>(k) : n - 1;
  for (size_t e = 0; e < static_cast<size_t>(k) + 2; ++e) {
    const size_t a = (first + e) % n;
    const size_t b = (first + e + 1) % n;
    d->polylineSegment(x[a], y[a], x[b], y[b], edge, 1);
  }
  // Ends the run of segments, so that later lines do not join this silhouette.
  d->endPolyline();
}

// Works out what is the same for each segment of the bar: the painting order of the faces, the
// turning direction of the outline and the brightness scale. It runs once, so the outline and the
// layer's depths must be final before the first prism is painted.
void Bar::prepareFaces() {
  if (facesReady_) return;
  facesReady_ = true;
  const int32_t count = outline_.len / 2;
  const double dx = layer_.depthX;
  const double dy = layer_.depthY;
  // The direction of the depth decides which side face may overlap the other, so the order across
  // is turned round when that depth is negative.
  const int64_t sign = (vertical_ ? dx : dy) < 0 ? -1 : 1;
  // Back faces first (larger depth), then across; the edge number keeps
  // the order of equal faces. The three parts are compared in turn, which
  // orders faces as a packed key would without its overflow.
  std::vector<std::tuple<int64_t, int64_t, int32_t>> keys;
  keys.reserve(static_cast<size_t>(count));
  double area = 0;
  for (int32_t j = 0; j < count; ++j) {
    // Edge j runs from point j - 1 to point j, and edge 0 closes the outline from the last point.
    // paintPrism3D reads the stored numbers the same way.
    const int32_t pj = j == 0 ? count - 1 : j - 1;
    const int64_t xa = outline_[2 * pj];
    const int64_t ya = outline_[2 * pj + 1];
    const int64_t xb = outline_[2 * j];
    const int64_t yb = outline_[2 * j + 1];
    const int64_t midAcross = vertical_ ? (xa + xb) / 2 : (ya + yb) / 2;
    const int64_t midDepth = vertical_ ? (ya + yb) / 2 : (xa + xb) / 2;
    keys.emplace_back(-midDepth, sign * midAcross, j);
    // The shoelace sum gives twice the signed area, and only its sign is used. It is formed in
    // double, as products of large coordinates could overflow an integer.
    area += static_cast<double>(xa) * static_cast<double>(yb) -
            static_cast<double>(xb) * static_cast<double>(ya);
  }
  std::stable_sort(keys.begin(), keys.end());
  faceWork_.clear();
  faceWork_.reserve(keys.size());
  for (const auto& key : keys) faceWork_.push_back(std::get<2>(key));
  outlineClockwise_ = area < 0;
  const double len = std::sqrt((dx * dx + dy * dy) * 8);
  // Scales the faces so that a VBar's front face, with its edge straight across, comes out at
  // exactly 1. With depths 10 and 10, len is 40 and the front gives 10 / 40 + 0.75 = 1, so the
  // scale is 1, while the right side face gives -10 / 40 + 0.75 = 0.5. The divisor stays above
  // zero because dy / len cannot go below about -0.36.
  faceShading_ = len > 0 ? 1 / (dy / len + 0.75) : 1;
}

// Paints the visible side faces from back to front, so nearer faces cover farther ones. Each face
// stands on one edge of the outline, and the end toward the cap gets no edge line on slanted faces
// because the cap's own outline runs there.
void Bar::paintPrism3D(const Segment& s, int32_t effect) {
  DrawArea* const d = layer_.drawArea;
  prepareFaces();
  const int64_t dx = layer_.depthX;
  const int64_t dy = layer_.depthY;
  const int64_t w = int64_t{across2_} - across1_;
  const int64_t lo = std::min(s.from, s.to);
  const int64_t hi = std::max(s.from, s.to);
  const bool lit = isBarLightingEffect(effect);
  const bool borderLit = isBarLightingEffect(layer_.borderEffect);
  const int32_t count = outline_.len / 2;
  // Outline units are thousandths: x from -500 to 500 and y from 0 to 1000 span the box, and the
  // added 500 rounds to a whole pixel. paintCap and hotSpotOutline3D repeat this formula, and all
  // three must agree or caps and hot spots drift off the body.
  const auto acrossOf = [&](int64_t x, int64_t y) {
    if (vertical_) return int64_t{across1_} + ((x + 500) * w + 500 + dx * y) / 1000;
    return int64_t{across2_} - (w * y + 500 + (x + 500) * dy) / 1000;
  };
  const auto px = [](int64_t v) { return clampToInt32(v); };
  for (const int32_t j : faceWork_) {
    const int32_t pj = j == 0 ? count - 1 : j - 1;
    const int64_t xa = outline_[2 * pj];
    const int64_t ya = outline_[2 * pj + 1];
    const int64_t xb = outline_[2 * j];
    const int64_t yb = outline_[2 * j + 1];
    const int64_t A = acrossOf(xa, ya);
    const int64_t B = acrossOf(xb, yb);
    // A face seen edge-on, or from behind, is not drawn.
    if (A == B || (A < B) == outlineClockwise_) continue;
    // The edge's direction in whole outline units, from which its brightness follows. Only the
    // direction matters, since the result is divided by the edge's length.
    const double ex = static_cast<double>(xb - xa) / 1000;
    const double ey = static_cast<double>(yb - ya) / 1000;
    double brightness = 1;
    if (vertical_) {
      double sv = ex * static_cast<double>(dy) - ey * static_cast<double>(dx);
      // Reversing the outline's direction flips the sign of each edge vector, so the sign is
      // turned back to give the same light for the same shape.
      if (outlineClockwise_) sv = -sv;
      const double norm = std::sqrt((ex * ex + ey * ey) * 8 *
                                    static_cast<double>(dy * dy + dx * dx));
      brightness = (norm > 0 ? sv / norm : 0) + 0.75;
      brightness *= faceShading_;
    } else {
      // An HBar uses a fixed light direction independent of the depth. For a counterclockwise box
      // the face toward the viewer has ex = 0 and ey = -1 and gets 0.5 + 0.5 = 1, the top face has
      // ex = -1 and gets 0.85, and faces turned from the light stop at 0.5.
      double sv = 0.7 * ex + ey;
      if (!outlineClockwise_) sv = -sv;
      const double norm = std::sqrt(ex * ex + ey * ey);
      brightness = 0.5 * (norm > 0 ? std::fmax(sv, 0) / norm : 0) + 0.5;
    }
    int32_t fill = 0;
    if (lit) {
      int32_t ramp[4];
      const IntArray t = barLightingTransform(ramp, effect, brightness);
      // The gradient runs along the bar over the whole segment, from top to bottom for a VBar and
      // from right to left for an HBar, so neighbouring faces change colour at the same height or
      // column.
      fill = vertical_ ? d->linearLightingColor(t.len, t.data, s.fill, 0, px(lo), 0, px(hi))
                       : d->linearLightingColor(t.len, t.data, s.fill, px(hi), 0, px(lo), 0);
    } else {
      fill = d->adjustBrightness(s.fill, brightness);
    }
    int32_t edge = kNoColor;
    if (s.edge == kAutoColor || (s.edge == kNoEdge && borderLit)) {
      edge = d->adjustBrightness(fill, 0.75);
    } else if (s.edge != kNoEdge) {
      edge = d->getARGBColor(s.edge);
    }
    const bool hasEdge = edge != kNoColor;
    // A lighting effect is already part of the fill, so the rectangle must not apply it a second
    // time.
    const int32_t rectEffect = lit ? 0 : effect;
    if (vertical_) {
      // The pixels that the face's two upright edges move up the page because of their depth. They
      // use the same rounding as the cap's corners.
      const int64_t da = (dy * ya + 500) / 1000;
      const int64_t db = (dy * yb + 500) / 1000;
      // Equal depth at both ends means the face is parallel to the page, so a plain rectangle is
      // enough. Without an edge it reaches one pixel further toward the cap.
      if (ya == yb) {
        d->rect(px(A), px(lo - da - (hasEdge ? 0 : 1)), px(B), px(hi - da),
                hasEdge ? edge : fill, fill, rectEffect);
        continue;
      }
      // A slanted face is swept from the upright edge at A to the one at B. The last pair of
      // offsets is that step, B - A to the right and db - da up the page.
      d->surfaceEx(static_cast<double>(A), static_cast<double>(lo - da), static_cast<double>(A),
                   static_cast<double>(hi - da - 1), px(B - A), px(db - da), fill, fill, true);
      if (!hasEdge) continue;
      d->line(static_cast<double>(A), static_cast<double>(s.from - da), static_cast<double>(A),
              static_cast<double>(s.to - da), edge, 1);
      d->line(static_cast<double>(B), static_cast<double>(s.from - db), static_cast<double>(B),
              static_cast<double>(s.to - db), edge, 1);
      // The lower end is the one away from a VBar's cap, so it is the only end line drawn here.
      d->line(static_cast<double>(A), static_cast<double>(hi - da), static_cast<double>(B),
              static_cast<double>(hi - db), edge, 1);
    } else {
      // For an HBar the outline's x is the depth, and it moves the face to the right. Adding 500
      // first makes x = -500 the front, with no shift.
      const int64_t da = ((xa + 500) * dx + 500) / 1000;
      const int64_t db = ((xb + 500) * dx + 500) / 1000;
      if (xa == xb) {
        d->rect(px(lo + da), px(std::min(A, B)), px(hi + da + (hasEdge ? 0 : 1)),
                px(std::max(A, B)), hasEdge ? edge : fill, fill, rectEffect);
        continue;
      }
      // The same sweep with the axes exchanged: the step from A to B is db - da to the right and A
      // - B up the page, as y grows downward.
      d->surfaceEx(static_cast<double>(lo + da + 1), static_cast<double>(A),
                   static_cast<double>(hi + da), static_cast<double>(A), px(db - da), px(A - B),
                   fill, fill, true);
      if (!hasEdge) continue;
      d->line(static_cast<double>(s.from + da), static_cast<double>(A),
              static_cast<double>(s.to + da), static_cast<double>(A), edge, 1);
      d->line(static_cast<double>(s.from + db), static_cast<double>(B),
              static_cast<double>(s.to + db), static_cast<double>(B), edge, 1);
      // The left end is the one away from an HBar's cap, so its line is drawn here and the right
      // one is left to the cap.
      d->line(static_cast<double>(lo + da), static_cast<double>(A), static_cast<double>(lo + db),
              static_cast<double>(B), edge, 1);
    }
  }
}

// --- caps --------------------------------------------------------------------------

void Bar::paintCap(int32_t p, int32_t fill, int32_t edgeCode, int32_t effect) {
  DrawArea* const d = layer_.drawArea;
  // Without a depth the end of a bar has no visible face, so there is nothing to paint.
  if (!d || !layer_.hasDepth()) return;
  const int64_t dx = layer_.depthX;
  const int64_t dy = layer_.depthY;
  const int64_t w = int64_t{across2_} - across1_;
  const bool borderLit = isBarLightingEffect(layer_.borderEffect);
  std::vector<double>& buf = layer_.pointBuffer;

  if (outline_.len <= 5 || isCylinder()) {
    const double factor = isCylinder() ? 1.0 : 0.75;
    const int32_t capFill = d->adjustBrightness(fill, vertical_ ? 0.85 : 0.75);
    int32_t edge = kNoColor;
    if (edgeCode == kAutoColor || (edgeCode == kNoEdge && borderLit)) {
      edge = d->adjustBrightness(capFill, factor);
    } else if (edgeCode != kNoEdge) {
      edge = d->getARGBColor(edgeCode);
    }
    double cx = 0;
    double cy = 0;
    double rx = 0;
    double ry = 0;
    if (vertical_) {
      // The same centre as in halfEllipse, half the width plus half the depth from across1, with p
      // as the front of the cap. For across1 = 100, w = 40 and dy = 10 it lies at x = 125, 5
      // pixels above p.
      cx = static_cast<double>(across1_ + w / 2 + dy / 2);
      cy = static_cast<double>(p - dy / 2);
      rx = static_cast<double>(w / 2);
      ry = static_cast<double>(dy / 2);
    } else {
      cx = static_cast<double>(p + dx / 2);
      cy = static_cast<double>(across2_ - (w / 2 + dx / 2));
      rx = static_cast<double>(dx / 2);
      ry = static_cast<double>(w / 2);
    }
    const int64_t k = arcSteps(rx, ry);
    // A full turn takes twice the steps of a half ellipse. The angle stops one step short of the
    // full turn, so the first point is not repeated and the polygon closes itself.
    const auto n = static_cast<size_t>(2 * k);
    buf.assign(2 * n, 0);
    for (size_t j = 0; j < n; ++j) {
      const double t = static_cast<double>(j) * kTwoPi / static_cast<double>(n);
      if (vertical_) {
        buf[j] = cx + std::cos(t) * rx + std::sin(t) * ry;
        buf[n + j] = cy - std::sin(t) * ry;
      } else {
        buf[j] = cx + std::cos(t) * rx;
        buf[n + j] = cy - std::sin(t) * ry - std::cos(t) * rx;
      }
    }
    d->polygon({static_cast<int32_t>(n), buf.data()}, {static_cast<int32_t>(n), buf.data() + n},
               edge == kNoColor ? capFill : edge, capFill);
    return;
  }

  int32_t capFill = 0;
  if (isBarLightingEffect(effect)) {
    int32_t ramp[4];
    const IntArray t = barLightingTransform(ramp, effect, vertical_ ? -0.85 : -0.75);
    // The gradient covers the depth of the cap, p - dy to p going down for a VBar and p to p + dx
    // going right for an HBar.
    capFill = vertical_ ? d->linearLightingColor(t.len, t.data, fill, 0, clampToInt32(p - dy), 0, p)
                        : d->linearLightingColor(t.len, t.data, fill, p, 0, clampToInt32(p + dx), 0);
  } else if (!vertical_) {
    capFill = d->adjustBrightness(fill, 0.75);
  } else {
    // Widened before the sign is dropped, since the magnitude of the smallest 32-bit value does
    // not fit in 32 bits. Codes with bit 0x80000 set and bit 0x40000 clear brighten the top, and
    // other codes darken it.
    const int64_t bits = std::llabs(int64_t{effect});
    capFill = d->adjustBrightness(fill, (bits & 0x80000) && !(bits & 0x40000) ? 1.6 : 0.85);
  }
  int32_t edge = kNoColor;
  if (edgeCode == kAutoColor || (edgeCode == kNoEdge && borderLit)) {
    edge = d->adjustBrightness(capFill, 0.75);
  } else if (edgeCode != kNoEdge) {
    edge = d->getARGBColor(edgeCode);
  }
  const auto n = static_cast<size_t>(outline_.len / 2);
  buf.assign(2 * n, 0);
  for (size_t j = 0; j < n; ++j) {
    const int64_t x = outline_[static_cast<int32_t>(2 * j)];
    const int64_t y = outline_[static_cast<int32_t>(2 * j + 1)];
    if (vertical_) {
      // The corners repeat the projection of paintPrism3D, moved to the along pixel p, so the
      // cap's rim lies on the upper ends of the faces.
      buf[j] = static_cast<double>(int64_t{across1_} + ((x + 500) * w + 500 + dx * y) / 1000);
      buf[n + j] = static_cast<double>(p - (dy * y + 500) / 1000);
    } else {
      buf[j] = static_cast<double>(p + ((x + 500) * dx + 500) / 1000);
      buf[n + j] = static_cast<double>(int64_t{across2_} - (w * y + 500 + (x + 500) * dy) / 1000);
    }
  }
  d->polygon({static_cast<int32_t>(n), buf.data()}, {static_cast<int32_t>(n), buf.data() + n},
             edge == kNoColor ? capFill : edge, capFill);
}

// --- hot spots ---------------------------------------------------------------------

IntArray Bar::hotSpotOutline3D(int32_t low, int32_t high, int32_t number) {
  // The buffer belongs to the layer and is shared, so the returned array only points into it and
  // is overwritten by the next request.
  std::vector<int32_t>& out = layer_.hotSpotBuffer;
  out.clear();
  // The cap lies at the far end: the top of a VBar, the right of an HBar.
  const int64_t farPixel = vertical_ ? low : high;
  const int64_t nearPixel = vertical_ ? high : low;
  // Only the segment at the far end shows the cap, so only its outline includes the back of the
  // cap. The others end where the next segment begins.
  const bool isFar = number == farNumber_;
  // Points held to the coordinate limit, as every pixel position is.
  const auto held = [](double v) {
    return clampToRange(std::floor(v + 0.5), -kCoordinateLimit, kCoordinateLimit);
  };
  // Takes bar directions and stores page x before page y, which means exchanging the two for an
  // HBar.
  const auto put = [&](double across, double along) {
    const int32_t a = held(across);
    const int32_t b = held(along);
    out.push_back(vertical_ ? a : b);
    out.push_back(vertical_ ? b : a);
  };

  if (outline_.len <= 5 || isCylinder()) {
    const double w = static_cast<double>((int64_t{across2_} - across1_) / 2);
    const double depth = static_cast<double>((vertical_ ? layer_.depthY : layer_.depthX) / 2);
    const double m = std::fmax(w, depth);
    // An image map needs fewer points than a drawing, so the steps stop at 12 per half. m = 10
    // gives 5, and even a tiny bar keeps 1 step, which makes 4 points or 8 numbers and cannot be
    // mistaken for a rectangle's 4.
    const int64_t k = m >= 26 ? 12 : std::max<int64_t>(1, static_cast<int64_t>(m) / 2);
    std::vector<double> front;
    std::vector<double> far;
    halfEllipse(front, vertical_, false, across1_, across2_, w, depth, k,
                static_cast<double>(nearPixel));
    halfEllipse(far, vertical_, isFar, across1_, across2_, w, depth, k,
                static_cast<double>(farPixel));
    const auto add = [&](const std::vector<double>& pts, bool reversed) {
      const size_t pairs = pts.size() / 2;
      for (size_t j = 0; j < pairs; ++j) {
        const size_t q = reversed ? pairs - 1 - j : j;
        const double x = pts[2 * q];
        const double y = pts[2 * q + 1];
        out.push_back(held(x));
        out.push_back(held(y));
      }
    };
    // The front arc at the near end is followed by the far arc in the opposite direction, or the
    // outline would cross itself. The back half already runs the opposite way, while a front half
    // has to be reversed.
    add(front, false);
    add(far, !isFar);
    return {static_cast<int32_t>(out.size()), out.data()};
  }

  // A prism: the outline projected at along 0 splits at its extremes across;
  // the side toward the viewer stands at the near end, and the far end
  // closes it with the rest of the cap (the far segment) or the same side.
  const int64_t dx = layer_.depthX;
  const int64_t dy = layer_.depthY;
  const int64_t w = int64_t{across2_} - across1_;
  const int32_t n = outline_.len / 2;
  std::vector<double> across(static_cast<size_t>(n));
  std::vector<double> along(static_cast<size_t>(n));
  std::vector<double> depthOf(static_cast<size_t>(n));
  for (int32_t j = 0; j < n; ++j) {
    const int64_t x = outline_[2 * j];
    const int64_t y = outline_[2 * j + 1];
    if (vertical_) {
      across[static_cast<size_t>(j)] =
          static_cast<double>(int64_t{across1_} + ((x + 500) * w + 500 + dx * y) / 1000);
      // The shift along is kept relative to zero, so the same corners can be placed at both the
      // near and the far pixel below.
      along[static_cast<size_t>(j)] = static_cast<double>(-(dy * y + 500) / 1000);
      depthOf[static_cast<size_t>(j)] = static_cast<double>(y);
    } else {
      across[static_cast<size_t>(j)] =
          static_cast<double>(int64_t{across2_} - (w * y + 500 + (x + 500) * dy) / 1000);
      along[static_cast<size_t>(j)] = static_cast<double>(((x + 500) * dx + 500) / 1000);
      depthOf[static_cast<size_t>(j)] = static_cast<double>(x);
    }
  }
  const auto iMin = static_cast<int32_t>(std::min_element(across.begin(), across.end()) -
                                         across.begin());
  const auto iMax = static_cast<int32_t>(std::max_element(across.begin(), across.end()) -
                                         across.begin());
  // The two paths between the extremes, each from iMin to iMax.
  std::vector<int32_t> side1;
  std::vector<int32_t> side2;
  // Walks forward through the points from one extreme to the other, and the next loop walks
  // backward. Together they cover the outline, with both extremes in each path.
  for (int32_t j = iMin;; j = (j + 1) % n) {
    side1.push_back(j);
    if (j == iMax) break;
  }
  for (int32_t j = iMin;; j = (j + n - 1) % n) {
    side2.push_back(j);
    if (j == iMax) break;
  }
  const auto meanDepth = [&](const std::vector<int32_t>& side) {
    // The extremes belong to both sides and say nothing about which is nearer, so only the points
    // between them are averaged. A side without such points is sorted out before means are
    // compared.
    if (side.size() <= 2) return 0.0;
    double sum = 0;
    for (size_t j = 1; j + 1 < side.size(); ++j) sum += depthOf[static_cast<size_t>(side[j])];
    return sum / static_cast<double>(side.size() - 2);
  };
  const bool firstInFront = side1.size() > 2 && (side2.size() <= 2 ||
                                                 meanDepth(side1) <= meanDepth(side2));
  // For a box with w = 40 and depths of 10, the corners lie at 0, 40, 50 and 10 across. The
  // extremes are 0 and 50, the path through 40 has depth 0 and the one through 10 has depth 1000,
  // so the path through 40 is kept.
  const std::vector<int32_t>& kept = firstInFront ? side1 : side2;
  const std::vector<int32_t>& other = firstInFront ? side2 : side1;
  for (const int32_t j : kept)
    put(across[static_cast<size_t>(j)],
        static_cast<double>(nearPixel) + along[static_cast<size_t>(j)]);
  if (isFar) {
    // Walking back from iMax to iMin closes the outline. In that box the kept path 0, 40, 50 at
    // the near end is followed by 50, 10, 0 at the far end, six points in all.
    for (auto it = other.rbegin(); it != other.rend(); ++it)
      put(across[static_cast<size_t>(*it)],
          static_cast<double>(farPixel) + along[static_cast<size_t>(*it)]);
  } else {
    // A covered segment is the strip that the front side sweeps from the near to the far pixel, so
    // the same path returns in reverse.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
      put(across[static_cast<size_t>(*it)],
          static_cast<double>(farPixel) + along[static_cast<size_t>(*it)]);
  }
  return {static_cast<int32_t>(out.size()), out.data()};
}

}  // namespace zd
