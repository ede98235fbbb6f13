// The pixel query and the dynamic hot spot: empty before drawing and off the
// surface, the nearer cell wins, one result buffer, and the fields filled
// at the pointer.
#include "threed/surface_pixel.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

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

class HotSpotAttributes : public SurfaceHotSpotAttributes {
 public:
  explicit HotSpotAttributes(std::vector<std::pair<std::string, std::string>> a) : a_(std::move(a)) {}
  const char* getKey(int32_t i) override {
    return i >= 0 && static_cast<size_t>(i) < a_.size() ? a_[static_cast<size_t>(i)].first.c_str() : nullptr;
  }
  const char* getValue2(int32_t i) override { return a_[static_cast<size_t>(i)].second.c_str(); }
  void setValue(int32_t i, const char* text) override { a_[static_cast<size_t>(i)].second = text; }
  std::vector<std::pair<std::string, std::string>> a_;
};

TEST(SurfacePixel, HotSpotFillsFieldsByTheirFirstLetter) {
  SurfaceTestScene t;
  t.prepare(3, 3, [](int32_t, int32_t) { return 50.0; });
  t.draw();
  t.state.dynamicId = 77;
  HotSpotAttributes a({{"href", "q?x={x|2}&y={yvalue|0}&k={other}"},
                       {"title", "no fields"},
                       {"alt", "{z|1} {w|1} {={z}*2|0}"},
                       {"", "{x}"}});
  EXPECT_EQ(resolveSurfaceHotSpot(t.state, t.view, t.formatter, 78, a, 100, 100), -1);
  EXPECT_EQ(resolveSurfaceHotSpot(t.state, t.view, t.formatter, 77, a, 2, 2), 0);
  EXPECT_EQ(a.a_[0].second, "q?x={x|2}&y={yvalue|0}&k={other}");
  EXPECT_EQ(resolveSurfaceHotSpot(t.state, t.view, t.formatter, 77, a, 100, 100), 1);
  EXPECT_EQ(a.a_[0].second, "q?x=50.00&y=50&k={other}");
  EXPECT_EQ(a.a_[1].second, "no fields");
  EXPECT_EQ(a.a_[2].second, "50.0 50.0 100");
  EXPECT_EQ(a.a_[3].second, "{x}");  // after the list's end
}

}  // namespace
}  // namespace zd
