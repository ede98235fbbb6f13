// Surface colouring: the plane fit, flat and graded elements, segments, and
// the texture and zone layers with their reused colour ids.
#include "threed/surface_color.h"

#include <gtest/gtest.h>

#include "threed/surface_test_scene.h"

namespace zd {
namespace {

using test::SurfaceTestScene;

TEST(SurfaceColor, FitPlaneThroughThreePoints) {
  const SurfacePlane p = fitPlane(0, 0, 1, 10, 0, 21, 0, 5, -4);
  EXPECT_DOUBLE_EQ(p.a, 2);
  EXPECT_DOUBLE_EQ(p.b, -1);
  EXPECT_DOUBLE_EQ(p.c, 1);
}

TEST(SurfaceColor, FitPlaneOpensCollinearPointsThenFallsBackToTheMean) {
  // Collinear along x: opened by 0.2 in y, so the fit succeeds with the
  // slope along x intact.
  const SurfacePlane p = fitPlane(0, 0, 0, 1, 0, 1, 2, 0, 2);
  EXPECT_NEAR(p.a, 1, 1e-9);
  EXPECT_TRUE(std::isfinite(p.b));
  // Three equal points stay degenerate: the mean value, flat.
  const SurfacePlane q = fitPlane(3, 3, 1, 3, 3, 2, 3, 3, 6);
  EXPECT_EQ(q.a, 0);
  EXPECT_EQ(q.b, 0);
  EXPECT_DOUBLE_EQ(q.c, 3);
}

TEST(SurfaceColor, SourceAnswersWithTheColourAxis) {
  SurfaceTestScene t;
  t.c->autoScale(0, 100);
  SurfaceColor source(t.c);
  EXPECT_EQ(source.getColor(10), static_cast<uint32_t>(t.c->getColor(10)));
  EXPECT_EQ(source.isSmoothScale(), t.c->isSmoothScale());
  EXPECT_EQ(source.getColorLevels().size(), t.c->getColorLevels().size());
}

class SurfaceColorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.setView(30, 45);
    t.c->autoScale(0, 100);
  }
  int32_t triangle(double v0, double v1, double v2) {
    return surfaceElementColor(t.state, t.view, {0, 0, 0, 0, v0}, {10, 0, 10, 0, v1},
                               {0, 10, 0, 10, v2});
  }
  int32_t segment(double px0, double py0, double v0, double px1, double py1, double v1) {
    const SurfaceNode a{px0, py0, px0, py0, v0}, b{px1, py1, px1, py1, v1};
    SurfaceNode c = b;
    c.px = c.py = kSurfaceMissing;
    return surfaceElementColor(t.state, t.view, a, b, c);
  }
  SurfaceTestScene t;
};

TEST_F(SurfaceColorTest, FlatTriangleTakesTheAxisColourWithoutAZColour) {
  EXPECT_EQ(triangle(40, 40, 40), t.c->getColor(40));
  EXPECT_EQ(t.state.zColorId, 0);
}

TEST_F(SurfaceColorTest, GradedTrianglesShareOneZColour) {
  const int32_t first = triangle(0, 50, 100);
  EXPECT_TRUE(t.d->isDynamicColor(first));
  EXPECT_EQ(first, t.state.zColorId);
  EXPECT_EQ(triangle(10, 20, 30), first);  // no new id per element
}

TEST_F(SurfaceColorTest, SegmentColours) {
  // Shorter than half a pixel across two bands: the mean value's colour.
  const int32_t lo = t.c->getColor(0), hi = t.c->getColor(100);
  ASSERT_NE(lo, hi);
  EXPECT_EQ(segment(5, 5, 0, 5.2, 5.3, 100), t.c->getColor(50));
  // Both ends in one band: that band's colour.
  EXPECT_EQ(segment(0, 0, 50, 30, 0, 50), t.c->getColor(50));
  EXPECT_EQ(t.state.zColorId, 0);
  // A long segment across bands: the z colour.
  EXPECT_EQ(segment(0, 0, 0, 30, 2, 100), t.state.zColorId);
  EXPECT_NE(t.state.zColorId, 0);
}

TEST_F(SurfaceColorTest, TextureAndZonesLayerInOrderUnderReusedIds) {
  t.state.surfaceTexture = 0x80FF0000;  // a plain colour lies on unmapped
  auto zone = [&](double x1, double y1, double x2, double y2, int32_t fill) {
    auto z = std::make_unique<SurfaceZone>();
    z->x1 = x1;
    z->y1 = y1;
    z->x2 = x2;
    z->y2 = y2;
    z->fillColor = fill;
    t.state.surfaceZones.push_back(std::move(z));
  };
  t.x->autoScale(0, 100);
  t.y->autoScale(0, 100);
  // The element's plane bounds are x 0..10, depth 0..10. The first zone only
  // touches it (depth 100 - 90 = 10), the second covers it, the third lies
  // elsewhere, the fourth has no fill.
  zone(0, 90, 50, 95, 0x00FF00);
  zone(0, 80, 100, 100, 0x0000FF);
  zone(60, 0, 70, 10, 0x888888);
  zone(0, 0, 100, 100, kSurfaceNoColor);
  const int32_t result = triangle(0, 50, 100);
  EXPECT_TRUE(t.d->isDynamicColor(result));
  EXPECT_EQ(result, t.state.surfaceColorCache[1]);
  EXPECT_TRUE(t.d->isDynamicColor(t.state.surfaceColorCache[2]));
  EXPECT_EQ(t.state.surfaceZones[3]->fillColorId, kSurfaceNoColor);
  EXPECT_NE(t.state.surfaceZones[2]->fillColorId, kSurfaceNoColor);  // prepared on first use
  const int32_t cache[3] = {t.state.surfaceColorCache[0], t.state.surfaceColorCache[1],
                            t.state.surfaceColorCache[2]};
  // The layer list is texture, first zone, second zone: read back from the
  // recording's multi-layer record.
  std::vector<long> layers;
  for (const auto& r : t.records())
    if (r.name == "MultiLayerColor" && r.color(0) == static_cast<uint32_t>(cache[2]))
      for (size_t k = 1; k < r.args.size(); ++k) {
        std::string a = r.args[k];
        std::erase(a, '[');
        std::erase(a, ']');
        layers.push_back(std::strtol(a.c_str(), nullptr, 16));
      }
  ASSERT_GE(layers.size(), 3u);
  EXPECT_EQ(layers[0], 0x80FF0000);
  EXPECT_EQ(layers[1], static_cast<uint32_t>(t.state.surfaceZones[0]->fillColorId));
  EXPECT_EQ(layers[2], static_cast<uint32_t>(t.state.surfaceZones[1]->fillColorId));
  // A second element reuses the same ids.
  EXPECT_EQ(triangle(5, 6, 7), cache[1]);
  EXPECT_EQ(t.state.surfaceColorCache[2], cache[2]);
  EXPECT_EQ(t.state.surfaceColorCache[0], cache[0]);
}

TEST_F(SurfaceColorTest, OneZoneIsMappedToThePlaneWithAPreciseTransform) {
  auto z = std::make_unique<SurfaceZone>();
  z->x2 = 100;
  z->y2 = 100;
  z->fillColor = 0x00FF00;
  t.state.surfaceZones.push_back(std::move(z));
  t.x->autoScale(0, 100);
  t.y->autoScale(0, 100);
  (void)triangle(0, 50, 100);
  EXPECT_EQ(t.state.surfaceColorCache[2], kSurfaceNoColor);  // one layer: no list
  EXPECT_TRUE(t.d->isDynamicColor(t.state.surfaceColorCache[0]));
  size_t precise = 0;
  for (const auto& r : t.records()) precise += r.name == "PreciseTransformColor";
  EXPECT_EQ(precise, 1u);
}

TEST_F(SurfaceColorTest, ZonesWithCornersThatAreNotNumbersAreLeftOut) {
  t.x->autoScale(0, 100);
  t.y->autoScale(0, 100);
  for (const double bad : {NAN, INFINITY}) {
    auto z = std::make_unique<SurfaceZone>();
    z->x1 = bad;
    z->x2 = 100;
    z->y2 = 100;
    z->fillColor = 0x00FF00;
    t.state.surfaceZones.push_back(std::move(z));
  }
  // An inverted zone is ordered and used.
  auto z = std::make_unique<SurfaceZone>();
  z->x1 = 100;
  z->y1 = 100;
  z->fillColor = 0x0000FF;
  t.state.surfaceZones.push_back(std::move(z));
  (void)triangle(0, 50, 100);
  EXPECT_EQ(t.state.surfaceZones[0]->fillColorId, kSurfaceNoColor);
  EXPECT_EQ(t.state.surfaceZones[1]->fillColorId, kSurfaceNoColor);
  EXPECT_NE(t.state.surfaceZones[2]->fillColorId, kSurfaceNoColor);
  EXPECT_EQ(t.state.surfaceZones[2]->minX, 0);
  EXPECT_EQ(t.state.surfaceZones[2]->maxX, 100);
}

}  // namespace
}  // namespace zd
