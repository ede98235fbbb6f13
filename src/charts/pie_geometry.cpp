// The geometry of a pie's sectors: each sector's angles from the running sum
// of the spans, the radii of the top face (flattened by the view angle, or
// round in shadow mode), the depth offset of the bottom face, per-sector
// depths, and the explosion of sectors and groups of sectors.
//
// Radii, distances and depths come from callers and may be near the int32
// limits, so every sum is taken in 64 bits (or doubles) and each pixel held
// to the coordinate limit when it is stored.
#include <algorithm>
#include <cmath>

#include "charts/pie_angles.h"
#include "charts/pie_chart_impl.h"

namespace zd {

using pie::kPi;
using pie::kTwoPi;
using pie::midAngle;
using pie::norm;
using pie::round64;
using pie::toPixel;

namespace {

// Spans are kept just short of a whole turn and just above nothing, so that
// a sector of 100 % still has distinct start and end angles and a missing or
// zero sector keeps its place.
constexpr double kLargestSpan = 6.28318530617958;
constexpr double kSmallestSpan = 1e-9;

// Moves the sector out along angle mid by distance, the vertical part scaled
// like the ellipse.
void moveOut(SectorImpl& s, double mid, double distance, double yScale) {
  s.centerX = toPixel(int64_t{s.centerX} + round64(std::sin(mid) * distance));
  s.centerY = toPixel(int64_t{s.centerY} - round64(std::cos(mid) * distance * yScale));
}

}  // namespace

void PieChartImpl::layoutSectors() {
  const PieSettings& p = settings_;
  const double a0 = std::fabs(p.startAngle * kPi / 180);
  const bool clockwise = p.startAngle >= 0;
  const double radius = std::min<double>(p.radius, kCoordinateLimit);
  const double inner = std::min<double>(p.innerRadius, kCoordinateLimit);

  double theta = kPi;
  int32_t rx = static_cast<int32_t>(radius);
  int32_t ry = rx;
  int32_t innerRx = static_cast<int32_t>(inner);
  int32_t innerRy = innerRx;
  if (p.shadowMode) {
    theta = p.angle3D * kPi / 180;
  } else {
    const double k = std::fabs(std::cos(p.angle3D * kPi / 180));
    ry = static_cast<int32_t>(std::trunc(radius * k));
    innerRy = static_cast<int32_t>(std::trunc(inner * k));
  }
  frontDirection_ = theta;
  const double sinTheta = std::sin(theta);
  const double cosTheta = std::cos(theta);
  const int64_t dx = round64(p.depth * sinTheta);
  const int64_t dy = round64(p.depth * cosTheta);
  const int32_t quarter = rx / 4;
  const double yScale = rx != 0 ? static_cast<double>(ry) / rx : 1.0;

  double c = 0;
  const int32_t n = sectorCount();
  for (int32_t i = 0; i < n; ++i) {
    SectorImpl& s = sectorAt(i);
    const double span = std::clamp(s.fraction * kTwoPi, kSmallestSpan, kLargestSpan);
    const double e = c + span;
    int64_t ox = 0;
    int64_t oy = 0;
    if (static_cast<size_t>(i) < p.sectorDepths.size()) {
      const double d = p.sectorDepths[static_cast<size_t>(i)];
      ox = round64(sinTheta * d);
      oy = round64(cosTheta * d);
    }
    if (clockwise) {
      s.startAngle = norm(c + a0);
      s.endAngle = norm(e + a0);
    } else {
      s.startAngle = norm(-e - a0);
      s.endAngle = norm(-c - a0);
    }
    s.centerX = toPixel(int64_t{p.centerX} - ox);
    s.centerY = toPixel(int64_t{p.centerY} + oy);
    s.rx = rx;
    s.ry = ry;
    s.innerRx = innerRx;
    s.innerRy = innerRy;
    s.depthX = toPixel(ox + dx);
    s.depthY = toPixel(oy + dy);
    const double mid = s.midAngle();
    const int32_t own = s.explode == -1 ? quarter : s.explode;
    if (own > 0) {
      s.centerX = toPixel(int64_t{s.centerX} + round64(std::sin(mid) * own));
      const double down = rx != 0 ? std::cos(mid) * own * ry / rx : std::cos(mid) * own;
      s.centerY = toPixel(int64_t{p.centerY} + oy - round64(down));
    }
    c = e;
  }

  for (const PieSettings::ExplodeGroup& g : p.explodeGroups) {
    const int32_t distance = g.distance == -1 ? quarter : g.distance;
    if (distance <= 0 || n == 0) continue;
    if (g.first == -1 && g.last == -1) {
      for (int32_t i = 0; i < n; ++i) {
        SectorImpl& s = sectorAt(i);
        moveOut(s, s.midAngle(), distance, yScale);
      }
      continue;
    }
    int32_t first = std::clamp(g.first, 0, n - 1);
    int32_t last = std::clamp(g.last, 0, n - 1);
    // Groups that would be the whole pie stay where they are.
    if ((first == 0 && last == n - 1) || first - last == 1) continue;
    const double a = clockwise ? sectorAt(first).startAngle : sectorAt(last).startAngle;
    const double b = clockwise ? sectorAt(last).endAngle : sectorAt(first).endAngle;
    const double mid = midAngle(a, b);
    const int64_t ddx = round64(std::sin(mid) * distance);
    const int64_t ddy = round64(std::cos(mid) * distance * yScale);
    const int64_t end = first > last ? int64_t{last} + n : last;
    for (int64_t j = first; j <= end; ++j) {
      SectorImpl& s = sectorAt(static_cast<int32_t>(j % n));
      s.centerX = toPixel(int64_t{s.centerX} + ddx);
      s.centerY = toPixel(int64_t{s.centerY} - ddy);
    }
  }
}

}  // namespace zd
