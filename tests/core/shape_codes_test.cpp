// Shape codes turned into their symbol polygons, and the public names of
// the shapes (zudori_constants.h): each is the code of the shape its name
// says, as the decoder draws it and as markup text names it.
#include "core/shape_codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <vector>

#include "text/markup_symbol_spec.h"
#include "zudori/zudori_constants.h"

namespace {

using Points = std::vector<int32_t>;

Points polygonOf(int32_t code) {
  zd::IntArray p = zd::shapeToPolygon(code);
  Points out(p.begin(), p.end());
  delete[] p.data;
  return out;
}

int32_t shape(int32_t kind, int32_t parameter) { return kind | parameter << 12; }

int32_t arrowAngleStep(int32_t code) { return static_cast<int32_t>(static_cast<uint32_t>(code) >> 26); }

TEST(ShapeCodes, FixedShapes) {
  EXPECT_EQ(polygonOf(1), (Points{-500, 0, 500, 0, 500, 1000, -500, 1000}));
  EXPECT_EQ(polygonOf(2), (Points{0, 0, 500, 500, 0, 1000, -500, 500}));
  EXPECT_EQ(polygonOf(3), (Points{-500, 0, 500, 0, 0, 1000}));
  EXPECT_EQ(polygonOf(4), (Points{-500, 0, 500, 500, -500, 1000}));
  EXPECT_EQ(polygonOf(5), (Points{-500, 500, 500, 0, 500, 1000}));
  EXPECT_EQ(polygonOf(6), (Points{0, 0, 500, 1000, -500, 1000}));
  EXPECT_EQ(polygonOf(7), (Points{0, 500, 500, 0}));
  EXPECT_EQ(polygonOf(10), (Points{0, 500, 0, 500}));
  // The parameter bits do not change a fixed shape, nor do bits 7 to 11 above the kind.
  EXPECT_EQ(polygonOf(shape(1, 77)), polygonOf(1));
  EXPECT_EQ(polygonOf(1 | 0x80), polygonOf(1));
}

TEST(ShapeCodes, KindsWithoutPolygon) {
  for (int32_t code : {0, 14, 15, 16, 17, 19, 127, shape(0, 5), -1}) {
    zd::IntArray p = zd::shapeToPolygon(code);
    EXPECT_EQ(p.size(), 0) << code;
    EXPECT_EQ(p.data, nullptr) << code;
  }
}

TEST(ShapeCodes, Crosses) {
  // u = 819 * 500 / 4095 = 100
  EXPECT_EQ(polygonOf(shape(8, 819)),
            (Points{-100, 0,    100,  0,    100,  400, 500,  400, 500,  600, 100,  600,
                    100,  1000, -100, 1000, -100, 600, -500, 600, -500, 400, -100, 400}));
  EXPECT_EQ(polygonOf(shape(9, 819)),
            (Points{-400, 0,    0, 400, 400,  0,    500,  100, 100,  500, 500,  900,
                    400,  1000, 0, 600, -400, 1000, -500, 900, -100, 500, -500, 100}));
  const Points full = polygonOf(shape(8, 4095));
  ASSERT_EQ(full.size(), 24u);
  EXPECT_EQ(full[0], -500);
  EXPECT_EQ(full[2], 500);
}

TEST(ShapeCodes, RegularPolygons) {
  EXPECT_EQ(polygonOf(shape(11, 4)), polygonOf(2));
  EXPECT_EQ(polygonOf(shape(11, 3)), polygonOf(3));
  EXPECT_EQ(polygonOf(shape(12, 3)), polygonOf(6));
  EXPECT_EQ(polygonOf(shape(12, 4)), polygonOf(1));
  for (int32_t p : {0, 1, 2}) {
    EXPECT_EQ(polygonOf(shape(11, p)), polygonOf(7)) << p;
    EXPECT_EQ(polygonOf(shape(12, p)), polygonOf(7)) << p;
  }
  // Hexagons: a corner at the top, or a flat top.
  EXPECT_EQ(polygonOf(shape(11, 6)), (Points{0, 1000, 433, 750, 433, 250, 0, 0, -433, 250, -433, 750}));
  EXPECT_EQ(polygonOf(shape(12, 6)), (Points{250, 933, 500, 500, 250, 67, -250, 67, -500, 500, -250, 933}));
  EXPECT_EQ(polygonOf(shape(11, 4095)).size(), 2u * 4095u);
}

TEST(ShapeCodes, Stars) {
  EXPECT_EQ(polygonOf(shape(13, 5)), (Points{0, 1000, 118,  637, 500,  637, 191,  412, 309,  50,
                                             0, 274,  -309, 50,  -191, 412, -500, 637, -118, 637}));
  EXPECT_EQ(polygonOf(shape(13, 3)), (Points{0, 1000, 125, 440, 500, 0, 0, 200, -500, 0, -125, 440}));
  EXPECT_EQ(polygonOf(shape(13, 8)).size(), 32u);
  EXPECT_EQ(polygonOf(shape(13, 2)), polygonOf(7));

  const Points seven = polygonOf(shape(13, 7));
  ASSERT_EQ(seven.size(), 28u);  // 14 points
  for (int k = 0; k < 14; ++k) {
    const double r = k % 2 ? 375.0 : 500.0;
    const double t = std::numbers::pi * k / 7.0;
    EXPECT_EQ(seven[2 * k], std::lround(r * std::sin(t))) << k;
    EXPECT_EQ(seven[2 * k + 1], std::lround(r * std::cos(t)) + 500) << k;
  }
  EXPECT_EQ(seven[2], 163);  // first inner point
  EXPECT_EQ(seven[3], 838);
}

TEST(ShapeCodes, ArrowPacking) {
  const int32_t code = zd::arrowShape(0, 1, 0.5, 0.6);
  EXPECT_EQ(zd::shapeKind(code), zd::kShapeArrow);
  EXPECT_EQ((code >> 8) & 0x3F, 30);
  EXPECT_EQ((code >> 14) & 0x3F, 25);
  EXPECT_EQ((code >> 20) & 0x3F, 50);
  EXPECT_EQ(arrowAngleStep(code), 0);

  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double angle;
    int32_t step;
  };
  const Case cases[] = {{90, 15},  {-90, 45}, {359.9, 60}, {720, 0},  {192, 32},
                        {354, 59}, {kNaN, 0}, {kInf, 0},   {-kInf, 0}};
  for (const Case& c : cases) EXPECT_EQ(arrowAngleStep(zd::arrowShape(c.angle, 0, 0, 0)), c.step) << c.angle;
  for (double huge : {1e300, -1e300, 1e18})
    EXPECT_LE(arrowAngleStep(zd::arrowShape(huge, 0, 0, 0)), 60) << huge;

  // Ratios are limited to 0 to 1; NaN counts as 0.
  const int32_t wild = zd::arrowShape(0, 2, kNaN, -1);
  EXPECT_EQ((wild >> 20) & 0x3F, 50);
  EXPECT_EQ((wild >> 14) & 0x3F, 0);
  EXPECT_EQ((wild >> 8) & 0x3F, 0);
}

TEST(ShapeCodes, ArrowPolygons) {
  EXPECT_EQ(polygonOf(zd::arrowShape(0, 1, 0.5, 0.6)),
            (Points{0, 1000, 500, 600, 250, 600, 250, 0, -250, 0, -250, 600, -500, 600}));
  // No stem: the head alone.
  EXPECT_EQ(polygonOf(zd::arrowShape(0, 0.4, 0, 0.5)), (Points{0, 1000, 200, 500, -200, 500}));
  // No head: a line on the centre, or a point when the stem has no width either.
  EXPECT_EQ(polygonOf(zd::arrowShape(0, 0, 0.5, 0.3)), (Points{0, 300, 0, 0, 0, 0, 0, 300}));
  EXPECT_EQ(polygonOf(zd::arrowShape(0, 0, 0, 0.3)), (Points{0, 300, 0, 300, 0, 300, 0, 300}));

  // A quarter turn moves the tip to (500, 500).
  const Points turned = polygonOf(zd::arrowShape(90, 1, 0.5, 0.6));
  ASSERT_EQ(turned.size(), 14u);
  EXPECT_EQ(turned[0], 500);
  EXPECT_EQ(turned[1], 500);
  EXPECT_EQ(turned[2], 100);  // (500, 600) turned about (0, 500)
  EXPECT_EQ(turned[3], 0);
}

TEST(ShapeCodes, TurnedArrowsStayOnTheBox) {
  for (double angle = 6; angle < 360; angle += 6) {
    const Points p = polygonOf(zd::arrowShape(angle, 1, 0.5, 0.6));
    ASSERT_EQ(p.size(), 14u) << angle;
    int32_t largest = 0;
    for (std::size_t i = 0; i < p.size(); i += 2) {
      EXPECT_LE(std::abs(p[i]), 500) << angle;
      EXPECT_GE(p[i + 1], 0) << angle;
      EXPECT_LE(p[i + 1], 1000) << angle;
      largest = std::max({largest, std::abs(p[i]), std::abs(p[i + 1] - 500)});
    }
    EXPECT_EQ(largest, 500) << angle;  // the arrow fills the box
  }
}

TEST(ShapeCodes, ArrowAnglesInTheSignBitDecode) {
  // 192 degrees is step 32: the code's sign bit. Head only, so that no scaling applies.
  const int32_t code = zd::arrowShape(192, 0.2, 0, 0.5);
  EXPECT_LT(code, 0);
  const Points p = polygonOf(code);
  ASSERT_EQ(p.size(), 6u);
  const double a = 192.0 * std::numbers::pi / 180.0;
  EXPECT_EQ(p[0], std::lround(500 * std::sin(a)));  // -104; a signed step would give +104
  EXPECT_EQ(p[1], std::lround(500 + 500 * std::cos(a)));
  EXPECT_EQ(p[0], -104);
}

// --- the public shape names ---

int32_t markupCode(const wchar_t* spec) {
  zd::MarkupSymbolSpec parsed;
  return zd::parseMarkupSymbolSpec(spec, parsed) ? parsed.shapeCode : -1;
}

TEST(ShapeConstants, NamesAreTheCodesMarkupGives) {
  struct Case {
    int code;
    const wchar_t* markup;
  };
  const Case cases[] = {
      {ZD_SHAPE_SQUARE, L"square"},
      {ZD_SHAPE_DIAMOND, L"diamond"},
      {ZD_SHAPE_TRIANGLE, L"triangle"},
      {ZD_SHAPE_RIGHT_TRIANGLE, L"righttriangle"},
      {ZD_SHAPE_LEFT_TRIANGLE, L"lefttriangle"},
      {ZD_SHAPE_INVERTED_TRIANGLE, L"invertedtriangle"},
      {ZD_SHAPE_CIRCLE, L"circle"},
      {ZD_SHAPE_GLASS_SPHERE, L"glasssphere"},
      {ZD_SHAPE_GLASS_SPHERE2, L"glasssphere2"},
      {ZD_SHAPE_SOLID_SPHERE, L"solidsphere"},
      {ZD_CROSS_SHAPE(0.5), L"cross(0.5)"},
      {ZD_CROSS2_SHAPE(0.25), L"cross2(0.25)"},
      {ZD_POLYGON_SHAPE(6), L"polygon(6)"},
      {ZD_STAR_SHAPE(7), L"star(7)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.code, markupCode(c.markup)) << c.code;
  EXPECT_EQ(ZD_SHAPE_ARROW, markupCode(L"arrow") & 0x7F);
  EXPECT_EQ(ZD_SHAPE_ARROW, zd::arrowShape(90, 1, 0.5, 0.5) & 0x7F);
  EXPECT_EQ(ZD_SHAPE_SQUARE, zd::kShapeSquare);
  EXPECT_EQ(ZD_SHAPE_DIAMOND, zd::kShapeDiamond);
  EXPECT_EQ(ZD_SHAPE_CIRCLE, zd::kShapeCircle);
  EXPECT_EQ(ZD_SHAPE_ARROW, zd::kShapeArrow);
}

TEST(ShapeConstants, ShapesLookAsNamed) {
  // The box runs from -500 to 500 across and from 0 (bottom) to 1000 (top).
  EXPECT_EQ(polygonOf(ZD_SHAPE_SQUARE), (Points{-500, 0, 500, 0, 500, 1000, -500, 1000}));
  EXPECT_EQ(polygonOf(ZD_SHAPE_DIAMOND), (Points{0, 0, 500, 500, 0, 1000, -500, 500}));
  // Each triangle's apex, the point the others do not share a side with.
  EXPECT_EQ(polygonOf(ZD_SHAPE_TRIANGLE), (Points{-500, 0, 500, 0, 0, 1000}));           // up
  EXPECT_EQ(polygonOf(ZD_SHAPE_RIGHT_TRIANGLE), (Points{-500, 0, 500, 500, -500, 1000}));  // right
  EXPECT_EQ(polygonOf(ZD_SHAPE_LEFT_TRIANGLE), (Points{-500, 500, 500, 0, 500, 1000}));    // left
  EXPECT_EQ(polygonOf(ZD_SHAPE_INVERTED_TRIANGLE), (Points{0, 0, 500, 1000, -500, 1000}));  // down
  EXPECT_EQ(polygonOf(ZD_SHAPE_CIRCLE), (Points{0, 500, 500, 0}));

  // Regular polygons: four sides with a corner on top is the diamond, turned
  // by half a corner the square; fewer than three sides the circle.
  EXPECT_EQ(polygonOf(ZD_POLYGON_SHAPE(4)), polygonOf(ZD_SHAPE_DIAMOND));
  EXPECT_EQ(polygonOf(ZD_POLYGON2_SHAPE(4)), polygonOf(ZD_SHAPE_SQUARE));
  EXPECT_EQ(polygonOf(ZD_POLYGON_SHAPE(2)), polygonOf(ZD_SHAPE_CIRCLE));
  EXPECT_EQ(polygonOf(ZD_POLYGON_SHAPE(6)).size(), 12u);
  EXPECT_EQ(polygonOf(ZD_STAR_SHAPE(7)).size(), 28u);  // seven points, seven notches

  // Bars of half the width: from -250 to 250 on a box of 1000.
  const Points cross = polygonOf(ZD_CROSS_SHAPE(0.5));
  ASSERT_EQ(cross.size(), 24u);
  EXPECT_EQ((Points(cross.begin(), cross.begin() + 4)), (Points{-250, 0, 250, 0}));
  const Points wide = polygonOf(ZD_CROSS_SHAPE(1));
  ASSERT_EQ(wide.size(), 24u);
  EXPECT_EQ((Points(wide.begin(), wide.begin() + 4)), (Points{-500, 0, 500, 0}));
}

}  // namespace
