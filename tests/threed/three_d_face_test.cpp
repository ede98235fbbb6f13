// 3D faces, their lighting brush, the visible outline of a body and the
// joining of visible edges.
#include "threed/three_d_face.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "draw/draw_area.h"
#include "support/kvg_records.h"
#include "threed/contour_tracer.h"
#include "threed/three_d_scene.h"

namespace zd {
namespace {

// A ring of edges through the points in order, closed.
std::vector<ThreeDEdge*> ring(ThreeDScene& s, const std::vector<ThreeDPoint*>& pts,
                              int32_t color = 0x000000) {
  std::vector<ThreeDEdge*> edges;
  // The modulo ties the last point back to the first, so n points give n edges: three points give
  // the pairs (0,1), (1,2), (2,0). An empty list gives no edges and never reaches the modulo.
  for (size_t i = 0; i < pts.size(); ++i)
    edges.push_back(s.addEdge(pts[i], pts[(i + 1) % pts.size()], color));
  return edges;
}

// Goes by the block's length rather than a terminator, and turns a null block into an empty string
// so that callers can parse or print the result unconditionally.
std::string kvgOf(DrawArea* d) {
  const ByteBlock b = d->outKVG2();
  return b.data ? std::string(b.data, static_cast<size_t>(b.len)) : std::string();
}

TEST(ThreeDFace, SquareRingHasTheViewerFacingNormal) {
  ThreeDScene s;
  ThreeDPoint* p[4] = {s.addVertex(0, 0, 0), s.addVertex(1, 0, 0), s.addVertex(1, 1, 0),
                       s.addVertex(0, 1, 0)};
  // Seen with y pointing up, p0 to p3 run counter-clockwise, and the edges (1,0,0) and (0,1,0)
  // have the cross product (0,0,1). The second face takes the same points in reverse, which flips
  // the normal: the order of the ring alone decides which side is the front.
  ThreeDFace* f = s.addFace3(ring(s, {p[0], p[1], p[2], p[3]}), 0xFF0000);
  ThreeDFace* back = s.addFace3(ring(s, {p[3], p[2], p[1], p[0]}), 0xFF0000);
  s.projectAll();
  const double* n = f->getNormal();
  EXPECT_DOUBLE_EQ(n[0], 0);
  EXPECT_DOUBLE_EQ(n[1], 0);
  EXPECT_DOUBLE_EQ(n[2], 1);
  EXPECT_TRUE(f->isFrontFacing());
  EXPECT_FALSE(f->isBackFacing());
  EXPECT_TRUE(back->isBackFacing());
  EXPECT_FALSE(back->isFrontFacing());
}

// Rings of up to four edges live in the face, longer ones apart: both give
// their edges and corners in order.
TEST(ThreeDFace, RingsOfAnyLengthKeepTheirEdgesInOrder) {
  for (const int n : {3, 4, 5, 9}) {
    ThreeDScene s;
    std::vector<ThreeDPoint*> pts;
    for (int i = 0; i < n; ++i) {
      // Counter-clockwise points on the unit circle, so the normal is +z for any n; n = 4 gives
      // (1,0), (0,1), (-1,0), (0,-1). Sine and cosine round, hence the tolerance in the normal
      // check below.
      const double t = 6.283185307179586 * i / n;
      pts.push_back(s.addVertex(std::cos(t), std::sin(t), 0));
    }
    const std::vector<ThreeDEdge*> edges = ring(s, pts);
    ThreeDFace* f = s.addFace3(edges, 0);
    ASSERT_EQ(f->edges.size(), static_cast<size_t>(n));
    EXPECT_TRUE(std::equal(f->edges.begin(), f->edges.end(), edges.begin()));
    // Edge i was built from point i to its successor, so corner i has to be the point where edge i
    // starts, including the last corner, whose edge wraps round to point 0.
    for (size_t i = 0; i < pts.size(); ++i) EXPECT_EQ(f->vertex(i), pts[i]) << n;
    s.projectAll();
    EXPECT_NEAR(f->getNormal()[2], 1, 1e-12) << n;
  }
}

TEST(ThreeDFace, FacingExactlyAtTheThresholdIsNeither) {
  ThreeDScene s;
  ThreeDFace* f = s.addFace3(ring(s, {s.addVertex(0, 0, 0), s.addVertex(1, 0, 0),
                                      s.addVertex(0, 1, 0)}), 0);
  // A cached normal is returned as stored.
  f->normal[0] = 0;
  // Completes a unit vector: (1 - 0.000001) + 0.000001 = 1. The z component then sits exactly on
  // the facing threshold of 0.001.
  f->normal[1] = std::sqrt(1 - 0.001 * 0.001);
  f->normal[2] = 0.001;
  // Both comparisons are strict, so an edge-on face is neither front nor back. Code that needs one
  // of the two must ask for it and not negate the other.
  EXPECT_FALSE(f->isFrontFacing());
  EXPECT_FALSE(f->isBackFacing());
}

TEST(ThreeDFace, SetLightingStoresOnlyTheCoefficientsOfZeroOrMore) {
  ThreeDScene s;
  ThreeDFace* f = s.addFace3({}, 0);
  // A negative argument leaves its coefficient alone, so this call changes only diffuse and the
  // other three expectations show the defaults. Zero is a real value, not a request for the
  // default: the second call takes ambient from 1 to 0.
  f->setLighting(-1, 0.8, -1, -1);
  EXPECT_EQ(f->ambient, 1);
  EXPECT_EQ(f->diffuse, 0.8);
  EXPECT_EQ(f->specular, 0);
  EXPECT_EQ(f->shininess, 0);
  f->setLighting(0, 0, 0, 0);
  EXPECT_EQ(f->ambient, 0);
  EXPECT_EQ(f->diffuse, 0);
}

// A brush that counts its deletions.
struct CountingBrush final : ColorBrush3D {
  explicit CountingBrush(int* deleted) : deleted_(deleted) {}
  ~CountingBrush() override { ++*deleted_; }
  int32_t faceColor(ThreeDScene*, DrawArea*, ThreeDFace* f) override { return f->color; }
  void releaseColor(DrawArea*, int32_t) override {}
  int* deleted_;
};

TEST(ThreeDFace, SetBrushDeletesTheBrushItReplaces) {
  // Declared outside the inner block because the last brush is destroyed together with the scene
  // and still writes to this counter then.
  int deleted = 0;
  {
    ThreeDScene s;
    ThreeDFace* f = s.addFace3({}, 0);
    f->setBrush(new CountingBrush(&deleted));
    f->setBrush(new CountingBrush(&deleted));
    // The face owns its brush: the second setBrush has destroyed the first one, while the second
    // is still in use. A caller must therefore not delete a brush it has handed over.
    EXPECT_EQ(deleted, 1);
  }
  EXPECT_EQ(deleted, 2);  // the scene deletes the last one with the face
}

TEST(ThreeDFace, FlatFacesFillOnePolygonAndSmoothFacesAFanOfShadedTriangles) {
  DrawArea* d = createDrawArea();
  d->setSize(50, 50, 0xFFFFFF);
  ThreeDScene s;
  std::vector<ThreeDPoint*> p = {s.addVertex(10, 10, 0), s.addVertex(40, 10, 0),
                                 s.addVertex(40, 40, 0), s.addVertex(10, 40, 0)};
  ThreeDPoint* nz = s.addNormal(0, 0, 1);
  std::vector<ThreeDPoint*> four = {nz, nz, nz, nz};
  std::vector<ThreeDPoint*> three = {nz, nz, nz};
  ThreeDFace* smooth = s.addFace2(ring(s, p), four, 0x3366CC);
  ThreeDFace* mismatched = s.addFace2(ring(s, p), three, 0x3366CC);
  s.projectAll();
  smooth->draw(&s, d);
  EXPECT_TRUE(smooth->drawn);
  mismatched->draw(&s, d);  // three normals for four corners: flat
  const std::string all = kvgOf(d);
  size_t triangles = 0, polygons = 0;
  for (const auto& r : test::parseKvgRecords(all)) {
    // The searches leave out the first letter of the word, so a record counts whatever the case of
    // that letter and whatever prefix stands before it.
    if (r.name.find("riangle") != std::string::npos) ++triangles;
    if (r.name.find("xactPolygon") != std::string::npos) ++polygons;
  }
  // A fan over four corners has 4 - 2 = 2 triangles, all from the smooth face. The single polygon
  // comes from the mismatched face, which falls back to flat filling because its normals cannot be
  // paired with its corners.
  EXPECT_EQ(triangles, 2u) << all;
  EXPECT_EQ(polygons, 1u) << all;
  d->release();
}

TEST(Lighting3D, NormalAlongTheAxisGivesThePlainFaceColour) {
  DrawArea* d = createDrawArea();
  d->setSize(10, 10, 0xFFFFFF);
  ThreeDScene s;
  ThreeDPoint* a = s.addVertex(0, 0, 0);
  ThreeDPoint* b = s.addVertex(0, 0, 1);
  ThreeDFace* f = s.addFace3(ring(s, {s.addVertex(0, 0, 0), s.addVertex(1, 0, 0),
                                      s.addVertex(0, 1, 0)}), 0x123456);
  s.projectAll();
  const int32_t stops[4] = {0, 2048, 256, 768};
  Lighting3D brush(a, b, 4, stops);
  // The brush axis runs from a to b along z, and so does the face's normal. The axis has no extent
  // within the face, so no gradient can show and the face's own colour comes back unchanged.
  EXPECT_EQ(brush.faceColor(&s, d, f), 0x123456);
  // Across the face the brush makes a gradient colour of the surface.
  ThreeDPoint* c = s.addVertex(1, 0, 0);
  Lighting3D across(a, c, 4, stops);
  EXPECT_NE(across.faceColor(&s, d, f), 0x123456);
  d->release();
}

// --- the outline ------------------------------------------------------------------

struct Body {
  ThreeDScene s;
  ThreeDPoint* p[5];
  Body() {
    p[0] = s.addVertex(0, 0, 0);
    p[1] = s.addVertex(1, 0, 0);
    p[2] = s.addVertex(1, 1, 0);
    p[3] = s.addVertex(0, 1, 0);
    p[4] = s.addVertex(2, 1, 0);
  }
};

TEST(VisibleOutline, OneFrontTriangleGivesItsEdgesInRingOrder) {
  Body b;
  std::vector<ThreeDEdge*> edges = ring(b.s, {b.p[0], b.p[1], b.p[2]});
  ThreeDFace* f = b.s.addFace3(edges, 0);
  b.s.projectAll();
  // Comparing whole vectors pins the starting edge and the order, not just the set. A back-facing
  // triangle adds nothing, so a body with no front face has an empty outline, just as an empty
  // list has.
  EXPECT_EQ(b.s.visibleOutline({f}), edges);
  ThreeDFace* back = b.s.addFace3(ring(b.s, {b.p[2], b.p[1], b.p[0]}), 0);
  EXPECT_TRUE(b.s.visibleOutline({back}).empty());
  EXPECT_TRUE(b.s.visibleOutline({}).empty());
}

TEST(VisibleOutline, TwoTrianglesSharingAnEdgeGiveTheFourOuterEdges) {
  Body b;
  ThreeDEdge* e01 = b.s.addEdge(b.p[0], b.p[1], 0);
  ThreeDEdge* e12 = b.s.addEdge(b.p[1], b.p[2], 0);
  ThreeDEdge* e20 = b.s.addEdge(b.p[2], b.p[0], 0);
  ThreeDEdge* e23 = b.s.addEdge(b.p[2], b.p[3], 0);
  ThreeDEdge* e30 = b.s.addEdge(b.p[3], b.p[0], 0);
  // Both faces hold the same e20 object, which marks it as an inner edge. The outline starts as
  // e01, e12, e20; e20 is then replaced by the rest of the second ring, giving e01, e12, e23, e30.
  // The second face walks e20 from p0 to p2, against its stored direction.
  ThreeDFace* t1 = b.s.addFace3({e01, e12, e20}, 0);
  ThreeDFace* t2 = b.s.addFace3({e20, e23, e30}, 0);  // runs the same way round
  b.s.projectAll();
  const std::vector<ThreeDEdge*> want = {e01, e12, e23, e30};
  EXPECT_EQ(b.s.visibleOutline({t1, t2}), want);
}

TEST(VisibleOutline, APairWalkedOutAndBackIsCancelledAlsoAcrossTheEnds) {
  // A triangle whose ring starts and ends on the same dangling edge, as the
  // splice of a face that touches the ring twice leaves it.
  Body b;
  ThreeDEdge* spur = b.s.addEdge(b.p[0], b.p[3], 0);
  ThreeDEdge* e01 = b.s.addEdge(b.p[0], b.p[1], 0);
  ThreeDEdge* e12 = b.s.addEdge(b.p[1], b.p[2], 0);
  ThreeDEdge* e20 = b.s.addEdge(b.p[2], b.p[0], 0);
  ThreeDFace* f = b.s.addFace3({spur, e01, e12, e20, spur}, 0);
  // A normal written by hand is used as it stands, so the face counts as front-facing without
  // projectAll.
  f->normal[2] = 1;
  const std::vector<ThreeDEdge*> want = {e01, e12, e20};
  // The ring is cyclic: spur at index 0 and spur at index 4 are neighbours and cancel, leaving the
  // three triangle edges in order.
  EXPECT_EQ(b.s.visibleOutline({f}), want);
  // In the middle of the ring too.
  ThreeDFace* g = b.s.addFace3({e01, spur, spur, e12, e20}, 0);
  g->normal[2] = 1;
  EXPECT_EQ(b.s.visibleOutline({g}), want);
}

TEST(VisibleOutline, ABandOfManyFacesGivesItsBoundaryInNearLinearTime) {
  // A strip of n squares: the outline has 2n + 2 edges.
  ThreeDScene s;
  // Large on purpose: rescanning the growing outline for each face would cost hundreds of millions
  // of steps, while near-linear work stays unnoticeable.
  const int n = 20000;
  std::vector<ThreeDPoint*> lo, hi;
  for (int i = 0; i <= n; ++i) {
    lo.push_back(s.addVertex(i, 0, 0));
    hi.push_back(s.addVertex(i, 1, 0));
  }
  std::vector<ThreeDFace*> faces;
  ThreeDEdge* left = s.addEdge(hi[0], lo[0], 0);
  for (int i = 0; i < n; ++i) {
    ThreeDEdge* bottom = s.addEdge(lo[i], lo[i + 1], 0);
    ThreeDEdge* right = s.addEdge(lo[i + 1], hi[i + 1], 0);
    ThreeDEdge* top = s.addEdge(hi[i + 1], hi[i], 0);
    faces.push_back(s.addFace3({bottom, right, top, left}, 0));
    // The right edge of one square is the left edge of the next, as the same object. That sharing
    // is what removes the inner verticals: 20000 bottom edges, 20000 top edges and the two ends
    // remain, 40002 in all.
    left = right;
  }
  s.projectAll();
  EXPECT_EQ(s.visibleOutline(faces).size(), static_cast<size_t>(2 * n + 2));
}

// --- visible edges ----------------------------------------------------------------

TEST(VisibleEdges, EdgesInsideOneSmoothGroupAreNeverHandedOut) {
  ThreeDScene s;
  ThreeDPoint* p0 = s.addVertex(0, 0, 0);
  ThreeDPoint* p1 = s.addVertex(1, 0, 0);
  ThreeDPoint* p2 = s.addVertex(1, 1, 0);
  ThreeDPoint* p3 = s.addVertex(0, 1, 0);
  ThreeDPoint* n = s.addNormal(0, 0, 1);
  ThreeDEdge* e01 = s.addEdge(p0, p1, 0x000000);
  ThreeDEdge* e12 = s.addEdge(p1, p2, 0x000000);
  ThreeDEdge* shared = s.addEdge(p2, p0, 0x000000);
  ThreeDEdge* e23 = s.addEdge(p2, p3, static_cast<int32_t>(0xFF000000u));  // never drawn
  ThreeDEdge* e30 = s.addEdge(p3, p0, 0x000000);
  ThreeDFace* a = s.addFace2({e01, e12, shared}, {n, n, n}, 0);
  ThreeDFace* b = s.addFace2({shared, e23, e30}, {n, n, n}, 0);
  // Both faces have corner normals and the same group, so the edge between them lies inside one
  // smooth surface and must not appear as a line.
  a->groupId = b->groupId = 3;
  s.projectAll();
  // Nothing is painted in this test, so the flag that draw would set is set by hand.
  a->drawn = b->drawn = true;
  ContourTracer t;
  a->addVisibleEdges(&t, &s);
  b->addVisibleEdges(&t, &s);
  EXPECT_FALSE(shared->drawn);
  EXPECT_FALSE(e23->drawn);
  EXPECT_TRUE(e01->drawn && e12->drawn && e30->drawn);
  // The three segments join into one polyline: (0,1) (0,0) (1,0) (1,1).
  const auto lines = t.polylines();
  // With e23 left out the square stays open between (1,1) and (0,1), so the result is one open
  // line and not a closed ring.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], (std::vector<double>{0, 1, 0, 0, 1, 0, 1, 1}));
}

TEST(ContourTracer, JoinsSegmentsAtSharedEndsAndClosesRings) {
  ContourTracer t;
  t.addSegment(0, 0, 1, 0);
  t.addSegment(2, 0, 3, 0);
  // Its start meets the end of the first segment and its end meets the start of the second, so two
  // lines become one with four points, which is eight numbers.
  t.addSegment(1, 0, 2, 0);  // joins the two
  ASSERT_EQ(t.polylines().size(), 1u);
  EXPECT_EQ(t.polylines()[0].size(), 8u);
  t.clear();
  t.addSegment(0, 0, 1, 0);
  t.addSegment(1, 0, 1, 1);
  t.addSegment(1, 1, 0, 0);
  ASSERT_EQ(t.polylines().size(), 1u);
  const auto ring = t.polylines()[0];
  // Points are stored as x, y pairs, so indices 0 and 1 are the first point and 6 and 7 the
  // fourth. A closed ring repeats its starting point.
  EXPECT_EQ(ring.size(), 8u);  // four points, first and last equal
  EXPECT_EQ(ring[0], ring[6]);
  EXPECT_EQ(ring[1], ring[7]);
  // A far-off end has no packed point: the segment is dropped, not wrapped.
  t.clear();
  t.addSegment(1e300, -1e300, 0, 0);
  EXPECT_TRUE(t.polylines().empty());
}

}  // namespace
}  // namespace zd
