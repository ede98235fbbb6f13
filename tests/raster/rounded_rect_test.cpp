#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/compositing.h"
#include "raster/draw_bmp_impl.h"

namespace zd {
namespace {

constexpr uint32_t kNone = 0xFF000000u;
constexpr uint32_t kBlack = 0x00000000u;
constexpr uint32_t kWhite = 0x00FFFFFFu;
constexpr uint32_t kRed = 0x00FF0000u;
constexpr uint32_t kBlue = 0x000000FFu;

std::unique_ptr<DrawBMPImpl> makeCanvas(int32_t w, int32_t h, uint32_t bg = kNone) {
  auto canvas = std::make_unique<DrawBMPImpl>(nullptr, nullptr);
  canvas->setSize(w, h, bg);
  return canvas;
}

uint32_t at(DrawBMPImpl& c, int32_t x, int32_t y) { return c.row(y)[x]; }

void box(DrawBMPImpl& c, double x0, double y0, double x1, double y1, int32_t r, uint32_t left,
         uint32_t top, uint32_t right, uint32_t bottom, uint32_t fill) {
  c.roundedRect(x0, y0, x1, y1, r, r, r, r, left, top, right, bottom, fill);
}

// --- square corners ------------------------------------------------------------------

TEST(RoundedRect, SquareBoxInItsFillColourCoversItsBoundary) {
  auto canvas = makeCanvas(40, 30);
  box(*canvas, 10, 10, 20, 15, 0, kRed, kRed, kRed, kRed, kRed);
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      const bool inside = x >= 10 && x <= 20 && y >= 10 && y <= 15;
      EXPECT_EQ(at(*canvas, x, y), inside ? kRed : kNone) << x << "," << y;
    }
  }
}

TEST(RoundedRect, SquareBoxWithOtherSidesInsetsTheFillByOnePixel) {
  const uint32_t kLeft = 0x00000011u, kTop = 0x00000022u, kRight = 0x00000033u,
                 kBottom = 0x00000044u;
  auto canvas = makeCanvas(40, 30);
  box(*canvas, 10, 10, 20, 15, 0, kLeft, kTop, kRight, kBottom, kWhite);
  EXPECT_EQ(at(*canvas, 15, 12), kWhite);
  EXPECT_EQ(at(*canvas, 11, 11), kWhite);
  EXPECT_EQ(at(*canvas, 19, 14), kWhite);
  EXPECT_EQ(at(*canvas, 10, 12), kLeft);
  EXPECT_EQ(at(*canvas, 20, 12), kRight);
  EXPECT_EQ(at(*canvas, 15, 10), kTop);
  EXPECT_EQ(at(*canvas, 10, 10), kTop);  // the top row spans the corners
  EXPECT_EQ(at(*canvas, 15, 15), kBottom);
  EXPECT_EQ(at(*canvas, 20, 15), kBottom);
  EXPECT_EQ(at(*canvas, 9, 12), kNone);
  EXPECT_EQ(at(*canvas, 15, 16), kNone);

  // Translucent sides composite; no fill and no sides draws nothing.
  auto blended = makeCanvas(40, 30, kBlue);
  box(*blended, 10, 10, 20, 15, 0, 0x80FF0000u, 0x80FF0000u, 0x80FF0000u, 0x80FF0000u, kNone);
  EXPECT_EQ(at(*blended, 10, 12), blendOver(0x80FF0000u, kBlue));
  EXPECT_EQ(at(*blended, 15, 12), kBlue);
  box(*blended, 1, 1, 30, 25, 0, kNone, kNone, kNone, kNone, kNone);
  EXPECT_EQ(at(*blended, 5, 5), kBlue);
}

// In a scaled replay the sides are a ring polyline as wide as the scale,
// with bevels at the corners.
TEST(RoundedRect, PixelScaleDrawsTheOutlineAsAWideRing) {
  auto canvas = makeCanvas(40, 30);
  canvas->setPixelScale(3);
  box(*canvas, 10, 10, 20, 15, 0, kBlack, kBlack, kBlack, kBlack, kWhite);
  EXPECT_EQ(at(*canvas, 8, 12), kNone);
  EXPECT_EQ(at(*canvas, 9, 12), kBlack);
  EXPECT_EQ(at(*canvas, 11, 12), kBlack);
  EXPECT_EQ(at(*canvas, 12, 12), kWhite);
  EXPECT_EQ(at(*canvas, 15, 9), kBlack);
  EXPECT_EQ(at(*canvas, 15, 11), kBlack);
  EXPECT_EQ(at(*canvas, 15, 12), kWhite);
  EXPECT_EQ(at(*canvas, 21, 12), kBlack);
  EXPECT_EQ(at(*canvas, 22, 12), kNone);
  // Bevels: the outer corner pixel stays out, its neighbours are in.
  for (const auto& [cx, cy, ox, oy] :
       {std::array<int32_t, 4>{9, 9, 1, 1}, std::array<int32_t, 4>{21, 9, -1, 1},
        std::array<int32_t, 4>{21, 16, -1, -1}, std::array<int32_t, 4>{9, 16, 1, -1}}) {
    EXPECT_EQ(at(*canvas, cx, cy), kNone) << cx << "," << cy;
    EXPECT_EQ(at(*canvas, cx + ox, cy), kBlack) << cx << "," << cy;
    EXPECT_EQ(at(*canvas, cx, cy + oy), kBlack) << cx << "," << cy;
  }
}

// --- rounded corners -------------------------------------------------------------------

TEST(RoundedRect, RoundedBoxFillsInsideItsArcs) {
  auto canvas = makeCanvas(100, 100);
  box(*canvas, 10, 10, 90, 90, 20, kBlack, kBlack, kBlack, kBlack, kWhite);
  EXPECT_EQ(at(*canvas, 50, 50), kWhite);
  EXPECT_EQ(at(*canvas, 12, 12), kNone);   // outside the top-left arc
  EXPECT_EQ(at(*canvas, 88, 88), kNone);   // outside the bottom-right arc
  EXPECT_EQ(at(*canvas, 50, 10), kBlack);  // straight sides are outlined
  EXPECT_EQ(at(*canvas, 10, 50), kBlack);
  EXPECT_EQ(at(*canvas, 90, 50), kBlack);
  EXPECT_EQ(at(*canvas, 50, 90), kBlack);
  EXPECT_EQ(at(*canvas, 50, 11), kWhite);  // the fill is inset under them
  // Corners of equal colour need no brush.
  EXPECT_EQ(canvas->brushCount, 0);
  EXPECT_TRUE(canvas->brushTable.empty());
}

// Where a red top meets a blue left side, the arc runs from red at the top
// edge to blue at Y0 + r0; the temporary gradient brush is given back.
TEST(RoundedRect, CornersBetweenDifferentSidesTakeAVerticalGradient) {
  auto canvas = makeCanvas(100, 100);
  canvas->registerBrush(0xFFFE0002u, std::make_unique<ZoneBrush>(false, 0, kRed, kRed));
  box(*canvas, 10, 10, 90, 90, 20, kBlue, kRed, kRed, kRed, kNone);
  EXPECT_EQ(canvas->brushCount, 3);
  // The most inked outline pixel of a row of the top-left arc.
  const auto inkAt = [&](int32_t y, int32_t x0, int32_t x1) {
    uint32_t best = kNone;
    for (int32_t x = x0; x <= x1; ++x) {
      const uint32_t p = at(*canvas, x, y);
      if ((p >> 24) < (best >> 24)) best = p;
    }
    return best;
  };
  const uint32_t high = inkAt(12, 18, 25);
  const uint32_t low = inkAt(28, 8, 13);
  ASSERT_NE(high, kNone);
  ASSERT_NE(low, kNone);
  EXPECT_GT((high >> 16) & 0xFF, high & 0xFF) << std::hex << high;  // mostly red
  EXPECT_GT(low & 0xFF, (low >> 16) & 0xFF) << std::hex << low;     // mostly blue
  // The top-right arc is all red (top and right agree).
  const uint32_t right = inkAt(12, 75, 82);
  EXPECT_EQ(right & 0xFFFFFF, kRed) << std::hex << right;
}

TEST(RoundedRect, HostileGeometryFinishes) {
  auto canvas = makeCanvas(60, 40);
  const double nan = std::nan("");
  box(*canvas, nan, 0, 10, 10, 3, kBlack, kBlack, kBlack, kBlack, kBlack);
  EXPECT_EQ(canvas->pixels, std::vector<uint32_t>(2400, kNone));
  box(*canvas, 5, 5, 50, 30, INT_MAX, kBlack, kRed, kBlack, kRed, kWhite);
  box(*canvas, -1e300, -1e300, 1e300, 1e300, 1000000, kBlack, kBlack, kBlack, kBlack, kWhite);
  box(*canvas, -1e12, -1e12, 1e12, 1e12, 0, kBlue, kBlue, kBlue, kBlue, kBlue);
  for (const uint32_t p : canvas->pixels) EXPECT_EQ(p, kBlue);
  EXPECT_EQ(canvas->brushCount, 0);
}

// --- background corners ----------------------------------------------------------------

TEST(BgRoundedClip, CornerOutsideTheArcBecomesTransparent) {
  auto canvas = makeCanvas(100, 50, kWhite);
  EXPECT_FALSE(canvas->bgTransparent);
  canvas->setBgRoundedClip(10, 0, 0, 0, kNone);
  EXPECT_TRUE(canvas->bgTransparent);
  EXPECT_EQ(at(*canvas, 0, 0), kNone);
  EXPECT_EQ(at(*canvas, 1, 1), kNone);
  EXPECT_EQ(at(*canvas, 9, 9), kWhite);
  EXPECT_EQ(at(*canvas, 10, 0), kWhite);
  EXPECT_EQ(at(*canvas, 0, 10), kWhite);
  // Along the arc the transparency is mixed and the colour kept; it falls
  // along the diagonal from the corner inwards.
  int partial = 0;
  for (int32_t y = 0; y < 10; ++y) {
    for (int32_t x = 0; x < 10; ++x) {
      const uint32_t p = at(*canvas, x, y);
      if (p == kNone) continue;
      EXPECT_EQ(p & 0xFFFFFF, kWhite) << x << "," << y;
      if ((p >> 24) != 0) ++partial;
    }
  }
  EXPECT_GT(partial, 3);
  for (int32_t i = 1; i < 10; ++i) {
    EXPECT_LE(at(*canvas, i, i) >> 24, at(*canvas, i - 1, i - 1) >> 24) << i;
  }
  for (const auto& [x, y] : {std::pair{99, 0}, std::pair{99, 49}, std::pair{0, 49}}) {
    EXPECT_EQ(at(*canvas, x, y), kWhite) << x << "," << y;
  }
}

TEST(BgRoundedClip, OpaqueColourPaintsAllFourCornersAlike) {
  auto canvas = makeCanvas(100, 50, kWhite);
  canvas->setBgRoundedClip(12, 12, 12, 12, kRed);
  EXPECT_FALSE(canvas->bgTransparent);
  int mixed = 0;
  for (int32_t my = 0; my < 12; ++my) {
    for (int32_t mx = 0; mx < 12; ++mx) {
      const uint32_t p = at(*canvas, mx, my);
      EXPECT_EQ(at(*canvas, 99 - mx, my), p);
      EXPECT_EQ(at(*canvas, 99 - mx, 49 - my), p);
      EXPECT_EQ(at(*canvas, mx, 49 - my), p);
      // Red over white: red stays full, green and blue fall.
      EXPECT_EQ(p >> 16, 0xFFu) << mx << "," << my;
      if ((p & 0xFF) != 0 && (p & 0xFF) != 0xFF) ++mixed;
    }
  }
  EXPECT_GT(mixed, 3);
  EXPECT_EQ(at(*canvas, 0, 0), kRed);
  EXPECT_EQ(at(*canvas, 11, 11), kWhite);
}

TEST(BgRoundedClip, RadiusLargerThanTheCanvasIsClamped) {
  auto canvas = makeCanvas(100, 50, kWhite);
  canvas->setBgRoundedClip(500, 0, -7, INT_MAX, kNone);
  EXPECT_EQ(canvas->bgCornerRadii[0], 50);
  EXPECT_EQ(canvas->bgCornerRadii[1], 0);
  EXPECT_EQ(canvas->bgCornerRadii[2], 0);
  EXPECT_EQ(canvas->bgCornerRadii[3], 50);
  EXPECT_EQ(at(*canvas, 0, 0), kNone);
  EXPECT_EQ(at(*canvas, 0, 25), kNone);
  EXPECT_EQ(at(*canvas, 0, 49), kNone);
  EXPECT_EQ(at(*canvas, 49, 25), kWhite);
  EXPECT_EQ(at(*canvas, 99, 0), kWhite);
  EXPECT_EQ(at(*canvas, 99, 49), kWhite);
}

// --- drop shadow -------------------------------------------------------------------------

TEST(BgDropShadow, HardShadowGrowsTheCanvasByTheOffset) {
  auto canvas = makeCanvas(100, 50, 0x00336699u);
  canvas->setBgDropShadow(0x80000000u, 5, 5, 0, kWhite);
  ASSERT_EQ(canvas->width, 105);
  ASSERT_EQ(canvas->height, 55);
  EXPECT_FALSE(canvas->bgTransparent);
  const uint32_t grey = blendOver(0x80000000u, kWhite);
  EXPECT_EQ(grey, 0x00808080u);
  EXPECT_EQ(at(*canvas, 0, 0), 0x00336699u);
  EXPECT_EQ(at(*canvas, 99, 49), 0x00336699u);
  EXPECT_EQ(at(*canvas, 102, 20), grey);
  EXPECT_EQ(at(*canvas, 104, 54), grey);
  EXPECT_EQ(at(*canvas, 102, 2), kWhite);
  EXPECT_EQ(at(*canvas, 5, 52), grey);
  EXPECT_EQ(at(*canvas, 4, 52), kWhite);
}

TEST(BgDropShadow, BlurRadiusSetsTheMarginsAndWhereTheContentGoes) {
  struct Case {
    int32_t dx, dy, r;
    int32_t width, height, contentX, contentY;
  };
  const Case cases[] = {
      {5, 5, 4, 109, 59, 0, 0}, {0, 0, 4, 108, 58, 4, 4}, {-3, 2, 2, 105, 54, 5, 0}};
  for (const Case& c : cases) {
    auto canvas = makeCanvas(100, 50, 0x00336699u);
    canvas->setBgDropShadow(0x80000000u, c.dx, c.dy, c.r, kWhite);
    ASSERT_EQ(canvas->width, c.width);
    ASSERT_EQ(canvas->height, c.height);
    EXPECT_EQ(at(*canvas, c.contentX, c.contentY), 0x00336699u);
    EXPECT_EQ(at(*canvas, c.contentX + 99, c.contentY + 49), 0x00336699u);
    if (c.contentX > 0) {
      EXPECT_NE(at(*canvas, c.contentX - 1, c.contentY + 20), 0x00336699u);
    }
  }
}

// Along a straight side the blurred shadow is the Gaussian step: the cumulated
// kernel weights (std. deviation R / 2, in ten-thousandths) scaled to 255.
TEST(BgDropShadow, EdgeProfileIsTheCumulatedKernel) {
  for (const int32_t r : {1, 4}) {
    auto canvas = makeCanvas(100, 50, kWhite);
    canvas->setBgDropShadow(0x80000000u, 5, 5, r, kWhite);
    std::vector<double> kernel;
    const double s = r * 0.5;
    for (int32_t i = -r; i <= r; ++i) {
      kernel.push_back(std::floor(std::exp(-(i * i) / (2 * s * s)) * 10000 + 0.5));
    }
    if (r == 1) {
      EXPECT_EQ(kernel, (std::vector<double>{1353, 10000, 1353}));
    }
    double total = 0;
    for (double k : kernel) total += k;
    double cum = 0;
    for (int32_t j = 0; j < 2 * r; ++j) {
      cum += kernel[static_cast<size_t>(j)];
      const auto a = static_cast<uint32_t>(cum * 255 / total);
      const uint32_t t = 255 - ((255 - a) * (255 - 0x80)) / 255;
      const uint32_t expected = blendOver(t << 24, kWhite);
      // Plane column 100 + j (old coordinates shifted by R) lands on
      // canvas column 100 + j + dx - R.
      EXPECT_EQ(at(*canvas, 105 - r + j, 25), expected) << "r " << r << " j " << j;
    }
    EXPECT_EQ(at(*canvas, 104 - r, 25), 0x00808080u);
  }
}

// The shortcut for an opaque background blurs only the corners; it must give
// the bytes of the full blur.
TEST(BgDropShadow, CornerShortcutMatchesTheFullBlur) {
  for (const int32_t radius : {0, 6}) {
    auto shortcut = makeCanvas(80, 60, kWhite);
    auto full = makeCanvas(80, 60);
    full->roundedRect(0, 0, 79, 59, 0, 0, 0, 0, kWhite, kWhite, kWhite, kWhite, kWhite);
    ASSERT_EQ(full->pixels, shortcut->pixels);
    shortcut->setBgRoundedClip(radius, radius, radius, radius, kNone);
    full->setBgRoundedClip(radius, radius, radius, radius, kNone);
    shortcut->setBgDropShadow(0x40000000u, 3, 4, 5, 0x00C0C0C0u);
    full->setBgDropShadow(0x40000000u, 3, 4, 5, 0x00C0C0C0u);
    EXPECT_EQ(shortcut->pixels, full->pixels) << "radius " << radius;
    EXPECT_TRUE(shortcut->bgTransparent == false);
  }
}

TEST(BgDropShadow, SizesBeyondTheLimitLeaveTheCanvasAlone) {
  auto canvas = makeCanvas(100, 50, kWhite);
  const std::vector<uint32_t> before = canvas->pixels;
  canvas->setBgDropShadow(0x80000000u, INT_MAX, 0, 0, kWhite);
  canvas->setBgDropShadow(0x80000000u, INT_MIN, INT_MIN, 0, kWhite);
  canvas->setBgDropShadow(0x80000000u, 0, 0, INT_MAX, kWhite);
  canvas->setBgDropShadow(0x80000000u, 0, 0, 20000, kWhite);  // 40100 x 40050 pixels
  EXPECT_EQ(canvas->width, 100);
  EXPECT_EQ(canvas->height, 50);
  EXPECT_EQ(canvas->pixels, before);
}

// A blur wider than the kernel limit keeps its margins; the shadow fades
// within the kernel's reach of the content.
TEST(BgDropShadow, LargeBlurOnASmallCanvasStaysCheap) {
  auto canvas = makeCanvas(20, 20);
  canvas->roundedRect(0, 0, 19, 19, 0, 0, 0, 0, kBlack, kBlack, kBlack, kBlack, kBlack);
  canvas->setBgDropShadow(0x00000000u, 0, 0, 1000, kWhite);
  ASSERT_EQ(canvas->width, 2020);
  ASSERT_EQ(canvas->height, 2020);
  EXPECT_EQ(at(*canvas, 1010, 1010), kBlack);
  const uint32_t nearby = at(*canvas, 995, 1010);
  EXPECT_LT(nearby & 0xFF, 0xFFu);
  EXPECT_GT(nearby & 0xFF, 0u);
  EXPECT_EQ(at(*canvas, 700, 1010), kWhite);
  EXPECT_EQ(at(*canvas, 0, 0), kWhite);
}

}  // namespace
}  // namespace zd
