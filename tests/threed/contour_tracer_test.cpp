// The contour tracer: joining segments into polylines, tracing levels over a
// grid, and what drawing the polylines records.
#include "threed/contour_tracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "core/value_array.h"
#include "draw/draw_area_records.h"

namespace zd {
namespace {

using Points = std::vector<double>;
using Segment = std::pair<std::pair<double, double>, std::pair<double, double>>;

// The traced segments as a set of undirected unit pairs, for comparing the
// cell rules without caring how they were joined.
std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> edgesOf(
    const ContourTracer& t) {
  std::set<Segment> out;
  for (const Points& l : t.polylines())
    for (size_t k = 0; k + 3 < l.size(); k += 2) {
      std::pair<double, double> a{l[k], l[k + 1]};
      std::pair<double, double> b{l[k + 2], l[k + 3]};
      if (b < a) std::swap(a, b);
      out.insert({a, b});
    }
  return out;
}

Segment seg(double x1, double y1, double x2, double y2) {
  std::pair<double, double> a{x1, y1};
  std::pair<double, double> b{x2, y2};
  if (b < a) std::swap(a, b);
  return {a, b};
}

// --- joining ---------------------------------------------------------------------

TEST(ContourTracerJoin, SegmentsInAnyOrderAndDirectionMakeOnePolyline) {
  // A chain of 8 points: every order and direction of its 7 segments.
  std::vector<std::pair<int, bool>> order;
  for (int k = 0; k < 7; ++k) order.push_back({k, false});
  std::mt19937 rng(7);
  for (int trial = 0; trial < 200; ++trial) {
    std::shuffle(order.begin(), order.end(), rng);
    for (auto& o : order) o.second = (rng() & 1) != 0;
    ContourTracer t;
    for (const auto& [k, flip] : order) {
      const double x1 = k, y1 = k * k * 0.5, x2 = k + 1, y2 = (k + 1) * (k + 1) * 0.5;
      if (flip)
        t.addSegment(x2, y2, x1, y1);
      else
        t.addSegment(x1, y1, x2, y2);
    }
    const auto lines = t.polylines();
    ASSERT_EQ(lines.size(), 1u);
    Points l = lines[0];
    ASSERT_EQ(l.size(), 16u);
    if (l[0] != 0) {  // read from the other end
      Points r;
      for (size_t k = l.size(); k >= 2; k -= 2) {
        r.push_back(l[k - 2]);
        r.push_back(l[k - 1]);
      }
      l = r;
    }
    for (int k = 0; k < 8; ++k) {
      EXPECT_EQ(l[2 * k], k);
      EXPECT_EQ(l[2 * k + 1], k * k * 0.5);
    }
  }
}

TEST(ContourTracerJoin, TheLongerPolylineAbsorbsTheShorterInPlace) {
  ContourTracer t;
  t.addSegment(100, 0, 101, 0);  // an unrelated first line
  // 3 points: (0,0) (1,0) (2,0); 5 points: (3,0) ... (7,0).
  t.addSegment(0, 0, 1, 0);
  t.addSegment(1, 0, 2, 0);
  for (int k = 3; k < 7; ++k) t.addSegment(k, 0, k + 1, 0);
  ASSERT_EQ(t.lines().size(), 3u);
  const ContourPolyline* five = t.lines()[2];
  t.addSegment(2, 0, 3, 0);
  ASSERT_EQ(t.lines().size(), 2u);
  EXPECT_EQ(t.lines()[1], five);  // the 5-point line kept its place
  EXPECT_EQ(five->count(), 8);
}

TEST(ContourTracerJoin, SixtyChainedSegmentsDoubleTheArrayAndKeepTheOrder) {
  ContourTracer t;
  for (int k = 0; k < 60; ++k) t.addSegment(-k, 0, -k - 1, 0);  // grows at the back
  ASSERT_EQ(t.lines().size(), 1u);
  EXPECT_EQ(t.lines()[0]->count(), 61);
  EXPECT_EQ(t.lines()[0]->capacity(), 200);
  const Points l = t.polylines()[0];
  for (int k = 0; k <= 60; ++k) EXPECT_EQ(std::fabs(l[2 * k]), k);
  // And at the front: segments whose first point is new.
  ContourTracer f;
  for (int k = 0; k < 60; ++k) f.addSegment(k + 1, 0, k, 0);
  ASSERT_EQ(f.lines().size(), 1u);
  EXPECT_EQ(f.lines()[0]->capacity(), 200);
  const Points g = f.polylines()[0];
  for (int k = 0; k <= 60; ++k) EXPECT_EQ(std::fabs(g[2 * k] - g[0]), k);
}

TEST(ContourTracerJoin, EndsJoinOnTheSixteenthLattice) {
  ContourTracer t;
  t.addSegment(0, 0, 1.0, 1.0);
  t.addSegment(1.0 + 1.0 / 40, 1.0, 2, 2);  // rounds to the same 1/16
  EXPECT_EQ(t.lines().size(), 1u);
  t.clear();
  t.addSegment(0, 0, 1.0, 1.0);
  t.addSegment(1.125, 1.0, 2, 2);  // 1/8 apart: never joined
  EXPECT_EQ(t.lines().size(), 2u);
  // Negative coordinates come back exactly.
  t.clear();
  t.addSegment(-3.5, -0.0625, -1.25, -7);
  EXPECT_EQ(t.polylines()[0], (Points{-3.5, -0.0625, -1.25, -7}));
}

TEST(ContourTracerJoin, ADegenerateSegmentIsAOnePointLineThatIsNotDrawn) {
  test::Area a(50, 50);
  a.mark();
  ContourTracer t;
  t.addSegment(5, 5, 5, 5);
  ASSERT_EQ(t.lines().size(), 1u);
  EXPECT_EQ(t.lines()[0]->count(), 1);
  t.drawPolylines(&*a, 0x112233, 1, false, false, 0, 0, 0);
  EXPECT_TRUE(test::records(a).empty());
  // A segment from it then extends it.
  t.addSegment(5, 5, 6, 5);
  EXPECT_EQ(t.lines()[0]->count(), 2);
}

TEST(ContourTracerJoin, SegmentsBeyondThePackedRangeOrNotFiniteAreDropped) {
  ContourTracer t;
  const double far = 67108864.0 * 2;  // 16 x 2^27 needs more than 32 bits
  t.addSegment(far, 0, 0, 0);
  t.addSegment(0, -far, 1, 1);
  t.addSegment(NAN, 0, 1, 1);
  t.addSegment(0, 0, 1, INFINITY);
  t.addSegment(1e300, -1e300, 0, 0);
  EXPECT_TRUE(t.lines().empty());
  t.addSegment(67108864.0, 0, 0, 0);  // at the limit: kept
  ASSERT_EQ(t.lines().size(), 1u);
  EXPECT_EQ(t.polylines()[0][0], 67108864.0);
}

// --- drawing ----------------------------------------------------------------------

std::vector<double> pathOf(const test::Record& r) {
  std::vector<double> pts;
  const int n = r.integer(2);
  for (int k = 0; k < n; ++k) pts.push_back(r.dbl(3 + 2 * static_cast<size_t>(k)));
  return pts;
}

TEST(ContourTracerDraw, ARingIsClosedAndOffsetsSwapAndReverseApply) {
  ContourTracer t;
  t.addSegment(0, 0, 4, 0);
  t.addSegment(4, 0, 4, 2);
  t.addSegment(4, 2, 0, 0);
  test::Area a(100, 100);
  a.mark();
  t.drawPolylines(&*a, 0x123456, 2, false, false, 10, 20, 0);
  a->endPolyline();
  auto rs = test::records(a);
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].word(0), 0x123456u);
  const auto ring = pathOf(rs[0]);
  // One closed run: it starts with the closing segment into the first point.
  ASSERT_GE(ring.size(), 8u);
  EXPECT_EQ(ring[2], 10);
  EXPECT_EQ(ring[3], 20);
  std::set<std::pair<double, double>> pts;
  for (size_t k = 0; k < ring.size(); k += 2) pts.insert({ring[k], ring[k + 1]});
  EXPECT_EQ(pts, (std::set<std::pair<double, double>>{{10, 20}, {14, 20}, {14, 22}}));

  // Swapped: x and y change roles after the offsets.
  t.clear();
  t.addSegment(1, 2, 3, 4);
  a.mark();
  t.drawPolylines(&*a, 0x123456, 1, true, true, 10, 20, 0);
  a->endPolyline();
  rs = test::records(a);
  ASSERT_EQ(rs.size(), 1u);
  const auto p = pathOf(rs[0]);
  // Reversed: from (3, 4) to (1, 2), each as (y + 20, x + 10).
  EXPECT_EQ(std::vector<double>(p.end() - 4, p.end()), (std::vector<double>{24, 13, 22, 11}));
}

TEST(ContourTracerDraw, TheToleranceDropsPointsNearTheChord) {
  ContourTracer t;
  for (int k = 0; k < 20; ++k) t.addSegment(k, (k % 2) * 0.125, k + 1, ((k + 1) % 2) * 0.125);
  test::Area a(100, 100);
  a.mark();
  t.drawPolylines(&*a, 0x1, 1, false, false, 0, 0, 0.33);
  a->endPolyline();
  const auto rs = test::records(a);
  ASSERT_EQ(rs.size(), 1u);
  const auto p = pathOf(rs[0]);
  EXPECT_LE(p.size(), 6u);  // the zigzag within 1/8 px becomes one chord
  EXPECT_EQ(p[p.size() - 2], 20);
}

// --- the grid form ----------------------------------------------------------------

TEST(ContourTracerGrid, CellRulesForCornersOffTheLevel) {
  // B below, C above, A above, D below: the two crossing segments.
  const double z[] = {0, 2, 2, 0};  // row 0: B C; row 1: A D
  ContourTracer t(4, z, 2);
  t.traceLevel(0, 1);
  EXPECT_EQ(edgesOf(t), (std::set<Segment>{seg(0.5, 0, 0.5, 1), seg(0, 0.5, 1, 0.5)}));
  // One corner above: the corner is cut off.
  const double one[] = {0, 0, 0, 2};
  ContourTracer u(4, one, 2);
  u.traceLevel(0, 1);
  EXPECT_EQ(edgesOf(u), (std::set<Segment>{seg(1, 0.5, 0.5, 1)}));
}

TEST(ContourTracerGrid, ANodeOnTheLevelCarriesTheContourOrTouchesIt) {
  // B on the level, A and D on opposite sides of C? B = 1, C = 0, A = 2, D = 2:
  // A and D on one side: left to right, passing through B.
  const double through[] = {1, 0, 2, 2};
  ContourTracer t(4, through, 2);
  t.traceLevel(0, 1);
  EXPECT_EQ(edgesOf(t), (std::set<Segment>{seg(0, 0, 1, 0.5)}));
  // B on the level, C and A above, D below: the corner D is cut off.
  const double touch[] = {1, 2, 2, 0};
  ContourTracer u(4, touch, 2);
  u.traceLevel(0, 1);
  EXPECT_EQ(edgesOf(u), (std::set<Segment>{seg(1, 0.5, 0.5, 1)}));
  // B on the level and the other three above: nothing.
  const double none[] = {1, 2, 2, 2};
  ContourTracer v(4, none, 2);
  v.traceLevel(0, 1);
  EXPECT_TRUE(v.lines().empty());
}

TEST(ContourTracerGrid, AFlatAreaAtTheLevelIsOutlinedInTieModeZero) {
  // 4 x 4 nodes: the inner 2 x 2 at the level, the ring around it below.
  const double z[] = {0, 0, 0, 0,  //
                      0, 1, 1, 0,  //
                      0, 1, 1, 0,  //
                      0, 0, 0, 0};
  ContourTracer t(16, z, 4);
  t.traceLevel(0, 1);
  const auto edges = edgesOf(t);
  // The outline of the flat square is drawn, nothing across it.
  for (const Segment& s : {seg(1, 1, 2, 1), seg(2, 1, 2, 2), seg(1, 2, 2, 2), seg(1, 1, 1, 2)})
    EXPECT_TRUE(edges.count(s)) << s.first.first << "," << s.first.second;
  for (const Segment& s : edges) {
    const double mx = (s.first.first + s.second.first) / 2;
    const double my = (s.first.second + s.second.second) / 2;
    EXPECT_FALSE(mx > 1 && mx < 2 && my > 1 && my < 2) << "inside the flat area";
  }
  ASSERT_EQ(t.lines().size(), 1u);
}

TEST(ContourTracerGrid, TieModesDifferOnlyWhereNodesLieOnTheLevel) {
  std::mt19937 rng(3);
  std::vector<double> z(30 * 20);
  for (double& v : z) v = static_cast<double>(rng() % 5);
  for (const double level : {1.5, 2.0}) {
    ContourTracer lo(static_cast<int32_t>(z.size()), z.data(), 30);
    ContourTracer hi(static_cast<int32_t>(z.size()), z.data(), 30);
    lo.traceLevel(-1, level);
    hi.traceLevel(+1, level);
    if (level == 1.5)
      EXPECT_EQ(edgesOf(lo), edgesOf(hi));
    else
      EXPECT_NE(edgesOf(lo), edgesOf(hi));
  }
  // An on-level edge between a cell above and a cell below is drawn once
  // in every tie mode.
  const double step[] = {2, 2, 1, 1, 0, 0};  // rows: above, on, below
  for (const int32_t tie : {-1, 0, 1}) {
    ContourTracer t(6, step, 2);
    t.traceLevel(tie, 1);
    EXPECT_EQ(edgesOf(t), (std::set<Segment>{seg(0, 1, 1, 1)})) << "tie " << tie;
  }
}

TEST(ContourTracerGrid, MissingValuesSilenceTheirCellsAndWholeBlocks) {
  // 40 x 40 nodes: a ramp along x; one node missing in the middle.
  std::vector<double> z(40 * 40);
  for (int j = 0; j < 40; ++j)
    for (int i = 0; i < 40; ++i) z[static_cast<size_t>(j * 40 + i)] = i;
  z[static_cast<size_t>(20 * 40 + 10)] = MissingValue;
  ContourTracer t(1600, z.data(), 40);
  t.traceLevel(0, 10.5);
  // The contour x = 10.5 runs from y = 0 to 39, broken at the four cells
  // around the missing node (rows 19 and 20 of column 10).
  double covered = 0;
  for (const Segment& s : edgesOf(t)) {
    EXPECT_EQ(s.first.first, 10.5);
    EXPECT_FALSE(s.first.second >= 19 && s.second.second <= 21);
    covered += s.second.second - s.first.second;
  }
  EXPECT_EQ(covered, 37);
  EXPECT_EQ(t.lines().size(), 2u);
  // A grid all missing traces nothing; so does one of no rows.
  std::vector<double> none(64, MissingValue);
  ContourTracer m(64, none.data(), 8);
  m.traceLevel(0, 0);
  EXPECT_TRUE(m.lines().empty());
  ContourTracer empty(3, z.data(), 4);
  empty.traceLevel(0, 1);
  EXPECT_TRUE(empty.lines().empty());
}

TEST(ContourTracerGrid, AClosedContourAcrossBlocksIsOneRing) {
  // A cone over 50 x 50 nodes: every level is a circle crossing 16-cell
  // blocks, joined into one ring whose first and last points agree.
  std::vector<double> z(50 * 50);
  for (int j = 0; j < 50; ++j)
    for (int i = 0; i < 50; ++i)
      z[static_cast<size_t>(j * 50 + i)] = std::hypot(i - 24.3, j - 25.1);
  ContourTracer t(2500, z.data(), 50);
  for (const double r : {5.5, 12.25, 20.0}) {
    t.traceLevel(0, r);
    ASSERT_EQ(t.lines().size(), 1u) << r;
    const Points l = t.polylines()[0];
    EXPECT_EQ(l[0], l[l.size() - 2]);
    EXPECT_EQ(l[1], l[l.size() - 1]);
    for (size_t k = 0; k < l.size(); k += 2)
      EXPECT_NEAR(std::hypot(l[k] - 24.3, l[k + 1] - 25.1), r, 0.5);
  }
}

}  // namespace
}  // namespace zd
