/*
 * Checks the plain text box, which keeps its own settings and lays its text out once, at the first
 * paint or layoutText() call. Before that the position is the point the alignment refers to;
 * afterwards the box has a fixed top-left corner and size, and later setters no longer change the
 * layout. Expected sizes come from measure() plus margins, and expected drawings from the same
 * drawing calls made by hand on another Surface and compared through script(). The automatic
 * margins are tested first, because the later size and position checks build on their values of 2,
 * 2, 1 and 0.
 */
#include "chart/text_box_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/effect_codes.h"
#include "draw/draw_area.h"
#include "draw/ttf_text.h"
#include "support/test_surface.h"

namespace {

using zd::TextBox;
using zd::TextBoxImpl;

constexpr int32_t kNoLimit = TextBox::kNoLimit;
// Edge and fill get clearly different colours, so that a mix-up of the two shows in the script.
constexpr int32_t kBlue = 0x3050C0;
constexpr int32_t kRed = 0xC02020;

struct Surface : zd::test::Surface {
  explicit Surface(int32_t width = 400, int32_t height = 300) : zd::test::Surface(width, height) {}
};

// Texts are given back through destroyText, so the smart pointer needs this in place of a plain
// delete.
struct TextDeleter {
  void operator()(zd::TTFText* t) const { zd::destroyText(t); }
};
using TextPtr = std::unique_ptr<zd::TTFText, TextDeleter>;

// The text as a box with the default font (8 points high and wide) would lay
// it out; the surface takes the glyph width before the height.
TextPtr layOut(zd::DrawArea* d, const char* text, int32_t wrap = kNoLimit,
               int32_t maxLines = kNoLimit) {
  // An index of 0, no angle and both sizes 8 match a box that had no font call, so the result can
  // stand for its layout.
  return TextPtr(d->createText(text, "", 0, 8.0, 8.0, 0, false, wrap, maxLines, 0));
}

struct Size {
  int32_t w, h;
};

// Measures on a surface of its own, which leaves the script of the surface under test alone.
// Locals are destroyed in reverse order, so the text goes before the surface it was made on.
Size measure(const char* text, int32_t wrap = kNoLimit, int32_t maxLines = kNoLimit) {
  Surface s;
  TextPtr t = layOut(s.get(), text, wrap, maxLines);
  return {t->getWidth(), t->getHeight()};
}

// --- automatic margins ------------------------------------------------------------

TEST(TextBoxTest, ResolveMarginFollowsFontAngleAndBorder) {
  // Upright margins turn with the text. For the 36 x 20 font they are 4, 5, 3, 5 from the top
  // clockwise; at 90 degrees each side takes the value of the next one, giving 5, 3, 5, 4. A
  // border is added last: a flat border of 3 adds 2, so 1, 2, 0, 2 becomes 3, 4, 2, 4.
  const int32_t flat3 = zd::flatBorder(3);
  const struct {
    const char* what;
    int32_t effect;
    // A width of 0 means that it follows the size, and a size of 0 that it follows the width.
    double size, width, angle;
    // In the order of the side numbers that resolveMargin takes: 0 top, 1 right, 2 bottom, 3 left.
    int32_t top, right, bottom, left;
  } cases[] = {
      {"default font", 0, 8, 0, 0, 1, 2, 0, 2},
      {"font 36 x 20", 0, 36, 20, 0, 4, 5, 3, 5},
      {"width only", 0, 0, 24, 0, 3, 6, 2, 6},
      {"up to 15 degrees is upright", 0, 36, 20, 15, 4, 5, 3, 5},
      {"a quarter turn turns the sides", 0, 36, 20, 90, 5, 3, 5, 4},
      {"100 degrees is a quarter turn", 0, 36, 20, 100, 5, 3, 5, 4},
      {"a half turn", 0, 36, 20, 180, 3, 5, 4, 5},
      {"three quarter turns", 0, 36, 20, 270, 5, 4, 5, 3},
      // Mean of the upright margins: (2 * 3 + 2 * 5 + 1) / 4.
      {"30 degrees is oblique", 0, 36, 20, 30, 4, 4, 4, 4},
      {"15.5 degrees is oblique", 0, 36, 20, 15.5, 4, 4, 4, 4},
      // trunc(-90) + 45 divided toward zero gives no quarter turn.
      {"-90 degrees is oblique", 0, 36, 20, -90, 4, 4, 4, 4},
      {"flat border of 3 adds 2", flat3, 8, 0, 0, 3, 4, 2, 4},
      {"flat border oblique", flat3, 36, 20, 30, 6, 6, 6, 6},
      {"negative flat border adds nothing", -flat3, 8, 0, 0, 1, 2, 0, 2},
      {"flat border of 0 adds nothing", zd::flatBorder(0), 8, 0, 0, 1, 2, 0, 2},
      {"raised effect asks the box", 5, 8, 0, 0, 6, 7, 5, 7},
      {"sunken effect asks the box", -5, 8, 0, 0, 6, 7, 5, 7},
      {"framed label", 0x1000, 8, 0, 0, 4, 6, 3, 7},
      {"framed label, negative code", -0x1000, 8, 0, 0, 4, 6, 3, 7},
      {"framed label ignores the border", 0x1000 | 9, 20, 10, 0, 6, 7, 5, 8},
      {"framed label turned", 0x1000, 8, 0, 90, 6, 3, 7, 4},
      {"framed label oblique", 0x1000, 8, 0, 45, 1, 1, 1, 1},
      {"most negative effect", std::numeric_limits<int32_t>::min(), 8, 0, 0, 1, 2, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new box for each row, since effect, size and angle all enter the result.
    TextBoxImpl box;
    box.setBackground(0xFFFFFF, -1, c.effect);
    box.setFontSize(c.size, c.width);
    box.setFontAngle(c.angle, false);
    EXPECT_EQ(box.resolveMargin(-1, 0), c.top);
    EXPECT_EQ(box.resolveMargin(-1, 1), c.right);
    EXPECT_EQ(box.resolveMargin(-1, 2), c.bottom);
    // -7 instead of -1: other negative margins are automatic too.
    EXPECT_EQ(box.resolveMargin(-7, 3), c.left);
    // 0 is a margin given by the user and must not be replaced by the automatic one.
    EXPECT_EQ(box.resolveMargin(0, 0), 0);
    EXPECT_EQ(box.resolveMargin(9, 2), 9);
  }
}

// The rule reaches the box's oblique and border margins through its own
// operations, so a derived box changes them.
class WideBorderBox : public TextBoxImpl {
 public:
  // Far from the normal values, so the result shows whether the override was used.
  int32_t getObliqueMargin() override { return 40; }
  // Depends on the width passed in, so the test also sees that the border's width of 3 arrives
  // here.
  int32_t getEffectMargin(int32_t width) override { return 10 * width; }
};

TEST(TextBoxTest, ResolveMarginUsesTheBoxHooks) {
  WideBorderBox box;
  box.setBackground(0xFFFFFF, -1, 3);
  // The normal top margin 1 plus 10 * 3. The right side has 2 + 30.
  EXPECT_EQ(box.resolveMargin(-1, 0), 31);
  EXPECT_EQ(box.resolveMargin(-1, 1), 32);
  box.setFontAngle(45, false);
  // At 45 degrees the oblique margin replaces the one for the side, and the border is still added:
  // 40 + 30.
  EXPECT_EQ(box.resolveMargin(-1, 2), 70);
}

TEST(TextBoxTest, HugeFontSizesAndOddAnglesStayInRange) {
  // The top margin is the size divided by 12, plus 1. Sizes beyond the integer range count as the
  // largest int32_t, which gives 178956971. Angles of that order count as oblique and give the
  // mean, 5 / 4 = 1.
  const struct {
    double size, angle;
    int32_t top;
  } cases[] = {
      {1e300, 0, std::numeric_limits<int32_t>::max() / 12 + 1},
      {std::numeric_limits<double>::infinity(), 0, std::numeric_limits<int32_t>::max() / 12 + 1},
      {8, 1e300, (2 * 0 + 2 * 2 + 1) / 4},
      {8, -1e300, (2 * 0 + 2 * 2 + 1) / 4},
  };
  for (const auto& c : cases) {
    TextBoxImpl box;
    // The width stays at 8 so that just the height is out of range.
    box.setFontSize(c.size, 8);
    box.setFontAngle(c.angle, false);
    EXPECT_EQ(box.resolveMargin(-1, 0), c.top) << c.size << " " << c.angle;
  }
}

// --- settings ----------------------------------------------------------------------

TEST(TextBoxTest, FontSizeAndWidthStandInForEachOther) {
  // A size or width that is not positive counts as not given and takes the other's value, so {-1,
  // 5} reads 5 and 5.
  const struct {
    double size, width, effSize, effWidth;
  } cases[] = {
      {10, 0, 10, 10}, {0, 6, 6, 6}, {10, 6, 10, 6}, {-1, 5, 5, 5}, {12, -3, 12, 12},
  };
  for (const auto& c : cases) {
    TextBoxImpl box;
    box.setFontSize(c.size, c.width);
    EXPECT_EQ(box.getFontSize(), c.effSize) << c.size << " " << c.width;
    EXPECT_EQ(box.getFontWidth(), c.effWidth) << c.size << " " << c.width;
  }
}

TEST(TextBoxTest, WrappingWidthAndLineLimit) {
  const struct {
    const char* what;
    // A plain function pointer is enough, as the lambdas capture nothing. They work on the TextBox
    // interface, the getters below on the concrete class.
    void (*apply)(TextBox&);
    // width is the fixed width, which stays 0 when just a wrapping width was set. Line limits
    // below 1 are raised to 1, so a box with a limit shows at least one line.
    int32_t wrap, lines, width;
  } cases[] = {
      {"default", [](TextBox&) {}, 0, kNoLimit, 0},
      {"max width", [](TextBox& b) { b.setMaxWidth(80); }, 80, kNoLimit, 0},
      {"max width then no lines",
       [](TextBox& b) {
         b.setMaxWidth(80);
         b.setTruncate(80, 0);
       },
       80, 1, 0},
      {"negative lines", [](TextBox& b) { b.setTruncate(50, -4); }, 50, 1, 0},
      {"three lines", [](TextBox& b) { b.setTruncate(50, 3); }, 50, 3, 0},
      {"width sets the wrap and lifts the line limit",
       [](TextBox& b) {
         // Order matters: the later setWidth replaces the wrapping width 50 by 70 and lifts the
         // limit of 2 lines.
         b.setTruncate(50, 2);
         b.setWidth(70);
       },
       70, kNoLimit, 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextBoxImpl box;
    c.apply(box);
    EXPECT_EQ(box.wrapWidth(), c.wrap);
    EXPECT_EQ(box.maxLines(), c.lines);
    EXPECT_EQ(box.getWidth(), c.width);
  }
}

TEST(TextBoxTest, NullTextsAreEmpty) {
  TextBoxImpl box;
  // Real values first, so that the null pointers have something to clear.
  box.setText("abc");
  box.setFontStyle("bold", 2);
  box.setText(nullptr);
  box.setFontStyle(nullptr, 1);
  EXPECT_STREQ(box.getText(), "");
  EXPECT_EQ(box.fontName(), "");
  // The index is taken even though the name was null.
  EXPECT_EQ(box.fontIndex(), 1);
}

// --- layout ------------------------------------------------------------------------

TEST(TextBoxTest, AutoSizedBoxIsPlacedByItsAlignment) {
  // The digits are laid out as on a number pad: 7 is the top left, 5 the centre, 3 the bottom
  // right. Codes outside 1 to 9 behave like 7.
  const Size t = measure("abc");
  // With a very small text the three rules could give the same position, and a wrong one would
  // pass unnoticed.
  ASSERT_GT(t.w, 4);
  ASSERT_GT(t.h, 4);
  const int32_t w = t.w + 4, h = t.h + 1;  // margins 2 left and right, 1 top, 0 bottom
  enum { kStay, kCentre, kFar };
  const struct {
    int32_t code, xRule, yRule;
  } cases[] = {
      {7, kStay, kStay},   {8, kCentre, kStay},   {9, kFar, kStay},
      {4, kStay, kCentre}, {5, kCentre, kCentre}, {6, kFar, kCentre},
      {1, kStay, kFar},    {2, kCentre, kFar},    {3, kFar, kFar},
      {0, kStay, kStay},   {10, kStay, kStay},    {-3, kStay, kStay},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Surface s;
    TextBoxImpl box;
    box.setText("abc");
    box.setPos(100, 50);
    box.setAlignment(c.code);
    // Painting lays the text out, and only then does the box have a size and its final corner.
    box.paint(s.get());
    ASSERT_NE(box.laidOutText(), nullptr);
    EXPECT_EQ(box.getWidth(), w);
    EXPECT_EQ(box.getHeight(), h);
    // Centring puts the middle of the text, not of the box, on the position, and the margin comes
    // off afterwards. A text 10 high gives 50 - 5 - 1 = 44, where half of the box height 11 would
    // give 45. The far rule puts the last pixel on the position.
    const int32_t x = c.xRule == kStay ? 100 : c.xRule == kCentre ? 100 - t.w / 2 - 2 : 100 - (w - 1);
    const int32_t y = c.yRule == kStay ? 50 : c.yRule == kCentre ? 50 - t.h / 2 - 1 : 50 - (h - 1);
    EXPECT_EQ(box.getLeftX(), x);
    EXPECT_EQ(box.getTopY(), y);
  }
}

TEST(TextBoxTest, FontSizeIsTheHeightAndFontWidthTheWidth) {
  const auto laidOut = [](double size, double width) {
    Surface s;
    TextBoxImpl box;
    box.setText("Wide text");
    box.setMargin(0);
    box.setFontSize(size, width);
    // Lays the text out without painting, which is enough to have the sizes.
    box.layoutText(s.get());
    return Size{box.getWidth(), box.getHeight()};
  };
  const Size tall = laidOut(24, 8), wide = laidOut(8, 24), plain = laidOut(8, 0);
  const Size byWidth = laidOut(0, 8);
  EXPECT_GT(tall.h, wide.h);
  EXPECT_LT(tall.w, wide.w);
  const Size expected = measure("Wide text");
  // A size alone and a width alone must both give the 8 x 8 layout that measure() uses.
  EXPECT_EQ(plain.w, expected.w);
  EXPECT_EQ(plain.h, expected.h);
  EXPECT_EQ(byWidth.w, expected.w);
  EXPECT_EQ(byWidth.h, expected.h);
}

TEST(TextBoxTest, GivenMarginsAndBorderWidenTheBox) {
  const Size t = measure("abc");
  const struct {
    // The last two are the expected box size. In the third row the border of 3 widens just the
    // automatic margins: left 2 + 2 and top 1 + 2, while the given right 4 and bottom 0 stay as
    // they are.
    int32_t left, right, top, bottom, effect, w, h;
  } cases[] = {
      {3, 7, 2, 5, 0, t.w + 10, t.h + 7},
      {0, 0, 0, 0, 0, t.w, t.h},
      {-1, 4, -1, 0, zd::flatBorder(3), t.w + 4 + 4, t.h + 3},
  };
  for (const auto& c : cases) {
    Surface s;
    TextBoxImpl box;
    box.setText("abc");
    box.setMargin2(c.left, c.right, c.top, c.bottom);
    box.setBackground(kBlue, -1, c.effect);
    box.layoutText(s.get());
    EXPECT_EQ(box.getWidth(), c.w) << c.left << " " << c.right;
    EXPECT_EQ(box.getHeight(), c.h) << c.top << " " << c.bottom;
  }
}

TEST(TextBoxTest, FixedWidthWrapsAndKeepsX) {
  const char* text = "alpha beta gamma delta epsilon zeta eta theta";
  // The margins of 2 and 2 come off the fixed width, so the text wraps at 116.
  const Size wrapped = measure(text, 120 - 4);
  const Size oneLine = measure(text);
  // These two make sure the text really has to wrap; otherwise the height check below would prove
  // nothing.
  ASSERT_GT(oneLine.w, 120);
  ASSERT_GT(wrapped.h, oneLine.h);

  Surface s;
  TextBoxImpl box;
  box.setText(text);
  box.setPos(100, 50);
  box.setWidth(120);
  box.paint(s.get());
  // The default alignment would centre the box, but a fixed width keeps x. The height is not
  // fixed, so y is still centred: a text 30 high gives 50 - 15 - 1 = 34.
  EXPECT_EQ(box.getLeftX(), 100);
  EXPECT_EQ(box.getWidth(), 120);
  EXPECT_EQ(box.getHeight(), wrapped.h + 1);
  EXPECT_EQ(box.getTopY(), 50 - wrapped.h / 2 - 1);
}

TEST(TextBoxTest, TruncateCutsLines) {
  const char* text = "alpha beta gamma delta epsilon zeta eta theta";
  // The same wrapping width with and without the limit, so a difference in height can only come
  // from the cut lines.
  const Size one = measure(text, 60 - 4, 1);
  const Size all = measure(text, 60 - 4);
  ASSERT_LT(one.h, all.h);
  Surface s;
  TextBoxImpl box;
  box.setText(text);
  box.setTruncate(60, 1);
  box.setAlignment(7);
  box.layoutText(s.get());
  EXPECT_EQ(box.getHeight(), one.h + 1);
  // The width follows the text that is left after the cut, not the limit of 60.
  EXPECT_EQ(box.getWidth(), one.w + 4);
}

TEST(TextBoxTest, LaidOutBoxIsPlacedByItsTopLeftCorner) {
  Surface s;
  TextBoxImpl box;
  box.setText("abc");
  // Alignment 3 puts the bottom-right corner on the position in the first paint. If the second
  // paint aligned again, the box would end up left of and above 10, 20.
  box.setAlignment(3);
  box.setPos(200, 100);
  box.paint(s.get());
  const int32_t w = box.getWidth(), h = box.getHeight();
  // After the layout the position is the corner itself, so this moves the box and leaves its size
  // alone.
  box.setPos(10, 20);
  box.paint(s.get());
  EXPECT_EQ(box.getLeftX(), 10);
  EXPECT_EQ(box.getTopY(), 20);
  EXPECT_EQ(box.getWidth(), w);
  EXPECT_EQ(box.getHeight(), h);
  int32_t coords[4] = {};
  ASSERT_EQ(box.getOutline(coords), 4);
  EXPECT_EQ(coords[0], 10);
  EXPECT_EQ(coords[1], 20);
  // The outline gives the last pixel inside the box, hence the - 1.
  EXPECT_EQ(coords[2], 10 + w - 1);
  EXPECT_EQ(coords[3], 20 + h - 1);
}

TEST(TextBoxTest, HugeMarginsHoldTheSizeInRange) {
  Surface s;
  TextBoxImpl box;
  box.setText("abc");
  box.setMargin(std::numeric_limits<int32_t>::max());
  box.setBackground(kBlue, -1, 0);
  box.paint(s.get());
  ASSERT_NE(box.laidOutText(), nullptr);
  // Two margins of this size plus the text would overflow, so the sum is held at the largest
  // value.
  EXPECT_EQ(box.getWidth(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(box.getHeight(), std::numeric_limits<int32_t>::max());
  // Adds extreme offsets to a box that is already as large as can be. No drawing is compared; the
  // call has to return.
  box.drawAt(s.get(), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// --- drawing -----------------------------------------------------------------------

// What drawAt must record: the frame with one boxWithEffect, then the text
// aligned inside the margins by the box's own code.
std::string expectedDrawing(const char* text, int32_t x, int32_t y, int32_t w, int32_t h,
                            int32_t inset[4], int32_t code, int32_t edge, int32_t fill,
                            int32_t effect, int32_t color, int32_t wrap) {
  Surface s;
  // The frame goes first, as the text is painted over it.
  s->boxWithEffect(x, y, x + w - 1, y + h - 1, 0, 0, 0, 0, edge, fill, effect);
  TextPtr t = layOut(s.get(), text, wrap);
  // The insets come in the order of setMargin2: left, right, top, bottom.
  const int32_t left = inset[0], right = inset[1], top = inset[2], bottom = inset[3];
  // The text is drawn at a point inside the margins chosen by the alignment code, and the same
  // code then says which part of the text lies on that point.
  t->draw(x + left + zd::alignmentOffsetX(w - left - right, code),
          y + top + zd::alignmentOffsetY(h - top - bottom, code), color, code);
  return s.script();
}

TEST(TextBoxTest, DrawAtRecordsFrameThenAlignedText) {
  const struct {
    // An edge of -1 stands for the fill colour. Code 0 is outside the normal range and is passed
    // on to the drawing unchanged.
    int32_t code, edge, effect;
  } cases[] = {{5, kRed, 0}, {3, -1, zd::flatBorder(2)}, {7, kRed, 0}, {0, kRed, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Surface s;
    TextBoxImpl box;
    box.setText("abc");
    box.setPos(30, 40);
    box.setSize(120, 40);
    box.setAlignment(c.code);
    // Four different margins, so that a mix-up of sides moves the text.
    box.setMargin2(3, 5, 2, 4);
    box.setBackground(kBlue, c.edge, c.effect);
    box.setFontColor(0x112233);
    // The offset is added for this drawing: 30 + 7 = 37 and 40 - 5 = 35.
    box.drawAt(s.get(), 7, -5);
    int32_t inset[4] = {3, 5, 2, 4};
    // The margins 3 and 5 leave 120 - 8 = 112 for wrapping.
    EXPECT_EQ(s.script(), expectedDrawing("abc", 37, 35, 120, 40, inset, c.code,
                                          c.edge == -1 ? kBlue : c.edge, kBlue, c.effect,
                                          0x112233, 120 - 8));
  }
}

TEST(TextBoxTest, TextIsLaidOutOnceAndColoursAreReadAtEachDrawing) {
  Surface s;
  TextBoxImpl box;
  box.setText("abc");
  box.setPos(100, 50);
  box.setBackground(kBlue, -1, 0);
  box.paint(s.get());
  // The script grows with each drawing, so the state after the first paint has to be saved here.
  const std::string first = s.script();
  const int32_t x = box.getLeftX(), y = box.getTopY(), w = box.getWidth(), h = box.getHeight();
  // Neither the new text nor the new size reaches the existing layout. The second paint repeats
  // the old text, and just the colour, which is read at drawing time, changes.
  box.setText("a much longer text");
  box.setFontSize(20, 0);
  box.setFontColor(kRed);
  box.paint(s.get());
  EXPECT_STREQ(box.getText(), "a much longer text");
  EXPECT_EQ(box.getWidth(), w);

  Surface ref;
  // The automatic margins of the default font. Across they add up to the 4 and down to the 1 taken
  // off below.
  int32_t inset[4] = {2, 2, 1, 0};
  ref->boxWithEffect(x, y, x + w - 1, y + h - 1, 0, 0, 0, 0, kBlue, kBlue, 0);
  TextPtr t = layOut(ref.get(), "abc");
  const int32_t px = x + inset[0] + zd::alignmentOffsetX(w - 4, 5);
  const int32_t py = y + inset[2] + zd::alignmentOffsetY(h - 1, 5);
  t->draw(px, py, static_cast<int32_t>(0xFFFF0002u), 5);
  EXPECT_EQ(ref.script(), first);
  ref->boxWithEffect(x, y, x + w - 1, y + h - 1, 0, 0, 0, 0, kBlue, kBlue, 0);
  // Draws the very same text object again in the new colour, which is what the box is expected to
  // do.
  t->draw(px, py, kRed, 5);
  EXPECT_EQ(s.script(), ref.script());
}

TEST(TextBoxTest, EmptyTextDrawsOnlyAFixedFrame) {
  const std::string blank = Surface().script();
  {
    // Without text and size even a box with colours leaves the surface blank.
    Surface s;
    TextBoxImpl box;
    box.setBackground(kBlue, kRed, 0);
    box.setPos(5, 5);
    box.paint(s.get());
    EXPECT_EQ(box.laidOutText(), nullptr);
    EXPECT_EQ(s.script(), blank);
  }
  // The frame needs both sizes to be positive. 1 x 1 is the smallest that is drawn.
  const struct {
    int32_t w, h;
    bool drawn;
  } cases[] = {{30, 12, true}, {1, 1, true}, {30, 0, false}, {0, 12, false}};
  for (const auto& c : cases) {
    Surface s;
    TextBoxImpl box;
    box.setBackground(kBlue, kRed, 0);
    box.setPos(5, 6);
    box.setSize(c.w, c.h);
    box.paint(s.get());
    Surface ref;
    if (c.drawn) ref->boxWithEffect(5, 6, 5 + c.w - 1, 6 + c.h - 1, 0, 0, 0, 0, kRed, kBlue, 0);
    EXPECT_EQ(s.script(), ref.script()) << c.w << " x " << c.h;
  }
  TextBoxImpl box;
  box.setText("abc");
  // Without a surface nothing can be laid out, so the box stays in its state from before the
  // layout.
  box.paint(nullptr);
  EXPECT_EQ(box.laidOutText(), nullptr);
}

// --- image map, copies ---------------------------------------------------------------

TEST(TextBoxTest, ImageCoordinatesAndOutline) {
  // Offsets are added to both corners, and the far corner is inclusive: 5 + 10 = 15 and 15 + 30 -
  // 1 = 44. The last row goes past the int32_t range, so the sums have to be made in a wider type.
  const struct {
    int32_t x, y, w, h, dx, dy;
    const char* text;
  } cases[] = {
      {5, 5, 30, 12, 10, 20, R"(shape="rect" coords="15,25,44,36")"},
      {0, 0, 1, 1, 0, 0, R"(shape="rect" coords="0,0,0,0")"},
      {-10, 4, 5, 6, 3, -4, R"(shape="rect" coords="-7,0,-3,5")"},
      {std::numeric_limits<int32_t>::max(), 0, 2, 2, 1, 0,
       R"(shape="rect" coords="2147483648,0,2147483649,1")"},
  };
  for (const auto& c : cases) {
    TextBoxImpl box;
    box.setPos(c.x, c.y);
    box.setSize(c.w, c.h);
    EXPECT_STREQ(box.getImageCoor(c.dx, c.dy), c.text);
  }
  TextBoxImpl box;
  box.setPos(5, 5);
  box.setSize(30, 12);
  int32_t coords[4] = {};
  EXPECT_EQ(box.getOutline(coords), 4);
  EXPECT_EQ(coords[0], 5);
  EXPECT_EQ(coords[1], 5);
  EXPECT_EQ(coords[2], 34);
  EXPECT_EQ(coords[3], 16);
}

// Gives nearly each setting a value other than the default, so that a field forgotten in a copy
// shows. The margins and radii of -1 mixed in check that automatic values are copied as such and
// not as resolved numbers.
void configure(TextBoxImpl& box) {
  box.setText("<*color=FF0000*>copy me");
  box.setPos(120, 80);
  box.setAlignment(9);
  box.setFontStyle("bold", 0);
  box.setFontSize(11, 9);
  box.setFontColor(0x204060);
  box.setBackground(kBlue, kRed, zd::flatBorder(2));
  box.setMargin2(4, -1, 3, -1);
  box.setRoundedCorners(6, 0, -1, 2);
  box.setLayoutMode(2);
  box.setZOrder(7);
}

TEST(TextBoxTest, CloneCopiesSettingsButNotTheLayout) {
  TextBoxImpl source;
  configure(source);
  Surface a;
  // Painted before cloning, so there is a layout that the copy must not take over.
  source.paint(a.get());
  ASSERT_NE(source.laidOutText(), nullptr);

  std::unique_ptr<TextBox> copy(source.clone());
  auto* c = dynamic_cast<TextBoxImpl*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->laidOutText(), nullptr);
  // The 7 set in configure() is not copied; the copy has 65535.
  EXPECT_EQ(c->getZOrder(), 65535);
  EXPECT_EQ(c->getLayoutMode(), 2);
  EXPECT_STREQ(c->getText(), source.getText());
  EXPECT_EQ(c->fontName(), "bold");
  EXPECT_EQ(c->alignment(), 9);
  EXPECT_EQ(c->fontColor(), 0x204060);
  EXPECT_EQ(c->getFontSize(), 11);
  EXPECT_EQ(c->getFontWidth(), 9);
  EXPECT_EQ(c->edgeColor(), kRed);
  EXPECT_EQ(c->backgroundColor(), kBlue);
  EXPECT_EQ(c->getEffect(), zd::flatBorder(2));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c->cornerRadius(i), source.cornerRadius(i)) << i;
  // The size and corner found by the layout are copied although the text object is not.
  EXPECT_EQ(c->getLeftX(), source.getLeftX());
  EXPECT_EQ(c->getWidth(), source.getWidth());
  // Copied after the layout: same place, same margins, same drawing.
  Surface b;
  // The copy has to lay its text out again but must not align again: its position is already the
  // corner, and alignment 9 would move it left a second time.
  c->paint(b.get());
  EXPECT_EQ(b.script(), a.script());
  EXPECT_EQ(c->getLeftX(), source.getLeftX());
  EXPECT_EQ(c->getTopY(), source.getTopY());

  TextBoxImpl fresh;
  configure(fresh);
  // Copied before any layout, so here both boxes have to align themselves and still reach the same
  // place.
  TextBoxImpl other(fresh);
  Surface d1, d2;
  fresh.paint(d1.get());
  other.paint(d2.get());
  EXPECT_EQ(d2.script(), d1.script());
}

TEST(TextBoxTest, AssignDropsTheLayoutFirst) {
  TextBoxImpl source;
  configure(source);
  TextBoxImpl target;
  target.setText("old");
  Surface s;
  target.paint(s.get());
  ASSERT_NE(target.laidOutText(), nullptr);
  // The target has a layout of its old text. If it were kept, the next paint would still draw
  // "old".
  target.assign(source);
  EXPECT_EQ(target.laidOutText(), nullptr);
  EXPECT_STREQ(target.getText(), source.getText());
  EXPECT_EQ(target.getLayoutMode(), 2);
  EXPECT_EQ(target.cornerRadius(0), 6);
  // Assigning a box to itself must not clear the settings before they are read.
  target.assign(target);
  EXPECT_STREQ(target.getText(), source.getText());

  Surface a, b;
  // The source is laid out after the assignment, so both boxes start from the same settings and do
  // the layout on their own.
  source.paint(a.get());
  target.paint(b.get());
  EXPECT_EQ(b.script(), a.script());
}

}  // namespace
