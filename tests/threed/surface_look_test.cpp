// Rendered surfaces probed by pixel: no cracks between cells, contours and
// lines drawn over the surface.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "draw/draw_area.h"
#include "threed/surface_data.h"
#include "threed/surface_draw.h"
#include "threed/surface_test_scene.h"

namespace zd {
namespace {

using test::SurfaceTestScene;

double hilly(int32_t i, int32_t j) {
  const double x = i / 39.0 * 6 - 3, y = j / 39.0 * 6 - 3;
  return 45 + 35 * std::exp(-(x * x + y * y) / 2) * std::cos(x) + 8 * std::sin(y * 1.5);
}

TEST(SurfaceLook, HillRendersWithoutCracks) {
  SurfaceTestScene t(400, 400, 200);
  t.setView(35, 30);
  // No specular highlight: its white would read as a crack.
  t.state.specularIntensity = 0;
  t.state.contourColor = 0x000000;
  t.state.majorXGridColor = 0x80FFFFFF;
  t.state.majorYGridColor = 0x80FFFFFF;
  t.prepare(40, 40, [](int32_t i, int32_t j) { return hilly(i, j) * 2; });
  t.z->autoScale(0, 200);
  t.c->autoScale(0, 200);
  t.draw();
  const test::PngImage img = t.png();
  ASSERT_EQ(img.width, 400u);
  const std::string out = std::string(ZUDORI_TEST_OUTPUT) + "/SurfaceLook_HillRendersWithoutCracks.png";
  (void)t.d->outPNG(out.c_str());
  // Every pixel well inside a painted triangle shows the surface, never the
  // white background.
  std::vector<int32_t> inside(400 * 400, 0);
  for (int64_t key : t.state.cellOrder) {
    if (key == kCellKeyMissing) continue;
    const auto i = static_cast<size_t>((key >> 16) & 0xFFFF), j = static_cast<size_t>(key & 0xFFFF);
    auto px = [&](size_t a, size_t b) { return t.scene->toPixelX(t.state.gridVertices[a][b]->x); };
    auto py = [&](size_t a, size_t b) { return t.scene->toPixelY(t.state.gridVertices[a][b]->y); };
    fillTriangleIds(inside, 400, 1, px(i, j), py(i, j), px(i, j + 1), py(i, j + 1), px(i + 1, j + 1), py(i + 1, j + 1));
    fillTriangleIds(inside, 400, 1, px(i, j), py(i, j), px(i + 1, j + 1), py(i + 1, j + 1), px(i + 1, j), py(i + 1, j));
  }
  size_t white = 0, checked = 0;
  // Two pixels in from every triangle edge: the id coverage is measured at
  // pixel tops, half a pixel off the painter's pixel centres.
  for (int y = 2; y < 398; ++y)
    for (int x = 2; x < 398; ++x) {
      bool deep = true;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) deep = deep && inside[static_cast<size_t>((y + dy) * 400 + x + dx)];
      if (!deep) continue;
      ++checked;
      const bool w = (img.pixels[static_cast<size_t>(y * 400 + x)] & 0xFFFFFF) == 0xFFFFFF;
      if (w) ADD_FAILURE() << "white at " << x << "," << y;
      white += w;
    }
  EXPECT_GT(checked, 20000u);
  EXPECT_EQ(white, 0u);
}

// 300 scattered points coloured by w over a floor projection, smooth and as
// a wire frame: the surface covers its projection, and the wire frame leaves
// the projection visible through it.
TEST(SurfaceLook, ScatteredPointsWithProjection) {
  for (const int32_t mode : {0, 3}) {
    SurfaceTestScene t(400, 400, 200);
    t.setView(30, 35);
    std::vector<double> x, y, z, w;
    uint32_t r = 12345;
    auto next = [&] { r = r * 1103515245u + 12345u; return ((r >> 8) & 0xFFFF) / 65535.0; };
    for (int k = 0; k < 300; ++k) {
      x.push_back(next() * 10 - 5);
      y.push_back(next() * 10 - 5);
      z.push_back(30 * std::exp(-(x.back() * x.back() + y.back() * y.back()) / 6));
      w.push_back(std::sin(x.back()) * 10);
    }
    (void)storeSurfaceData(t.state, x.data(), 300, y.data(), 300, z.data(), 300, w.data(), 300);
    t.state.shadingMode = mode;
    t.state.xyProjectionOffset = 0;
    t.layout();
    t.draw();
    ASSERT_EQ(t.state.columns(), 25);  // 200 / 8
    const std::string out = std::string(ZUDORI_TEST_OUTPUT) + "/SurfaceLook_Scattered" +
                            std::to_string(mode) + ".png";
    (void)t.d->outPNG(out.c_str());
    const test::PngImage img = t.png();
    size_t painted = 0;
    for (uint32_t p : img.pixels) painted += (p & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(painted, mode == 0 ? 20000u : 5000u) << mode;
  }
}

}  // namespace
}  // namespace zd
