// Building, ordering and painting the faces of a pie's sectors.
#include "charts/sector_surfaces.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "charts/pie_angles.h"
#include "charts/sector_impl.h"
#include "draw/draw_area.h"

namespace zd {

using pie::kHalfPi;
using pie::kItemColor;
using pie::kNoColor;
using pie::kPi;
using pie::kThreeHalfPi;
using pie::kTwoPi;
using pie::norm;

namespace {

constexpr double kToDegrees = 180 / kPi;
// Depth values closer than this count as one.
constexpr double kSameDepth = 1e-10;

// --- depth values ---------------------------------------------------------------------

bool inside(double a, double from, double to) { return norm(a - from) < norm(to - from); }

// What the depth values of one sector are measured from.
struct View {
  double theta;     // the direction the pie faces
  double back;      // the opposite direction
  bool perSector;   // sectors have depths of their own
  bool opaque;      // the sector's colour hides what lies behind it

  // The angular distance of a from the front, 0 to pi.
  [[nodiscard]] double dist(double a) const {
    const double d = norm(theta - a);
    return d <= kPi ? d : kTwoPi - d;
  }

  // The depth value of the arc from `from` clockwise to `to`. With sectors
  // of their own depth, an arc that reaches round the back is behind all
  // the others.
  [[nodiscard]] double arc(double from, double to) const {
    if (perSector && inside(back, from, to) && std::fabs(back - from) > 0.0001 &&
        std::fabs(back - to) > 0.0001)
      return kPi;
    if (inside(theta, from, to)) return 0;
    return std::min(dist(from), dist(to));
  }
};

// --- building -----------------------------------------------------------------------------

class Builder {
 public:
  Builder(SurfaceList& out, const SectorImpl& s, const SectorStyle& style, double front,
          bool perSectorDepths, bool opaque)
      : out_(out),
        s_(s),
        style_(style),
        view_{front, norm(front + kPi), perSectorDepths, opaque},
        faceEdge_(style.edgeWidth >= 1 ? style.edgeColor : kItemColor) {}

  void top(double start, double end, double depth, int32_t part) {
    out_.push_back(std::make_unique<TopSectorSurface>(
        depth, TopFace{s_.centerX, s_.centerY, s_.rx, s_.ry, s_.innerRx, s_.innerRy, start, end,
                       s_.color, faceEdge_, style_.edgeWidth, style_.shading, part}));
  }

  void wallPiece(double start, double end, double depth, bool inner) {
    out_.push_back(std::make_unique<CylinderSectorSurface>(
        depth, WallFace{s_.centerX, s_.centerY, inner ? s_.innerRx : s_.rx,
                        inner ? s_.innerRy : s_.ry, start, end, s_.depthX, s_.depthY, s_.color,
                        faceEdge_, style_.shading}));
  }
  void visibleWall(double start, double end, bool inner) {
    wallPiece(start, end, view_.arc(start, end), inner);
  }
  void hiddenWall(double start, double end, bool inner) {
    if (!view_.opaque) wallPiece(start, end, kPi, inner);
  }

  // A whole pie made of one sector: a full face, and the walls split where
  // the rim turns away from the viewer.
  void wholePie() {
    top(0, kTwoPi, 0, 0);
    if (s_.depthX == 0 && s_.depthY == 0) return;
    const double l = norm(view_.theta - kHalfPi);
    const double r = norm(view_.theta + kHalfPi);
    visibleWall(l, r, false);
    hiddenWall(r, l, false);
    if (s_.innerRx > 0 || s_.innerRy > 0) {
      wallPiece(r, l, view_.arc(l, r), true);
      hiddenWall(l, r, true);
    }
  }

  void sector() {
    const double start = s_.startAngle;
    const double end = s_.endAngle;
    if (view_.perSector && inside(view_.back, start, end) && inside(view_.theta, start, end)) {
      // Wider than half the pie, holding the front and the back: split in
      // two, each half ordered by its own arc.
      const bool frontFirst = norm(view_.theta - start) <= norm(view_.back - start);
      const double f = frontFirst ? view_.theta : view_.back;
      const double o = frontFirst ? view_.back : view_.theta;
      const double split = norm(o - f) > norm(kHalfPi - f) ? kHalfPi : kThreeHalfPi;
      top(start, split, view_.arc(start, split), 2);
      top(split, end, view_.arc(split, end), 1);
    } else {
      top(start, end, view_.arc(start, end), 0);
    }
    if (s_.depthX == 0 && s_.depthY == 0) return;
    side(start, view_.theta);
    side(end, view_.theta + kPi);
    wall(view_.theta, false);
    if (s_.innerRx > 0 || s_.innerRy > 0) wall(norm(view_.theta + kPi), true);
  }

 private:
  // The flat face at radius angle e, seen when it turns towards the viewer
  // (reference r).
  void side(double e, double r) {
    double depth;
    if (norm(e - r) < kPi)
      depth = view_.dist(e);
    else if (!view_.opaque)
      depth = kPi;
    else
      return;
    const double se = std::sin(e);
    const double ce = std::cos(e);
    out_.push_back(std::make_unique<SideSectorSurface>(
        depth, SideFace{s_.centerX + s_.innerRx * se, s_.centerY - s_.innerRy * ce,
                        s_.centerX + s_.rx * se, s_.centerY - s_.ry * ce, s_.depthX, s_.depthY,
                        s_.color, faceEdge_}));
  }

  // The curved wall of the sector whose visible half runs clockwise from
  // phi - pi/2 to phi + pi/2.
  void wall(double phi, bool inner) {
    const double start = s_.startAngle;
    const double end = s_.endAngle;
    const double l = norm(phi - kHalfPi);
    const double r = norm(phi + kHalfPi);
    if (norm(s_.midAngle() - l) < kPi) {
      double a = start;
      if (norm(r - start) > kPi) {
        a = l;
        hiddenWall(start, l, inner);
      }
      double b = end;
      if (norm(end - l) > kPi) {
        b = r;
        hiddenWall(r, end, inner);
      }
      visibleWall(a, b, inner);
      return;
    }
    const bool startSeen = norm(r - start) < kPi;
    const bool endSeen = norm(end - l) < kPi;
    if (startSeen) visibleWall(start, r, inner);
    if (endSeen) visibleWall(phi - kHalfPi, end, inner);
    hiddenWall(startSeen ? r : start, endSeen ? phi - kHalfPi : end, inner);
  }

  SurfaceList& out_;
  const SectorImpl& s_;
  SectorStyle style_;
  View view_;
  int32_t faceEdge_;
};

// --- painting helpers -------------------------------------------------------------------

// One ring sector (or the whole ring for a whole face), with the radius
// edges left out on the inside of a split face so that its halves meet
// without a seam.
void ringFace(DrawArea* d, const TopFace& f, int32_t rx, int32_t ry, int32_t innerRx,
              int32_t innerRy, int32_t startEdge, int32_t endEdge, int32_t outerEdge,
              int32_t innerEdge, int32_t width, int32_t fill) {
  if (f.start == 0 && f.end == kTwoPi) {
    d->ringEx(f.centerX, f.centerY, rx, ry, innerRx, innerRy, outerEdge, innerEdge, width, fill,
              false, false);
    return;
  }
  if (f.part == 1) startEdge = kNoColor;
  if (f.part == 2) endEdge = kNoColor;
  d->ringSectorEx(f.centerX, f.centerY, rx, ry, innerRx, innerRy, f.start * kToDegrees,
                  f.end * kToDegrees, startEdge, endEdge, outerEdge, innerEdge, width, fill);
}

void ringFace(DrawArea* d, const TopFace& f, int32_t edge, int32_t width, int32_t fill) {
  ringFace(d, f, f.rx, f.ry, f.innerRx, f.innerRy, edge, edge, edge, edge, width, fill);
}

// Gives back the dynamic colours a face made, the last made first, once the
// face is recorded: a pie of many sectors would otherwise run out of them.
void release(DrawArea* d, int32_t later, int32_t earlier) {
  if (later != earlier) d->releaseDynamicColor(later);
  d->releaseDynamicColor(earlier);
}

constexpr int32_t kTopStops[8] = {0, 0x200, 0x40, 0x300, 0xC0, 0x5A0, 0x100, 0xA00};
constexpr int32_t kBevelStops[6] = {0, 0x334, 0x80, 0x400, 0x100, 0x100};
constexpr int32_t kRimStops[8] = {0, 0x400, 0xD8, 0x400, 0xEC, 0x600, 0x100, 0x200};

// The wall's brightness across its width: 65 stops, rising from both ends to
// the middle.
constexpr int32_t kWallHalf[33] = {0xCD,  0x132, 0x15B, 0x17A, 0x193, 0x1A9, 0x1BC, 0x1CD, 0x1DC,
                                   0x1EA, 0x1F7, 0x204, 0x210, 0x21D, 0x229, 0x236, 0x244, 0x253,
                                   0x263, 0x273, 0x285, 0x298, 0x2AC, 0x2C0, 0x2D4, 0x2E7, 0x2F9,
                                   0x309, 0x318, 0x323, 0x32C, 0x331, 0x333};

struct WallStops {
  int32_t v[130];
  constexpr WallStops() : v() {
    for (int i = 0; i <= 64; ++i) {
      v[2 * i] = 4 * i;
      v[2 * i + 1] = kWallHalf[i <= 32 ? i : 64 - i];
    }
  }
};
constexpr WallStops kWallStops;

// The bevel of shading 4: a lit disc to nine tenths of the radius and a band
// in the face colour outside it.
void paintBevel(DrawArea* d, const TopFace& f) {
  const auto rx9 = static_cast<int32_t>(int64_t{f.rx} * 9 / 10);
  const auto ry9 = static_cast<int32_t>(int64_t{f.ry} * 9 / 10);
  const bool itemEdge = f.edgeColor == kItemColor;
  if (f.innerRx >= rx9) {
    ringFace(d, f, itemEdge ? f.color : f.edgeColor, f.edgeWidth, f.color);
    return;
  }
  const int32_t g =
      d->relativeGradientColor(6, kBevelStops, f.color, 0, f.centerY - ry9, 0.0, ry9 * 0.0078125);
  if (!itemEdge && f.edgeWidth > 1) {
    ringFace(d, f, rx9, ry9, std::min(rx9, f.innerRx + 1), f.innerRy, kNoColor, kNoColor, kNoColor,
             kNoColor, 1, g);
    ringFace(d, f, f.rx > rx9 ? f.rx - 1 : rx9, f.ry > ry9 ? f.ry - 1 : ry9, rx9, ry9, kNoColor,
             kNoColor, kNoColor, f.color, 1, f.color);
    ringFace(d, f, f.edgeColor, f.edgeWidth, kNoColor);
  } else {
    const int32_t e1 = itemEdge ? g : f.edgeColor;
    const int32_t e2 = itemEdge ? f.color : f.edgeColor;
    ringFace(d, f, rx9, ry9, f.innerRx, f.innerRy, e1, e1, g, e1, 1, g);
    ringFace(d, f, f.rx, f.ry, rx9, ry9, e2, e2, e2, f.color, 1, f.color);
  }
  d->releaseDynamicColor(g);
}

// A half-transparent white sheen over the upper part of the face.
void paintHighlight(DrawArea* d, const TopFace& f) {
  const auto hx = static_cast<int32_t>((int64_t{f.rx} * 236 + 128) / 256);
  const auto hy = static_cast<int32_t>((int64_t{f.ry} * 236 + 128) / 256);
  if (hx <= f.innerRx || hy <= f.innerRy) return;
  const int32_t sheen = d->linearGradientColor(0, f.centerY - hy, 0, f.centerY,
                                               static_cast<int32_t>(0x80FFFFFFu), kNoColor, false);
  ringFace(d, f, hx, hy, f.innerRx, f.innerRy, kNoColor, kNoColor, kNoColor, kNoColor, 1, sheen);
  d->releaseDynamicColor(sheen);
}

}  // namespace

// --- the three faces --------------------------------------------------------------------

void TopSectorSurface::draw(DrawArea* d) {
  const TopFace& f = f_;
  d->setColor(kItemColor, f.color);
  const bool whole = f.start == 0 && f.end == kTwoPi;
  int32_t fill = f.color;
  bool made = true;
  switch (f.shading) {
    case 2: {
      // The gradient spans the face's own height.
      const double cs = std::cos(f.start);
      const double ce = std::cos(f.end);
      const int64_t u = (f.start > f.end || whole)
                            ? f.ry
                            : std::max<int64_t>(0, static_cast<int64_t>(std::max(f.ry * cs, f.ry * ce)));
      const int64_t v = (norm(f.start + kPi) > norm(f.end + kPi) || whole)
                            ? f.ry
                            : std::max<int64_t>(0, static_cast<int64_t>(std::max(-f.ry * cs, -f.ry * ce)));
      fill = d->relativeGradientColor(8, kTopStops, f.color, 0,
                                      clampToInt32(int64_t{f.centerY} - u - 1), 0.0,
                                      static_cast<double>(u + v + 3) * 0.00390625);
      break;
    }
    case 3:
      fill = d->relativeGradientColor(8, kTopStops, f.color, 0,
                                      clampToInt32(int64_t{f.centerY} - f.ry - 1), 0.0,
                                      (2.0 * f.ry + 2) * 0.00390625);
      break;
    case 4:
      paintBevel(d, f);
      return;
    case 5:
    case 6:
      fill = d->radialLightingColor(8, kRimStops, f.color, f.centerX, f.centerY, f.rx, f.ry);
      break;
    case 7: {
      const auto p = static_cast<int32_t>(f.rx > 0 ? int64_t{f.innerRx} * 256 / f.rx : 0);
      const int32_t stops[6] = {0, 0x600, p, 0x600, 0x100, 0x2D0};
      fill = d->radialLightingColor(6, stops, f.color, f.centerX, f.centerY, f.rx, f.ry);
      break;
    }
    case 8: {
      const auto p = static_cast<int32_t>(f.rx > 0 ? int64_t{f.innerRx} * 256 / f.rx : 0);
      const int32_t stops[8] = {0, 0x200, p, 0x200, (p + 256) / 2, 0x500, 0x100, 0x200};
      fill = d->radialLightingColor(8, stops, f.color, f.centerX, f.centerY, f.rx, f.ry);
      break;
    }
    default:
      made = false;
      break;
  }
  ringFace(d, f, f.edgeColor == kItemColor ? fill : f.edgeColor, f.edgeWidth, fill);
  if (made) d->releaseDynamicColor(fill);
  if (f.shading == 6) paintHighlight(d, f);
}

void CylinderSectorSurface::draw(DrawArea* d) {
  const WallFace& f = f_;
  d->setColor(kItemColor, f.color);
  int32_t fill;
  int32_t edge;
  bool made = false;
  if (f.shading == 1 || f.shading == 5 || f.shading == 6 || f.shading == 8 || f.depthX != 0) {
    fill = d->halfColor(f.color);
    edge = f.edgeColor == kItemColor ? fill : d->halfColor(f.edgeColor);
  } else {
    // A band of light across the wall, brightest in its middle.
    double a = std::fmod(f.start * kToDegrees, 360.0);
    if (a < 0) a += 360;
    const bool right = a < 90 || a >= 270;
    const int32_t x0 = clampToInt32(right ? int64_t{f.centerX} + f.rx + 1
                                          : int64_t{f.centerX} - f.rx - 1);
    const double angle = right ? 270 : 90;
    const double scale = (f.rx + 2.0) * 0.0078125;
    fill = d->relativeGradientColor(130, kWallStops.v, f.color, x0, f.centerY, angle, scale);
    edge = f.edgeColor == kItemColor
               ? fill
               : d->relativeGradientColor(130, kWallStops.v, f.edgeColor, x0, f.centerY, angle,
                                          scale);
    made = true;
  }
  d->cylinder(f.centerX, f.centerY, f.rx, f.ry, f.depthX, clampToInt32(-int64_t{f.depthY}),
              f.start * kToDegrees, f.end * kToDegrees, edge, fill);
  if (made) release(d, edge, fill);
}

void SideSectorSurface::draw(DrawArea* d) {
  const SideFace& f = f_;
  d->setColor(kItemColor, f.color);
  const int32_t fill = d->halfColor(f.color);
  const int32_t edge = f.edgeColor == kItemColor ? fill : d->halfColor(f.edgeColor);
  d->surface(f.innerX, f.innerY, f.outerX, f.outerY, f.depthX, f.depthY, edge, fill);
}

// --- the list -----------------------------------------------------------------------------

SurfaceList buildSectorSurfaces(DrawArea* d,
                                const std::vector<SectorImpl>& sectors,
                                const SectorStyle& defaults, double front,
                                bool perSectorDepths) {
  SurfaceList list;
  list.reserve(sectors.size() * 5);
  const SectorImpl* only = nullptr;
  size_t present = 0;
  for (const SectorImpl& s : sectors) {
    if (s.isMissing()) continue;
    ++present;
    only = &s;
  }
  if (present == 1) {
    Builder(list, *only, only->style(defaults), front, perSectorDepths,
            d->isOpaqueColor(only->color))
        .wholePie();
  } else {
    for (const SectorImpl& s : sectors)
      if (!s.isMissing())
        Builder(list, s, s.style(defaults), front, perSectorDepths, d->isOpaqueColor(s.color))
            .sector();
  }
  orderSectorSurfaces(list);
  return list;
}

void orderSectorSurfaces(SurfaceList& list) {
  const size_t n = list.size();
  // The depth values in ascending order; a group starts where a value lies
  // 1e-10 or more past the first value of the group before.
  std::vector<size_t> byDepth(n);
  std::iota(byDepth.begin(), byDepth.end(), size_t{0});
  std::sort(byDepth.begin(), byDepth.end(),
            [&](size_t a, size_t b) { return list[a]->depth() < list[b]->depth(); });
  std::vector<size_t> group(n, 0);
  size_t current = 0;
  double groupStart = 0;
  for (size_t k = 0; k < n; ++k) {
    const double v = list[byDepth[k]]->depth();
    if (k == 0) {
      groupStart = v;
    } else if (!(v - groupStart < kSameDepth)) {
      ++current;
      groupStart = v;
    }
    group[byDepth[k]] = current;
  }
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (group[a] != group[b]) return group[a] < group[b];
    return list[a]->kind() > list[b]->kind();
  });
  SurfaceList sorted;
  sorted.reserve(n);
  for (const size_t i : order) sorted.push_back(std::move(list[i]));
  list = std::move(sorted);
}

void paintSectorSurfaces(DrawArea* d, SurfaceList list) {
  while (!list.empty()) {
    list.back()->draw(d);
    list.pop_back();
  }
}

}  // namespace zd
