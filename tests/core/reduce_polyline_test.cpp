// Polyline thinning: which points survive, and that nothing outside the range
// is read or written.
#include "core/reduce_polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "core/value_array.h"

namespace {

using zd::MissingValue;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Line {
  std::vector<double> x, y;
};

// Reduces the whole line and returns the kept points.
Line reduced(Line line, double tolerance) {
  const int32_t n = static_cast<int32_t>(line.x.size());
  const int32_t kept = zd::reducePolyline(line.x.data(), line.y.data(), 0, n - 1, tolerance);
  line.x.resize(static_cast<std::size_t>(kept));
  line.y.resize(static_cast<std::size_t>(kept));
  return line;
}

// The simplification written plainly: split at the farthest point, the left
// part by recursion, the right part by the loop.
void referenceSpan(std::vector<double>& x, std::vector<double>& y, int a, int b, double tol) {
  if (tol <= 0) return;
  while (b >= a + 2) {
    const double dx = x[b] - x[a], dy = y[b] - y[a], l2 = dx * dx + dy * dy;
    double e = 0, c = 0;
    int ei = -1, ci = -1;
    for (int j = a + 1; j < b; ++j) {
      if (y[j] == MissingValue) continue;
      const double wx = x[j] - x[a], wy = y[j] - y[a], t = dx * wx + dy * wy;
      double d;
      if (t <= 0) {
        d = wx * wx + wy * wy;
      } else if (t > l2) {
        d = (x[j] - x[b]) * (x[j] - x[b]) + (y[j] - y[b]) * (y[j] - y[b]);
      } else {
        const double cr = std::fabs(wy * dx - wx * dy);
        if (cr > c) c = cr, ci = j;
        continue;
      }
      if (d > e) e = d, ei = j;
    }
    int cand;
    bool far;
    if (l2 * e >= c * c)
      cand = ei, far = e > tol * tol;
    else
      cand = ci, far = c * c > tol * tol * l2;
    if (!far) {
      for (int j = a + 1; j < b; ++j) y[j] = MissingValue;
      return;
    }
    referenceSpan(x, y, a, cand, tol);
    a = cand;
  }
}

Line referenceReduced(Line line, double tol) {
  const int n = static_cast<int>(line.x.size());
  referenceSpan(line.x, line.y, 0, n - 1, tol);
  Line out;
  for (int i = 0; i < n; ++i)
    if (line.y[i] != MissingValue) out.x.push_back(line.x[i]), out.y.push_back(line.y[i]);
  return out;
}

TEST(ReducePolyline, FewPoints) {
  EXPECT_EQ(reduced({{0, 10}, {0, 5}}, 0.3).x.size(), 2u);
  EXPECT_EQ(reduced({{4}, {1}}, 0.3).x, (std::vector<double>{4}));
  const Line three = reduced({{0, 1, 2}, {0, 1, 2}}, 0.3);  // collinear
  EXPECT_EQ(three.x, (std::vector<double>{0, 2}));
  EXPECT_EQ(three.y, (std::vector<double>{0, 2}));
  // A bend just past the tolerance stays, one at the tolerance goes.
  EXPECT_EQ(reduced({{0, 1, 2}, {0, 0.31, 0}}, 0.3).x.size(), 3u);
  EXPECT_EQ(reduced({{0, 1, 2}, {0, 0.25, 0}}, 0.25).x.size(), 2u);
}

TEST(ReducePolyline, EmptyAndInvalidRangesChangeNothing) {
  double x[3] = {1, 2, 3};
  double y[3] = {4, 5, 6};
  EXPECT_EQ(zd::reducePolyline(x, y, 0, -1, 0.3), 0);  // count 0
  EXPECT_EQ(zd::reducePolyline(x, y, 2, 1, 0.3), 0);   // first > last
  EXPECT_EQ(zd::reducePolyline(x, y, -1, 1, 0.3), 0);  // negative first
  EXPECT_EQ(zd::reducePolyline(nullptr, nullptr, 0, -1, 0.3), 0);
  EXPECT_EQ(zd::reducePolyline(nullptr, y, 0, 2, 0.3), 0);
  EXPECT_EQ(std::vector<double>(x, x + 3), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(std::vector<double>(y, y + 3), (std::vector<double>{4, 5, 6}));
}

TEST(ReducePolyline, WorksOnlyInsideItsRange) {
  // Heap arrays of exactly the range, so that a read or write past either end is caught.
  std::vector<double> x = {-1, 0, 1, 2, 3, -1};
  std::vector<double> y = {9, 0, 0, 0, 5, 9};
  const int32_t kept = zd::reducePolyline(x.data(), y.data(), 1, 4, 0.3);
  ASSERT_EQ(kept, 3);
  EXPECT_EQ(std::vector<double>(x.begin() + 1, x.begin() + 4), (std::vector<double>{0, 2, 3}));
  EXPECT_EQ(x[0], -1);
  EXPECT_EQ(x[5], -1);
  EXPECT_EQ(y[0], 9);
  EXPECT_EQ(y[5], 9);
}

TEST(ReducePolyline, MissingAndNaNPoints) {
  // Missing points go even without a tolerance, also at the ends.
  const Line noTolerance = reduced({{0, 1, 2, 3, 4}, {MissingValue, 7, MissingValue, kNaN, MissingValue}}, 0);
  ASSERT_EQ(noTolerance.x, (std::vector<double>{1, 3}));
  EXPECT_EQ(noTolerance.y[0], 7);
  EXPECT_TRUE(std::isnan(noTolerance.y[1]));  // a NaN point counts as present

  // A missing point does not hold its neighbours in place.
  EXPECT_EQ(reduced({{0, 1, 2, 3}, {0, MissingValue, 0, 0}}, 0.3).x, (std::vector<double>{0, 3}));
  // NaN interiors never split a span; present end points always stay.
  EXPECT_EQ(reduced({{0, 1, 2, 3}, {0, kNaN, 5, 0}}, 0.3).x, (std::vector<double>{0, 2, 3}));
  EXPECT_EQ(reduced({{0, 1, 2, 3}, {0, kNaN, 0, 0}}, 0.3).x, (std::vector<double>{0, 3}));
  EXPECT_EQ(reduced({{0, 1, 2, 3}, {kNaN, 1, 5, kNaN}}, 0.3).x.size(), 2u);
  EXPECT_EQ(reduced({{kNaN, kNaN, kNaN}, {0, 1, 2}}, 0.3).x.size(), 2u);
  // A missing end point is dropped; what lies between is judged against it.
  EXPECT_EQ(reduced({{0, 1, 2, 3}, {MissingValue, 1, 5, 0}}, 0.3).x.size(), 1u);
  EXPECT_EQ(reduced({{0, 1, 2, 3}, {0, 2.5, 5, 0}}, 0.3).x, (std::vector<double>{0, 2, 3}));
}

TEST(ReducePolyline, ChordIsASegment) {
  // (10, 0) lies on the chord's line but 5 beyond its end: it stays.
  EXPECT_EQ(reduced({{0, 10, 5}, {0, 0, 0}}, 0.3).x, (std::vector<double>{0, 10, 5}));
  EXPECT_EQ(reduced({{0, -1, 5}, {0, 0, 0}}, 0.3).x, (std::vector<double>{0, -1, 5}));
  EXPECT_EQ(reduced({{0, -0.2, 5}, {0, 0, 0}}, 0.3).x, (std::vector<double>{0, 5}));
  // A closed line is judged by the distance from its end point.
  EXPECT_EQ(reduced({{0, 1, 3, 0}, {0, 0.1, 0, 0}}, 0.5).x, (std::vector<double>{0, 3, 0}));
}

TEST(ReducePolyline, MatchesTheLeftFirstSimplification) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> step(-3, 3);
  std::uniform_int_distribution<int> missing(0, 19);
  for (int round = 0; round < 200; ++round) {
    Line line;
    double y = 0;
    const int n = 2 + round * 3;
    for (int i = 0; i < n; ++i) {
      y += step(random);
      line.x.push_back(i * 0.7 + (round % 3 == 0 ? step(random) : 0.0));  // some lines fold back
      line.y.push_back(missing(random) == 0 ? MissingValue : y);
    }
    for (double tol : {0.25, 0.3, 2.0}) {
      const Line got = reduced(line, tol);
      const Line want = referenceReduced(line, tol);
      EXPECT_EQ(got.x, want.x) << round << " " << tol;
      EXPECT_EQ(got.y, want.y) << round << " " << tol;
    }
  }
}

TEST(ReducePolyline, LongConvexLineKeepsItsShape) {
  // A long convex line: many splits, each near the steep end.
  Line line;
  const int n = 200000;
  for (int i = 0; i < n; ++i) {
    line.x.push_back(i);
    line.y.push_back(std::exp(i / 2000.0));
  }
  const Line r = reduced(line, 0.3);
  ASSERT_GE(r.x.size(), 3u);
  EXPECT_EQ(r.x.front(), 0);
  EXPECT_EQ(r.x.back(), n - 1);
  for (std::size_t i = 1; i < r.x.size(); ++i) EXPECT_LT(r.x[i - 1], r.x[i]);
  EXPECT_EQ(r.x, referenceReduced(line, 0.3).x);
}

}  // namespace
