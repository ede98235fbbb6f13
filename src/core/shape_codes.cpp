/*
 * Turns a packed shape code into a polygon, and packs an arrow's ratios and angle into such a
 * code. shapeToPolygon has shapePoints choose by kind among fixed tables, computed outlines and
 * the arrow, then copies the points into an array for the caller. Outlines are flat lists of x, y
 * pairs around the centre (0, 500). arrowShape and arrow must agree on the bit layout, since one
 * writes the fields that the other reads.
 */
#include "core/shape_codes.h"

#include <cmath>
#include <new>
#include <numbers>
#include <vector>

namespace zd {

namespace {

using Points = std::vector<int32_t>;

// floor(v + 0.5); the inputs here are bounded by the box.
int32_t roundBox(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

const int32_t kSquare[] = {-500, 0, 500, 0, 500, 1000, -500, 1000};
const int32_t kDiamond[] = {0, 0, 500, 500, 0, 1000, -500, 500};
const int32_t kTriangleUp[] = {-500, 0, 500, 0, 0, 1000};
const int32_t kTriangleRight[] = {-500, 0, 500, 500, -500, 1000};
const int32_t kTriangleLeft[] = {-500, 500, 500, 0, 500, 1000};
const int32_t kTriangleDown[] = {0, 0, 500, 1000, -500, 1000};
const int32_t kCircle[] = {0, 500, 500, 0};
// Two equal points make a polygon without extent, which still differs from the empty result of an
// unknown kind.
const int32_t kNothing[] = {0, 500, 0, 500};

// Stars of few points are drawn from hand-tuned tables rather than computed:
// their inner radii differ from the computed stars' 375.
// clang-format off
const int32_t kStar3[] = {0, 1000, 125, 440, 500, 0, 0, 200, -500, 0, -125, 440};
const int32_t kStar4[] = {0, 1000, 125, 625, 500, 500, 125, 375, 0, 0, -125, 375, -500, 500, -125, 625};
const int32_t kStar5[] = {0, 1000, 118, 637, 500, 637, 191, 412, 309, 50,
                          0, 274, -309, 50, -191, 412, -500, 637, -118, 637};
const int32_t kStar6[] = {0, 1000, 133, 750, 500, 750, 367, 500, 500, 250, 133, 250,
                          0, 0, -133, 250, -500, 250, -367, 500, -500, 750, -133, 750};
const int32_t kStar8[] = {0, 1000, 104, 750, 354, 854, 250, 604, 500, 500, 250, 396, 354, 146, 104, 250,
                          0, 0, -104, 250, -354, 146, -250, 396, -500, 500, -250, 604, -354, 854, -104, 750};
// clang-format on

template <std::size_t N>
Points table(const int32_t (&t)[N]) {
  return Points(t, t + N);
}

// The point at an angle from the top on the circle of radius r about (0, 500).
void addCircular(Points& p, double r, double angle) {
  // Sine for x and cosine for y put angle 0 at the top and turn clockwise as the angle grows.
  p.push_back(roundBox(r * std::sin(angle)));
  p.push_back(roundBox(r * std::cos(angle)) + 500);
}

Points crossOfBars(int32_t param) {
  // Half the bar thickness, 0 to 500: param 819 gives u = 100, so the level bar runs from a = 400
  // to b = 600. At 0 the bars shrink to lines, at 4095 they fill the box.
  const int32_t u = param * 500 / 4095;
  const int32_t a = 500 - u;
  const int32_t b = 500 + u;
  return {-u, 0, u, 0, u, a, 500, a, 500, b, u, b, u, 1000, -u, 1000, -u, b, -500, b, -500, a, -u, a};
}

Points diagonalCross(int32_t param) {
  // How far each arm's end reaches along the box edges from its corner. At 0 the arms are bare
  // diagonals; at 500 the outline becomes the diamond.
  const int32_t u = param * 500 / 4095;
  // clang-format off
  return {u - 500, 0, 0, 500 - u, 500 - u, 0, 500, u, u, 500, 500, 1000 - u,
          500 - u, 1000, 0, 500 + u, u - 500, 1000, -500, 1000 - u, -u, 500, -500, u};
  // clang-format on
}

Points regularPolygon(int32_t corners, double phase) {
  Points p;
  p.reserve(2 * static_cast<std::size_t>(corners));
  const double step = 2.0 * std::numbers::pi / corners;
  // The phase is a fraction of one step: 0 puts a corner at the top, 0.5 the middle of an edge.
  for (int32_t k = 0; k < corners; ++k) addCircular(p, 500.0, step * k + phase * step);
  return p;
}

Points star(int32_t points) {
  switch (points) {
    case 3:
      return table(kStar3);
    case 4:
      return table(kStar4);
    case 5:
      return table(kStar5);
    case 6:
      return table(kStar6);
    case 8:
      return table(kStar8);
    default:
      break;
  }
  // Must come before the division by points below, which a parameter of 0 would reach.
  if (points < 3) return table(kCircle);
  Points p;
  p.reserve(4 * static_cast<std::size_t>(points));
  const double step = 2.0 * std::numbers::pi / points;
  for (int32_t k = 0; k < points; ++k) {
    // Outer and inner corners alternate half a step apart, so 7 points give 14 corners and 28
    // ints.
    addCircular(p, 500.0, step * k);
    addCircular(p, 375.0, step * k + step / 2.0);
  }
  return p;
}

// Takes the whole code, not the 12-bit parameter, because the arrow's fields lie across those
// bits.
Points arrow(int32_t code) {
  const uint32_t u = static_cast<uint32_t>(code);
  const double stemLength = static_cast<double>((u >> 8) & 0x3Fu);
  const double stemWidth = static_cast<double>((u >> 14) & 0x3Fu);
  const double headWidth = static_cast<double>((u >> 20) & 0x3Fu);
  const uint32_t angleStep = u >> 26;  // unsigned: steps 32 and up sit in the sign bit

  // h and s are half widths, s being a share of h, and top is the height where head meets stem.
  // Fields of 25, 20 and 30 for head width, stem width and stem length give h = 250, s = 100 and
  // top = 600.
  const double h = headWidth / 50.0 * 500.0;
  const double s = stemWidth / 50.0 * h;
  const double top = 1000.0 - (1.0 - stemLength / 50.0) * 1000.0;

  std::vector<double> v;
  // Without a head the stem has no width either: a nonzero stem field leaves a vertical line from
  // 0 to top, a zero one a single repeated point.
  if (h == 0.0) {
    if (stemWidth != 0.0)
      v = {0, top, 0, 0, 0, 0, 0, top};
    else
      v = {0, top, 0, top, 0, top, 0, top};
  } else if (s == 0.0) {
    v = {0, 1000, h, top, -h, top};
  } else {
    v = {0, 1000, h, top, s, top, s, 0, -s, 0, -s, top, -h, top};
  }

  if (angleStep != 0) {
    const double a = static_cast<double>(angleStep) / 60.0 * 2.0 * std::numbers::pi;
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    double largest = 0.0;
    for (std::size_t i = 0; i < v.size(); i += 2) {
      // Both coordinates are copied first, as v[i] is overwritten before the second formula needs
      // x. Step 15 is a quarter turn and takes the tip from (0, 1000) to (500, 500).
      const double x = v[i];
      const double y = v[i + 1] - 500.0;
      v[i] = x * ca + y * sa;
      v[i + 1] = y * ca - x * sa;
      largest = std::fmax(largest, std::fmax(std::fabs(v[i]), std::fabs(v[i + 1])));
    }
    // A turned arrow may reach beyond the box's corners: shrink it back in.
    const double scale = largest > 500.0 ? 500.0 / largest : 1.0;
    // Scaling happens about the centre, so the 500 is added back only afterwards. A full-width
    // head with top = 0, turned by step 10, reaches 683 and is scaled by about 0.732.
    for (std::size_t i = 0; i < v.size(); i += 2) {
      v[i] *= scale;
      v[i + 1] = v[i + 1] * scale + 500.0;
    }
  }

  Points p;
  p.reserve(v.size());
  for (double c : v) p.push_back(roundBox(c));
  return p;
}

Points shapePoints(int32_t code) {
  const int32_t param = shapeParameter(code);
  switch (shapeKind(code)) {
    case 1:
      return table(kSquare);
    case 2:
      return table(kDiamond);
    case 3:
      return table(kTriangleUp);
    case 4:
      return table(kTriangleRight);
    case 5:
      return table(kTriangleLeft);
    case 6:
      return table(kTriangleDown);
    case 7:
      return table(kCircle);
    case 8:
      return crossOfBars(param);
    case 9:
      return diagonalCross(param);
    case 10:
      return table(kNothing);
    case 11:
      if (param < 3) return table(kCircle);
      // The tables for 3 and 4 reach the box's edges, where a computed triangle would stay on the
      // circle with its lower corners at (433, 250) and (-433, 250).
      if (param == 3) return table(kTriangleUp);
      if (param == 4) return table(kDiamond);
      return regularPolygon(param, 0.0);
    case 12:
      if (param < 3) return table(kCircle);
      if (param == 3) return table(kTriangleDown);
      if (param == 4) return table(kSquare);
      return regularPolygon(param, 0.5);
    case 13:
      return star(param);
    case 18:
      return arrow(code);
    default:
      return {};
  }
}

// floor(v + 0.5) of v limited to 0..1, NaN as 0, times 50.
uint32_t ratioField(double ratio) {
  // Negated because every comparison with NaN is false, so NaN also enters this branch.
  if (!(ratio > 0.0)) ratio = 0.0;
  if (ratio > 1.0) ratio = 1.0;
  return static_cast<uint32_t>(std::floor(ratio * 50.0 + 0.5));
}

}  // namespace

int32_t arrowShape(double angle, double headWidth, double stemWidth, double stemLength) {
  double a = std::fmod(angle, 360.0);  // NaN for NaN and infinite angles
  if (!(a == a)) a = 0.0;
  // fmod keeps the sign of the angle: -90 stays -90 and becomes 270 here, which is step 45.
  if (a < 0.0) a += 360.0;
  // Angles just under 360 round up to 60, a full turn that draws like step 0.
  const uint32_t step = static_cast<uint32_t>(std::floor(a / 360.0 * 60.0 + 0.5));  // 0 to 60
  const uint32_t code = step << 26 | ratioField(headWidth) << 20 | ratioField(stemWidth) << 14 |
                        ratioField(stemLength) << 8 | static_cast<uint32_t>(kShapeArrow);
  return static_cast<int32_t>(code);
}

IntArray shapeToPolygon(int32_t code) {
  const Points p = shapePoints(code);
  if (p.empty()) return IntArray();
  // A failed allocation here gives the same empty result as a kind without a polygon.
  int32_t* out = new (std::nothrow) int32_t[p.size()];
  if (!out) return IntArray();
  for (std::size_t i = 0; i < p.size(); ++i) out[i] = p[i];
  return IntArray(static_cast<int32_t>(p.size()), out);
}

}  // namespace zd
