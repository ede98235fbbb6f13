#include "raster/resample.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "raster/draw_bmp_impl.h"

namespace zd {
namespace {

constexpr uint32_t kNone = 0xFF000000u;
constexpr double kPi = 3.14159265358979;

uint32_t grey(uint32_t v) { return v << 16 | v << 8 | v; }

// A small image whose every pixel differs: red = x, green = y, blue fixed,
// transparency varying so that no two neighbours are alike.
std::vector<uint32_t> distinctImage(int32_t w, int32_t h) {
  std::vector<uint32_t> p;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      p.push_back(static_cast<uint32_t>((x * 7 + y * 3) % 5 * 0x20) << 24 |
                  static_cast<uint32_t>(x * 40) << 16 | static_cast<uint32_t>(y * 50) << 8 | 0x99u);
  return p;
}

// --- kernels --------------------------------------------------------------------------

struct KernelCase {
  int32_t filter;
  double support;
  double atZero;
  double atEdge;   // at the support
  double inside;   // at `probe`
  double probe;
};

TEST(Resample, KernelsTakeTheirValuesAtTheCentreTheSupportAndInBetween) {
  const double sincHalf = 2.0 / kPi;
  const KernelCase cases[] = {
      {0, 0.5, 1.0, 0.0, 1.0, -0.5},                      // box: [-0.5, 0.5)
      {1, 1.0, 1.0, 0.0, 0.5, 0.5},                       // triangle
      {2, 1.5, 0.75, 0.0, 0.5, 0.5},                      // quadratic, both pieces meet
      {3, 2.0, 2.0 / 3.0, 0.0, 1.0 / 6.0, 1.0},           // cubic B-spline
      {4, 1.0, 1.0, 0.0, 0.5, 0.5},                       // Hermite
      {5, 2.0, 1.0, 0.0, 0.5625, 0.5},                    // Catmull-Rom
      {6, 2.0, 8.0 / 9.0, 0.0, 1.0 / 18.0, 1.0},          // Mitchell-Netravali
      {7, 4.0, 1.0, 0.0, sincHalf, 0.5},                  // sinc
      {8, 3.0, 1.0, 0.0, -4.0 / (3.0 * kPi * kPi), 1.5},  // Lanczos-3
      {9, 1.25, std::sqrt(2.0 / kPi), std::sqrt(2.0 / kPi) * std::exp(-3.125),
       std::sqrt(2.0 / kPi) * std::exp(-0.5), 0.5},  // Gaussian
      {10, 1.0, 1.0, 0.0, 0.5, 0.5},                 // Hanning
      {11, 1.0, 1.0, 0.08, 0.54, 0.5},               // Hamming
      {12, 1.0, 1.0, 0.0, 0.34, 0.5},                // Blackman
      // Bessel: the support ends at the second zero of J1(pi x).
      {13, 3.2383, kPi / 4.0, 0.0, std::cyl_bessel_j(1.0, kPi) / 2.0, 1.0},
  };
  for (const KernelCase& c : cases) {
    SCOPED_TRACE(c.filter);
    const ResampleKernel& k = kernelTable[c.filter];
    EXPECT_EQ(&resampleKernel(c.filter), &k);
    EXPECT_DOUBLE_EQ(k.support, c.support);
    EXPECT_NEAR(k.kernel(0.0), c.atZero, 1e-12);
    EXPECT_NEAR(k.kernel(c.support), c.atEdge, 1e-4);
    EXPECT_NEAR(k.kernel(c.probe), c.inside, 1e-9);
    // Every kernel but the half-open box is even.
    if (c.filter != 0) {
      EXPECT_NEAR(k.kernel(-0.7 * c.support), k.kernel(0.7 * c.support), 1e-12);
    }
  }
  EXPECT_EQ(kernelTable[0].kernel(0.5), 0.0);  // the box's right end is open
}

TEST(Resample, BesselKernelFollowsTheBesselFunctionAcrossItsSupport) {
  for (double x = 0.05; x < 3.2383; x += 0.137) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(kernelTable[13].kernel(x), std::cyl_bessel_j(1.0, kPi * x) / (2.0 * x), 1e-11);
  }
}

TEST(Resample, FilterNumbersOutsideTheTableAreClamped) {
  EXPECT_EQ(&resampleKernel(-1), &kernelTable[0]);
  EXPECT_EQ(&resampleKernel(INT32_MIN), &kernelTable[0]);
  EXPECT_EQ(&resampleKernel(14), &kernelTable[13]);
  EXPECT_EQ(&resampleKernel(INT32_MAX), &kernelTable[13]);
  EXPECT_DOUBLE_EQ(filterReach(9, 2.0), 2.5);
}

// --- normalizeKernel -------------------------------------------------------------------

TEST(Resample, NormalizeKernelScalesToTwoHundredFiftySixAndSpreadsTheRounding) {
  struct Case {
    std::vector<int32_t> in;
    int64_t sum;
    std::vector<int32_t> out;
  };
  const Case cases[] = {
      {{1, 1, 1}, 3, {86, 85, 85}},                // one short: the first grows
      {{2, 1}, 3, {171, 85}},                      // exact already
      {{1000000, 500000}, 1500000, {171, 85}},     // the two-pixel shrink
      {{1, 1, 1, 1, 1, 1, 1}, 7, {36, 36, 37, 37, 37, 37, 36}},  // three over: first, last, second
      {{1, 1, 1, 1, 1, 1}, 6, {42, 43, 43, 43, 43, 42}},         // two over: first and last
      {{0, 0, 0}, 0, {1, 1, 1}},                   // nothing to scale: each grows by one
      // Three over, but the ends are 0: they are passed over and stay 0.
      {{0, 1, 1, 1, 1, 1, 1, 1, 0}, 7, {0, 36, 36, 37, 37, 37, 37, 36, 0}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> w = c.in;
    normalizeKernel(w.data(), static_cast<int32_t>(w.size()), c.sum);
    EXPECT_EQ(w, c.out);
  }
  normalizeKernel(nullptr, 3, 3);  // refused, nothing touched
  int32_t one = 5;
  normalizeKernel(&one, 0, 5);
  EXPECT_EQ(one, 5);
}

// --- rescaling -----------------------------------------------------------------------------

TEST(Resample, AConstantImageStaysConstantAtEverySize) {
  const int32_t sizes[][2] = {{7, 5}, {14, 10}, {3, 2}, {1, 1}, {20, 2}, {2, 20},
                              {13, 4}, {8, 11}, {100, 3}};
  for (const uint32_t colour : {0x00336699u, 0x80336699u}) {
    const std::vector<uint32_t> src(7 * 5, colour);
    for (const auto& s : sizes) {
      SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
      const std::vector<uint32_t> out = rescaleImage(src.data(), 7, 5, s[0], s[1]);
      EXPECT_EQ(out, std::vector<uint32_t>(static_cast<size_t>(s[0] * s[1]), colour));
    }
  }
}

TEST(Resample, EnlargingOnePixelRepeatsItAndTheSameSizeCopies) {
  const uint32_t p = 0x40123456u;
  EXPECT_EQ(rescaleImage(&p, 1, 1, 4, 4), std::vector<uint32_t>(16, p));
  // One transparency byte for all: an exact copy.
  std::vector<uint32_t> img = distinctImage(5, 3);
  for (uint32_t& c : img) c = (c & 0xFFFFFFu) | 0x30000000u;
  EXPECT_EQ(rescaleImage(img.data(), 5, 3, 5, 3), img);
}

TEST(Resample, EnlargingPremultipliesWhereTransparencyDiffers) {
  // Red beside nothing: halfway is red half transparent, not a darker red.
  const uint32_t two[2] = {0x00FF0000u, kNone};
  EXPECT_EQ(rescaleImage(two, 2, 1, 4, 1),
            (std::vector<uint32_t>{0x00FF0000u, 0x7FFF0000u, kNone, kNone}));
  // Same transparency: the channels are mixed straight, in sixteenths.
  const uint32_t pair[2] = {0x00FF0000u, 0x000000FFu};
  EXPECT_EQ(rescaleImage(pair, 2, 1, 4, 1),
            (std::vector<uint32_t>{0x00FF0000u, 0x00800080u, 0x000000FFu, 0x000000FFu}));
}

TEST(Resample, ShrinkingAveragesEveryChannelStraight) {
  // Source x = 0 with raw weights 1000000 and 500000: 171 and 85.
  const uint32_t two[2] = {0x00FF0000u, kNone};
  EXPECT_EQ(rescaleImage(two, 2, 1, 1, 1), std::vector<uint32_t>{0x55AA0000u});
}

TEST(Resample, ACheckerboardHalvedWithTheTriangleFilterIsMeanGrey) {
  std::vector<uint32_t> board;
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) board.push_back((x + y) % 2 == 0 ? 0x00FFFFFFu : 0x00000000u);
  const std::vector<uint32_t> out = rescaleImage(board.data(), 16, 16, 8, 8);
  ASSERT_EQ(out.size(), 64u);
  // Away from the top and left edges the taps are 1/4, 1/2, 1/4 both ways:
  // half white, half black, 255 x 128 / 256 rounded down.
  for (int32_t y = 1; y < 8; ++y)
    for (int32_t x = 1; x < 8; ++x) EXPECT_EQ(out[static_cast<size_t>(y * 8 + x)], grey(127));
  // At the origin the taps are cut to 2/3, 1/3 (no half-pixel offset): the
  // white corner weighs more. Columns 170 and 85, then (171 x 170 + 85 x 85 +
  // 127) >> 8 = 142.
  EXPECT_EQ(out[0], grey(142));
}

TEST(Resample, SingleRowsAndColumnsScaleAlongTheirLength) {
  // 1 x 4 to 3 x 8 grows both ways: columns repeat, rows interpolate.
  const uint32_t column[4] = {grey(0), grey(100), grey(200), grey(255)};
  const std::vector<uint32_t> tall = rescaleImage(column, 1, 4, 3, 8);
  ASSERT_EQ(tall.size(), 24u);
  const uint32_t expected[8] = {grey(0),   grey(50),  grey(100), grey(150),
                                grey(200), grey(228), grey(255), grey(255)};
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(tall[static_cast<size_t>(y * 3 + x)], expected[y]);

  // Six to two along either axis: the same taps (128, 85, 43) and
  // (1, 28, 57, 85, 57, 28) in both passes.
  const uint32_t line[6] = {grey(0), grey(60), grey(120), grey(180), grey(240), grey(255)};
  const std::vector<uint32_t> shortRow = {grey(40), grey(174)};
  EXPECT_EQ(rescaleImage(line, 6, 1, 2, 1), shortRow);
  EXPECT_EQ(rescaleImage(line, 1, 6, 1, 2), shortRow);
  // And to a single pixel.
  const uint32_t same[5] = {grey(9), grey(9), grey(9), grey(9), grey(9)};
  EXPECT_EQ(rescaleImage(same, 5, 1, 1, 1), std::vector<uint32_t>{grey(9)});
  EXPECT_EQ(rescaleImage(same, 1, 5, 1, 1), std::vector<uint32_t>{grey(9)});
}

TEST(Resample, AWindowIsTheMatchingPartOfTheWholeImage) {
  const std::vector<uint32_t> src = distinctImage(9, 7);
  for (const auto& d : {std::pair{20, 15}, std::pair{4, 3}, std::pair{20, 3}}) {
    const auto [w, h] = d;
    const std::vector<uint32_t> whole = rescaleImage(src.data(), 9, 7, w, h);
    const std::vector<uint32_t> part = rescaleImageWindow(src.data(), 9, 7, w, h, 1, w - 1, 2, h);
    ASSERT_EQ(part.size(), static_cast<size_t>((w - 2) * (h - 2)));
    for (int32_t y = 2; y < h; ++y)
      for (int32_t x = 1; x < w - 1; ++x)
        EXPECT_EQ(part[static_cast<size_t>((y - 2) * (w - 2) + x - 1)],
                  whole[static_cast<size_t>(y * w + x)]);
  }
}

TEST(Resample, AnAxisThatGrowsWhileTheOtherShrinksHasNoBlackGaps) {
  // Twice as wide, half as tall: odd columns sit halfway between two
  // sources, where every triangle weight is 0. They take the mean of the two.
  const uint32_t src[4] = {grey(10), grey(30), grey(10), grey(30)};
  EXPECT_EQ(rescaleImage(src, 2, 2, 4, 1),
            (std::vector<uint32_t>{grey(10), grey(20), grey(30), grey(30)}));
}

TEST(Resample, HostileSizesAreRefusedWithoutAllocating) {
  const std::vector<uint32_t> src(16, 0x00112233u);
  struct Case {
    const uint32_t* pixels;
    int32_t sw, sh, dw, dh, x0, x1, y0, y1;
  };
  const Case refused[] = {
      {nullptr, 4, 4, 2, 2, 0, 2, 0, 2},
      {src.data(), 0, 4, 2, 2, 0, 2, 0, 2},
      {src.data(), 4, -3, 2, 2, 0, 2, 0, 2},
      {src.data(), 4, 4, 0, 2, 0, 0, 0, 2},                        // empty window
      {src.data(), 4, 4, 2, 2, 2, 1, 0, 2},                        // x1 < x0
      {src.data(), 4, 4, 100000, 100000, 0, 100000, 0, 100000},    // 10^10 pixels
      {src.data(), 4, 4, INT32_MAX, INT32_MAX, 0, INT32_MAX, 0, INT32_MAX},
      {src.data(), 4, 4, 2, 2, INT32_MIN, INT32_MAX, 0, 1},        // 2^32 columns
      {src.data(), 4, 4, 2, 2, 0, 1 << 15, 0, 1 << 14},            // 2^29 pixels
  };
  for (const Case& c : refused) {
    EXPECT_TRUE(rescaleImageWindow(c.pixels, c.sw, c.sh, c.dw, c.dh, c.x0, c.x1, c.y0, c.y1).empty());
  }
  EXPECT_TRUE(rescaleImage(src.data(), 4, 4, -1, 5).empty());
  EXPECT_TRUE(rescaleImage(src.data(), 4, 4, 5, 0).empty());
  // A huge destination seen through a small window is fine, and sizes below
  // 1 count as 1 for the factors.
  EXPECT_EQ(rescaleImageWindow(src.data(), 4, 4, INT32_MAX, INT32_MAX, 0, 3, 0, 2),
            std::vector<uint32_t>(6, 0x00112233u));
  EXPECT_EQ(rescaleImageWindow(src.data(), 4, 4, 0, -7, 0, 2, 0, 1),
            std::vector<uint32_t>(2, 0x00112233u));
}

TEST(Resample, WindowPixelsOutsideTheDestinationStayWithinTheSource) {
  // Both paths, windows reaching far beyond the destination on every side.
  const std::vector<uint32_t> flat(8 * 8, 0x20406080u);
  EXPECT_EQ(rescaleImageWindow(flat.data(), 8, 8, 2, 2, -50, 60, -40, 30),
            std::vector<uint32_t>(110 * 70, 0x20406080u));
  EXPECT_EQ(rescaleImageWindow(flat.data(), 8, 8, 16, 16, -50, 60, -40, 30),
            std::vector<uint32_t>(110 * 70, 0x20406080u));
  const std::vector<uint32_t> src = distinctImage(3, 2);
  const std::vector<uint32_t> out = rescaleImageWindow(src.data(), 3, 2, 6, 4, -4, 10, 0, 1);
  ASSERT_EQ(out.size(), 14u);
  EXPECT_EQ(out[0], src[0]);    // left of the image: its first column
  EXPECT_EQ(out[13], src[2]);   // right of it: its last
}

// --- filteredSample ----------------------------------------------------------------------

TEST(Resample, TheBoxFilterEnlargingByTwoDuplicatesPixels) {
  const int32_t w = 5, h = 4;
  const std::vector<uint32_t> src = distinctImage(w, h);
  const SampleImage image{src.data(), w, h};
  // Destination pixel centres mapped onto the source: (X + 0.5) / 2 - 0.5.
  for (int32_t Y = 0; Y < 2 * h; ++Y) {
    for (int32_t X = 0; X < 2 * w; ++X) {
      const uint32_t got = filteredSample(image, 0, (X + 0.5) / 2 - 0.5, (Y + 0.5) / 2 - 0.5, 1, 1);
      EXPECT_EQ(got, src[static_cast<size_t>(Y / 2 * w + X / 2)]) << X << "," << Y;
    }
  }
  // At whole positions the box returns the pixel itself.
  EXPECT_EQ(filteredSample(image, 0, 2, 1, 1, 1), src[1 * w + 2]);
}

TEST(Resample, EveryFilterKeepsAConstantImageConstant) {
  const int32_t w = 40, h = 30;
  const uint32_t colour = 0x40336699u;
  const std::vector<uint32_t> src(static_cast<size_t>(w * h), colour);
  const SampleImage image{src.data(), w, h};
  for (int32_t f = 0; f < kFilterCount; ++f) {
    for (const double scale : {1.0, 1.7, 2.5}) {
      SCOPED_TRACE(testing::Message() << "filter " << f << " scale " << scale);
      const double reach = kernelTable[f].support * scale;
      // Inside, and with the window ending on the last column (which the
      // uniform-window shortcut does not take, so the weights are summed).
      EXPECT_EQ(filteredSample(image, f, 20.3, 14.6, scale, scale), colour);
      EXPECT_EQ(filteredSample(image, f, w - 1 + 0.3 - reach, 15.4, scale, scale), colour);
      // Near an edge the outside counts as transparent: the colour stays,
      // the transparency grows (the box at -0.4 still reads only pixel 0).
      const uint32_t edge = filteredSample(image, f, -0.4, 15.0, scale, scale);
      EXPECT_EQ(edge & 0xFFFFFFu, colour & 0xFFFFFFu);
      if (f == 0 && scale == 1.0) {
        EXPECT_EQ(edge, colour);
      } else {
        EXPECT_GT(edge >> 24, colour >> 24);
        EXPECT_LT(edge >> 24, 0xFFu);
      }
    }
  }
}

TEST(Resample, TheSampleOfAStepLiesBetweenItsSides) {
  // A vertical step from grey 40 to grey 200; halfway the smoothing kernels
  // give a value strictly between, symmetric kernels the midpoint.
  const int32_t w = 20, h = 12;
  std::vector<uint32_t> src;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) src.push_back(x < 10 ? grey(40) : grey(200));
  const SampleImage image{src.data(), w, h};
  for (int32_t f = 1; f < kFilterCount; ++f) {
    SCOPED_TRACE(f);
    const uint32_t mid = filteredSample(image, f, 9.5, 6.0, 1, 1);
    EXPECT_NEAR(static_cast<double>(mid & 0xFFu), 120.0, 1.0);
    EXPECT_EQ(mid >> 24, 0u);
    const uint32_t left = filteredSample(image, f, 9.0, 6.0, 1, 1) & 0xFFu;
    const uint32_t right = filteredSample(image, f, 10.0, 6.0, 1, 1) & 0xFFu;
    EXPECT_LT(left, 120u);
    EXPECT_GT(right, 120u);
  }
}

TEST(Resample, SamplesFarOutsideOrWithHostileArgumentsHaveNoColour) {
  const std::vector<uint32_t> src(8 * 8, 0x00ABCDEFu);
  const SampleImage image{src.data(), 8, 8};
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  EXPECT_EQ(filteredSample(image, 0, -0.6, 3, 1, 1), kNone);  // beyond the box's support
  EXPECT_EQ(filteredSample(image, 13, 3, 11.3, 1, 1), kNone);
  EXPECT_EQ(filteredSample(image, 1, nan, 3, 1, 1), kNone);
  EXPECT_EQ(filteredSample(image, 1, 3, inf, 1, 1), kNone);
  EXPECT_EQ(filteredSample(image, 1, 1e300, 3, 1, 1), kNone);
  EXPECT_EQ(filteredSample(image, 1, -1e300, 3, 1e300, 1), kNone);
  EXPECT_EQ(filteredSample(SampleImage{}, 1, 0, 0, 1, 1), kNone);
  EXPECT_EQ(filteredSample(SampleImage{src.data(), 0, 8}, 1, 0, 0, 1, 1), kNone);
  // Scales below 1 (NaN included) count as 1; huge ones are capped.
  EXPECT_EQ(filteredSample(image, 5, 7, 3.5, nan, -2), filteredSample(image, 5, 7, 3.5, 1, 1));
  EXPECT_EQ(filteredSample(image, 1, 3.5, 3.5, 1e300, inf),
            filteredSample(image, 1, 3.5, 3.5, kMaxSampleScale, kMaxSampleScale));
  // Filter numbers outside the table act as the nearest one.
  EXPECT_EQ(filteredSample(image, 99, 7, 3.5, 1, 1), filteredSample(image, 13, 7, 3.5, 1, 1));
  EXPECT_EQ(filteredSample(image, -4, 7.5, 3.5, 1, 1), filteredSample(image, 0, 7.5, 3.5, 1, 1));
}

TEST(Resample, WideWindowsAreSummedAsNarrowOnes) {
  // Sinc stretched by 50 reads 401 x 401 pixels, past the fixed buffers.
  const int32_t n = 420;
  const uint32_t colour = 0x00204060u;
  const std::vector<uint32_t> src(static_cast<size_t>(n * n), colour);
  const SampleImage image{src.data(), n, n};
  EXPECT_EQ(filteredSample(image, 7, n - 1 + 0.3 - 200, 210, 50, 50), colour);
  // Half the window outside on the left: partly transparent, same colour.
  const uint32_t edge = filteredSample(image, 7, 0, 210, 50, 50);
  EXPECT_EQ(edge & 0xFFFFFFu, colour);
  EXPECT_NEAR(static_cast<double>(edge >> 24), 127.5, 20.0);
}

// --- the canvas --------------------------------------------------------------------------

TEST(Resample, ResizingTheCanvasRescalesItsPixels) {
  auto canvas = std::make_unique<DrawBMPImpl>(nullptr, nullptr);
  canvas->setSize(2, 1, 0x00FF0000u);
  canvas->pixels[1] = kNone;
  canvas->resize(4, 2);
  ASSERT_EQ(canvas->getWidth(), 4);
  ASSERT_EQ(canvas->getHeight(), 2);
  const std::vector<uint32_t> row = {0x00FF0000u, 0x7FFF0000u, kNone, kNone};
  std::vector<uint32_t> both = row;
  both.insert(both.end(), row.begin(), row.end());
  EXPECT_EQ(canvas->pixels, both);
  EXPECT_EQ(canvas->clipRect.right, 3);
  EXPECT_EQ(canvas->clipRect.bottom, 1);

  auto small = std::make_unique<DrawBMPImpl>(nullptr, nullptr);
  small->setSize(2, 1, 0x00FF0000u);
  small->pixels[1] = kNone;
  small->resize(0, -3);  // sizes below 1 become 1
  EXPECT_EQ(small->getWidth(), 1);
  EXPECT_EQ(small->getHeight(), 1);
  EXPECT_EQ(small->pixels, std::vector<uint32_t>{0x55AA0000u});
  // Beyond the canvas limit nothing changes.
  small->resize(1 << 20, 1 << 20);
  EXPECT_EQ(small->getWidth(), 1);
  EXPECT_EQ(small->pixels, std::vector<uint32_t>{0x55AA0000u});
}

}  // namespace
}  // namespace zd
