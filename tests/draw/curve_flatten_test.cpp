// Cubic pieces flattened into polyline points, and arcs added to a path
// builder.
#include "draw/curve_flatten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using zd::CurveVector;

// The point of the piece at parameter t.
CurveVector onPiece(CurveVector a, CurveVector b, CurveVector c, CurveVector d, double t) {
  const CurveVector p1{a.x + b.x / 3, a.y + b.y / 3};
  const CurveVector p2{d.x - c.x / 3, d.y - c.y / 3};
  const double u = 1 - t;
  return {u * u * u * a.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * d.x,
          u * u * u * a.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * d.y};
}

TEST(FlattenCurve, FlatPiecesAppendTheirStartOnly) {
  std::vector<double> points = {7, 8};  // appended to, never cleared
  zd::flattenCurve(points, 10, {0, 0}, {30, 0}, {30, 0}, {30, 0});
  EXPECT_EQ(points, (std::vector<double>{7, 8, 0, 0}));

  // The flatness limit: tangents 1 pixel off the chord are flat, 1.5 are not.
  points.clear();
  zd::flattenCurve(points, 10, {0, 0}, {10, 1}, {10, 1}, {10, 0});
  EXPECT_EQ(points, (std::vector<double>{0, 0}));
  points.clear();
  zd::flattenCurve(points, 10, {0, 0}, {10, 1.5}, {10, 1.5}, {10, 0});
  EXPECT_GT(points.size(), 2u);
}

TEST(FlattenCurve, DepthBoundsTheWork) {
  std::vector<double> points;
  zd::flattenCurve(points, 0, {0, 0}, {30, 0}, {30, 0}, {30, 0});
  zd::flattenCurve(points, -3, {0, 0}, {30, 0}, {30, 0}, {30, 0});
  EXPECT_TRUE(points.empty());
  // A bent piece without depth left to split appends nothing.
  zd::flattenCurve(points, 1, {0, 0}, {0, 300}, {0, -300}, {100, 0});
  EXPECT_TRUE(points.empty());
  // Values that are never flat use up the depth and append nothing.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  zd::flattenCurve(points, 10, {nan, 0}, {1, 1}, {1, 1}, {2, 2});
  zd::flattenCurve(points, 10, {0, 0}, {inf, 1}, {1, -inf}, {2, 2});
  EXPECT_TRUE(points.empty());
}

TEST(FlattenCurve, PointsLieOnThePieceInOrder) {
  const CurveVector a{0, 0}, b{0, 300}, c{0, -300}, d{100, 0};  // an arch
  std::vector<double> points;
  zd::flattenCurve(points, 10, a, b, c, d);
  ASSERT_GE(points.size(), 8u);
  ASSERT_EQ(points.size() % 2, 0u);
  EXPECT_EQ(points[0], 0);
  EXPECT_EQ(points[1], 0);
  // Every point is the piece at a parameter k / 1024, the parameters rising,
  // the end point left out; consecutive points stay within a few pixels.
  int previous = -1;
  for (std::size_t i = 0; i < points.size(); i += 2) {
    int found = -1;
    for (int k = previous + 1; k < 1024 && found < 0; ++k) {
      const CurveVector p = onPiece(a, b, c, d, k / 1024.0);
      if (std::fabs(p.x - points[i]) < 1e-9 && std::fabs(p.y - points[i + 1]) < 1e-9) found = k;
    }
    ASSERT_GE(found, 0) << "point " << i / 2 << " is not on the piece";
    previous = found;
    const double nx = i + 2 < points.size() ? points[i + 2] : d.x;
    const double ny = i + 2 < points.size() ? points[i + 3] : d.y;
    EXPECT_LT(std::hypot(nx - points[i], ny - points[i + 1]), 30.0);
  }
}

// A path builder that keeps what it is given.
class ShapeLog final : public zd::MetaDraw::MetaShape {
 public:
  struct Edge {
    char kind;  // 'L' line, 'A' arc2
    uint32_t color;
    int32_t flag;
    std::vector<double> values;
  };
  void clearShape() override { edges.clear(); }
  void addLineEdge(uint32_t color, int32_t flag, double x0, double y0, double x1, double y1) override {
    edges.push_back({'L', color, flag, {x0, y0, x1, y1}});
  }
  void addArcEdge(uint32_t color, double, double, double, double, double, double, double, double) override {
    edges.push_back({'a', color, 0, {}});
  }
  void addArc2Edge(uint32_t color, int32_t flag, double a0, double a1, double a2, double a3, double a4,
                   double a5, double a6, double a7, double a8, double a9) override {
    edges.push_back({'A', color, flag, {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9}});
  }
  void drawShape(zd::MetaDraw*, uint32_t, int32_t, int32_t) override {}

  std::vector<Edge> edges;
};

TEST(AddArcEdges, QuarterArcWithItsChord) {
  ShapeLog shape;
  zd::addArcEdges(shape, 100, 100, 10, 0x123456u, 0, 90);
  ASSERT_EQ(shape.edges.size(), 2u);
  EXPECT_EQ(shape.edges[0].kind, 'A');
  EXPECT_EQ(shape.edges[0].color, 0x123456u);
  EXPECT_EQ(shape.edges[0].flag, 0);
  EXPECT_EQ(shape.edges[0].values, (std::vector<double>{100, 100, 10, 10, 0, 90, 100, 90, 110, 100}));
  EXPECT_EQ(shape.edges[1].kind, 'L');
  EXPECT_EQ(shape.edges[1].color, 0x123456u);
  EXPECT_EQ(shape.edges[1].flag, 1);
  EXPECT_EQ(shape.edges[1].values, (std::vector<double>{110, 100, 100, 90}));
}

TEST(AddArcEdges, EndPoints) {
  struct Case {
    double start, end;
    double x1, y1, x2, y2;
  };
  const Case cases[] = {
      {180, 270, 50, 60, 40, 50},  // exact at quadrants
      {-90, 450, 40, 50, 60, 50},  // negative and past a full turn
      {-180, -360, 50, 60, 50, 40},
  };
  for (const Case& c : cases) {
    ShapeLog shape;
    zd::addArcEdges(shape, 50, 50, 10, 1u, c.start, c.end);
    ASSERT_EQ(shape.edges.size(), 2u) << c.start;
    const std::vector<double>& v = shape.edges[0].values;
    EXPECT_EQ(v[4], c.start);
    EXPECT_EQ(v[5], c.end);
    EXPECT_EQ((std::vector<double>{v[6], v[7], v[8], v[9]}), (std::vector<double>{c.x1, c.y1, c.x2, c.y2}))
        << c.start << " " << c.end;
  }
  // A product below 0.01 is 0: the start stays exactly above the centre.
  ShapeLog nearTop;
  zd::addArcEdges(nearTop, 50, 50, 10, 1u, 0.0001, 90);
  ASSERT_EQ(nearTop.edges.size(), 2u);
  EXPECT_EQ(nearTop.edges[0].values[6], 50);
  EXPECT_NEAR(nearTop.edges[0].values[7], 40, 1e-9);

  // Mirrored angles end at exactly the same height, also when their cosines
  // differ by a rounding error.
  for (double a : {30.0, 10.0, 47.3, 100.0, 170.0}) {
    ShapeLog shape;
    zd::addArcEdges(shape, 50, 50, 1000, 1u, a, 360 - a);
    ASSERT_EQ(shape.edges.size(), 2u);
    EXPECT_EQ(shape.edges[0].values[7], shape.edges[0].values[9]) << a;
    EXPECT_EQ(shape.edges[1].values[1], shape.edges[1].values[3]) << a;
  }
}

TEST(AddArcEdges, NothingToDraw) {
  ShapeLog shape;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  zd::addArcEdges(shape, 0, 0, 0, 1u, 0, 90);
  zd::addArcEdges(shape, 0, 0, -5, 1u, 0, 90);
  zd::addArcEdges(shape, 0, 0, 5, 1u, nan, 90);
  zd::addArcEdges(shape, 0, 0, 5, 1u, 0, inf);
  EXPECT_TRUE(shape.edges.empty());
  zd::addArcEdges(shape, 0, 0, INT32_MAX, 1u, 1e300, -1e300);
  ASSERT_EQ(shape.edges.size(), 2u);
  for (double v : shape.edges[0].values) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
