#include "raster/aa_shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "core/reserve.h"
#include "raster/compositing.h"
#include "raster/draw_bmp_impl.h"
#include "raster/fast_round.h"

namespace zd {

namespace {

constexpr uint32_t kNone = 0xFF000000u;

// Differences of two coordinates stay finite below this.
constexpr double kCoordLimit = 1e300;
// Line edges with an end beyond this cross rows through their start point
// (x0 + (y - y0) k), which cannot overflow; nearer ones use y k + c.
constexpr double kFarCoord = 1e8;
// Ellipse values are limited to this magnitude, so that rx^2 q and d^2 q^2
// stay finite (q itself is at most 1e100).
constexpr double kEllipseLimit = 1e15;

using detail::ceilOf;
using detail::floorOf;

// v moved to a whole number within 0.001 of it.
double snapWhole(double v) {
  const double lo = floorOf(v);
  if (v - lo <= 0.001) return lo;
  const double hi = lo + 1.0;
  if (hi - v <= 0.001) return hi;
  return v;
}

double limit(double v, double bound) { return std::clamp(v, -bound, bound); }

// v kept inside the interval bounded by a and b, whichever is larger.
double clampBetween(double v, double a, double b) {
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

// A column index for a value already known to be finite, clamped into
// [lo, hi] before the conversion.
int32_t toColumn(double v, int32_t lo, int32_t hi) {
  return static_cast<int32_t>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
}

}  // namespace

// --- line edges ---------------------------------------------------------------------

AALineEdge::AALineEdge(double x0, double y0, double x1, double y1, uint32_t color, bool exact)
    : color_(color), x0_(x0), y0_(y0), x1_(x1), y1_(y1) {
  if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) {
    minY_ = maxY_ = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  double a0 = limit(x0, kCoordLimit), b0 = limit(y0, kCoordLimit);
  double a1 = limit(x1, kCoordLimit), b1 = limit(y1, kCoordLimit);
  if (!exact) {
    a0 = snapWhole(a0);
    b0 = snapWhole(b0);
    a1 = snapWhole(a1);
    b1 = snapWhole(b1);
    if (std::fabs(b1 - b0) <= 0.001) b1 = b0;
    if (std::fabs(a1 - a0) <= 0.001) a1 = a0;
  }
  LineCrossing& l = line_;
  l.minX = std::min(a0, a1);
  l.maxX = std::max(a0, a1);
  minY_ = std::min(b0, b1);
  maxY_ = std::max(b0, b1);
  l.far = std::max({std::fabs(a0), std::fabs(a1), std::fabs(b0), std::fabs(b1)}) > kFarCoord;
  l.sx0 = a0;
  l.sy0 = b0;
  if (b0 != b1) {
    l.k = (a0 - a1) / (b0 - b1);
    l.f = l.far ? 1.0 / std::hypot(l.k, 1.0) : 1.0 / std::sqrt(l.k * l.k + 1.0);
    l.c = a0 - b0 * l.k;
  } else {
    l.f = 0.0;
    l.c = b0;
  }
}

EdgeCrossing LineCrossing::at(int32_t y) const {
  double x = c;
  if (f > 0.0) x = snapWhole(far ? sx0 + (y - sy0) * k : y * k + c);
  return {x, f, minX, maxX};
}

void AALineEdge::drawOutline(DrawBMP* canvas) const { canvas->line(x0_, y0_, x1_, y1_, color_, 1); }

// --- ellipse edges -----------------------------------------------------------------

AAEllipseEdge::AAEllipseEdge(double cx, double cy, double rx, double ry, double xa, double ya,
                             double xb, double yb, uint32_t color)
    : color_(color), cx_(cx), cy_(cy), rx_(rx), ry_(ry) {
  const bool finite = std::isfinite(cx) && std::isfinite(cy) && std::isfinite(rx) &&
                      std::isfinite(ry) && std::isfinite(xa) && std::isfinite(ya) &&
                      std::isfinite(xb) && std::isfinite(yb);
  if (!finite) {
    minY_ = maxY_ = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  cx_ = limit(cx, kEllipseLimit);
  cy_ = limit(cy, kEllipseLimit);
  rx_ = limit(rx, kEllipseLimit);
  ry_ = limit(ry, kEllipseLimit);
  xa = limit(xa, kEllipseLimit);
  ya = limit(ya, kEllipseLimit);
  xb = limit(xb, kEllipseLimit);
  yb = limit(yb, kEllipseLimit);
  rx2_ = rx_ * rx_;
  const double ry2 = ry_ * ry_;
  // A flat ellipse (or one whose ry^2 underflows) gets the stand-in 1e100.
  q_ = ry2 > 0.0 ? std::min(rx2_ / ry2, 1e100) : 1e100;
  q2_ = q_ * q_;
  leftHalf_ = (xa == cx_ && xb == cx_) ? ya > yb : (cx_ > xa || cx_ > xb);
  upward_ = ya >= yb;
  if (ya >= yb) {
    minY_ = yb;
    xAtMinY_ = xb;
    maxY_ = ya;
    xAtMaxY_ = xa;
  } else {
    minY_ = ya;
    xAtMinY_ = xa;
    maxY_ = yb;
    xAtMaxY_ = xb;
  }
}

EdgeCrossing AAEllipseEdge::crossingAt(int32_t y) const {
  if (y - minY_ < 0.1) return {xAtMinY_, 1.0, cx_ - rx_, cx_ + rx_};
  const double d = y - cy_;
  const double s2 = std::max(rx2_ - q_ * d * d, 0.0);
  const double s = std::sqrt(s2);
  const double den = s2 + d * d * q2_;
  const double f = den > 0.0 ? std::sqrt(s2 / den) : 1.0;
  if (leftHalf_) return {cx_ - s, f, cx_ - rx_, cx_};
  return {cx_ + s, f, cx_, cx_ + rx_};
}

void AAEllipseEdge::drawOutline(DrawBMP* canvas) const {
  if (color_ == kNone || !std::isfinite(minY_)) return;
  struct Point {
    double x, y;
  };
  const double top = cy_ - ry_;
  const double bottom = cy_ + ry_;
  const auto isVertex = [&](const Point& p) { return p.y == top || p.y == bottom; };
  bool havePrev = false;
  Point prev{};
  // Draws the chain from the previous point to p; a segment with an end on
  // the top or bottom point bends through M towards the horizontal tangent.
  const auto emit = [&](Point p) {
    if (havePrev) {
      if (isVertex(prev) || isVertex(p)) {
        const bool fromVertex = isVertex(prev);
        const Point v = fromVertex ? prev : p;
        const Point o = fromVertex ? p : prev;
        const Point m{(v.x + o.x) / 2, 0.667 * v.y + 0.333 * o.y};
        canvas->line(prev.x, prev.y, m.x, m.y, color_, 1);
        canvas->line(m.x, m.y, p.x, p.y, color_, 1);
      } else {
        canvas->line(prev.x, prev.y, p.x, p.y, color_, 1);
      }
    }
    prev = p;
    havePrev = true;
  };
  const auto rowPoint = [&](double r) {
    const double d = r - cy_;
    const double s = std::sqrt(std::max(rx2_ - d * d * q_, 0.0));
    return Point{leftHalf_ ? cx_ - s : cx_ + s, r};
  };

  // The whole rows strictly between the end rows. Segments between rows
  // above -1 or below the canvas lie wholly outside it and would draw
  // nothing, so only the rows from -1 to the height are walked.
  const double firstRow = std::floor(minY_) + 1;
  const double lastRow = std::ceil(maxY_) - 1;
  const double canvasRows = canvas->getHeight();
  const double lo = std::max(firstRow, -1.0);
  const double hi = std::min(lastRow, canvasRows);
  const bool cutAbove = firstRow < -1.0;
  const bool cutBelow = lastRow > canvasRows;
  const Point low{xAtMinY_, minY_};
  const Point high{xAtMaxY_, maxY_};
  if (upward_) {
    if (!cutBelow) emit(high);
    for (double r = hi; r >= lo; --r) emit(rowPoint(r));
    if (!cutAbove) emit(low);
  } else {
    if (!cutAbove) emit(low);
    for (double r = lo; r <= hi; ++r) emit(rowPoint(r));
    if (!cutBelow) emit(high);
  }
}

// --- the path --------------------------------------------------------------------------

namespace {

// A long path (a spline of many points) would stay held by the canvas, which
// outlives the drawing: its lists are let go, short ones kept.
constexpr size_t kKeptEdges = 256;

template <class Vector>
void clearKeepingSmall(Vector& v) {
  if (v.capacity() > kKeptEdges)
    v = {};
  else
    v.clear();
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void AAShape::clearShape() {
  ends_.clear();
  clearKeepingSmall(runs_);
  clearKeepingSmall(path_);
  arcs_.clear();
  arcCount_ = 0;
  clearKeepingSmall(madeLines_);
  clearKeepingSmall(madeOrder_);
}

void AAShape::reserveEdge() {
  reserveOneMore(runs_);
  reserveOneMore(path_);
}

AALineEdge AAShape::lineEdge(const LineRun& r, size_t i) const {
  const Point& end = ends_[i];
  const Point start = i == r.first ? Point{r.x0, r.y0} : ends_[i - 1];
  return AALineEdge(start.x, start.y, end.x, end.y, r.color, r.exact);
}

void AAShape::addLineEdge(double x0, double y0, double x1, double y1, uint32_t edgeColor,
                          bool exact) {
  reserveEdge();
  ends_.push_back({x1, y1});
  if (!path_.empty() && path_.back().arc == nullptr && ends_.size() > 1) {
    LineRun& r = runs_.back();
    const Point& last = ends_[ends_.size() - 2];
    if (sameBits(last.x, x0) && sameBits(last.y, y0) && r.color == edgeColor &&
        r.exact == exact) {
      ++r.count;
      return;
    }
  }
  const auto first = static_cast<uint32_t>(ends_.size() - 1);
  runs_.push_back({x0, y0, edgeColor, first, 1, exact});
  path_.push_back({nullptr, static_cast<uint32_t>(runs_.size() - 1)});
}

void AAShape::addArcEdge(double cx, double cy, double rx, double ry, double xa, double ya,
                         double xb, double yb, uint32_t edgeColor) {
  reserveEdge();
  path_.push_back({&arcs_.add(cx, cy, rx, ry, xa, ya, xb, yb, edgeColor), 0});
  ++arcCount_;
}

void AAShape::addArc2Edge(double cx, double cy, double rx, double ry, double startAngle,
                          double endAngle, double xs, double ys, double xe, double ye,
                          uint32_t edgeColor, bool reverse) {
  const Point s{xs, ys};
  const Point e{xe, ye};
  const Point top{cx, cy - ry};
  const Point bottom{cx, cy + ry};
  // The walk runs clockwise from s; it is cut where it passes the bottom
  // (180) or the top (360) strictly inside.
  Point chain[4];
  int n = 0;
  chain[n++] = s;
  bool endsAtE = true;
  if (endAngle >= startAngle) {
    if (startAngle < 180 && 180 < endAngle) chain[n++] = bottom;
  } else if (startAngle < 180) {
    chain[n++] = bottom;
    chain[n++] = top;
  } else {
    chain[n++] = top;
    if (endAngle > 180) {
      chain[n++] = bottom;
    } else if (!(endAngle > 0)) {
      endsAtE = false;  // e is the top point itself
    }
  }
  if (endsAtE) chain[n++] = e;
  for (int i = 0; i + 1 < n; ++i) {
    reserveEdge();
    AAEllipseEdge& edge = arcs_.add(cx, cy, rx, ry, chain[i].x, chain[i].y, chain[i + 1].x,
                                    chain[i + 1].y, edgeColor);
    if (reverse) edge.reverse();
    path_.push_back({&edge, 0});
    ++arcCount_;
  }
}

void AAShape::drawShape(DrawBMP* canvas, uint32_t fillColor, bool inset, bool noOutline) {
  if (canvas == nullptr) return;
  if (fillColor != kNone) {
    if (auto* impl = dynamic_cast<DrawBMPImpl*>(canvas)) {
      if (arcCount_ == 0 && ends_.size() >= kActiveEdgeThreshold) {
        fillLongLines(*impl, fillColor, inset);
      } else {
        // The edges made, then listed in path order.
        madeLines_.clear();
        madeOrder_.clear();
        madeLines_.reserve(ends_.size());
        madeOrder_.reserve(edgeCount());
        for (const PathItem& item : path_) {
          if (item.arc) {
            madeOrder_.push_back(item.arc);
            continue;
          }
          const LineRun& r = runs_[item.run];
          for (size_t i = r.first; i < size_t{r.first} + r.count; ++i) {
            madeLines_.push_back(lineEdge(r, i));
            madeOrder_.push_back(&madeLines_.back());
          }
        }
        if (arcCount_ == 0) {
          // Only straight edges: filled through non-virtual calls.
          std::vector<const AALineEdge*> list;
          list.reserve(madeLines_.size());
          for (const AALineEdge& e : madeLines_) list.push_back(&e);
          fillEdges<AALineEdge>(*impl, std::span<const AALineEdge* const>(list), fillColor, inset);
        } else {
          fillEdges<AAEdge>(*impl, std::span<const AAEdge* const>(madeOrder_), fillColor, inset);
        }
      }
    }
  }
  if (noOutline) return;
  for (const PathItem& item : path_) {
    if (item.arc) {
      item.arc->drawOutline(canvas);
      continue;
    }
    const LineRun& r = runs_[item.run];
    Point start{r.x0, r.y0};
    for (size_t i = r.first; i < size_t{r.first} + r.count; ++i) {
      const Point& end = ends_[i];
      canvas->line(start.x, start.y, end.x, end.y, r.color, 1);
      start = end;
    }
  }
}

// --- the canvas's own path -------------------------------------------------------------

void DrawBMPImpl::attachShape() {
  aaShape.reset(new AAShape());
  shape = aaShape.get();
}

void DrawBMPImpl::AAShapeDeleter::operator()(AAShape* s) const { delete s; }

// --- filling ---------------------------------------------------------------------------

namespace {

// One ramp pixel of coverage v: with anti-aliasing the colour resolved at
// the pixel with its opacity scaled in sixteenths, without it the full colour
// from half coverage up.
inline void rampPixel(DrawBMPImpl& canvas, int32_t x, int32_t y, double v, uint32_t color) {
  if (canvas.shapeAntiAlias) {
    const uint32_t c = canvas.resolve(color, x, y);
    const uint32_t painted = colorWithCoverage(c, coverageSixteenths(v));
    if (painted != kNone) canvas.putPixel(x, y, painted);
  } else if (v >= 0.5) {
    canvas.putPixel(x, y, color);
  }
}

void sortCrossings(EdgeCrossing* c, size_t n) {
  if (n <= 8) {
    for (size_t i = 1; i < n; ++i) {
      const EdgeCrossing v = c[i];
      size_t j = i;
      for (; j > 0 && c[j - 1].x > v.x; --j) c[j] = c[j - 1];
      c[j] = v;
    }
    return;
  }
  std::sort(c, c + n, [](const EdgeCrossing& a, const EdgeCrossing& b) { return a.x < b.x; });
}

// Pairs the sorted crossings of row y (even-odd; an odd last one is dropped).
void paintRow(DrawBMPImpl& canvas, int32_t y, EdgeCrossing* c, size_t n, uint32_t color,
              bool inset) {
  sortCrossings(c, n);
  for (size_t i = 0; i + 1 < n; i += 2) paintSpan(canvas, y, c[i], c[i + 1], color, inset);
}

bool usable(const EdgeCrossing& c) {
  return std::isfinite(c.x) && !std::isnan(c.f) && !std::isnan(c.lo) && !std::isnan(c.hi);
}

}  // namespace

void paintSpan(DrawBMPImpl& canvas, int32_t y, const EdgeCrossing& left, const EdgeCrossing& right,
               uint32_t color, bool inset) {
  const ClipRect& clip = canvas.clipRect;
  if (y < clip.top || y > clip.bottom || clip.left > clip.right) return;
  if (!usable(left) || !usable(right)) return;
  const double h = inset ? 0.5 : 0.0;
  const double leftInner = clampBetween(left.x + 0.5 / left.f, left.lo, left.hi + h) + h;
  const double rightInner = clampBetween(right.x - 0.5 / right.f, right.lo - h, right.hi) - h;
  if (std::isnan(leftInner) || std::isnan(rightInner)) return;

  // Column bounds, clamped into the clip (one beyond each side) before they
  // become ints; the loops below give the same pixels as unclamped ones.
  const int32_t cl = clip.left;
  const int32_t cr = clip.right;
  const double aD = floorOf(leftInner);
  double firstRightD = ceilOf(rightInner);
  if (firstRightD <= aD) firstRightD = aD + 1;
  const int32_t a = toColumn(aD, cl - 1, cr + 1);
  const int32_t firstRight = toColumn(firstRightD, cl - 1, cr + 1);
  const int32_t leftStart = std::max(toColumn(ceilOf(left.lo), cl - 1, cr + 1), cl);
  const int32_t rightEnd = std::min(toColumn(floorOf(right.hi), cl - 1, cr + 1), cr);

  // Left ramp, leftwards from the inner limit until the pixel lies wholly
  // outside the left edge; the share beyond the right edge is taken off.
  for (int32_t c = std::min(a, cr); c >= leftStart; --c) {
    const double covL = (c - left.x - h) * left.f + 0.5;
    if (covL <= 0) break;
    const double exR = (c - right.x + h) * right.f + 0.5;
    rampPixel(canvas, c, y, covL - std::max(exR, 0.0), color);
  }
  // Right ramp, rightwards.
  for (int32_t c = std::max(firstRight, cl); c <= rightEnd; ++c) {
    const double covR = (right.x - h - c) * right.f + 0.5;
    if (covR <= 0) break;
    const double exL = (left.x + h - c) * left.f + 0.5;
    rampPixel(canvas, c, y, covR - std::max(exL, 0.0), color);
  }
  // Inner run: stored when opaque, composited otherwise (a super-pixel
  // marker there is overwritten; its record waits for the next commit).
  if (firstRight - 1 <= a || color == kNone) return;
  const int32_t from = std::max(a + 1, cl);
  const int32_t to = std::min(firstRight - 1, cr);
  if (from > to) return;
  uint32_t* row = canvas.row(y);
  if (color < 0x01000000u) {
    std::fill(row + from, row + to + 1, color);
    return;
  }
  if (color < kSuperPixelMarker) {
    // A plain translucent colour, as blendPixel composites it, without
    // resolving the colour again for every pixel of the run.
    const bool clear = color >> 24 == 0xFFu;
    for (int32_t x = from; x <= to; ++x) {
      const uint32_t p = row[x];
      const uint32_t pt = p >> 24;
      row[x] = pt == 0xFFu ? color
               : clear     ? p
               : pt == 0   ? blendOverOpaque(color, p)
                           : blendOver(color, p);
    }
    return;
  }
  for (int32_t x = from; x <= to; ++x) row[x] = canvas.blendPixel(row[x], color, x, y);
}

namespace {

// The active-edge strategy. forEach(f) calls f(edge, ref) for every edge in
// path order; hold(ref) gives what the active list keeps of an edge from its
// first row to its last (the edge itself, or a pointer to it). Edges enter
// in the order of a sort of (minY, ref) pairs by minY, the key read once per
// edge: it makes the same comparisons, with the same outcomes, as sorting
// the edges by minY, so the order (ties included) is that one whatever the
// refs are. The active list keeps each edge's maxY: every edge in it has
// minY <= y, so it crosses row y exactly while y < maxY.
//
// The pairs are packed to 4 bytes: with a 4-byte ref a pair of a long path
// takes 12 bytes rather than 16, a quarter of what the fill holds an edge.
#pragma pack(push, 4)
template <class Ref>
struct KeyedEdge {
  double y;
  Ref ref;
};
#pragma pack(pop)

template <class Ref, class ForEach, class Hold>
void fillActiveEdges(DrawBMPImpl& canvas, size_t edgeCount, ForEach forEach, Hold hold,
                     uint32_t fillColor, bool inset) {
  const ClipRect clip = canvas.clipRect;
  using Keyed = KeyedEdge<Ref>;
  std::vector<Keyed> byMinY;
  byMinY.reserve(edgeCount);
  double minY = std::numeric_limits<double>::infinity();
  double maxY = -minY;
  forEach([&](const auto& e, Ref ref) {
    const double lo = e.getMinY();
    const double hi = e.getMaxY();
    if (!(std::isfinite(lo) && std::isfinite(hi))) return;
    byMinY.push_back(Keyed{lo, ref});
    minY = std::min(minY, lo);
    maxY = std::max(maxY, hi);
  });
  const size_t n = byMinY.size();
  if (n == 0) return;

  const double first = std::max(std::ceil(minY), static_cast<double>(clip.top));
  const double last = std::min(std::floor(maxY), static_cast<double>(clip.bottom));
  if (!(first <= last)) return;
  const auto yStart = static_cast<int32_t>(first);
  const auto yEnd = static_cast<int32_t>(last);

  std::sort(byMinY.begin(), byMinY.end(),
            [](const Keyed& a, const Keyed& b) { return a.y < b.y; });
  using Held = decltype(hold(Ref{}));
  struct Active {
    double maxY;
    Held edge;
  };
  const auto edgeOf = [](const Held& h) -> decltype(auto) {
    if constexpr (std::is_pointer_v<Held>)
      return *h;
    else
      return h;
  };
  std::vector<Active> activeList;
  activeList.reserve(std::min<size_t>(n, 64));
  // One crossing per active edge at most.
  std::vector<EdgeCrossing> crossings(std::min<size_t>(n, 64));
  size_t next = 0;
  for (int32_t y = yStart; y <= yEnd; ++y) {
    while (next < n && byMinY[next].y <= y) {
      const Ref ref = byMinY[next++].ref;
      Held e = hold(ref);
      const double hi = edgeOf(e).getMaxY();
      activeList.push_back({hi, std::move(e)});
    }
    if (crossings.size() < activeList.size())
      crossings.resize(std::max(activeList.size(), 2 * crossings.size()));
    size_t count = 0;
    for (size_t i = 0; i < activeList.size();) {
      if (!(y < activeList[i].maxY)) {
        if (i + 1 < activeList.size()) activeList[i] = std::move(activeList.back());
        activeList.pop_back();
        continue;
      }
      crossings[count++] = edgeOf(activeList[i].edge).crossingAt(y);
      ++i;
    }
    paintRow(canvas, y, crossings.data(), count, fillColor, inset);
    if (activeList.empty() && next == n) break;
  }
}

}  // namespace

template <class Edge>
void fillEdges(DrawBMPImpl& canvas, std::span<const Edge* const> edges, uint32_t fillColor,
               bool inset) {
  const ClipRect clip = canvas.clipRect;
  if (fillColor == kNone || edges.empty() || clip.empty()) return;
  if (edges.size() >= kActiveEdgeThreshold) {
    fillActiveEdges<const Edge*>(
        canvas, edges.size(),
        [&](auto f) {
          for (const Edge* e : edges) f(*e, e);
        },
        [](const Edge* e) { return e; }, fillColor, inset);
    return;
  }

  // Short paths live on the stack and ask every edge on every row.
  std::array<const Edge*, kActiveEdgeThreshold> valid{};
  std::array<EdgeCrossing, kActiveEdgeThreshold> crossings{};
  size_t n = 0;
  double minY = std::numeric_limits<double>::infinity();
  double maxY = -minY;
  for (const Edge* e : edges) {
    const double lo = e->getMinY();
    const double hi = e->getMaxY();
    if (!(std::isfinite(lo) && std::isfinite(hi))) continue;
    valid[n++] = e;
    minY = std::min(minY, lo);
    maxY = std::max(maxY, hi);
  }
  if (n == 0) return;

  const double first =
      std::max(std::ceil(minY) + (inset ? 1.0 : 0.0), static_cast<double>(clip.top));
  const double last = std::min(std::floor(maxY), static_cast<double>(clip.bottom));
  if (!(first <= last)) return;
  const auto yStart = static_cast<int32_t>(first);
  const auto yEnd = static_cast<int32_t>(last);
  for (int32_t y = yStart; y <= yEnd; ++y) {
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
      if (valid[i]->crossesRow(y)) crossings[count++] = valid[i]->crossingAt(y);
    }
    paintRow(canvas, y, crossings.data(), count, fillColor, inset);
  }
}

namespace {

// What the fill of a long path keeps of an edge it is crossing.
struct ActiveLine {
  explicit ActiveLine(const AALineEdge& e) : maxY(e.getMaxY()), line(e.line()) {}
  [[nodiscard]] double getMaxY() const { return maxY; }
  [[nodiscard]] EdgeCrossing crossingAt(int32_t y) const { return line.at(y); }
  double maxY;
  LineCrossing line;
};

}  // namespace

void AAShape::fillLongLines(DrawBMPImpl& canvas, uint32_t fillColor, bool inset) const {
  if (canvas.clipRect.empty()) return;
  // An edge is named by its end point's index; its run is the last that
  // starts at or before it.
  const auto runOf = [&](uint32_t edge) -> const LineRun& {
    if (runs_.size() == 1) return runs_.front();
    const auto it = std::upper_bound(runs_.begin(), runs_.end(), edge,
                                     [](uint32_t e, const LineRun& r) { return e < r.first; });
    return *(it - 1);
  };
  fillActiveEdges<uint32_t>(
      canvas, ends_.size(),
      [&](auto f) {
        for (const LineRun& r : runs_)
          for (size_t i = r.first; i < size_t{r.first} + r.count; ++i)
            f(lineEdge(r, i), static_cast<uint32_t>(i));
      },
      [&](uint32_t edge) { return ActiveLine(lineEdge(runOf(edge), edge)); }, fillColor, inset);
}

template void fillEdges<AAEdge>(DrawBMPImpl&, std::span<const AAEdge* const>, uint32_t, bool);
template void fillEdges<AALineEdge>(DrawBMPImpl&, std::span<const AALineEdge* const>, uint32_t,
                                    bool);

}  // namespace zd
