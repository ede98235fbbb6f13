#include "raster/aa_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/stream.h"
#include "raster/draw_bmp_impl.h"
#include "raster/png_writer.h"

namespace zd {
namespace {

constexpr uint32_t kNone = 0xFF000000u;
constexpr uint32_t kBlack = 0x00000000u;

std::unique_ptr<DrawBMPImpl> makeCanvas(int32_t w, int32_t h, uint32_t bg = kNone) {
  auto canvas = std::make_unique<DrawBMPImpl>(nullptr, nullptr);
  canvas->setSize(w, h, bg);
  return canvas;
}

uint32_t at(DrawBMPImpl& c, int32_t x, int32_t y) { return c.row(y)[x]; }
uint32_t transparency(uint32_t p) { return p >> 24; }
// The transparency a ramp pixel of an opaque colour gets at q sixteenths.
uint32_t sixteenths(int q) { return 255u - static_cast<uint32_t>(q) * 255u / 16u; }

void addRect(DrawBMP::BMPShape& s, double x0, double y0, double x1, double y1, bool exact,
             uint32_t edge = kNone) {
  s.addLineEdge(x0, y0, x1, y0, edge, exact);
  s.addLineEdge(x1, y0, x1, y1, edge, exact);
  s.addLineEdge(x1, y1, x0, y1, edge, exact);
  s.addLineEdge(x0, y1, x0, y0, edge, exact);
}

// --- the rectangle the geometry fixes ---------------------------------------------

// A translucent plain colour over a row of every kind of pixel (opaque,
// translucent, fully transparent) composites inside the run exactly as the
// canvas's pixel blend does.
TEST(AAShape, TranslucentRunsBlendAsThePixelOperation) {
  const uint32_t under[] = {0x00FFFFFFu, 0x00000080u, 0x40102030u, 0xC0A0B0C0u, kNone, 0xFF123456u};
  for (const uint32_t color : {0x7FFFFFFFu, 0x20FF0000u, 0xFE00FF00u, 0xFF445566u}) {
    auto canvas = makeCanvas(40, 3);
    for (int32_t x = 0; x < 40; ++x) canvas->row(1)[x] = under[x % 6];
    std::vector<uint32_t> expected(40);
    for (int32_t x = 0; x < 40; ++x) expected[static_cast<size_t>(x)] = canvas->blendPixel(under[x % 6], color, x, 1);
    DrawBMP::BMPShape& s = *canvas->shape;
    s.clearShape();
    addRect(s, 0, 0, 39, 3, true);
    s.drawShape(canvas.get(), color, false, true);
    for (int32_t x = 2; x < 38; ++x) EXPECT_EQ(at(*canvas, x, 1), expected[static_cast<size_t>(x)]) << std::hex << color << " " << x;
  }
}


TEST(AAShape, RectangleEdgesGetHalfCoverageAndTheInsideIsSolid) {
  auto canvas = makeCanvas(40, 30);
  ASSERT_NE(canvas->shape, nullptr);
  DrawBMP::BMPShape& s = *canvas->shape;
  s.clearShape();
  addRect(s, 10, 10, 20, 15, false);
  s.drawShape(canvas.get(), 0x00336699u, false, true);
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      const uint32_t p = at(*canvas, x, y);
      if (y < 10 || y > 14 || x < 10 || x > 20) {
        EXPECT_EQ(p, kNone) << x << "," << y;
      } else if (x == 10 || x == 20) {
        EXPECT_EQ(p, sixteenths(8) << 24 | 0x336699u) << x << "," << y;
      } else {
        EXPECT_EQ(p, 0x00336699u) << x << "," << y;
      }
    }
  }
}

TEST(AAShape, InsetRectangleKeepsHalfAPixelInsideTheEdges) {
  auto canvas = makeCanvas(40, 30);
  DrawBMP::BMPShape& s = *canvas->shape;
  s.clearShape();
  addRect(s, 10, 10, 20, 15, false);
  s.drawShape(canvas.get(), 0x00336699u, true, true);
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      const bool inside = y >= 11 && y <= 14 && x >= 11 && x <= 19;
      EXPECT_EQ(at(*canvas, x, y), inside ? 0x00336699u : kNone) << x << "," << y;
    }
  }
}

// The active-edge strategy (21 edges and more) starts at the top row even
// with inset; the per-row one skips it.
TEST(AAShape, InsetTopRowDependsOnTheEdgeStrategy) {
  for (const int topPieces : {17, 22}) {
    auto canvas = makeCanvas(40, 30);
    AAShape s;
    for (int i = 0; i < topPieces; ++i) {
      const double a = 10 + 20.0 * i / topPieces, b = 10 + 20.0 * (i + 1) / topPieces;
      s.addLineEdge(a, 10, b, 10, kNone, true);
    }
    s.addLineEdge(30, 10, 30, 20, kNone, true);
    s.addLineEdge(30, 20, 10, 20, kNone, true);
    s.addLineEdge(10, 20, 10, 10, kNone, true);
    s.drawShape(canvas.get(), kBlack, true, true);
    const bool active = s.edgeCount() >= kActiveEdgeThreshold;
    EXPECT_EQ(active, topPieces == 22);
    EXPECT_EQ(at(*canvas, 20, 10), active ? kBlack : kNone) << s.edgeCount() << " edges";
    EXPECT_EQ(at(*canvas, 20, 11), kBlack);
  }
}

// --- edges ---------------------------------------------------------------------------

TEST(AAShape, LineEdgesSnapUnlessExact) {
  const AALineEdge snapped(3.0004, 0, 9.9995, 10, kNone, false);
  EXPECT_EQ(snapped.getMinY(), 0.0);
  EXPECT_EQ(snapped.getMaxY(), 10.0);
  EXPECT_EQ(snapped.crossingAt(5).x, 6.5);
  EXPECT_EQ(snapped.crossingAt(5).lo, 3.0);
  EXPECT_EQ(snapped.crossingAt(5).hi, 10.0);
  EXPECT_DOUBLE_EQ(snapped.crossingAt(5).f, 1.0 / std::sqrt(0.49 + 1.0));

  const AALineEdge exact(3.0004, 0, 9.9995, 10, kNone, true);
  EXPECT_NEAR(exact.crossingAt(5).x, (3.0004 + 9.9995) / 2, 1e-12);
  EXPECT_EQ(exact.crossingAt(5).lo, 3.0004);

  // Ends 0.0008 apart in y make a horizontal edge, which crosses no row.
  const AALineEdge flat(0, 5, 10, 5.0008, kNone, false);
  const AALineEdge slanted(0, 5, 10, 5.0008, kNone, true);
  EXPECT_FALSE(flat.crossesRow(5));
  EXPECT_TRUE(slanted.crossesRow(5));
  // The lower end's row is not crossed.
  EXPECT_TRUE(snapped.crossesRow(0));
  EXPECT_FALSE(snapped.crossesRow(10));
}

// A slanted sliver (two parallel edges at 45 degrees, the second `offset`
// to the right) gives a pixel both of its crossings lie in the difference of
// the two coverages.
TEST(AAShape, SliverNarrowerThanAPixelGetsTheDifferenceOfCoverages) {
  struct Case {
    double offset;
    int at10, at11;  // sixteenths in row 5; 0: untouched
  };
  const Case cases[] = {{0.3, 3, 0}, {0.6, 7, 3}, {0.0, 0, 0}};
  for (const Case& c : cases) {
    auto canvas = makeCanvas(30, 12);
    AAShape s;
    s.addLineEdge(5, 0, 15, 10, kNone, true);
    s.addLineEdge(15, 10, 15 + c.offset, 10, kNone, true);
    s.addLineEdge(15 + c.offset, 10, 5 + c.offset, 0, kNone, true);
    s.addLineEdge(5 + c.offset, 0, 5, 0, kNone, true);
    s.drawShape(canvas.get(), kBlack, false, true);
    const auto expect = [&](int32_t x, int q) {
      if (q == 0) {
        EXPECT_EQ(at(*canvas, x, 5), kNone) << c.offset << " at " << x;
      } else {
        EXPECT_EQ(at(*canvas, x, 5), sixteenths(q) << 24) << c.offset << " at " << x;
      }
    };
    expect(9, 0);
    expect(10, c.at10);
    expect(11, c.at11);
    expect(12, 0);
  }
}

TEST(AAShape, WithoutAntiAliasingRampPixelsAreFullFromHalfCoverage) {
  struct Case {
    double left;
    bool aa;
    uint32_t at10;
  };
  const Case cases[] = {
      {10.0, false, 0x00102030u},                     // coverage 0.5
      {10.4, false, kNone},                           // coverage 0.1
      {9.6, false, 0x00102030u},                      // inner run
      {10.0, true, sixteenths(8) << 24 | 0x102030u},  // half coverage
      // A vertical edge's ramp is bounded by its own x: between whole
      // columns it has no ramp pixel and stays crisp.
      {10.25, true, kNone},
      {9.75, true, 0x00102030u},
  };
  for (const Case& c : cases) {
    auto canvas = makeCanvas(30, 10);
    canvas->setAntiAlias(c.aa, 2);
    AAShape s;
    addRect(s, c.left, 2, 20, 8, true);
    s.drawShape(canvas.get(), 0x00102030u, false, true);
    EXPECT_EQ(at(*canvas, 10, 5), c.at10) << c.left << (c.aa ? " aa" : "");
    EXPECT_EQ(at(*canvas, 15, 5), 0x00102030u);
  }
}

TEST(AAShape, TranslucentAndDynamicFillsCompositeOverTheBackground) {
  auto canvas = makeCanvas(30, 10, 0x000000FFu);
  AAShape s;
  addRect(s, 5, 2, 25, 8, false);
  s.drawShape(canvas.get(), 0x80FF0000u, false, true);
  EXPECT_EQ(at(*canvas, 15, 5), blendOver(0x80FF0000u, 0x000000FFu));
  // A dynamic colour without a brush resolves to nothing.
  s.drawShape(canvas.get(), 0xFFFE0007u, false, true);
  EXPECT_EQ(at(*canvas, 15, 5), blendOver(0x80FF0000u, 0x000000FFu));
}

// --- arcs ------------------------------------------------------------------------------

TEST(AAShape, ArcsByAngleAreCutAtTheBottomAndTopPoints) {
  const double cx = 50, cy = 50, rx = 20, ry = 10;
  const auto pointAt = [&](double deg) {
    const double a = deg * std::numbers::pi / 180;
    return std::pair<double, double>{cx + rx * std::sin(a), cy - ry * std::cos(a)};
  };
  struct Case {
    double from, to;
    size_t pieces;
    double meetY;  // y where the first two pieces meet
  };
  const Case cases[] = {{90, 270, 2, 60}, {270, 90, 2, 40}, {170, 10, 3, 60}, {30, 60, 1, 0}};
  for (const Case& c : cases) {
    AAShape s;
    const auto [xs, ys] = pointAt(c.from);
    const auto [xe, ye] = pointAt(c.to);
    s.addArc2Edge(cx, cy, rx, ry, c.from, c.to, xs, ys, xe, ye, kNone, false);
    ASSERT_EQ(s.edgeCount(), c.pieces) << c.from << " to " << c.to;
    if (c.pieces < 2) continue;
    const AAEllipseEdge* first = s.arcAt(0);
    const AAEllipseEdge* second = s.arcAt(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const bool sharedTop = first->getMinY() == c.meetY && second->getMinY() == c.meetY;
    const bool sharedBottom = first->getMaxY() == c.meetY && second->getMaxY() == c.meetY;
    EXPECT_TRUE(sharedTop || sharedBottom) << c.from << " to " << c.to;
    EXPECT_NE(first->leftHalf(), second->leftHalf());
  }
  // 170 to 10 runs s -> bottom -> top -> e: left half in the middle.
  AAShape s;
  s.addArc2Edge(cx, cy, rx, ry, 170, 10, pointAt(170).first, pointAt(170).second, pointAt(10).first,
                pointAt(10).second, kNone, true);
  ASSERT_EQ(s.edgeCount(), 3u);
  const AAEllipseEdge* middle = s.arcAt(1);
  ASSERT_NE(middle, nullptr);
  EXPECT_TRUE(middle->leftHalf());
  EXPECT_EQ(middle->getMinY(), 40.0);
  EXPECT_EQ(middle->getMaxY(), 60.0);
  // From the bottom up, reversed: walks downward.
  EXPECT_FALSE(middle->upward());
}

// A disc filled from two half arcs is symmetric about both axes and covers
// its area.
TEST(AAShape, EllipseCoverageIsSymmetric) {
  struct Case {
    double rx, ry;
  };
  for (const Case& c : {Case{20, 20}, Case{30, 12.5}}) {
    auto canvas = makeCanvas(101, 101);
    AAShape s;
    const double cx = 50, cy = 50;
    s.addArc2Edge(cx, cy, c.rx, c.ry, 0, 180, cx, cy - c.ry, cx, cy + c.ry, kNone, false);
    s.addArc2Edge(cx, cy, c.rx, c.ry, 180, 360, cx, cy + c.ry, cx, cy - c.ry, kNone, false);
    s.drawShape(canvas.get(), kBlack, false, true);
    double area = 0;
    for (int32_t y = 0; y <= 100; ++y) {
      for (int32_t x = 0; x <= 100; ++x) {
        const uint32_t p = at(*canvas, x, y);
        EXPECT_EQ(p, at(*canvas, 100 - x, y)) << x << "," << y;
        EXPECT_EQ(p, at(*canvas, x, 100 - y)) << x << "," << y;
        if (p != kNone) area += (255.0 - transparency(p)) / 255.0;
      }
    }
    EXPECT_EQ(at(*canvas, 50, 50), kBlack);
    EXPECT_NEAR(area, std::numbers::pi * c.rx * c.ry, 0.01 * std::numbers::pi * c.rx * c.ry);
  }
}

// The canvas's path, reused from one shape to the next, fills and outlines
// a closed path of straight edges exactly as a polygon of its points: short
// and long paths (past the first block of edges and across later blocks),
// a long one drawn after a short one and a short one after a long one.
TEST(AAShape, StraightPathsDrawAsThePolygonOfTheirPoints) {
  auto shapeCanvas = makeCanvas(120, 120, 0x00FFFFFFu);
  auto polygonCanvas = makeCanvas(120, 120, 0x00FFFFFFu);
  DrawBMP::BMPShape& s = *shapeCanvas->shape;
  for (const int32_t n : {5, 40, 1200, 12, 700}) {
    std::vector<double> xs(static_cast<size_t>(n));
    std::vector<double> ys(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      // A star: alternate points on two circles, the inner one turned.
      const double t = 2 * std::numbers::pi * i / n;
      const double r = i % 2 == 0 ? 55.0 : 20.0 + (i % 7);
      xs[static_cast<size_t>(i)] = 60 + r * std::sin(t);
      ys[static_cast<size_t>(i)] = 60 - r * std::cos(t);
    }
    const uint32_t fill = n % 2 == 0 ? 0x80306090u : 0x00C04000u;
    const uint32_t edge = 0x60000000u;
    // The polygon's order: the closing edge first, then each point to the next.
    s.clearShape();
    s.addLineEdge(xs.back(), ys.back(), xs.front(), ys.front(), edge, false);
    for (size_t i = 1; i < xs.size(); ++i)
      s.addLineEdge(xs[i - 1], ys[i - 1], xs[i], ys[i], edge, false);
    s.drawShape(shapeCanvas.get(), fill, false, false);
    polygonCanvas->polygon(DoubleArray(n, xs.data()), DoubleArray(n, ys.data()), edge, fill);
    for (int32_t y = 0; y < 120; ++y)
      for (int32_t x = 0; x < 120; ++x)
        ASSERT_EQ(at(*shapeCanvas, x, y), at(*polygonCanvas, x, y))
            << n << " points, " << x << "," << y;
  }
}

// A path keeps runs of edges that each start where the one before ended;
// any other edge (a jump, another colour, other snapping) starts a run. The
// path fills and outlines as the list of its edges does, on both strategies.
TEST(AAShape, PathsOfManyRunsDrawAsTheirEdges) {
  struct Edge {
    double x0, y0, x1, y1;
    uint32_t color;
    bool exact;
  };
  for (const int32_t n : {4, 60}) {
    std::vector<Edge> edges;
    for (int32_t k = 0; k < 2; ++k) {  // two stars, the second across the first
      const double cx = 45 + 30 * k;
      for (int32_t i = 0; i < n; ++i) {
        const auto point = [&](int32_t j) {
          const double t = 2 * std::numbers::pi * j / n;
          const double r = j % 2 == 0 ? 35.0 : 12.0 + (j % 5);
          return std::pair{cx + r * std::sin(t), 60 - r * std::cos(t)};
        };
        const auto [x0, y0] = point(i);
        const auto [x1, y1] = point(i + 1);
        const uint32_t color = i == n / 2 ? 0x00FF0000u : 0x40000000u;
        edges.push_back({x0, y0, x1, y1, color, k == 1 && i > n / 3});
      }
    }
    auto shapeCanvas = makeCanvas(120, 120, 0x00FFFFFFu);
    AAShape s;
    for (const Edge& e : edges) s.addLineEdge(e.x0, e.y0, e.x1, e.y1, e.color, e.exact);
    ASSERT_EQ(s.edgeCount(), edges.size());
    s.drawShape(shapeCanvas.get(), 0x80306090u, n > 4, false);

    auto listCanvas = makeCanvas(120, 120, 0x00FFFFFFu);
    std::vector<AALineEdge> made;
    std::vector<const AALineEdge*> list;
    for (const Edge& e : edges) made.emplace_back(e.x0, e.y0, e.x1, e.y1, e.color, e.exact);
    for (const AALineEdge& e : made) list.push_back(&e);
    fillEdges<AALineEdge>(*listCanvas, std::span<const AALineEdge* const>(list), 0x80306090u,
                          n > 4);
    for (const AALineEdge& e : made) e.drawOutline(listCanvas.get());
    for (int32_t y = 0; y < 120; ++y)
      for (int32_t x = 0; x < 120; ++x)
        ASSERT_EQ(at(*shapeCanvas, x, y), at(*listCanvas, x, y)) << n << ": " << x << "," << y;
  }
}

TEST(AAShape, NoFillDrawsOnlyTheOutlines) {
  auto canvas = makeCanvas(40, 30);
  DrawBMP::BMPShape& s = *canvas->shape;
  s.clearShape();
  addRect(s, 10, 10, 20, 15, false, kBlack);
  s.drawShape(canvas.get(), kNone, false, false);
  EXPECT_EQ(at(*canvas, 15, 10), kBlack);
  EXPECT_EQ(at(*canvas, 20, 12), kBlack);
  EXPECT_EQ(at(*canvas, 15, 12), kNone);
  // The edges stay until the next clearShape.
  EXPECT_EQ(static_cast<AAShape*>(canvas->shape)->edgeCount(), 4u);
  s.clearShape();
  EXPECT_EQ(static_cast<AAShape*>(canvas->shape)->edgeCount(), 0u);
}

TEST(AAShape, ArcOutlinesFollowTheEllipse) {
  auto canvas = makeCanvas(101, 101);
  AAShape s;
  s.addArc2Edge(50, 50, 30, 30, 0, 180, 50, 20, 50, 80, 0x00FF0000u, false);
  s.drawShape(canvas.get(), kNone, false, false);
  // Every row strictly inside has outline ink within a pixel of the circle.
  for (int32_t y = 22; y <= 78; ++y) {
    const double x = 50 + std::sqrt(900.0 - (y - 50.0) * (y - 50.0));
    int32_t inked = 0;
    for (int32_t dx = -2; dx <= 2; ++dx) {
      const auto xi = static_cast<int32_t>(std::lround(x)) + dx;
      if (xi <= 100 && at(*canvas, xi, y) != kNone) ++inked;
    }
    EXPECT_GT(inked, 0) << y;
    EXPECT_EQ(at(*canvas, 50, y), kNone);  // the left half is not drawn
  }
}

// --- hostile geometry ------------------------------------------------------------------

TEST(AAShape, HostileCoordinatesNeverCrashAndFarEdgesStillFill) {
  auto canvas = makeCanvas(50, 50);
  AAShape s;
  const double nan = std::nan("");
  const double inf = INFINITY;
  s.addLineEdge(nan, 0, 10, 10, kBlack, false);
  s.addLineEdge(0, inf, 10, 10, kBlack, false);
  s.addArcEdge(nan, 0, 5, 5, 0, 0, 5, 5, kBlack);
  s.addArcEdge(20, 20, 1e300, 1e-300, -1e300, 20, 20, 1e300, kBlack);
  s.addArc2Edge(20, 20, inf, 3, 0, 180, 20, 17, 20, 23, kBlack, false);
  s.drawShape(canvas.get(), kBlack, false, false);
  s.drawShape(canvas.get(), kBlack, true, false);

  // A quadrilateral reaching 1e300 to the right still fills the canvas part.
  auto far = makeCanvas(50, 50);
  AAShape q;
  q.addLineEdge(10, 10, 1e300, 10, kNone, false);
  q.addLineEdge(1e300, 10, 1.7e308, 40, kNone, false);
  q.addLineEdge(1.7e308, 40, 10, 40, kNone, false);
  q.addLineEdge(10, 40, 10, 10, kNone, false);
  q.drawShape(far.get(), kBlack, false, true);
  EXPECT_EQ(at(*far, 30, 20), kBlack);
  EXPECT_EQ(at(*far, 49, 39), kBlack);
  EXPECT_EQ(at(*far, 5, 20), kNone);
  EXPECT_EQ(at(*far, 30, 45), kNone);
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

// A small gallery of what the scan converter, the line painter, the boxes and
// the triangles draw, written to the test output folder to be looked at.
TEST(AAShape, GalleryOfShapes) {
  auto canvas = makeCanvas(200, 200, 0x00FFFFFFu);
  DrawBMPImpl& c = *canvas;
  // A star (even-odd: hollow centre) with its outline.
  std::vector<double> sx, sy;
  for (int i = 0; i < 5; ++i) {
    const double a = i * 144.0 * std::numbers::pi / 180;
    sx.push_back(50 + 40 * std::sin(a));
    sy.push_back(50 - 40 * std::cos(a));
  }
  c.polygon(DoubleArray(5, sx.data()), DoubleArray(5, sy.data()), 0x00000080u, 0x004080FFu);
  // An ellipse with a translucent fill and a dark outline.
  DrawBMP::BMPShape& s = *c.shape;
  s.clearShape();
  s.addArc2Edge(145, 50, 40, 25, 0, 180, 145, 25, 145, 75, 0x00303030u, false);
  s.addArc2Edge(145, 50, 40, 25, 180, 360, 145, 75, 145, 25, 0x00303030u, false);
  s.drawShape(&c, 0x60FF8000u, false, false);
  // Lines of widths 1 to 4 fanning out.
  for (int i = 0; i < 8; ++i) {
    const double a = i * std::numbers::pi / 16;
    c.line(10, 190, 10 + 85 * std::cos(a), 190 - 85 * std::sin(a), 0x00000000u, 1 + i % 4);
  }
  // A zigzag polyline 5 wide with bevel joints.
  c.beginPolyline();
  const double zx[] = {110, 130, 130, 160, 160, 190};
  const double zy[] = {110, 110, 140, 140, 115, 115};
  for (int i = 1; i < 6; ++i) c.polylineSegment(0x00008000u, 5, zx[i - 1], zy[i - 1], zx[i], zy[i]);
  // A rounded box whose red top meets a blue left side.
  c.roundedRect(110, 150, 190, 192, 12, 12, 12, 12, 0x000000FFu, 0x00FF0000u, 0x00FF0000u,
                0x000000FFu, 0x00F0F0F0u);
  // Gouraud triangles, darker to lighter.
  c.gouraudShadedTriangle(20, 100, 0.4, 95, 105, 1.0, 55, 150, 1.8, 0x00800080u);
  c.commitSuperPixels();

  EXPECT_EQ(at(c, 50, 50), 0x00FFFFFFu);  // hollow star centre
  EXPECT_EQ(at(c, 50, 17), 0x004080FFu);  // a tip
  EXPECT_EQ(at(c, 150, 170), 0x00F0F0F0u);
  EXPECT_EQ(at(c, 150, 150), 0x00FF0000u);

  qor::ostrstream png;
  ASSERT_TRUE(encodePngRgba(png, c.pixels.data(), c.width, c.height));
  const ByteBlock out = png.bytes();
  const std::string path = std::string(ZUDORI_TEST_OUTPUT) + "/raster_shapes.png";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fwrite(out.data, 1, static_cast<size_t>(out.len), f),
            static_cast<size_t>(out.len));
  std::fclose(f);
}

}  // namespace
}  // namespace zd
