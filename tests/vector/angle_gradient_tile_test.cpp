// The angle-gradient tile of the vector devices: where it lies on the
// drawing, when there is none, and what it paints.
#include "vector/angle_gradient_tile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "draw/draw_area.h"

namespace zd::test {
namespace {

using detail::AngleGradientTile;

constexpr int32_t kStops[4] = {0, 0xFF0000, 256, 0x0000FF};

TEST(AngleGradientTile, CoversTheDiscWhereItMeetsTheDrawing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double cx, cy, radius;
    int64_t maxPixels;
    int32_t left, top, width, height;  // width 0: no tile
  };
  // The disc reaches 4 pixels beyond the radius.
  const Case cases[] = {
      {50, 50, 10, 1 << 20, 36, 36, 28, 28},
      {49.6, 50.4, 10, 1 << 20, 36, 36, 28, 28},  // the centre rounded
      {-5, 50, 10, 1 << 20, 0, 36, 9, 28},        // cut by the left edge
      {500, 50, 10, 1 << 20, 0, 0, 0, 0},         // beside the drawing
      {50, 50, 1e6, 1 << 20, 0, 0, 100, 80},      // far larger than it
      {50, 50, 10, 28 * 28, 36, 36, 28, 28},
      {50, 50, 10, 28 * 28 - 1, 0, 0, 0, 0},      // above the pixel limit
      {nan, 20, 10, 1 << 20, 0, 6, 14, 28},       // no centre: 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cx << ", " << c.cy << " r " << c.radius);
    const AngleGradientTile tile(IntArray(4, kStops), c.cx, c.cy, 0, 360, c.radius, c.radius,
                                 100, 80, c.maxPixels, false);
    if (c.width == 0) {
      EXPECT_EQ(tile.area(), nullptr);
      continue;
    }
    ASSERT_NE(tile.area(), nullptr);
    EXPECT_EQ(tile.left(), c.left);
    EXPECT_EQ(tile.top(), c.top);
    EXPECT_EQ(tile.area()->getWidth(), c.width);
    EXPECT_EQ(tile.area()->getHeight(), c.height);
  }
}

TEST(AngleGradientTile, PaintsTheGradientInsideTheDiscOnly) {
  const AngleGradientTile tile(IntArray(4, kStops), 50, 50, 0, 360, 10, 10, 100, 80, 1 << 20,
                               false);
  ASSERT_NE(tile.area(), nullptr);
  DrawArea& a = *tile.area();
  // Straight above the centre the turn begins (red); to its left, three
  // quarters round, it is mostly blue; the tile's corner is outside the disc.
  const auto p = static_cast<uint32_t>(a.getPixel(14, 6));
  EXPECT_GE(p >> 16 & 0xFF, 0xF0u) << std::hex << p;
  EXPECT_LE(p & 0xFF, 0x10u) << std::hex << p;
  const auto q = static_cast<uint32_t>(a.getPixel(4, 14));
  EXPECT_GT(q & 0xFF, q >> 16 & 0xFF) << std::hex << q;
  EXPECT_EQ(static_cast<uint32_t>(a.getPixel(0, 0)) >> 24, 0xFFu);
}

// A tile wholly inside the disc: filled as a rectangle, every pixel is
// painted; through the disc's outline, a corner next to the rim can be left
// partly unpainted (the PDF device keeps that for its images).
TEST(AngleGradientTile, ATileInsideTheDiscFilledAsARectangleIsPaintedWhole) {
  const auto unpainted = [](const AngleGradientTile& tile) {
    int n = 0;
    for (int32_t y = 0; y < tile.area()->getHeight(); ++y)
      for (int32_t x = 0; x < tile.area()->getWidth(); ++x)
        n += static_cast<uint32_t>(tile.area()->getPixel(x, y)) >> 24 != 0;
    return n;
  };
  // The corner (20, 0) lies 160.9 pixels from the centre, inside the
  // disc of 157 + 4.
  const AngleGradientTile filled(IntArray(4, kStops), 3, 160, 0, 360, 157, 157, 20, 20, 1 << 20,
                                 true);
  const AngleGradientTile outlined(IntArray(4, kStops), 3, 160, 0, 360, 157, 157, 20, 20,
                                   1 << 20, false);
  ASSERT_NE(filled.area(), nullptr);
  ASSERT_NE(outlined.area(), nullptr);
  EXPECT_EQ(unpainted(filled), 0);
  EXPECT_GT(unpainted(outlined), 0);
}

}  // namespace
}  // namespace zd::test
