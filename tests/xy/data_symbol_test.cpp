// Data symbols: the size and colour rules of the setters and of the symbol's
// own image, the choice between copying that image and painting directly
// (seen through the target's records), and the painted shapes probed pixel by
// pixel in the PNG of the image.
#include "xy/data_symbol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/shape_codes.h"
#include "core/size_codes.h"
#include "draw/draw_area.h"
#include "draw/draw_area_records.h"
#include "support/png_reader.h"

namespace zd {
namespace {

using test::Area;
using test::opcodes;
using test::records;

constexpr int32_t kRed = 0xFF0000;
constexpr int32_t kBlue = 0x0000FF;
constexpr int32_t kBlack = 0x000000;
// The low bits of such a colour are a palette index: after setColor(7, c), this value resolves to
// c.
constexpr int32_t kPalette7 = static_cast<int32_t>(0xFFFF0007u);
constexpr int32_t kPalette8 = static_cast<int32_t>(0xFFFF0008u);
constexpr uint32_t kTransparent = 0xFF000000u;  // what an untouched pixel decodes as (any colour)

// The shape number 13 sits in the low bits and the number of points above bit 12: five points give
// 13 + 20480 = 20493.
constexpr int32_t starCode(int32_t points) { return 13 + (points << 12); }

// The pixels of a surface, through its PNG output.
test::PngImage pixelsOf(DrawArea* area) {
  const ByteBlock png = area->outPNG3();
  EXPECT_FALSE(png.empty());
  return test::readPng(png.data, static_cast<size_t>(png.len));
}

uint32_t at(const test::PngImage& image, uint32_t x, uint32_t y) {
  EXPECT_LT(x, image.width);
  EXPECT_LT(y, image.height);
  // The EXPECT lines record a failure but carry on, so this return is what prevents a read past
  // the pixels. Its top byte is not 0xFF, so the value cannot pass for a transparent pixel either.
  if (x >= image.width || y >= image.height) return 0xDEADBEEFu;
  // Pixels are stored row by row: in an image 10 wide, (3, 2) is element 23.
  return image.pixels[size_t{y} * image.width + x];
}

// The top byte counts transparency, not opacity: 0xFF is fully transparent and 0 opaque, so opaque
// red reads as 0x00FF0000.
bool isTransparent(uint32_t pixel) { return (pixel >> 24) == 0xFFu; }

// A symbol prepared as a layer prepares it: image made and painted.
void prepare(DataSymbol& symbol, DrawArea* surface, int32_t dataColor = kRed,
             int32_t dataEdge = kBlack) {
  // The order matters: createImage settles the final size and makes the surface that renderImage
  // then paints.
  symbol.createImage(surface);
  symbol.renderImage(surface, dataColor, dataEdge);
}

// --- setters ---------------------------------------------------------------------

TEST(DataSymbol, SizesDecodeFromPlainSizesAndSizeCodes) {
  struct Case {
    int32_t size, width, height;
  };
  // A size is either one number for both sides or a packed width and height. A packed width of 0
  // must stay 0 and not be taken from the height.
  const Case cases[] = {{7, 7, 7}, {xySize(11, 5), 11, 5}, {xySize(0, 3), 0, 3}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    DataSymbol shape;
    shape.setSizedShape(kShapeSquare, c.size, kRed, kBlack, 1);
    EXPECT_EQ(shape.width(), c.width);
    EXPECT_EQ(shape.height(), c.height);

    const int32_t pts[] = {-500, 0, 500, 0, 0, 1000};
    DataSymbol polygon;
    polygon.setSizedPolygon(6, pts, c.size, kRed, kBlack);
    EXPECT_EQ(polygon.width(), c.width);
    EXPECT_EQ(polygon.height(), c.height);
    // The polygon setter takes neither a shape nor a line width; it stores shape 14 and a width of
    // 1 by itself.
    EXPECT_EQ(polygon.shape(), 14);
    EXPECT_EQ(polygon.lineWidth(), 1);
  }
}

TEST(DataSymbol, SettersStoreTheirValuesAndStartFromScratch) {
  DataSymbol s;
  s.setShape(kShapeSquare, 10, 12, kRed, kBlue, -3);
  // A negative line width is stored as 0.
  EXPECT_EQ(s.lineWidth(), 0);
  EXPECT_EQ(s.fillColor(), kRed);
  EXPECT_EQ(s.edgeColor(), kBlue);

  // The polygon is a copy: changing the caller's array changes nothing.
  std::vector<int32_t> pts = {-500, 0, 500, 0, 0, 1000, 7};
  s.setPolygon(static_cast<int32_t>(pts.size()), pts.data(), 9, 9, kRed, kBlue);
  pts[0] = 42;
  ASSERT_EQ(s.pointCount(), 7);
  EXPECT_EQ(s.points()[0], -500);
  // Seven coordinates are three pairs and one left over; the setter keeps the odd one and does not
  // round the count down.
  EXPECT_EQ(s.points()[6], 7);

  // A negative count is treated as no points at all, even though the array passed is valid.
  s.setPolygon(-5, pts.data(), 9, 9, kRed, kBlue);
  EXPECT_EQ(s.pointCount(), 0);
  EXPECT_EQ(s.points(), nullptr);

  s.setImageFile("x.png");
  EXPECT_EQ(s.imageFile(), "x.png");
  EXPECT_EQ(s.shape(), 0);
  s.setShape(kShapeCircle, 5, 5, kRed, kRed, 1);
  // Each setter wipes what another kind of symbol left behind: the image file cleared the shape
  // above, and the shape now clears the file.
  EXPECT_TRUE(s.imageFile().empty());
  s.setImageFile(nullptr);
  EXPECT_TRUE(s.imageFile().empty());
}

// --- the symbol's own image ------------------------------------------------------

TEST(DataSymbol, RoundShapesGetOddSizesAtCreateImage) {
  // Round shapes need a pixel at their exact centre, so even sizes grow by one: 10 becomes 11 and
  // 12 becomes 13, while 9 stays. A size of 0 becomes 1. Squares and stars keep what they were
  // given.
  struct Case {
    int32_t shape, size, expected;
  };
  const Case cases[] = {
      {kShapeCircle, 10, 11}, {kShapeSquare, 10, 10}, {8, 10, 11},  {15, 12, 13},
      {16, 9, 9},             {17, 0, 1},             {starCode(5), 10, 10},
      {0x800008, 10, 10},  // a cross with a bar width is a polygon: kept
  };
  Area surface(50, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    DataSymbol s;
    s.setShape(c.shape, c.size, c.size, kRed, kRed, 1);
    // The size is still as set here; it changes in createImage, so code that needs the final size
    // has to read it afterwards.
    EXPECT_EQ(s.width(), c.size);
    s.createImage(&*surface);
    EXPECT_EQ(s.width(), c.expected);
    EXPECT_EQ(s.height(), c.expected);
    ASSERT_NE(s.getImage(), nullptr);
    // The image is at least one pixel wide.
    EXPECT_EQ(s.getImage()->getWidth(), std::max(c.expected, 1));
  }
}

TEST(DataSymbol, HugeSymbolsGetABoundedImageAndPaintWithoutOverflow) {
  Area surface(50, 50);
  for (int32_t shape : {kShapeSquare, 15, 16, 17, kShapeCircle, starCode(5), 8, 9}) {
    SCOPED_TRACE(shape);
    DataSymbol s;
    // Just the width is over the limit: the image is cut to 4096 columns while the height stays
    // the symbol's own.
    s.setSizedShape(shape, xySize(30000, 5), kRed, kBlack, 2);
    prepare(s, &*surface);
    ASSERT_NE(s.getImage(), nullptr);
    EXPECT_EQ(s.getImage()->getWidth(), 4096);
    EXPECT_EQ(s.getImage()->getHeight(), s.height());

    s.setShape(shape, 2000000000, 2000000000, kRed, kBlack, 2);
    prepare(s, &*surface);
    EXPECT_EQ(s.getImage()->getWidth(), 4096);
    EXPECT_EQ(s.getImage()->getHeight(), 4096);
    // Too large for its image: painted directly, and only the part on the
    // target is drawn.
    s.draw(&*surface, 25, 25, s.width(), s.height());
    // With the centre and the size both at the ends of the 32-bit range, adding half the size to
    // the centre in 32 bits would overflow. The smallest value is written as a subtraction because
    // 2147483648 does not fit an int before the minus sign is applied.
    s.draw(&*surface, 2147483647, -2147483647 - 1, 2147483647, 2147483647);
  }
}

TEST(DataSymbol, CreateImageAgainReplacesTheImage) {
  // Under the leak checker a kept first image fails the test.
  Area surface(50, 50);
  DataSymbol s;
  s.setShape(kShapeSquare, 6, 4, kRed, kRed, 0);
  s.createImage(&*surface);
  s.setShape(kShapeSquare, 8, 3, kRed, kRed, 0);
  s.createImage(&*surface);
  // A repeated call with nothing changed also builds a new image and has to release the one before
  // it.
  s.createImage(&*surface);
  ASSERT_NE(s.getImage(), nullptr);
  EXPECT_EQ(s.getImage()->getWidth(), 8);
  EXPECT_EQ(s.getImage()->getHeight(), 3);
}

TEST(DataSymbol, UnsetColoursTakeTheFirstDataColours) {
  Area surface(50, 50);
  // Entry 7 gets a known colour so that the edge below, passed as a reference to it, has a
  // definite value to resolve to.
  surface->setColor(7, 0x336699);
  DataSymbol s;
  s.setShape(kShapeSquare, 10, 10, -1, -1, 1);
  prepare(s, &*surface, kRed, kPalette7);
  EXPECT_EQ(s.fillColor(), kRed);
  EXPECT_EQ(s.edgeColor(), 0x336699);  // resolved, not the palette reference

  // The first rendering fixed the unset colours in the symbol, so other data colours passed later
  // change neither the fields nor the image.
  s.renderImage(&*surface, kBlue, kBlue);
  EXPECT_EQ(s.fillColor(), kRed);
  EXPECT_EQ(s.edgeColor(), 0x336699);
  const test::PngImage img = pixelsOf(s.getImage());
  // (5, 5) is well inside the 10 x 10 square, so it shows the fill and not the border.
  EXPECT_EQ(at(img, 5, 5), 0x00FF0000u);
  EXPECT_EQ(at(img, 0, 0), 0x00336699u);  // the one-pixel flat border
}

TEST(DataSymbol, ImageSymbolsUseTheLentSurfaceOrTheLoadedFile) {
  Area surface(50, 50);
  Area lent(6, 4, kBlue);
  DataSymbol s;
  s.setImage(&*lent);
  s.createImage(&*surface);
  s.renderImage(&*surface, kRed, kRed);
  // The symbol hands back the very surface it was lent, not a copy, so that surface has to outlive
  // its use in the symbol.
  EXPECT_EQ(s.getImage(), &*lent);

  const std::string file = std::string(ZUDORI_TEST_OUTPUT) + "/data_symbol_image.png";
  // The test stops here if the file cannot be written; otherwise a failed load further down would
  // look like a fault in the symbol.
  ASSERT_TRUE(lent->outPNG(file.c_str()));
  s.setImageFile(file.c_str());
  // Naming a file drops the lent surface at once, but the file is not read until createImage, so
  // there is no image in between.
  EXPECT_EQ(s.getImage(), nullptr);
  s.createImage(&*surface);
  ASSERT_NE(s.getImage(), nullptr);
  EXPECT_EQ(s.getImage()->getWidth(), 6);
  EXPECT_EQ(s.getImage()->getHeight(), 4);

  s.setImageFile(nullptr);
  s.createImage(&*surface);
  // No file name means no image at all, unlike a name that cannot be loaded, which gives a tiny
  // area below.
  EXPECT_EQ(s.getImage(), nullptr);
  s.setImageFile("/nonexistent/data_symbol.png");
  s.createImage(&*surface);
  ASSERT_NE(s.getImage(), nullptr);  // the empty 1 x 1 area
  EXPECT_EQ(s.getImage()->getWidth(), 1);
}

// --- copy or paint -------------------------------------------------------------------

TEST(DataSymbol, DrawCopiesTheImageOnlyWhereItLooksTheSame) {
  struct Case {
    const char* what;
    int32_t fill, edge, w, h;
    bool copied;
  };
  // The prepared image is copied when the box has the symbol's own size and the colours are plain
  // ones or the item colour, entry 7. A reference to another palette entry, or a box differing in
  // either width or height, leads to direct painting.
  const Case cases[] = {
      {"own size, plain colours", kRed, kBlack, 10, 10, true},
      {"edge in the item colour", kRed, kPalette7, 10, 10, true},
      {"palette fill", kPalette8, kBlack, 10, 10, false},
      {"palette edge", kRed, kPalette8, 10, 10, false},
      {"another width", kRed, kBlack, 12, 10, false},
      {"another height", kRed, kBlack, 10, 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Area target(100, 100);
    DataSymbol s;
    s.setShape(kShapeSquare, 10, 10, c.fill, c.edge, 1);
    prepare(s, &*target);
    // Two draws at different places show that the choice holds for repeated use and does not
    // depend on the position.
    for (int i = 0; i < 2; ++i) {
      // From here on the records hold just what the next draw adds, without the operations of
      // earlier draws.
      target.mark();
      s.draw(&*target, 40 + 20 * i, 50, c.w, c.h);
      const std::vector<Op> ops = opcodes(records(target));
      // A copy shows up as one scaled merge and a directly painted square as one rounded
      // rectangle. Both counts are checked, so doing both or neither fails.
      const bool merged = std::count(ops.begin(), ops.end(), Op::MergeWithScaling) == 1;
      const bool painted = std::count(ops.begin(), ops.end(), Op::RoundedRect) == 1;
      EXPECT_EQ(merged, c.copied);
      EXPECT_EQ(painted, !c.copied);
    }
  }
}

TEST(DataSymbol, DirectPaintingIsScaledToTheBoxAndCentred) {
  Area target(100, 100);
  DataSymbol s;
  s.setShape(kShapeSquare, 10, 10, kRed, kRed, 0);
  prepare(s, &*target);
  target.mark();
  // The 20 x 8 box differs from the 10 x 10 image, which forces direct painting and lets the
  // corners be read from the record.
  s.draw(&*target, 50, 40, 20, 8);
  const auto rs = records(target);
  ASSERT_EQ(rs.size(), 1u);
  ASSERT_EQ(rs[0].op, Op::RoundedRect);
  // Corners (40, 36) and (59, 43): a 20 x 8 box around (50, 40).
  EXPECT_EQ(rs[0].dbl(0), 40);
  // Each double takes up two argument slots, so x1, y1, x2 and y2 are at 0, 2, 4 and 6. The far
  // corner is inclusive: 40 + 20 - 1 = 59.
  EXPECT_EQ(rs[0].dbl(2), 36);
  EXPECT_EQ(rs[0].dbl(4), 59);
  EXPECT_EQ(rs[0].dbl(6), 43);
}

TEST(DataSymbol, EmptyBoxesDrawNothing) {
  Area target(100, 100);
  Area lent(5, 5, kBlue);
  DataSymbol shape, image;
  shape.setShape(kShapeSquare, 10, 10, kPalette8, kBlack, 1);  // would paint directly
  image.setImage(&*lent);
  prepare(shape, &*target);
  target.mark();
  // One symbol would paint and the other would copy, so both ways of drawing have to turn down a
  // zero or negative side and a null target.
  for (DataSymbol* s : {&shape, &image}) {
    s->draw(&*target, 50, 50, 0, 10);
    s->draw(&*target, 50, 50, 10, 0);
    s->draw(&*target, 50, 50, -4, -4);
    s->draw(nullptr, 50, 50, 10, 10);
  }
  EXPECT_TRUE(records(target).empty());
  // A proper box at the end shows that the silence above came from the boxes and not from a symbol
  // unable to draw.
  image.draw(&*target, 50, 50, 10, 10);  // the lent image, scaled into the box
  const std::vector<Op> ops = opcodes(records(target));
  EXPECT_EQ(std::count(ops.begin(), ops.end(), Op::MergeWithScaling), 1);
}

TEST(DataSymbol, SpheresLeaveTheItemColourAsItWas) {
  Area target(100, 100);
  // The entry holds a value unlike the symbol's red, so a sphere that left its own colour behind
  // would be noticed.
  target->setColor(7, 0x123456);
  for (int32_t shape : {15, 16, 17}) {
    SCOPED_TRACE(shape);
    DataSymbol s;
    s.setShape(shape, 21, 21, kRed, kRed, 1);
    prepare(s, &*target);
    // The 31 x 31 box does not match the 21 x 21 image, which rules out a plain copy.
    s.draw(&*target, 50, 50, 31, 31);  // painted directly on the target
    EXPECT_EQ(static_cast<uint32_t>(target->getARGBColor(kPalette7)), 0x123456u);
  }
}

// --- painted shapes --------------------------------------------------------------

TEST(DataSymbol, PaintedShapesCoverTheirBoxes) {
  // Coordinates are pixels of the symbol's own image, counted from its top left. Fill and edge are
  // both red in this test, so a border pixel counts as filled too.
  struct Probe {
    uint32_t x, y;
    bool filled;
  };
  struct Case {
    const char* what;
    int32_t shape, size;
    std::vector<Probe> probes;
  };
  const std::vector<Case> cases = {
      {"square", kShapeSquare, 10, {{5, 5, true}, {0, 0, true}, {9, 9, true}, {0, 9, true}}},
      // Size 10 becomes 11: the centre is pixel 5.
      {"circle", kShapeCircle, 10, {{5, 5, true}, {0, 0, false}, {10, 10, false}, {5, 1, true}}},
      // Five points, one at the top; the box's bottom centre lies between the
      // two lower points.
      {"star", starCode(5), 21, {{10, 10, true}, {10, 3, true}, {0, 0, false}, {10, 19, false}}},
      {"diamond", 2, 21, {{10, 10, true}, {0, 0, false}, {20, 20, false}, {2, 10, true}}},
  };
  Area surface(50, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataSymbol s;
    s.setShape(c.shape, c.size, c.size, kRed, kRed, 1);
    prepare(s, &*surface);
    const test::PngImage img = pixelsOf(s.getImage());
    // The width is compared with the symbol's and not the table's, because a round shape has grown
    // by then.
    ASSERT_EQ(img.width, static_cast<uint32_t>(s.width()));
    for (const Probe& p : c.probes) {
      SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
      if (p.filled)
        EXPECT_EQ(at(img, p.x, p.y), 0x00FF0000u);
      else
        EXPECT_TRUE(isTransparent(at(img, p.x, p.y)));
    }
  }
}

TEST(DataSymbol, TwoPointPolygonIsTheEllipseOfItsBox) {
  Area surface(50, 50);
  // Polygon x runs from -500 to 500 across the box and y from 0 to 1000 along its height, so these
  // two points are opposite corners.
  const int32_t pts[] = {-500, 0, 500, 1000};
  DataSymbol s;
  s.setPolygon(4, pts, 21, 11, kRed, kRed);
  prepare(s, &*surface);
  const test::PngImage img = pixelsOf(s.getImage());
  ASSERT_EQ(img.width, 21u);
  ASSERT_EQ(img.height, 11u);
  EXPECT_EQ(at(img, 10, 5), 0x00FF0000u);
  // This pixel and (10, 1) lie close to the ends of the two axes, so the ellipse has to fill its
  // box.
  EXPECT_EQ(at(img, 1, 5), 0x00FF0000u);
  EXPECT_EQ(at(img, 10, 1), 0x00FF0000u);
  EXPECT_TRUE(isTransparent(at(img, 0, 0)));
  EXPECT_TRUE(isTransparent(at(img, 20, 10)));
  // One pixel in from the corner is still outside the curve; a rectangle or a slightly rounded one
  // would fill it.
  EXPECT_TRUE(isTransparent(at(img, 1, 1)));
}

TEST(DataSymbol, SpheresAreShadedAndTheGlassOnesHighlighted) {
  Area surface(50, 50);
  // The spheres are pure blue, so any red in a pixel comes from white light mixed in, and blue
  // alone measures the shading.
  auto red = [](uint32_t p) { return (p >> 16) & 0xFFu; };
  auto blue = [](uint32_t p) { return p & 0xFFu; };
  for (int32_t shape : {15, 16, 17}) {
    SCOPED_TRACE(shape);
    DataSymbol s;
    s.setShape(shape, 31, 31, kBlue, kBlue, 1);
    prepare(s, &*surface);
    const test::PngImage img = pixelsOf(s.getImage());
    ASSERT_EQ(img.width, 31u);
    EXPECT_TRUE(isTransparent(at(img, 0, 0)));
    EXPECT_TRUE(isTransparent(at(img, 30, 30)));
    const uint32_t centre = at(img, 15, 15);
    EXPECT_EQ(centre >> 24, 0u);
    EXPECT_GT(blue(centre), red(centre));
    // Darker towards the rim.
    EXPECT_LT(blue(at(img, 2, 15)), blue(centre));
    // The glass spheres carry a white band near the top; the solid one is
    // brightest in its upper part instead.
    const uint32_t top = at(img, 15, 4);
    // The solid sphere is compared along its middle column: row 7, above the centre, against row
    // 26, below it.
    if (shape == 17) {
      EXPECT_GT(blue(at(img, 15, 7)), blue(at(img, 15, 26)));
    } else {
      // Almost no red at the centre and a good deal in row 4 show that the highlight stays near
      // the top and does not wash over the whole sphere.
      EXPECT_LT(red(centre), 0x10u);
      EXPECT_GT(red(top), 0x40u);
    }
  }
}

TEST(DataSymbol, SymbolsCopiedOntoAChartLandCentred) {
  Area chart(200, 60, 0xFFFFFF);
  std::vector<std::unique_ptr<DataSymbol>> symbols;
  const int32_t shapes[] = {kShapeSquare, kShapeCircle, starCode(5), 2, 3, 8, 9, 15, 16, 17};
  // All symbols are prepared before the first is drawn, so every image has to hold its own until
  // the second loop.
  for (int32_t shape : shapes) {
    auto s = std::make_unique<DataSymbol>();
    // The unset fill takes the red passed to prepare, while the black edge is set outright; that
    // is why the checks below look for red inside and black on the border.
    s->setShape(shape, 15, 15, -1, kBlack, 1);
    prepare(*s, &*chart, kRed, kBlack);
    symbols.push_back(std::move(s));
  }
  for (size_t i = 0; i < symbols.size(); ++i) {
    DataSymbol& s = *symbols[i];
    // Centres are 20 pixels apart and the symbols 15 wide, so they do not touch. The ten of them
    // end at centre 190, inside the 200 pixels of the chart.
    s.draw(&*chart, 10 + 20 * static_cast<int32_t>(i), 20, s.width(), s.height());
    // A 9 x 9 box no longer matches the 15 x 15 image, so this second row tests direct painting.
    s.draw(&*chart, 10 + 20 * static_cast<int32_t>(i), 45, 9, 9);
  }
  // For looking at: ZUDORI_TEST_OUTPUT/data_symbols.png, four times as large.
  Area view(800, 240);
  chart->clone(&*view, 0, 0, 7, 800, 240);
  EXPECT_TRUE(view->outPNG((std::string(ZUDORI_TEST_OUTPUT) + "/data_symbols.png").c_str()));
  const test::PngImage img = pixelsOf(&*chart);
  ASSERT_EQ(img.width, 200u);
  EXPECT_EQ(at(img, 10, 20), 0x00FF0000u);  // square centre
  // A 15-pixel box centred on (10, 20) starts 7 pixels before it, at (3, 13).
  EXPECT_EQ(at(img, 3, 13), 0x00000000u);   // its black top-left border pixel
  EXPECT_EQ(at(img, 2, 12), 0x00FFFFFFu);   // outside it
  EXPECT_EQ(at(img, 30, 20), 0x00FF0000u);  // circle centre
  // The corner of the circle's box stays white: copying the image must not lay its transparent
  // pixels over the chart.
  EXPECT_EQ(at(img, 23, 13), 0x00FFFFFFu);  // outside the circle, in its box
  EXPECT_EQ(at(img, 50, 20), 0x00FF0000u);  // star centre
  EXPECT_EQ(at(img, 10, 45), 0x00FF0000u);  // the small square, painted directly
  // Nine pixels centred on row 45 begin at row 41, so row 40 below must still be background.
  EXPECT_EQ(at(img, 10, 41), 0x00000000u);  // its top border
  EXPECT_EQ(at(img, 10, 40), 0x00FFFFFFu);
}

TEST(DataSymbol, MarkupSymbolFactoryMakesADataSymbol) {
  Area surface(50, 50);
  // The unique_ptr takes over the object from the factory, and the rest of the test works through
  // the base interface.
  std::unique_ptr<MarkupSymbol> m(createMarkupSymbol());
  ASSERT_NE(dynamic_cast<DataSymbol*>(m.get()), nullptr);
  m->setShape(kShapeSquare, 7, 7, -1, -1, 1);
  m->createImage(&*surface);
  m->renderImage(&*surface, kBlue, kBlue);
  ASSERT_NE(m->getImage(), nullptr);
  const test::PngImage img = pixelsOf(m->getImage());
  ASSERT_EQ(img.width, 7u);
  // Both colours were unset, so the blue given at rendering has to show at the centre, just as
  // with a symbol made directly.
  EXPECT_EQ(at(img, 3, 3), 0x000000FFu);
}

}  // namespace
}  // namespace zd
