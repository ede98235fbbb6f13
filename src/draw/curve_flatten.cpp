#include "draw/curve_flatten.h"

#include <cmath>
#include <numbers>

namespace zd {

namespace {

// A part whose tangents differ from its chord by this much in squared
// pixels, per axis, is drawn as its chord.
constexpr double kFlatness = 2.0;

double square(double v) { return v * v; }

struct UnitPoint {
  double s = 0;  // sine: across
  double c = 0;  // cosine: up
};

// Sine and cosine of an angle in degrees, exact at multiples of 90 degrees so
// that arcs meeting there share their end points bit for bit.
UnitPoint unitPoint(double degrees) {
  const double reduced = std::fmod(degrees, 360.0);
  if (std::fmod(reduced, 90.0) == 0.0) {
    int quadrant = static_cast<int>(std::floor(reduced / 90.0 + 0.5));
    if (quadrant < 0) quadrant += 4;
    static constexpr UnitPoint kQuadrants[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    return kQuadrants[quadrant & 3];
  }
  const double radians = reduced * std::numbers::pi / 180.0;
  return {std::sin(radians), std::cos(radians)};
}

// Products this close to 0 are 0, so that nearly vertical or horizontal end
// points do not wobble by a rounding error.
double snapToZero(double v) { return std::fabs(v) < 0.01 ? 0.0 : v; }

}  // namespace

void flattenCurve(std::vector<double>& points, int32_t depth, CurveVector a, CurveVector b, CurveVector c,
                  CurveVector d) {
  if (depth <= 0) return;
  for (;;) {
    const CurveVector e{d.x - a.x, d.y - a.y};
    const double bend =
        std::fmax(square(e.x - b.x), square(e.x - c.x)) + std::fmax(square(e.y - b.y), square(e.y - c.y));
    if (bend <= kFlatness) {
      points.push_back(a.x);
      points.push_back(a.y);
      return;
    }
    // Split at the middle; each half's outer tangents are half the whole's.
    const CurveVector m{(4.0 * (a.x + d.x) + (b.x - c.x)) / 8.0, (4.0 * (a.y + d.y) + (b.y - c.y)) / 8.0};
    const CurveVector t{(6.0 * e.x - b.x - c.x) / 8.0, (6.0 * e.y - b.y - c.y) / 8.0};
    flattenCurve(points, depth - 1, a, {b.x / 2.0, b.y / 2.0}, t, m);
    a = m;
    b = t;
    c = {c.x / 2.0, c.y / 2.0};
    if (--depth < 1) return;
  }
}

void addArcEdges(MetaDraw::MetaShape& shape, int32_t cx, int32_t cy, int32_t r, uint32_t colour,
                 double startAngle, double endAngle) {
  if (r <= 0 || !std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
  const double radius = r;
  const UnitPoint u1 = unitPoint(startAngle);
  const UnitPoint u2 = unitPoint(endAngle);
  const double s1 = snapToZero(u1.s * radius);
  const double s2 = snapToZero(u2.s * radius);
  const double c1 = snapToZero(u1.c * radius);
  double c2 = snapToZero(u2.c * radius);
  // End points at the same height must be at exactly the same height, or the
  // chord leaves a hairline slant.
  if (std::fabs(c1 - c2) < 0.001) c2 = c1;

  const double x = cx;
  const double y = cy;
  const double x1 = x + s1;
  const double y1 = y - c1;
  const double x2 = x + s2;
  const double y2 = y - c2;
  shape.addArc2Edge(colour, 0, x, y, radius, radius, startAngle, endAngle, x1, y1, x2, y2);
  shape.addLineEdge(colour, 1, x2, y2, x1, y1);
}

void addArcEdges(MetaDraw& recording, int32_t cx, int32_t cy, int32_t r, uint32_t colour, double startAngle,
                 double endAngle) {
  addArcEdges(recording.getShape(), cx, cy, r, colour, startAngle, endAngle);
}

}  // namespace zd
