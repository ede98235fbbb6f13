// The polar spline layers and the sampling of their cardinal spline.
//
// A segment from P1 to P2 with neighbours P0 and P3 is the cubic
// C(t) = ((A t + B) t + C1) t + D whose rows, for s = (1 - tension) / 2,
// are (-s, 2 - s, s - 2, s), (2s, s - 3, 3 - 2s, -s), (-s, 0, s, 0) and
// (0, 1, 0, 0) applied to (P0, P1, P2, P3). The same curve as a Bezier
// segment has the control points P1, P1 + s (P2 - P0) / 3, P2 - s (P3 - P1)
// / 3 and P2; it lies inside their hull, which is what the clipping reads:
// a piece whose hull misses the visible box is passed over with no interior
// point, so that a point far outside a fixed radial scale costs a handful of
// points instead of one every 2 pixels of its distance.
#include "charts/polar_spline_layers.h"

#include <algorithm>
#include <cmath>

#include "charts/polar_chart.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

// Control points are held here, so that a huge tension cannot make the
// curve's coefficients overflow.
constexpr double kMaxControl = 4.0 * kCoordinateLimit;
// Halvings of a piece that straddles the clip box; 2^-48 of any segment the
// library can hold is far below a pixel.
constexpr int kMaxDepth = 48;
// The visible box reaches this far beyond the surface and the plot circle.
constexpr double kClipMargin = 16;

struct Bezier {
  double x[4];
  double y[4];
};

double held(double v) { return std::clamp(v, -kMaxControl, kMaxControl); }

bool hullMisses(const Bezier& b, const SplineClip& c) {
  const double x0 = std::min({b.x[0], b.x[1], b.x[2], b.x[3]});
  const double x1 = std::max({b.x[0], b.x[1], b.x[2], b.x[3]});
  const double y0 = std::min({b.y[0], b.y[1], b.y[2], b.y[3]});
  const double y1 = std::max({b.y[0], b.y[1], b.y[2], b.y[3]});
  return x1 < c.left || x0 > c.right || y1 < c.top || y0 > c.bottom;
}

bool hullInside(const Bezier& b, const SplineClip& c) {
  for (int i = 0; i < 4; ++i)
    if (b.x[i] < c.left || b.x[i] > c.right || b.y[i] < c.top || b.y[i] > c.bottom) return false;
  return true;
}

void split(const Bezier& b, Bezier& lo, Bezier& hi) {
  auto halve = [](const double* p, double* l, double* h) {
    const double p01 = (p[0] + p[1]) / 2, p12 = (p[1] + p[2]) / 2, p23 = (p[2] + p[3]) / 2;
    const double a = (p01 + p12) / 2, c = (p12 + p23) / 2, m = (a + c) / 2;
    l[0] = p[0], l[1] = p01, l[2] = a, l[3] = m;
    h[0] = m, h[1] = c, h[2] = p23, h[3] = p[3];
  };
  halve(b.x, lo.x, hi.x);
  halve(b.y, lo.y, hi.y);
}

// The interior sample points of a piece by the segment rule (one about
// every 2 pixels of its larger extent), then its end point.
void samplePiece(SplineSink& list, const Bezier& b, bool gap) {
  const double extent = std::max(std::fabs(b.x[0] - b.x[3]), std::fabs(b.y[0] - b.y[3]));
  const double q = std::ceil(extent * 0.5);
  // Polynomial form of each coordinate.
  auto poly = [](const double* p, double* k) {
    k[0] = -p[0] + 3 * p[1] - 3 * p[2] + p[3];
    k[1] = 3 * p[0] - 6 * p[1] + 3 * p[2];
    k[2] = 3 * (p[1] - p[0]);
    k[3] = p[0];
  };
  double kx[4];
  double ky[4];
  poly(b.x, kx);
  poly(b.y, ky);
  if (q >= 2) {
    const auto n = static_cast<int64_t>(q);
    for (int64_t j = 1; j < n; ++j) {
      const double t = static_cast<double>(j) / q;
      list.push(((kx[0] * t + kx[1]) * t + kx[2]) * t + kx[3],
                ((ky[0] * t + ky[1]) * t + ky[2]) * t + ky[3], gap);
    }
  }
  list.push(b.x[3], b.y[3], gap);
}

void appendPieces(SplineSink& list, const Bezier& b, bool gap,
                  const SplineClip& clip, int depth) {
  if (hullMisses(b, clip)) {
    list.push(b.x[3], b.y[3], gap);
    return;
  }
  if (hullInside(b, clip) || depth >= kMaxDepth) {
    samplePiece(list, b, gap);
    return;
  }
  Bezier lo;
  Bezier hi;
  split(b, lo, hi);
  appendPieces(list, lo, gap, clip, depth + 1);
  appendPieces(list, hi, gap, clip, depth + 1);
}

SplinePoint pointAt(const PolarLayerImpl& layer, int32_t k) {
  const int32_t m = layer.pointCount();
  const auto i = static_cast<size_t>(((k % m) + m) % m);
  return {layer.pointX()[i], layer.pointY()[i], false};
}

}  // namespace

void appendSplineSegment(SplineSink& list, double tension, bool gap, const SplinePoint& p0,
                         const SplinePoint& p1, const SplinePoint& p2, const SplinePoint& p3,
                         const SplineClip& clip) {
  list.push(p1.x, p1.y, gap);
  const double s = (1 - tension) / 2;
  Bezier b;
  b.x[0] = p1.x;
  b.y[0] = p1.y;
  b.x[1] = held(p1.x + s * (p2.x - p0.x) / 3);
  b.y[1] = held(p1.y + s * (p2.y - p0.y) / 3);
  b.x[2] = held(p2.x - s * (p3.x - p1.x) / 3);
  b.y[2] = held(p2.y - s * (p3.y - p1.y) / 3);
  b.x[3] = p2.x;
  b.y[3] = p2.y;
  const size_t start = list.size();
  appendPieces(list, b, gap, clip, 0);
  // The segment's end point is the next segment's start.
  if (list.size() > start) list.pop();
}

void PolarSplineBuilder::storeTension(double tension) {
  if (std::isfinite(tension)) tension_ = tension;
}

SplineClip PolarSplineBuilder::clipFor(PolarLayerImpl& layer) {
  PolarChart* chart = layer.chart();
  const double cx = chart->getCenterX();
  const double cy = chart->getCenterY();
  const double r = chart->getRadius();
  const double w = layer.drawArea()->getWidth();
  const double h = layer.drawArea()->getHeight();
  return {std::min(0.0, cx - r) - kClipMargin, std::min(0.0, cy - r) - kClipMargin,
          std::max(w, cx + r) + kClipMargin, std::max(h, cy + r) + kClipMargin};
}

void PolarSplineBuilder::buildSplinePoints(PolarLayerImpl& layer, SplineSink& list,
                                           const SplineClip& clip) const {
  const int32_t m = layer.pointCount();
  const std::vector<int32_t>& idx = layer.pointIndex();
  for (int32_t k = 0; k + 1 < m; ++k) {
    const bool gap = idx[static_cast<size_t>(k + 1)] != idx[static_cast<size_t>(k)] + 1;
    appendSplineSegment(list, tension_, gap, pointAt(layer, k - 1), pointAt(layer, k),
                        pointAt(layer, k + 1), pointAt(layer, k + 2), clip);
  }
}

void PolarSplineBuilder::appendClosingSegment(PolarLayerImpl& layer, SplineSink& list, bool gap,
                                              const SplineClip& clip) const {
  const int32_t m = layer.pointCount();
  appendSplineSegment(list, tension_, gap, pointAt(layer, m - 2), pointAt(layer, m - 1),
                      pointAt(layer, 0), pointAt(layer, 1), clip);
}

void PolarSplineLineLayerImpl::drawDataShape() {
  points_.clear();
  const int32_t m = pointCount();
  if (m < 3) return;
  const SplineClip clip = clipFor(*this);
  SplineSink sink(points_);
  buildSplinePoints(*this, sink, clip);
  if (closeLoop_) {
    appendClosingSegment(*this, sink, !closesNormally(), clip);
    points_.push_back(pointAt(*this, 0));
  } else {
    points_.push_back(pointAt(*this, m - 1));
  }
  drawArea_->endPolyline();
  for (size_t k = 0; k + 1 < points_.size(); ++k) {
    const SplinePoint& a = points_[k];
    const SplinePoint& b = points_[k + 1];
    drawArea_->polylineSegment(a.x, a.y, b.x, b.y, a.gap ? gapColor_ : color_,
                               a.gap ? gapWidth_ : lineWidth_);
  }
  drawArea_->endPolyline();
}

void PolarSplineAreaLayerImpl::drawDataShape() {
  pointCount_ = 0;
  if (pointCount() < 3) return;
  const SplineClip clip = clipFor(*this);
  std::vector<double> xs;
  std::vector<double> ys;
  SplineSink sink(xs, ys);
  buildSplinePoints(*this, sink, clip);
  appendClosingSegment(*this, sink, false, clip);
  pointCount_ = xs.size();
  drawArea_->polygon(DoubleArray(static_cast<int32_t>(xs.size()), xs.data()),
                     DoubleArray(static_cast<int32_t>(ys.size()), ys.data()), borderColor_,
                     color_);
}

// A painting to come leaves no sampled points behind.
void PolarSplineLineLayerImpl::undoDrawing(int32_t borderColor, bool layoutPending,
                                           bool paintPending) noexcept {
  PolarLayerImpl::undoDrawing(borderColor, layoutPending, paintPending);
  if (paintPending) points_.clear();
}

void PolarSplineAreaLayerImpl::undoDrawing(int32_t borderColor, bool layoutPending,
                                           bool paintPending) noexcept {
  PolarLayerImpl::undoDrawing(borderColor, layoutPending, paintPending);
  if (paintPending) pointCount_ = 0;
}

}  // namespace zd
