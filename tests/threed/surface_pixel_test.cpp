// The pixel query and the dynamic hot spot: empty before drawing and off the
// surface, the nearer cell wins, one result buffer, and the fields filled
// at the pointer.
#include "threed/surface_pixel.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "threed/image_map_reader.h"
#include "threed/surface_test_scene.h"

namespace zd {
namespace {

using test::SurfaceTestScene;

TEST(SurfacePixel, EmptyBeforeDrawingAndOffTheSurface) {
  SurfaceTestScene t;
  t.prepare(3, 3, [](int32_t, int32_t) { return 50.0; });
  DoubleArray v = surfaceValuesAtPixel(t.state, t.view, 100, 100);
  EXPECT_EQ(v.size(), 0);
  EXPECT_EQ(v.data, nullptr);
  t.draw();
  v = surfaceValuesAtPixel(t.state, t.view, 2, 2);
  EXPECT_EQ(v.size(), 0);
  v = surfaceValuesAtPixel(t.state, t.view, INT_MIN, INT_MIN);
  EXPECT_EQ(v.size(), 0);
}

TEST(SurfacePixel, CentreOfAFlatSurfaceAndOneBuffer) {
  SurfaceTestScene t;
  t.prepare(3, 3, [](int32_t, int32_t) { return 50.0; });
  t.draw();
  // The box centre lies at the image centre.
  const DoubleArray v = surfaceValuesAtPixel(t.state, t.view, 100, 100);
  ASSERT_EQ(v.size(), 4);
  EXPECT_NEAR(v[0], 50, 1e-6);
  EXPECT_NEAR(v[1], 50, 1e-6);
  EXPECT_NEAR(v[2], 50, 1e-9);
  EXPECT_NEAR(v[3], 50, 1e-9);  // w = z without w data
  const DoubleArray again = surfaceValuesAtPixel(t.state, t.view, 101, 99);
  ASSERT_EQ(again.size(), 4);
  EXPECT_EQ(again.data, v.data);
}

TEST(SurfacePixel, NearerCellWins) {
  SurfaceTestScene t(200, 200, 100);
  t.setView(10, 0);
  // A ridge along the near row 3 rises in front of the flat far rows.
  t.prepare(5, 5, [](int32_t, int32_t j) { return j == 3 ? 90.0 : 10.0; });
  t.draw();
  const ThreeDPoint* top = t.state.gridVertices[2][3];
  const double px = t.scene->toPixelX(top->x), py = t.scene->toPixelY(top->y) + 2;
  const DoubleArray v = surfaceValuesAtPixel(t.state, t.view, px, py);
  ASSERT_EQ(v.size(), 4);
  EXPECT_GT(v[2], 60);  // the ridge, not the flat ground behind it
}

TEST(SurfacePixel, HotSpotFillsFieldsByTheirFirstLetter) {
  SurfaceTestScene t;
  t.prepare(3, 3, [](int32_t, int32_t) { return 50.0; });
  t.draw();
  t.state.dynamicId = 77;
  // Written without its "dynamic" attribute, so that a plain hit test makes
  // it the handler's current area.
  test::HandlerPtr a = test::readImageMap(
      "<area shape=\"rect\" coords=\"0,0,199,199\" "
      "href=\"q?x={x|2}&amp;y={yvalue|0}&amp;k={other}&amp;n=no fields\" "
      "title=\"{z|1} {w|1} {={z}*2|0}\">");
  ASSERT_EQ(a->getHotSpot(100, 100), 1);
  EXPECT_EQ(resolveSurfaceHotSpot(t.state, t.view, t.formatter, 78, *a, 100, 100), -1);
  EXPECT_EQ(resolveSurfaceHotSpot(t.state, t.view, t.formatter, 77, *a, 2, 2), 0);
  EXPECT_STREQ(a->getValue("x"), "{x|2}");
  EXPECT_EQ(resolveSurfaceHotSpot(t.state, t.view, t.formatter, 77, *a, 100, 100), 1);
  EXPECT_STREQ(a->getValue("x"), "50.00");
  EXPECT_STREQ(a->getValue("y"), "50");
  EXPECT_STREQ(a->getValue("k"), "{other}");
  EXPECT_STREQ(a->getValue("n"), "no fields");
  EXPECT_STREQ(a->getValue("title"), "50.0 50.0 100");

  // The walk ends at the first attribute without a name.
  test::HandlerPtr b = test::readImageMap(
      "<area coords=\"0,0,199,199\" href=\"q?a={x}&amp;=%7Bx%7D&amp;c={x}\" title=\"{z}\">");
  ASSERT_EQ(b->getHotSpot(100, 100), 1);
  EXPECT_EQ(resolveSurfaceHotSpot(t.state, t.view, t.formatter, 77, *b, 100, 100), 1);
  EXPECT_STREQ(b->getValue("a"), "50");
  EXPECT_STREQ(b->getValue(""), "{x}");
  EXPECT_STREQ(b->getValue("c"), "{x}");
  EXPECT_STREQ(b->getValue("title"), "{z}");
}

}  // namespace
}  // namespace zd
