/*
 * Checks the pixel arithmetic behind drawing: blending packed colours, scaling by coverage,
 * settling sixteen-sample pixels, blurring byte planes, and filling or shifting a canvas. The top
 * byte of a colour is transparency, so 0x00 is opaque and 0xFF shows nothing. Pure functions are
 * compared with worked byte values, and blendOver also with a plain second implementation. Canvas
 * operations run on pixels that encode their own position, so a wrong move shows up as a wrong
 * value.
 */
#include "raster/compositing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "raster/draw_bmp_impl.h"

namespace zd {
namespace {

// blendOver written channel by channel, straight from its definition.
uint32_t referenceBlend(uint32_t c, uint32_t b) {
  const uint32_t ct = c >> 24, bt = b >> 24;
  uint32_t out = 0;
  if (bt == 0) {
    // Adding the top bit stretches 0..255 to 0..256, so the shift by 8 is exact at both ends: 255
    // becomes 256 and leaves b untouched.
    const uint32_t a = ct + (ct >> 7);
    for (int s = 0; s < 24; s += 8) {
      out |= ((((c >> s) & 255) * (256 - a) + ((b >> s) & 255) * a + 128) >> 8) << s;
    }
    return out;
  }
  // Each colour weighs by its opacity, and b also by how much c lets through. With both at 0x80,
  // wc is 127 x 255 = 32385 and wb is 127 x 128 = 16256.
  const uint32_t wc = (255 - ct) * 255, wb = (255 - bt) * ct;
  // The sum is 0 only when both colours are fully transparent; without this exit the loop would
  // divide by 0.
  if (wc + wb == 0) return 0xFF000000u;
  for (int s = 0; s < 24; s += 8) {
    out |= ((((c >> s) & 255) * wc + ((b >> s) & 255) * wb) / (wc + wb)) << s;
  }
  return out | (ct * bt / 255) << 24;
}

// Here a is 129: red is (255 x 127 + 128) >> 8 = 127, blue (255 x 129 + 128) >> 8 = 128.
TEST(BlendOver, HalfTransparentRedOverBlueGivesExactBytes) {
  EXPECT_EQ(blendOver(0x80FF0000u, 0x000000FFu), 0x007F0080u);
}

TEST(BlendOver, TransparentEndsKeepTheOtherColour) {
  EXPECT_EQ(blendOver(0x40123456u, 0xFF000000u), 0x40123456u);
  EXPECT_EQ(blendOver(0xFF123456u, 0x00ABCDEFu), 0x00ABCDEFu);
  EXPECT_EQ(blendOver(0xFF123456u, 0x30ABCDEFu), 0x30ABCDEFu);
  EXPECT_EQ(blendOver(0xFF000000u, 0xFF000000u), 0xFF000000u);
  EXPECT_EQ(blendOver(0x00123456u, 0x80ABCDEFu), 0x00123456u);
}

TEST(BlendOver, TransparenciesMultiply) {
  EXPECT_EQ(blendOver(0x80FF0000u, 0x800000FFu) >> 24, 128u * 128u / 255u);
}

// Every pair of transparencies, with channel values that would spill between
// packed lanes if a lane overflowed.
TEST(BlendOver, MatchesTheChannelFormulaForAllTransparencies) {
  const uint32_t colours[] = {0x00FFFFFFu, 0x00000000u, 0x00FF00FFu,
                              0x0000FF00u, 0x00123456u, 0x00FEDCBAu};
  for (uint32_t ct = 0; ct < 256; ++ct) {
    for (uint32_t bt = 0; bt < 256; ++bt) {
      for (uint32_t rc : colours) {
        for (uint32_t rb : colours) {
          const uint32_t c = ct << 24 | rc, b = bt << 24 | rb;
          ASSERT_EQ(blendOver(c, b), referenceBlend(c, b)) << std::hex << c << " over " << b;
        }
      }
    }
  }
}

TEST(Coverage, QuantisedToSixteenths) {
  struct Case {
    double v;
    int32_t q;
  };
  // Sixteenths round to nearest: 0.031 x 16 = 0.496 gives 0, 0.032 x 16 = 0.512 gives 1. Results
  // stay within 0..16, and NaN counts as no coverage.
  const Case cases[] = {{0.0, 0},
                        {0.031, 0},
                        {0.032, 1},
                        {0.5, 8},
                        {0.96, 15},
                        {0.97, 16},
                        {1.0, 16},
                        {7.5, 16},
                        {-0.4, 0},
                        {std::numeric_limits<double>::quiet_NaN(), 0},
                        {std::numeric_limits<double>::infinity(), 16}};
  for (const Case& c : cases) EXPECT_EQ(coverageSixteenths(c.v), c.q) << c.v;
}

TEST(Coverage, ScalesOpacityInWholeSteps) {
  struct Case {
    uint32_t color;
    int32_t q;
    uint32_t expected;
  };
  // w is the coverage times the opacity, and the new transparency is 255 - w / 16, truncated. When
  // w / 16 is 0 the channels are cleared as well, so no colour bits are left behind.
  const Case cases[] = {
      {0x00FF0000u, 16, 0x00FF0000u},  // full coverage keeps the colour
      {0x00FF0000u, 8, 0x80FF0000u},   // w = 8 x 255 = 2040, 255 - 127
      {0x00FF0000u, 1, 0xF0FF0000u},   // w = 255, 255 - 15
      {0x800000FFu, 8, 0xC00000FFu},   // w = 8 x 127 = 1016, 255 - 63
      {0xF0123456u, 1, 0xFF000000u},   // w = 15: less than a step
      {0x00FF0000u, 0, 0xFF000000u},
  };
  for (const Case& c : cases) EXPECT_EQ(colorWithCoverage(c.color, c.q), c.expected);
}

TEST(SuperPixelColour, MixedRecordsWeighByTheMask) {
  // Set mask bits count samples of the second colour, clear bits those of the first. 0x00FF has
  // eight set, so a channel is (255 x 8 + 8) >> 4 = 128.
  EXPECT_EQ(resolveMixed(0x00000000u, 0x00FFFFFFu, 0x00FFu), 0x00808080u);
  EXPECT_EQ(resolveMixed(0x00102030u, 0x00FFFFFFu, 0x0000u), 0x00102030u);
  EXPECT_EQ(resolveMixed(0x00102030u, 0x00FFFFFFu, 0xFFFFu), 0x00FFFFFFu);
  // Bits above the sixteen samples do not count.
  EXPECT_EQ(resolveMixed(0x00102030u, 0x00FFFFFFu, 0xF0000u), 0x00102030u);
  EXPECT_EQ(resolveMixed(0xFF000000u, 0xFFFFFFFFu, 0x0F0Fu), 0xFF000000u);
}

TEST(SuperPixelColour, SampledRecordsAverage) {
  uint32_t samples[16];
  for (int i = 0; i < 16; ++i) samples[i] = i < 4 ? 0x00FF0000u : 0x000000FFu;
  // red (255 x 4 + 8) >> 4 = 64, blue (255 x 12 + 8) >> 4 = 191
  EXPECT_EQ(resolveSamples(samples), 0x004000BFu);
  for (uint32_t& s : samples) s = 0xFF000000u;
  EXPECT_EQ(resolveSamples(samples), 0xFF000000u);
}

TEST(BlurPlane, RowPassWeighsNeighbours) {
  std::vector<uint8_t> plane = {0, 0, 255, 0, 0};
  const uint32_t weights[] = {1, 2, 1};
  // The box is x0, y0, x1, y1 with exclusive ends, here one row of five. Sums are divided by the
  // weight total and truncated: 255 / 4 = 63, 510 / 4 = 127.
  blurPlane(plane.data(), plane.size(), 5, 0, 0, 5, 1, 3, weights);
  EXPECT_EQ(plane, (std::vector<uint8_t>{0, 63, 127, 63, 0}));
}

TEST(BlurPlane, ColumnPassAndExtendedEdges) {
  // A 3 x 5 plane blurred over its middle column only.
  std::vector<uint8_t> plane(15, 9);
  const uint8_t column[] = {200, 0, 0, 0, 100};
  // The 9s on both sides are guards: they must neither change nor leak into the column.
  for (int y = 0; y < 5; ++y) plane[static_cast<size_t>(y) * 3 + 1] = column[y];
  const uint32_t weights[] = {1, 2, 1};
  blurPlane(plane.data(), plane.size(), 3, 1, 0, 2, 5, 3, weights);
  // Ends repeat their own value: (200 + 400 + 0) / 4, (200 + 0 + 0) / 4, ...
  const uint8_t expected[] = {150, 50, 0, 25, 75};
  for (int y = 0; y < 5; ++y) {
    EXPECT_EQ(plane[static_cast<size_t>(y) * 3 + 1], expected[y]) << y;
    EXPECT_EQ(plane[static_cast<size_t>(y) * 3], 9);
    EXPECT_EQ(plane[static_cast<size_t>(y) * 3 + 2], 9);
  }
}

TEST(BlurPlane, RefusesWhatIsNotABlur) {
  const std::vector<uint8_t> original = {0, 0, 255, 0, 0, 10, 20, 30, 40, 50};
  const uint32_t weights[] = {1, 2, 1, 4};
  const uint32_t zero[] = {0, 0, 0};
  struct Case {
    int32_t stride, x0, y0, x1, y1, taps;
    const uint32_t* w;
  };
  // The plane is 5 x 2, and a box or kernel that breaks a precondition must leave it unwritten.
  // The last two cases have a stride of 0 and a box starting left of the plane.
  const Case cases[] = {
      {5, 0, 0, 5, 2, 2, weights},  // too few taps
      {5, 0, 0, 5, 2, 3, zero},     // weights sum to 0
      {5, 3, 0, 3, 2, 3, weights},  // empty
      {5, 0, 0, 5, 3, 3, weights},  // a row past the plane
      {4, 0, 0, 5, 2, 3, weights},  // wider than the stride
      {0, 0, 0, 5, 2, 3, weights}, {5, -1, 0, 5, 2, 3, weights},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> plane = original;
    blurPlane(plane.data(), plane.size(), c.stride, c.x0, c.y0, c.x1, c.y1, c.taps, c.w);
    EXPECT_EQ(plane, original);
  }
}

TEST(BlurPlane, EvenKernelStaysInsideItsLine) {
  std::vector<uint8_t> plane = {10, 20, 30, 40};
  const uint32_t weights[] = {1, 1, 1, 1};
  // At i = 0 the window holds 10, 10, 20, 30, sum 70, giving 17; at i = 3 it holds 30, 40, 40, 40,
  // sum 150, giving 37.
  blurPlane(plane.data(), plane.size(), 4, 0, 0, 4, 1, 4, weights);
  // half = 1: window of value i - 1 .. i + 2, the ends repeated.
  EXPECT_EQ(plane, (std::vector<uint8_t>{17, 25, 32, 37}));
}

// Gives each test a fresh 6 x 4 canvas where pixel (x, y) holds y * 16 + x. As x stays below 16
// the values are unique, so a moved pixel tells where it came from.
class CanvasBuffers : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = std::make_unique<DrawBMPImpl>(nullptr, nullptr);
    canvas->setSize(6, 4, 0x00000000u);
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 6; ++x) canvas->row(y)[x] = static_cast<uint32_t>(y * 16 + x);
    }
  }
  uint32_t at(int32_t x, int32_t y) { return canvas->row(y)[x]; }
  std::unique_ptr<DrawBMPImpl> canvas;
};

// The bounds come as left, right, top, bottom and are inclusive, so columns 1 to 3 of rows 1 and 2
// survive.
TEST_F(CanvasBuffers, FillOutsideRectLeavesOnlyTheRectangle) {
  fillOutsideRect(*canvas, 1, 3, 1, 2, 0x00ABCDEFu);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 2;
      EXPECT_EQ(at(x, y), inside ? static_cast<uint32_t>(y * 16 + x) : 0x00ABCDEFu) << x << y;
    }
  }
}

TEST_F(CanvasBuffers, FillOutsideAnEmptyRectangleFillsEverything) {
  // A dynamic colour with no brush must not land in the buffer as an id.
  fillOutsideRect(*canvas, 0, 5, 3, 1, 0xFFFE0007u);
  for (uint32_t p : canvas->pixels) EXPECT_EQ(p, 0xFF000000u);
}

TEST_F(CanvasBuffers, WholePixelTranslationMovesAndFills) {
  // The horizontal offset points at the source: pixel x is read from x - 3, and columns 0 to 2
  // have no source, so they take the fill colour.
  translateImage(*canvas, 0x00FFFFFFu, 0, -3.0, 0.0, 1.0);  // 3 to the right
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 6; ++x) {
      EXPECT_EQ(at(x, y), x < 3 ? 0x00FFFFFFu : static_cast<uint32_t>(y * 16 + x - 3));
    }
  }
}

// The two axes have opposite signs: a positive x offset moves the image left, a positive y offset
// moves it down.
TEST_F(CanvasBuffers, TranslationUpAndDown) {
  translateImage(*canvas, 0x00FFFFFFu, 1, 1.0, 2.0, 1.0);  // 1 left, 2 down
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 6; ++x) {
      const bool moved = y >= 2 && x <= 4;
      EXPECT_EQ(at(x, y), moved ? static_cast<uint32_t>((y - 2) * 16 + x + 1) : 0x00FFFFFFu);
    }
  }
  // The first shift altered the pixels, so the pattern is rebuilt before the second.
  SetUp();
  translateImage(*canvas, 0x00FFFFFFu, 0, 0.0, -1.0, 1.0);  // 1 up
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 6; ++x) {
      EXPECT_EQ(at(x, y), y < 3 ? static_cast<uint32_t>((y + 1) * 16 + x) : 0x00FFFFFFu);
    }
  }
}

// An offset of -1e300 fits no integer type, yet the outcome must be the same as for any shift that
// leaves no overlap.
TEST_F(CanvasBuffers, TranslationBeyondTheCanvasFillsIt) {
  translateImage(*canvas, 0x00112233u, 0, -1e300, 0.0, 1.0);
  for (uint32_t p : canvas->pixels) EXPECT_EQ(p, 0x00112233u);
}

// Numbers outside the table act like its nearest end: -4 like kernel 0, 99 like kernel 13.
TEST(FilterSupport, KnownKernelsAndClampedNumbers) {
  EXPECT_EQ(filterSupport(0), 0.5);
  EXPECT_EQ(filterSupport(1), 1.0);
  EXPECT_EQ(filterSupport(8), 3.0);
  EXPECT_EQ(filterSupport(13), 3.2383);
  EXPECT_EQ(filterSupport(-4), 0.5);
  EXPECT_EQ(filterSupport(99), 3.2383);
}

}  // namespace
}  // namespace zd
