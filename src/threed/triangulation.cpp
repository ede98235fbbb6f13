#include "threed/triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace zd {

namespace {

__extension__ typedef __int128 TriangulationInt128;
__extension__ typedef unsigned __int128 TriangulationUint128;

struct TriVertex {
  int32_t x = 0, y = 0;
  int32_t index = 0;  // position among the caller's points
  int32_t edge = -1;  // one incident edge
};

// An edge and, for each of its two ends, the next (clockwise, y upward) and
// the previous edge around that end.
struct TriEdge {
  int32_t v[2] = {-1, -1};  // origin, destination
  int32_t next[2] = {-1, -1};
  int32_t prev[2] = {-1, -1};
};

// --- exact predicates ------------------------------------------------------

// (b - a) x (c - a): positive for a counter-clockwise turn. Differences of
// int32 need 33 bits, their products 66: computed in 128 bits.
int triOrient(const TriVertex& a, const TriVertex& b, const TriVertex& c) {
  const TriangulationInt128 bx = int64_t{b.x} - a.x, by = int64_t{b.y} - a.y;
  const TriangulationInt128 cx = int64_t{c.x} - a.x, cy = int64_t{c.y} - a.y;
  const TriangulationInt128 v = bx * cy - cx * by;
  return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// A 256-bit two's-complement integer, just enough to sum three products of
// 66-bit factors exactly.
struct TriWide {
  uint64_t w[4] = {0, 0, 0, 0};

  void add(const TriWide& o) {
    unsigned carry = 0;
    for (int i = 0; i < 4; ++i) {
      const uint64_t s = w[i] + o.w[i];
      const unsigned c1 = s < w[i];
      const uint64_t t = s + carry;
      const unsigned c2 = t < s;
      w[i] = t;
      carry = c1 | c2;
    }
  }
  void negate() {
    for (uint64_t& limb : w) limb = ~limb;
    TriWide one;
    one.w[0] = 1;
    add(one);
  }
  [[nodiscard]] int sign() const {
    if (w[3] >> 63) return -1;
    return (w[0] | w[1] | w[2] | w[3]) ? 1 : 0;
  }
};

// a x b for a signed and b non-negative 128-bit value.
TriWide triWideProduct(TriangulationInt128 a, TriangulationUint128 b) {
  const bool negative = a < 0;
  const TriangulationUint128 ua =
      negative ? TriangulationUint128(0) - TriangulationUint128(a) : TriangulationUint128(a);
  const uint64_t a0 = static_cast<uint64_t>(ua), a1 = static_cast<uint64_t>(ua >> 64);
  const uint64_t b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
  TriWide r;
  const auto addAt = [&r](TriangulationUint128 p, int limb) {
    TriWide t;
    t.w[limb] = static_cast<uint64_t>(p);
    if (limb + 1 < 4) t.w[limb + 1] = static_cast<uint64_t>(p >> 64);
    r.add(t);
  };
  addAt(TriangulationUint128(a0) * b0, 0);
  addAt(TriangulationUint128(a0) * b1, 1);
  addAt(TriangulationUint128(a1) * b0, 1);
  addAt(TriangulationUint128(a1) * b1, 2);
  if (negative) r.negate();
  return r;
}

// Positive when d lies strictly inside the circle through a, b, c taken
// counter-clockwise, 0 on it. The coordinate differences take 33 bits, the
// crosses and squared lengths 66 and their products 132: within 2^30 the
// sum fits 128 bits, beyond it is summed in 256.
int triIncircle(const TriVertex& a, const TriVertex& b, const TriVertex& c, const TriVertex& d) {
  const int64_t ax = int64_t{a.x} - d.x, ay = int64_t{a.y} - d.y;
  const int64_t bx = int64_t{b.x} - d.x, by = int64_t{b.y} - d.y;
  const int64_t cx = int64_t{c.x} - d.x, cy = int64_t{c.y} - d.y;
  const auto cross = [](int64_t ux, int64_t uy, int64_t vx, int64_t vy) {
    return TriangulationInt128(ux) * vy - TriangulationInt128(uy) * vx;
  };
  const auto norm = [](int64_t ux, int64_t uy) {
    return TriangulationUint128(TriangulationInt128(ux) * ux + TriangulationInt128(uy) * uy);
  };
  const TriangulationInt128 ab = cross(ax, ay, bx, by), bc = cross(bx, by, cx, cy),
                            ca = cross(cx, cy, ax, ay);
  const TriangulationUint128 na = norm(ax, ay), nb = norm(bx, by), nc = norm(cx, cy);
  constexpr int64_t kNarrow = int64_t{1} << 30;
  const int64_t span = std::max({std::llabs(ax), std::llabs(ay), std::llabs(bx), std::llabs(by),
                                 std::llabs(cx), std::llabs(cy)});
  if (span < kNarrow) {
    const TriangulationInt128 v = ab * TriangulationInt128(nc) + bc * TriangulationInt128(na) +
                                  ca * TriangulationInt128(nb);
    return v > 0 ? 1 : v < 0 ? -1 : 0;
  }
  TriWide v = triWideProduct(ab, nc);
  v.add(triWideProduct(bc, na));
  v.add(triWideProduct(ca, nb));
  return v.sign();
}

// --- the triangulation ------------------------------------------------------

class TriangulationImpl final : public Triangulation {
 public:
  TriangulationImpl(const int32_t* x, const int32_t* y, int32_t count);

  void destroy() override { delete this; }
  std::span<double> interpolate(std::span<const double> values, std::span<double> grid,
                                int32_t cols, int32_t step, bool smooth) override;
  [[nodiscard]] std::vector<std::array<int32_t, 3>> triangles() const override;
  [[nodiscard]] std::vector<std::pair<int32_t, int32_t>> edges() const override;
  [[nodiscard]] std::array<double, 2> gradientAt(int32_t point) const override;

 private:
  using Face = std::array<int32_t, 3>;  // vertex positions A, B, C

  // Ring navigation.
  [[nodiscard]] int side(int32_t e, int32_t v) const { return edges_[e].v[0] == v ? 0 : 1; }
  [[nodiscard]] int32_t next(int32_t e, int32_t v) const { return edges_[e].next[side(e, v)]; }
  [[nodiscard]] int32_t prev(int32_t e, int32_t v) const { return edges_[e].prev[side(e, v)]; }
  [[nodiscard]] int32_t far(int32_t e, int32_t v) const { return edges_[e].v[1 - side(e, v)]; }
  [[nodiscard]] int orient(int32_t a, int32_t b, int32_t c) const {
    return triOrient(vertices_[a], vertices_[b], vertices_[c]);
  }
  [[nodiscard]] int incircle(int32_t a, int32_t b, int32_t c, int32_t d) const {
    return triIncircle(vertices_[a], vertices_[b], vertices_[c], vertices_[d]);
  }

  int32_t makeEdge(int32_t a, int32_t b, int32_t after, int32_t before);
  void linkAt(int32_t e, int s, int32_t v, int32_t neighbour, bool afterNeighbour);
  void deleteEdge(int32_t e);
  void triangulate(int32_t l, int32_t r);
  void merge(int32_t mid);
  bool candidate(int32_t* e, int32_t end, bool counterClockwise, int32_t ldi, int32_t rdi,
                 int32_t* farEnd);
  void findFaces();

  void estimateGradients();
  void fillFace(const Face& f, std::span<double> grid, int64_t cols, int64_t rows, int64_t step,
                bool smooth) const;

  std::vector<TriVertex> vertices_;  // sorted by x, then y
  std::vector<TriEdge> edges_;       // deleted entries are reused
  std::vector<int32_t> freeEdges_;
  int32_t pointCount_ = 0;
  std::vector<double> value_, gx_, gy_;  // per vertex, set by interpolate
  std::vector<Face> faces_;
};

TriangulationImpl::TriangulationImpl(const int32_t* x, const int32_t* y, int32_t count) {
  if (!x || !y || count < 2) return;
  pointCount_ = count;
  vertices_.resize(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) vertices_[i] = {x[i], y[i], i, -1};
  std::sort(vertices_.begin(), vertices_.end(), [](const TriVertex& a, const TriVertex& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.index < b.index;
  });
  vertices_.erase(std::unique(vertices_.begin(), vertices_.end(),
                              [](const TriVertex& a, const TriVertex& b) {
                                return a.x == b.x && a.y == b.y;
                              }),
                  vertices_.end());
  if (vertices_.size() < 2) {
    vertices_.clear();
    return;
  }
  // A planar triangulation of n vertices has at most 3n - 6 edges; the merge
  // makes a few more before it deletes them.
  edges_.reserve(vertices_.size() * 3 + 8);
  triangulate(0, static_cast<int32_t>(vertices_.size()) - 1);
  freeEdges_ = {};
  findFaces();
}

// Links side s of edge e (whose end is v) into v's ring, right after
// (clockwise) or right before the neighbour edge, or as v's only edge.
void TriangulationImpl::linkAt(int32_t e, int s, int32_t v, int32_t neighbour,
                               bool afterNeighbour) {
  TriEdge& edge = edges_[e];
  if (neighbour < 0) {
    edge.next[s] = edge.prev[s] = e;
    vertices_[v].edge = e;
    return;
  }
  const int ns = side(neighbour, v);
  if (afterNeighbour) {
    const int32_t following = edges_[neighbour].next[ns];
    edge.prev[s] = neighbour;
    edge.next[s] = following;
    edges_[neighbour].next[ns] = e;
    edges_[following].prev[side(following, v)] = e;
  } else {
    const int32_t preceding = edges_[neighbour].prev[ns];
    edge.next[s] = neighbour;
    edge.prev[s] = preceding;
    edges_[neighbour].prev[ns] = e;
    edges_[preceding].next[side(preceding, v)] = e;
  }
}

// A new edge from a to b, in a's ring right after `after` and in b's ring
// right before `before`.
int32_t TriangulationImpl::makeEdge(int32_t a, int32_t b, int32_t after, int32_t before) {
  int32_t e;
  if (!freeEdges_.empty()) {
    e = freeEdges_.back();
    freeEdges_.pop_back();
    edges_[e] = TriEdge{};
  } else {
    e = static_cast<int32_t>(edges_.size());
    edges_.emplace_back();
  }
  edges_[e].v[0] = a;
  edges_[e].v[1] = b;
  linkAt(e, 0, a, after, true);
  linkAt(e, 1, b, before, false);
  return e;
}

void TriangulationImpl::deleteEdge(int32_t e) {
  for (int s = 0; s < 2; ++s) {
    const int32_t v = edges_[e].v[s];
    const int32_t n = edges_[e].next[s], p = edges_[e].prev[s];
    if (n == e) {
      vertices_[v].edge = -1;
    } else {
      edges_[p].next[side(p, v)] = n;
      edges_[n].prev[side(n, v)] = p;
      if (vertices_[v].edge == e) vertices_[v].edge = n;
    }
  }
  edges_[e] = TriEdge{};
  freeEdges_.push_back(e);
}

// The candidate of one end of the base ldi-rdi: the far end of *e, the
// edge next to the base around `end` (counter-clockwise around the left end,
// clockwise around the right one). While the candidate after it lies inside
// the circle of the base and the current candidate, *e is deleted and that
// one is taken. Whether a candidate above the base remains.
bool TriangulationImpl::candidate(int32_t* e, int32_t end, bool counterClockwise, int32_t ldi,
                                  int32_t rdi, int32_t* farEnd) {
  *farEnd = far(*e, end);
  if (orient(rdi, ldi, *farEnd) >= 0) return false;
  for (;;) {
    const int32_t e2 = counterClockwise ? prev(*e, end) : next(*e, end);
    const int32_t nc = far(e2, end);
    if (orient(rdi, ldi, nc) >= 0 || incircle(ldi, rdi, *farEnd, nc) <= 0) return true;
    deleteEdge(*e);
    *e = e2;
    *farEnd = nc;
  }
}

void TriangulationImpl::triangulate(int32_t l, int32_t r) {
  if (r == l + 1) {
    makeEdge(l, r, -1, -1);
    return;
  }
  if (r == l + 2) {
    const int32_t upper = makeEdge(l + 1, r, -1, -1);
    const int32_t lower = makeEdge(l, l + 1, -1, upper);
    if (orient(l, l + 1, r) != 0) makeEdge(r, l, upper, lower);
    return;
  }
  const int32_t mid = l + (r - l) / 2;
  triangulate(l, mid);
  triangulate(mid + 1, r);
  merge(mid);
}

// Joins the triangulations of the vertices up to mid and from mid + 1 on,
// from their lower common tangent upwards.
void TriangulationImpl::merge(int32_t mid) {
  // The hull edges of the two facing vertices that open onto the outside.
  int32_t ldi = mid, eL = vertices_[ldi].edge;
  for (int32_t first = eL;;) {
    const int32_t e2 = next(eL, ldi);
    const int32_t p = far(eL, ldi), n = far(e2, ldi);
    const int o = orient(n, ldi, p);
    if (o > 0 || (o == 0 && vertices_[p].y >= vertices_[n].y)) break;
    eL = e2;
    if (eL == first) break;  // a full turn: the ring offers nothing better
  }
  int32_t rdi = mid + 1, eR = vertices_[rdi].edge;
  for (int32_t first = eR;;) {
    const int32_t e2 = prev(eR, rdi);
    const int32_t p = far(eR, rdi), n = far(e2, rdi);
    const int o = orient(p, rdi, n);
    if (o > 0 || (o == 0 && vertices_[p].y >= vertices_[n].y)) break;
    eR = e2;
    if (eR == first) break;
  }

  // Lower common tangent.
  for (bool moved = true; moved;) {
    moved = false;
    for (;;) {
      const int32_t e2 = next(eL, ldi);
      const int32_t lq = far(e2, ldi);
      if (orient(lq, ldi, rdi) >= 0) break;
      eL = e2;
      ldi = lq;
      moved = true;
    }
    for (;;) {
      const int32_t e2 = prev(eR, rdi);
      const int32_t rq = far(e2, rdi);
      if (orient(rdi, rq, ldi) >= 0) break;
      eR = e2;
      rdi = rq;
      moved = true;
    }
  }

  for (;;) {
    makeEdge(ldi, rdi, eL, eR);  // the base

    int32_t lc = -1, rc = -1;
    const bool leftValid = candidate(&eL, ldi, true, ldi, rdi, &lc);
    const bool rightValid = candidate(&eR, rdi, false, ldi, rdi, &rc);

    if (!leftValid && !rightValid) return;
    const bool takeRight = !leftValid || (rightValid && incircle(lc, ldi, rdi, rc) > 0);
    if (takeRight) {
      eR = next(eR, rc);
      rdi = rc;
    } else {
      eL = prev(eL, lc);
      ldi = lc;
    }
  }
}

// The bounded faces, in the order of the edges by the pair of their ends'
// positions (lower, higher) and, per edge, the side clockwise from it first.
// A face is taken from the first of its edges in that order: the one whose
// third vertex has the highest position. The edges of one lower end are few
// and sorted by their higher end on the spot.
void TriangulationImpl::findFaces() {
  std::vector<std::pair<int32_t, int32_t>> around;  // (higher end, edge)
  for (int32_t lo = 0; lo < static_cast<int32_t>(vertices_.size()); ++lo) {
    const int32_t first = vertices_[lo].edge;
    if (first < 0) continue;
    around.clear();
    int32_t e = first;
    do {
      const int32_t hi = far(e, lo);
      if (hi > lo) around.emplace_back(hi, e);
      e = next(e, lo);
    } while (e != first);
    std::sort(around.begin(), around.end());
    for (const auto& [hi, edge] : around) {
      const int32_t a = edges_[edge].v[0], b = edges_[edge].v[1];
      const int32_t e1 = next(edge, a);
      const int32_t c1 = far(e1, a);
      if (c1 > hi && far(next(e1, c1), c1) == b && orient(a, b, c1) < 0) {
        faces_.push_back({a, b, c1});
      }
      const int32_t e2 = prev(edge, a);
      const int32_t c2 = far(e2, a);
      if (c2 > hi && far(prev(e2, c2), c2) == b && orient(a, b, c2) > 0) {
        faces_.push_back({a, b, c2});
      }
    }
  }
}

std::vector<std::array<int32_t, 3>> TriangulationImpl::triangles() const {
  std::vector<std::array<int32_t, 3>> out;
  out.reserve(faces_.size());
  for (const Face& f : faces_) {
    const bool ccw = orient(f[0], f[1], f[2]) > 0;
    const int32_t b = ccw ? f[1] : f[2], c = ccw ? f[2] : f[1];
    out.push_back({vertices_[f[0]].index, vertices_[b].index, vertices_[c].index});
  }
  return out;
}

std::vector<std::pair<int32_t, int32_t>> TriangulationImpl::edges() const {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const TriEdge& e : edges_) {
    if (e.v[0] >= 0) out.emplace_back(vertices_[e.v[0]].index, vertices_[e.v[1]].index);
  }
  return out;
}

std::array<double, 2> TriangulationImpl::gradientAt(int32_t point) const {
  for (std::size_t i = 0; i < vertices_.size() && i < gx_.size(); ++i) {
    if (vertices_[i].index == point) return {gx_[i], gy_[i]};
  }
  return {0, 0};
}

// Up to 4 passes of a weighted least-squares correction of every vertex's
// gradient, so that along each edge a cubic through both values with the two
// end gradients fits best. A vertex whose system is singular (all its edges
// parallel) keeps gradient 0 rather than a non-finite one.
void TriangulationImpl::estimateGradients() {
  for (int pass = 0; pass < 4; ++pass) {
    double change = 0;
    for (int32_t p = 0; p < static_cast<int32_t>(vertices_.size()); ++p) {
      const int32_t first = vertices_[p].edge;
      if (first < 0) continue;
      double sxx = 0, sxy = 0, syy = 0, bx = 0, by = 0;
      const double f = value_[p], gx = gx_[p], gy = gy_[p];
      int32_t e = first;
      do {
        const int32_t q = far(e, p);
        const double dx = static_cast<double>(int64_t{vertices_[q].x} - vertices_[p].x);
        const double dy = static_cast<double>(int64_t{vertices_[q].y} - vertices_[p].y);
        const double d2 = dx * dx + dy * dy;
        const double w = std::sqrt(d2) * d2;
        sxx += dx * dx / w;
        sxy += dx * dy / w;
        syy += dy * dy / w;
        const double s = (gx_[q] * 0.5 + gx) * dx + (gy_[q] * 0.5 + gy) * dy;
        const double t = ((value_[q] - f) * 1.5 - s) / w;
        bx += dx * t;
        by += dy * t;
        e = next(e, p);
      } while (e != first);
      // Cauchy-Schwarz keeps the determinant at or above 0; parallel edges
      // leave only rounding noise, far below the product of the diagonal.
      const double det = syy * sxx - sxy * sxy;
      if (!(det > 1e-12 * sxx * syy) || !(sxx > 0)) continue;
      const double uy = (by * sxx - sxy * bx) / det;
      const double ux = (bx - sxy * uy) / sxx;
      if (!std::isfinite(ux) || !std::isfinite(uy)) continue;
      gx_[p] += ux;
      gy_[p] += uy;
      change = std::max({change, std::fabs(ux), std::fabs(uy)});
    }
    if (!(change > 0)) break;
  }
}

// Rounds to a multiple of 2^-50, so that weights computed from the two
// triangles of a shared edge agree.
double triSnap(double v) {
  constexpr double kScale = 1125899906842624.0;  // 2^50
  return std::floor(v * kScale + 0.5) / kScale;
}

void TriangulationImpl::fillFace(const Face& f, std::span<double> grid, int64_t cols,
                                 int64_t rows, int64_t step, bool smooth) const {
  const TriVertex &A = vertices_[f[0]], &B = vertices_[f[1]], &C = vertices_[f[2]];
  const double ax = A.x, ay = A.y, bx = B.x, by = B.y, cx = C.x, cy = C.y;
  const double det = (cx - bx) * (ay - cy) - (ax - cx) * (cy - by);
  if (det == 0) return;
  const double fA = value_[f[0]], fB = value_[f[1]], fC = value_[f[2]];
  const bool flat = fA == fB && fB == fC;

  const auto floorDiv = [step](int64_t v) {
    const int64_t q = v / step;
    return q * step > v ? q - 1 : q;
  };
  const auto ceilDiv = [step](int64_t v) {
    const int64_t q = v / step;
    return q * step < v ? q + 1 : q;
  };
  const int64_t c0 = std::max<int64_t>(0, ceilDiv(std::min({A.x, B.x, C.x})));
  const int64_t c1 = std::min(cols - 1, floorDiv(std::max({A.x, B.x, C.x})));
  const int64_t m0 = std::max<int64_t>(0, ceilDiv(std::min({A.y, B.y, C.y})));
  const int64_t m1 = std::min(rows - 1, floorDiv(std::max({A.y, B.y, C.y})));

  // Smooth-mode constants of the triangle.
  const double lab = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
  const double lbc = (cx - bx) * (cx - bx) + (cy - by) * (cy - by);
  const double lca = (ax - cx) * (ax - cx) + (ay - cy) * (ay - cy);
  const double xab = bx - ax, xbc = cx - bx, xca = ax - cx;
  const double yab = by - ay, ybc = cy - by, yca = ay - cy;
  const double gxA = gx_[f[0]], gxB = gx_[f[1]], gxC = gx_[f[2]];
  const double gyA = gy_[f[0]], gyB = gy_[f[1]], gyC = gy_[f[2]];

  for (int64_t m = m0; m <= m1; ++m) {
    const double dy = static_cast<double>(m * step) - ay;
    bool entered = false;
    for (int64_t c = c0; c <= c1; ++c) {
      const double dx = static_cast<double>(c * step) - ax;
      const double wB = triSnap(((ax - cx) * dy - (ay - cy) * dx) / det);
      const double wC = triSnap(((bx - ax) * dy - (by - ay) * dx) / det);
      const double wA = 1 - wB - wC;
      if (wB < -1e-6 || wC < -1e-6 || wA < -1e-6) {
        if (entered) break;
        continue;
      }
      entered = true;
      double v;
      if (!smooth) {
        v = flat ? fA : wA * fA + wB * fB + wC * fC;
      } else {
        // The weight of the vertex nearest the opposite edge decides the
        // shape of the correction terms.
        const int k = wA <= wB && wA <= wC ? 0 : wB <= wC ? 1 : 2;
        const double w[3] = {wA, wB, wC};
        const double mw = w[k];
        const double qm = mw * mw / 2, r = 5 * qm / 3, s = mw / 3;
        double T[3];
        for (int i = 0; i < 3; ++i) {
          if (i == k) {
            T[i] = (r + w[(i + 1) % 3] * w[(i + 2) % 3]) * w[i] - qm;
          } else {
            const int j = 3 - i - k;
            T[i] = (w[j] - s) * qm;
          }
        }
        const double eA = triSnap(3 * (lca - lab) / lbc * T[0] + (wB - wC) * wB * wC - T[1] + T[2]);
        const double eB = triSnap(3 * (lab - lbc) / lca * T[1] + (wC - wA) * wC * wA - T[2] + T[0]);
        const double eC = triSnap(3 * (lbc - lca) / lab * T[2] + (wA - wB) * wA * wB - T[0] + T[1]);
        const double g =
            0.5 * ((xca * (eB - wC * wA) + xab * (wA * wB + eC)) * gxA +
                   (xab * (eC - wA * wB) + xbc * (wB * wC + eA)) * gxB +
                   (xbc * (eA - wB * wC) + xca * (wC * wA + eB)) * gxC +
                   (yca * (eB - wC * wA) + yab * (wA * wB + eC)) * gyA +
                   (yab * (eC - wA * wB) + ybc * (wB * wC + eA)) * gyB +
                   (ybc * (eA - wB * wC) + yca * (wC * wA + eB)) * gyC);
        v = g == 0 && flat ? fA
                           : g + (wA + eC - eB) * fA + (wB + eA - eC) * fB + (wC + eB - eA) * fC;
      }
      grid[static_cast<std::size_t>(m * cols + c)] = v;
    }
  }
}

std::span<double> TriangulationImpl::interpolate(std::span<const double> values,
                                                 std::span<double> grid, int32_t cols,
                                                 int32_t step, bool smooth) {
  if (vertices_.empty() || cols < 1 || step < 1) return grid;
  if (values.size() < static_cast<std::size_t>(pointCount_)) return grid;
  const std::size_t n = vertices_.size();
  value_.resize(n);
  gx_.assign(n, 0.0);
  gy_.assign(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) value_[i] = values[static_cast<std::size_t>(vertices_[i].index)];
  if (smooth) estimateGradients();

  const int64_t rows = static_cast<int64_t>(grid.size()) / cols;
  if (rows == 0) return grid;
  for (const Face& f : faces_) fillFace(f, grid, cols, rows, step, smooth);
  return grid;
}

}  // namespace

Triangulation* createTriangulation(const int32_t* x, const int32_t* y, int32_t count) {
  return new TriangulationImpl(x, y, count);
}

}  // namespace zd
