// Rendered surfaces probed by pixel: no cracks between cells, contours and
// lines drawn over the surface.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "draw/draw_area.h"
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

}  // namespace
}  // namespace zd
