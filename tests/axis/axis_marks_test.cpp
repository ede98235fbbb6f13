/*
 * Exercises marks, zones and polar grids of an axis by comparing what gets drawn. Each drawing
 * call leaves a record in the script of a test surface; a test draws the shapes it expects on a
 * second surface and compares both scripts line by line, so the order of drawing counts as much as
 * the coordinates. The axis maps 0 to 100 onto 200 pixels in nearly all cases, which makes one
 * unit two pixels. Marks and zones stay with their axis and are drawn by a separate call for each
 * direction, with marks filtered by an on-top or behind pass.
 */
#include "axis/mark_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "axis/axis_impl.h"
#include "axis/polar_grid.h"
#include "chart/image_map_area.h"
#include "chart/value_formatter.h"
#include "support/test_surface.h"

namespace zd {
namespace {

// Works as transparent in these tests: a line, circle or band in this colour leaves no record, and
// a label with it is not painted.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kRed = 0xFF0000;
constexpr int32_t kBlue = 0x0000FF;
constexpr int32_t kGreen = 0x00FF00;

std::vector<std::string> linesOf(const test::Surface& s) {
  std::vector<std::string> out;
  std::istringstream in(s.script());
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

std::vector<std::string> recordsOf(const test::Surface& s, const std::string& kind) {
  std::vector<std::string> out;
  for (const std::string& l : linesOf(s)) {
    // The opening bracket is part of the prefix, so a kind does not match a longer record name
    // that begins with it. rfind from 0 tests the start of the line alone.
    if (l.rfind(kind + "(", 0) == 0) out.push_back(l);
  }
  return out;
}

// The records as tokens; numbers compare with a tolerance, as points on a
// circle come out of sine and cosine.
std::vector<std::string> tokensOf(const std::string& record) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : record) {
    // Separators are dropped and empty tokens skipped, so different spacing after a comma does not
    // matter. Blanks inside a quoted text split it too, which is harmless because both sides are
    // split alike.
    if (c == '(' || c == ')' || c == ',' || c == ' ') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Records must agree in number and order, and tokens pairwise. This is for shapes whose points
// come from sine and cosine; tests with whole pixel coordinates compare the lines directly, which
// is stricter.
bool sameRecords(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  if (got.size() != want.size()) return false;
  for (size_t i = 0; i < got.size(); ++i) {
    auto a = tokensOf(got[i]);
    auto b = tokensOf(want[i]);
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
      char* ea = nullptr;
      char* eb = nullptr;
      double va = std::strtod(a[k].c_str(), &ea);
      double vb = std::strtod(b[k].c_str(), &eb);
      // A token is a number only when strtod consumed it to the end on both sides. Tokens starting
      // with 0x are compared as text, although strtod would accept them as hexadecimal.
      bool numeric = a[k].rfind("0x", 0) != 0 && *ea == '\0' && *eb == '\0';
      if (numeric ? std::fabs(va - vb) > 1e-6 : a[k] != b[k]) return false;
    }
  }
  return true;
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& l : v) s += l + "\n";
  return s;
}

// An axis on its own surface, 0 to 100 over 200 pixels, and a second
// surface of the same size on which a test draws what it expects.
struct MarksTest : ::testing::Test {
  test::Surface surface{400, 400};
  test::Surface expected{400, 400};
  ValueFormatter formatter;
  AxisImpl* axis = nullptr;

  // With 100 units on 200 pixels, getCoor(25) is 50 and getCoor(40) is 80, the numbers used in the
  // examples further down.
  void SetUp() override {
    axis = dynamic_cast<AxisImpl*>(createAxis(nullptr, surface.get(), &formatter));
    ASSERT_NE(axis, nullptr);
    axis->setLength(200);
    axis->setLinearScale(0, 100, 0, 0);
  }
  void TearDown() override {
    // GoogleTest calls TearDown even after a fatal failure in SetUp, so the axis can still be null
    // here.
    if (axis) axis->destroy();
  }

  // The axis keeps the mark, so the pointer is for use and not for deleting. Without a text the
  // mark has no label, and a test sees line records alone.
  MarkImpl* mark(double value, int32_t color, const char* text = "") {
    return dynamic_cast<MarkImpl*>(axis->addMark(value, color, text, "", 8));
  }
};

// --- the mark's own state ---------------------------------------------------------

TEST_F(MarksTest, CreatedMarkHasItsDefaults) {
  // A mark made this way is not added to the axis, so the test owns it, unlike the result of
  // addMark.
  std::unique_ptr<MarkImpl> m(createMark(surface.get(), axis));
  EXPECT_EQ(m->axis(), axis);
  EXPECT_EQ(m->getValue(), 0.0);
  EXPECT_EQ(m->getMarkColor(), static_cast<int32_t>(0xFFFF0001u));
  EXPECT_EQ(m->tickColor(), static_cast<int32_t>(0xFFFF0001u));
  EXPECT_EQ(m->getLineWidth(), 1);
  EXPECT_TRUE(m->isDrawOnTop());
  EXPECT_TRUE(m->autoAlign());
  EXPECT_EQ(m->getAlignment(), -1);
  EXPECT_EQ(m->drawArea(), surface.get());
  EXPECT_EQ(m->getLine(), static_cast<LineObj*>(m.get()));
  EXPECT_FALSE(m->hasLabel());  // no text yet
  EXPECT_TRUE(m->hasLine());
}

// The single colour argument serves line, text and tick alike. An index outside the list, negative
// ones included, answers with null.
TEST_F(MarksTest, AddMarkAppliesItsArgumentsAndKeepsTheMark) {
  Mark* a = axis->addMark(42.5, kRed, "Target", "Sans", 11);
  Mark* b = axis->addMark(7, kBlue, "Low", "", 9);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(axis->getMark(0), a);
  EXPECT_EQ(axis->getMark(1), b);
  EXPECT_EQ(axis->getMark(2), nullptr);
  EXPECT_EQ(axis->getMark(-1), nullptr);
  auto* m = dynamic_cast<MarkImpl*>(a);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->getValue(), 42.5);
  EXPECT_EQ(m->getMarkColor(), kRed);
  EXPECT_EQ(m->getFontColor(), kRed);
  EXPECT_EQ(m->tickColor(), kRed);
  EXPECT_STREQ(m->getText(), "Target");
  EXPECT_STREQ(m->getFontName(), "Sans");
  EXPECT_EQ(m->getFontIndex(), 0);
  EXPECT_EQ(m->getFontSize(), 11.0);
  EXPECT_EQ(m->axis(), axis);
  EXPECT_EQ(m->drawArea(), surface.get());
}

// A colour of -1 for text or tick means the line's colour, while the transparent colour is kept as
// given. A line needs a positive width and a visible colour; a label needs a text and a visible
// text colour. The two are independent, so width 0 still leaves the label. A negative width is
// stored unchanged and merely counts as no line.
TEST_F(MarksTest, MarkColoursAndWidthDecideLineAndLabel) {
  struct Case {
    int32_t line, text, tick, width;
    const char* label;
    int32_t wantFont, wantTick;
    bool wantLine, wantLabel;
  };
  const Case cases[] = {
      {kRed, -1, -1, 1, "T", kRed, kRed, true, true},            // one colour for all three
      {kRed, kNoColor, -1, 1, "T", kNoColor, kRed, true, false},  // label text transparent
      {kRed, kBlue, kGreen, 2, "T", kBlue, kGreen, true, true},
      {kRed, -1, -1, 0, "T", kRed, kRed, false, true},            // width 0: label only
      {kRed, -1, -1, -3, "T", kRed, kRed, false, true},
      {kNoColor, kBlue, -1, 1, "T", kBlue, kNoColor, false, true},
      {kRed, -1, -1, 1, "", kRed, kRed, true, false},             // no text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.line << " " << c.text << " " << c.tick
                                    << std::dec << " w" << c.width << " '" << c.label << "'");
    MarkImpl* m = mark(50, kGreen, c.label);
    m->setMarkColor(c.line, c.text, c.tick);
    m->setLineWidth(c.width);
    EXPECT_EQ(m->getMarkColor(), c.line);
    EXPECT_EQ(m->getFontColor(), c.wantFont);
    EXPECT_EQ(m->tickColor(), c.wantTick);
    EXPECT_EQ(m->getLineWidth(), c.width);
    EXPECT_EQ(m->hasLine(), c.wantLine);
    EXPECT_EQ(m->hasLabel(), c.wantLabel);
  }
}

// Text and colour would both allow a label here; the missing surface alone rules it out.
TEST_F(MarksTest, LabelWithoutSurfaceIsNoLabel) {
  std::unique_ptr<MarkImpl> m(createMark(nullptr, axis));
  m->setText("T");
  m->setMarkColor(kRed, -1, -1);
  EXPECT_FALSE(m->hasLabel());
}

// The steps go back and forth between -1 and fixed codes, through both pointer types, so the
// automatic state has to follow the latest call and cannot be set once for good. Code 0 counts as
// fixed.
TEST_F(MarksTest, AlignmentMinusOneMakesTheLabelAutomaticAgain) {
  MarkImpl* m = mark(50, kRed, "T");
  TextBox* asBox = m;  // the override answers through the text box interface too
  struct Step {
    bool throughBox;
    int32_t code;
    bool wantAuto;
  };
  const Step steps[] = {{false, 3, false}, {false, -1, true}, {true, 7, false},
                        {true, -1, true},  {false, 0, false}, {true, -1, true}};
  for (const Step& s : steps) {
    if (s.throughBox) {
      asBox->setAlignment(s.code);
    } else {
      m->setAlignment(s.code);
    }
    EXPECT_EQ(m->autoAlign(), s.wantAuto) << s.code;
    EXPECT_EQ(m->getAlignment(), s.code);
  }
}

// Both ends belong to the range. NaN fails every ordered comparison, so a range test must be
// written to reject it and not to let it through.
TEST_F(MarksTest, RangeFollowsTheAxis) {
  struct Case {
    double value;
    bool inRange;
  };
  const Case cases[] = {{0, true},    {50, true},  {100, true}, {-1, false},
                        {150, false}, {std::numeric_limits<double>::quiet_NaN(), false}};
  for (const Case& c : cases) {
    MarkImpl* m = mark(c.value, kRed);
    EXPECT_EQ(m->isInRange(), c.inRange) << c.value;
    EXPECT_EQ(m->isInRange(), axis->isInRange(c.value)) << c.value;
  }
}

TEST_F(MarksTest, ImageCoordinatesAreTheLabelsOrNothingOutOfRange) {
  MarkImpl* in = mark(50, kRed, "Inside");
  MarkImpl* out = mark(150, kRed, "Outside");
  in->setAnchor(30, 40, 7);
  out->setAnchor(30, 40, 7);
  // Room for four corner points as x and y pairs; the return value says how much of it is filled.
  int32_t coords[8] = {};
  int32_t n = in->getOutline(coords);
  ASSERT_GT(n, 0);
  const std::string want = formatAreaShape(n, coords, 5, 6);
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(std::string(in->getImageCoor(5, 6)), want);
  // The zero rectangle writes no shape, so the image map gets no area for it.
  EXPECT_STREQ(out->getImageCoor(5, 6), "");
  // The second look goes through the base class, so the range rule must hold for callers that know
  // the mark just as a text box.
  TextBox* outBox = out;
  EXPECT_STREQ(outBox->getImageCoor(5, 6), "");
}

TEST_F(MarksTest, LineIsFlatAtTheMarksPixel) {
  struct Case {
    int32_t side;
    double value;
  };
  const Case cases[] = {{2, 25}, {2, 80}, {4, 25}, {4, 80}, {6, 10}, {8, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " value " << c.value);
    axis->setAxisSide(c.side);
    MarkImpl* m = mark(c.value, kRed);
    LineObj* line = m->getLine();
    // For the value 25 this is 50. A horizontal axis expects 50, a vertical one 200 - 50 = 150.
    const int32_t coor = axis->getCoor(c.value);
    // A vertical axis counts from its bottom; the line's value counts from
    // the top of the plot.
    const double want = axis->isVertical() ? axis->getLength() - coor : coor;
    for (double x : {0.0, 3.5, 199.0, 1e9}) {
      EXPECT_EQ(line->valueAt(x), want);
      EXPECT_FALSE(line->columnFlag());
    }
    // The line has no position of its own: after a change of the value it must answer from the new
    // one, with no further call in between.
    m->setValue(c.value / 2);
    const int32_t moved = axis->getCoor(c.value / 2);
    EXPECT_EQ(line->valueAt(0), axis->isVertical() ? axis->getLength() - moved : moved);
  }
  // On a vertical axis of 200 pixels from 0 to 100, a quarter up is 150 down.
  axis->setAxisSide(4);
  EXPECT_EQ(mark(25, kRed)->getLine()->valueAt(0), 150.0);
}

// The ends are neither sorted nor clamped on adding, so 80 to 20 stays that way. Drawing is where
// both are dealt with.
TEST_F(MarksTest, ZonesAreStoredAsGiven) {
  axis->addZone(80, 20, kRed);
  axis->addZone(10, 30, kBlue);
  const auto& zones = axis->painter().zones;
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[0].from, 80);
  EXPECT_EQ(zones[0].to, 20);
  EXPECT_EQ(zones[0].color, kRed);
  EXPECT_EQ(zones[1].from, 10);
  EXPECT_EQ(zones[1].to, 30);
  EXPECT_EQ(zones[1].color, kBlue);
}

// --- lines across the plot ---------------------------------------------------------

// A segment relative to the mark's pixel: across positions are absolute,
// the other axis is offset from the mark's line.
struct Seg {
  int32_t a1, d1, a2, d2;
};

// A mark is drawn when its own on-top setting equals that of the pass. The depth dx, dy leads from
// the front of the plot to its back wall; front decides whether the line turns along that depth or
// simply runs on past the plot.
struct LineCase {
  bool markOnTop, passOnTop, front;
  int32_t dx, dy;
  std::vector<Seg> segs;  // empty: nothing drawn
};

TEST_F(MarksTest, HorizontalMarkLinesFollowPassAndDepth) {
  // Plot bottom-left (20, 300), 200 wide; segment points (x, yy + d).
  const std::vector<LineCase> cases = {
      {true, true, true, 0, 0, {{20, 0, 220, 0}}},
      {true, true, true, 10, 6, {{20, 0, 220, 0}, {220, 0, 230, -6}}},
      {true, true, false, 10, 6, {{20, 0, 230, 0}}},
      {false, false, true, 10, 6, {{30, -6, 230, -6}, {20, 0, 30, -6}}},
      {false, false, false, 0, 0, {{20, 0, 220, 0}}},
      {true, false, true, 10, 6, {}},  // other pass
      {false, true, true, 10, 6, {}},
  };
  axis->setAxisSide(4);
  for (const LineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.markOnTop << c.passOnTop << c.front << " " << c.dx
                                    << "," << c.dy);
    // Each case has its own surfaces and axis, as records and marks would otherwise pile up from
    // case to case.
    test::Surface s(400, 400);
    test::Surface want(400, 400);
    AxisImpl* a = dynamic_cast<AxisImpl*>(createAxis(nullptr, s.get(), &formatter));
    a->setAxisSide(4);
    a->setLength(200);
    a->setLinearScale(0, 100, 0, 0);
    Mark* m = a->addMark(30, kRed, "", "", 8);
    m->setLineWidth(2);
    m->setDrawOnTop(c.markOnTop);
    a->drawMarksH(20, 300, 200, c.dx, c.dy, c.passOnTop, c.front);
    const int32_t yy = 300 - a->getCoor(30);
    // The value 30 lies 60 pixels up, so yy is 240. With depth 10, 6 on top, the line runs from
    // (20, 240) to (220, 240) and then to (230, 234). Drawn behind, the part on the back wall
    // comes first and the link to the front edge second.
    for (const Seg& g : c.segs) want->line(g.a1, yy + g.d1, g.a2, yy + g.d2, kRed, 2);
    EXPECT_EQ(linesOf(s), linesOf(want));
    a->destroy();
  }
}

TEST_F(MarksTest, VerticalMarkLinesFollowPassAndDepth) {
  // Plot bottom-left (20, 300), 150 high; segment points (xx + d, y).
  const std::vector<LineCase> cases = {
      {true, true, true, 0, 0, {{300, 0, 150, 0}}},
      {true, true, true, 10, 6, {{300, 0, 150, 0}, {150, 0, 144, 10}}},
      {true, true, false, 10, 6, {{300, 0, 144, 0}}},
      {false, false, true, 10, 6, {{294, 10, 144, 10}, {300, 0, 294, 10}}},
      {true, false, false, 0, 0, {}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.markOnTop << c.passOnTop << c.front << " " << c.dx
                                    << "," << c.dy);
    test::Surface s(400, 400);
    test::Surface want(400, 400);
    AxisImpl* a = dynamic_cast<AxisImpl*>(createAxis(nullptr, s.get(), &formatter));
    a->setAxisSide(2);
    a->setLength(200);
    a->setLinearScale(0, 100, 0, 0);
    Mark* m = a->addMark(30, kBlue, "", "", 8);
    m->setLineWidth(3);
    m->setDrawOnTop(c.markOnTop);
    a->drawMarksV(20, 300, 150, c.dx, c.dy, c.passOnTop, c.front);
    // This gives 20 + 60 = 80. Behind with depth 10, 6, the line stands at x = 90 from y = 294 to
    // 144, and the link leads from (80, 300) to (90, 294).
    const int32_t xx = 20 + a->getCoor(30);
    // Here a1/a2 hold the y ends and d1/d2 the x offsets from xx.
    for (const Seg& g : c.segs) want->line(xx + g.d1, g.a1, xx + g.d2, g.a2, kBlue, 3);
    EXPECT_EQ(linesOf(s), linesOf(want));
    a->destroy();
  }
}

// One mark for each reason to be skipped: out of range, no width, transparent, wrong pass. The two
// that remain are recorded in the order in which they were added, at y = 250 - 40 = 210 and 250 -
// 140 = 110.
TEST_F(MarksTest, OnlyMarksInRangeWithALineDrawLines) {
  axis->setAxisSide(4);
  MarkImpl* drawn1 = mark(20, kRed);
  mark(150, kRed);                                 // out of range
  mark(40, kBlue)->setLineWidth(0);                // no line
  mark(50, kBlue)->setMarkColor(kNoColor, -1, -1);  // transparent line
  MarkImpl* drawn2 = mark(70, kGreen);
  MarkImpl* behind = mark(60, kGreen);
  behind->setDrawOnTop(false);
  axis->drawMarksH(10, 250, 100, 0, 0, true, true);
  for (MarkImpl* m : {drawn1, drawn2}) {
    const int32_t yy = 250 - axis->getCoor(m->getValue());
    expected->line(10, yy, 110, yy, m->getMarkColor(), 1);
  }
  EXPECT_EQ(linesOf(surface), linesOf(expected));
}

// The call for polar bands passes no angles at all, so a null array has to be fine when the count
// is 0.
TEST_F(MarksTest, NoMarksOrZonesDrawNothing) {
  const double angles[] = {0, 90, 180, 270};
  axis->drawMarksH(10, 250, 100, 5, 5, true, true);
  axis->drawMarksV(10, 250, 100, 5, 5, false, true);
  axis->drawCircularMarks(100, 100, 4, angles, true);
  axis->drawZonesH(10, 250, 100, 5, 5);
  axis->drawZonesV(10, 250, 100, 5, 5);
  axis->drawPolarGridBands(100, 100, 0, nullptr);
  EXPECT_EQ(linesOf(surface), linesOf(expected));
}

// --- labels across the plot ---------------------------------------------------------

struct LabelBox {
  int32_t left, top, right, bottom;
};

// Right and bottom are the last pixels inside the box, hence the - 1: a box at 10 with a width of
// 5 ends at 14. The values mean something only after the label has been laid out by drawing.
LabelBox boxOf(MarkImpl* m) {
  const int32_t l = m->getLeftX();
  const int32_t t = m->getTopY();
  return {l, t, l + m->getWidth() - 1, t + m->getHeight() - 1};
}

bool paintedText(const test::Surface& s, const std::string& text) {
  // The closing quote is part of the search, so a longer text that begins the same way does not
  // count.
  return s.script().find("Text(\"" + text + "\"") != std::string::npos;
}

TEST_F(MarksTest, HorizontalMarkLabelsSitAgainstTheLine) {
  // Plot bottom-left (20, 300), 200 wide; the label hugs the line at the
  // side its alignment names, on the back wall when drawn behind.
  struct Case {
    int32_t align;
    bool onTop;
    int32_t dx, dy;
  };
  const Case cases[] = {{7, true, 0, 0},  {1, true, 0, 0},   {9, true, 0, 0},
                        {3, true, 10, 6}, {7, false, 10, 6}, {3, false, 10, 6}};
  axis->setAxisSide(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "align " << c.align << " onTop " << c.onTop);
    test::Surface s(400, 400);
    AxisImpl* a = dynamic_cast<AxisImpl*>(createAxis(nullptr, s.get(), &formatter));
    a->setAxisSide(4);
    a->setLength(200);
    a->setLinearScale(0, 100, 0, 0);
    auto* m = dynamic_cast<MarkImpl*>(a->addMark(40, kRed, "Limit", "", 8));
    m->setLineWidth(3);
    m->setAlignment(c.align);
    m->setDrawOnTop(c.onTop);
    a->drawMarksH(20, 300, 200, c.dx, c.dy, c.onTop, true);
    EXPECT_TRUE(paintedText(s, "Limit"));
    const int32_t ex = c.onTop ? 0 : c.dx;
    const int32_t ey = c.onTop ? 0 : c.dy;
    // On top this is 300 - 80 = 220, so the label's bottom is expected at 219 for alignment 7 and
    // its top at 221 for alignment 1. Behind with a depth of 6 it moves up to 214.
    const int32_t line = 300 - a->getCoor(40) - ey;  // centre row of the 3-pixel line
    const LabelBox b = boxOf(m);
    ASSERT_GT(m->getWidth(), 0);
    // The codes are laid out like a numeric keypad: 7 and 9 are the top corners, and codes
    // divisible by 3 are on the right.
    const bool top = c.align >= 7;
    const bool right = c.align % 3 == 0;
    if (top) {
      EXPECT_EQ(b.bottom, line - 1);  // above the line's top row
    } else {
      EXPECT_EQ(b.top, line + 1);  // below its bottom row
    }
    if (right) {
      EXPECT_EQ(b.right, 20 + ex + 199);
    } else {
      EXPECT_EQ(b.left, 20 + ex + 1);
    }
    EXPECT_EQ(m->getAlignment(), c.align);  // painting leaves the box's own alignment
    a->destroy();
  }
}

TEST_F(MarksTest, VerticalMarkLabelsSitBesideTheLine) {
  // Plot bottom-left (20, 300), 150 high; line 3 wide.
  struct Case {
    int32_t align;
    bool onTop;
    int32_t dx, dy;
  };
  const Case cases[] = {{1, true, 0, 0}, {7, true, 0, 0}, {3, true, 0, 0}, {9, false, 10, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "align " << c.align << " onTop " << c.onTop);
    test::Surface s(400, 400);
    AxisImpl* a = dynamic_cast<AxisImpl*>(createAxis(nullptr, s.get(), &formatter));
    a->setAxisSide(2);
    a->setLength(200);
    a->setLinearScale(0, 100, 0, 0);
    auto* m = dynamic_cast<MarkImpl*>(a->addMark(40, kRed, "Start", "", 8));
    m->setLineWidth(3);
    m->setAlignment(c.align);
    m->setDrawOnTop(c.onTop);
    a->drawMarksV(20, 300, 150, c.dx, c.dy, c.onTop, true);
    EXPECT_TRUE(paintedText(s, "Start"));
    const int32_t ex = c.onTop ? 0 : c.dx;
    const int32_t ey = c.onTop ? 0 : c.dy;
    // On top this is 20 + 80 = 100, so a left-aligned label ends at 99 and a right-aligned one
    // starts at 101. The last case lies on the back wall: column 110, the label's left at 111 and
    // its top at 300 - 150 - 6 + 1 = 145.
    const int32_t line = 20 + a->getCoor(40) + ex;  // centre column
    const LabelBox b = boxOf(m);
    // A left alignment puts the label left of the line, a right one right of it.
    if (c.align % 3 == 1) {
      EXPECT_EQ(b.right, line - 1);
    } else {
      EXPECT_EQ(b.left, line + 1);
    }
    if (c.align >= 7) {
      EXPECT_EQ(b.top, 300 - 150 - ey + 1);
    } else {
      EXPECT_EQ(b.bottom, 300 - ey - 1);
    }
    a->destroy();
  }
}

// A mark whose alignment was never set gets its label from these calls only when the axis has a
// label table. The side of the axis then chooses the corner, since there is no code to name it.
TEST_F(MarksTest, AutomaticLabelsAcrossThePlotOnlyWithALabelTable) {
  struct Case {
    int32_t side;
    bool table;
    bool wantLabel;
  };
  const Case cases[] = {{4, false, false}, {6, false, false}, {2, false, false},
                        {4, true, true},   {6, true, true},   {2, true, true},
                        {8, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " table " << c.table);
    test::Surface s(400, 400);
    AxisImpl* a = dynamic_cast<AxisImpl*>(createAxis(nullptr, s.get(), &formatter));
    a->setAxisSide(c.side);
    a->setLength(200);
    a->setLinearScale(0, 100, 20, 0);
    if (c.table) {
      // The table must exist before the marks are drawn, because its presence is what the drawing
      // call depends on.
      ASSERT_NE(a->makeLabelTable(), nullptr);
    }
    auto* m = dynamic_cast<MarkImpl*>(a->addMark(40, kRed, "Auto", "", 8));
    ASSERT_TRUE(m->autoAlign());
    const bool vertical = a->isVertical();
    if (vertical) {
      a->drawMarksH(20, 300, 200, 0, 0, true, true);
    } else {
      a->drawMarksV(20, 300, 150, 0, 0, true, true);
    }
    EXPECT_EQ(paintedText(s, "Auto"), c.wantLabel);
    // Without a painted label the box was never placed, so its corners would say nothing.
    if (c.wantLabel) {
      const LabelBox b = boxOf(m);
      // The value 40 is 80 pixels in, so a vertical axis expects the label's bottom at 220 and a
      // horizontal one its right edge at 100. The one-pixel line adds no gap, whereas the
      // three-pixel lines in the tests before shift the label by one.
      const int32_t coor = a->getCoor(40);
      if (vertical) {
        // Above the line; at the right end for a right axis, else at the left.
        EXPECT_EQ(b.bottom, 300 - coor);
        if (c.side == 6) {
          EXPECT_EQ(b.right, 20 + 199);
        } else {
          EXPECT_EQ(b.left, 21);
        }
      } else {
        // Left of the line; at the top for a top axis, else at the bottom.
        EXPECT_EQ(b.right, 20 + coor);
        if (c.side == 8) {
          EXPECT_EQ(b.top, 300 - 150 + 1);
        } else {
          EXPECT_EQ(b.bottom, 300 - 1);
        }
      }
    }
    a->destroy();
  }
}

TEST_F(MarksTest, LabelDrawnOrNotBySettings) {
  axis->setAxisSide(4);
  MarkImpl* widthZero = mark(20, kRed, "WidthZero");
  widthZero->setLineWidth(0);
  // A fixed alignment is needed on all three marks. Automatic labels are not painted without a
  // label table, and the two checks for absence would then pass for the wrong reason.
  widthZero->setAlignment(7);
  MarkImpl* clear = mark(40, kRed, "ClearText");
  clear->setMarkColor(kRed, kNoColor, -1);
  clear->setAlignment(7);
  MarkImpl* outside = mark(140, kRed, "Outside");
  outside->setAlignment(7);
  axis->drawMarksH(20, 300, 200, 0, 0, true, true);
  EXPECT_TRUE(paintedText(surface, "WidthZero"));
  EXPECT_FALSE(paintedText(surface, "ClearText"));
  EXPECT_FALSE(paintedText(surface, "Outside"));
  // The transparent label's line is drawn, the zero-width one's is not.
  const int32_t yy = 300 - axis->getCoor(40);
  expected->line(20, yy, 220, yy, kRed, 1);
  // The surface also holds the text of the first label, so just the line records are compared.
  EXPECT_EQ(recordsOf(surface, "Line"), recordsOf(expected, "Line"));
}

// --- zones ---------------------------------------------------------------------

TEST_F(MarksTest, HorizontalZonesAreClampedBands) {
  axis->setAxisSide(4);
  axis->addZone(20, 50, kRed);
  axis->addZone(80, 30, kBlue);     // start above the end
  axis->addZone(-40, 130, kGreen);  // beyond both ends
  axis->drawZonesH(10, 300, 150, 8, 4);
  struct Band {
    int32_t a, b, color;
  };
  const Band bands[] = {{axis->getCoor(20), axis->getCoor(50), kRed},
                        {axis->getCoor(80), axis->getCoor(30), kBlue},
                        {0, 200, kGreen}};
  for (const Band& z : bands) {
    // The band goes on the back wall, shifted by the depth 8, 4, and the wall between front and
    // back follows it. For 20 to 50 the pixels are 40 and 100: the rectangle spans (18, 196) to
    // (168, 256), the wall starts from the front edge between y = 260 and 200. The green zone is
    // cut to 0 and 200.
    expected->rect(18, 296 - z.b, 168, 296 - z.a, z.color, z.color, 0);
    expected->surface(10, 300 - z.a, 10, 300 - z.b, 8, 4, z.color, z.color);
  }
  EXPECT_EQ(linesOf(surface), linesOf(expected));
}

TEST_F(MarksTest, VerticalZonesAreClampedBands) {
  axis->setAxisSide(2);
  axis->addZone(90, 10, kRed);
  axis->addZone(50, 250, kBlue);
  axis->drawZonesV(10, 300, 150, 0, 0);  // flat: no side wall
  // The start stays first even when it is the larger end, giving x = 190 to 30. The second zone
  // stops at 10 + 200 = 210 instead of following 250 past the axis.
  expected->rect(10 + axis->getCoor(90), 300, 10 + axis->getCoor(10), 150, kRed, kRed, 0);
  expected->rect(10 + axis->getCoor(50), 300, 210, 150, kBlue, kBlue, 0);
  EXPECT_EQ(linesOf(surface), linesOf(expected));

  test::Surface deep(400, 400);
  test::Surface deepWant(400, 400);
  AxisImpl* a = dynamic_cast<AxisImpl*>(createAxis(nullptr, deep.get(), &formatter));
  a->setAxisSide(2);
  a->setLength(200);
  a->setLinearScale(0, 100, 0, 0);
  a->addZone(-10, 25, kGreen);
  a->drawZonesV(10, 300, 150, 0, 7);  // depth in y alone still gives the wall
  const int32_t b = a->getCoor(25);
  // The value 25 is pixel 50 and -10 is cut to 0, so the band reaches from x = 10 to 60. The depth
  // of 7 lifts it to between 293 and 143.
  deepWant->rect(10, 293, 10 + b, 143, kGreen, kGreen, 0);
  deepWant->surface(10, 300, 10 + b, 300, 0, 7, kGreen, kGreen);
  EXPECT_EQ(linesOf(deep), linesOf(deepWant));
  a->destroy();
}

TEST_F(MarksTest, ZonesOnAReversedLengthClampToItsRange) {
  axis->setAxisSide(2);
  // A negative length makes pixels run from 0 down to -100. Clamping with 0 as the lower bound
  // would collapse the zone; the expected box covers x = 100 to 200.
  axis->setLength(-100);
  axis->addZone(-50, 150, kRed);
  axis->drawZonesV(200, 300, 50, 0, 0);
  expected->rect(200 - 100, 300, 200, 250, kRed, kRed, 0);
  // Either corner order is the same box; compare the rectangle's corners.
  const auto got = recordsOf(surface, "RoundedRect");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got, recordsOf(expected, "RoundedRect"));
}

// --- polar grids -------------------------------------------------------------------

TEST(PolarGrid, CircleIsRoundRingOrPolygon) {
  struct Case {
    int32_t width;
    std::vector<double> angles;
  };
  // At least three angles are needed for a polygon, so {0, 90} and {45} still give a round circle.
  // Among round ones, width 1 is a plain circle and larger widths are filled rings.
  const Case cases[] = {{1, {}}, {1, {0, 90}}, {3, {}}, {4, {45}}, {2, {0, 90, 180, 270}},
                        {1, {0, 120, 240}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << " angles " << c.angles.size());
    test::Surface got(300, 300);
    test::Surface want(300, 300);
    drawPolarGridCircle(got.get(), 100, 120, 50, static_cast<int32_t>(c.angles.size()),
                        c.angles.data(), kRed, c.width);
    if (c.angles.size() > 2) {
      // Points at the angles, clockwise from up, joined into a closed loop.
      const size_t n = c.angles.size();
      // Each side runs from the previous angle to the current one, so the closing side is drawn
      // first. Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0.
      for (size_t i = 0; i < n; ++i) {
        double p = c.angles[(i + n - 1) % n] * std::numbers::pi / 180;
        double q = c.angles[i] * std::numbers::pi / 180;
        want->line(100 + 50 * std::sin(p), 120 - 50 * std::cos(p), 100 + 50 * std::sin(q),
                   120 - 50 * std::cos(q), kRed, c.width);
      }
    } else if (c.width == 1) {
      want->circle(100, 120, 50, 50, kRed, kNoColor);
    } else {
      // Both radii belong to the ring, so it is exactly as wide as asked: width 3 covers 49 to 51,
      // width 4 covers 48 to 51, one pixel more on the inside.
      const int32_t inner = 50 - c.width / 2;
      want->ring(100, 120, inner, inner, inner + c.width - 1, inner + c.width - 1, kRed, kRed);
    }
    EXPECT_TRUE(sameRecords(linesOf(got), linesOf(want)))
        << joined(linesOf(got)) << "--\n" << joined(linesOf(want));
  }
  // A square through the four main directions, written out.
  test::Surface got(300, 300);
  const double square[] = {0, 90, 180, 270};
  drawPolarGridCircle(got.get(), 100, 120, 50, 4, square, kBlue, 1);
  test::Surface want(300, 300);
  want->line(50, 120, 100, 70, kBlue, 1);
  want->line(100, 70, 150, 120, kBlue, 1);
  want->line(150, 120, 100, 170, kBlue, 1);
  want->line(100, 170, 50, 120, kBlue, 1);
  EXPECT_TRUE(sameRecords(linesOf(got), linesOf(want))) << joined(linesOf(got));
}

TEST(PolarGrid, CircleNotDrawnTransparentOrThin) {
  const double angles[] = {0, 120, 240};
  // Zero and negative widths must stop the polygon as well as the round form, and so must the
  // transparent colour with a good width.
  for (int32_t width : {0, -2}) {
    test::Surface got(300, 300);
    test::Surface blank(300, 300);
    drawPolarGridCircle(got.get(), 100, 100, 40, 3, angles, kRed, width);
    drawPolarGridCircle(got.get(), 100, 100, 40, 0, nullptr, kRed, width);
    drawPolarGridCircle(got.get(), 100, 100, 40, 0, nullptr, kNoColor, 1);
    drawPolarGridCircle(got.get(), 100, 100, 40, 3, angles, kNoColor, 2);
    EXPECT_EQ(linesOf(got), linesOf(blank));
  }
}

TEST(PolarGrid, BandIsRingOrQuadrilaterals) {
  {
    test::Surface got(300, 300);
    test::Surface want(300, 300);
    // Two directions span no polygon, so the band falls back to a ring just as it does without
    // angles.
    const double two[] = {0, 180};
    fillPolarGridBand(got.get(), 150, 140, 30, 60, kGreen, 2, two);
    fillPolarGridBand(got.get(), 150, 140, 10, 20, kRed, 0, nullptr);
    fillPolarGridBand(got.get(), 150, 140, 10, 20, kNoColor, 0, nullptr);
    want->ring(150, 140, 30, 30, 60, 60, kGreen, kGreen);
    want->ring(150, 140, 10, 10, 20, 20, kRed, kRed);
    EXPECT_EQ(linesOf(got), linesOf(want));
  }
  test::Surface got(300, 300);
  test::Surface want(300, 300);
  const double square[] = {0, 90, 180, 270};
  fillPolarGridBand(got.get(), 150, 140, 20, 50, kBlue, 4, square);
  // Each side of the square runs from the previous direction to this one,
  // inner radius, outer radius, outer, inner.
  const double pts[4][8] = {
      {130, 140, 100, 140, 150, 90, 150, 120},    // 270 -> 0
      {150, 120, 150, 90, 200, 140, 170, 140},    // 0 -> 90
      {170, 140, 200, 140, 150, 190, 150, 160},   // 90 -> 180
      {150, 160, 150, 190, 100, 140, 130, 140}};  // 180 -> 270
  // The numbers are stored as x and y in turn and split here, as a polygon takes two arrays. For
  // 270 degrees the radii 20 and 50 give (130, 140) and (100, 140), which open the first side and
  // close the last.
  for (const auto& p : pts) {
    const double xs[4] = {p[0], p[2], p[4], p[6]};
    const double ys[4] = {p[1], p[3], p[5], p[7]};
    want->polygon(DoubleArray(4, xs), DoubleArray(4, ys), kBlue, kBlue);
  }
  EXPECT_TRUE(sameRecords(linesOf(got), linesOf(want)))
      << joined(linesOf(got)) << "--\n" << joined(linesOf(want));
}

TEST_F(MarksTest, CircularMarksAreGridCirclesAtTheirPixel) {
  const double angles[] = {0, 120, 240};
  MarkImpl* a = mark(25, kRed);
  MarkImpl* b = mark(60, kBlue);
  b->setLineWidth(3);
  mark(120, kRed);  // out of range
  MarkImpl* behind = mark(80, kGreen, "Label");
  behind->setDrawOnTop(false);
  // The first call draws the on-top marks as triangles, the second the one behind as a round
  // circle. The radius is the mark's pixel on the axis: 50, 120 and 160.
  axis->drawCircularMarks(150, 150, 3, angles, true);
  axis->drawCircularMarks(150, 150, 0, nullptr, false);
  for (MarkImpl* m : {a, b}) {
    // The expected shapes use the same grid function, so this checks which marks reach it and with
    // what radius, colour and width. The shapes themselves are covered by the PolarGrid tests.
    drawPolarGridCircle(expected.get(), 150, 150, axis->getCoor(m->getValue()), 3, angles,
                        m->getMarkColor(), m->getLineWidth());
  }
  drawPolarGridCircle(expected.get(), 150, 150, axis->getCoor(80), 0, nullptr, kGreen, 1);
  EXPECT_EQ(linesOf(surface), linesOf(expected));
  EXPECT_FALSE(paintedText(surface, "Label"));  // circles carry no labels
}

TEST_F(MarksTest, PolarBandsAreClampedZones) {
  axis->addZone(20, 40, kRed);
  axis->addZone(90, -30, kBlue);
  axis->drawPolarGridBands(150, 150, 0, nullptr);
  expected->ring(150, 150, axis->getCoor(20), axis->getCoor(20), axis->getCoor(40),
                 axis->getCoor(40), kRed, kRed);
  // The zone from 90 to -30 becomes radii 180 and 0. A negative radius is cut off at the centre,
  // and the ends keep their given order.
  expected->ring(150, 150, axis->getCoor(90), axis->getCoor(90), 0, 0, kBlue, kBlue);
  EXPECT_EQ(linesOf(surface), linesOf(expected));
}

// --- hostile input ---------------------------------------------------------------

TEST_F(MarksTest, ExtremeGeometryStaysDefined) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const double angles[] = {0, 90, 180};
  // Nothing is asserted inside this loop; it is passed by running to the end. Marks and zones add
  // up from side to side, so later rounds draw them together. The first mark changes between the
  // passes, being on top for sides 4 and 8 and behind for 2 and 6.
  for (int32_t side : {2, 4, 6, 8}) {
    axis->setAxisSide(side);
    MarkImpl* m = mark(50, kRed, "Huge");
    m->setAlignment(9);
    m->setLineWidth(kMin);
    MarkImpl* n = mark(60, kRed, "Wide");
    n->setAlignment(3);
    n->setLineWidth(kMax);
    m->setDrawOnTop(side % 4 == 0);
    axis->addZone(-1e300, 1e300, kBlue);
    for (int32_t v : {kMax, kMin}) {
      // The opposite extreme makes differences such as kMin - kMax arise, which do not fit into 32
      // bits.
      const int32_t o = v == kMax ? kMin : kMax;
      axis->drawMarksH(v, v, v, v, v, true, true);
      axis->drawMarksH(v, o, v, v, v, false, false);
      axis->drawMarksV(v, v, v, v, v, true, false);
      axis->drawMarksV(o, v, v, o, v, false, true);
      axis->drawZonesH(v, v, v, v, v);
      axis->drawZonesV(v, v, v, v, v);
      axis->drawCircularMarks(v, v, 3, angles, true);
      axis->drawPolarGridBands(v, v, 3, angles);
      drawPolarGridCircle(surface.get(), v, v, v, 3, angles, kRed, kMax);
      drawPolarGridCircle(surface.get(), v, v, v, 0, nullptr, kRed, kMax);
    }
  }
  // A NaN value is out of range and draws nothing.
  test::Surface blank(400, 400);
  AxisImpl* a = dynamic_cast<AxisImpl*>(createAxis(nullptr, blank.get(), &formatter));
  a->setLinearScale(0, 100, 0, 0);
  a->addMark(std::numeric_limits<double>::quiet_NaN(), kRed, "NaN", "", 8)->setAlignment(7);
  a->drawMarksH(10, 300, 100, 0, 0, true, true);
  a->drawMarksV(10, 300, 100, 0, 0, true, true);
  // This test never draws on the fixture's expected surface, so it serves as the blank one. The
  // fixed alignment makes sure that the label is absent because of the NaN and not for want of a
  // label table.
  EXPECT_EQ(linesOf(blank), linesOf(expected));
  a->destroy();
}

}  // namespace
}  // namespace zd
