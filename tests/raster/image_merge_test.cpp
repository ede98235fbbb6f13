/*
 * Checks how a block of pixels or a whole source image is laid over a canvas: at its own size,
 * scaled, or turned by an angle. The merge tests build small canvases from solid colours or from
 * pixels that encode their own column and row, run a merge, and compare the result with expected
 * pixels, often computed through alphaComposite. That function is pinned first against literal
 * values, because the later expectations rest on it. A clip rectangle or super pixel has to be set
 * up on the canvas before the merge that must respect it.
 */
#include "raster/image_merge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/stream.h"
#include "raster/draw_bmp_impl.h"

namespace zd {
namespace {

// The top byte of a colour is its transparency, not its opacity: 0 is opaque and 255 paints
// nothing. So kBlue and kRed are opaque although their top byte is zero.
constexpr uint32_t kNone = 0xFF000000u;
constexpr uint32_t kBlue = 0x000000FFu;
constexpr uint32_t kRed = 0x00FF0000u;

// Each call gives a new canvas owned by the caller, so a clip rectangle or pending super pixel set
// on one canvas can't carry over to the next.
std::unique_ptr<DrawBMPImpl> makeCanvas(int32_t w, int32_t h, uint32_t bg) {
  auto canvas = std::make_unique<DrawBMPImpl>(nullptr, nullptr);
  canvas->setSize(w, h, bg);
  return canvas;
}

// A source whose every pixel tells where it came from: opaque, red = column,
// green = row.
std::unique_ptr<DrawBMPImpl> makeLabelledSource(int32_t w, int32_t h) {
  auto source = makeCanvas(w, h, 0);
  // Pixel (2, 1) becomes 0x00020140. This holds for sizes up to 256; column 256 would spill into
  // the transparency byte.
  for (int32_t r = 0; r < h; ++r) {
    for (int32_t c = 0; c < w; ++c)
      source->row(r)[c] = static_cast<uint32_t>(c << 16 | r << 8 | 0x40);
  }
  return source;
}

// The picture is only for looking at: when encoding fails, the function returns quietly and the
// calling test goes on.
void writePng(DrawBMPImpl& canvas, const char* name) {
  qor::ostrstream out;
  if (!canvas.outPNG(out)) return;
  // PNG data contains zero bytes and line ends, so the length comes from size() and binary mode
  // keeps the stream from translating anything.
  std::ofstream(std::string(ZUDORI_TEST_OUTPUT) + "/" + name, std::ios::binary)
      .write(out.start(), out.size());
}

// --- compositing -----------------------------------------------------------------------

TEST(ImageMerge, AlphaCompositeRules) {
  struct Case {
    const char* name;
    uint32_t pixel, color, expected;
  };
  // In the first three cases the result is one of the two inputs, bit for bit. The last two really
  // mix, so they also fix the rounding.
  const Case cases[] = {
      {"transparency 255 leaves the pixel", 0x00123456u, 0xFF00FF00u, 0x00123456u},
      {"opaque colour replaces", 0x80123456u, 0x00ABCDEFu, 0x00ABCDEFu},
      {"over nothing the colour itself", 0xFF000000u, 0x80FF0000u, 0x80FF0000u},
      // v = 129: red (255 x 127 + 128) >> 8, blue (255 x 129 + 128) >> 8.
      {"half over opaque", 0x000000FFu, 0x80FF0000u, 0x007F0080u},
      // weights 127 x 255 and 127 x 128 of 65025 - 128 x 128; transparency
      // (128 x 128 x 65794) >> 24.
      {"half over half", 0x800000FFu, 0x80FF0000u, 0x40A90055u},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(alphaComposite(k.pixel, k.color), k.expected);
  }
}

// --- mergeBitMap ---------------------------------------------------------------------------

TEST(ImageMerge, MergeBitMapCopiesBlendsAndSkips) {
  auto canvas = makeCanvas(6, 3, kBlue);
  const uint32_t half = 0x80FF0000u;
  // Ten pixels in rows of four: two rows, the last two pixels ignored.
  const uint32_t block[10] = {kRed,        half,        kNone, 0xFF00FF00u,  // row 0
                              0x0000FF00u, 0x00FFFFFFu, half,  0x00000000u,  // row 1
                              0x00FFFFFFu, 0x00FFFFFFu};
  // The arguments are pixel count, block, row width, then x and y of the top left corner. 10 / 4
  // gives two whole rows, which land on columns 1 to 4 of rows 0 and 1.
  canvas->mergeBitMap(10, block, 4, 1, 0);
  const uint32_t blended = alphaComposite(kBlue, half);
  // Both block pixels of transparency 255 leave the blue below, even the one with green in its low
  // bytes, while 0x00000000 is opaque black and is copied.
  const std::vector<uint32_t> expected = {
      kBlue, kRed,        blended,     kBlue,   kBlue,       kBlue,  //
      kBlue, 0x0000FF00u, 0x00FFFFFFu, blended, 0x00000000u, kBlue,  //
      kBlue, kBlue,       kBlue,       kBlue,   kBlue,       kBlue};
  EXPECT_EQ(canvas->pixels, expected);
}

TEST(ImageMerge, MergeBitMapWithABadWidthDrawsNothing) {
  const uint32_t block[10] = {kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed};
  // 0 and -4 are no row lengths, and 11 and 1 << 30 exceed the count of 10, so there isn't one
  // whole row to draw.
  for (const int32_t w : {0, -4, 11, 1 << 30}) {
    SCOPED_TRACE(w);
    auto canvas = makeCanvas(12, 2, kBlue);
    canvas->mergeBitMap(10, block, w, 0, 0);
    canvas->mergeBitMap(10, nullptr, 2, 0, 0);
    for (uint32_t p : canvas->pixels) EXPECT_EQ(p, kBlue);
  }
}

TEST(ImageMerge, MergeBitMapStaysInTheClip) {
  auto canvas = makeCanvas(4, 4, kBlue);
  auto source = makeLabelledSource(3, 3);
  // The clip edges are inclusive, so this admits 2 x 2 pixels. With the block at (-1, -1), its
  // first row and column fall off the canvas and canvas (0, 0) shows source (1, 1).
  canvas->setClipRect(0, 0, 1, 1);
  canvas->mergeBitMap(9, source->pixels.data(), 3, -1, -1);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      const uint32_t expected = x <= 1 && y <= 1 ? source->getPixel(x + 1, y + 1) : kBlue;
      EXPECT_EQ(canvas->getPixel(x, y), expected) << x << "," << y;
    }
  }
  // Far-off positions draw nothing and do not overflow.
  canvas->setClipRect(0, 0, 3, 3);
  // INT32_MAX - 1 plus the width of 3 doesn't fit in 32 bits, so a right edge computed in int32_t
  // would overflow here.
  canvas->mergeBitMap(9, source->pixels.data(), 3, INT32_MAX - 1, INT32_MIN + 1);
  canvas->mergeBitMap(9, source->pixels.data(), 3, INT32_MIN, INT32_MAX);
  EXPECT_EQ(canvas->getPixel(3, 3), kBlue);
}

TEST(ImageMerge, MergeBitMapOverSuperPixels) {
  auto canvas = makeCanvas(2, 1, kBlue);
  // From here on the pixel holds a marker, while red, blue and the sample mask live in a separate
  // record until the commit.
  canvas->storeMixed(canvas->pixels[0], kRed, kBlue, 0x00FFu);
  canvas->storeMixed(canvas->pixels[1], kRed, kBlue, 0x00FFu);
  ASSERT_TRUE(isSuperPixel(canvas->pixels[0]));
  const uint32_t block[2] = {0x0000FF00u, 0x80FFFFFFu};
  canvas->mergeBitMap(2, block, 2, 0, 0);
  // The opaque pixel replaces the marker and frees its record; the
  // translucent one is composited into the samples.
  EXPECT_EQ(canvas->pixels[0], 0x0000FF00u);
  ASSERT_TRUE(isSuperPixel(canvas->pixels[1]));
  canvas->commitSuperPixels();
  EXPECT_FALSE(canvas->hasPendingSuperPixels());
  // White is blended over red and over blue separately, and the mask mixes the two results
  // afterwards. blendOver takes the upper colour first, whereas alphaComposite takes it second.
  EXPECT_EQ(canvas->pixels[1], resolveMixed(blendOver(0x80FFFFFFu, kRed),
                                            blendOver(0x80FFFFFFu, kBlue), 0x00FFu));
}

// --- mergeWithScaling -----------------------------------------------------------------------

TEST(ImageMerge, SameSizeMergeAppliesTheMergeTransparency) {
  // Opaque red and a green of transparency 128.
  auto source = makeCanvas(2, 1, 0);
  source->pixels = {kRed, 0x8000FF00u};
  struct Case {
    int32_t t;
    uint32_t first, second;  // the colours composited, kNone for nothing
  };
  // The two transparencies combine as a + t - a x t / 255. For t = 254 the green gives 128 + 254 -
  // 127 = 255, so it vanishes although t is below 255, while the opaque red gets 254 = 0xFE and is
  // still composited.
  const Case cases[] = {
      {0, kRed, 0x8000FF00u},
      {-7, kRed, 0x8000FF00u},          // a negative transparency counts as 0
      {128, 0x80FF0000u, 0xC000FF00u},  // 128 - 128 x 128 / 255 + 128 = 192
      {254, 0xFEFF0000u, kNone},
      {255, kNone, kNone},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.t);
    auto canvas = makeCanvas(4, 1, kBlue);
    canvas->mergeWithScaling(source.get(), 1, 0, 2, 1, k.t);
    EXPECT_EQ(canvas->getPixel(0, 0), kBlue);
    EXPECT_EQ(canvas->getPixel(1, 0), alphaComposite(kBlue, k.first));
    EXPECT_EQ(canvas->getPixel(2, 0), alphaComposite(kBlue, k.second));
    EXPECT_EQ(canvas->getPixel(3, 0), kBlue);
  }
}

TEST(ImageMerge, OwnSizeByNegativeWidthIgnoresTheTransparency) {
  auto source = makeLabelledSource(3, 2);
  source->row(1)[2] = 0x80FF0000u;
  auto plain = makeCanvas(6, 4, kBlue);
  plain->mergeWithScaling(source.get(), 2, 1, 3, 2, 0);
  // One negative side is enough to select the source's own size, whatever the other says, and the
  // 200 must then act like the 0 used for plain.
  for (const auto& size : {std::pair{-1, -1}, std::pair{-1, 2}, std::pair{3, -5}}) {
    auto canvas = makeCanvas(6, 4, kBlue);
    canvas->mergeWithScaling(source.get(), 2, 1, size.first, size.second, 200);
    EXPECT_EQ(canvas->pixels, plain->pixels);
  }
  // plain is checked by itself too, since equally wrong canvases would agree with each other.
  // Source (2, 1) lands at (2 + 2, 1 + 1) and is composited.
  EXPECT_EQ(plain->getPixel(4, 2), alphaComposite(kBlue, 0x80FF0000u));
  EXPECT_EQ(plain->getPixel(2, 1), source->getPixel(0, 0));
}

TEST(ImageMerge, ScaledConstantImageStaysConstant) {
  struct Case {
    int32_t sw, sh, w, h;
    uint32_t color;
  };
  const Case cases[] = {
      {3, 3, 7, 5, 0x00336699u},  // grows both ways (bilinear)
      {9, 8, 4, 3, 0x00336699u},  // shrinks (triangle filter)
      {5, 2, 3, 6, 0x00336699u},  // shrinks one way, grows the other
      {4, 4, 9, 6, 0x40336699u},  // translucent: each pixel composited once
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.sw << "x" << k.sh << " -> " << k.w << "x" << k.h);
    // Filter weights that don't add up to one would shift the colour, so an exact match on a
    // constant image tests their normalisation right up to the image edges.
    auto source = makeCanvas(k.sw, k.sh, k.color);
    auto canvas = makeCanvas(14, 10, kBlue);
    // The merge transparency applies only to same-size merges.
    canvas->mergeWithScaling(source.get(), 2, 3, k.w, k.h, 128);
    for (int32_t y = 0; y < 10; ++y) {
      for (int32_t x = 0; x < 14; ++x) {
        const bool inside = x >= 2 && x < 2 + k.w && y >= 3 && y < 3 + k.h;
        ASSERT_EQ(canvas->getPixel(x, y), inside ? alphaComposite(kBlue, k.color) : kBlue)
            << x << "," << y;
      }
    }
  }
}

TEST(ImageMerge, ClippedScaledMergeIsTheSameWindowOfTheFullMerge) {
  auto source = makeLabelledSource(7, 5);
  source->row(2)[3] = 0x90FFFFFFu;
  // 17 x 12 enlarges the source and reaches the clip, so sampling has to count from the image's
  // corner, not the clip's. 4 x 3 covers columns -2 to 1, left of the clip, so nothing may be
  // drawn there.
  for (const auto& size : {std::pair{17, 12}, std::pair{4, 3}}) {
    auto full = makeCanvas(24, 20, kBlue);
    full->mergeWithScaling(source.get(), -2, 3, size.first, size.second, 0);
    auto clipped = makeCanvas(24, 20, kBlue);
    clipped->setClipRect(3, 5, 9, 8);
    clipped->mergeWithScaling(source.get(), -2, 3, size.first, size.second, 0);
    for (int32_t y = 0; y < 20; ++y) {
      for (int32_t x = 0; x < 24; ++x) {
        const bool inClip = x >= 3 && x <= 9 && y >= 5 && y <= 8;
        ASSERT_EQ(clipped->getPixel(x, y), inClip ? full->getPixel(x, y) : kBlue) << x << "," << y;
      }
    }
  }
}

TEST(ImageMerge, ScalingNoOps) {
  auto source = makeCanvas(2, 2, kRed);
  auto canvas = makeCanvas(5, 5, kBlue);
  canvas->mergeWithScaling(nullptr, 0, 0, 2, 2, 0);
  // The size equals that of the source, so the transparency applies and 255 hides the whole image.
  canvas->mergeWithScaling(source.get(), 0, 0, 2, 2, 255);
  canvas->mergeWithScaling(source.get(), 0, 0, 0, 3, 0);
  canvas->mergeWithScaling(source.get(), 0, 0, 4, 0, 0);
  canvas->mergeWithScaling(source.get(), 5, 0, 3, 3, 0);
  // The image would end at INT32_MIN + INT32_MAX = -1, just left of and above the canvas.
  canvas->mergeWithScaling(source.get(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0);
  for (uint32_t p : canvas->pixels) EXPECT_EQ(p, kBlue);
}

TEST(ImageMerge, MergingACanvasIntoItselfReadsTheOldPixels) {
  auto canvas = makeLabelledSource(4, 1);
  const std::vector<uint32_t> before = canvas->pixels;
  // The image moves one pixel right within its own buffer. Copying in place from left to right
  // would read pixels just written and spread before[0] over the whole row.
  canvas->mergeWithScaling(canvas.get(), 1, 0, -1, -1, 0);
  EXPECT_EQ(canvas->pixels, (std::vector<uint32_t>{before[0], before[0], before[1], before[2]}));
}

// --- mergeWithRotation ---------------------------------------------------------------------

TEST(ImageMerge, RightAngleRotationsArePixelExact) {
  // Source pixel (c, r) of a 3 x 2 image lands, with X0 = 5 and Y0 = 5, on:
  struct Case {
    double angle;
    int32_t ax, bx, cx;  // X = X0 + ax + bx c + cx r
    int32_t ay, by, cy;  // Y = Y0 + ay + by c + cy r
  };
  // Positive angles turn counterclockwise about the source's top left corner: at 90, source (2, 1)
  // lands on X = 5 + 1 = 6, Y = 5 - 1 - 2 = 2. The -1 offsets arise because a pixel spanning c to
  // c + 1 spans -c - 1 to -c once reversed. 450 and -90 are the same turns as 90 and 270.
  const Case cases[] = {
      {0, 0, 1, 0, 0, 0, 1},        {0.05, 0, 1, 0, 0, 0, 1},  {180, -1, -1, 0, -1, 0, -1},
      {-180, -1, -1, 0, -1, 0, -1}, {90, 0, 0, 1, -1, -1, 0},  {90.05, 0, 0, 1, -1, -1, 0},
      {450, 0, 0, 1, -1, -1, 0},    {270, -1, 0, -1, 0, 1, 0}, {-90, -1, 0, -1, 0, 1, 0},
  };
  auto source = makeLabelledSource(3, 2);
  source->row(1)[1] = 0x80FF0000u;  // composited, not copied
  for (const Case& k : cases) {
    SCOPED_TRACE(k.angle);
    auto canvas = makeCanvas(10, 10, kBlue);
    // 5.3 and 4.6 both round to 5, the X0 and Y0 above; truncation would put the image one row too
    // high.
    canvas->mergeWithRotation(source.get(), 5.3, 4.6, k.angle);
    std::vector<uint32_t> expected(100, kBlue);
    for (int32_t r = 0; r < 2; ++r) {
      for (int32_t c = 0; c < 3; ++c) {
        const int32_t x = 5 + k.ax + k.bx * c + k.cx * r;
        const int32_t y = 5 + k.ay + k.by * c + k.cy * r;
        expected[static_cast<size_t>(y * 10 + x)] = alphaComposite(kBlue, source->getPixel(c, r));
      }
    }
    EXPECT_EQ(canvas->pixels, expected);
  }
}

TEST(ImageMerge, RightAngleRotationStaysInTheClip) {
  auto source = makeLabelledSource(4, 4);
  auto canvas = makeCanvas(8, 8, kBlue);
  canvas->setClipRect(2, 0, 7, 2);
  canvas->mergeWithRotation(source.get(), 4, 4, 90);  // covers x 4..7, y 0..3
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      const bool drawn = x >= 4 && y <= 2;
      // Solving the 90 degree formulas for the source gives c = 3 - y and r = x - 4. The clip cuts
      // off row 3 of the turned image.
      EXPECT_EQ(canvas->getPixel(x, y), drawn ? source->getPixel(3 - y, x - 4) : kBlue)
          << x << "," << y;
    }
  }
}

TEST(ImageMerge, OtherAnglesAreSampled) {
  // A checkerboard placed half a pixel off the grid: an exact copy keeps
  // pure squares, a sampled one mixes neighbours. Only angles within 0.1 of
  // 0 are exact; 359.95 is not.
  auto source = makeCanvas(6, 6, 0);
  for (int32_t r = 0; r < 6; ++r) {
    for (int32_t c = 0; c < 6; ++c) source->row(r)[c] = (c + r) % 2 ? 0x00FFFFFFu : 0x00000000u;
  }
  for (const double angle : {0.05, 359.95}) {
    SCOPED_TRACE(angle);
    auto canvas = makeCanvas(20, 20, kBlue);
    canvas->mergeWithRotation(source.get(), 8.5, 8.5, angle);
    int mixed = 0;
    // Counts the pixels that are neither background, white nor black, which a plain copy of the
    // checkerboard can't produce.
    for (uint32_t p : canvas->pixels) mixed += p != kBlue && p != 0x00FFFFFFu && p != 0u;
    if (angle < 1) {
      EXPECT_EQ(mixed, 0);
    } else {
      EXPECT_GT(mixed, 20);
    }
  }
}

TEST(ImageMerge, RotatedConstantImageKeepsItsColourInside) {
  // A 20 x 20 square turned by 45 degrees about (30, 30) becomes a diamond
  // with corners near (30, 29), (44, 15), (58, 29) and (44, 44).
  const uint32_t color = 0x00336699u;
  auto source = makeCanvas(20, 20, color);
  auto canvas = makeCanvas(80, 80, 0x00FFFFFFu);
  canvas->mergeWithRotation(source.get(), 30, 30, 45);
  writePng(*canvas, "image_merge_rotated_45.png");
  // The centre lies 20 x 0.7071 = 14.1 pixels right of the anchor and level with it, and the
  // corners are 14.1 away from it. |dx| + |dy| is at most 12, so the block stays inside. A
  // clockwise turn would put the diamond below the anchor and fail here.
  for (int32_t dy = -6; dy <= 6; ++dy) {
    for (int32_t dx = -6; dx <= 6; ++dx) EXPECT_EQ(canvas->getPixel(44 + dx, 29 + dy), color);
  }
  // One point beyond each of the four sides, then one left of the left corner and one below the
  // bottom corner.
  for (const auto& [x, y] : {std::pair{33, 20}, std::pair{33, 38}, std::pair{55, 20},
                             std::pair{55, 38}, std::pair{29, 29}, std::pair{44, 46}}) {
    EXPECT_EQ(canvas->getPixel(x, y), 0x00FFFFFFu) << x << "," << y;
  }
  // The edges are anti-aliased: some pixels lie between the two colours.
  int between = 0;
  for (uint32_t p : canvas->pixels) between += p != color && p != 0x00FFFFFFu;
  EXPECT_GT(between, 40);
}

TEST(ImageMerge, RotationNoOps) {
  auto source = makeCanvas(3, 3, kRed);
  auto canvas = makeCanvas(6, 6, kBlue);
  canvas->mergeWithRotation(nullptr, 1, 1, 30);
  // Converting a double that is NaN, infinite or out of range to an integer is undefined in C++,
  // so such values have to be caught before any conversion.
  canvas->mergeWithRotation(source.get(), 1, 1, std::nan(""));
  canvas->mergeWithRotation(source.get(), std::nan(""), 1, 30);
  canvas->mergeWithRotation(source.get(), 1e300, -1e300, 30);
  canvas->mergeWithRotation(source.get(), 1, 1, INFINITY);
  // Angle 0 takes the exact path, which has to cope with a position outside int32_t as well.
  canvas->mergeWithRotation(source.get(), -1e12, 3, 0);
  for (uint32_t p : canvas->pixels) EXPECT_EQ(p, kBlue);
}

}  // namespace
}  // namespace zd
