#include "raster/quantizer.h"

#include "raster/draw_bmp_impl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <random>
#include <set>
#include <vector>

namespace zd {
namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

uint32_t grey(uint32_t v) { return v << 16 | v << 8 | v; }

// n distinct colours spread over the cube, in a fixed order.
std::vector<uint32_t> distinctColors(int n) {
  std::vector<uint32_t> colors;
  for (int i = 0; i < n; ++i)
    colors.push_back(static_cast<uint32_t>(i * 0x010305 + (i % 7) * 0x200000) & 0xFFFFFF);
  std::set<uint32_t> unique(colors.begin(), colors.end());
  EXPECT_EQ(unique.size(), colors.size());
  return colors;
}

// A quantizer whose palette is exactly black and white.
OctreeQuantizer blackAndWhite() {
  OctreeQuantizer q(256, 0);
  q.tree().addColor(kBlack);
  q.tree().addColor(kWhite);
  return q;
}

std::vector<uint8_t> mapGrey(uint32_t level, int w, int h, int dither) {
  OctreeQuantizer q = blackAndWhite();
  std::vector<uint32_t> pixels(static_cast<size_t>(w * h), grey(level));
  std::vector<uint8_t> indices(pixels.size());
  uint32_t palette[256];
  EXPECT_EQ(mapToPalette(PixelView{pixels.data(), w, h}, kNoTransparentColor, dither, q, palette,
                         indices.data(), -1),
            2);
  EXPECT_EQ(palette[0], kBlack);
  EXPECT_EQ(palette[1], kWhite);
  return indices;
}

// --- exact palettes ---------------------------------------------------------

TEST(MakeIndexedImage, FewColoursGiveAnExactPaletteInFirstSeenOrder) {
  for (int n : {1, 2, 3, 16, 255, 256}) {
    SCOPED_TRACE(n);
    const std::vector<uint32_t> colors = distinctColors(n);
    // Every colour twice, the second round in reverse, with transparency
    // bytes that must be ignored.
    std::vector<uint32_t> pixels;
    for (int i = 0; i < n; ++i) pixels.push_back(colors[static_cast<size_t>(i)] | 0x80000000u);
    for (int i = n - 1; i >= 0; --i) pixels.push_back(colors[static_cast<size_t>(i)]);
    std::vector<uint8_t> indices(pixels.size());
    uint32_t palette[256];
    int32_t t = 99;
    ASSERT_EQ(makeIndexedImage(PixelView{pixels.data(), static_cast<int32_t>(pixels.size()), 1},
                               RasterOutputSettings{}, palette, indices.data(), t, false),
              n);
    EXPECT_EQ(t, -1);
    for (int i = 0; i < n; ++i) EXPECT_EQ(palette[i], colors[static_cast<size_t>(i)]);
    for (size_t i = 0; i < pixels.size(); ++i)
      EXPECT_EQ(palette[indices[i]], pixels[i] & 0xFFFFFF);
  }
}

TEST(MakeIndexedImage, TransparentColourTakesIndexZero) {
  const std::vector<uint32_t> colors = distinctColors(255);
  RasterOutputSettings s;
  s.transparentColor = 0x7F123456;  // only the low 24 bits name the colour
  std::vector<uint32_t> pixels = colors;
  pixels.push_back(0x00123456);
  std::vector<uint8_t> indices(pixels.size());
  uint32_t palette[256];
  int32_t t = 99;
  ASSERT_EQ(makeIndexedImage(PixelView{pixels.data(), 16, 16}, s, palette, indices.data(), t,
                             false),
            256);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(palette[0], 0x123456u);
  EXPECT_EQ(indices[255], 0);
  for (size_t i = 0; i < 255; ++i) EXPECT_EQ(indices[i], i + 1);
}

TEST(MakeIndexedImage, TooManyColoursAreRefusedOrQuantized) {
  const std::vector<uint32_t> pixels = distinctColors(256);
  const PixelView view{pixels.data(), 16, 16};
  std::vector<uint8_t> indices(pixels.size());
  uint32_t palette[256];
  int32_t t = 99;

  // 256 colours plus a transparent colour that does not occur: 257 entries.
  RasterOutputSettings s;
  s.transparentColor = 0x55FEDCBA;
  const int32_t n = makeIndexedImage(view, s, palette, indices.data(), t, false);
  ASSERT_GE(n, 2);
  ASSERT_LE(n, 256);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(palette[0], 0x55FEDCBAu);  // the setting as stored
  for (uint8_t index : indices) {
    EXPECT_NE(index, 0);
    EXPECT_LT(index, n);
  }

  // One more colour, no transparent colour: refused unless forced.
  std::vector<uint32_t> more = distinctColors(257);
  const PixelView view2{more.data(), 257, 1};
  std::vector<uint8_t> indices2(more.size());
  EXPECT_EQ(makeIndexedImage(view2, RasterOutputSettings{}, palette, indices2.data(), t, false),
            0);
  const int32_t forced =
      makeIndexedImage(view2, RasterOutputSettings{}, palette, indices2.data(), t, true);
  EXPECT_EQ(t, -1);
  EXPECT_GE(forced, 200);
  EXPECT_LE(forced, 256);
  for (uint8_t index : indices2) EXPECT_LT(index, forced);
}

// --- the octree -----------------------------------------------------------------

TEST(ColorOctree, FewColoursAreExact) {
  const std::vector<uint32_t> colors = distinctColors(200);
  ColorOctree tree(256, 0);
  for (uint32_t c : colors) tree.addColor(c | 0xAB000000u);  // top byte ignored
  int32_t count = 0;
  const uint32_t* palette = tree.buildPalette(count);
  ASSERT_EQ(count, 200);
  std::set<uint32_t> entries(palette, palette + count);
  EXPECT_EQ(entries, std::set<uint32_t>(colors.begin(), colors.end()));
  for (uint32_t c : colors) EXPECT_EQ(palette[tree.getPaletteIndex(c)], c);
}

TEST(ColorOctree, MergesKeepTheLimitAndTheMeans) {
  std::mt19937 rng(7);
  std::vector<uint32_t> colors;
  for (int i = 0; i < 3000; ++i) colors.push_back(rng() & 0xFFFFFF);
  for (int maxColors : {16, 100, 255}) {
    SCOPED_TRACE(maxColors);
    ColorOctree tree(maxColors, 1);
    for (uint32_t c : colors) {
      tree.addColor(c);
      ASSERT_LE(tree.leafCount(), maxColors);
    }
    EXPECT_LT(tree.leafLevel(), 8);
    int32_t count = 0;
    const uint32_t* palette = tree.buildPalette(count);
    // Every counted leaf is an entry: none is left hidden below the leaf
    // level to hold the palette short of the limit.
    ASSERT_EQ(count, tree.leafCount() + 1);
    ASSERT_GE(count, maxColors * 3 / 4);
    EXPECT_EQ(palette[0], 0u);  // reserved
    // Each entry is the rounded mean of the colours that map to it.
    std::vector<uint64_t> sums(4 * 256, 0);
    for (uint32_t c : colors) {
      const int32_t i = tree.getPaletteIndex(c);
      ASSERT_GE(i, 1);
      ASSERT_LT(i, count);
      sums[4 * static_cast<size_t>(i)] += 1;
      sums[4 * static_cast<size_t>(i) + 1] += c >> 16;
      sums[4 * static_cast<size_t>(i) + 2] += (c >> 8) & 0xFF;
      sums[4 * static_cast<size_t>(i) + 3] += c & 0xFF;
    }
    for (int32_t i = 1; i < count; ++i) {
      const uint64_t* s = &sums[4 * static_cast<size_t>(i)];
      ASSERT_GT(s[0], 0u) << "entry " << i << " has no colour";
      const uint64_t half = s[0] / 2;
      const uint32_t mean = static_cast<uint32_t>(((s[1] + half) / s[0]) << 16 |
                                                  ((s[2] + half) / s[0]) << 8 |
                                                  ((s[3] + half) / s[0]));
      EXPECT_EQ(palette[i], mean) << "entry " << i;
    }
  }
}

TEST(ColorOctree, MergeTakesTheFewestPixelsThenTheLastListed) {
  // Two nodes at level 7 with three pixels each: the one listed last merges.
  ColorOctree tree(4, 0);
  for (uint32_t c : {0x000000u, 0x000001u, 0x000000u,    // lists the node above these
                     0xFFFFFEu, 0xFFFFFFu, 0xFFFFFEu,    // lists its twin, at the front
                     0x808080u}) {                       // a fifth leaf: one merge
    tree.addColor(c);
  }
  EXPECT_EQ(tree.leafCount(), 4);
  EXPECT_EQ(tree.getPaletteIndex(0xFFFFFE), tree.getPaletteIndex(0xFFFFFF));
  EXPECT_NE(tree.getPaletteIndex(0x000000), tree.getPaletteIndex(0x000001));

  // One more pixel on the node listed last: now the other one has fewer.
  ColorOctree other(4, 0);
  for (uint32_t c : {0x000001u, 0x000000u, 0x000001u, 0xFFFFFEu, 0xFFFFFFu, 0xFFFFFEu,
                     0xFFFFFFu, 0x808080u}) {
    other.addColor(c);
  }
  EXPECT_EQ(other.getPaletteIndex(0x000000), other.getPaletteIndex(0x000001));
  EXPECT_NE(other.getPaletteIndex(0xFFFFFE), other.getPaletteIndex(0xFFFFFF));
  int32_t count = 0;
  const uint32_t* palette = other.buildPalette(count);
  EXPECT_EQ(count, 4);
  // Blue: (0 + 2 x 1 + 3 / 2) / 3 = 1.
  EXPECT_EQ(palette[other.getPaletteIndex(0x000000)], 0x000001u);
}

TEST(ColorOctree, UnlistedBranchesFoldBeforeTheRoot) {
  // No colour passes through a node into an existing child here, so no node
  // is listed for merging; the deepest branch point folds: 0 and 4 part at
  // level 5, 8 leaves them at level 4, 200 at the root.
  ColorOctree ramp(2, 0);
  for (uint32_t v : {0u, 4u, 8u}) ramp.addColor(grey(v));
  EXPECT_EQ(ramp.leafCount(), 2);
  EXPECT_EQ(ramp.leafLevel(), 6);
  EXPECT_EQ(ramp.getPaletteIndex(grey(0)), ramp.getPaletteIndex(grey(4)));
  EXPECT_NE(ramp.getPaletteIndex(grey(0)), ramp.getPaletteIndex(grey(8)));
  ramp.addColor(grey(200));
  int32_t n = 0;
  const uint32_t* entries = ramp.buildPalette(n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(entries[0], grey(4));
  EXPECT_EQ(entries[1], grey(200));
}

TEST(ColorOctree, RootBranchesJoinTheNearestColourInsteadOfTheRoot) {
  // Three colours in three branches of the root, two allowed: the branch
  // with the fewest pixels joins the one whose colour is nearest, and the
  // tree keeps two colours, also for colours that come later.
  ColorOctree tree(2, 0);
  tree.addColor(0xFF0000, 5);
  tree.addColor(0x00FF00, 3);
  tree.addColor(0x00C0FF, 1);  // nearer green than red
  EXPECT_EQ(tree.leafCount(), 2);
  int32_t count = 0;
  const uint32_t* palette = tree.buildPalette(count);
  ASSERT_EQ(count, 2);
  const int32_t red = tree.getPaletteIndex(0xFF0000);
  const int32_t green = tree.getPaletteIndex(0x00FF00);
  EXPECT_NE(red, green);
  EXPECT_EQ(tree.getPaletteIndex(0x00C0FF), green);
  EXPECT_EQ(palette[red], 0xFF0000u);
  // (3 x 255 + 192 + 2) / 4 = 239, (255 + 2) / 4 = 64.
  EXPECT_EQ(palette[green], 0x00EF40u);
  int32_t r = 0x10, g = 0xD0, b = 0xF0;
  EXPECT_EQ(tree.findNearestColor(r, g, b), green);

  // Blue, many pixels: now green and cyan (4 pixels) are the fewest and
  // blue is nearer to them than red.
  tree.addColor(0x0000FF, 10);
  palette = tree.buildPalette(count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(tree.getPaletteIndex(0x00FF00), tree.getPaletteIndex(0x0000FF));
  EXPECT_EQ(palette[tree.getPaletteIndex(0xFF0000)], 0xFF0000u);
  // 14 pixels: green (957 + 7) / 14 = 68, blue (255 + 2550 + 7) / 14 = 200.
  EXPECT_EQ(palette[tree.getPaletteIndex(0x00C0FF)], 0x0044C8u);
}

TEST(ColorOctree, OneColourFoldsTheRoot) {
  ColorOctree tree(1, 0);
  for (uint32_t c : {0x102030u, 0xF0E0D0u, 0x102030u, 0x000000u}) tree.addColor(c);
  int32_t count = 0;
  const uint32_t* palette = tree.buildPalette(count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(palette[0], 0x44484Cu);  // red (272 + 2) / 4 = 68, and so on
  EXPECT_EQ(tree.getPaletteIndex(0xF0E0D0), 0);
}

TEST(ColorOctree, RepeatedInsertionEqualsSingleInsertions) {
  std::mt19937 rng(11);
  std::vector<std::pair<uint32_t, uint64_t>> runs;
  for (int i = 0; i < 2000; ++i) {
    // Few bright colours in long runs, many dark ones in short runs.
    const uint32_t c = (i % 5 == 0) ? (rng() & 0xFFFFFF) : (rng() & 0x3F3F3F);
    runs.emplace_back(c, 1 + rng() % 9);
  }
  ColorOctree single(64, 0), batched(64, 0);
  for (const auto& [c, k] : runs) {
    for (uint64_t j = 0; j < k; ++j) single.addColor(c);
    batched.addColor(c, k);
  }
  int32_t n1 = 0, n2 = 0;
  const uint32_t* p1 = single.buildPalette(n1);
  const uint32_t* p2 = batched.buildPalette(n2);
  ASSERT_EQ(n1, n2);
  for (int32_t i = 0; i < n1; ++i) EXPECT_EQ(p1[i], p2[i]) << i;
  for (const auto& run : runs)
    EXPECT_EQ(single.getPaletteIndex(run.first), batched.getPaletteIndex(run.first));
}

TEST(ColorOctree, NearestColourStaysInsideTheBranchAndOverwritesTheChannels) {
  ColorOctree tree(256, 0);
  tree.addColor(0x102030);
  tree.addColor(0xF0E0D0);
  int32_t count = 0;
  tree.buildPalette(count);
  int32_t r = 0x11, g = 0x22, b = 0x2F;
  const int32_t i = tree.findNearestColor(r, g, b);
  EXPECT_EQ(i, tree.getPaletteIndex(0x102030));
  EXPECT_EQ((r << 16) | (g << 8) | b, 0x102030);
  r = 250, g = 200, b = 300;  // out-of-range channels are clamped
  EXPECT_EQ(tree.findNearestColor(r, g, b), tree.getPaletteIndex(0xF0E0D0));
  EXPECT_EQ((r << 16) | (g << 8) | b, 0xF0E0D0);
}

// --- dithering --------------------------------------------------------------------

TEST(Dithering, NoDitherThresholdsAGradient) {
  OctreeQuantizer q = blackAndWhite();
  std::vector<uint32_t> pixels;
  for (uint32_t v = 0; v < 256; ++v) pixels.push_back(grey(v));
  std::vector<uint8_t> indices(pixels.size());
  uint32_t palette[256];
  ASSERT_EQ(mapToPalette(PixelView{pixels.data(), 256, 1}, kNoTransparentColor, 0, q, palette,
                         indices.data(), -1),
            2);
  for (uint32_t v = 0; v < 256; ++v) EXPECT_EQ(indices[v], v < 128 ? 0 : 1) << v;
}

TEST(Dithering, OrderedPatternFollowsTheMatrix) {
  // Black and white palette: a pixel turns white when grey + offset >= 128.
  struct Case {
    uint32_t level;
    const char* pattern;  // 4 rows of 4, '#' white
  };
  const Case cases[] = {
      {128, "#.#..#.##.#..#.#"},  // every offset >= 0
      {105, "#..............."},  // only +23 at column 0, row 0
      {150, "############.###"},  // all but -23 at column 0, row 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const std::vector<uint8_t> indices = mapGrey(c.level, 8, 8, 1);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(indices[static_cast<size_t>(y * 8 + x)], c.pattern[(y % 4) * 4 + x % 4] == '#')
            << x << "," << y;
  }
}

TEST(Dithering, FloydSteinbergKeepsTheMeanOfAGradient) {
  // Error diffusion keeps the average level of each band of a gradient.
  const int w = 128, h = 64;
  OctreeQuantizer q = blackAndWhite();
  std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y * w + x)] = grey(static_cast<uint32_t>(x * 2));
  std::vector<uint8_t> indices(pixels.size());
  uint32_t palette[256];
  ASSERT_EQ(mapToPalette(PixelView{pixels.data(), w, h}, kNoTransparentColor, 2, q, palette,
                         indices.data(), -1),
            2);
  for (int band = 0; band < w; band += 16) {
    double white = 0, level = 0;
    for (int y = 0; y < h; ++y)
      for (int x = band; x < band + 16; ++x) {
        white += indices[static_cast<size_t>(y * w + x)];
        level += x * 2;
      }
    EXPECT_NEAR(white / (16 * h), level / (16 * h) / 255.0, 0.03) << "band " << band;
  }
  // Not a plain threshold: the darkest band that is not black has whites.
  int whites = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 16; x < 32; ++x) whites += indices[static_cast<size_t>(y * w + x)];
  EXPECT_GT(whites, 0);
}

TEST(Dithering, FloydSteinbergOnOneColumnSpreadsOnlyDownwards) {
  // Grey 100 in one column: 5/16 of each error reaches the next pixel,
  // rounded with an arithmetic shift: 100 B, 131 W, 61 B, 119 B, 137 W, 63 B.
  const std::vector<uint8_t> indices = mapGrey(100, 1, 6, 2);
  const std::vector<uint8_t> expected = {0, 1, 0, 0, 1, 0};
  EXPECT_EQ(indices, expected);
}

TEST(Dithering, FloydSteinbergWeightsAndRounding) {
  // Greys around the black and white threshold of 128, worked out from the rule: each
  // of the four weights and the rounding (k e + 8) >> 4 shows in the result.
  const uint32_t levels[12] = {90, 110, 100, 110, 140, 110, 90, 120, 110, 100, 110, 110};
  OctreeQuantizer q = blackAndWhite();
  std::vector<uint32_t> pixels;
  for (uint32_t v : levels) pixels.push_back(grey(v));
  std::vector<uint8_t> indices(pixels.size());
  uint32_t palette[256];
  ASSERT_EQ(mapToPalette(PixelView{pixels.data(), 4, 3}, kNoTransparentColor, 2, q, palette,
                         indices.data(), -1),
            2);
  const std::vector<uint8_t> expected = {0, 1, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1};
  EXPECT_EQ(indices, expected);
}

TEST(Dithering, TransparentColourNeitherTakesNorSpreadsError) {
  // A transparent pixel in the middle of a row of grey 100: it keeps index 0,
  // and the pixel behind it sees no error from it.
  OctreeQuantizer q(255, 1);
  q.tree().addColor(kBlack);
  q.tree().addColor(kWhite);
  const uint32_t t = 0x00FF00;
  std::vector<uint32_t> pixels = {grey(100), t, grey(100), grey(100)};
  std::vector<uint8_t> indices(pixels.size());
  uint32_t palette[256];
  ASSERT_EQ(mapToPalette(PixelView{pixels.data(), 4, 1}, t, 2, q, palette, indices.data(), 0), 3);
  EXPECT_EQ(palette[0], t);
  // 100 -> black (error 100, 7/16 = 44 goes to the transparent pixel and is
  // dropped there); 100 -> black (error 100); 100 + 44 = 144 -> white.
  const std::vector<uint8_t> expected = {1, 0, 1, 2};
  EXPECT_EQ(indices, expected);
}

// --- reduceColors -------------------------------------------------------------------

TEST(ReduceColors, LimitsTheColoursAndMakesThePixelsOpaque) {
  std::mt19937 rng(3);
  const int w = 64, h = 32;
  for (int n : {1, 2, 8, 1000}) {
    SCOPED_TRACE(n);
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
    for (uint32_t& p : pixels) p = rng() & 0x7FFFFFFF;
    const int32_t count = reduceColors(pixels.data(), w, h, n, false, 0);
    const int limit = n < 2 ? 2 : n > 256 ? 256 : n;
    EXPECT_LE(count, limit);
    std::set<uint32_t> distinct;
    for (uint32_t p : pixels) {
      EXPECT_EQ(p >> 24, 0u);
      distinct.insert(p);
    }
    EXPECT_LE(distinct.size(), static_cast<size_t>(count));
    if (n == 1000) {
      EXPECT_GT(distinct.size(), 100u);
    }
  }
}

// Images a user reduces: a grey ramp, a chart (white, grey grid lines, four
// series colours whose bar edges are blended into the background) and a
// colour field of thousands of colours.
struct TestImage {
  const char* name;
  int32_t width, height;
  std::vector<uint32_t> pixels;
};

uint32_t blend(uint32_t over, uint32_t under, uint32_t coverage /* of 8 */) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t a = (over >> shift) & 0xFF, b = (under >> shift) & 0xFF;
    out |= ((a * coverage + b * (8 - coverage) + 4) / 8) << shift;
  }
  return out;
}

std::vector<TestImage> testImages() {
  std::vector<TestImage> images;
  TestImage ramp{"grey ramp", 256, 4, {}};
  for (int y = 0; y < 4; ++y)
    for (uint32_t v = 0; v < 256; ++v) ramp.pixels.push_back(grey(v));
  images.push_back(ramp);

  TestImage chart{"chart", 120, 48, {}};
  const uint32_t series[4] = {0x1F77B4, 0xFF7F0E, 0x2CA02C, 0xD62728};
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 120; ++x) {
      uint32_t p = y % 12 == 0 ? 0xC0C0C0 : kWhite;
      // Bar columns 0 to 22 of every 30: coverage 1/8 ... 7/8 up the left
      // edge, full in the middle, 7/8 ... 1/8 down the right edge.
      const int bar = x / 30, u = x % 30;
      const int coverage = std::min({u + 1, 8, 23 - u});
      if (y >= 8 + 8 * bar && coverage > 0)
        p = blend(series[bar], p, static_cast<uint32_t>(coverage));
      chart.pixels.push_back(p);
    }
  images.push_back(chart);

  TestImage field{"colour field", 128, 128, {}};
  for (uint32_t y = 0; y < 128; ++y)
    for (uint32_t x = 0; x < 128; ++x)
      field.pixels.push_back((x * 2) << 16 | (y * 2) << 8 | (x + y));
  images.push_back(field);
  return images;
}

TEST(ReduceColors, GivesCloseToTheColoursAskedWithMeanColours) {
  for (const TestImage& image : testImages()) {
    const std::set<uint32_t> input(image.pixels.begin(), image.pixels.end());
    for (int n : {2, 3, 4, 8, 16, 256}) {
      SCOPED_TRACE(std::string(image.name) + ", " + std::to_string(n) + " colours");
      std::vector<uint32_t> pixels = image.pixels;
      const int32_t count = reduceColors(pixels.data(), image.width, image.height, n, false, 0);
      EXPECT_LE(count, n);
      if (input.size() <= static_cast<size_t>(n)) {
        EXPECT_EQ(count, static_cast<int32_t>(input.size()));
        EXPECT_EQ(pixels, image.pixels);  // nothing to merge: exact
        continue;
      }
      // An octree merge can take a few more colours than needed, never most.
      EXPECT_GE(count, std::max(2, n - n / 4));
      // Each colour is the rounded mean of the pixels it replaced, and every
      // palette entry is used.
      std::map<uint32_t, std::array<uint64_t, 4>> merged;
      for (size_t i = 0; i < pixels.size(); ++i) {
        std::array<uint64_t, 4>& m = merged[pixels[i]];
        const uint32_t c = image.pixels[i];
        m[0] += 1;
        m[1] += c >> 16;
        m[2] += (c >> 8) & 0xFF;
        m[3] += c & 0xFF;
      }
      EXPECT_EQ(merged.size(), static_cast<size_t>(count));
      for (const auto& [colour, m] : merged) {
        const uint64_t half = m[0] / 2;
        const uint64_t mean = ((m[1] + half) / m[0]) << 16 | ((m[2] + half) / m[0]) << 8 |
                              ((m[3] + half) / m[0]);
        EXPECT_EQ(colour, mean) << std::hex << colour;
      }
    }
  }
}

TEST(ReduceColors, TwoColoursOfABlackToWhiteRampAreItsDarkAndLightHalves) {
  std::vector<uint32_t> pixels;
  for (uint32_t v = 0; v < 256; ++v) pixels.push_back(grey(v));
  for (bool greyscale : {false, true}) {
    std::vector<uint32_t> p = pixels;
    ASSERT_EQ(reduceColors(p.data(), 256, 1, 2, greyscale, 0), 2);
    for (uint32_t v = 0; v < 256; ++v) EXPECT_EQ(p[v], v < 128 ? grey(64) : grey(192)) << v;
  }
}

TEST(ReduceColors, NoMoreColoursThanAskedComeThroughExactly) {
  for (int n : {2, 3, 4, 8, 16, 256}) {
    SCOPED_TRACE(n);
    // Neighbouring greys share all but the last levels of their path, the
    // other colours are spread over the cube.
    std::vector<uint32_t> greys;
    for (int i = 0; i < n; ++i) greys.push_back(grey(static_cast<uint32_t>(255 - i)));
    for (const std::vector<uint32_t>& colours : {greys, distinctColors(n)}) {
      for (int fewer : {0, 1}) {
        const size_t used = colours.size() - static_cast<size_t>(fewer);
        std::vector<uint32_t> pixels;
        for (size_t i = 0; i < 512; ++i) pixels.push_back(colours[i * 11 % used]);
        const std::vector<uint32_t> before = pixels;
        EXPECT_EQ(reduceColors(pixels.data(), 32, 16, n, false, 0), static_cast<int32_t>(used));
        EXPECT_EQ(pixels, before);
      }
    }
  }
}

TEST(ReduceColors, GreyscaleAveragesTheChannels) {
  std::vector<uint32_t> pixels = {0x00FF0000, 0x80FF0000, 0x00FF0000, 0x00102030};
  EXPECT_EQ(reduceColors(pixels.data(), 2, 2, 16, true, 0), 2);
  const std::vector<uint32_t> expected = {0x555555, 0x555555, 0x555555, 0x202020};
  EXPECT_EQ(pixels, expected);
}

TEST(ReduceColors, FewColoursStayWithOrderedDither) {
  // Offsets of at most 23 never carry black or white into the other's
  // branch of the tree: a black and white image stays as it is.
  std::vector<uint32_t> pixels;
  for (int i = 0; i < 64; ++i) pixels.push_back((i * 7) % 3 ? kWhite : kBlack);
  const std::vector<uint32_t> before = pixels;
  EXPECT_EQ(reduceColors(pixels.data(), 8, 8, 4, false, 1), 2);
  EXPECT_EQ(pixels, before);
}


TEST(ReduceColors, CanvasOperationUsesItsDitherMethod) {
  // A grey ramp reduced to a few colours: without dither each column keeps
  // one colour, with the ordered dither the columns beside the step at 128
  // mix the colours on both sides of it.
  for (int dither : {0, 1}) {
    SCOPED_TRACE(dither);
    DrawBMPImpl canvas(nullptr, nullptr);
    canvas.setSize(64, 8, 0x00000000);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 64; ++x) canvas.pixels[size_t(y * 64 + x)] = grey(uint32_t(x * 4));
    canvas.setDitherMethod(dither);
    const int32_t n = canvas.reduceColors(4, false);
    EXPECT_LE(n, 4);
    std::set<uint32_t> left, right;
    for (int y = 0; y < 8; ++y) {
      left.insert(canvas.pixels[size_t(y * 64 + 30)]);
      right.insert(canvas.pixels[size_t(y * 64 + 33)]);
    }
    EXPECT_EQ(left.size(), dither ? 2u : 1u);
    EXPECT_EQ(right.size(), dither ? 2u : 1u);
  }
}

}  // namespace
}  // namespace zd
