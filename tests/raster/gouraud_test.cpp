#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/compositing.h"
#include "raster/draw_bmp_impl.h"

namespace zd {
namespace {

constexpr uint32_t kNone = 0xFF000000u;

std::unique_ptr<DrawBMPImpl> makeCanvas(int32_t w, int32_t h, bool aa = true, uint32_t bg = kNone) {
  auto canvas = std::make_unique<DrawBMPImpl>(nullptr, nullptr);
  canvas->setSize(w, h, bg);
  canvas->setAntiAlias(aa, 2);
  return canvas;
}

// The stored value, marker or colour, without settling anything.
uint32_t raw(DrawBMPImpl& c, int32_t x, int32_t y) { return c.row(y)[x]; }

void triangle(DrawBMPImpl& c, double x0, double y0, double x1, double y1, double x2, double y2,
              uint32_t color, double k0 = 1, double k1 = 1, double k2 = 1) {
  c.gouraudShadedTriangle(x0, y0, k0, x1, y1, k1, x2, y2, k2, color);
}

// A square split along its diagonal: the two halves share the diagonal's
// partly covered pixels.
void splitSquare(DrawBMPImpl& c, uint32_t first, uint32_t second) {
  triangle(c, 10, 10, 50, 10, 50, 50, first);
  triangle(c, 10, 10, 50, 50, 10, 50, second);
}

TEST(Gouraud, TrianglesOfOneColourSharingAnEdgeLeaveNoSeam) {
  auto canvas = makeCanvas(60, 60, true, 0x00FFFFFFu);
  splitSquare(*canvas, 0x00204080u, 0x00204080u);
  for (int32_t y = 11; y <= 49; ++y) {
    for (int32_t x = 11; x <= 49; ++x) {
      EXPECT_EQ(raw(*canvas, x, y), 0x00204080u) << x << "," << y;
    }
  }
  // The square's own border waits, half covered, for a neighbour.
  EXPECT_TRUE(isSuperPixel(raw(*canvas, 10, 30)));
  canvas->commitSuperPixels();
  EXPECT_FALSE(isSuperPixel(raw(*canvas, 10, 30)));
  EXPECT_FALSE(canvas->hasPendingSuperPixels());
}

TEST(Gouraud, SharedEdgePixelsMixCloseColoursAndWaitForFarOnes) {
  // Within 10 per channel: the diagonal settles at once to the weighted mix.
  auto close = makeCanvas(60, 60, true, 0x00FFFFFFu);
  splitSquare(*close, 0x00646464u, 0x006E6E6Eu);
  for (int32_t i = 12; i <= 48; ++i) {
    const uint32_t p = raw(*close, i, i);
    ASSERT_FALSE(isSuperPixel(p)) << i;
    EXPECT_EQ(p >> 24, 0u);
    EXPECT_GE(p & 0xFF, 0x64u);
    EXPECT_LE(p & 0xFF, 0x6Eu);
    EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
  }
  // Black beside white: the diagonal keeps its records until the commit.
  auto far = makeCanvas(60, 60, true, 0x00FFFFFFu);
  splitSquare(*far, 0x00000000u, 0x00FFFFFFu);
  for (int32_t i = 12; i <= 48; ++i) ASSERT_TRUE(isSuperPixel(raw(*far, i, i))) << i;
  far->commitSuperPixels();
  for (int32_t i = 12; i <= 48; ++i) {
    const uint32_t p = raw(*far, i, i);
    EXPECT_GT(p & 0xFF, 0x20u) << i;
    EXPECT_LT(p & 0xFF, 0xE0u) << i;
  }
  EXPECT_EQ(raw(*far, 40, 20), 0x00000000u);
  EXPECT_EQ(raw(*far, 20, 40), 0x00FFFFFFu);
}

// The brightness factor at each vertex applies there exactly: factors 1, 1
// and 2 keep the colour at two vertices and move it halfway to white at the
// third. The vertex pixels are partly covered, so their colour is the record's
// covering colour.
TEST(Gouraud, VertexFactorsGiveTheVertexColours) {
  const uint32_t color = 0x00204080u;
  auto canvas = makeCanvas(100, 100);
  triangle(*canvas, 10, 10, 90, 10, 10, 90, color, 1, 1, 2);
  // Factor 2048: k = (1024 + 262144) / 2048 = 128; red and blue
  // 255 - ((255 - c) x 128 >> 8), green (65280 - (255 - g) x 128) >> 8.
  const uint32_t red = 255 - ((255 - 0x20) * 128 >> 8);
  const uint32_t green = (65280 - (255 - 0x40) * 128) >> 8;
  const uint32_t blue = 255 - ((255 - 0x80) * 128 >> 8);
  const uint32_t whiter = red << 16 | green << 8 | blue;
  struct Vertex {
    int32_t x, y;
    uint32_t expected;
  };
  for (const Vertex& v : {Vertex{10, 10, color}, Vertex{90, 10, color}, Vertex{10, 90, whiter}}) {
    const uint32_t marker = raw(*canvas, v.x, v.y);
    ASSERT_TRUE(isSuperPixel(marker)) << v.x << "," << v.y;
    const uint32_t* record = canvas->superPixelRecord(marker);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(marker & kSampledMarkerBit, 0u);
    EXPECT_EQ(record[1], v.expected) << std::hex << record[1];
    EXPECT_EQ(record[0], kNone);  // what was under it
  }
  // Halfway down, the factor is 1.5 (1536 in 1024ths).
  EXPECT_EQ(raw(*canvas, 20, 50), detail::scaleColorBrightness(color, 1536));
  EXPECT_NE(raw(*canvas, 20, 49), raw(*canvas, 20, 50));  // 12.8 per row
}

TEST(Gouraud, AliasedTrianglesFillRowsBelowTheBottomVertex) {
  auto canvas = makeCanvas(20, 20, false);
  triangle(*canvas, 0, 0, 10, 0, 0, 10, 0x00112233u);
  for (int32_t y = 0; y < 20; ++y) {
    for (int32_t x = 0; x < 20; ++x) {
      const bool inside = y <= 9 && x < 10 - y;
      EXPECT_EQ(raw(*canvas, x, y), inside ? 0x00112233u : kNone) << x << "," << y;
    }
  }
}

TEST(Gouraud, DegenerateTrianglesAreDropped) {
  struct Case {
    bool aa;
    double height;  // of the triangle (0, 10), (40, 10), (0, 10 + height)
    bool drawn;
  };
  // Twice the area is 40 x height; the thresholds are 1e-7 and 0.01.
  const Case cases[] = {
      {true, 5e-10, false}, {false, 0.0002, false}, {false, 0.0003, true}, {true, 5, true}};
  for (const Case& c : cases) {
    auto canvas = makeCanvas(50, 20, c.aa);
    triangle(*canvas, 0, 10, 40, 10, 0, 10 + c.height, 0x00112233u);
    const bool any = canvas->pixels != std::vector<uint32_t>(1000, kNone);
    EXPECT_EQ(any, c.drawn) << c.height << (c.aa ? " aa" : "");
  }
}

TEST(Gouraud, ExactPolygonsAreFansOfTriangles) {
  const double x[4] = {10, 50, 45, 12};
  const double y[4] = {10, 14, 48, 40};
  auto fan = makeCanvas(60, 60);
  fan->exactPolygon(DoubleArray(4, x), DoubleArray(4, y), 0x00336699u);
  auto twice = makeCanvas(60, 60);
  triangle(*twice, x[0], y[0], x[1], y[1], x[2], y[2], 0x00336699u);
  triangle(*twice, x[0], y[0], x[2], y[2], x[3], y[3], 0x00336699u);
  fan->commitSuperPixels();
  twice->commitSuperPixels();
  EXPECT_EQ(fan->pixels, twice->pixels);
  EXPECT_EQ(raw(*fan, 30, 30), 0x00336699u);

  // Two points draw nothing; more x than y values reads only what both hold.
  auto none = makeCanvas(60, 60);
  none->exactPolygon(DoubleArray(2, x), DoubleArray(2, y), 0x00336699u);
  EXPECT_EQ(none->pixels, std::vector<uint32_t>(3600, kNone));
  auto shorter = makeCanvas(60, 60);
  shorter->exactPolygon(DoubleArray(4, x), DoubleArray(3, y), 0x00336699u);
  auto three = makeCanvas(60, 60);
  triangle(*three, x[0], y[0], x[1], y[1], x[2], y[2], 0x00336699u);
  EXPECT_EQ(shorter->pixels, three->pixels);
}

TEST(Gouraud, TranslucentTrianglesCompositeOverTheCanvas) {
  auto canvas = makeCanvas(60, 60, true, 0x000000FFu);
  splitSquare(*canvas, 0x80FF0000u, 0x80FF0000u);
  EXPECT_EQ(raw(*canvas, 40, 20), blendOver(0x80FF0000u, 0x000000FFu));
  EXPECT_EQ(raw(*canvas, 20, 40), blendOver(0x80FF0000u, 0x000000FFu));
  canvas->commitSuperPixels();
  // The diagonal, covered once by each half, ends as a single layer.
  const uint32_t diagonal = raw(*canvas, 30, 30);
  EXPECT_EQ(diagonal, blendOver(0x80FF0000u, 0x000000FFu));
}

TEST(Gouraud, HostileVerticesNeitherCrashNorLoseTheCanvas) {
  for (const bool aa : {true, false}) {
    auto canvas = makeCanvas(40, 40, aa);
    const double nan = std::nan("");
    triangle(*canvas, nan, 0, 10, 10, 0, 10, 0x00112233u);
    triangle(*canvas, 0, 0, INFINITY, 10, 0, 10, 0x00112233u);
    triangle(*canvas, 0, 0, 10, 10, 0, 10, 0x00112233u, 1, nan, 1);
    EXPECT_EQ(canvas->pixels, std::vector<uint32_t>(1600, kNone));
    // Vertices far beyond the canvas: the canvas lies inside the triangle.
    triangle(*canvas, -1.7e308, -1.7e308, 1.7e308, -1.7e308, 0, 1.7e308, 0x00445566u, 1e300, -1e300,
             3);
    triangle(*canvas, -1e12, -1e12, 1e12, -1e12, 0, 1e12, 0x00112233u);
    canvas->commitSuperPixels();
    EXPECT_EQ(raw(*canvas, 0, 0), 0x00112233u) << aa;
    EXPECT_EQ(raw(*canvas, 39, 39), 0x00112233u) << aa;
  }
}

}  // namespace
}  // namespace zd
