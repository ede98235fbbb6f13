// Surface drawing: triangle id coverage, the cell order and its ties, the eye
// ground point, shading modes, back side, data grid, and vertices that have
// no image.
#include "threed/surface_draw.h"

#include <gtest/gtest.h>

#include <cmath>

#include "threed/surface_test_scene.h"

namespace zd {
namespace {

using test::KvgRecord;
using test::SurfaceTestScene;

size_t covered(const std::vector<int32_t>& b, int32_t id) {
  return static_cast<size_t>(std::count(b.begin(), b.end(), id));
}

TEST(SurfaceDraw, FillTriangleIdsCoversTheStatedPixels) {
  std::vector<int32_t> b(36, 0);
  fillTriangleIds(b, 6, 7, 0, 0, 4, 0, 0, 4);
  // Rows 0..3 from x 0 up to 4 - r (half-pixel rounding of the edges).
  EXPECT_EQ(covered(b, 7), 10u);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c) EXPECT_EQ(b[static_cast<size_t>(r * 6 + c)] == 7, c < 4 - r) << r << "," << c;
  // A triangle reaching past every border writes only inside.
  std::vector<int32_t> big(36, 0);
  fillTriangleIds(big, 6, 3, -50, -50, 100, -40, -20, 90);
  EXPECT_EQ(covered(big, 3), 36u);
  // Points that are not numbers, or far off, write nothing or stay inside.
  std::vector<int32_t> odd(36, 0);
  fillTriangleIds(odd, 6, 5, NAN, 0, 1, 1, 2, 3);
  fillTriangleIds(odd, 6, 5, 1e300, 0, -1e300, 1, 2, 1e300);
  fillTriangleIds(odd, 0, 5, 0, 0, 4, 0, 0, 4);
  EXPECT_LE(covered(odd, 5), 36u);
}

TEST(SurfaceDraw, CellOrderFarthestFirstLargerColumnWinsATie) {
  SurfaceTestScene t(300, 200, 100);
  t.view.plotWidth = 150;
  t.setView(0, 0);
  // Columns 0, 50, 100, 150; the eye's ground point is at x 75: the nearest
  // column search advances on the tie between 50 and 100.
  t.prepare(4, 2, [](int32_t, int32_t) { return 50.0; });
  orderSurfaceCells(t.state, t.view);
  ASSERT_EQ(t.state.cellOrder.size(), 3u);
  auto column = [&](size_t k) { return (t.state.cellOrder[k] >> 16) & 0xFFFF; };
  EXPECT_EQ(column(0), 2);
  EXPECT_EQ(column(1), 1);  // same distance as column 0, larger index first
  EXPECT_EQ(column(2), 0);
  EXPECT_DOUBLE_EQ(t.state.eyeGroundX, 75);
}

TEST(SurfaceDraw, EyeDistanceZeroPutsTheEyeAtAHundredDepths) {
  SurfaceTestScene t;
  t.setView(0, 0);
  t.scene->setEyeDistance(0);
  t.prepare(3, 3, [](int32_t, int32_t) { return 10.0; });
  orderSurfaceCells(t.state, t.view);
  EXPECT_DOUBLE_EQ(t.state.eyeGroundY, 50 + 100 * 100);
}

TEST(SurfaceDraw, MissingCellsGoLastAndKeysStayPositiveOnHugePlots) {
  SurfaceTestScene t(200, 200, 100);
  t.view.plotWidth = 100000;
  t.view.plotDepth = 100000;
  t.setView(30, 45);
  t.prepare(3, 3, [](int32_t i, int32_t j) { return i == 2 && j == 2 ? kSurfaceMissing : 10.0; });
  orderSurfaceCells(t.state, t.view);
  ASSERT_EQ(t.state.cellOrder.size(), 4u);
  EXPECT_EQ(t.state.cellOrder.back(), kCellKeyMissing);
  for (size_t k = 0; k + 1 < 4; ++k) EXPECT_GT(t.state.cellOrder[k], 0);
}

TEST(SurfaceDraw, CellOrderOfAGridWithFewerDistancesThanCells) {
  // A small plot under a fine grid: the cells share far fewer distances
  // than there are cells, with holes among them and ties in each distance.
  for (const double rotation : {45.0, 200.0}) {
    SurfaceTestScene t(200, 200, 20);
    t.setView(30, rotation);
    const int32_t n = 60;
    t.prepare(n, n, [](int32_t i, int32_t j) { return (i * 7 + j * 3) % 23 == 0 ? kSurfaceMissing : 10.0; });
    orderSurfaceCells(t.state, t.view);
    const auto& order = t.state.cellOrder;
    ASSERT_EQ(order.size(), static_cast<size_t>((n - 1) * (n - 1)));
    std::vector<int> seen(order.size(), 0);
    size_t drawn = 0;
    for (int32_t i = 0; i + 1 < n; ++i)
      for (int32_t j = 0; j + 1 < n; ++j) {
        bool whole = true;
        for (int32_t c = i; c <= i + 1; ++c)
          for (int32_t r = j; r <= j + 1; ++r) whole = whole && (c * 7 + r * 3) % 23 != 0;
        drawn += whole;
      }
    for (size_t k = 0; k < order.size(); ++k) {
      if (k >= drawn) {
        EXPECT_EQ(order[k], kCellKeyMissing) << k;
        continue;
      }
      ASSERT_NE(order[k], kCellKeyMissing) << k;
      if (k > 0) {
        EXPECT_GT(order[k - 1], order[k]) << k;
      }
      const auto i = static_cast<size_t>((order[k] >> 16) & 0xFFFF), j = static_cast<size_t>(order[k] & 0xFFFF);
      ++seen[i * static_cast<size_t>(n - 1) + j];
    }
    EXPECT_EQ(static_cast<size_t>(std::count(seen.begin(), seen.end(), 1)), drawn);
    // Distances in plot units squared: the farthest cell lies about a plot
    // diagonal away, the nearest next to the eye's ground point.
    EXPECT_LE(order.front() >> 32, 2 * 20 * 20);
    EXPECT_LT(order.front() >> 32, static_cast<int64_t>(order.size()));
  }
}

std::vector<KvgRecord> named(SurfaceTestScene& t, const std::string& name) {
  std::vector<KvgRecord> out;
  for (auto& r : t.records())
    if (r.name == name) out.push_back(r);
  return out;
}

double hill(int32_t i, int32_t j) { return 20 + 5 * i + 3 * j + ((i + j) % 2) * 4.0; }

TEST(SurfaceDraw, ShadingModes) {
  struct Case {
    int32_t mode;
    size_t triangles;
    size_t lines;
    int32_t width;
  } cases[] = {{0, 8, 0, 2},  {1, 8, 0, 2},  {2, 8, 0, 2},        {7, 8, 0, 2},
               {-5, 8, 0, 2}, {3, 0, 16, 2}, {4, 0, 12, 1000000}};
  std::vector<KvgRecord> mode0;
  for (const Case& c : cases) {
    SurfaceTestScene t;
    t.state.shadingMode = c.mode;
    t.state.wireWidth = c.width;
    t.prepare(3, 3, hill);
    t.draw();
    const auto tri = named(t, "GouraudShadedTriangle");
    EXPECT_EQ(tri.size(), c.triangles) << c.mode;
    const auto lines = named(t, "Line");
    EXPECT_EQ(lines.size(), c.lines) << c.mode;
    for (const auto& l : lines) EXPECT_EQ(l.integer(5), std::min(c.width, kSurfaceMaxWireWidth)) << c.mode;
    if (c.mode == 0) mode0 = tri;
    if (c.mode == 7 || c.mode == -5) {
      ASSERT_EQ(tri.size(), mode0.size());
      for (size_t k = 0; k < tri.size(); ++k) EXPECT_EQ(tri[k].args, mode0[k].args) << c.mode;
    }
    if (c.mode == 1) {
      for (const auto& r : tri) {
        EXPECT_EQ(r.num(2), r.num(5));
        EXPECT_EQ(r.num(5), r.num(8));
      }
    }
    if (c.mode == 2) {
      for (size_t k = 0; k + 1 < tri.size(); k += 2) {
        EXPECT_EQ(tri[k].num(2), tri[k + 1].num(8));
      }
    }
  }
}

TEST(SurfaceDraw, LightingValueFrontBackAndFixedColour) {
  SurfaceTestScene t;
  t.setView(30, 45);
  const SurfaceNormal n{0, 0, 1};
  const double v[3] = {0, 0, 1};
  SurfaceState& s = t.state;
  EXPECT_DOUBLE_EQ(lightingValue(s, *t.scene, n, false),
                   t.scene->lightingIntensity(v, 1.0, 1.0, 2.0, 8.0));
  // The default back: half the front's factors, lit from the far side.
  EXPECT_DOUBLE_EQ(lightingValue(s, *t.scene, n, true),
                   t.scene->lightingIntensity(v, 0.5, -0.5, 1.0, 8.0));
  s.backSideLighting[0] = 0.1;
  s.backSideLighting[1] = 0.2;
  s.backSideLighting[2] = 0.3;
  s.backSideLighting[3] = 4;
  EXPECT_DOUBLE_EQ(lightingValue(s, *t.scene, n, true),
                   t.scene->lightingIntensity(v, 0.2, -0.4, 0.6, 4));
  s.backSideLighting[0] = kSurfaceMissing;
  EXPECT_EQ(lightingValue(s, *t.scene, n, true), kSurfaceMissing);
}

TEST(SurfaceDraw, BackColourConversion) {
  const struct {
    double v;
    int32_t color;
  } cases[] = {{0xFF0000, 0xFF0000}, {NAN, 0}, {5e9, 0}, {-5e9, 0}, {INFINITY, 0},
               {4294967295.0, -1}};
  for (const auto& c : cases) EXPECT_EQ(surfaceBackColor(c.v), c.color) << c.v;
}

TEST(SurfaceDraw, BackFacingTrianglesTakeTheFixedBackColour) {
  SurfaceTestScene t;
  t.setView(-30, 45);  // from below: every triangle shows its back
  t.state.backSideLighting[0] = kSurfaceMissing;
  t.state.backSideLighting[1] = 0x123456;
  t.prepare(3, 3, hill);
  t.draw();
  const auto tri = named(t, "GouraudShadedTriangle");
  ASSERT_EQ(tri.size(), 8u);
  for (const auto& r : tri) {
    EXPECT_EQ(r.color(9), 0x123456);
    EXPECT_EQ(r.num(2), 1);
    EXPECT_EQ(r.num(8), 1);
  }
}

TEST(SurfaceDraw, FilledCellsAreRecordedAsShadedMeshesOverSharedNodes) {
  // 20 x 20 nodes, 722 triangles: one mesh record, no record a triangle,
  // every node held once.
  SurfaceTestScene t;
  t.prepare(20, 20, [](int32_t i, int32_t j) { return 20 + 10 * std::sin(i * 0.4) * std::cos(j * 0.3); });
  t.draw();
  size_t meshes = 0, single = 0;
  for (const test::RecordedRecord& r : test::recordedRecords(t.d)) {
    if (r.op == Op::ShadedMesh) {
      ++meshes;
      EXPECT_EQ(r.meshNodes, 400);
      EXPECT_EQ(r.meshTriangles, 722);
    }
    single += r.op == Op::GouraudShadedTriangle || r.op == Op::TransformedColor;
  }
  EXPECT_EQ(meshes, 1u);
  EXPECT_EQ(single, 0u);
  // The script prints the mesh as the records it replays as: a transform of
  // the z colour before each triangle that takes it, then the triangle.
  const std::vector<KvgRecord> script = t.records();
  size_t triangles = 0, transforms = 0;
  for (size_t k = 0; k < script.size(); ++k) {
    EXPECT_NE(script[k].name, "ShadedMesh");
    triangles += script[k].name == "GouraudShadedTriangle";
    if (script[k].name != "TransformedColor") continue;
    ++transforms;
    ASSERT_LT(k + 1, script.size());
    EXPECT_EQ(script[k + 1].name, "GouraudShadedTriangle");
  }
  EXPECT_EQ(triangles, 722u);
  EXPECT_GT(transforms, 0u);
  // With a data grid every shared edge is drawn between two triangles: the
  // triangles between two lines are their own records or short meshes.
  SurfaceTestScene g;
  g.state.xDataGridColor = 0x0000FF;
  g.prepare(20, 20, [](int32_t i, int32_t j) { return 20 + 10 * std::sin(i * 0.4) * std::cos(j * 0.3); });
  g.draw();
  EXPECT_EQ(g.count("GouraudShadedTriangle"), 722u);
  EXPECT_GT(g.count("Line"), 0u);
}

TEST(SurfaceDraw, NonFiniteLightingFactorCountsAsOne) {
  SurfaceTestScene t;
  t.state.ambientIntensity = INFINITY;
  t.prepare(3, 3, hill);
  t.draw();
  for (const auto& r : named(t, "GouraudShadedTriangle"))
    for (size_t k : {2u, 5u, 8u}) EXPECT_EQ(r.num(k), 1);
}

TEST(SurfaceDraw, DataGridSkipsEdgesThatBorderAHoleFromOneSide) {
  SurfaceTestScene t;
  t.state.xDataGridColor = 0x0000FF;
  t.state.yDataGridColor = 0x00FF00;
  t.prepare(5, 5, [](int32_t i, int32_t j) { return i == 2 && j == 2 ? kSurfaceMissing : hill(i, j); });
  t.draw();
  auto px = [&](int32_t i, int32_t j) {
    const ThreeDPoint* p = t.state.gridVertices[static_cast<size_t>(i)][static_cast<size_t>(j)];
    return std::pair<double, double>{t.scene->toPixelX(p->x), t.scene->toPixelY(p->y)};
  };
  auto drawn = [&](int32_t i0, int32_t j0, int32_t i1, int32_t j1) {
    const auto a = px(i0, j0), b = px(i1, j1);
    for (const auto& r : named(t, "Line")) {
      const bool fwd = std::fabs(r.num(0) - a.first) < 1e-6 && std::fabs(r.num(1) - a.second) < 1e-6 &&
                       std::fabs(r.num(2) - b.first) < 1e-6 && std::fabs(r.num(3) - b.second) < 1e-6;
      const bool rev = std::fabs(r.num(0) - b.first) < 1e-6 && std::fabs(r.num(1) - b.second) < 1e-6 &&
                       std::fabs(r.num(2) - a.first) < 1e-6 && std::fabs(r.num(3) - a.second) < 1e-6;
      if (fwd || rev) return true;
    }
    return false;
  };
  EXPECT_TRUE(drawn(0, 1, 0, 2));   // the grid's outer border
  EXPECT_TRUE(drawn(0, 1, 1, 1));   // shared by two cells
  EXPECT_FALSE(drawn(1, 1, 1, 2));  // borders the hole from one side only
  EXPECT_FALSE(drawn(1, 2, 1, 3));
  // No edge is drawn twice.
  const auto lines = named(t, "Line");
  for (size_t a = 0; a < lines.size(); ++a)
    for (size_t b = a + 1; b < lines.size(); ++b) EXPECT_NE(lines[a].args, lines[b].args);
}

TEST(SurfaceDraw, VerticesAtOrBehindTheEyeCountAsMissing) {
  // A tall narrow box seen from straight above in perspective: the top of
  // the surface lies behind the eye.
  SurfaceTestScene t(200, 200, 100);
  t.view.plotHeight = 20000;
  t.setView(89.999, 0, 12);
  t.prepare(4, 4, [](int32_t i, int32_t) { return i < 2 ? 100.0 : 19000.0; });
  t.state.contourColor = 0x000000;
  t.z->autoScale(0, 20000);
  t.draw();
  size_t missing = 0;
  for (int64_t k : t.state.cellOrder) missing += k == kCellKeyMissing;
  EXPECT_GT(missing, 0u);
  for (const auto& r : t.records())
    for (size_t k = 0; k < r.args.size(); ++k)
      if (r.args[k].rfind("0x", 0) != 0) {
        EXPECT_TRUE(std::isfinite(r.num(k))) << r.name;
      }
}

}  // namespace
}  // namespace zd
