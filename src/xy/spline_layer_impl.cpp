// SplineLayerImpl and CardinalSpline: the curve through a line's points and
// the hot spots that follow it.
#include "xy/spline_layer_impl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/reduce_polyline.h"
#include "core/value_array.h"
#include "xy/line_hot_spots.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// With this gap colour a hot spot does not reach across items that have no point; see neighbour in
// getPointHotSpot.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
// Palette entry 7: the data set's own colour, so gaps are bridged by curve.
constexpr int32_t kDataSetColor = static_cast<int32_t>(0xFFFF0007u);
// Halving depth of one segment: at most 1024 pieces.
constexpr int32_t kMaxDepth = 10;
// Past this many curve points the remaining segments are no longer halved,
// so that a huge zigzag series stays bounded in memory and drawing time.
constexpr size_t kMaxCurvePoints = 4'000'000;

}  // namespace

// --- CardinalSpline ------------------------------------------------------------------

void CardinalSpline::addPoint(double x, double y, int32_t index) {
  // The base class may decline a point, so the size is compared before and after. indexes must
  // stay parallel to points, because complete reads both with the same subscript.
  const size_t before = points.size();
  MultiLine::addPoint(x, y, index);
  if (points.size() > before) indexes.push_back(index);
}

// Replaces the stored points by the sampled curve and records in indexMap where each original
// point ended up. Lines of two points or fewer stay as they are with an empty indexMap, which
// getPointHotSpot takes as the sign to use the plain line's hot spot.
void CardinalSpline::complete(int32_t x, int32_t y, int32_t width, int32_t height) {
  MultiLine::complete(x, y, width, height);
  indexMap.clear();
  if (points.size() <= 2) return;
  XYChartImpl* const chart = layer_ ? layer_->chart : nullptr;
  const double chartW = chart ? chart->getWidth() : 0;
  const double chartH = chart ? chart->getHeight() : 0;
  const bool swap = layer_ && layer_->swapXY;
  // The far limits for culled, with a margin of 20 beyond the chart. With swapped axes x runs
  // along the chart's height, so the two sizes trade places.
  cullRight_ = (swap ? chartH : chartW) + 20;
  cullBottom_ = (swap ? chartW : chartH) + 20;

  // The originals move into their own vector because addSegment receives pointers to them while it
  // appends to points, which may reallocate.
  const std::vector<Point> raw = std::move(points);
  const std::vector<int32_t> rawIndex = std::move(indexes);
  points.clear();
  indexes.clear();
  // Thinned lines keep their indexes in order, so the larger end bounds
  // them all; the maximum is taken anyway so that no entry falls outside.
  int32_t top = 0;
  for (int32_t i : rawIndex) top = std::max(top, i);
  // -1 marks a data item that has no point on the curve.
  indexMap.assign(static_cast<size_t>(top) + 1, -1);
  const auto mark = [&](size_t k) {
    const int32_t i = rawIndex[k];
    // The position is that of the last appended point, so mark(k) has to run directly after the
    // segment that ends at point k.
    if (i >= 0) indexMap[static_cast<size_t>(i)] = static_cast<int32_t>(points.size() - 1);
  };
  const size_t m = raw.size();
  points.reserve(m * 4);
  points.push_back(raw[0]);
  mark(0);
  addSegment(nullptr, raw[0], raw[1], &raw[2]);
  mark(1);
  // The first and last segments lack an outer neighbour and are handled outside the loop. Four
  // points give the segments 0-1, 1-2 and 2-3, the middle one from here; with three points the
  // loop does not run.
  for (size_t k = 3; k < m; ++k) {
    addSegment(&raw[k - 3], raw[k - 2], raw[k - 1], &raw[k]);
    mark(k - 1);
  }
  addSegment(&raw[m - 3], raw[m - 2], raw[m - 1], nullptr);
  mark(m - 1);
}

// Appends the curve from p to q without p itself, which is already in points. a and b are the
// outer neighbours, null at an open end. The tangents are derivatives over a parameter that runs
// from 0 to 1 along the segment.
void CardinalSpline::addSegment(const Point* a, const Point& p, const Point& q, const Point* b) {
  const bool xm = monotonicity == 1 || monotonicity == 3;
  const bool ym = monotonicity == 2 || monotonicity == 3;
  // If a monotone coordinate does not move between p and q, it must stay constant on the way, so
  // the segment is a straight line.
  if ((xm && p.x == q.x) || (ym && p.y == q.y)) {
    points.push_back(q);
    return;
  }
  // The weight of the step after p in p's tangent (and of the step after q
  // in q's); the absence of a neighbour is kept apart from the weight.
  const auto weight = [](double before, double step) {
    // The smaller step gets the larger weight. Steps of 30 and then 10 give 30 / 40 = 0.75 for the
    // 10, so the blend is 30 * 0.25 + 10 * 0.75 = 15 instead of the average 20. For steps of one
    // sign the blend is at most twice the smaller step, which keeps the curve from overshooting.
    return std::fabs(before) / (std::fabs(step) + std::fabs(before));
  };
  double spx = 0.5, spy = 0.5, sqx = 0.5, sqy = 0.5;
  if (xm || ym) {
    double wpx = 0.5, wqx = 0.5, wpy = 0.5, wqy = 0.5;
    if (a) wpx = weight(p.x - a->x, q.x - p.x);
    if (b) wqx = weight(q.x - p.x, b->x - q.x);
    if (a) wpy = weight(p.y - a->y, q.y - p.y);
    if (b) wqy = weight(q.y - p.y, b->y - q.y);
    // A NaN from 0 / 0 (both steps 0) can only come from the coordinate
    // that is not monotone; it is never used then.
    if (xm && ym) {
      spx = wpx, sqx = wqx, spy = wpy, sqy = wqy;
    } else if (ym) {
      // One monotone coordinate sets the weights for both, so the tangent remains a single blend
      // of the two step vectors.
      spx = spy = wpy;
      sqx = sqy = wqy;
    } else {
      spx = spy = wpx;
      sqx = sqy = wqx;
    }
  }
  const double k = 1 - tension;
  Node tp{0, 0}, tq{0, 0};
  const Node step{q.x - p.x, q.y - p.y};
  if (a) {
    tp.x = k * ((p.x - a->x) * (1 - spx) + step.x * spx);
    tp.y = k * ((p.y - a->y) * (1 - spy) + step.y * spy);
  }
  if (b) {
    tq.x = k * (step.x * (1 - sqx) + (b->x - q.x) * sqx);
    tq.y = k * (step.y * (1 - sqy) + (b->y - q.y) * sqy);
  }
  // This choice makes the second derivative zero at the open end. It needs the other tangent, so
  // it has to come after both blocks above; complete passes at most one null neighbour.
  if (!a) tp = {1.5 * step.x - 0.5 * tq.x, 1.5 * step.y - 0.5 * tq.y};
  if (!b) tq = {1.5 * step.x - 0.5 * tp.x, 1.5 * step.y - 0.5 * tp.y};
  const int32_t depth = points.size() < kMaxCurvePoints ? kMaxDepth : 0;
  // The pieces between p and q carry p's gap flag, since it describes the stretch after p. The
  // final point is q itself, so its flag is then replaced by q's own.
  sample({p.x, p.y}, tp, {q.x, q.y}, tq, depth, p.gapAfter);
  points.back().gapAfter = q.gapAfter;
}

bool CardinalSpline::culled(Node p0, Node t0, Node p1, Node t1) const {
  // These are the Bezier control points of the same cubic. The curve stays within their hull, so
  // if the four lie beyond one edge, the whole segment does.
  const double xs[4] = {p0.x, p0.x + t0.x / 3, p1.x - t1.x / 3, p1.x};
  const double ys[4] = {p0.y, p0.y + t0.y / 3, p1.y - t1.y / 3, p1.y};
  const auto all = [](const double (&v)[4], auto pred) {
    return pred(v[0]) && pred(v[1]) && pred(v[2]) && pred(v[3]);
  };
  return all(xs, [](double v) { return v < -20; }) || all(ys, [](double v) { return v < -20; }) ||
         all(xs, [this](double v) { return v > cullRight_; }) ||
         all(ys, [this](double v) { return v > cullBottom_; });
}

void CardinalSpline::sample(Node p0, Node t0, Node p1, Node t1, int32_t depth, bool gap) {
  const double dx = p1.x - p0.x, dy = p1.y - p0.y;
  // Measures how far the end tangents differ from the chord; a straight, evenly paced segment
  // gives 0. The limit of 4 is a difference of 2 per tangent, and since the curve strays from the
  // chord by at most a quarter of that, the error is at most half a pixel.
  const double ex = std::max((dx - t0.x) * (dx - t0.x), (dx - t1.x) * (dx - t1.x));
  const double ey = std::max((dy - t0.y) * (dy - t0.y), (dy - t1.y) * (dy - t1.y));
  if (depth <= 0 || ex + ey <= 4 || culled(p0, t0, p1, t1)) {
    points.push_back({p1.x, p1.y, gap});
    return;
  }
  // The cubic's point at parameter 1/2. tm is its derivative there, halved because each half again
  // runs over a parameter from 0 to 1; the outer tangents are halved below for the same reason.
  const Node mid{(p0.x + p1.x) / 2 + (t0.x - t1.x) / 8, (p0.y + p1.y) / 2 + (t0.y - t1.y) / 8};
  const Node tm{(1.5 * dx - (t0.x + t1.x) / 4) / 2, (1.5 * dy - (t0.y + t1.y) / 4) / 2};
  // The first half must be sampled before the second, as both append to points in drawing order.
  sample(p0, {t0.x / 2, t0.y / 2}, mid, tm, depth - 1, gap);
  sample(mid, tm, p1, {t1.x / 2, t1.y / 2}, depth - 1, gap);
}

// --- SplineLayerImpl ---------------------------------------------------------------

SplineLayerImpl::SplineLayerImpl() {
  gapColor = kDataSetColor;
  smoothShading = true;
}

void SplineLayerImpl::setTension(double t) {
  if (std::isfinite(t)) tension = t;
}

// completeLine and getPointHotSpot cast lines to CardinalSpline without a check, which relies on
// this layer's lines being created here.
MultiLine* SplineLayerImpl::createLine() { return new CardinalSpline(this); }

void SplineLayerImpl::completeLine(int32_t dx, int32_t dy, MultiLine* line) {
  auto* const spline = static_cast<CardinalSpline*>(line);
  spline->tension = tension;
  const std::vector<MultiLine::Point>& pts = spline->points;
  // The decision is written back to the layer, so later lines follow it. A first line of two
  // points or fewer leaves the 4 in place for the next one.
  if (monotonicity == 4 && pts.size() > 2) {
    int32_t signX = 0, signY = 0;
    bool monoX = true, monoY = true;
    const auto follow = [](double step, int32_t& sign, bool& mono) {
      // A zero step has no direction and does not break monotony: 10, 20, 20, 30 counts as
      // monotone, while 5, 8, 6 does not.
      if (step == 0) return;
      const int32_t s = step > 0 ? 1 : -1;
      if (sign == 0) sign = s;
      else if (sign != s) mono = false;
    };
    for (size_t k = 1; k < pts.size(); ++k) {
      follow(pts[k].x - pts[k - 1].x, signX, monoX);
      follow(pts[k].y - pts[k - 1].y, signY, monoY);
    }
    monotonicity = (monoY ? 2 : 0) + (monoX ? 1 : 0);
  }
  spline->monotonicity = monotonicity;
  LineLayerImpl::completeLine(dx, dy, line);
}

// --- hot spots -----------------------------------------------------------------------

namespace {

// The polyline point at a fractional position.
void pointAt(const std::vector<MultiLine::Point>& pts, double t, double& x, double& y) {
  // t counts points, so 2.25 lies a quarter of the way from point 2 to point 3. It must not be
  // negative, because it is converted to an unsigned index; positions at or past the last point
  // give the last point.
  const auto i = static_cast<size_t>(std::floor(t));
  const double f = t - static_cast<double>(i);
  if (i + 1 >= pts.size() || f == 0) {
    const size_t k = std::min(i, pts.size() - 1);
    x = pts[k].x;
    y = pts[k].y;
    return;
  }
  x = pts[i].x + f * (pts[i + 1].x - pts[i].x);
  y = pts[i].y + f * (pts[i + 1].y - pts[i].y);
}

// The position where half the polyline length between positions a and b
// is reached.
double arcMidpoint(const std::vector<MultiLine::Point>& pts, int32_t a, int32_t b) {
  if (a > b) std::swap(a, b);
  if (a == b) return a;
  if (b == a + 1) return a + 0.5;
  const auto seg = [&](int32_t k) {
    return std::hypot(pts[static_cast<size_t>(k + 1)].x - pts[static_cast<size_t>(k)].x,
                      pts[static_cast<size_t>(k + 1)].y - pts[static_cast<size_t>(k)].y);
  };
  double total = 0;
  for (int32_t k = a; k < b; ++k) total += seg(k);
  if (!(total > 0)) return a;
  double half = total / 2;
  for (int32_t k = a; k < b; ++k) {
    const double s = seg(k);
    // With segment lengths 3 and 5 from position 0, half is 4. The first segment uses up 3 and the
    // remaining 1 lies in the second, so the result is 1 + 1 / 5 = 1.2.
    if (half <= s) return k + (s > 0 ? half / s : 0);
    half -= s;
  }
  // Reached if rounding leaves a small remainder after the last segment.
  return b;
}

}  // namespace

IntArray SplineLayerImpl::getPointHotSpot(int32_t dataSet, int32_t dataItem) {
  if (dataSet < 0 || static_cast<size_t>(dataSet) >= lines.size()) {
    return LineLayerImpl::getPointHotSpot(dataSet, dataItem);
  }
  const auto* const line = static_cast<const CardinalSpline*>(lines[static_cast<size_t>(dataSet)].get());
  if (!line || line->indexMap.empty()) return LineLayerImpl::getPointHotSpot(dataSet, dataItem);
  hotSpotCoords.clear();
  const std::vector<int32_t>& map = line->indexMap;
  const auto size = static_cast<int32_t>(map.size());
  if (dataItem < 0 || dataItem >= size || map[static_cast<size_t>(dataItem)] < 0) return {};
  const int32_t pos = map[static_cast<size_t>(dataItem)];
  // Looks for the nearest item in one direction that has a curve position, and returns pos if
  // there is none, which makes that side of the hot spot empty. For the map 0, 5, -1, 9 and item
  // 1, the step forward gives 9, or 5 when gaps are not bridged.
  const auto neighbour = [&](int32_t step) {
    for (int32_t k = dataItem + step; k >= 0 && k < size; k += step) {
      if (map[static_cast<size_t>(k)] >= 0) return map[static_cast<size_t>(k)];
      if (gapColor == kNoColor) break;
    }
    return pos;
  };
  const int32_t before = neighbour(-1), after = neighbour(1);
  const int32_t lo = std::min(before, after), hi = std::max(before, after);
  // The hot spot covers the curve from halfway to the previous point up to halfway to the next,
  // measured along the curve, so adjacent items meet at the same place.
  const double t0 = arcMidpoint(line->points, pos, lo);
  const double t1 = arcMidpoint(line->points, pos, hi);
  const int32_t count = curveHotSpot(*line, dataSet, t0, t1);
  return IntArray(count, hotSpotCoords.data());
}

int32_t SplineLayerImpl::curveHotSpot(const CardinalSpline& line, int32_t dataSet, double t0,
                                      double t1) {
  const std::vector<MultiLine::Point>& pts = line.points;
  std::vector<double> xs, ys;
  const auto add = [&](double x, double y) {
    // Repeated points are dropped because a segment of no length has no direction.
    if (!xs.empty() && xs.back() == x && ys.back() == y) return;
    xs.push_back(x);
    ys.push_back(y);
  };
  double x = 0, y = 0;
  pointAt(pts, t0, x, y);
  add(x, y);
  const auto last = std::min(static_cast<size_t>(std::floor(t1)), pts.size() - 1);
  // Adds the whole points between the two fractional ends: 1.2 to 4.5 takes points 2, 3 and 4. If
  // t0 is itself whole, its point is met twice and add drops the second.
  for (auto k = static_cast<size_t>(std::ceil(t0)); k <= last; ++k) add(pts[k].x, pts[k].y);
  pointAt(pts, t1, x, y);
  add(x, y);
  const double w = imageMapHalfWidth;

  if (depthX == 0 && depthY == 0) {
    const int32_t n = reducePolyline(xs.data(), ys.data(), 0, static_cast<int32_t>(xs.size()) - 1,
                                     std::max(w / 2, 2.0));
    xs.resize(static_cast<size_t>(std::max(n, 1)));
    ys.resize(xs.size());
    if (xs.size() <= 2) {
      const double ax = std::floor(xs.front() + 0.5), ay = std::floor(ys.front() + 0.5);
      const double bx = std::floor(xs.back() + 0.5), by = std::floor(ys.back() + 0.5);
      const double mx = std::floor((ax + bx) / 2), my = std::floor((ay + by) / 2);
      const auto near = [&](double v, double mid) { return std::fabs(v - mid) < w; };
      // A piece this short is given a square around its middle. With w = 5 and ends (100, 50) and
      // (104, 52) the middle is (102, 51) and the corners are (97, 46) and (107, 56).
      if (near(ax, mx) && near(bx, mx) && near(ay, my) && near(by, my)) {
        const auto wi = static_cast<int64_t>(w);
        const auto cx = static_cast<int64_t>(mx), cy = static_cast<int64_t>(my);
        return detail::lineRectHotSpot(*this, cx - wi, cy - wi, cx + wi, cy + wi);
      }
    }
    return clipPolygon(detail::polylineBand(xs.data(), ys.data(), xs.size(), w));
  }

  // 3D: the piece swept by the data set's depth step (each component at
  // least a pixel), in 1/256 pixel.
  int64_t dex = 0, dey = 0;
  detail::hotSpotDepth(*this, dex, dey);
  const auto ex = static_cast<double>(dex), ey = static_cast<double>(dey);
  (void)dataSet;
  std::vector<double> rx, ry;
  for (size_t k = 0; k < xs.size(); ++k) {
    const double qx = std::floor(xs[k] * 256 + 0.5) / 256, qy = std::floor(ys[k] * 256 + 0.5) / 256;
    // Rounding to 1/256 can make distinct neighbours equal, so repeats are removed a second time.
    if (!rx.empty() && rx.back() == qx && ry.back() == qy) continue;
    rx.push_back(qx);
    ry.push_back(qy);
  }
  // A lone point is stretched by up to a pixel per axis towards the depth, so that the sweep has a
  // segment to work with. y is subtracted, as in swept.
  if (rx.size() == 1) {
    rx.push_back(rx[0] + (ex > 0 ? 1 : ex < 0 ? -1 : 0));
    ry.push_back(ry[0] - (ey > 0 ? 1 : ey < 0 ? -1 : 0));
  }
  // The piece is cut into runs whose segments face one side of the depth:
  // each run sweeps a simple polygon (its points, then its points moved by
  // the depth, back to front); where the curve turns back against the depth
  // the runs' polygons overlap and are joined by their union.
  const auto swept = [&](size_t from, size_t to) {
    std::vector<double> run;
    for (size_t k = from; k <= to; ++k) {
      run.push_back(rx[k]);
      run.push_back(ry[k]);
    }
    for (size_t k = to + 1; k-- > from;) {
      run.push_back(rx[k] + ex);
      run.push_back(ry[k] - ey);
    }
    return run;
  };
  std::vector<double> poly;
  size_t begin = 0;
  int side = 0;
  for (size_t k = 1; k < rx.size(); ++k) {
    // The cross product of the segment with the depth vector (ex, -ey). Its sign tells which side
    // the segment faces; 0 means it runs parallel to the depth.
    const double c = (rx[k] - rx[k - 1]) * -ey - (ry[k] - ry[k - 1]) * ex;
    const int s = c > 0 ? 1 : c < 0 ? -1 : 0;
    if (s != 0 && side != 0 && s != side) {
      poly = detail::polygonUnion(poly, swept(begin, k - 1));
      // The new run starts at the point where the old one ended, so the two polygons share that
      // edge and leave no hole. Parallel segments do not change side and stay in the current run.
      begin = k - 1;
    }
    if (s != 0) side = s;
  }
  poly = detail::polygonUnion(poly, swept(begin, rx.size() - 1));
  return clipPolygon(poly);
}

}  // namespace zd
