#include "threed/triangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "core/value_array.h"

namespace zd {
namespace {

__extension__ typedef __int128 Exact;

struct Pt {
  int32_t x, y;
  bool operator<(const Pt& o) const { return x != o.x ? x < o.x : y < o.y; }
  bool operator==(const Pt& o) const { return x == o.x && y == o.y; }
};

struct PointSet {
  std::vector<int32_t> x, y;
  void add(int32_t px, int32_t py) {
    x.push_back(px);
    y.push_back(py);
  }
  [[nodiscard]] Pt at(int32_t i) const { return {x[i], y[i]}; }
  [[nodiscard]] int32_t size() const { return static_cast<int32_t>(x.size()); }
};

TriangulationPtr triangulate(const PointSet& p) {
  return TriangulationPtr(createTriangulation(p.x.data(), p.y.data(), p.size()));
}

// --- an independent exact check of a Delaunay triangulation ---------------
// The oracle works on coordinates below 2^28, where the lifted 3 x 3
// determinant fits 128 bits.

Exact orient(Pt a, Pt b, Pt c) {
  return Exact(b.x - a.x) * (c.y - a.y) - Exact(c.x - a.x) * (b.y - a.y);
}

// The sign of det | ax-dx ay-dy (ax-dx)^2+(ay-dy)^2 | over the rows a, b, c:
// positive when d is inside the circle through a, b, c (counter-clockwise).
int inCircle(Pt a, Pt b, Pt c, Pt d) {
  const Exact m[3][3] = {
      {Exact(a.x) - d.x, Exact(a.y) - d.y, 0},
      {Exact(b.x) - d.x, Exact(b.y) - d.y, 0},
      {Exact(c.x) - d.x, Exact(c.y) - d.y, 0},
  };
  Exact lifted[3];
  for (int i = 0; i < 3; ++i) lifted[i] = m[i][0] * m[i][0] + m[i][1] * m[i][1];
  const Exact det = m[0][0] * (m[1][1] * lifted[2] - lifted[1] * m[2][1]) -
                    m[0][1] * (m[1][0] * lifted[2] - lifted[1] * m[2][0]) +
                    lifted[0] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  return det > 0 ? 1 : det < 0 ? -1 : 0;
}

// The convex hull's doubled area and the number of points on its boundary
// (corners and points on its edges), by the monotone chain.
std::pair<Exact, int> hullOf(std::vector<Pt> pts) {
  std::sort(pts.begin(), pts.end());
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return {0, static_cast<int>(pts.size())};
  std::vector<Pt> hull;
  for (int pass = 0; pass < 2; ++pass) {
    const size_t base = hull.size();
    for (const Pt& p : pts) {
      while (hull.size() >= base + 2 && orient(hull[hull.size() - 2], hull.back(), p) <= 0) {
        hull.pop_back();
      }
      hull.push_back(p);
    }
    hull.pop_back();
    std::reverse(pts.begin(), pts.end());
  }
  Exact area = 0;
  for (size_t i = 0; i < hull.size(); ++i) {
    const Pt a = hull[i], b = hull[(i + 1) % hull.size()];
    area += Exact(a.x) * b.y - Exact(b.x) * a.y;
  }
  int boundary = 0;
  for (const Pt& p : pts) {
    for (size_t i = 0; i < hull.size(); ++i) {
      const Pt a = hull[i], b = hull[(i + 1) % hull.size()];
      if (orient(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
          std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y)) {
        ++boundary;
        break;
      }
    }
  }
  return {area, boundary};
}

// Checks that the triangles tile the convex hull of the distinct points
// and that each edge's opposite vertex lies outside the other triangle's
// circumcircle; with brute set, every point against every triangle.
void expectDelaunay(const PointSet& p, const Triangulation& t, bool brute) {
  std::vector<Pt> pts;
  for (int32_t i = 0; i < p.size(); ++i) pts.push_back(p.at(i));
  std::vector<Pt> distinct = pts;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  const auto [hullArea, boundary] = hullOf(pts);
  const int n = static_cast<int>(distinct.size());
  const std::vector<std::array<int32_t, 3>> tris = t.triangles();

  if (hullArea == 0) {  // collinear: a chain of n - 1 edges, no triangle
    EXPECT_TRUE(tris.empty());
    EXPECT_EQ(static_cast<int>(t.edges().size()), std::max(0, n - 1));
    return;
  }
  EXPECT_EQ(static_cast<int>(tris.size()), 2 * n - 2 - boundary);
  Exact area = 0;
  std::map<std::pair<Pt, Pt>, Pt> opposite;  // directed edge -> third vertex
  std::set<Pt> used;
  for (const auto& tri : tris) {
    const Pt a = p.at(tri[0]), b = p.at(tri[1]), c = p.at(tri[2]);
    const Exact o = orient(a, b, c);
    ASSERT_GT(o, 0) << "a triangle listed clockwise or flat";
    area += o;
    const Pt v[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
      used.insert(v[i]);
      const bool fresh = opposite.emplace(std::make_pair(v[i], v[(i + 1) % 3]), v[(i + 2) % 3]).second;
      ASSERT_TRUE(fresh) << "two triangles on one side of an edge";
    }
  }
  EXPECT_TRUE(area == hullArea) << "the triangles do not tile the hull";
  EXPECT_EQ(static_cast<int>(used.size()), n);
  EXPECT_EQ(static_cast<int>(t.edges().size()), 3 * n - 3 - boundary);
  int bad = 0;
  for (const auto& [edge, c] : opposite) {
    const auto twin = opposite.find({edge.second, edge.first});
    if (twin != opposite.end() && inCircle(edge.first, edge.second, c, twin->second) > 0) ++bad;
  }
  EXPECT_EQ(bad, 0) << "edges that are not locally Delaunay";
  if (!brute) return;
  for (const auto& tri : tris) {
    for (const Pt& d : distinct) {
      if (inCircle(p.at(tri[0]), p.at(tri[1]), p.at(tri[2]), d) > 0) ++bad;
    }
  }
  EXPECT_EQ(bad, 0) << "points inside a circumcircle";
}

PointSet randomPoints(int n, int32_t range, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int32_t> coord(0, range - 1);
  PointSet p;
  for (int i = 0; i < n; ++i) p.add(coord(random), coord(random));
  return p;
}

// --- triangulation -----------------------------------------------------------

TEST(Triangulation, TheUnitSquaresTieGoesToTheLeftCandidate) {
  PointSet p;
  p.add(1, 1);
  p.add(0, 0);
  p.add(1, 0);
  p.add(0, 1);
  const TriangulationPtr t = triangulate(p);
  std::set<std::pair<int32_t, int32_t>> edges;
  for (auto [a, b] : t->edges()) edges.insert({std::min(a, b), std::max(a, b)});
  EXPECT_EQ(edges.size(), 5u);
  EXPECT_TRUE(edges.count({2, 3}));  // (1,0)-(0,1)
  EXPECT_FALSE(edges.count({0, 1}));
  EXPECT_EQ(t->triangles().size(), 2u);
}

TEST(Triangulation, RandomSetsAreDelaunay) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    const int n = 3 + static_cast<int>(seed * seed * 13);
    // Small ranges bring duplicates and co-circular points.
    const int32_t range = seed % 3 == 0 ? 40 : 1 << 20;
    const PointSet p = randomPoints(n, range, seed);
    const TriangulationPtr t = triangulate(p);
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << n << " points");
    expectDelaunay(p, *t, true);
  }
}

TEST(Triangulation, HoledLatticesAreDelaunay) {
  // Lattices are full of co-circular quadruples; the holes make long
  // co-circular runs around them.
  std::mt19937 random(3);
  for (int size : {5, 17, 60}) {
    PointSet p;
    for (int j = 0; j < size; ++j) {
      for (int i = 0; i < size; ++i) {
        const int di = i - size / 3, dj = j - size / 2;
        if (di * di + dj * dj < size * size / 16) continue;  // a round hole
        if (random() % 5 == 0) continue;                      // scattered holes
        p.add(i * 7, j * 7);
      }
    }
    const TriangulationPtr t = triangulate(p);
    SCOPED_TRACE(testing::Message() << size << " x " << size);
    expectDelaunay(p, *t, size < 30);
  }
}

TEST(Triangulation, NearlyCollinearPointsAreDelaunay) {
  std::mt19937 random(11);
  for (int n : {4, 9, 50, 700}) {
    PointSet p;
    for (int i = 0; i < n; ++i) {
      const int32_t along = i * 1000 + static_cast<int32_t>(random() % 1000);
      p.add(along, along / 3 + static_cast<int32_t>(random() % 3) - 1);
    }
    const TriangulationPtr t = triangulate(p);
    SCOPED_TRACE(testing::Message() << n << " points");
    expectDelaunay(p, *t, n < 100);
  }
}

TEST(Triangulation, DegenerateSets) {
  struct Case {
    const char* name;
    std::vector<Pt> pts;
    size_t edges, triangles;
  };
  const Case cases[] = {
      {"one point", {{5, 5}}, 0, 0},
      {"one point twice", {{5, 5}, {5, 5}}, 0, 0},
      {"two points", {{0, 0}, {3, 1}}, 1, 0},
      {"three points", {{0, 0}, {4, 0}, {1, 3}}, 3, 1},
      {"three in a row", {{0, 0}, {2, 2}, {1, 1}}, 2, 0},
      {"a vertical line", {{3, 9}, {3, 1}, {3, 4}, {3, 0}, {3, 7}}, 4, 0},
      {"a horizontal line", {{9, 3}, {1, 3}, {4, 3}, {0, 3}, {7, 3}, {2, 3}}, 5, 0},
      {"a line with repeats", {{0, 0}, {1, 2}, {0, 0}, {2, 4}, {1, 2}, {3, 6}}, 3, 0},
      {"a triangle with repeats", {{0, 0}, {0, 0}, {4, 0}, {4, 0}, {0, 4}, {0, 4}}, 3, 1},
  };
  for (const Case& c : cases) {
    PointSet p;
    for (const Pt& pt : c.pts) p.add(pt.x, pt.y);
    const TriangulationPtr t = triangulate(p);
    EXPECT_EQ(t->edges().size(), c.edges) << c.name;
    EXPECT_EQ(t->triangles().size(), c.triangles) << c.name;
  }
  // Null or empty input is an empty triangulation too.
  const TriangulationPtr none(createTriangulation(nullptr, nullptr, 5));
  EXPECT_TRUE(none->edges().empty());
  TriangulationDestroy{}(nullptr);  // a null triangulation is destroyed as nothing
}

TEST(Triangulation, CoordinatesAcrossTheWholeInt32RangeAreExact) {
  // Scaling by 2^21 and shifting keeps every orientation and incircle sign,
  // so the triangulation of the scaled points is the same; their coordinate
  // differences reach 2^31, where 64-bit (and plain 128-bit) incircle sums
  // overflow.
  const PointSet small = randomPoints(400, 1000, 5);
  PointSet big;
  for (int32_t i = 0; i < small.size(); ++i) {
    big.add(small.x[i] * (1 << 21) - (1 << 30), INT32_MAX - small.y[i] * (1 << 21));
  }
  // The y mirror turns orientations around: compare triangles as sets of
  // point positions.
  const auto corners = [](const Triangulation& t) {
    std::set<std::array<int32_t, 3>> out;
    for (auto tri : t.triangles()) {
      std::sort(tri.begin(), tri.end());
      out.insert(tri);
    }
    return out;
  };
  PointSet mirrored;
  for (int32_t i = 0; i < small.size(); ++i) mirrored.add(small.x[i], -small.y[i]);
  const TriangulationPtr ts = triangulate(mirrored), tb = triangulate(big);
  expectDelaunay(mirrored, *ts, false);
  EXPECT_EQ(corners(*tb), corners(*ts));

  // Four co-circular corners of the widest square, and one corner moved by
  // one unit inwards: the diagonal must turn.
  const int32_t s = INT32_MAX - 1;
  PointSet square;
  square.add(-s, -s);  // 0
  square.add(s, -s);   // 1
  square.add(-s, s);   // 2
  square.add(s, s);    // 3
  const auto hasEdge = [](const Triangulation& t, int32_t a, int32_t b) {
    for (auto [u, v] : t.edges()) {
      if ((u == a && v == b) || (u == b && v == a)) return true;
    }
    return false;
  };
  EXPECT_TRUE(hasEdge(*triangulate(square), 1, 2));  // the tie

  // The centre is deep inside the circle of any three corners: that
  // incircle value is 8 s^4, just below 2^127, from terms beyond 128 bits.
  PointSet fan = square;
  fan.add(0, 0);  // 4
  std::set<std::pair<int32_t, int32_t>> fanEdges;
  for (auto [a, b] : triangulate(fan)->edges()) fanEdges.insert({std::min(a, b), std::max(a, b)});
  EXPECT_EQ(fanEdges, (std::set<std::pair<int32_t, int32_t>>{
                          {0, 1}, {0, 2}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4}}));
  square.x[3] = s - 1;
  square.y[3] = s - 1;
  EXPECT_TRUE(hasEdge(*triangulate(square), 0, 3));
  square.x[3] = s + 1;  // outwards: the circle of the other three is left
  square.y[3] = s + 1;
  EXPECT_TRUE(hasEdge(*triangulate(square), 1, 2));
  square.x[2] = -s + 1;  // (-s, s) moved inwards
  square.y[2] = s - 1;
  EXPECT_TRUE(hasEdge(*triangulate(square), 1, 2));
  EXPECT_FALSE(hasEdge(*triangulate(square), 0, 3));
}

TEST(Triangulation, AMillionPoints) {
  const PointSet p = randomPoints(1000000, 1 << 22, 17);
  const TriangulationPtr t = triangulate(p);
  std::vector<Pt> pts;
  for (int32_t i = 0; i < p.size(); ++i) pts.push_back(p.at(i));
  std::sort(pts.begin(), pts.end());
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  const auto [area, boundary] = hullOf(pts);
  const size_t n = pts.size();
  EXPECT_EQ(t->triangles().size(), 2 * n - 2 - static_cast<size_t>(boundary));
  EXPECT_EQ(t->edges().size(), 3 * n - 3 - static_cast<size_t>(boundary));
  // A plane is reproduced over the hull.
  std::vector<double> values(p.x.size());
  for (size_t i = 0; i < values.size(); ++i) values[i] = 0.25 * p.x[i] - 0.5 * p.y[i];
  const int32_t cols = 257, step = 1 << 14;
  std::vector<double> grid(static_cast<size_t>(cols) * cols, MissingValue);
  t->interpolate(values, grid, cols, step, false);
  int filled = 0;
  for (int m = 0; m < cols; ++m) {
    for (int c = 0; c < cols; ++c) {
      const double v = grid[static_cast<size_t>(m) * cols + c];
      if (v == MissingValue) continue;
      ++filled;
      EXPECT_NEAR(v, 0.25 * c * step - 0.5 * m * step, 1e-4);
    }
  }
  EXPECT_GT(filled, 250 * 250);
}

// --- interpolation -----------------------------------------------------------

std::vector<double> filledGrid(int32_t cols, int32_t rows) {
  return std::vector<double>(static_cast<size_t>(cols) * rows, MissingValue);
}

TEST(TriangulationInterpolate, TwoPointsOrALineFillNothing) {
  for (int n : {2, 6}) {
    PointSet p;
    for (int i = 0; i < n; ++i) p.add(i * 21, i * 6);  // a slope of 2/7
    const TriangulationPtr t = triangulate(p);
    std::vector<double> values;
    for (int i = 0; i < n; ++i) values.push_back(i * i + 0.5);
    for (bool smooth : {false, true}) {
      std::vector<double> grid = filledGrid(8, 8);
      t->interpolate(values, grid, 8, 16, smooth);
      EXPECT_EQ(grid, filledGrid(8, 8));
    }
    // Every vertex's edges are parallel: its gradient system is singular
    // and the gradient stays 0 instead of becoming NaN.
    for (int i = 0; i < n; ++i) {
      const auto g = t->gradientAt(i);
      EXPECT_EQ(g[0], 0.0);
      EXPECT_EQ(g[1], 0.0);
    }
  }
}

TEST(TriangulationInterpolate, ALinearFunctionIsReproducedInsideTheHullOnly) {
  // Points on a circle of radius 100 around (120, 120), nodes 8 apart.
  PointSet p;
  std::vector<double> values;
  for (int k = 0; k < 24; ++k) {
    const double a = k * 6.28318530717958 / 24;
    p.add(static_cast<int32_t>(std::lround(120 + 100 * std::cos(a))),
          static_cast<int32_t>(std::lround(120 + 100 * std::sin(a))));
  }
  p.add(120, 120);
  for (int32_t i = 0; i < p.size(); ++i) values.push_back(3 * p.x[i] - 2 * p.y[i] + 1);
  const TriangulationPtr t = triangulate(p);
  std::vector<double> grid = filledGrid(32, 32);
  t->interpolate(values, grid, 32, 8, false);
  int filled = 0;
  for (int m = 0; m < 32; ++m) {
    for (int c = 0; c < 32; ++c) {
      const double v = grid[m * 32 + c];
      const double r = std::hypot(c * 8 - 120.0, m * 8 - 120.0);
      if (r > 101) {
        EXPECT_EQ(v, MissingValue) << c << "," << m;
      }
      if (r < 95) {
        EXPECT_NE(v, MissingValue) << c << "," << m;
      }
      if (v == MissingValue) continue;
      ++filled;
      EXPECT_NEAR(v, 3 * c * 8 - 2 * m * 8 + 1, 1e-9);
    }
  }
  EXPECT_GT(filled, 400);
}

TEST(TriangulationInterpolate, NodesOnVerticesTakeTheirValuesExactly) {
  std::mt19937 random(23);
  PointSet p;
  std::vector<double> values;
  std::set<std::pair<int, int>> taken;
  while (p.size() < 60) {
    const int c = static_cast<int>(random() % 40), m = static_cast<int>(random() % 30);
    if (!taken.insert({c, m}).second) continue;
    p.add(c * 16, m * 16);
    values.push_back(std::sin(c * 0.7) * 10 + m * 0.3 + 1.0 / (1 + c));
  }
  const TriangulationPtr t = triangulate(p);
  for (bool smooth : {false, true}) {
    std::vector<double> grid = filledGrid(40, 30);
    t->interpolate(values, grid, 40, 16, smooth);
    for (int32_t i = 0; i < p.size(); ++i) {
      EXPECT_EQ(grid[(p.y[i] / 16) * 40 + p.x[i] / 16], values[i]) << i << " smooth " << smooth;
    }
    for (double v : grid) EXPECT_TRUE(std::isfinite(v));
  }
}

TEST(TriangulationInterpolate, EqualVertexValuesAreFlatWhenLinear) {
  // The middle triangle's corners share one value; its neighbours differ.
  PointSet p;
  p.add(0, 0);
  p.add(160, 0);
  p.add(80, 160);
  p.add(80, -160);
  p.add(-80, 160);
  p.add(240, 160);
  const std::vector<double> values{5, 5, 5, -20, 40, 70};
  // Node (c, m) at (8c - 80, 8m - 160): the points are shifted instead.
  PointSet shifted;
  for (int32_t i = 0; i < p.size(); ++i) shifted.add(p.x[i] + 80, p.y[i] + 160);
  const TriangulationPtr ts = triangulate(shifted);
  std::vector<double> linear = filledGrid(41, 41), smooth = filledGrid(41, 41);
  ts->interpolate(values, linear, 41, 8, false);
  ts->interpolate(values, smooth, 41, 8, true);
  int inside = 0, bulged = 0;
  for (int m = 0; m < 41; ++m) {
    for (int c = 0; c < 41; ++c) {
      const Pt n{c * 8 - 80, m * 8 - 160};
      // Strictly inside: a node on an edge is also written by the neighbour.
      const bool inMiddle = orient({0, 0}, {160, 0}, n) > 0 && orient({160, 0}, {80, 160}, n) > 0 &&
                            orient({80, 160}, {0, 0}, n) > 0;
      if (!inMiddle) continue;
      ++inside;
      EXPECT_EQ(linear[m * 41 + c], 5.0) << c << "," << m;
      if (std::fabs(smooth[m * 41 + c] - 5.0) > 1e-6) ++bulged;
    }
  }
  EXPECT_GT(inside, 100);
  EXPECT_GT(bulged, 0);  // the vertex gradients are not 0: the surface bulges
}

TEST(TriangulationInterpolate, SmoothFollowsASmoothFunctionCloserThanLinear) {
  const PointSet p = randomPoints(500, 4096, 29);
  const auto f = [](double x, double y) { return std::sin(x / 600) * std::cos(y / 800) * 100; };
  std::vector<double> values;
  for (int32_t i = 0; i < p.size(); ++i) values.push_back(f(p.x[i], p.y[i]));
  const TriangulationPtr t = triangulate(p);
  std::vector<double> linear = filledGrid(129, 129), smooth = filledGrid(129, 129);
  t->interpolate(values, linear, 129, 32, false);
  t->interpolate(values, smooth, 129, 32, true);
  double errLinear = 0, errSmooth = 0;
  int n = 0;
  for (int m = 0; m < 129; ++m) {
    for (int c = 0; c < 129; ++c) {
      const size_t at = static_cast<size_t>(m) * 129 + c;
      ASSERT_EQ(linear[at] == MissingValue, smooth[at] == MissingValue);
      if (linear[at] == MissingValue) continue;
      const double truth = f(c * 32, m * 32);
      errLinear += std::fabs(linear[at] - truth);
      errSmooth += std::fabs(smooth[at] - truth);
      ++n;
    }
  }
  ASSERT_GT(n, 10000);
  EXPECT_LT(errSmooth, errLinear * 0.7);
  // Interpolating again starts from the values: the same grid comes back.
  std::vector<double> again = filledGrid(129, 129);
  t->interpolate(values, again, 129, 32, true);
  EXPECT_EQ(again, smooth);
}

TEST(TriangulationInterpolate, RepeatedPointsUseOneValue) {
  PointSet p;
  p.add(0, 0);
  p.add(64, 0);
  p.add(0, 64);
  p.add(0, 0);  // again, with another value
  const std::vector<double> values{1, 2, 3, 100};
  const TriangulationPtr t = triangulate(p);
  std::vector<double> grid = filledGrid(5, 5);
  t->interpolate(values, grid, 5, 16, false);
  const double origin = grid[0];
  ASSERT_TRUE(origin == 1 || origin == 100);
  // Node (1, 1) at (16, 16): 1/4 of the way to both other corners.
  EXPECT_DOUBLE_EQ(grid[6], origin * 0.5 + 2 * 0.25 + 3 * 0.25);
}

TEST(TriangulationInterpolate, BadArgumentsLeaveTheGridAlone) {
  PointSet p;
  p.add(0, 0);
  p.add(64, 0);
  p.add(0, 64);
  const TriangulationPtr t = triangulate(p);
  const std::vector<double> three{1, 2, 3}, two{1, 2};
  struct Case {
    const char* name;
    const std::vector<double>& values;
    int32_t cols, step;
  };
  const Case cases[] = {
      {"fewer values than points", two, 5, 16},
      {"no columns", three, 0, 16},
      {"negative columns", three, -5, 16},
      {"zero step", three, 5, 0},
  };
  for (const Case& c : cases) {
    std::vector<double> grid = filledGrid(5, 5);
    t->interpolate(c.values, grid, c.cols, c.step, true);
    EXPECT_EQ(grid, filledGrid(5, 5)) << c.name;
  }
  // A grid shorter than a row has no rows.
  std::vector<double> shortGrid(3, MissingValue);
  t->interpolate(three, shortGrid, 5, 16, false);
  EXPECT_EQ(shortGrid, std::vector<double>(3, MissingValue));
}

TEST(TriangulationInterpolate, AFourHundredSquareSurfaceAt256UnitsAStep) {
  // The surface chart's lattice: 400 x 400 nodes 256 units apart, spans past
  // 10^5 units, where a 64-bit incircle test overflows. Holes are filled
  // from the nodes around them.
  const int size = 400, step = 256;
  std::mt19937 random(31);
  PointSet p;
  std::vector<double> values;
  const auto f = [](double x, double y) { return 0.001 * x - 0.002 * y + 7; };
  for (int m = 0; m < size; ++m) {
    for (int c = 0; c < size; ++c) {
      const bool hole = (c - 200) * (c - 200) + (m - 150) * (m - 150) < 400 || random() % 9 == 0;
      if (hole && c > 0 && m > 0 && c < size - 1 && m < size - 1) continue;
      p.add(c * step, m * step);
      values.push_back(f(c * step, m * step));
    }
  }
  const TriangulationPtr t = triangulate(p);
  expectDelaunay(p, *t, false);
  std::vector<double> grid = filledGrid(size, size);
  t->interpolate(values, grid, size, step, false);
  for (int m = 0; m < size; ++m) {
    for (int c = 0; c < size; ++c) {
      ASSERT_NEAR(grid[static_cast<size_t>(m) * size + c], f(c * step, m * step), 1e-9) << c << "," << m;
    }
  }
  std::vector<double> smooth = filledGrid(size, size);
  t->interpolate(values, smooth, size, step, true);
  for (double v : smooth) ASSERT_TRUE(std::isfinite(v));

  // Scattered points over the same span: far-apart points meet in one
  // incircle test, whose products pass 64 bits.
  PointSet scattered = randomPoints(5000, (size - 1) * step + 1, 37);
  for (int32_t corner : {0, (size - 1) * step}) {
    scattered.add(corner, 0);
    scattered.add(corner, (size - 1) * step);
  }
  std::vector<double> scatteredValues;
  for (int32_t i = 0; i < scattered.size(); ++i) {
    scatteredValues.push_back(f(scattered.x[i], scattered.y[i]));
  }
  const TriangulationPtr ts = triangulate(scattered);
  expectDelaunay(scattered, *ts, false);
  std::vector<double> fromPoints = filledGrid(size, size);
  ts->interpolate(scatteredValues, fromPoints, size, step, false);
  for (int m = 0; m < size; ++m) {
    for (int c = 0; c < size; ++c) {
      ASSERT_NEAR(fromPoints[static_cast<size_t>(m) * size + c], f(c * step, m * step), 1e-9)
          << c << "," << m;
    }
  }
}

}  // namespace
}  // namespace zd
