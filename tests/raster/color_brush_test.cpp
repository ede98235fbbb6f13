// Colour brushes: colours at the points their geometry fixes.
#include "raster/color_brush.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/resources.h"
#include "core/stream.h"
#include "raster/draw_bmp_impl.h"
#include "raster/png_writer.h"

namespace zd {
namespace {

constexpr uint32_t kRed = 0x00FF0000u, kGreen = 0x0000FF00u, kBlue = 0x000000FFu;
constexpr uint32_t kBlack = 0x00000000u, kWhite = 0x00FFFFFFu;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

IntArray arr(const std::vector<int32_t>& v) {
  return IntArray(static_cast<int32_t>(v.size()), v.data());
}

// One byte of the table interpolation: a toward b by t / 256.
uint32_t lerpByte(uint32_t a, uint32_t b, uint32_t t) { return (a * (256 - t) + b * t + 128) >> 8; }

uint32_t grey(uint32_t v) { return v << 16 | v << 8 | v; }

// A canvas for the spans of brushes whose colours are plain (it resolves
// nothing for them).
DrawBMP& spanCanvas() {
  static DrawBMPImpl canvas(nullptr, nullptr);
  return canvas;
}

constexpr uint32_t dyn(uint32_t n) { return 0xFFFE0000u | n; }

// --- gradient tables ---------------------------------------------------------------

TEST(GradientTable, FadeToNoColourKeepsTheHue) {
  // Red fading to "no colour" fades to transparent red, not transparent black.
  const std::vector<int32_t> stops = {0, static_cast<int32_t>(kRed), 256,
                                      static_cast<int32_t>(kNoColor)};
  uint32_t table[256];
  detail::buildGradientTable(arr(stops), table, 256, false);
  for (uint32_t i = 0; i < 256; ++i) {
    EXPECT_EQ(table[i] & 0xFFFFFF, 0xFF0000u) << i;
    EXPECT_EQ(table[i] >> 24, lerpByte(0, 255, i)) << i;
  }
}

TEST(GradientTable, DegenerateStopListsPaintOneColour) {
  uint32_t table[256];
  // An odd count: the unpaired int is never read (the array is exactly that
  // long, so reading past it is caught).
  const std::vector<int32_t> odd = {0, static_cast<int32_t>(kBlue), 256};
  detail::buildGradientTable(arr(odd), table, 256, false);
  for (uint32_t c : table) EXPECT_EQ(c, kBlue);
  detail::buildGradientTable(IntArray(), table, 256, false);
  for (uint32_t c : table) EXPECT_EQ(c, kNoColor);
}

// --- linear gradients ----------------------------------------------------------------

const std::vector<int32_t> kBlackToWhite = {0, static_cast<int32_t>(kBlack), 256,
                                            static_cast<int32_t>(kWhite)};

TEST(GradientBrush, EndsMidpointAndWrap) {
  GradientBrush clamped(arr(kBlackToWhite), false, 0, 0, 255, 0);
  GradientBrush periodic(arr(kBlackToWhite), true, 0, 0, 255, 0);
  // Table entry i of a 0..256 black-to-white gradient is grey lerp(0, 255, i).
  const struct {
    int32_t x;
    uint32_t clampedEntry, periodicEntry;
  } cases[] = {{0, 0, 0}, {128, 128, 128}, {255, 255, 255}, {300, 255, 300 & 255},
               {-10, 0, 256 - 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(clamped.colorAt(c.x, 7), grey(lerpByte(0, 255, c.clampedEntry))) << c.x;
    EXPECT_EQ(periodic.colorAt(c.x, 7), grey(lerpByte(0, 255, c.periodicEntry))) << c.x;
  }
  EXPECT_EQ(clamped.colorAt(255, 0), 0x00FEFEFEu);  // entry 255 is just short of white
}

TEST(GradientBrush, ConstantAcrossTheDirection) {
  // Diagonal gradient: colours agree along lines perpendicular to it.
  GradientBrush g(arr(kBlackToWhite), false, 10, 10, 110, 110);
  EXPECT_EQ(g.colorAt(60, 60), g.colorAt(40, 80));
  EXPECT_EQ(g.colorAt(10, 10), kBlack);
  EXPECT_EQ(g.colorAt(120, 120), grey(lerpByte(0, 255, 255)));
  EXPECT_EQ(g.colorAtPoint(59.8, 60.2), g.colorAt(60, 60));
}

TEST(GradientBrush, ZeroLengthPaintsTheFirstColour) {
  GradientBrush g(arr(kBlackToWhite), false, 5.2, 5, 4.9, 5.1);  // both ends on pixel (5, 5)
  for (int32_t x : {-1000, 0, 5, 6, 1000}) EXPECT_EQ(g.colorAt(x, x), kBlack);
}

TEST(GradientBrush, FillSpanMatchesColorAt) {
  for (bool periodic : {false, true}) {
    GradientBrush g(arr(kBlackToWhite), periodic, 3, -4, 90, 37);
    std::vector<uint32_t> row(400, 0x12345678u);
    g.fillSpan(spanCanvas(), -50, 350, 11, row.data(), 0);
    for (int32_t x = -50; x < 350; ++x) EXPECT_EQ(row[static_cast<size_t>(x + 50)], g.colorAt(x, 11));
  }
}

TEST(GradientBrush, ExtremeCoordinatesStayDefined) {
  GradientBrush g(arr(kBlackToWhite), true, -kInf, kNaN, 1e300, -1e300);
  const int32_t big = std::numeric_limits<int32_t>::max(), small = std::numeric_limits<int32_t>::min();
  for (int32_t x : {small, 0, big})
    for (int32_t y : {small, 0, big}) {
      // Always an entry of the black-to-white table: an opaque grey.
      const uint32_t c = g.colorAt(x, y);
      EXPECT_EQ(c, grey(c & 0xFF)) << x << ", " << y;
    }
}

TEST(PreciseGradientBrush, ChosenForManyStopsOverALongRange) {
  const std::vector<int32_t> longRange = {0, 1, 500, 2, 1000, 3};
  const std::vector<int32_t> shortRange = {0, 1, 128, 2, 256, 3};
  EXPECT_TRUE(usesPreciseGradient(arr(longRange)));
  EXPECT_FALSE(usesPreciseGradient(arr(shortRange)));
  EXPECT_FALSE(usesPreciseGradient(arr({0, 1, 1000, 2})));  // four ints
}

TEST(PreciseGradientBrush, StopsBeforeAfterAndBetween) {
  // A horizontal gradient from x = 10 to x = 110: the table has 101 entries, one
  // per pixel. Outside it, the first and last stops' colours exactly as passed.
  const uint32_t firstAsPassed = 0xFFFE0005u;  // a table would never hold this
  const std::vector<int32_t> stops = {0, static_cast<int32_t>(firstAsPassed), 500,
                                      static_cast<int32_t>(kGreen), 1000,
                                      static_cast<int32_t>(kBlue)};
  PreciseGradientBrush clamped(arr(stops), false, 10, 0, 110, 0);
  EXPECT_EQ(clamped.colorAt(5, 0), firstAsPassed);
  EXPECT_EQ(clamped.colorAt(200, 0), kBlue);
  EXPECT_EQ(clamped.colorAt(60, 3), kGreen);  // the middle stop, half way
  EXPECT_EQ(clamped.colorAt(110, 0), kBlue);

  // A first stop of no colour fades green in from transparent green: entry 1
  // lies 5/256 of the way from the first stop to the second.
  const std::vector<int32_t> fading = {0, static_cast<int32_t>(kNoColor), 500,
                                       static_cast<int32_t>(kGreen), 1000,
                                       static_cast<int32_t>(kBlue)};
  PreciseGradientBrush fade(arr(fading), false, 10, 0, 110, 0);
  EXPECT_EQ(fade.colorAt(11, 0), lerpByte(255, 0, 5) << 24 | kGreen);

  PreciseGradientBrush periodic(arr(stops), true, 10, 0, 110, 0);
  EXPECT_EQ(periodic.colorAt(60 + 101, 0), periodic.colorAt(60, 0));
  EXPECT_EQ(periodic.colorAt(60 - 101, 0), periodic.colorAt(60, 0));
}

// --- radial gradients ------------------------------------------------------------------

TEST(RadialGradientBrush, CentreRimAndOutside) {
  RadialGradientBrush clamped(100, 50, 40, 20, arr(kBlackToWhite), false);
  RadialGradientBrush periodic(100, 50, 40, 20, arr(kBlackToWhite), true);
  EXPECT_EQ(clamped.colorAt(100, 50), kBlack);
  const uint32_t rim = grey(lerpByte(0, 255, 255));
  // On the rim of the ellipse along both axes.
  EXPECT_EQ(clamped.colorAt(140, 50), rim);
  EXPECT_EQ(clamped.colorAt(100, 30), rim);
  EXPECT_EQ(clamped.colorAt(100, 70), rim);
  // Half way out: 127.5 index units, floored by the fixed-point step.
  EXPECT_EQ(clamped.colorAt(120, 50), grey(lerpByte(0, 255, 127)));
  EXPECT_EQ(clamped.colorAt(100 + 60, 50), rim);
  // One and a half radii out, periodic: entry 382 & 255.
  EXPECT_EQ(periodic.colorAt(100 + 60, 50), grey(lerpByte(0, 255, 382 & 255)));
}

TEST(RadialGradientBrush, ZeroRadiusPaintsTheRimColour) {
  RadialGradientBrush g(10, 10, 0, 30, arr(kBlackToWhite), false);
  const uint32_t rim = grey(lerpByte(0, 255, 255));
  for (int32_t x : {10, 11, 500}) EXPECT_EQ(g.colorAt(x, 10), rim);
  PreciseRadialGradientBrush p(10, 10, 25, 0, arr({0, 1, 500, 2, 1000, 3}), true);
  EXPECT_EQ(p.colorAt(10, 10), p.colorAt(-300, 40));
}

TEST(PreciseRadialGradientBrush, CentreAndRim) {
  const std::vector<int32_t> stops = {0, static_cast<int32_t>(kRed), 500,
                                      static_cast<int32_t>(kGreen), 1000,
                                      static_cast<int32_t>(kBlue)};
  PreciseRadialGradientBrush g(0, 0, 50, 50, arr(stops), false);
  EXPECT_EQ(g.colorAt(0, 0), kRed);
  EXPECT_EQ(g.colorAt(50, 0), kBlue);
  EXPECT_EQ(g.colorAt(0, -500), kBlue);
  EXPECT_EQ(g.colorAt(25, 0), kGreen);
}

// --- angle gradients -----------------------------------------------------------------------

TEST(AngleGradientBrush, SweepAndGap) {
  const std::vector<int32_t> stops = {0, static_cast<int32_t>(kRed), 256,
                                      static_cast<int32_t>(kBlue)};
  uint32_t table[1000];
  detail::buildGradientTable(arr(stops), table, 1000, true);
  AngleGradientBrush g(arr(stops), 100, 100, 0, 90);
  EXPECT_EQ(g.colorAt(100, 90), table[0]);    // straight up
  EXPECT_EQ(g.colorAt(110, 100), table[999]);  // straight right
  EXPECT_EQ(g.colorAt(110, 90), table[499]);   // 45 degrees: (45000 * 728) >> 16
  EXPECT_EQ(g.colorAt(100, 110), table[999]);  // 180 degrees, before the gap's middle
  EXPECT_EQ(g.colorAt(90, 100), table[0]);     // 270 degrees, past it

  // Given the other way round, the table runs backwards.
  AngleGradientBrush reversed(arr(stops), 100, 100, 90, 0);
  EXPECT_EQ(reversed.colorAt(100, 90), table[999]);
  EXPECT_EQ(reversed.colorAt(110, 100), table[0]);
}

TEST(AngleGradientBrush, NonFiniteAnglesStayDefined) {
  // Centre and angles that are not numbers count as 0: a sweep of nothing
  // from straight up around the origin, whose gap holds the two end colours.
  AngleGradientBrush g(arr(kBlackToWhite), kNaN, kInf, kNaN, -kInf);
  const uint32_t last = kWhite;  // the 1000-entry table ends on the last stop exactly
  EXPECT_EQ(g.colorAt(0, -10), kBlack);
  EXPECT_EQ(g.colorAt(10, 0), last);   // 90 degrees: before the gap's middle
  EXPECT_EQ(g.colorAt(-10, 0), kBlack);  // 270 degrees: past it
  const uint32_t far = g.colorAt(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(far == kBlack || far == last);
}

// --- lighting ---------------------------------------------------------------------------------

const std::vector<int32_t> kHalfToDouble = {0, 512, 255, 2048};

TEST(LightingBrush, LinearEndsDarkenAndBrighten) {
  const uint32_t base = 0x00C86432u;  // 200, 100, 50
  LightingBrush l(nullptr, arr(kHalfToDouble), base, 0, 0, 255, 0);
  EXPECT_EQ(l.colorAt(0, 0), 0x00643219u);  // half
  // Twice as bright: half way to white, 128 + channel / 2.
  EXPECT_EQ(l.colorAt(255, 0), 0x00E4B299u);
  EXPECT_EQ(l.colorAt(-40, 0), l.colorAt(0, 0));  // lighting clamps
  EXPECT_EQ(l.colorAt(900, 0), l.colorAt(255, 0));
  // Transparent base colours pass unchanged.
  LightingBrush none(nullptr, arr(kHalfToDouble), kNoColor, 0, 0, 255, 0);
  EXPECT_EQ(none.colorAt(10, 0), kNoColor);
  // Partly transparent ones keep their transparency.
  LightingBrush half(nullptr, arr(kHalfToDouble), 0x80C86432u, 0, 0, 255, 0);
  EXPECT_EQ(half.colorAt(0, 0), 0x80643219u);
}

TEST(LightingBrush, ByAngleFollowsTheLightDirection) {
  // Intensity 0 at entry 0 rising to 1024 at entry 255 over a white base: entry
  // k lights a channel to 255 * mul[k] >> 10, mul[k] = (1024 * k + 127) / 255.
  const std::vector<int32_t> ramp = {0, 0, 255, 1024};
  const auto lit = [](int32_t k) {
    const uint32_t v = static_cast<uint32_t>(255 * ((1024 * k + 127) / 255)) >> 10;
    return grey(v);
  };
  // Angle 0 points down the canvas; one entry per 2 pixels.
  std::unique_ptr<LightingBrush> down(LightingBrush::byAngle(nullptr, arr(ramp), kWhite, 0, 2, 50, 50));
  EXPECT_EQ(down->colorAt(50, 70), lit(10));
  EXPECT_EQ(down->colorAt(80, 70), lit(10));  // constant across
  EXPECT_EQ(down->colorAt(50, 30), lit(0));
  // 90 degrees points right.
  std::unique_ptr<LightingBrush> right(LightingBrush::byAngle(nullptr, arr(ramp), kWhite, 90, 1, 0, 0));
  EXPECT_EQ(right->colorAt(100, 0), lit(100));
  EXPECT_EQ(right->colorAt(100, 37), lit(100));
  // A negative length counts as 1.
  std::unique_ptr<LightingBrush> unit(LightingBrush::byAngle(nullptr, arr(ramp), kWhite, 90, -5, 0, 0));
  EXPECT_EQ(unit->colorAt(100, 0), lit(100));
}

TEST(LightingBrush, DegenerateGeometryPaintsOneColour) {
  const uint32_t base = 0x00C86432u, atStart = 0x00643219u, atRim = 0x00E4B299u;
  std::unique_ptr<LightingBrush> zeroLength(
      LightingBrush::byAngle(nullptr, arr(kHalfToDouble), base, 30, 0, 5, 5));
  std::unique_ptr<LightingBrush> nanLength(
      LightingBrush::byAngle(nullptr, arr(kHalfToDouble), base, kNaN, kNaN, kNaN, 5));
  LightingBrush samePixel(nullptr, arr(kHalfToDouble), base, 3, 3, 3.2, 2.9);
  RadialLightingBrush zeroRadius(nullptr, arr(kHalfToDouble), base, 0, 0, 10, 0);
  for (int32_t x : {-100, 0, 3, 100}) {
    EXPECT_EQ(zeroLength->colorAt(x, x), atStart);
    EXPECT_EQ(nanLength->colorAt(x, x), atStart);
    EXPECT_EQ(samePixel.colorAt(x, -x), atStart);
    EXPECT_EQ(zeroRadius.colorAt(x, 1), atRim);
  }
}

TEST(LightingBrush, DegenerateIntensityLists) {
  const uint32_t base = 0x00C86432u;
  // No intensities: the colour unchanged; one: that intensity everywhere; an
  // odd count ignores the unpaired int.
  LightingBrush none(nullptr, IntArray(), base, 0, 0, 100, 0);
  LightingBrush one(nullptr, arr({0, 512, 99}), base, 0, 0, 100, 0);
  for (int32_t x : {0, 50, 100}) {
    EXPECT_EQ(none.colorAt(x, 0), base);
    EXPECT_EQ(one.colorAt(x, 0), 0x00643219u);
  }
}

TEST(RadialLightingBrush, CentreAndRim) {
  const uint32_t base = 0x00C86432u;
  RadialLightingBrush l(nullptr, arr(kHalfToDouble), base, 50, 50, 20, 10);
  EXPECT_EQ(l.colorAt(50, 50), 0x00643219u);
  EXPECT_EQ(l.colorAt(70, 50), 0x00E4B299u);
  EXPECT_EQ(l.colorAt(50, 40), 0x00E4B299u);
  EXPECT_EQ(l.colorAt(500, 500), 0x00E4B299u);
}

// --- patterns ------------------------------------------------------------------------------------

TEST(PatternBrush, TilesFromItsOrigin) {
  const std::vector<uint32_t> tile = {1, 2, 3, 4, 5, 6};  // 3 x 2
  PatternBrush p(ValueArray<uint32_t>(6, tile.data()), 3, 2, 0, 0);
  EXPECT_EQ(p.colorAt(-1, 0), p.colorAt(2, 0));
  EXPECT_EQ(p.colorAt(2, 0), 3u);
  EXPECT_EQ(p.colorAt(4, 1), 5u);
  EXPECT_EQ(p.colorAt(-3, -1), 4u);
  PatternBrush shifted(ValueArray<uint32_t>(6, tile.data()), 3, 2, 10, -5);
  EXPECT_EQ(shifted.colorAt(10, -5), 1u);
  EXPECT_EQ(shifted.colorAt(9, -5), 3u);
  EXPECT_EQ(shifted.colorAt(12, -4), 6u);
  std::vector<uint32_t> row(20);
  shifted.fillSpan(spanCanvas(), -7, 13, 3, row.data(), 0);
  for (int32_t x = -7; x < 13; ++x) EXPECT_EQ(row[static_cast<size_t>(x + 7)], shifted.colorAt(x, 3));
}

TEST(PatternBrush, RefusesTilesLargerThanTheColours) {
  const std::vector<uint32_t> four = {1, 2, 3, 4};
  const struct {
    int32_t width, height;
  } refused[] = {{3, 2}, {65535, 65535}, {0, 4}, {4, -1}, {65536, 1}};
  for (const auto& r : refused) {
    PatternBrush p(ValueArray<uint32_t>(4, four.data()), r.width, r.height, 0, 0);
    EXPECT_EQ(p.colorAt(0, 0), kNoColor) << r.width << " x " << r.height;
    EXPECT_EQ(p.colorAt(1, 1), kNoColor);
  }
  PatternBrush fits(ValueArray<uint32_t>(4, four.data()), 1, 3, 0, 0);  // extra colours ignored
  EXPECT_EQ(fits.colorAt(0, 2), 3u);
}

TEST(PatternBrush, ColorAtPointInterpolatesInSixteenths) {
  const std::vector<uint32_t> tile = {kBlack, kWhite};  // 2 x 1
  PatternBrush p(ValueArray<uint32_t>(2, tile.data()), 2, 1, 0, 0);
  EXPECT_EQ(p.colorAtPoint(0, 0), kBlack);
  EXPECT_EQ(p.colorAtPoint(1, 0.3), kWhite);
  // A quarter of the way from black to white: each byte (255 * 4 * 16 + 128) >> 8.
  EXPECT_EQ(p.colorAtPoint(0.25, 0), grey((255 * 4 * 16 + 128) >> 8));
  // Wraps from the last tile column to the first.
  EXPECT_EQ(p.colorAtPoint(1.5, 0), grey((255 * 8 * 16 + 128) >> 8));
  EXPECT_EQ(p.colorAtPoint(-0.5, 0), p.colorAtPoint(1.5, 0));
  EXPECT_EQ(p.colorAtPoint(kNaN, 0), kNoColor);
  // Far away the fractions vanish and the tile still wraps.
  const uint32_t far = p.colorAtPoint(1e300, -1e300);
  EXPECT_TRUE(far == kBlack || far == kWhite);
}

// --- brushed texture ---------------------------------------------------------------------------

int64_t noiseSum(int32_t x, int32_t y) {
  int64_t s = 0;
  for (int32_t k = 0; k < 100; ++k)
    s += detail::textureNoise((static_cast<uint32_t>(y) << 16) + static_cast<uint32_t>(x - k));
  return s;
}

TEST(MetalTextureBrush, NoiseOffsetsTheBaseColour) {
  const uint32_t base = 0x00808080u;
  MetalTextureBrush m(nullptr, base, 300);
  for (int32_t x : {0, 7, 150}) {
    const int64_t d = ((noiseSum(x, 4) - 3276800) * 300) >> 20;
    const auto v = static_cast<uint32_t>(std::clamp<int64_t>(128 + d, 0, 255));
    EXPECT_EQ(m.colorAt(x, 4), grey(v)) << x;
  }
  MetalTextureBrush none(nullptr, kNoColor, 300);
  EXPECT_EQ(none.colorAt(3, 3), kNoColor);
  MetalTextureBrush flat(nullptr, base, 0);
  EXPECT_EQ(flat.colorAt(3, 3), base);
}

TEST(MetalTextureBrush, SlidingWindowEqualsAFreshSum) {
  // Walk right, back left, jump, change rows: every answer matches a brush
  // that has never been asked before.
  const int32_t xs[] = {10, 11, 12, 30, 61, 40, 39, -9, 500, 499, 450, 451};
  MetalTextureBrush walked(nullptr, 0x00406080u, 5000);
  for (int32_t y : {0, 1}) {
    for (int32_t x : xs) {
      MetalTextureBrush fresh(nullptr, 0x00406080u, 5000);
      EXPECT_EQ(walked.colorAt(x, y), fresh.colorAt(x, y)) << x << ", " << y;
    }
  }
  std::vector<uint32_t> row(300);
  walked.fillSpan(spanCanvas(), -100, 200, 9, row.data(), 0);
  for (int32_t x = -100; x < 200; x += 37) {
    MetalTextureBrush fresh(nullptr, 0x00406080u, 5000);
    EXPECT_EQ(row[static_cast<size_t>(x + 100)], fresh.colorAt(x, 9)) << x;
  }
}

// --- dashes ------------------------------------------------------------------------------------------

TEST(DashLineBrush, OnOffLengths) {
  DashLineBrush d(kRed, 0x0303);  // three on, three off
  std::vector<bool> on;
  for (int32_t x = 0; x < 12; ++x) on.push_back(d.colorAt(x, 5 + (x & 1)) == kRed);
  EXPECT_EQ(on, (std::vector<bool>{true, true, true, false, false, false, true, true, true,
                                   false, false, false}));
}

TEST(DashLineBrush, RepeatsDoNotAdvanceAndJumpsRestart) {
  DashLineBrush d(kRed, 0x01020304);  // 1 on, 2 off, 3 on, 4 off
  EXPECT_EQ(d.colorAt(0, 0), kRed);
  EXPECT_EQ(d.colorAt(1, 0), kNoColor);
  EXPECT_EQ(d.colorAt(1, 0), kNoColor);  // same pixel: same step
  EXPECT_EQ(d.colorAt(2, 0), kNoColor);
  EXPECT_EQ(d.colorAt(3, 0), kRed);
  EXPECT_EQ(d.colorAt(5, 0), kRed);  // a jump of two restarts at step 0 (on)
  EXPECT_EQ(d.colorAt(6, 0), kNoColor);
  DashLineBrush none(kRed, 0);
  for (int32_t x = 0; x < 40; ++x) EXPECT_EQ(none.colorAt(x, 0), kNoColor);
}

// --- zones, rectangles, brightness -----------------------------------------------------------------

TEST(ZoneBrush, AboveAndBelowTheThreshold) {
  ZoneBrush horizontal(false, 100, kRed, kBlue);
  ZoneBrush vertical(true, 100, kRed, kBlue);
  const struct {
    int32_t x, y;
    uint32_t horizontalColour, verticalColour;
  } cases[] = {{101, 0, kRed, kBlue}, {100, 0, kBlue, kBlue}, {0, 101, kBlue, kRed},
               {99, 100, kBlue, kBlue}};
  for (const auto& c : cases) {
    EXPECT_EQ(horizontal.colorAt(c.x, c.y), c.horizontalColour) << c.x << ", " << c.y;
    EXPECT_EQ(vertical.colorAt(c.x, c.y), c.verticalColour) << c.x << ", " << c.y;
  }
  std::vector<uint32_t> row(10);
  horizontal.fillSpan(spanCanvas(), 95, 105, 0, row.data(), 0);
  for (int32_t x = 95; x < 105; ++x) EXPECT_EQ(row[static_cast<size_t>(x - 95)], x > 100 ? kRed : kBlue);
}

TEST(RectBrush, InsideEdgesIncludedCornersInEitherOrder) {
  RectBrush r(kGreen, 20, 5, 10, 15.5);
  EXPECT_EQ(r.colorAt(10, 5), kGreen);
  EXPECT_EQ(r.colorAt(20, 15), kGreen);
  EXPECT_EQ(r.colorAt(21, 10), kNoColor);
  EXPECT_EQ(r.colorAt(15, 16), kNoColor);
  EXPECT_EQ(r.colorAtPoint(20.0, 15.5), kGreen);
  EXPECT_EQ(r.colorAtPoint(20.01, 15.5), kNoColor);
}

TEST(BrightnessAdjustmentBrush, FactorAboveAndBelowOne) {
  const uint32_t base = 0x40C86432u;  // transparency 0x40; 200, 100, 50
  const struct {
    double factor;
    uint32_t expected;
  } cases[] = {
      {1.0, base},
      {0.5, 0x40643219u},  // each channel * 512 >> 10
      {0.0, 0x40000000u},
      {-3.0, 0x40000000u},  // negative counts as 0
      // factor 2048: k = (1024 + 262144) / 2048 = 128; red and blue
      // 255 - ((255 - c) * 128 >> 8), green (65280 - (255 - c) * 128) >> 8.
      {2.0, 0x40E4B199u},
  };
  for (const auto& c : cases) {
    BrightnessAdjustmentBrush b(nullptr, base, c.factor);
    EXPECT_EQ(b.colorAt(0, 0), c.expected) << c.factor;
  }
  BrightnessAdjustmentBrush none(nullptr, kNoColor, 0.5);
  EXPECT_EQ(none.colorAt(0, 0), kNoColor);
  BrightnessAdjustmentBrush nan(nullptr, base, kNaN);
  EXPECT_EQ(nan.colorAt(0, 0), base);
}

TEST(MultiLayerBrush, CompositesBottomFirst) {
  const std::vector<uint32_t> redUnderHalfBlue = {kRed, 0x800000FFu};
  MultiLayerBrush m(nullptr, ValueArray<uint32_t>(2, redUnderHalfBlue.data()));
  // Blue of transparency 0x80 over opaque red: a = 129, blue 127, red 128.
  EXPECT_EQ(m.colorAt(0, 0), 0x0080007Fu);
  const std::vector<uint32_t> reversed = {0x800000FFu, kRed};
  MultiLayerBrush top(nullptr, ValueArray<uint32_t>(2, reversed.data()));
  EXPECT_EQ(top.colorAt(0, 0), kRed);
  // Two half-transparent layers over nothing stay half transparent in part.
  const std::vector<uint32_t> twoHalves = {0x80FF0000u, 0x800000FFu};
  MultiLayerBrush halves(nullptr, ValueArray<uint32_t>(2, twoHalves.data()));
  EXPECT_EQ(halves.colorAt(0, 0) >> 24, 128u * 128 / 255);
  MultiLayerBrush empty(nullptr, ValueArray<uint32_t>());
  EXPECT_EQ(empty.colorAt(0, 0), kNoColor);
}

TEST(TransformedBrushF, PlainColoursAndNonFiniteMaps) {
  TransformedBrushF t(nullptr, kRed, 4096, 0, 0, 0, 4096, 0);
  EXPECT_EQ(t.colorAt(3, 4), kRed);
  TransformedBrushF bad(nullptr, 0xFFFE0001u, kNaN, 0, 0, 0, kInf, 0);
  EXPECT_EQ(bad.colorAt(3, 4), kNoColor);
}

// --- through the canvas: factories, chains, replacement --------------------------------------

class CanvasBrushes : public ::testing::Test {
 protected:
  DrawBMPImpl canvas{nullptr, nullptr};
};

TEST_F(CanvasBrushes, FactoriesPickTheLongTablesForLongRanges) {
  const std::vector<int32_t> stops = {0, static_cast<int32_t>(kRed), 500,
                                      static_cast<int32_t>(kGreen), 1000,
                                      static_cast<int32_t>(kBlue)};
  EXPECT_EQ(canvas.linearGradientColor(dyn(1), arr(stops), false, 10, 0, 110, 0), dyn(1));
  EXPECT_NE(dynamic_cast<PreciseGradientBrush*>(canvas.findBrush(dyn(1))), nullptr);
  EXPECT_EQ(canvas.resolveColor(dyn(1), 60, 0), kGreen);
  canvas.linearGradientColor(dyn(2), arr(kBlackToWhite), false, 0, 0, 255, 0);
  EXPECT_NE(dynamic_cast<GradientBrush*>(canvas.findBrush(dyn(2))), nullptr);
  canvas.radialGradientColor(dyn(3), 0, 0, 50, 50, arr(stops), false);
  EXPECT_NE(dynamic_cast<PreciseRadialGradientBrush*>(canvas.findBrush(dyn(3))), nullptr);
  EXPECT_EQ(canvas.resolveColor(dyn(3), 0, 50), kBlue);
}

TEST_F(CanvasBrushes, BaseColoursResolveThroughOtherBrushes) {
  canvas.zoneColor(dyn(1), false, 10, kWhite, 0x00C86432u);
  canvas.adjustBrightness(dyn(2), dyn(1), 0.5);
  canvas.linearLightingColor(dyn(3), arr(kHalfToDouble), dyn(1), true, 0, 0, 255, 0);
  canvas.radialLightingColor(dyn(4), arr(kHalfToDouble), dyn(1), 0, 0, 20, 20);
  EXPECT_EQ(canvas.resolveColor(dyn(2), 5, 0), 0x00643219u);
  EXPECT_EQ(canvas.resolveColor(dyn(2), 50, 0), 0x007F7F7Fu);
  EXPECT_EQ(canvas.resolveColor(dyn(3), 0, 0), 0x00643219u);
  EXPECT_EQ(canvas.resolveColor(dyn(4), 0, 0), 0x00643219u);
  // A brush answering with another id is followed.
  canvas.zoneColor(dyn(5), true, 0, dyn(2), kBlue);
  EXPECT_EQ(canvas.resolveColor(dyn(5), 5, 1), 0x00643219u);
  EXPECT_EQ(canvas.resolveColor(dyn(5), 5, 0), kBlue);
}

TEST_F(CanvasBrushes, BrushesBuiltOnThemselvesResolveToNothing) {
  canvas.adjustBrightness(dyn(1), dyn(1), 0.5);
  canvas.multiLayerColor(dyn(2), ValueArray<uint32_t>(1, std::vector<uint32_t>{dyn(3)}.data()));
  canvas.transformedColor(dyn(3), dyn(2), 4096, 0, 0, 0, 4096, 0);
  canvas.brushedTextureColor(dyn(4), dyn(4), 100);
  for (uint32_t n : {1u, 2u, 3u, 4u}) EXPECT_EQ(canvas.resolveColor(dyn(n), 3, 3), kNoColor) << n;
  // Precise transforms that sample each other, directly.
  const std::vector<uint32_t> tile = {kRed};
  canvas.patternColor(dyn(5), ValueArray<uint32_t>(1, tile.data()), 1, 1, 0, 0);
  canvas.patternColor(dyn(6), ValueArray<uint32_t>(1, tile.data()), 1, 1, 0, 0);
  canvas.preciseTransformColor(dyn(5), dyn(6), 4096, 0, 0, 0, 4096, 0);
  canvas.preciseTransformColor(dyn(6), dyn(5), 4096, 0, 0, 0, 4096, 0);
  EXPECT_EQ(canvas.resolveColor(dyn(5), 0, 0), kNoColor);
}

TEST_F(CanvasBrushes, TransformedSamplesAtTheMappedPixel) {
  const std::vector<uint32_t> tile = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};  // 10 x 1
  canvas.patternColor(dyn(1), ValueArray<uint32_t>(10, tile.data()), 10, 1, 0, 0);
  // x' = x + 3 (coefficients in 4096ths), y' = y.
  canvas.transformedColor(dyn(2), dyn(1), 4096, 0, 3 * 4096, 0, 4096, 0);
  EXPECT_EQ(canvas.resolveColor(dyn(2), 0, 0), 4u);
  EXPECT_EQ(canvas.resolveColor(dyn(2), 8, 0), 2u);
  // Half-way points round away from the pixel centre: x' = trunc(x / 2 + 0.5).
  canvas.transformedColor(dyn(3), dyn(1), 2048, 0, 0, 0, 4096, 0);
  EXPECT_EQ(canvas.resolveColor(dyn(3), 5, 0), 4u);
  EXPECT_EQ(canvas.resolveColor(dyn(3), 4, 0), 3u);
}

TEST_F(CanvasBrushes, PreciseTransformInterpolatesOnlyWithAntiAliasing) {
  const std::vector<uint32_t> tile = {kBlack, kWhite};
  canvas.patternColor(dyn(1), ValueArray<uint32_t>(2, tile.data()), 2, 1, 0, 0);
  // x' = x / 4: between tile pixels most of the time.
  canvas.transformedColor(dyn(2), dyn(1), 1024, 0, 0, 0, 4096, 0);
  canvas.preciseTransformColor(dyn(3), dyn(1), 1024, 0, 0, 0, 4096, 0);
  EXPECT_EQ(canvas.resolveColor(dyn(3), 1, 0), grey((255 * 4 * 16 + 128) >> 8));
  EXPECT_EQ(canvas.resolveColor(dyn(3), 4, 0), kWhite);

  canvas.setAntiAlias(false, 0);
  canvas.preciseTransformColor(dyn(4), dyn(1), 1024, 0, 0, 0, 4096, 0);
  for (int32_t x = -8; x < 16; ++x)
    EXPECT_EQ(canvas.resolveColor(dyn(4), x, 2), canvas.resolveColor(dyn(2), x, 2)) << x;
  // Without a brush to sample there is nothing to interpolate either.
  canvas.setAntiAlias(true, 0);
  canvas.preciseTransformColor(dyn(5), kRed, 1024, 0, 0, 0, 4096, 0);
  EXPECT_EQ(canvas.resolveColor(dyn(5), 1, 0), kRed);
}

TEST_F(CanvasBrushes, PreciseTransformFollowsAReplacedTarget) {
  const std::vector<uint32_t> tile = {kRed};
  canvas.patternColor(dyn(1), ValueArray<uint32_t>(1, tile.data()), 1, 1, 0, 0);
  canvas.preciseTransformColor(dyn(2), dyn(1), 4096, 0, 0, 0, 4096, 0);
  EXPECT_EQ(canvas.resolveColor(dyn(2), 0, 0), kRed);
  // The target's index gets a new brush: the old one is gone and never used.
  canvas.zoneColor(dyn(1), false, 5, kBlue, kGreen);
  EXPECT_EQ(canvas.resolveColor(dyn(2), 0, 0), kGreen);
  EXPECT_EQ(canvas.resolveColor(dyn(2), 9, 0), kBlue);
}

TEST_F(CanvasBrushes, MultiLayerStopsAtAnOpaqueLayer) {
  // The dash brush keeps state: resolving it at (0, 0) would put its pattern
  // (1 on, 1 off) on step 0, so that (1, 0) would then be off.
  canvas.dashLineColor(dyn(1), kRed, 0x01010000);
  const std::vector<uint32_t> layers = {dyn(1), kBlue};
  canvas.multiLayerColor(dyn(2), ValueArray<uint32_t>(2, layers.data()));
  EXPECT_EQ(canvas.resolveColor(dyn(2), 0, 0), kBlue);
  EXPECT_EQ(canvas.resolveColor(dyn(1), 1, 0), kRed);  // first question: restarts, on
  // Under a translucent layer the lower one is resolved and shows through.
  const std::vector<uint32_t> translucent = {dyn(3), 0x800000FFu};
  canvas.zoneColor(dyn(3), false, 0, kRed, kRed);
  canvas.multiLayerColor(dyn(4), ValueArray<uint32_t>(2, translucent.data()));
  EXPECT_EQ(canvas.resolveColor(dyn(4), 7, 7), 0x0080007Fu);
}

TEST_F(CanvasBrushes, BackgroundFillsThroughSpans) {
  canvas.setSize(64, 8, kNoColor);
  canvas.linearGradientColor(dyn(1), arr(kBlackToWhite), true, 0, 0, 31, 0);
  canvas.setClipRect(4, 2, 50, 5);
  canvas.setBgColor(dyn(1));
  GradientBrush same(arr(kBlackToWhite), true, 0, 0, 31, 0);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const bool inside = x >= 4 && x <= 50 && y >= 2 && y <= 5;
      EXPECT_EQ(canvas.getPixel(x, y), inside ? same.colorAt(x, y) : kNoColor) << x << ", " << y;
    }
  }
}

TEST_F(CanvasBrushes, ImagePatternThatCannotBeDecodedIsTransparent) {
  // No decoder reads these bytes yet, and a missing file or resource reads
  // nothing: the tile is one transparent pixel either way.
  const char bytes[] = "\x89PNG not really";
  setResource("brush-test-image", ByteBlock(static_cast<int32_t>(sizeof bytes), bytes));
  const std::string missing = std::string(ZUDORI_TEST_OUTPUT) + "/no-such-image.png";
  const std::vector<const char*> names = {"@/brush-test-image", "@/no-such-resource",
                                          missing.c_str(), "", nullptr};
  for (const char* name : names) {
    EXPECT_EQ(canvas.patternColor2(dyn(1), name, 0, 0), dyn(1));
    ASSERT_NE(canvas.findBrush(dyn(1)), nullptr);
    EXPECT_EQ(canvas.resolveColor(dyn(1), 3, 4), kNoColor);
  }
  setResource("brush-test-image", ByteBlock());
}

// A picture of the brushes, for the eye: bands of a gradient, a radial
// gradient, an angle sweep, lighting, a pattern and brushed metal.
TEST_F(CanvasBrushes, RendersAPictureOfTheBrushes) {
  canvas.setSize(200, 120, kWhite);
  const std::vector<int32_t> rainbow = {0,   static_cast<int32_t>(kRed),  128,
                                        static_cast<int32_t>(kGreen), 256,
                                        static_cast<int32_t>(kBlue)};
  canvas.linearGradientColor(dyn(1), arr(rainbow), false, 0, 0, 199, 0);
  canvas.radialGradientColor(dyn(2), 30, 70, 25, 25, arr(rainbow), false);
  canvas.angleGradientColor(dyn(3), arr(rainbow), 90, 70, 0, 270, 0, 0);
  canvas.radialLightingColor(dyn(4), arr({0, 2048, 255, 256}), 0x003060C0u, 150, 60, 25, 25);
  const std::vector<uint32_t> checks = {kBlack, kWhite, kWhite, kBlack};
  canvas.patternColor(dyn(5), ValueArray<uint32_t>(4, checks.data()), 2, 2, 0, 0);
  canvas.transformedColor(dyn(6), dyn(5), 512, 0, 0, 0, 512, 0);  // squares of 8 pixels
  canvas.brushedTextureColor(dyn(7), 0x00A0A0A0u, 400);
  const struct {
    uint32_t brush;
    int32_t left, top, right, bottom;
  } areas[] = {{dyn(1), 0, 0, 199, 39},  {dyn(2), 0, 45, 59, 95},    {dyn(3), 65, 45, 115, 95},
               {dyn(4), 120, 35, 180, 85}, {dyn(6), 185, 45, 199, 95}, {dyn(7), 0, 100, 199, 119}};
  for (const auto& a : areas) {
    canvas.setClipRect(a.left, a.top, a.right, a.bottom);
    canvas.setBgColor(a.brush);
  }
  EXPECT_EQ(canvas.getPixel(0, 10), kRed);
  EXPECT_EQ(canvas.getPixel(30, 70), kRed);      // radial centre
  EXPECT_EQ(canvas.getPixel(90, 46), kRed);      // angle sweep starts straight up
  // Lit twice as bright at the centre: half way to white.
  EXPECT_EQ(canvas.getPixel(150, 60), 0x0098B0E0u);
  // (186, 46) samples tile pixel (23, 6), (194, 46) tile pixel (24, 6).
  EXPECT_EQ(canvas.getPixel(186, 46), kWhite);
  EXPECT_EQ(canvas.getPixel(194, 46), kBlack);

  qor::ostrstream png;
  ASSERT_TRUE(encodePngRgba(png, canvas.getPixels().data, canvas.width, canvas.height));
  const ByteBlock out = png.bytes();
  const std::string path = std::string(ZUDORI_TEST_OUTPUT) + "/color_brushes.png";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    EXPECT_EQ(std::fwrite(out.data, 1, static_cast<size_t>(out.len), f), static_cast<size_t>(out.len));
    std::fclose(f);
  }
}

}  // namespace
}  // namespace zd
