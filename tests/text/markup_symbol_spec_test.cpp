// Symbol specifications of "img" tags: names, parameter lists and the
// ShapeCodes they make.
#include "text/markup_symbol_spec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace zd {
namespace {

// The code is unsigned because an arrow's angle reaches the top bit: 45 << 26 is already above
// INT32_MAX.
struct CodeCase {
  const wchar_t* text;
  uint32_t code;
};

// The low 8 bits hold the shape and the parameters sit above them. A cross stores its ratio in
// 4095 steps from bit 12: 0.2 gives 819, and a plain cross equals 0.5, stored as 2048. Counts are
// cut to whole numbers and held to 0 to 100, so 6.9 gives 6. An arrow's three ratios use 50 steps
// and are stored in reverse order: in (90, 2, 0.2, -1) the 2 becomes 50 at bit 20 and the -1
// becomes 0 at bit 8.
TEST(MarkupSymbolSpec, NamesGiveTheirShapeCodes) {
  const CodeCase cases[] = {
      {L"square", 1},
      {L"Diamond", 2},
      {L"TRIANGLE", 3},
      {L"righttriangle", 4},
      {L"lefttriangle", 5},
      {L"invertedtriangle", 6},
      {L"circle", 7},
      {L"  circle", 7},
      {L"cross", 0x800008},
      {L"cross(0.2)", 8 + (819u << 12)},
      {L"cross(3)", 8 + (4095u << 12)},
      {L"cross(-1)", 8},
      {L"cross2", 0x800009},
      {L"cross2(0.5)", 9 + (2048u << 12)},
      {L"polygon", 11 + (5u << 12)},
      {L"polygon(6)", 11 + (6u << 12)},
      {L"polyshape(4,2)", 11 + (4u << 12)},
      {L"polygon2(1,2,3)", 11 + (1u << 12)},
      {L"star(7)", 13 + (7u << 12)},
      {L"star 8", 13 + (8u << 12)},
      {L"star\t9", 13 + (9u << 12)},
      {L"star(500)", 13 + (100u << 12)},
      {L"star(-3)", 13},
      {L"star(6.9)", 13 + (6u << 12)},
      {L"star(abc)", 13},
      {L"glasssphere", 15},
      {L"glasssphere2", 16},
      {L"solidsphere", 17},
      {L"arrow", 18 + (25u << 8) + (25u << 14) + (50u << 20)},
      // angle 90 is a quarter turn: 15 of 60 steps; ratios are clamped.
      {L"arrow(90, 2, 0.2, -1)", 18 + (0u << 8) + (10u << 14) + (50u << 20) + (15u << 26)},
      {L"arrow(-90)", 18 + (25u << 8) + (25u << 14) + (50u << 20) + (45u << 26)},
      // Infinite numbers are clamped like any other.
      {L"star(1e400)", 13 + (100u << 12)},
      {L"cross(1e400)", 8 + (4095u << 12)},
      {L"arrow(1e400, -1e400)", 18 + (25u << 8) + (25u << 14)},
      {L"arrow(359.99)", 18 + (25u << 8) + (25u << 14) + (50u << 20) + (60u << 26)},
  };
  for (const CodeCase& c : cases) {
    MarkupSymbolSpec spec;
    ASSERT_TRUE(parseMarkupSymbolSpec(c.text, spec)) << static_cast<const void*>(c.text);
    EXPECT_EQ(static_cast<uint32_t>(spec.shapeCode), c.code)
        << "case " << (&c - cases) << " numbers " << spec.numbers.size();
  }
}

// Here the numbers themselves are the result, where polygon2(1,2,3) above still makes a code from
// its first number. A missing ")" is accepted, repeated separators add no number, and what follows
// ")" is ignored. The second parse replaces the numbers of the first.
TEST(MarkupSymbolSpec, CustomPolygonKeepsItsNumbers) {
  MarkupSymbolSpec spec;
  ASSERT_TRUE(parseMarkupSymbolSpec(L"polygon(0,0,10,0,5,10", spec));
  EXPECT_EQ(spec.shapeCode, kShapeCustomPolygon);
  EXPECT_EQ(spec.numbers, (std::vector<double>{0, 0, 10, 0, 5, 10}));

  ASSERT_TRUE(parseMarkupSymbolSpec(L"polyshape(1.5 2,, 3\tNewShapeX 4)ignored 7", spec));
  EXPECT_EQ(spec.shapeCode, kShapeCustomPolygon);
  EXPECT_EQ(spec.numbers, (std::vector<double>{1.5, 2, 3, kNewShapeMarker, 4}));
}

TEST(MarkupSymbolSpec, ParameterListStartsAtParenthesisElseBlank) {
  MarkupSymbolSpec spec;
  // The first '(' wins over an earlier space.
  ASSERT_TRUE(parseMarkupSymbolSpec(L"star 4 (6)", spec));
  EXPECT_EQ(spec.numbers, (std::vector<double>{6}));
  // spec still holds the 6 from the parse before, so this also checks that old numbers are
  // cleared.
  ASSERT_TRUE(parseMarkupSymbolSpec(L"square", spec));
  EXPECT_TRUE(spec.numbers.empty());
  // Text that is no number reads 0, and so does NaN.
  ASSERT_TRUE(parseMarkupSymbolSpec(L"polygon(x, nan, 1e3)", spec));
  EXPECT_EQ(spec.numbers, (std::vector<double>{0, 0, 1000}));
}

// A known name with more letters or an extension does not match, nor does an accented letter pass
// for a plain one. A parameter list without a name, blank text and null are refused too.
TEST(MarkupSymbolSpec, UnknownNamesAreFileNames) {
  MarkupSymbolSpec spec;
  for (const wchar_t* text : {L"logo.png", L"squares", L"square.png", L"", L"  ", L"squ\u00e1re",
                              L"(3)"})
    EXPECT_FALSE(parseMarkupSymbolSpec(text, spec));
  EXPECT_FALSE(parseMarkupSymbolSpec(nullptr, spec));
}

// Halves round upwards, so -2.5 gives -2 and not -3. Values beyond int32_t stop at its limits, and
// NaN gives 0.
TEST(MarkupSymbolSpec, RoundingIsSaturated) {
  EXPECT_EQ(roundSymbolNumber(2.5), 3);
  EXPECT_EQ(roundSymbolNumber(-2.5), -2);
  EXPECT_EQ(roundSymbolNumber(kNewShapeMarker), -1342177279);
  EXPECT_EQ(roundSymbolNumber(1e300), INT32_MAX);
  EXPECT_EQ(roundSymbolNumber(-1e300), INT32_MIN);
  EXPECT_EQ(roundSymbolNumber(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace zd
