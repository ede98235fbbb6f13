/*
 * Checks the warps that rewrite a canvas in place: affine maps, shears, waves, spheres, cylinders
 * and triangles. Exact moves are compared pixel by pixel with an untouched twin of the starting
 * canvas, while sampled warps are judged by a few telling pixels or by whether a uniform colour
 * survives. affineTransform takes the map from old to new positions, whereas rAffineTransform
 * takes the reverse, from a new pixel back to its source. A new pixel without a source gets the
 * background, which may be a plain colour or the id of a registered brush.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/stream.h"
#include "raster/draw_bmp_impl.h"

namespace zd {
namespace {

constexpr uint32_t kNone = 0xFF000000u;
// Its blue byte is not zero, so it can't equal a pixel of makeLabelled, whose blue is 0.
constexpr uint32_t kBg = 0x00102030u;
// The number sits in the low 16 bits, so dyn(3) is 0xFFFE0003; a number above 0xFFFF could alter
// the prefix.
constexpr uint32_t dyn(uint32_t n) { return 0xFFFE0000u | n; }

std::unique_ptr<DrawBMPImpl> makeCanvas(int32_t w, int32_t h, uint32_t bg) {
  auto canvas = std::make_unique<DrawBMPImpl>(nullptr, nullptr);
  canvas->setSize(w, h, bg);
  return canvas;
}

// Every pixel tells where it was: red = x, green = y (opaque).
std::unique_ptr<DrawBMPImpl> makeLabelled(int32_t w, int32_t h) {
  auto canvas = makeCanvas(w, h, 0);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) canvas->row(y)[x] = static_cast<uint32_t>(x << 16 | y << 8);
  }
  return canvas;
}

// Neighbours differ by the full range, so averaging between them shows up as grey.
std::unique_ptr<DrawBMPImpl> makeChecker(int32_t w, int32_t h) {
  auto canvas = makeCanvas(w, h, 0);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) canvas->row(y)[x] = (x + y) % 2 ? 0x00FFFFFFu : 0u;
  }
  return canvas;
}

void writePng(DrawBMPImpl& canvas, const char* name) {
  qor::ostrstream out;
  if (!canvas.outPNG(out)) return;
  std::ofstream(std::string(ZUDORI_TEST_OUTPUT) + "/" + name, std::ios::binary)
      .write(out.start(), out.size());
}

// A colour that tells where it was asked: green = x, blue = y (opaque).
class PositionBrush : public ColorBrush {
 public:
  // The masks make coordinates above 255 wrap around instead of spilling into the next byte.
  uint32_t colorAt(int32_t x, int32_t y) override {
    return static_cast<uint32_t>((x & 0xFF) << 8 | (y & 0xFF));
  }
};

// --- exact moves -------------------------------------------------------------------------

TEST(ImageWarp, RightAnglesAndMirrorsMovePixelsExactly) {
  struct Case {
    const char* name;
    int32_t w, h;
    double a, b, c, d, e, f;
    int32_t filter;
    // The old pixel that lands on (x, y).
    std::function<std::pair<int32_t, int32_t>(int32_t, int32_t)> source;
  };
  // The six numbers give x' = a x + b y + c and y' = d x + e y + f. For 90 degrees that is x' = y
  // and y' = 4 - x, so the pixel now at (x, y) came from (4 - y, x). The quarter turns use a
  // square canvas so that the turned image still fits. The mirrors are given filters 9 and 13 to
  // show that an exact move isn't blurred by a wide kernel.
  const Case cases[] = {
      {"mirror left to right, Gaussian", 6, 4, -1, 0, 5, 0, 1, 0, 9,
       [](int32_t x, int32_t y) {
         return std::pair{5 - x, y};
       }},
      {"mirror top to bottom, Bessel", 6, 4, 1, 0, 0, 0, -1, 3, 13,
       [](int32_t x, int32_t y) {
         return std::pair{x, 3 - y};
       }},
      {"180 degrees", 6, 4, -1, 0, 5, 0, -1, 3, 0,
       [](int32_t x, int32_t y) {
         return std::pair{5 - x, 3 - y};
       }},
      {"90 degrees", 5, 5, 0, 1, 0, -1, 0, 4, 0,
       [](int32_t x, int32_t y) {
         return std::pair{4 - y, x};
       }},
      {"270 degrees", 5, 5, 0, -1, 4, 1, 0, 0, 0,
       [](int32_t x, int32_t y) {
         return std::pair{y, 4 - x};
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The transform overwrites its own canvas, so an identical second one keeps the old pixels.
    auto old = makeLabelled(k.w, k.h);
    auto canvas = makeLabelled(k.w, k.h);
    canvas->affineTransform(k.a, k.b, k.c, k.d, k.e, k.f, kBg, k.filter, 1.0);
    for (int32_t y = 0; y < k.h; ++y) {
      for (int32_t x = 0; x < k.w; ++x) {
        const auto [sx, sy] = k.source(x, y);
        EXPECT_EQ(canvas->getPixel(x, y), old->getPixel(sx, sy)) << x << "," << y;
      }
    }
  }
}

TEST(ImageWarp, WholePixelTranslationFillsTheVacatedPixels) {
  auto old = makeLabelled(6, 5);
  auto canvas = makeLabelled(6, 5);
  canvas->affineTransform(1, 0, 2, 0, 1, 1, kBg, 1, 1.0);  // 2 right, 1 down
  for (int32_t y = 0; y < 5; ++y) {
    for (int32_t x = 0; x < 6; ++x) {
      const uint32_t expected = x >= 2 && y >= 1 ? old->getPixel(x - 2, y - 1) : kBg;
      EXPECT_EQ(canvas->getPixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(ImageWarp, DegenerateMatricesLeaveTheCanvas) {
  auto old = makeLabelled(5, 4);
  auto canvas = makeLabelled(5, 4);
  // One comparison at the end covers all five calls, since each has to leave the canvas alone.
  // This matrix has determinant 1 x 4 - 2 x 2 = 0 and so no inverse to trace a new pixel back
  // with. The two waves fail on their period, which must be above 0.
  canvas->affineTransform(1, 2, 3, 2, 4, 1, kBg, 1, 1.0);  // a e - b d = 0
  canvas->affineTransform(NAN, 0, 0, 0, 1, 0, kBg, 1, 1.0);
  canvas->rAffineTransform(kBg, 1, 1, 0, INFINITY, 0, 1, 0, 1.0);
  canvas->waveTransform(0, false, kBg, 1, 3, 0, 0, 1.0);
  canvas->waveTransform(-5, true, kBg, 1, 3, 0, 0, 1.0);
  EXPECT_EQ(canvas->pixels, old->pixels);
}

// --- sampled warps -----------------------------------------------------------------------

TEST(ImageWarp, IdentityFiltersOnlyWithAWideKernel) {
  auto canvas = makeChecker(8, 8);
  const std::vector<uint32_t> old = canvas->pixels;
  canvas->rAffineTransform(kBg, 0, 1, 0, 0, 0, 1, 0, 1.0);  // box: each pixel itself
  EXPECT_EQ(canvas->pixels, old);
  canvas->rAffineTransform(kBg, 9, 1, 0, 0, 0, 1, 0, 1.0);  // Gaussian blurs
  // The box run left the pixels as they were, so old still describes the input. (4, 4) was black
  // and its right neighbour white; a value unlike both is a mix.
  EXPECT_NE(canvas->getPixel(4, 4), old[4 * 8 + 4]);
  EXPECT_NE(canvas->getPixel(4, 4), old[4 * 8 + 5]);
}

TEST(ImageWarp, UnknownFilterNumbersUseTheDefaultKernel) {
  const auto shifted = [](int32_t filter) {
    auto canvas = makeChecker(10, 10);
    // The shift by fractions of a pixel makes the kernel matter; at whole offsets different
    // kernels could agree.
    canvas->rAffineTransform(kBg, filter, 1, 0, 0.3, 0, 1, 0.6, 1.0);
    return canvas->pixels;
  };
  const std::vector<uint32_t> triangle = shifted(1);
  // 13 still has a kernel of its own, so the fallback to the kernel of filter 1 has to begin at 14
  // and catch negative numbers too.
  EXPECT_EQ(shifted(14), triangle);
  EXPECT_EQ(shifted(-3), triangle);
  EXPECT_NE(shifted(13), triangle);
}

TEST(ImageWarp, SampledWarpStaysInTheClip) {
  auto old = makeChecker(10, 8);
  auto canvas = makeChecker(10, 8);
  canvas->setClipRect(2, 1, 6, 5);
  canvas->rAffineTransform(kBg, 9, 0.9, 0.1, 0.5, -0.1, 0.9, 0.5, 1.0);
  int changed = 0;
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 10; ++x) {
      // The clip includes its edges and so holds 5 x 5 = 25 pixels. Asking for more than 10
      // changes keeps the test from passing when nothing is drawn.
      const bool inClip = x >= 2 && x <= 6 && y >= 1 && y <= 5;
      if (!inClip) {
        EXPECT_EQ(canvas->getPixel(x, y), old->getPixel(x, y)) << x << "," << y;
      } else {
        changed += canvas->getPixel(x, y) != old->getPixel(x, y);
      }
    }
  }
  EXPECT_GT(changed, 10);
}

TEST(ImageWarp, DynamicBackgroundIsResolvedPerPixel) {
  auto canvas = makeCanvas(6, 4, 0x00FFFFFFu);
  (void)canvas->registerBrush(dyn(3), std::make_unique<PositionBrush>());
  // Half a pixel to the right: column 0 has no source.
  canvas->rAffineTransform(dyn(3), 0, 1, 0, -0.5, 0, 1, 0, 1.0);
  // The brush is asked at the new pixel's own position: in column 0 it answers 0 << 8 | y, which
  // is just y.
  for (int32_t y = 0; y < 4; ++y) EXPECT_EQ(canvas->getPixel(0, y), static_cast<uint32_t>(y));
  for (uint32_t p : canvas->pixels) EXPECT_LT(p, kSuperPixelMarker);
  // Without a brush the id is no colour.
  canvas->rAffineTransform(dyn(7), 0, 1, 0, -0.5, 0, 1, 0, 1.0);
  EXPECT_EQ(canvas->getPixel(0, 0), kNone);
}

TEST(ImageWarp, SphereKeepsTheEllipseAndClearsTheCorners) {
  const uint32_t color = 0x00336699u;
  auto canvas = makeCanvas(40, 30, color);
  canvas->sphereTransform(40, 30, kBg, 0, 1.0);
  // The ellipse is centred at (20, 15) with radii 20 and 15. (8, 15) lies at 12 / 20 = 0.6 of the
  // radius and (20, 4) at 11 / 15 = 0.73, both inside, while a corner such as (0, 0) lies at about
  // 1.41.
  EXPECT_EQ(canvas->getPixel(20, 15), color);
  EXPECT_EQ(canvas->getPixel(8, 15), color);
  EXPECT_EQ(canvas->getPixel(20, 4), color);
  for (const auto& [x, y] :
       {std::pair{0, 0}, std::pair{39, 0}, std::pair{0, 29}, std::pair{39, 29}}) {
    EXPECT_EQ(canvas->getPixel(x, y), kBg) << x << "," << y;
  }
}

TEST(ImageWarp, SphereOfAGrid) {
  // Grid lines every 10 pixels; the middle ones cross near the centre.
  auto canvas = makeCanvas(121, 121, 0x00FFFFFFu);
  for (int32_t y = 0; y < 121; ++y) {
    for (int32_t x = 0; x < 121; ++x) {
      if (x % 10 == 0 || y % 10 == 0) canvas->row(y)[x] = 0x00000080u;
    }
  }
  canvas->sphereTransform(121, 121, kBg, 1, 1.0);
  writePng(*canvas, "image_warp_sphere.png");
  // The lines have red 0 and the white has red 255, so a value below 0x80 means the line outweighs
  // the white.
  EXPECT_LT(canvas->getPixel(60, 60) >> 16 & 0xFF, 0x80u);  // on the lines, not white
  EXPECT_EQ(canvas->getPixel(0, 0), kBg);
  EXPECT_EQ(canvas->getPixel(120, 120), kBg);
}

TEST(ImageWarp, SineWaveAtAngleZeroMovesColumnsOnly) {
  // Vertical stripes: moving columns up and down keeps every colour away
  // from the top and bottom edges.
  auto canvas = makeCanvas(12, 10, 0);
  for (int32_t y = 0; y < 10; ++y) {
    for (int32_t x = 0; x < 12; ++x) canvas->row(y)[x] = static_cast<uint32_t>(x * 20) << 16;
  }
  const std::vector<uint32_t> old = canvas->pixels;
  // Period 4, amplitude 2, phase 90: column 0 moves down by 2.
  canvas->waveTransform(4, false, kBg, 1, 2, 0, 90, 1.0);
  // With period 4 the sine shifts the columns by 2, 0, -2, 0 in turn, so rows 2 to 7 have a source
  // whichever way a column moves.
  for (int32_t y = 2; y < 8; ++y) {
    for (int32_t x = 0; x < 12; ++x)
      EXPECT_EQ(canvas->getPixel(x, y), old[static_cast<size_t>(y * 12 + x)]);
  }
  EXPECT_EQ(canvas->getPixel(0, 0), kBg);
  EXPECT_EQ(canvas->getPixel(0, 1), kBg);
  // Index 24 is row 2, column 0. The pixel now there came from row 0, which has the same colour
  // because the stripes are vertical.
  EXPECT_EQ(canvas->getPixel(0, 2), old[24]);
}

TEST(ImageWarp, TriangleSqueezesRowZeroToOneColour) {
  auto canvas = makeLabelled(16, 12);
  canvas->vTriangleTransform(-1, kBg, 1, 1.0);
  // The labels give each column its own red, so one shared colour means that row 0 no longer tells
  // columns apart.
  for (int32_t x = 1; x < 16; ++x) EXPECT_EQ(canvas->getPixel(x, 0), canvas->getPixel(0, 0));
  // The bottom row is nearly the full width: its middle is almost unchanged.
  const uint32_t mid = canvas->getPixel(8, 11);
  EXPECT_NEAR(static_cast<int>(mid >> 16 & 0xFF), 8, 1);
}

TEST(ImageWarp, EveryWarpOnAUniformCanvasKeepsItsColourWhereItHasASource) {
  const uint32_t color = 0x00336699u;
  struct Case {
    const char* name;
    std::function<void(DrawBMPImpl&)> warp;
    uint32_t at15x12;
  };
  // Sampling can't change a uniform colour, so pixel (15, 12) tells whether a source was found:
  // color if so, kBg if not. In the vertical triangle, -1 finds a source there while -8 and 0
  // don't, so -1 doesn't act like the other negative value.
  const Case cases[] = {
      {"sphere", [](DrawBMPImpl& c) { c.sphereTransform(30, 20, kBg, 0, 1.0); }, color},
      {"h cylinder", [](DrawBMPImpl& c) { c.hCylinderTransform(20, kBg, 0, 1.0); }, color},
      {"v cylinder", [](DrawBMPImpl& c) { c.vCylinderTransform(30, kBg, 0, 1.0); }, color},
      {"v triangle", [](DrawBMPImpl& c) { c.vTriangleTransform(-1, kBg, 0, 1.0); }, color},
      {"h triangle", [](DrawBMPImpl& c) { c.hTriangleTransform(-1, kBg, 0, 1.0); }, color},
      // Apex 8 rows below the top: no source further down.
      {"v triangle, apex below the top",
       [](DrawBMPImpl& c) { c.vTriangleTransform(-8, kBg, 0, 1.0); }, kBg},
      {"shear", [](DrawBMPImpl& c) { c.shearTransform(kBg, 0, 0.2, 0.1, 1.0); }, color},
      {"triangle wave", [](DrawBMPImpl& c) { c.waveTransform(7, true, kBg, 0, 1.5, 30, 0, 1.0); },
       color},
      {"huge wave period",
       [](DrawBMPImpl& c) { c.waveTransform(INT32_MAX, false, kBg, 0, 1, 45, 0, 1.0); }, color},
      {"zero diameters", [](DrawBMPImpl& c) { c.sphereTransform(0, 0, kBg, 0, 1.0); }, kBg},
      {"zero triangle", [](DrawBMPImpl& c) { c.vTriangleTransform(0, kBg, 0, 1.0); }, kBg},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each warp overwrites the canvas, so a shared one would hand the background left by one case
    // to the next.
    auto canvas = makeCanvas(30, 20, color);
    k.warp(*canvas);
    EXPECT_EQ(canvas->getPixel(15, 12), k.at15x12);
    for (uint32_t p : canvas->pixels) ASSERT_LT(p, kSuperPixelMarker);
  }
}

}  // namespace
}  // namespace zd
