// Contour labels: the straight pieces of each polyline, the label search
// along a piece, the overlap test, and the drawing of the line with its
// gaps and of the turned label stamps.
#include "threed/contour_label.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "chart/text_box.h"
#include "core/reduce_polyline.h"
#include "draw/draw_area.h"
#include "threed/contour_tracer.h"

namespace zd {

namespace {

// The line turns sharply where the signed squared cosine of the angle
// between its two neighbours' directions exceeds this (about 105 degrees).
constexpr double kSharpTurn = -0.067;
constexpr double kPi = 3.14159265358979323846;
// A gap larger than any plot: a caller's huge spacing cannot overflow the
// arithmetic along a line.
constexpr double kLargestSpacing = 1e7;

// sin and cos of degrees, exact at multiples of 90.
void sinCos(double degrees, double& s, double& c) {
  // Whole quarter turns go through the tables: -90 gives q = -1, then k = 3, so sin is -1 and cos
  // 0.
  const double q = degrees / 90;
  if (q == std::floor(q)) {
    const auto k = static_cast<int64_t>(std::fmod(std::fmod(q, 4) + 4, 4));
    static constexpr double kSin[4] = {0, 1, 0, -1};
    static constexpr double kCos[4] = {1, 0, -1, 0};
    s = kSin[k];
    c = kCos[k];
    return;
  }
  s = std::sin(degrees * kPi / 180);
  c = std::cos(degrees * kPi / 180);
}

double toTurn(double degrees) {
  double r = std::fmod(degrees, 360);
  if (r < 0) r += 360;
  return r;
}

struct Rect {
  double x0, y0, x1, y1;
};

// One polyline's points and lengths and the search state of one piece.
class Piece {
 public:
  // Keeps only pointers and a reference, so the arrays must outlive the piece; s[k] is the length
  // from point 0 to point k.
  Piece(const double* x, const double* y, int32_t n, const std::vector<double>& s)
      : x_(x), y_(y), n_(n), s_(s) {}

  // First and last point of the piece; they limit advance. A parameter counts along the whole
  // polyline: 2.25 is a quarter of the way from point 2 to point 3.
  int32_t a = 0, b = 0;

  [[nodiscard]] double px(double t) const { return at(x_, t); }
  [[nodiscard]] double py(double t) const { return at(y_, t); }
  [[nodiscard]] double length(double t) const {
    const auto k = static_cast<int32_t>(std::floor(t));
    if (k >= n_ - 1) return s_[static_cast<size_t>(n_ - 1)];
    const double f = t - k;
    const auto i = static_cast<size_t>(k);
    return s_[i] + f * (s_[i + 1] - s_[i]);
  }
  [[nodiscard]] double sAt(int32_t k) const { return s_[static_cast<size_t>(k)]; }
  [[nodiscard]] double xAt(int32_t k) const { return x_[k]; }
  [[nodiscard]] double yAt(int32_t k) const { return y_[k]; }

  // The parameter d further along the line (back for d < 0); false when
  // t lies outside the piece or the piece ends first.
  [[nodiscard]] bool advance(double t, double d, double& out) const {
    if (!(t == t)) return false;
    const double f = std::floor(t);
    if (f < a || f > b) return false;
    if (d == 0) {
      out = t;
      return true;
    }
    const double target = length(t) + d;
    if (!(target >= sAt(a)) || target > sAt(b)) return false;
    // With lengths 0, 10, 30 and t = 0.5, a step of 15 aims at 20: k moves from 0 to 1 and the
    // result is 1 + (20 - 10) / 20 = 1.5.
    auto k = static_cast<int32_t>(f);
    if (d < 0)
      while (k > a && sAt(k) > target) --k;
    while (k < b && sAt(k + 1) < target) ++k;
    if (k >= b) {
      out = b;
      return true;
    }
    const double seg = sAt(k + 1) - sAt(k);
    out = seg > 0 ? k + std::min(1.0, std::max(0.0, (target - sAt(k)) / seg)) : k;
    return true;
  }

 private:
  [[nodiscard]] double at(const double* v, double t) const {
    const auto k = static_cast<int32_t>(std::floor(t));
    if (k >= n_ - 1) return v[n_ - 1];
    return v[k] + (t - k) * (v[k + 1] - v[k]);
  }

  const double* x_;
  const double* y_;
  int32_t n_;
  const std::vector<double>& s_;
};

struct Search {
  double width = 0, height = 0;  // label size
  double straightness = 1;
  Rect bounds{};
  const ContourLabelList* placed = nullptr;
};

// Needs cx, cy and angle set. The corners run round the box, so 0-1 and 1-2 are adjacent sides;
// the overlap test relies on this order.
void makeBox(ContourLabel& l, double w, double h) {
  const double a = w / 2;
  const double b = h / 2;
  double s = 0;
  double c = 1;
  sinCos(-l.angle, s, c);
  const double dx[4] = {a * c + b * s, -a * c + b * s, -a * c - b * s, a * c - b * s};
  const double dy[4] = {-a * s + b * c, a * s + b * c, a * s - b * c, -a * s - b * c};
  l.minX = l.minY = 1e300;
  l.maxX = l.maxY = -1e300;
  for (int k = 0; k < 4; ++k) {
    l.corners[2 * k] = l.cx + dx[k];
    l.corners[2 * k + 1] = l.cy + dy[k];
    l.minX = std::min(l.minX, l.corners[2 * k]);
    l.maxX = std::max(l.maxX, l.corners[2 * k]);
    l.minY = std::min(l.minY, l.corners[2 * k + 1]);
    l.maxY = std::max(l.maxY, l.corners[2 * k + 1]);
  }
}

// A label whose text fits on a straight chord from t, bounded by tMax.
bool searchLabel(const Piece& p, const Search& q, double t, double tMax, ContourLabel& out) {
  // Each start t gets an end u at the straight distance reach; the line between must stay near the
  // chord and the box must be free. A bend moves the start to the next point, a blocked box moves
  // it on by a label width. out is written only on success.
  const double reach = std::max(q.width + 1, 1.0);
  const double reach2 = reach * reach;
  const double tol2 = q.straightness * q.straightness;
  while (t == t && t >= p.a && t < tMax) {
    const auto k = static_cast<int32_t>(std::floor(t));
    if (k + 1 > p.b) return false;
    const double x0 = p.px(t);
    const double y0 = p.py(t);
    // The end u: where the straight distance from point(t) reaches the label.
    double u = -1;
    const double ex = p.xAt(k + 1) - x0;
    const double ey = p.yAt(k + 1) - y0;
    // The current segment is long enough by itself: with length 50, reach 21 and t = 2.2 the end
    // is 2.2 + 21 / 50 = 2.62.
    if (ex * ex + ey * ey >= reach2) {
      const double seg = p.sAt(k + 1) - p.sAt(k);
      u = seg > 0 ? std::min(t + reach / seg, k + 1.0) : k + 1.0;
    } else {
      for (int32_t m = k + 1; m + 1 <= p.b; ++m) {
        const double fx = p.xAt(m + 1) - x0;
        const double fy = p.yAt(m + 1) - y0;
        if (fx * fx + fy * fy < reach2) continue;
        // Where segment m crosses the circle of radius reach round point(t).
        const double gx = p.xAt(m) - x0;
        const double gy = p.yAt(m) - y0;
        const double hx = p.xAt(m + 1) - p.xAt(m);
        const double hy = p.yAt(m + 1) - p.yAt(m);
        // Solves |g + tau h| = reach. Point m lies inside the circle, so qc is negative and the
        // larger root is the way out: g = (3, 0), h = (10, 0) and reach 8 give 100, 30 and -55,
        // hence tau = (-30 + 80) / 100 = 0.5.
        const double qa = hx * hx + hy * hy;
        const double qb = hx * gx + hy * gy;
        const double qc = gx * gx + gy * gy - reach2;
        const double disc = std::max(0.0, qb * qb - qa * qc);
        const double tau = qa > 0 ? (-qb + std::sqrt(disc)) / qa : 0;
        u = m + std::min(1.0, std::max(0.0, tau));
        break;
      }
    }
    if (u < 0) return false;
    const double x1 = p.px(u);
    const double y1 = p.py(u);
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double d2 = dx * dx + dy * dy;
    bool straight = true;
    for (auto j = k + 1; j < std::ceil(u); ++j) {
      const double wx = p.xAt(j) - x0;
      const double wy = p.yAt(j) - y0;
      const double cross = dx * wy - dy * wx;
      const double dot = dx * wx + dy * wy;
      // cross squared over d2 is the squared distance from the chord, compared here without a
      // division. The dot tests reject a line that runs back behind the start or beyond the end.
      if (cross * cross > tol2 * d2 || !(dot > 0) || dot > d2) {
        straight = false;
        break;
      }
    }
    // A chord along the plot's edge would put the label across it.
    if (straight && dy == 0 && (y0 <= q.bounds.y0 || y0 >= q.bounds.y1)) straight = false;
    if (straight && dx == 0 && (x0 <= q.bounds.x0 || x0 >= q.bounds.x1)) straight = false;
    if (!straight) {
      t = k + 1.0;
      continue;
    }
    ContourLabel l;
    l.start = t;
    l.end = u;
    double angle = toTurn(std::atan2(dy, dx) * 180 / kPi);
    // Text heading left would stand on its head, so it is turned by half: 150 becomes 330.
    // Vertical chords at 90 and 270 stay as they are.
    if (angle > 90 && angle < 270) angle = toTurn(angle + 180);
    l.angle = angle;
    l.cx = (x0 + x1) / 2;
    l.cy = (y0 + y1) / 2;
    makeBox(l, q.width, q.height);
    bool free = l.minX >= q.bounds.x0 && l.maxX <= q.bounds.x1 && l.minY >= q.bounds.y0 &&
                l.maxY <= q.bounds.y1;
    for (size_t i = 0; free && i < q.placed->size(); ++i)
      free = !contourLabelsOverlap(l, (*q.placed)[i]);
    if (free) {
      out = l;
      return true;
    }
    double next = 0;
    if (!p.advance(t, std::max(q.width, 1.0), next) || !(next > t)) return false;
    t = next;
  }
  return false;
}

// Segments of the line from parameter t0 to t1.
void drawRange(DrawArea* d, const Piece& p, double t0, double t1, int32_t color, int32_t width) {
  // An empty range draws nothing. For t0 = 1.4 and t1 = 3 the loop draws up to point 2 and the
  // last call from there to point 3.
  if (!(t1 > t0)) return;
  double x = p.px(t0);
  double y = p.py(t0);
  for (auto k = static_cast<int32_t>(std::floor(t0)) + 1; k < t1; ++k) {
    d->polylineSegment(x, y, p.xAt(k), p.yAt(k), color, width);
    x = p.xAt(k);
    y = p.yAt(k);
  }
  d->polylineSegment(x, y, p.px(t1), p.py(t1), color, width);
}

// Both vectors point away from the corner, so a straight line gives -1 and a right angle 0.
// Multiplying by the absolute value keeps the sign that squaring would lose. A zero vector, from a
// repeated point, counts as no turn.
bool sharpTurn(double ux, double uy, double vx, double vy) {
  const double nn = (ux * ux + uy * uy) * (vx * vx + vy * vy);
  if (nn == 0) return false;
  const double uv = ux * vx + uy * vy;
  return uv * std::fabs(uv) / nn > kSharpTurn;
}

}  // namespace

// Separating axis test: two rectangles are apart exactly when their projections onto the normal of
// some side are apart, and two adjacent sides cover both directions of a box. The normals need no
// unit length, as only the order of the values counts. Touching boxes overlap.
bool contourLabelsOverlap(const ContourLabel& a, const ContourLabel& b) {
  if (a.minX > b.maxX || b.minX > a.maxX || a.minY > b.maxY || b.minY > a.maxY) return false;
  for (const ContourLabel* box : {&a, &b}) {
    for (int e = 0; e < 2; ++e) {
      // Sides 0-1 and 1-2 of the box.
      const double ex = box->corners[2 * (e + 1)] - box->corners[2 * e];
      const double ey = box->corners[2 * (e + 1) + 1] - box->corners[2 * e + 1];
      if (ex == 0 && ey == 0) continue;
      const double nx = -ey;
      const double ny = ex;
      double lo[2] = {1e300, 1e300};
      double hi[2] = {-1e300, -1e300};
      const ContourLabel* both[2] = {&a, &b};
      for (int w = 0; w < 2; ++w)
        for (int k = 0; k < 4; ++k) {
          const double v = both[w]->corners[2 * k] * nx + both[w]->corners[2 * k + 1] * ny;
          lo[w] = std::min(lo[w], v);
          hi[w] = std::max(hi[w], v);
        }
      if (hi[0] < lo[1] || hi[1] < lo[0]) return false;
    }
  }
  return true;
}

// Each traced line is unpacked, thinned, split at sharp corners, given labels piece by piece,
// drawn around them and then stamped. Labels are appended to the caller's list, and entries
// already in it are avoided too.
void placeContourLabels(ContourTracer& tracer, ContourLabelList& labels, DrawArea* d,
                        int32_t left, int32_t top, int32_t width, int32_t height,
                        double tolerance, double spacing, bool swap, int32_t color,
                        int32_t lineWidth, TextBox* box, int32_t minLength) {
  if (!d || !box) return;
  const double W = box->getWidth();
  const double H = box->getHeight();
  const double fontSize = box->getFontSize();
  spacing = std::min(std::max(spacing, 0.0), kLargestSpacing);
  Search q;
  q.width = W;
  q.height = H;
  q.straightness = std::max(0.25 * fontSize, 1.0);
  q.placed = &labels;
  // The rectangle in drawn coordinates: exchanged with the points.
  q.bounds = swap ? Rect{double(top), double(left), double(top) + height, double(left) + width}
                  : Rect{double(left), double(top), double(left) + width, double(top) + height};
  const double M = minLength < 0 ? 3 * W : minLength;

  std::vector<double>& work = tracer.workBuffer();
  std::vector<double> s;
  for (const ContourPolyline* line : tracer.lines()) {
    const int32_t count = line->count();
    if (count < 2) continue;
    const auto size = static_cast<size_t>(count);
    if (work.size() < 4 * size) work.resize(4 * size);
    double* xs = work.data();
    double* ys = work.data() + size;
    for (int32_t k = 0; k < count; ++k) {
      const double x = ContourTracer::unpackX(line->at(k)) + left;
      const double y = ContourTracer::unpackY(line->at(k)) + top;
      xs[k] = swap ? y : x;
      ys[k] = swap ? x : y;
    }
    int32_t n = count;
    if (tolerance > 0) n = reducePolyline(xs, ys, 0, count - 1, tolerance);
    if (n < 2) continue;

    const bool closed = n >= 4 && xs[0] == xs[n - 1] && ys[0] == ys[n - 1];
    bool ring = closed && !sharpTurn(xs[n - 2] - xs[0], ys[n - 2] - ys[0], xs[1] - xs[0],
                                     ys[1] - ys[0]);
    std::vector<int32_t> breaks{0};
    if (W >= 1 && n >= 3) {
      for (int32_t k = 1; k <= n - 2; ++k) {
        if (!sharpTurn(xs[k - 1] - xs[k], ys[k - 1] - ys[k], xs[k + 1] - xs[k],
                       ys[k + 1] - ys[k]))
          continue;
        if (ring) {
          // The ring starts over at its first sharp corner.
          double* tx = work.data() + 2 * size;
          double* ty = work.data() + 3 * size;
          int32_t m = 0;
          // Copies k to n - 1, then 1 to k; point 0 is left out because it equals point n - 1. For
          // n = 5 and k = 2 that is 2, 3, 4, 1, 2.
          for (int32_t i = k; i < n; ++i, ++m) {
            tx[m] = xs[i];
            ty[m] = ys[i];
          }
          for (int32_t i = 1; i <= k; ++i, ++m) {
            tx[m] = xs[i];
            ty[m] = ys[i];
          }
          xs = tx;
          ys = ty;
          ring = false;
          // The scan restarts at point 1 of the turned copy. With ring now false, this happens at
          // most once per line.
          k = 0;
          continue;
        }
        breaks.push_back(k);
      }
    }
    breaks.push_back(n - 1);
    s.assign(static_cast<size_t>(n), 0.0);
    for (int32_t k = 1; k < n; ++k)
      s[static_cast<size_t>(k)] =
          s[static_cast<size_t>(k) - 1] + std::hypot(xs[k] - xs[k - 1], ys[k] - ys[k - 1]);

    Piece p(xs, ys, n, s);
    const size_t firstLabel = labels.size();
    if (W >= 1) {
      for (size_t bi = 0; bi + 1 < breaks.size(); ++bi) {
        p.a = breaks[bi];
        p.b = breaks[bi + 1];
        const double P = p.sAt(p.b) - p.sAt(p.a);
        if (P < W || P < M) continue;
        const double count2 = P / (W + spacing);
        double gap = spacing;
        double first = 0;
        // Whole labels are spread evenly round the ring: P = 600, W = 40 and spacing 100 give
        // 4.29, so m = 4, gap = 600 / 4 - 40 = 110 and first = 55.
        if (ring) {
          const double m = std::floor(count2);
          if (m > 0) {
            gap = P / m - W;
            first = gap / 2;
          } else {
            first = std::max((spacing - W) / 2, W / 2);
          }
        } else {
          // Here the count is rounded: P = 200, W = 40 and spacing 100 give 1.43, so m = 1 and
          // first = (200 - 40) / 2 = 80, which centres the label.
          const double m = std::floor(count2 + 0.5);
          first = m > 0 ? (P - (m - 1) * spacing - W) / 2 : std::max((spacing - W) / 2, W / 2);
        }
        const size_t before = labels.size();
        double t = 0;
        ContourLabel l;
        bool ok = p.advance(p.a, first, t);
        while (ok && searchLabel(p, q, t, p.b, l)) {
          labels.push_back(l);
          ok = p.advance(l.end, gap, t);
        }
        // Nothing fitted at the regular places: try from the centred position on, then from near
        // the start up to it. An open piece first steps away from its corner, by 16 for a font
        // size of 12.
        if (labels.size() == before) {
          double mid = 0;
          if (p.advance(p.a, (P - W) / 2, mid)) {
            if (searchLabel(p, q, mid, p.b, l)) {
              labels.push_back(l);
            } else {
              double from = p.a;
              if (ring || p.advance(p.a, fontSize * 96 / 72, from))
                if (searchLabel(p, q, from, mid, l)) labels.push_back(l);
            }
          }
        }
        // The search may have moved labels along, so the last can come close to the first across
        // the joint of the ring. The length before the first plus that after the last decides
        // whether the last one goes.
        if (ring && labels.size() - before > 1) {
          const double joint = (p.length(labels[before].start) - p.sAt(p.a)) +
                               (p.sAt(p.b) - p.length(labels.back().end));
          if (joint < spacing) labels.pop_back();
        }
      }
    }

    // The line, with a gap at each label.
    if (closed)
      d->closePolyline(lineWidth, xs[n - 2], ys[n - 2], xs[0], ys[0]);
    else
      d->endPolyline();
    p.a = 0;
    p.b = n - 1;
    double from = 0;
    // start and end are parameters of the whole line and the pieces were handled in order, so the
    // gaps come in rising order.
    for (size_t i = firstLabel; i < labels.size(); ++i) {
      drawRange(d, p, from, labels[i].start, color, lineWidth);
      from = labels[i].end;
    }
    drawRange(d, p, from, n - 1, color, lineWidth);

    // The labels: one stamp painted once, merged turned at each place.
    if (labels.size() == firstLabel) continue;
    const auto sw = static_cast<int32_t>(W) + 10;
    const auto sh = static_cast<int32_t>(H) + 10;
    DrawArea* made = d->createSubArea(sw, sh);
    if (!made) continue;
    // Released at the end of the label run, also when painting runs out of
    // memory.
    const std::unique_ptr<DrawArea, void (*)(DrawArea*)> held(
        made, [](DrawArea* area) { area->release(); });
    DrawArea* stamp = held.get();
    box->setAnchor(5, 5, 7);
    box->paint(stamp);
    const double hw = (sw - 1) / 2.0;
    const double hh = (sh - 1) / 2.0;
    for (size_t i = firstLabel; i < labels.size(); ++i) {
      const ContourLabel& l = labels[i];
      const double r = toTurn(-l.angle);
      double sr = 0;
      double cr = 1;
      sinCos(r, sr, cr);
      // Where the top left corner of the stamp lands once it is turned about its centre at (cx,
      // cy); unturned, this is cx - hw, cy - hh.
      double x = l.cx - (sr * hh + cr * hw);
      double y = l.cy - (cr * hh - sr * hw);
      // A shift of up to one pixel per axis that runs on without a jump between the quarters: (0,
      // 0) at 0, (0, 1) at 90, (1, 1) at 180 and (1, 0) at 270 degrees.
      if (r <= 90) {
        y += sr;
      } else if (r <= 180) {
        x -= cr;
        y += 1;
      } else if (r <= 270) {
        x += 1;
        y -= cr;
      } else {
        x -= sr;
      }
      d->mergeWithRotation(stamp, x, y, r);
    }
  }
}

}  // namespace zd
