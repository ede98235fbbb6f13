/*
 * Draws polygons on small canvases and compares single pixels or whole buffers with values worked
 * out by hand or with a second drawing. Each test takes a canvas with a known background from
 * makeCanvas(), draws through drawPolygon() and reads the result with at() or from the pixel
 * buffer. Outline and fill have separate colours, and kNone switches either off, so each can be
 * checked alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "raster/draw_bmp_impl.h"

namespace zd {
namespace {

// A top byte of 0xFF is full transparency. As a background it shows which pixels were left
// untouched.
constexpr uint32_t kNone = 0xFF000000u;
constexpr uint32_t kBlack = 0x00000000u;
constexpr uint32_t kWhite = 0x00FFFFFFu;

std::unique_ptr<DrawBMPImpl> makeCanvas(int32_t w, int32_t h, uint32_t bg = kNone) {
  auto canvas = std::make_unique<DrawBMPImpl>(nullptr, nullptr);
  canvas->setSize(w, h, bg);
  return canvas;
}

// Does no range check of its own, so x and y must lie on the canvas.
uint32_t at(DrawBMPImpl& c, int32_t x, int32_t y) { return c.row(y)[x]; }

// Each array carries its own length, which lets a test pass x and y of different sizes.
void drawPolygon(DrawBMPImpl& c, const std::vector<double>& x, const std::vector<double>& y,
                 uint32_t edge, uint32_t fill) {
  c.polygon(DoubleArray(static_cast<int32_t>(x.size()), x.data()),
            DoubleArray(static_cast<int32_t>(y.size()), y.data()), edge, fill);
}

TEST(PolygonFill, UsesTheShorterArray) {
  auto five = makeCanvas(60, 60);
  auto four = makeCanvas(60, 60);
  // If the fifth x of 1000 were used, the shape would reach far to the right and the buffers would
  // differ.
  drawPolygon(*five, {10, 50, 45, 5, 1000}, {10, 12, 50, 40}, kBlack, 0x00808080u);
  drawPolygon(*four, {10, 50, 45, 5}, {10, 12, 50, 40}, kBlack, 0x00808080u);
  EXPECT_EQ(five->pixels, four->pixels);
  EXPECT_EQ(at(*four, 30, 30), 0x00808080u);
}

TEST(PolygonFill, FewerThanThreePointsOrNoColourDrawsNothing) {
  auto canvas = makeCanvas(30, 30);
  const std::vector<uint32_t> before = canvas->pixels;
  drawPolygon(*canvas, {5, 25}, {5, 25}, kBlack, kBlack);
  // A proper triangle this time, so only the two missing colours can keep the canvas unchanged.
  drawPolygon(*canvas, {5, 25, 5}, {5, 5, 25}, kNone, kNone);
  EXPECT_EQ(canvas->pixels, before);
}

TEST(PolygonFill, FlatPolygonDrawsOnlyItsOutline) {
  auto canvas = makeCanvas(30, 30);
  // With all points on y = 10 the area is zero and the fill finds nothing; the outline below is a
  // line one pixel high.
  drawPolygon(*canvas, {5, 15, 25}, {10, 10, 10}, kNone, kBlack);
  EXPECT_EQ(canvas->pixels, std::vector<uint32_t>(900, kNone));
  drawPolygon(*canvas, {5, 15, 25}, {10, 10, 10}, 0x00FF0000u, kBlack);
  EXPECT_EQ(at(*canvas, 15, 10), 0x00FF0000u);
  EXPECT_EQ(at(*canvas, 15, 9), kNone);
  EXPECT_EQ(at(*canvas, 15, 11), kNone);
}

// Even-odd: the pentagon inside a star drawn through its tips stays empty,
// and a square traced twice fills nothing at all.
TEST(PolygonFill, SelfOverlappingPolygonsFillByTheEvenOddRule) {
  auto star = makeCanvas(101, 101);
  std::vector<double> x, y;
  for (int i = 0; i < 5; ++i) {
    // Steps of 144 degrees go to every second tip, starting at the top, (50, 5), so the sides
    // cross and enclose the centre twice.
    const double a = (i * 144.0) * std::numbers::pi / 180;
    x.push_back(50 + 45 * std::sin(a));
    y.push_back(50 - 45 * std::cos(a));
  }
  drawPolygon(*star, x, y, kNone, kBlack);
  EXPECT_EQ(at(*star, 50, 50), kNone);   // inner pentagon
  EXPECT_EQ(at(*star, 50, 15), kBlack);  // top tip
  // The upper side of the inner pentagon lies at 50 - 45 * cos(72°), about y = 36.1, so this point
  // is inside it, while (50, 15) is in the tip above.
  EXPECT_EQ(at(*star, 50, 40), kNone);

  auto twice = makeCanvas(40, 40);
  // The second round doubles the crossings on every row, which makes each count even. The single
  // square below shows that the shape does fill when traced once.
  drawPolygon(*twice, {10, 30, 30, 10, 10, 30, 30, 10}, {10, 10, 30, 30, 10, 10, 30, 30}, kNone,
              kBlack);
  EXPECT_EQ(twice->pixels, std::vector<uint32_t>(1600, kNone));
  auto once = makeCanvas(40, 40);
  drawPolygon(*once, {10, 30, 30, 10}, {10, 10, 30, 30}, kNone, kBlack);
  EXPECT_EQ(at(*once, 20, 20), kBlack);
}

TEST(PolygonFill, OutlineOnlyAndFillOnly) {
  auto outline = makeCanvas(40, 30);
  drawPolygon(*outline, {10, 20, 20, 10}, {10, 10, 15, 15}, kBlack, kNone);
  EXPECT_EQ(at(*outline, 15, 10), kBlack);
  EXPECT_EQ(at(*outline, 10, 12), kBlack);
  EXPECT_EQ(at(*outline, 15, 12), kNone);

  auto fill = makeCanvas(40, 30);
  drawPolygon(*fill, {10, 20, 20, 10}, {10, 10, 15, 15}, kNone, kBlack);
  EXPECT_EQ(at(*fill, 15, 12), kBlack);
  // The side at x = 10 runs through the middle of pixel 10, giving 8 of 16 parts: 8 * 255 / 16 is
  // 127, so transparency 128 remains on the empty canvas.
  EXPECT_EQ(at(*fill, 10, 12) >> 24, 255u - 8u * 255u / 16u);  // half covered
  // The row of the lower side, y = 15, is not filled.
  EXPECT_EQ(at(*fill, 15, 15), kNone);

  // Both: the outline lies over the shaded boundary.
  auto both = makeCanvas(40, 30, kWhite);
  drawPolygon(*both, {10, 20, 20, 10}, {10, 10, 15, 15}, kBlack, 0x000000FFu);
  EXPECT_EQ(at(*both, 10, 12), kBlack);
  EXPECT_EQ(at(*both, 15, 12), 0x000000FFu);
}

// With 21 points and more the active-edge strategy runs; without inset it
// gives the pixels of the per-row one. Extra points on the sides of an
// octagon (at quarter steps, so that every slope stays exact) change nothing.
TEST(PolygonFill, ManyPointsFillAsFewDo) {
  const double vx[8] = {30.5, 70.5, 90.5, 90.5, 70.5, 30.5, 10.5, 10.5};
  const double vy[8] = {10.25, 10.25, 30.25, 70.25, 90.25, 90.25, 70.25, 30.25};
  std::vector<double> x8(vx, vx + 8), y8(vy, vy + 8), x24, y24;
  for (int i = 0; i < 8; ++i) {
    const int j = (i + 1) % 8;
    // t = 0 repeats the corner and the other two add points on the side, 24 in all. Sides span 0,
    // 20 or 40 per axis, so the quarter steps are whole numbers and no rounding bends a side.
    for (const double t : {0.0, 0.25, 0.5}) {
      x24.push_back(vx[i] + t * (vx[j] - vx[i]));
      y24.push_back(vy[i] + t * (vy[j] - vy[i]));
    }
  }
  auto few = makeCanvas(101, 101);
  auto many = makeCanvas(101, 101);
  drawPolygon(*few, x8, y8, kNone, 0x40204060u);
  drawPolygon(*many, x24, y24, kNone, 0x40204060u);
  // Comparing whole buffers includes the partly covered boundary pixels, where a difference
  // between the two strategies would show first.
  EXPECT_EQ(few->pixels, many->pixels);
  EXPECT_EQ(at(*many, 50, 50), 0x40204060u);
}

TEST(PolygonFill, ClipRectangleBoundsTheFill) {
  auto canvas = makeCanvas(40, 40);
  canvas->setClipRect(15, 15, 24, 24);
  drawPolygon(*canvas, {5, 35, 35, 5}, {5, 5, 35, 35}, kBlack, kBlack);
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      // The clip rectangle includes its last column and row. The outline at 5 and 35 lies outside
      // it, so everything visible here is fill.
      const bool inClip = x >= 15 && x <= 24 && y >= 15 && y <= 24;
      EXPECT_EQ(at(*canvas, x, y), inClip ? kBlack : kNone) << x << "," << y;
    }
  }
}

TEST(PolygonFill, HostilePointsNeitherCrashNorLoseTheVisiblePart) {
  auto canvas = makeCanvas(50, 50);
  const double nan = std::nan("");
  // The first two calls only have to return; whatever they draw is hidden by the last polygon.
  drawPolygon(*canvas, {nan, 10, 40}, {0, nan, 40}, kBlack, kBlack);
  drawPolygon(*canvas, {-INFINITY, 10, INFINITY}, {0, 1e308, -1e308}, kBlack, kBlack);
  // The width of 3.4e308 exceeds the largest double, so a plain difference of these coordinates
  // becomes infinity.
  drawPolygon(*canvas, {-1.7e308, 1.7e308, 1.7e308, -1.7e308},
              {-1.7e308, -1.7e308, 1.7e308, 1.7e308}, kBlack, kBlack);
  EXPECT_EQ(at(*canvas, 25, 25), kBlack);  // the last one covers the canvas

  auto wide = makeCanvas(50, 50);
  // 1e15 does not fit a 32-bit integer, yet the fill must still start at x = 10 and reach the last
  // column, 49. Row 39 is the last one filled, above the side at y = 40.
  drawPolygon(*wide, {10, 1e15, 1e15, 10}, {10, 10, 40, 40}, kNone, kBlack);
  EXPECT_EQ(at(*wide, 11, 20), kBlack);
  EXPECT_EQ(at(*wide, 49, 39), kBlack);
  EXPECT_EQ(at(*wide, 9, 20), kNone);
}

}  // namespace
}  // namespace zd
