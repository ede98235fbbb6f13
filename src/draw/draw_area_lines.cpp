// DrawArea - lines, polylines and polygons. Each operation checks its
// arguments, resolves its colours, drops calls that cannot show anything and
// hands the rest to the recording: as a Line record, as pending polyline
// segments, as an ExactPolygon or GouraudShadedTriangle record, or as an
// outline on the recording's path builder (one Shape record).
#include <algorithm>
#include <cmath>
#include <vector>

#include "draw/curve_flatten.h"
#include "draw/draw_area_impl.h"
#include "draw/meta_draw.h"

namespace zd {

namespace {

constexpr uint32_t kNoColor = 0xFF000000u;
// Values below this separate the items of a shape list.
constexpr int32_t kShapeMarker = -1073741822;

bool finite4(double a, double b, double c, double d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// A coordinate within a tenth of a pixel of an integer becomes that integer,
// so that rotated and scaled symbol outlines meet the pixel grid exactly.
double snapToInteger(double v) {
  const double below = std::floor(v);
  if (v - below <= 0.1) return below;
  const double above = std::ceil(v);
  if (above - v <= 0.1) return above;
  return v;
}

}  // namespace

void DrawAreaImpl::hline(int32_t x1, int32_t x2, int32_t y, int32_t color) {
  const uint32_t c = argb(static_cast<uint32_t>(color));
  if (y < clipTop_ || y > clipBottom_ || c == kNoColor) return;
  const int32_t lo = std::max(std::min(x1, x2), clipLeft_);
  const int32_t hi = std::min(std::max(x1, x2), clipRight_);
  if (lo > hi) return;
  recording_->line(c, 1, lo, y, hi, y);
}

void DrawAreaImpl::vline(int32_t y1, int32_t y2, int32_t x, int32_t color) {
  const uint32_t c = argb(static_cast<uint32_t>(color));
  if (x < clipLeft_ || x > clipRight_ || c == kNoColor) return;
  const int32_t lo = std::max(std::min(y1, y2), clipTop_);
  const int32_t hi = std::min(std::max(y1, y2), clipBottom_);
  if (lo > hi) return;
  recording_->line(c, 1, x, lo, x, hi);
}

void DrawAreaImpl::line(double x1, double y1, double x2, double y2, int32_t color, int32_t width) {
  const uint32_t c = argb(static_cast<uint32_t>(color));
  if (width <= 0 || c == kNoColor || !finite4(x1, y1, x2, y2)) return;
  width = std::min(width, std::max(width_, height_));
  // A cheap test against the area (not the clip), ignoring the width.
  const double right = width_ - 1;
  const double bottom = height_ - 1;
  if ((x1 < 0 && x2 < 0) || (x1 > right && x2 > right) || (y1 < 0 && y2 < 0) ||
      (y1 > bottom && y2 > bottom))
    return;
  recording_->line(c, width, x1, y1, x2, y2);
}

void DrawAreaImpl::endPolyline() { recording_->endPolyline(); }

void DrawAreaImpl::closePolyline(int32_t width, double x1, double y1, double x2, double y2) {
  if (!finite4(x1, y1, x2, y2)) return;
  recording_->closePolyline(width, x1, y1, x2, y2);
}

void DrawAreaImpl::polylineSegment(double x1, double y1, double x2, double y2, int32_t color,
                                   int32_t width) {
  const uint32_t c = argb(static_cast<uint32_t>(color));
  if (width <= 0 || c == kNoColor || !finite4(x1, y1, x2, y2)) return;
  recording_->polylineSegment(c, width, x1, y1, x2, y2);
}

void DrawAreaImpl::polylineRun(const double* xy, int32_t points, int32_t color, int32_t width) {
  // A metal colour is realised at every segment, as the calls would.
  if (isMetalColor(static_cast<uint32_t>(color))) {
    DrawArea::polylineRun(xy, points, color, width);
    return;
  }
  const uint32_t c = argb(static_cast<uint32_t>(color));
  if (width <= 0 || c == kNoColor) return;
  // A segment with an end that is not finite is left out: the runs of
  // finite points go to the recording whole.
  int32_t from = 0;
  for (int32_t i = 0; i <= points; ++i) {
    if (i < points && std::isfinite(xy[2 * i]) && std::isfinite(xy[2 * i + 1])) continue;
    if (i - from >= 2) recording_->polylineRun(c, width, xy + 2 * from, i - from);
    from = i + 1;
  }
}

void DrawAreaImpl::arc(int32_t cx, int32_t cy, int32_t rx, int32_t ry, double start, double end,
                       int32_t color) {
  const uint32_t c = argb(static_cast<uint32_t>(color));
  // In 64 bits: centre and radius are the caller's and may be extreme.
  const int64_t x = cx, y = cy;
  if (rx <= 0 || ry <= 0 || x + rx < 0 || y + ry < 0 || x - rx >= width_ || y - ry >= height_ ||
      c == kNoColor || !std::isfinite(start) || !std::isfinite(end))
    return;
  const double a0 = detail::normaliseAngle(start);
  const double a1 = detail::normaliseAngle(end);
  double s0, c0, s1, c1;
  detail::exactSinCos(a0, s0, c0);
  detail::exactSinCos(a1, s1, c1);
  const double sx = cx + detail::snapTiny(rx * s0), sy = cy - detail::snapTiny(ry * c0);
  const double ex = cx + detail::snapTiny(rx * s1), ey = cy - detail::snapTiny(ry * c1);
  MetaDraw::MetaShape& shape = recording_->getShape();
  shape.clearShape();
  shape.addArc2Edge(c, 0, cx, cy, rx, ry, a0, a1, sx, sy, ex, ey);
  shape.drawShape(recording_, kNoColor, 0, 0);
}

void DrawAreaImpl::rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t edgeColor,
                        int32_t fillColor, int32_t raisedEffect) {
  boxWithEffect(x1, y1, x2, y2, 0, 0, 0, 0, edgeColor, fillColor, raisedEffect);
}

void DrawAreaImpl::polygon3(const int32_t* x, const int32_t* y, int32_t count, int32_t edgeColor,
                            int32_t fillColor) {
  polygon2(IntArray(count, x), IntArray(count, y), edgeColor, fillColor);
}

void DrawAreaImpl::polygon2(IntArray x, IntArray y, int32_t edgeColor, int32_t fillColor) {
  std::vector<double> points;
  points.reserve(static_cast<size_t>(x.size()) + static_cast<size_t>(y.size()));
  points.insert(points.end(), x.begin(), x.end());
  points.insert(points.end(), y.begin(), y.end());
  polygon(DoubleArray(x.size(), points.data()), DoubleArray(y.size(), points.data() + x.size()),
          edgeColor, fillColor);
}

void DrawAreaImpl::polygon(DoubleArray x, DoubleArray y, int32_t edgeColor, int32_t fillColor) {
  const uint32_t e = argb(static_cast<uint32_t>(edgeColor));
  const uint32_t f = argb(static_cast<uint32_t>(fillColor));
  const int32_t n = std::min(x.size(), y.size());
  if (n < 3 || (e == kNoColor && f == kNoColor)) return;
  recording_->getShape().drawPolygon(recording_, e, 0, x.data, y.data, n, f);
}

void DrawAreaImpl::polygonXY(int32_t count, const double* values, int32_t edgeColor,
                             int32_t fillColor) {
  if (count < 1 || values == nullptr) return;
  const int32_t m = count / 2;
  std::vector<double> points(static_cast<size_t>(2 * m));
  for (int32_t i = 0; i < m; ++i) {
    points[static_cast<size_t>(i)] = values[2 * i];
    points[static_cast<size_t>(m + i)] = values[2 * i + 1];
  }
  polygon(DoubleArray(m, points.data()), DoubleArray(m, points.data() + m), edgeColor, fillColor);
}

void DrawAreaImpl::exactPolygon(DoubleArray x, DoubleArray y, int32_t color) {
  const uint32_t c = argb(static_cast<uint32_t>(color));
  if (c == kNoColor) return;
  recording_->exactPolygon(x, y, c);
}

void DrawAreaImpl::polyShapeEx(IntArray shape, int32_t edgeColor, int32_t fillColor, double ox,
                               double oy, double angle, double sx, double sy) {
  const uint32_t e = argb(static_cast<uint32_t>(edgeColor));
  const uint32_t f = argb(static_cast<uint32_t>(fillColor));
  if (shape.size() < 1 || (e == kNoColor && f == kNoColor)) return;
  double sinA, cosA;
  detail::exactSinCos(angle, sinA, cosA);

  MetaDraw::MetaShape& path = recording_->getShape();
  path.clearShape();
  const int32_t total = shape.size();
  int32_t start = 0;
  for (int32_t i = 0; i <= total; ++i) {
    if (i < total && shape[i] >= kShapeMarker) continue;
    const int32_t length = i - start;
    const int32_t* item = shape.data + start;
    start = i + 1;
    if (length >= 6) {
      // A closed polygon of (x, y) pairs; an odd last value is ignored.
      const int32_t pairs = length / 2;
      std::vector<double> px(static_cast<size_t>(pairs)), py(static_cast<size_t>(pairs));
      for (int32_t k = 0; k < pairs; ++k) {
        const double x = item[2 * k] * sx;
        const double y = item[2 * k + 1] * sy;
        px[static_cast<size_t>(k)] = snapToInteger(ox + cosA * x + sinA * y);
        py[static_cast<size_t>(k)] = snapToInteger(oy + sinA * x - cosA * y);
      }
      for (int32_t k = 0; k < pairs; ++k) {
        const size_t from = static_cast<size_t>(k == 0 ? pairs - 1 : k - 1);
        const size_t to = static_cast<size_t>(k);
        path.addLineEdge(e, 0, px[from], py[from], px[to], py[to]);
      }
    } else if (length >= 3) {
      // An ellipse, not rotated. The radii take the size of the scale only:
      // a negative scale flips the axis (polyShape's y) but must not turn a
      // second radius into a circle.
      const double cx = ox + item[0] * sx;
      const double cy = oy - item[1] * sy;
      const double r1 = item[2] * std::fabs(sx);
      const double q = length == 4 ? item[3] * std::fabs(sy) : item[2] * std::fabs(sx);
      const double rx = r1 > 0 ? r1 : q;
      const double ry = q > 0 ? q : rx;
      if (!(rx > 0) || !(ry > 0)) continue;  // nothing to draw
      path.addArcEdge(e, cx, cy, rx, ry, cx, cy - ry, cx, cy + ry);
      path.addArcEdge(e, cx, cy, rx, ry, cx, cy + ry, cx, cy - ry);
    }
  }
  path.drawShape(recording_, f, 0, 0);
}

void DrawAreaImpl::polyShape(IntArray shape, int32_t edgeColor, int32_t fillColor) {
  polyShapeEx(shape, edgeColor, fillColor, 0, 0, 0, 1, -1);
}

void DrawAreaImpl::shadedTriangle(int32_t color, double x0, double y0, double s0, double x1,
                                  double y1, double s1, double x2, double y2, double s2) {
  const uint32_t c = argb(static_cast<uint32_t>(color));
  if (c == kNoColor) return;
  recording_->gouraudShadedTriangle(c, x0, y0, s0, x1, y1, s1, x2, y2, s2);
}

bool DrawAreaImpl::shadedMesh(int32_t zColor, DoubleArray nodes, DoubleArray factors,
                              IntArray triangles) {
  return recording_->shadedMesh(static_cast<uint32_t>(zColor), nodes, factors, triangles);
}

void DrawAreaImpl::fillBetweenCurves(bool swap, LineObj* curveA, LineObj* curveB, int32_t c1,
                                     int32_t c2, int32_t c3, int32_t c4, int32_t xOffset,
                                     int32_t yOffset, int32_t columns, int32_t extent) {
  if (columns <= 0 || curveA == nullptr || curveB == nullptr) return;
  recording_->fillBetweenCurves(swap, curveA, curveB, static_cast<uint32_t>(c1),
                                static_cast<uint32_t>(c2), static_cast<uint32_t>(c3),
                                static_cast<uint32_t>(c4), xOffset, yOffset, columns, extent);
}

DoubleArray DrawAreaImpl::smoothPath(int32_t count, const double* values, bool newPath) {
  if (newPath) pathBuffer_.clear();
  const int32_t k = count / 2;
  if (count >= 8 && values != nullptr) {
    auto point = [values](int32_t i) { return CurveVector{values[2 * i], values[2 * i + 1]}; };
    for (int32_t j = 0; j + 3 < k; ++j) {
      const CurveVector p0 = point(j), p1 = point(j + 1), p2 = point(j + 2), p3 = point(j + 3);
      const CurveVector d{p2.x - p1.x, p2.y - p1.y};
      const double len = std::hypot(d.x, d.y);
      if (len == 0) continue;
      const CurveVector a{p1.x - p0.x, p1.y - p0.y};
      const CurveVector b{p3.x - p2.x, p3.y - p2.y};
      const double la = std::hypot(a.x, a.y);
      const double lb = std::hypot(b.x, b.y);
      const CurveVector t1{(la * d.x + len * a.x) / (len + la), (la * d.y + len * a.y) / (len + la)};
      const CurveVector t2{(lb * d.x + len * b.x) / (len + lb), (lb * d.y + len * b.y) / (len + lb)};
      flattenCurve(pathBuffer_, 10, p1, t1, t2, p2);
    }
    // The curve ends exactly at the second-to-last point. Only with points
    // of this call: a short call has no such point to end at.
    const CurveVector last = point(k - 2);
    const size_t n = pathBuffer_.size();
    if (n >= 2 && (pathBuffer_[n - 2] != last.x || pathBuffer_[n - 1] != last.y)) {
      pathBuffer_.push_back(last.x);
      pathBuffer_.push_back(last.y);
    }
  }
  if (pathBuffer_.size() < 2) return DoubleArray();
  return DoubleArray(static_cast<int32_t>(pathBuffer_.size()), pathBuffer_.data());
}

}  // namespace zd
