// The flat axis painter: where labels, mark labels and titles are anchored,
// which colliding labels stay, what is drawn, and the extent it returns.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "axis/axis_impl.h"
#include "axis/mark_impl.h"
#include "chart/gfml_table.h"
#include "chart/value_formatter.h"
#include "draw/draw_area.h"
#include "support/test_surface.h"

namespace zd {
namespace {

// The value does not fit a positive int32_t, so it is written as unsigned and cast. As a label
// colour it means labels that are not shown at all.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
// The largest int32_t, passed to setTickSuppressPositions where no position is to be suppressed.
constexpr int32_t kNone = 0x7FFFFFFF;
// Start of the axis on the 300 by 300 surface. With the fixture's length of 100, a horizontal axis
// runs from x 60 to 160 and a vertical one upwards from y 150 to 50, which leaves room on both
// sides for labels and titles.
constexpr int32_t X0 = 60;
constexpr int32_t Y0 = 150;

class AxisPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // createAxis is handed pointers to the surface and the formatter. If the cast gives null, the
    // assertion skips the test body, but TearDown still runs, hence its own null check.
    axis_ = dynamic_cast<AxisImpl*>(createAxis(nullptr, surface_.get(), &formatter_));
    ASSERT_NE(axis_, nullptr);
    axis_->setLocation(X0, Y0, 0);
    axis_->setLength(100);
  }
  void TearDown() override {
    // This runs before the fixture's members are destroyed, so the surface and the formatter still
    // exist while the axis goes away.
    if (axis_) axis_->destroy();
  }
  // A scale from lower to upper with labels every step.
  void scale(int32_t side, double lower, double upper, double step) {
    // On a 0 to 100 scale and a length of 100 one unit is one pixel, so value 50 sits 50 pixels
    // from the start. The labels are formatted again after each change of scale; a test that calls
    // setLinearScale itself has to do the same.
    axis_->setAxisSide(side);
    axis_->setLinearScale(lower, upper, step, 0);
    axis_->multiFormatLabel();
  }
  // Null means either that there is no tick at v or that its label got no box; the tests read it
  // as "label not shown". The tick entry keeps ownership of the box.
  TextBoxImpl2* box(double v) {
    TickEntry* e = axis_->findTick(v);
    return e ? e->labelBox.get() : nullptr;
  }
  // Splits the surface's script into lines and drops the size and clip records, so an empty result
  // means that nothing visible was painted.
  std::vector<std::string> records() {
    std::vector<std::string> out;
    std::istringstream in(surface_.script());
    for (std::string l; std::getline(in, l);)
      if (l.rfind("SetSize", 0) != 0 && l.rfind("SetClipRect", 0) != 0) out.push_back(l);
    return out;
  }
  // Keeps the painting order, so tests may compare entries by index.
  std::vector<std::string> records(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : records())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  test::Surface surface_{300, 300};
  ValueFormatter formatter_;
  AxisImpl* axis_ = nullptr;
};

// The box's point named by code lies at (x, y).
void expectAnchored(TextBoxImpl2& b, int64_t x, int64_t y, int32_t code) {
  // Codes follow a numeric keypad: 8 is the middle of the top edge, as for labels under a bottom
  // axis, and 6 the middle of the right edge, as for a title left of a left axis. The expected
  // corner is the anchor minus that point's offset within the box.
  EXPECT_EQ(b.anchorCode(), code);
  EXPECT_EQ(b.getLeftX(), x - alignmentOffsetX(b.getWidth(), code));
  EXPECT_EQ(b.getTopY(), y - alignmentOffsetY(b.getHeight(), code));
}

// Rounds up: size 8 gives 4, size 9 gives 5.
int32_t halfFont(TextBoxImpl2& b) { return (static_cast<int32_t>(b.getFontSize()) + 1) / 2; }

// Builds just the start of a record, so callers need not know what follows the coordinates. The
// closing comma matters: without it an end at 15 would also match 150.
std::string lineRecord(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  std::ostringstream o;
  o << "Line(" << x1 << ", " << y1 << ", " << x2 << ", " << y2 << ", ";
  return o.str();
}

bool hasPrefix(const std::vector<std::string>& lines, const std::string& p) {
  for (const auto& l : lines)
    if (l.rfind(p, 0) == 0) return true;
  return false;
}

// A gap of 1 gives 5 pixels across because the default tick length of 4 is added to it. A negative
// gap is taken as it is: -10 puts the label 10 pixels to the other side of the line, with the
// opposite anchor code. Slanted labels are held by a corner and moved half a font size along the
// axis.
TEST_F(AxisPainterTest, LabelAnchorsBySideGapAndAngle) {
  struct Case {
    int32_t side;
    int32_t gap;
    double angle;
    int32_t code;
    // Anchor relative to the label's point on the line, in half font sizes
    // along and pixels across.
    int32_t alongHalves;
    // Positive is right or down on the page, so left and top axes expect negative values.
    int32_t across;
  };
  const Case cases[] = {
      {2, 1, 0, 8, 0, 5},    {2, -10, 0, 2, 0, -10}, {2, 1, 45, 9, 1, 5},
      {4, 1, 45, 9, -1, -5}, {6, 1, 0, 4, 0, 5},     {8, 1, 0, 2, 0, -5},
      {2, 1, 135, 7, -1, 5}, {8, 1, 45, 1, -1, -5},  {6, 1, 90, 4, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "side " << c.side << " gap " << c.gap << " angle " << c.angle);
    scale(c.side, 0, 100, 50);
    axis_->setLabelGap(c.gap);
    axis_->setLabelStyle("", 8, 0x000000, c.angle);
    axis_->draw();
    TextBoxImpl2* b = box(50);
    ASSERT_NE(b, nullptr);
    // Taken from the painted box, so the expectation follows the font size in use; at size 8 a
    // value of -1 moves the anchor by -4.
    const int32_t h = halfFont(*b) * c.alongHalves;
    if (c.side == 4 || c.side == 6) {
      // Along a vertical axis the move is counted downwards on the page.
      expectAnchored(*b, X0 + c.across, Y0 - 50 + h, c.code);
    } else {
      expectAnchored(*b, X0 + 50 + h, Y0 + c.across, c.code);
    }
  }
}

// The extent is relative to the start of the axis, not to the page. The 5 is the gap of 1 plus the
// tick length of 4, and getThickness must agree with what draw returned.
TEST_F(AxisPainterTest, ExtentBelowBottomAxisIsGapTickAndLabelHeight) {
  scale(2, 0, 100, 50);
  const AxisExtent e = axis_->draw();
  TextBoxImpl2* b = box(50);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(e.maxY, 5 + b->getHeight());
  EXPECT_EQ(e.minY, 0);
  EXPECT_EQ(axis_->getThickness(), 5 + b->getHeight());
  // Measuring leaves the boxes of the last painting to the image map.
  EXPECT_EQ(box(50), b);
}

// No scale is set here, so the extent is just the line: 0 to 100 in x, or -100 to 0 in y because a
// vertical axis grows upwards.
TEST_F(AxisPainterTest, NothingToShowPaintsNothingAndReturnsTheLine) {
  for (int32_t side : {2, 4}) {
    axis_->setAxisSide(side);
    const AxisExtent e = axis_->draw();
    EXPECT_TRUE(records().empty());
    if (side == 2) {
      EXPECT_EQ(e.minX, 0);
      EXPECT_EQ(e.maxX, 100);
      EXPECT_EQ(e.minY, 0);
      EXPECT_EQ(e.maxY, 0);
    } else {
      EXPECT_EQ(e.minY, -100);
      EXPECT_EQ(e.maxY, 0);
      EXPECT_EQ(e.minX, 0);
      EXPECT_EQ(e.maxX, 0);
    }
  }
  // The side is still 4 from the last round of the loop, so the forced line is the vertical one.
  axis_->setForceVisible(true);
  axis_->draw();
  EXPECT_TRUE(hasPrefix(records(), lineRecord(X0, Y0, X0, Y0 - 100)));
}

// Labels at 40, 45 and 50 wide enough to collide; only the chosen ones show.
struct Collision {
  const char* what;
  int32_t side;
  // Level per label; -1 leaves the label out, -2 makes it explicit (not
  // from the scale).
  int32_t levels[3];
  bool kept[3];
};

// The labels are 5 pixels apart and far wider than that, so neighbours always collide on a
// horizontal axis. With levels 0, 1, 0 the middle label removes both others; an explicit label
// wins even against level 7.
TEST_F(AxisPainterTest, OverlappingLabels) {
  const Collision cases[] = {
      {"equal levels keep the lower value", 2, {0, 0, -1}, {true, false, false}},
      {"higher level wins after", 2, {0, 1, -1}, {false, true, false}},
      {"higher level wins before", 2, {1, 0, -1}, {true, false, false}},
      {"higher level wins on both sides", 2, {0, 1, 0}, {false, true, false}},
      {"explicit beats scale-made", 2, {5, -2, -1}, {false, true, false}},
      {"explicit before beats scale-made", 2, {-2, 7, 3}, {true, false, false}},
      {"vertical axes keep all", 4, {0, 1, 0}, {true, true, true}},
  };
  const double values[3] = {40, 45, 50};
  for (const Collision& c : cases) {
    SCOPED_TRACE(c.what);
    scale(c.side, 0, 100, 5);
    // Silences the whole scale first, so that only the labels switched on below compete.
    for (auto& [v, e] : axis_->ticks()) e.flags |= TickEntry::kNoLabel;
    for (int i = 0; i < 3; ++i) {
      if (c.levels[i] == -1) continue;
      TickEntry* e = axis_->findTick(values[i]);
      ASSERT_NE(e, nullptr);
      e->flags &= ~TickEntry::kNoLabel;
      e->text = "WWWWWWW";
      // Assigns rather than adds the flag, which also clears any flag the scale left on the tick.
      if (c.levels[i] == -2)
        e->flags = TickEntry::kExplicitText;
      else
        e->tickLevel = c.levels[i];
    }
    axis_->draw();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(box(values[i]) != nullptr, c.kept[i]) << values[i];
  }
}

TEST_F(AxisPainterTest, ZeroLabelAtACrossingAxis) {
  struct Case {
    int32_t side;
    double lower, upper;
    bool kept;
  };
  const Case cases[] = {
      {4, -50, 50, false},  // vertical: wherever the crossing is
      {2, 0, 100, false},   // horizontal, zero at the start
      {2, -100, 0, false},  // horizontal, zero at the end
      {2, -50, 50, true},   // horizontal, zero inside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " from " << c.lower);
    scale(c.side, c.lower, c.upper, 50);
    const int32_t coor = axis_->getCoor(0);
    const int32_t at = c.side == 4 ? Y0 - coor : X0 + coor;
    // One pixel off the real place of zero, so the match has to tolerate a small rounding
    // difference.
    axis_->setTickSuppressPositions(kNone, at + 1);
    axis_->draw();
    EXPECT_EQ(box(0) != nullptr, c.kept);
    // A zero label that stays steps aside of the crossing, by half its width.
    if (TextBoxImpl2* b = box(0)) expectAnchored(*b, X0 + coor + b->getWidth() / 2, Y0 + 5, 8);
    // The label at an end away from zero must survive. Where the upper end is itself zero, the
    // lower one is checked instead.
    EXPECT_NE(box(c.upper == 0 ? c.lower : c.upper), nullptr);
    // Clearing the position and drawing again brings the zero label back without setting the scale
    // anew, so suppression is decided at each painting.
    axis_->setTickSuppressPositions(kNone, kNone);
    axis_->draw();
    EXPECT_NE(box(0), nullptr);
  }
}

// Hiding the labels also removes the scale's ticks, leaving two lines: the axis and the mark's
// tick. The text order shows that mark labels are painted before the title.
TEST_F(AxisPainterTest, TransparentLabelsSuppressTicksButNotLineMarksTitle) {
  scale(2, 0, 100, 50);
  axis_->setLabelStyle("", 8, kNoColor, 0);
  axis_->addMark(25, 0x00FF00, "M", "", 8);
  axis_->setTitle("T", "", 8, 0x000000);
  axis_->draw();
  const auto lines = records("Line(");
  EXPECT_TRUE(hasPrefix(lines, lineRecord(X0, Y0, X0 + 100, Y0)));
  // The mark's own tick at 25 is the only one.
  EXPECT_TRUE(hasPrefix(lines, lineRecord(X0 + 25, Y0 + 1, X0 + 25, Y0 + 4)));
  EXPECT_EQ(lines.size(), 2u);
  const auto texts = records("Text(");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].rfind("Text(\"M\"", 0), 0u);
  EXPECT_EQ(texts[1].rfind("Text(\"T\"", 0), 0u);
  EXPECT_EQ(box(50), nullptr);
}

TEST_F(AxisPainterTest, TicksDrawnOutwardsAndInwards) {
  scale(4, 0, 100, 50);
  // The left axis has its outside at smaller x. A major length of 4 covers X0 - 4 to X0 - 1, while
  // the minor length of -3 turns inwards and covers X0 + 1 to X0 + 3. Both begin one pixel off the
  // line.
  axis_->setTickLength2(4, -3);
  // Repeats the scale with a minor step of 25, since the helper sets none.
  axis_->setLinearScale(0, 100, 50, 25);
  axis_->multiFormatLabel();
  axis_->draw();
  const auto lines = records("Line(");
  EXPECT_TRUE(hasPrefix(lines, lineRecord(X0 - 4, Y0 - 50, X0 - 1, Y0 - 50)));
  EXPECT_TRUE(hasPrefix(lines, lineRecord(X0 + 1, Y0 - 25, X0 + 3, Y0 - 25)));
}

// Two axes get the same width, label alignment and title; only the second has keepOwnMapping set,
// so each difference in the results comes from that flag.
TEST_F(AxisPainterTest, KeepOwnMappingColourAxisRules) {
  scale(2, 0, 100, 50);
  axis_->setWidth(5);
  axis_->setLabelAlignment(2, 0);
  axis_->setTitle("T", "", 8, 0x000000);
  axis_->draw();
  ASSERT_NE(box(50), nullptr);
  // Without it the alignment puts labels at the bare gap.
  EXPECT_EQ(box(50)->getTopY(), Y0 + 1);
  EXPECT_TRUE(hasPrefix(records("Line("), lineRecord(X0, Y0, X0 + 100, Y0)));

  // A separate surface keeps the first axis's records out of the script searched below.
  test::Surface other(300, 300);
  ValueFormatter f;
  auto* own = dynamic_cast<AxisImpl*>(createAxis(nullptr, other.get(), &f));
  ASSERT_NE(own, nullptr);
  own->painter().keepOwnMapping = true;
  own->setLocation(X0, Y0, 0);
  own->setLength(100);
  own->setAxisSide(2);
  own->setLinearScale(0, 100, 50, 0);
  own->multiFormatLabel();
  own->setWidth(5);
  own->setLabelAlignment(2, 0);
  own->setTitle("T", "", 8, 0x000000);
  const AxisExtent e = own->draw();
  TextBoxImpl2* b = own->findTick(50)->labelBox.get();
  ASSERT_NE(b, nullptr);
  // Gap plus tick length again, where the first axis used the bare gap of 1.
  EXPECT_EQ(b->getTopY(), Y0 + 5);
  const std::string script = other.script();
  EXPECT_EQ(script.find(lineRecord(X0, Y0, X0 + 100, Y0)), std::string::npos);
  // Ticks start on the line and stop a pixel short.
  EXPECT_NE(script.find(lineRecord(X0 + 50, Y0, X0 + 50, Y0 + 3)), std::string::npos);
  // The title goes above a bottom axis.
  AxisTitle& t = own->painter().title;
  EXPECT_LE(t.getTopY() + t.getHeight(), Y0);
  EXPECT_EQ(e.minY, t.getTopY() - Y0);
  // The line width does not widen the extent across.
  own->setTitle("", "", 8, 0);
  own->setTickLength2(0, 0);
  own->setLabelStyle("", 8, kNoColor, 0);
  const AxisExtent bare = own->draw();
  EXPECT_EQ(bare.maxY, 0);
  own->setAxisSide(6);
  own->setTitle("T", "", 8, 0x000000);
  own->draw();
  EXPECT_LE(t.getLeftX() + t.getWidth(), X0);
  // Has to come before the local surface and formatter go out of scope.
  own->destroy();
}

TEST_F(AxisPainterTest, TitlePositions) {
  struct Case {
    int32_t side;
    int32_t pos;  // -1: default
    int32_t code;
  };
  const Case cases[] = {
      {2, -1, 8}, {4, -1, 6}, {6, -1, 4}, {8, -1, 2}, {2, 1, 7},
      {2, 6, 4},  {4, 8, 2},  {6, 9, 7},  {4, 2, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " pos " << c.pos);
    scale(c.side, 0, 100, 50);
    axis_->setTitle("", "", 8, 0x000000);
    // Painted without a title first: the title is placed outside this extent, so it must be known
    // before the title adds to it.
    const AxisExtent e = axis_->draw();
    axis_->setTitle("Title", "", 8, 0x000000);
    axis_->setTitlePos(c.pos, 3);
    axis_->draw();
    AxisTitle& t = axis_->painter().title;
    const int32_t pos = c.pos == -1 ? c.side : c.pos;
    const bool vertical = c.side == 4 || c.side == 6;
    int64_t x = 0, y = 0;
    // Three quarters of the label font size, cut to a whole number; size 8 gives 6. It is the
    // extra distance for titles beyond the ends of a vertical axis.
    const int32_t f = static_cast<int32_t>(0.75 * axis_->painter().labelPrototype.getFontSize());
    if (!vertical) {
      // Positions are laid out like a keypad too: 1 to 3 lie below the extent, 7 to 9 above it,
      // and 4 and 6 level with the line, 3 pixels past its ends. Position 6 therefore gives x =
      // 103 and y = 0.
      y = pos <= 3 ? 3 + e.maxY : pos >= 7 ? e.minY - 3 : 0;
      x = pos % 3 == 1 ? 0 : pos % 3 == 2 ? 50 : 100;
      if (pos == 4) x = -3;
      if (pos == 6) x = 103;
    } else {
      // Positions 1, 4 and 7 lie left of the extent, 3, 6 and 9 right of it. Positions 2 and 8
      // stay on the line's x, past its ends: with f = 6 they give y = 9 and y = -109.
      x = pos % 3 == 1 ? e.minX - 3 : pos % 3 == 0 ? 3 + e.maxX : 0;
      y = pos == 2               ? 3 + f
          : pos == 8             ? -(f + 100 + 3)
          : pos >= 4 && pos <= 6 ? -50
          : pos >= 7             ? -100
                                 : 0;
      // Titles beside a vertical axis are turned to run along it; those past its ends stay level.
      EXPECT_EQ(t.getFontAngle(), pos == 2 || pos == 8 ? 0.0 : 90.0);
    }
    expectAnchored(t, X0 + x, Y0 + y, c.code);
  }
}

// No title position is set, so the crossing alone changes the default. The title goes to the end
// farther from zero: on -10 to 100 zero lies about 9 pixels from the start, so the title moves to
// the right end, code 9.
TEST_F(AxisPainterTest, TitleNearTheEndAwayFromACrossing) {
  struct Case {
    int32_t side;
    double lower, upper;
    int32_t code;
  };
  // Anchor codes of positions 1 and 3 (horizontal), 2 and 8 (vertical).
  const Case cases[] = {
      {2, 0, 100, 9},  {2, -100, 0, 7},  {4, 0, 100, 2},
      {4, -100, 0, 8}, {2, -10, 100, 9}, {2, -100, 10, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " from " << c.lower);
    scale(c.side, c.lower, c.upper, 50);
    axis_->setTitle("Title", "", 8, 0x000000);
    axis_->setTickSuppressPositions(10, kNone);
    axis_->draw();
    EXPECT_EQ(axis_->painter().title.anchorCode(), c.code);
  }
}

TEST_F(AxisPainterTest, RadialAxisAt90DegreesHangsLabelsBelow) {
  scale(5, 0, 100, 50);
  axis_->setAngle(90);
  axis_->setLabelGap(3);
  EXPECT_EQ(axis_->getThickness(), 0);
  // A null drawing target measures without painting, hence the empty record list.
  const AxisExtent m = layoutAndPaint(*axis_, nullptr);
  EXPECT_EQ(m.minX, 0);
  EXPECT_EQ(m.minY, 0);
  EXPECT_EQ(m.maxX, 0);
  EXPECT_EQ(m.maxY, 0);
  EXPECT_TRUE(records().empty());
  const AxisExtent e = axis_->draw();
  // The labels hang below the line, yet a radial axis reports no extent for them.
  EXPECT_EQ(e.maxY, 0);
  // The line runs to the right (the far end's y is off by rounding only).
  EXPECT_TRUE(hasPrefix(records("Line("), "Line(60, 150, 160, 1"));
  TextBoxImpl2* b = box(50);
  ASSERT_NE(b, nullptr);
  // The gap of 3 plus the tick length of 4.
  expectAnchored(*b, X0 + 50, Y0 + 7, 8);
}

// The mark's label is anchored like a tick label. The tick label at the same value gives way while
// the one at 0 stays, and the returned extent must reach the bottom of the mark's label.
TEST_F(AxisPainterTest, AutomaticMarkLabelKeepsTickLabelsOff) {
  scale(2, 0, 100, 10);
  axis_->addMark(50, 0xFF0000, "Mark", "", 8);
  const AxisExtent e = axis_->draw();
  auto* mark = dynamic_cast<MarkImpl*>(axis_->getMark(0));
  ASSERT_NE(mark, nullptr);
  expectAnchored(*mark, X0 + 50, Y0 + 5, 8);
  EXPECT_EQ(box(50), nullptr);
  EXPECT_NE(box(0), nullptr);
  EXPECT_GE(e.maxY, mark->getTopY() + mark->getHeight() - Y0);
}

// There are 5001 labels. At length 400 they are 0.08 pixels apart and most must go; at 100000 they
// are 20 pixels apart. The generous time limit is there to catch a cost that explodes with the
// number of labels, not to measure speed.
TEST_F(AxisPainterTest, ThousandsOfLabelsStayFastAndApart) {
  for (int32_t length : {400, 100000}) {
    SCOPED_TRACE(length);
    axis_->setLength(length);
    scale(2, 0, 5000, 1);
    const auto start = std::chrono::steady_clock::now();
    axis_->draw();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 20.0);
    std::vector<TextBoxImpl2*> kept;
    for (int v = 0; v <= 5000; ++v)
      if (TextBoxImpl2* b = box(v)) kept.push_back(b);
    ASSERT_FALSE(kept.empty());
    // Thinning starts from the lower end, so the first label is always kept.
    EXPECT_EQ(kept.front(), box(0));
    // Neighbours may overlap by up to two pixels: the next left edge must lie beyond the previous
    // right edge minus 3.
    for (size_t i = 1; i < kept.size(); ++i)
      EXPECT_GT(kept[i]->getLeftX(), kept[i - 1]->getLeftX() + kept[i - 1]->getWidth() - 3);
    if (length == 400) {
      EXPECT_LT(kept.size(), 200u);
    }
  }
}

TEST_F(AxisPainterTest, LabelTableTakesTheLabelsPlace) {
  for (int32_t side : {2, 4}) {
    SCOPED_TRACE(side);
    axis_->setAxisSide(side);
    const char* texts[] = {"zero", "one", "two"};
    axis_->setLabels(StringArray(3, texts));
    GFMLTable* t = axis_->makeLabelTable();
    ASSERT_NE(t, nullptr);
    const int32_t thickness = axis_->getThickness();
    const bool vertical = side == 4;
    EXPECT_EQ(thickness, vertical ? t->getWidth() : t->getHeight());
    EXPECT_GT(thickness, 0);
    // Each value row or column reaches from the tick mark before its label
    // to the one after it; together they cover the axis.
    int32_t previous = vertical ? 100 : 0;
    for (int32_t place = 0; place < 3; ++place) {
      // Rows count from the top but values grow upwards, so row 0 holds value 2 and the walk goes
      // from coordinate 100 down to 0. Columns run with the values from 0 to 100.
      const double v = vertical ? 2 - place : place;
      const int32_t c = axis_->getCoor(vertical ? v - 0.5 : v + 0.5);
      // Sizes are differences between rounded borders, so three cells of about 33.3 pixels still
      // add up to exactly 100.
      EXPECT_EQ(vertical ? t->getRowHeight(place) : t->getColWidth(place), std::abs(c - previous));
      previous = c;
    }
    EXPECT_EQ(previous, vertical ? 0 : 100);
    axis_->draw();
    EXPECT_FALSE(records("Text(\"one\"").empty());
    // The text is painted by the table, so the tick itself has no box.
    EXPECT_EQ(box(1), nullptr);
  }
}

// Extreme settings are added to one another here. The thickness must stop at INT32_MAX instead of
// wrapping round, and labels must still get their boxes.
TEST_F(AxisPainterTest, HugeGapsAndTickLengthsStayInRange) {
  for (int32_t side : {2, 4, 6, 8}) {
    SCOPED_TRACE(side);
    scale(side, 0, 100, 50);
    axis_->setLabelGap(INT32_MAX);
    axis_->setTickLength2(INT32_MAX, INT32_MIN);
    axis_->setWidth(INT32_MAX);
    axis_->setTitle("T", "", 8, 0);
    axis_->setTitlePos(-1, INT32_MAX);
    EXPECT_EQ(axis_->getThickness(), INT32_MAX);
    axis_->draw();
    EXPECT_NE(box(50), nullptr);
  }
  // The huge gap, ticks and width from the loop are still in force, now on a slanted radial axis
  // of maximum length. Drawing just has to finish, and the thickness stays 0 as for the radial
  // axis above.
  axis_->setLength(INT32_MAX);
  axis_->setLabelAlignment(INT32_MIN, INT32_MAX);
  axis_->setAngle(33);
  axis_->setAxisSide(5);
  axis_->draw();
  EXPECT_EQ(axis_->getThickness(), 0);
}

}  // namespace
}  // namespace zd
