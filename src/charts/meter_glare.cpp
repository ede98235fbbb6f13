// The angular meter's glare: a translucent white lens (or, for a negative
// span, a crescent under the rim) bounded by an arc of the dial and an arc
// of a larger circle through the same two points.
#include "charts/meter_glare.h"

#include <algorithm>
#include <cmath>

#include "charts/angular_meter_impl.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;

// A radius or ratio from the caller: MissingValue, negative or NaN is not
// given; a finite one is held to the coordinate limit.
bool givenLength(double v) { return !(v == MissingValue || !(v >= 0)); }

}  // namespace

namespace detail {

// An arc of 92 degrees takes 19 steps and 22 points, as one extra point lies a step beyond either
// end. There is at least one step, so equal angles do not divide by zero; when to is below from
// the arc runs anticlockwise.
void appendArc(DrawArea* d, std::vector<double>& list, double cx, double cy, double rho,
               double from, double to) {
  const int32_t n = std::max(1, static_cast<int32_t>(std::ceil(std::fabs(to - from) / kMeterRadiansPerDegree / 5)));
  std::vector<double> points;
  points.reserve(2 * static_cast<size_t>(n + 3));
  for (int32_t i = -1; i <= n + 1; ++i) {
    const double a = from + i * (to - from) / n;
    points.push_back(cx + std::sin(a) * rho);
    points.push_back(cy - std::cos(a) * rho);
  }
  const DoubleArray path = d->smoothPath(static_cast<int32_t>(points.size()), points.data(), true);
  list.insert(list.end(), path.data, path.data + path.len);
}

// Works relative to p1: the centre (ox, oy) is g away from p1 and lies on the line midway between
// the points. For a step of (6, 0) and g 5 that leaves (3, 4) and (3, -4); the sign test keeps (3,
// -4), above the chord since y grows downwards, and the arc spans about 74 degrees. On false the
// list is left as it was.
bool appendArcThrough(DrawArea* d, std::vector<double>& list, double x1, double y1, double x2,
                      double y2, double g) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  double ox = 0;
  double oy = 0;
  // Solving for ox divides by dx, so a chord within a millionth of upright takes the other branch,
  // which treats dx as 0.
  if (dx != 0 && std::fabs(dx) * 1000000 > std::fabs(dy)) {
    const double k = -dy / dx;
    const double m = (dx * dx + dy * dy) / (2 * dx);
    const double a = k * k + 1;
    const double disc = 4 * k * k * m * m - 4 * a * (m * m - g * g);
    // Negative when the points are more than 2 g apart; NaN fails the test too.
    if (!(disc >= 0)) return false;
    oy = (std::sqrt(disc) - 2 * k * m) / (2 * a);
    ox = k * oy + m;
    if (dy * ox - dx * oy < 0) {
      oy = (-2 * k * m - std::sqrt(disc)) / (2 * a);
      ox = k * oy + m;
    }
  } else {
    if (dy == 0) return false;
    oy = dy / 2;
    if (std::fabs(oy) > g) return false;
    ox = std::sqrt(g * g - oy * oy);
    if (dy * ox - dx * oy < 0) ox = -ox;
  }
  double t1 = std::atan2(-ox, oy);
  double t2 = std::atan2(dx - ox, oy - dy);
  // atan2 jumps at half a turn: -143 and 143 degrees are 74 apart, not 286. A whole turn added to
  // the negative one keeps appendArc on the short way.
  if (std::fabs(t2 - t1) > kPi) {
    if (t1 < 0)
      t1 += kTwoPi;
    else if (t2 < 0)
      t2 += kTwoPi;
  }
  appendArc(d, list, x1 + ox, y1 + oy, g, t1, t2);
  return true;
}

}  // namespace detail

void AngularMeterImpl::drawGlare(DrawArea* d) {
  const double limit = kCoordinateLimit;
  const double r = std::min(givenLength(glareRadius_) ? glareRadius_ : radius_ * 1.0, limit);
  if (std::isnan(glareIntensity_) || !std::isfinite(glareRotate_) || std::isnan(glareSpan_))
    return;
  // Intensity 0.25 gives alpha 191, where 255 is fully transparent; intensity 0 leaves nothing to
  // draw.
  const int32_t alpha = clampToRange(std::floor((1 - glareIntensity_) * 255 + 0.5), 0, 255);
  if (alpha == 255 || glareSpan_ == 0 || !(r > 0)) return;
  const double g = std::min(givenLength(glareCircleRadius_) ? glareCircleRadius_ : 1.5 * r, limit);
  if (!(g > 0)) return;

  const double half = std::min(std::fabs(glareSpan_), 360.0) / 2;
  const double a1 = (glareRotate_ - half) * kMeterRadiansPerDegree;
  const double a2 = (glareRotate_ + half) * kMeterRadiansPerDegree;
  const double cx = centerX_;
  const double cy = centerY_;
  const double x1 = cx + std::sin(a1) * r;
  const double y1 = cy - std::cos(a1) * r;
  const double x2 = cx + std::sin(a2) * r;
  const double y2 = cy - std::cos(a2) * r;

  std::vector<double> list;
  if (glareSpan_ > 0) {
    if (!detail::appendArcThrough(d, list, x1, y1, x2, y2, g)) return;
  } else {
    if (!detail::appendArcThrough(d, list, x2, y2, x1, y1, g)) return;
    // The points in reverse order, each keeping its x and y.
    const size_t pairs = list.size() / 2;
    // The arc was made from p2 to p1 to put its centre on the other side. Turned round it ends at
    // p2, where the dial's arc back to p1 begins, so the outline stays one closed path.
    for (size_t i = 0; i < pairs / 2; ++i) {
      std::swap(list[2 * i], list[2 * (pairs - 1 - i)]);
      std::swap(list[2 * i + 1], list[2 * (pairs - 1 - i) + 1]);
    }
  }
  detail::appendArc(d, list, cx, cy, r, a2, a1);

  const int32_t fill = static_cast<int32_t>(static_cast<uint32_t>(alpha) * 0x1000000u + 0xFFFFFFu);
  // Alpha 191 is an opacity of 64 for the fill; h is then 32 and the edge's alpha 239, an opacity
  // of 16, about a quarter of the fill's.
  const int32_t h = (255 - alpha) / 2;
  const int32_t edge =
      alpha == 254 ? static_cast<int32_t>(0xFF000000u)
                   : static_cast<int32_t>(static_cast<uint32_t>(255 - h / 2) * 0x1000000u + 0xFFFFFFu);
  d->polygonXY(static_cast<int32_t>(list.size()), list.data(), edge, fill);
}

}  // namespace zd
