// Lines on the surface: pieces per triangle, the visibility walk over the id
// buffers, and the line kinds built on them.
#include "threed/surface_lines.h"

#include <algorithm>
#include <cmath>

#include "axis/axis_impl.h"
#include "axis/color_axis_impl.h"
#include "axis/mark_impl.h"
#include "draw/draw_area.h"
#include "threed/contour_tracer.h"
#include "threed/three_d_scene.h"

namespace zd {

namespace {

// A point in projected coordinates with the depth dropped. Positions stay in this form until
// drawVisibleSegment or a line call turns them into pixels.
struct SurfaceXY {
  double x = 0, y = 0;
};

// Blends two grid nodes: t = 0 gives a and t = 1 gives b. Both pointers are read unchecked, so
// callers test the nodes first.
SurfaceXY mix(const ThreeDPoint* a, const ThreeDPoint* b, double t) {
  return {(1 - t) * a->x + t * b->x, (1 - t) * a->y + t * b->y};
}

// Rounds to six decimals, halves upward, so that cell positions differing only by arithmetic noise
// compare equal in the diagonal tests of drawSurfaceLines.
double round6(double t) { return std::floor(t * 1e6 + 0.5) / 1e6; }

// A grid interval holding c: k in the ascending list and the fraction t.
struct Located {
  // False when the value is NaN, lies outside the list, or the list has fewer than two entries; k
  // and t then mean nothing.
  bool inside = false;
  // Counts along the ascending list, so on a reversed axis gridInterval must turn it into a grid
  // index.
  int32_t k = 0;
  double t = 0;
};

// Finds the interval by binary search, so the list must ascend. With {0, 10, 20}, c = 15 gives k =
// 1, t = 0.5. A value on an inner entry belongs to the interval before it: c = 10 gives k = 0, t =
// 1, so a line on a grid line is found once, not twice.
Located locateIn(const std::vector<double>& list, double c) {
  Located r;
  const auto n = static_cast<int32_t>(list.size());
  if (n < 2 || !(c == c)) return r;
  auto k = static_cast<int32_t>(std::lower_bound(list.begin(), list.end(), c) - list.begin());
  if (k == n) return r;
  // The first entry has no interval before it, so an exact hit stays at k = 0 with t = 0; anything
  // smaller is outside.
  if (k == 0) {
    if (c != list[0]) return r;
  } else {
    --k;
  }
  const double span = list[static_cast<size_t>(k) + 1] - list[static_cast<size_t>(k)];
  r.inside = true;
  r.k = k;
  // The span can be zero when the first two entries are equal; the fraction is then 0 instead of a
  // division by zero.
  r.t = span == 0 ? 0 : (c - list[static_cast<size_t>(k)]) / span;
  return r;
}

// The fractional position of v in the ascending list, for clipping.
double fractionalPosition(const std::vector<double>& list, double v) {
  const auto n = static_cast<int32_t>(list.size());
  auto k = static_cast<int32_t>(std::lower_bound(list.begin(), list.end(), v) - list.begin());
  // Values past either end are clamped to n - 1 or 0, so callers must check for themselves that a
  // segment really touches the grid.
  if (k == n) return n - 1;
  if (k == 0 || v == list[static_cast<size_t>(k)]) return k;
  const double hi = list[static_cast<size_t>(k)], lo = list[static_cast<size_t>(k) - 1];
  // Counts back from the upper entry: with {0, 10, 20}, v = 15 finds k = 2 and gives 2 - 5 / 10 =
  // 1.5.
  return k - (hi - v) / (hi - lo);
}

// The partner of a triangle id: the other triangle of its cell.
int32_t partnerId(int32_t id) { return (id & 1) ? id + 1 : id - 1; }

// Cross product of two successive edges, twice the signed area. The sign tells the winding on the
// projected plane: (0,0), (1,0), (1,1) gives 1, and the reverse order gives -1. Callers use >= 0,
// so a triangle seen edge-on counts as front.
double facing(SurfaceXY p0, SurfaceXY p1, SurfaceXY p2) {
  return (p1.x - p0.x) * (p2.y - p1.y) - (p1.y - p0.y) * (p2.x - p1.x);
}
double facing(const ThreeDPoint* p0, const ThreeDPoint* p1, const ThreeDPoint* p2) {
  return facing(SurfaceXY{p0->x, p0->y}, SurfaceXY{p1->x, p1->y}, SurfaceXY{p2->x, p2->y});
}

// The overlay's grid seen through its cells.
struct OverlayGrid {
  // Held by reference, so the overlay must outlive this object. Its grid pointer must be set,
  // because the constructor reads the sizes through it.
  const SurfaceOverlay& o;
  // Node counts, not cell counts; ny comes from the first column, so all columns are taken to be
  // equally long.
  int32_t nx, ny;

  explicit OverlayGrid(const SurfaceOverlay& overlay)
      : o(overlay),
        nx(static_cast<int32_t>(overlay.grid->size())),
        ny(overlay.grid->empty() ? 0 : static_cast<int32_t>(overlay.grid->front().size())) {}

  // Null means either an index off the grid or a node with no point, so callers can probe
  // neighbours without checking ranges first.
  [[nodiscard]] const ThreeDPoint* at(int32_t i, int32_t j) const {
    if (i < 0 || j < 0 || i >= nx || j >= ny) return nullptr;
    return (*o.grid)[static_cast<size_t>(i)][static_cast<size_t>(j)];
  }
  // A cell takes part only when all four corners exist; code that passes this test may read the
  // corners without further null checks.
  [[nodiscard]] bool drawable(int32_t i, int32_t j) const {
    return i >= 0 && j >= 0 && i < nx - 1 && j < ny - 1 && at(i, j) && at(i, j + 1) &&
           at(i + 1, j) && at(i + 1, j + 1);
  }
  // The id of triangle A of the cell; 0 on the projection.
  [[nodiscard]] int32_t idA(int32_t i, int32_t j) const {
    if (o.onProjection()) return 0;
    // Ids are stored row by row with nx - 1 cells per row: with nx = 5, cell (2, 3) is entry 3 * 4
    // + 2 = 14. Node values in traceSurfaceContour use nx per row instead, so the two indexes must
    // not be mixed.
    const size_t at = static_cast<size_t>(j) * static_cast<size_t>(nx - 1) + static_cast<size_t>(i);
    return at < o.cellState->size() ? (*o.cellState)[at] : 0;
  }
  // The buffer a piece with this facing is tested against; null on the
  // projection.
  [[nodiscard]] const std::vector<int32_t>* bufferFor(bool front) const {
    if (o.onProjection()) return nullptr;
    // The pairing is crossed: a front facing piece is compared with backIds, a back facing one
    // with frontIds.
    return front ? o.backIds : o.frontIds;
  }
  // An ascending interval as a grid interval, and a fraction within it
  // measured from the grid's own first line of the interval.
  [[nodiscard]] int32_t gridInterval(int32_t k, bool reversed, int32_t n) const {
    // n nodes bound n - 1 intervals, so with n = 5 interval 0 becomes 3. Callers must also turn
    // the fraction into 1 - t, or the line lands mirrored within its cell.
    return reversed ? n - 2 - k : k;
  }
};

// The shared filter for marks, used both when asking whether there are any and when drawing them,
// so the two answers agree.
bool markTakesPart(MarkImpl& mark) {
  return mark.isDrawOnTop() && mark.isInRange() && mark.hasLine();
}

// The plane coordinate of an axis value: x along the columns, the depth
// (axis length minus the coordinate) along the rows.
double planeCoor(AxisImpl* axis, int32_t direction, double value) {
  // The result is in the same units as the overlay's xs and ys, which is what locateIn searches.
  const double c = axis->valueToCoor(value);
  return direction == 0 ? c : axis->getLength() - c;
}

// Paints what the two tracers have gathered, each in its own colour. It does not clear them;
// traceSurfaceContour does that at its start.
void drawTracers(const SurfaceOverlay& o, ContourTracer& front, ContourTracer& back,
                 int32_t color, int32_t backColor, int32_t width) {
  DrawArea* d = o.view->drawArea;
  front.drawPolylines(d, color, width, false, false, 0, 0, 0);
  back.drawPolylines(d, backColor, width, false, false, 0, 0, 0);
}

}  // namespace

// Keeps ascending copies for the binary searches and remembers which axes were turned. The grid of
// nodes is not reordered, so every interval found in these lists has to go through gridInterval.
void setOverlayCoordinates(SurfaceOverlay& o, const std::vector<double>& gridX,
                           const std::vector<double>& gridY) {
  o.xs = gridX;
  o.ys = gridY;
  // Only the two ends are compared, so the coordinates must run steadily one way. An empty list
  // counts as not reversed.
  o.xReversed = !gridX.empty() && gridX.front() > gridX.back();
  o.yReversed = !gridY.empty() && gridY.front() > gridY.back();
  if (o.xReversed) std::reverse(o.xs.begin(), o.xs.end());
  if (o.yReversed) std::reverse(o.ys.begin(), o.ys.end());
}

bool surfaceAxisHasMarks(AxisImpl* axis) {
  if (!axis) return false;
  for (const auto& mark : axis->painter().marks)
    if (markTakesPart(*mark)) return true;
  return false;
}

// Derives the colour of a line seen from behind out of backSideLighting. A missing first entry
// means the second selects a fixed colour; a missing second entry means the first is a plain
// brightness factor; otherwise the line colour is scaled by the ratio of back to front lighting.
int32_t overlayBackColor(const SurfaceState& s, DrawArea* d, int32_t color) {
  const double* b = s.backSideLighting;
  if (b[0] == kSurfaceMissing) return surfaceBackColor(b[1]);
  if (b[1] == kSurfaceMissing) return std::isfinite(b[0]) ? d->adjustBrightness(color, b[0]) : color;
  // Both sides are weighed alike and only their ratio counts. Ambient 0.3 and diffuse 1 give 1 in
  // front; back values 0.15 and 0.5 give 0.5, so the colour is adjusted by 0.5.
  const double front = s.ambientIntensity + 0.7 * s.diffuseIntensity;
  const double back = b[0] + 0.7 * b[1];
  if (back == 0) return 0;
  // A zero front sum would divide by zero, and equal sums need no change; both keep the line's own
  // colour.
  if (front == 0 || front == back || !std::isfinite(back / front)) return color;
  return d->adjustBrightness(color, back / front);
}

// Walks the segment pixel by pixel along its longer direction, compares the id buffer with id, and
// emits each unbroken visible stretch as one piece. A larger id in the buffer hides the piece.
// With a tracer the pieces are collected there and color and lineWidth go unused; without one they
// are drawn at once.
void drawVisibleSegment(const SurfaceOverlay& o, const std::vector<int32_t>* buffer, int32_t id,
                        int32_t color, int32_t lineWidth, double x1, double y1, double x2,
                        double y2, ContourTracer* tracer) {
  const ThreeDScene& scene = *o.view->scene;
  DrawArea* d = o.view->drawArea;
  const double ax = scene.toPixelX(x1), ay = scene.toPixelY(y1);
  const double bx = scene.toPixelX(x2), by = scene.toPixelY(y2);
  if (!(std::isfinite(ax) && std::isfinite(ay) && std::isfinite(bx) && std::isfinite(by))) return;
  auto emit = [&](double px, double py, double qx, double qy) {
    if (tracer)
      tracer->addSegment(px, py, qx, qy);
    else
      d->polylineSegment(px, py, qx, qy, color, lineWidth);
  };
  // With no buffer there is nothing to hide behind, so the segment goes out whole, even one of
  // zero length.
  if (!buffer || buffer->empty()) {
    emit(ax, ay, bx, by);
    return;
  }
  const int32_t width = o.width;
  // A segment of zero length must stop here, since the slope below divides by its extent in the
  // major direction.
  if (width <= 0 || (ax == bx && ay == by)) return;
  const int64_t height = static_cast<int64_t>(buffer->size()) / width;
  if (height <= 0) return;
  // Stepping along the longer direction keeps the slope within -1 to 1, so the line moves at most
  // about one pixel sideways per step and no crossed pixel is jumped over.
  const bool yMajor = std::fabs(by - ay) > std::fabs(bx - ax);
  // Along the major coordinate from its lower end to its upper end.
  double ma = yMajor ? ay : ax, mb = yMajor ? by : bx;
  double na = yMajor ? ax : ay, nb = yMajor ? bx : by;
  // The walk runs upward, so the ends are exchanged together. Pieces therefore come out in rising
  // major order, whatever direction the caller gave.
  if (ma > mb) {
    std::swap(ma, mb);
    std::swap(na, nb);
  }
  const double slope = (nb - na) / (mb - ma);
  auto minorAt = [&](double m) { return na + (m - ma) * slope; };
  const int64_t limit = yMajor ? height : width;
  // The range is widened to whole pixels and cut to the buffer: 2.3 to 5.6 gives steps 2 to 6. A
  // segment wholly off the buffer leaves first above last, and nothing is drawn.
  const auto first = static_cast<int64_t>(std::max(std::floor(ma), 0.0));
  const auto last = static_cast<int64_t>(std::min(std::ceil(mb), static_cast<double>(limit - 1)));
  const int32_t* ids = buffer->data();
  // The pixel itself must lie in the buffer and none of it and its four neighbours may hold a
  // larger id. Neighbours beyond the edge count as clear, so lines are not lost along the border.
  auto shown = [&](int64_t col, int64_t row) {
    if (col < 0 || row < 0 || col >= width || row >= height) return false;
    auto ok = [&](int64_t c, int64_t r) {
      if (c < 0 || r < 0 || c >= width || r >= height) return true;
      return ids[r * width + c] <= id;
    };
    return ok(col, row) && ok(col - 1, row) && ok(col + 1, row) && ok(col, row - 1) &&
           ok(col, row + 1);
  };
  auto point = [&](double m, double& px, double& py) {
    // At the ends the stored values are used instead of interpolated ones, so that adjoining
    // pieces meet at exactly the same point.
    const double n = (m == ma) ? na : (m == mb ? nb : minorAt(m));
    px = yMajor ? n : m;
    py = yMajor ? m : n;
  };
  // Cuts a run of pixels back to the true segment: steps 2 to 6 of a segment from 2.3 to 5.6 give
  // 2.3 to 5.6. A run lying before the real start, such as 2 to 2 here, is dropped.
  auto run = [&](int64_t s, int64_t e) {
    const double from = std::max(static_cast<double>(s), ma);
    const double to = std::min(static_cast<double>(e), mb);
    if (from > to) return;
    double px, py, qx, qy;
    point(from, px, py);
    point(to, qx, qy);
    emit(px, py, qx, qy);
  };
  int64_t start = -1;
  for (int64_t k = first; k <= last; ++k) {
    const double m = minorAt(static_cast<double>(k));
    const double mr = std::floor(m + 0.5);
    // The range is tested before the cast because a far off-screen coordinate may not fit an
    // integer. Such a position becomes -2, which shown rejects.
    const bool inside = mr >= -1 && mr <= static_cast<double>(std::max<int64_t>(width, height)) + 1;
    const auto mi = inside ? static_cast<int64_t>(mr) : -2;
    const bool visible = yMajor ? shown(mi, k) : shown(k, mi);
    if (visible) {
      if (start < 0) start = k;
    } else if (start >= 0) {
      run(start, k - 1);
      start = -1;
    }
  }
  // A stretch still visible at the last step has no hidden pixel after it to close it.
  if (start >= 0) run(start, last);
}

// Lays lines given as x, y axis values over the surface. Each segment is cut at the grid columns,
// then the rows, then the cell's diagonal, so that every piece lies in one flat triangle and can
// be projected and tested with that triangle's id.
void drawSurfaceLines(const SurfaceOverlay& o, const std::vector<const SurfaceLine*>& lines) {
  if (lines.empty() || o.xs.size() < 2 || o.ys.size() < 2) return;
  const OverlayGrid g(o);
  const SurfaceView& view = *o.view;
  ContourTracer front, back;
  const auto nxs = static_cast<int32_t>(o.xs.size());
  const auto nys = static_cast<int32_t>(o.ys.size());
  for (const SurfaceLine* line : lines) {
    // A positive side draws only on front faces, a negative one only on back faces, and zero on
    // both.
    const bool frontOn = line->side >= 0;
    const bool backOn = line->side <= 0;
    const size_t count = line->points.size() / 2;
    for (size_t p = 0; p + 1 < count; ++p) {
      const double sx = view.xAxis->valueToCoor(line->points[2 * p]);
      const double sy = view.plotDepth - view.yAxis->valueToCoor(line->points[2 * p + 1]);
      const double ex = view.xAxis->valueToCoor(line->points[2 * p + 2]);
      const double ey = view.plotDepth - view.yAxis->valueToCoor(line->points[2 * p + 3]);
      // Only this segment is left out; the rest of the line goes on from the next pair of points.
      if (!(std::isfinite(sx) && std::isfinite(sy) && std::isfinite(ex) && std::isfinite(ey)))
        continue;
      const double xmin = std::min(sx, ex), xmax = std::max(sx, ex);
      auto depthAtX = [&](double x) { return ex == sx ? sy : sy + (x - sx) * (ey - sy) / (ex - sx); };
      auto xAtDepth = [&](double y) { return ey == sy ? sx : sx + (y - sy) * (ex - sx) / (ey - sy); };
      // The columns touched: with xs {0, 10, 20, 30}, a segment from 12 to 25 has positions 1.2
      // and 2.5, giving i0 = 1 and i1 = 3, the intervals 1 and 2.
      auto i0 = static_cast<int32_t>(std::floor(fractionalPosition(o.xs, xmin)));
      auto i1 = static_cast<int32_t>(std::ceil(fractionalPosition(o.xs, xmax)));
      // A segment running exactly along a grid line spans no interval. It is given the one before
      // the line, or the first interval when it lies on the first line.
      if (i0 == i1) {
        if (i0 < 1)
          i1 = i0 + 1;
        else
          i0 = i0 - 1;
      }
      // Positions were clamped to the list, so a segment wholly beside the grid still names an
      // edge column; the comparison with real coordinates rejects it.
      if (!(i0 < i1 && i1 < nxs && xmin <= o.xs[static_cast<size_t>(i1)] &&
            o.xs[static_cast<size_t>(i0)] <= xmax))
        continue;
      for (int32_t c = i0; c < i1; ++c) {
        const double cx0 = std::max(o.xs[static_cast<size_t>(c)], xmin);
        const double cx1 = std::min(o.xs[static_cast<size_t>(c) + 1], xmax);
        if (cx0 > cx1) continue;
        // At constant x the whole depth range falls in this column; otherwise the depths are taken
        // where the segment enters and leaves it, from smaller to larger x.
        double ya = xmax == xmin ? sy : depthAtX(cx0);
        double yb = xmax == xmin ? ey : depthAtX(cx1);
        double xa = cx0, xb = cx1;
        const double dmin = std::min(ya, yb), dmax = std::max(ya, yb);
        auto r0 = static_cast<int32_t>(std::floor(fractionalPosition(o.ys, dmin)));
        auto r1 = static_cast<int32_t>(std::ceil(fractionalPosition(o.ys, dmax)));
        if (r0 == r1) {
          if (r0 < 1)
            r1 = r0 + 1;
          else
            r0 = r0 - 1;
        }
        if (r1 >= nys) continue;
        const int32_t gc = g.gridInterval(c, o.xReversed, nxs);
        for (int32_t r = r0; r < r1; ++r) {
          const int32_t gr = g.gridInterval(r, o.yReversed, nys);
          if (!g.drawable(gc, gr)) continue;
          const double lo = std::max(o.ys[static_cast<size_t>(r)], dmin);
          const double hi = std::min(o.ys[static_cast<size_t>(r) + 1], dmax);
          if (lo > hi) continue;
          // The part within the row, its ends in the order of the segment.
          double pa[2], pb[2];
          // At constant depth xAtDepth cannot tell the two ends apart and would return the start
          // for both, so the column's ends are used directly.
          if (dmax == dmin) {
            pa[0] = xa; pa[1] = ya; pb[0] = xb; pb[1] = yb;
          } else {
            const double ta = ya <= yb ? lo : hi, tb = ya <= yb ? hi : lo;
            pa[0] = xAtDepth(ta); pa[1] = ta; pb[0] = xAtDepth(tb); pb[1] = tb;
            // Rounding in xAtDepth may put an end slightly outside the column, which would give a
            // cell position below 0 or above 1.
            pa[0] = std::clamp(pa[0], cx0, cx1);
            pb[0] = std::clamp(pb[0], cx0, cx1);
          }
          // Cell-local positions from the grid's own first line of the cell.
          const double xl = o.xs[static_cast<size_t>(c)], xh = o.xs[static_cast<size_t>(c) + 1];
          const double yl = o.ys[static_cast<size_t>(r)], yh = o.ys[static_cast<size_t>(r) + 1];
          auto local = [](double v, double l, double h, bool rev) {
            const double t = h == l ? 0 : (v - l) / (h - l);
            return rev ? 1 - t : t;
          };
          const double ua = round6(local(pa[0], xl, xh, o.xReversed));
          const double va = round6(local(pa[1], yl, yh, o.yReversed));
          const double ub = round6(local(pb[0], xl, xh, o.xReversed));
          const double vb = round6(local(pb[1], yl, yh, o.yReversed));
          // Triangle A is the half with u <= v, B the other. An end on the diagonal joins the half
          // of the other end, so (0.2, 0.2) to (0.3, 0.9) stays one piece in A. A segment along
          // the whole diagonal goes to B.
          const bool startA = ua < va || (ua == va && ub < vb);
          const bool endA = ub < vb || (ub == vb && startA);
          const ThreeDPoint* P00 = g.at(gc, gr);
          const ThreeDPoint* P01 = g.at(gc, gr + 1);
          const ThreeDPoint* P10 = g.at(gc + 1, gr);
          const ThreeDPoint* P11 = g.at(gc + 1, gr + 1);
          // Weights the triangle's three corners; the weights sum to 1. In A, u = 0.25, v = 0.75
          // gives 0.25 of P00, 0.5 of P01 and 0.25 of P11. On the diagonal both formulas agree, so
          // the halves join without a gap.
          auto place = [&](bool inA, double u, double v) -> SurfaceXY {
            if (inA)
              return {(1 - v) * P00->x + (v - u) * P01->x + u * P11->x,
                      (1 - v) * P00->y + (v - u) * P01->y + u * P11->y};
            return {(1 - u) * P00->x + v * P11->x + (u - v) * P10->x,
                    (1 - u) * P00->y + v * P11->y + (u - v) * P10->y};
          };
          auto part = [&](bool inA, double u1, double v1, double u2, double v2) {
            const bool isFront = inA ? facing(P00, P01, P11) >= 0 : facing(P00, P11, P10) >= 0;
            const bool toFront = o.onProjection() || isFront;
            // The projection has no back, so its pieces all count as front and obey frontOn alone.
            if (toFront ? !frontOn : !backOn) return;
            const SurfaceXY s1 = place(inA, u1, v1), s2 = place(inA, u2, v2);
            const int32_t a = g.idA(gc, gr);
            const int32_t id = inA ? a : partnerId(a);
            drawVisibleSegment(o, g.bufferFor(isFront), id, 0, 1, s1.x, s1.y, s2.x, s2.y,
                               toFront ? &front : &back);
          };
          if (startA == endA) {
            part(startA, ua, va, ub, vb);
          } else {
            const double den = (va - ua) - (vb - ub);
            // Where v - u reaches zero along the segment. From (0.2, 0.6) to (0.8, 0.4), den is
            // 0.8 and w is (0.48 - 0.08) / 0.8 = 0.5, so both parts meet at (0.5, 0.5).
            const double w = den == 0 ? ua : round6((va * ub - ua * vb) / den);
            part(startA, ua, va, w, w);
            part(endA, w, w, ub, vb);
          }
        }
      }
    }
    DrawArea* d = view.drawArea;
    // The tracers are drawn and emptied once per line, because each line has its own colour and
    // width; pieces left in them would be repainted in the next line's style.
    if (frontOn) front.drawPolylines(d, line->color, line->lineWidth, false, false, 0, 0, 0);
    front.clear();
    if (backOn)
      back.drawPolylines(d, overlayBackColor(*o.state, d, line->color), line->lineWidth, false,
                         false, 0, 0, 0);
    back.clear();
  }
}

namespace {

// Draws the line at constant plane coordinate c across the whole surface, along the rows for
// direction 0 and along the columns otherwise. It visits one strip of cells and draws two pieces
// per cell, split at the diagonal. A c outside the grid draws nothing.
void drawSurfaceLineAt(const SurfaceOverlay& o, int32_t direction, int32_t color,
                       int32_t backColor, int32_t lineWidth, double c) {
  const OverlayGrid g(o);
  const std::vector<double>& list = direction == 0 ? o.xs : o.ys;
  const std::vector<double>& other = direction == 0 ? o.ys : o.xs;
  const Located at = locateIn(list, c);
  if (!at.inside || other.size() < 2) return;
  const bool reversed = direction == 0 ? o.xReversed : o.yReversed;
  const int32_t k = g.gridInterval(at.k, reversed, static_cast<int32_t>(list.size()));
  const double t = reversed ? 1 - at.t : at.t;
  const auto count = static_cast<int32_t>(other.size());
  // Ended before and after, so these segments do not run on from, or into, another polyline.
  o.view->drawArea->endPolyline();
  for (int32_t m = 0; m + 1 < count; ++m) {
    const int32_t i = direction == 0 ? k : m;
    const int32_t j = direction == 0 ? m : k;
    if (!g.drawable(i, j)) continue;
    const ThreeDPoint* P00 = g.at(i, j);
    const ThreeDPoint* P01 = g.at(i, j + 1);
    const ThreeDPoint* P10 = g.at(i + 1, j);
    const ThreeDPoint* P11 = g.at(i + 1, j + 1);
    const bool frontA = facing(P00, P01, P11) >= 0;
    const bool frontB = facing(P00, P11, P10) >= 0;
    const int32_t idA = g.idA(i, j);
    auto draw = [&](bool isA, SurfaceXY p, SurfaceXY q) {
      const bool front = isA ? frontA : frontB;
      const std::vector<int32_t>* buffer = g.bufferFor(front);
      // Stricter than drawVisibleSegment, which would emit the piece whole: without ids nothing is
      // drawn here.
      if (!buffer || buffer->empty()) return;
      drawVisibleSegment(o, buffer, isA ? idA : partnerId(idA), front ? color : backColor,
                         lineWidth, p.x, p.y, q.x, q.y, nullptr);
    };
    // At constant u = t the line starts on edge P00-P10 in triangle B, crosses the diagonal at t
    // and leaves through P01-P11 in A. In the other direction A comes first, so the pieces always
    // follow on from each other.
    if (direction == 0) {
      const SurfaceXY a = mix(P00, P10, t), b = mix(P00, P11, t), e = mix(P01, P11, t);
      draw(false, a, b);
      draw(true, b, e);
    } else {
      const SurfaceXY a = mix(P00, P01, t), b = mix(P00, P11, t), e = mix(P10, P11, t);
      draw(true, a, b);
      draw(false, b, e);
    }
  }
  o.view->drawArea->endPolyline();
}


}  // namespace

// Gathers the contour at one level, cell by cell and triangle by triangle, into the tracers for
// front and back faces. Both are emptied first, so the caller must draw one level before tracing
// the next.
void traceSurfaceContour(const SurfaceOverlay& o, double level, double top, ContourTracer& front,
                         ContourTracer& back, const std::vector<double>& values) {
  front.clear();
  back.clear();
  const OverlayGrid g(o);
  const int32_t nx = g.nx, ny = g.ny;
  auto value = [&](int32_t i, int32_t j) {
    const size_t at = static_cast<size_t>(j) * static_cast<size_t>(nx) + static_cast<size_t>(i);
    // A values array shorter than the grid reads as missing, and a cell with any missing corner is
    // skipped.
    return at < values.size() ? values[at] : kSurfaceMissing;
  };
  for (int32_t i = 0; i + 1 < nx; ++i) {
    for (int32_t j = 0; j + 1 < ny; ++j) {
      if (!g.drawable(i, j)) continue;
      const double v[4] = {value(i, j), value(i, j + 1), value(i + 1, j), value(i + 1, j + 1)};
      if (v[0] == kSurfaceMissing || v[1] == kSurfaceMissing || v[2] == kSurfaceMissing ||
          v[3] == kSurfaceMissing)
        continue;
      // A level beyond every corner leaves all signs equal: nothing to trace.
      if (level < std::min({v[0], v[1], v[2], v[3]}) || level > std::max({v[0], v[1], v[2], v[3]}))
        continue;
      double dv[4];  // 00, 01, 10, 11
      for (int c = 0; c < 4; ++c) {
        dv[c] = v[c] - level;
        // At the top level, corners exactly on it count as just below. Corners 10 and 8 at level
        // 10 then have equal signs and trace nothing, so a plateau at that level gets no outline.
        // The nudge also keeps the edge tests below from seeing a zero.
        if (level == top && dv[c] == 0) dv[c] = -1e-100;
      }
      const ThreeDPoint* P[4] = {g.at(i, j), g.at(i, j + 1), g.at(i + 1, j), g.at(i + 1, j + 1)};
      const int32_t idA = g.idA(i, j);
      auto triangle = [&](int c0, int c1, int c2, bool isA) {
        const int corner[3] = {c0, c1, c2};
        int sgn[3];
        // A corner exactly on the level counts as above it, so every corner has one of two signs
        // and a crossed triangle has exactly one odd corner.
        for (int c = 0; c < 3; ++c) sgn[c] = dv[corner[c]] >= 0 ? 1 : -1;
        if (sgn[0] == sgn[1] && sgn[1] == sgn[2]) return;
        // The corner whose sign differs from the other two.
        const int p = sgn[0] != sgn[1] && sgn[0] != sgn[2] ? 0 : (sgn[1] != sgn[0] ? 1 : 2);
        const int q1 = (p + 1) % 3, q2 = (p + 2) % 3;
        auto cross = [&](int q) {
          const double dp = dv[corner[p]], dq = dv[corner[q]];
          // The signs differ, so dp - dq is never zero. With dp = 3 and dq = -1 the crossing is
          // 0.75 of the way from the odd corner.
          const double s = dp / (dp - dq);
          return mix(P[corner[p]], P[corner[q]], s);
        };
        const SurfaceXY a = cross(q1), b = cross(q2);
        const bool isFront = facing(P[c0], P[c1], P[c2]) >= 0;
        const bool toFront = o.onProjection() || isFront;
        drawVisibleSegment(o, g.bufferFor(isFront), isA ? idA : partnerId(idA), 0, 1, a.x, a.y,
                           b.x, b.y, toFront ? &front : &back);
      };
      // A cell edge lying on the level is traced only when the node beyond
      // it exists, so that the surface's border is not traced.
      const bool skipA = (dv[0] == 0 && dv[1] == 0 && (i == 0 || !g.at(i - 1, j))) ||
                         (dv[1] == 0 && dv[3] == 0 && (j == ny - 2 || !g.at(i, j + 2)));
      // The same rule for triangle B, whose outer edges are 00-10, with the node beyond at (i, j -
      // 1), and 10-11, with the node beyond at (i + 2, j).
      const bool skipB = (dv[0] == 0 && dv[2] == 0 && (j == 0 || !g.at(i, j - 1))) ||
                         (dv[2] == 0 && dv[3] == 0 && (i == nx - 2 || !g.at(i + 2, j)));
      // The corner order sets the sign of facing, so it has to match the order used for A and B in
      // the other line kinds.
      if (!skipA) triangle(0, 1, 3, true);
      if (!skipB) triangle(0, 3, 2, false);
    }
  }
}


// Draws a surface line at each tick of the axis, with its own colours for major and minor ticks.
// Nothing is done when both colours are kSurfaceNoColor.
void drawSurfaceAxisGrid(const SurfaceOverlay& o, int32_t direction, AxisImpl* axis,
                         int32_t major, int32_t minor) {
  if (!axis || (major == kSurfaceNoColor && minor == kSurfaceNoColor)) return;
  DrawArea* d = o.view->drawArea;
  const double* values = nullptr;
  const uint8_t* flags = nullptr;
  const int32_t n = axis->getTicksWithFlags(&values, &flags);
  // Copied: the tick arrays belong to the axis until its next call.
  const std::vector<double> ticks(values, values + std::max(n, 0));
  const std::vector<uint8_t> kinds(flags, flags + std::max(n, 0));
  const int32_t backMajor = overlayBackColor(*o.state, d, major);
  const int32_t backMinor = overlayBackColor(*o.state, d, minor);
  for (size_t k = 0; k < ticks.size(); ++k) {
    // A tick flag of 0 marks a major tick; any other value takes the minor colour.
    const bool isMajor = kinds[k] == 0;
    drawSurfaceLineAt(o, direction, isMajor ? major : minor, isMajor ? backMajor : backMinor, 1,
                      planeCoor(axis, direction, ticks[k]));
  }
}

// Unlike grid lines, each mark brings its own colour and width, so its back colour is worked out
// per mark.
void drawSurfaceMarks(const SurfaceOverlay& o, int32_t direction, AxisImpl* axis) {
  if (!axis) return;
  DrawArea* d = o.view->drawArea;
  for (const auto& mark : axis->painter().marks) {
    if (!markTakesPart(*mark)) continue;
    drawSurfaceLineAt(o, direction, mark->getMarkColor(),
                      overlayBackColor(*o.state, d, mark->getMarkColor()), mark->getLineWidth(),
                      planeCoor(axis, direction, mark->getValue()));
  }
}

// Traces contours at the axis ticks first and at its marks afterwards, so the marks lie on top.
// The values array holds one number per grid node, row by row.
void drawSurfaceContours(const SurfaceOverlay& o, AxisImpl* axis, const std::vector<double>& values,
                         int32_t color, int32_t minor) {
  if (!axis || !o.grid) return;
  const SurfaceState& s = *o.state;
  const SurfaceView& view = *o.view;
  DrawArea* d = view.drawArea;
  const bool isColorAxis = axis == static_cast<AxisImpl*>(view.colorAxis);
  ContourTracer front, back;
  if (color != kSurfaceNoColor || minor != kSurfaceNoColor) {
    const double* tv = nullptr;
    const uint8_t* tf = nullptr;
    const int32_t n = axis->getTicksWithFlags(&tv, &tf);
    const std::vector<double> ticks(tv, tv + std::max(n, 0));
    const std::vector<uint8_t> kinds(tf, tf + std::max(n, 0));
    if (!ticks.empty()) {
      // Ticks may run up or down, so the highest is the larger of the two ends.
      const double top = std::max(ticks.front(), ticks.back());
      for (size_t k = 0; k < ticks.size(); ++k) {
        int32_t c = kinds[k] == 0 ? color : minor;
        // This value asks for a colour per tick. It comes from the colour axis when the contours
        // are that axis's own or there is no separate wData; otherwise one fixed colour serves all
        // ticks.
        if (c == static_cast<int32_t>(0xFFFF0007u)) {
          c = (isColorAxis || s.wData.empty()) ? view.colorAxis->getColor(ticks[k])
                                               : static_cast<int32_t>(0x7F000000u);
        }
        if (c == kSurfaceNoColor) continue;
        traceSurfaceContour(o, ticks[k], top, front, back, values);
        drawTracers(o, front, back, c, overlayBackColor(s, d, c), 1);
      }
    }
  }
  // Without wData the colour axis's marks are not traced here; only its tick contours above are
  // drawn.
  if (isColorAxis && s.wData.empty()) return;
  for (const auto& mark : axis->painter().marks) {
    if (!markTakesPart(*mark)) continue;
    // Passing kSurfaceMissing as top keeps the nudge for the highest tick away from marks, so
    // nodes exactly on a mark's value count as above it.
    traceSurfaceContour(o, mark->getValue(), kSurfaceMissing, front, back, values);
    drawTracers(o, front, back, mark->getMarkColor(),
                overlayBackColor(s, d, mark->getMarkColor()), mark->getLineWidth());
  }
}

// Draws a grid line on the projection without triangles or visibility tests. Each unbroken run of
// node pairs becomes one straight line, and missing nodes leave gaps.
void drawProjectionGridLine(const SurfaceOverlay& o, double c, int32_t direction, int32_t color,
                            int32_t lineWidth) {
  const OverlayGrid g(o);
  const std::vector<double>& list = direction == 0 ? o.xs : o.ys;
  const Located at = locateIn(list, c);
  if (!at.inside) return;
  const bool reversed = direction == 0 ? o.xReversed : o.yReversed;
  const int32_t k = g.gridInterval(at.k, reversed, static_cast<int32_t>(list.size()));
  const double t = reversed ? 1 - at.t : at.t;
  const int32_t count = direction == 0 ? g.ny : g.nx;
  const ThreeDScene& scene = *o.view->scene;
  // Fetches the two nodes on either side of the line at step m; both are needed to place the point
  // between them.
  auto pair = [&](int32_t m, const ThreeDPoint*& a, const ThreeDPoint*& b) {
    a = direction == 0 ? g.at(k, m) : g.at(m, k);
    b = direction == 0 ? g.at(k + 1, m) : g.at(m, k + 1);
    return a && b;
  };
  for (int32_t m = 0; m < count;) {
    const ThreeDPoint *a, *b;
    if (!pair(m, a, b)) {
      ++m;
      continue;
    }
    int32_t e = m;
    const ThreeDPoint *ea = a, *eb = b;
    // Extends the run as far as pairs exist. With six steps and a hole at step 3, the lines go
    // from 0 to 2 and from 4 to 5.
    while (e + 1 < count) {
      const ThreeDPoint *na, *nb;
      if (!pair(e + 1, na, nb)) break;
      ++e;
      ea = na;
      eb = nb;
    }
    // A lone pair gives a single point and no line.
    if (e > m) {
      const SurfaceXY p = mix(a, b, t), q = mix(ea, eb, t);
      o.view->drawArea->line(scene.toPixelX(p.x), scene.toPixelY(p.y), scene.toPixelX(q.x),
                             scene.toPixelY(q.y), color, lineWidth);
    }
    m = e + 1;
  }
}

// Uses the mark's own colour with no back variant, as the projection is not split into front and
// back.
void drawProjectionMarks(const SurfaceOverlay& o, int32_t direction, AxisImpl* axis) {
  if (!axis) return;
  for (const auto& mark : axis->painter().marks) {
    if (!markTakesPart(*mark)) continue;
    drawProjectionGridLine(o, planeCoor(axis, direction, mark->getValue()), direction,
                           mark->getMarkColor(), mark->getLineWidth());
  }
}

// The counterpart of drawSurfaceAxisGrid for the projection: the same ticks and flags, but one
// colour per kind and a width of 1.
void drawProjectionAxisGrid(const SurfaceOverlay& o, int32_t direction, AxisImpl* axis,
                            int32_t major, int32_t minor) {
  if (!axis || (major == kSurfaceNoColor && minor == kSurfaceNoColor)) return;
  const double* tv = nullptr;
  const uint8_t* tf = nullptr;
  const int32_t n = axis->getTicksWithFlags(&tv, &tf);
  const std::vector<double> ticks(tv, tv + std::max(n, 0));
  const std::vector<uint8_t> kinds(tf, tf + std::max(n, 0));
  for (size_t k = 0; k < ticks.size(); ++k)
    drawProjectionGridLine(o, planeCoor(axis, direction, ticks[k]), direction,
                           kinds[k] == 0 ? major : minor, 1);
}

}  // namespace zd
