/*
 * Checks a text box that looks up its unset settings through a chain of style parents, lays its
 * text out when a size is asked for, and paints a frame with the text inside. ProtoBox lets a test
 * choose and swap the parent, and measure() gives the size of the bare text, to which a test adds
 * the margins it expects. Drawing tests paint the box on one Surface, repeat the drawing by hand
 * on another of the same size, and compare the two script() strings. Parents are plain pointers,
 * so a prototype is declared before the box that uses it and outlives it.
 */
#include "chart/text_box_impl2.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "draw/draw_area.h"
#include "draw/ttf_text.h"
#include "support/test_surface.h"

namespace zd {
namespace {

// What getFontColor() gives when no box in the chain sets a colour. The value does not fit a
// signed 32-bit literal, hence the unsigned literal and the cast.
constexpr int32_t kTextColor = static_cast<int32_t>(0xFFFF0002u);
// The root's background. Its edge reads the same, because an edge of -1 is answered with the
// background colour.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

// Two surfaces made without arguments have the same size, so the size cannot be what makes their
// scripts differ.
struct Surface : test::Surface {
  explicit Surface(int32_t w = 300, int32_t h = 200) : test::Surface(w, h) {}
};

// A box whose style parent is a prototype chosen by the test (the default
// root when none), as the label boxes of axes and tables do it.
class ProtoBox : public TextBoxImpl2 {
 public:
  // The prototype is not owned: nothing here deletes it, so it must live as long as the box can
  // still be asked for a setting.
  explicit ProtoBox(DrawArea* d, TextBoxImpl2* p = nullptr) : TextBoxImpl2(d), parent(p) {}
  // The box asks for its parent through this virtual call, so the override decides where unset
  // settings come from. The counter lets a test prove that a box in the middle of a chain was
  // really asked.
  TextBoxImpl2* getStyleParent() override {
    ++parentCalls;
    return parent ? parent : TextBoxImpl2::getStyleParent();
  }
  // Left public and changeable so that a test can move a box to another parent between two
  // questions.
  TextBoxImpl2* parent;
  int parentCalls = 0;
};

// Measures a text laid out with the given arguments the way a box asks for
// it, and destroys it again.
struct Measure {
  // Holds plain numbers, so it stays valid after the text it was taken from is destroyed.
  int32_t w = 0;
  int32_t h = 0;
};
// The wrap argument is the room for the text itself, without margins. For a box 60 wide with the
// automatic margins of 2 and 2, the caller has to pass 56.
Measure measure(DrawArea* d, const char* text, const char* font, int32_t index, double size,
                double width, double angle, int32_t wrap = TextBox::kNoLimit) {
  TTFText* t =
      d->createText(text, font, index, size, width, angle, false, wrap, TextBox::kNoLimit, 0);
  // Both sizes must be read before destroyText, since the text is gone afterwards.
  Measure m{t->getWidth(), t->getHeight()};
  destroyText(t);
  return m;
}

// --- the root -------------------------------------------------------------------

TEST(TextBoxImpl2Test, RootHoldsEveryInheritableSetting) {
  // The root ends each lookup chain, so it has to give a real value for settings that other boxes
  // may leave unset. A change to one of these defaults shows up in boxes that never set it.
  TextBoxImpl2* root = defaultTextBox();
  ASSERT_NE(root, nullptr);
  // The root is its own parent. A lookup that climbs until it finds a value must therefore stop
  // here, or it would go round for ever.
  EXPECT_EQ(root->getStyleParent(), root);
  EXPECT_EQ(root->drawArea(), nullptr);
  EXPECT_STREQ(root->getFontName(), "");
  EXPECT_EQ(root->getFontIndex(), 0);
  EXPECT_EQ(root->getFontSize(), 8.0);
  EXPECT_EQ(root->getFontWidth(), 8.0);
  EXPECT_EQ(root->getFontAngle(), 0.0);
  EXPECT_FALSE(root->isVertical());
  EXPECT_EQ(root->getFontColor(), kTextColor);
  EXPECT_EQ(root->getAlignment(), 5);
  EXPECT_EQ(root->getBgColor(), kNoColor);
  EXPECT_EQ(root->getEdgeColor(), kNoColor);  // -1: its own background
  EXPECT_EQ(root->getEffect(), 0);
  // -1 is a real setting here, meaning an automatic margin, and is not the marker for "unset". The
  // pixels are worked out later from the font and the border.
  for (int32_t m : {root->getMarginLeft(), root->getMarginRight(), root->getMarginTop(),
                    root->getMarginBottom()})
    EXPECT_EQ(m, -1);
  EXPECT_EQ(root->getX(), 0);
  EXPECT_EQ(root->getY(), 0);
  EXPECT_EQ(root->getFixedWidth(), 0);
  EXPECT_EQ(root->getFixedHeight(), 0);
  EXPECT_EQ(root->getTruncateWidth(), TextBox::kNoLimit);
  EXPECT_EQ(root->getMaxLines(), TextBox::kNoLimit);
  EXPECT_TRUE(root->isEmpty());
}

// --- a new box --------------------------------------------------------------------

TEST(TextBoxImpl2Test, NewBoxIsCentredOnItsPositionWithAutomaticMargins) {
  // The box paints on s, and ref takes the same drawing made by hand.
  Surface s;
  Surface ref;
  TextBoxImpl2 box(s.get());
  box.setText("abc");
  box.setPos(100, 50);
  // This makes and destroys an extra text on s that ref never sees. The scripts must still agree
  // at the end, so measuring may not leave a trace in them.
  const Measure m = measure(s.get(), "abc", "", 0, 8, 8, 0);
  // Automatic margins of the default font: 2 left and right, 1 top, 0 bottom.
  const int32_t w = m.w + 4;
  // The top margin of 1 and the bottom margin of 0 add one row.
  const int32_t h = m.h + 1;
  EXPECT_EQ(box.getWidth(), w);
  EXPECT_EQ(box.getHeight(), h);
  // The division drops the half pixel: a box 25 wide starts at 100 - 12 = 88.
  EXPECT_EQ(box.getLeftX(), 100 - w / 2);
  EXPECT_EQ(box.getTopY(), 50 - h / 2);
  box.paint(s.get());

  // The same drawing made by hand: the frame, then the text aligned in the
  // space inside the margins.
  const int32_t left = 100 - w / 2;
  const int32_t top = 50 - h / 2;
  // The right and bottom edges are inclusive, hence the - 1. The four radii of -1 stand for
  // corners that were never set.
  paintBoxFrame(ref.get(), nullptr, left, top, left + w - 1, top + h - 1, -1, -1, -1, -1, kNoColor,
                kNoColor, 0);
  // The left and right margins come off the wrapping width even when there is no limit, so the box
  // asks for kNoLimit - 4 and the copy must do the same.
  TTFText* t = ref.get()->createText("abc", "", 0, 8, 8, 0, false, TextBox::kNoLimit - 4,
                                     TextBox::kNoLimit, 0);
  // Alignment 5 takes the centre of the text. Across, the point is exactly 100, as (m.w + 4) / 2
  // equals m.w / 2 + 2. Down, rounding can move it: a text 10 high gives a box of 11, top 45, and
  // 45 + 1 + 5 = 51.
  t->paint(ref.get(), left + 2 + m.w / 2, top + 1 + m.h / 2, kTextColor, 5);
  destroyText(t);
  EXPECT_EQ(s.script(), ref.script());
}

// --- inheritance --------------------------------------------------------------------

struct InheritCase {
  // One row of the table: style the prototype, style the child, then read from the child. Either
  // styling step may be left out.
  const char* name;
  std::function<void(TextBoxImpl2&)> styleProto;
  std::function<void(TextBoxImpl2&)> styleChild;  // may be empty
  // Returns a string so that one comparison can cover several settings at once, such as size and
  // width joined by a slash.
  std::function<std::string(TextBoxImpl2&)> read;
  std::string expected;
};

// std::to_string prints six decimals, so 12 becomes "12.000000". Expected values must go through
// num() as well to match.
std::string num(double v) { return std::to_string(v); }
// Prints the colour as an unsigned decimal number, so 0x00FF00 reads "65280" in a failure message.
// The cast keeps colours with the top bit set from printing as negative.
std::string hex(int32_t v) { return std::to_string(static_cast<uint32_t>(v)); }

// The rows show which settings are inherited as a pair (size with width, font name with index,
// angle with direction) and which one by one (margins, position). Changing that grouping changes
// what a partly styled child looks like.
TEST(TextBoxImpl2Test, ChildReadsWhatItWasNotGivenFromItsPrototype) {
  const double missing = MissingValue;
  const std::vector<InheritCase> cases = {
      {"size pair from the prototype", [](TextBoxImpl2& p) { p.setFontSize(12, 0); }, nullptr,
       [](TextBoxImpl2& c) { return num(c.getFontSize()) + "/" + num(c.getFontWidth()); },
       num(12) + "/" + num(12)},
      {"width only", [](TextBoxImpl2& p) { p.setFontSize(0, 9); }, nullptr,
       [](TextBoxImpl2& c) { return num(c.getFontSize()) + "/" + num(c.getFontWidth()); },
       num(9) + "/" + num(9)},
      {"marker makes the prototype inherit again",
       [missing](TextBoxImpl2& p) {
         // The first call gives the pair a value, so that the second has something to take back.
         // The marker in the width alone unsets both numbers: the child reads the root's 8 and 8,
         // not a height of 12.
         p.setFontSize(12, 0);
         p.setFontSize(12, missing);
       },
       nullptr, [](TextBoxImpl2& c) { return num(c.getFontSize()) + "/" + num(c.getFontWidth()); },
       num(8) + "/" + num(8)},
      {"own size pair wins", [](TextBoxImpl2& p) { p.setFontSize(12, 0); },
       [](TextBoxImpl2& c) { c.setFontSize(10, 14); },
       [](TextBoxImpl2& c) { return num(c.getFontSize()) + "/" + num(c.getFontWidth()); },
       num(10) + "/" + num(14)},
      {"font pair decided by the index", [](TextBoxImpl2& p) { p.setFontStyle("bold", 0); },
       [](TextBoxImpl2& c) { c.setFontStyle("", 2); },
       [](TextBoxImpl2& c) {
         // Name and index go together. Once the child has its own index 2, the prototype's "bold"
         // must not show through.
         return std::string(c.getFontName()) + "#" + std::to_string(c.getFontIndex());
       },
       "#2"},
      {"font pair from the prototype", [](TextBoxImpl2& p) { p.setFontStyle("bold", 1); }, nullptr,
       [](TextBoxImpl2& c) {
         // With no index on the child, both halves come from the prototype.
         return std::string(c.getFontName()) + "#" + std::to_string(c.getFontIndex());
       },
       "bold#1"},
      {"angle pair", [](TextBoxImpl2& p) { p.setFontAngle(30, true); }, nullptr,
       [](TextBoxImpl2& c) { return num(c.getFontAngle()) + (c.isVertical() ? "v" : "h"); },
       num(30) + "v"},
      {"negative angle kept in a turn", nullptr,
       [](TextBoxImpl2& c) { c.setFontAngle(-90, false); },
       [](TextBoxImpl2& c) { return num(c.getFontAngle()); }, num(270)},
      {"angle past a turn", nullptr, [](TextBoxImpl2& c) { c.setFontAngle(450, false); },
       [](TextBoxImpl2& c) { return num(c.getFontAngle()); }, num(90)},
      {"angle marker inherits", [](TextBoxImpl2& p) { p.setFontAngle(45, false); },
       [missing](TextBoxImpl2& c) { c.setFontAngle(missing, true); },
       [](TextBoxImpl2& c) { return num(c.getFontAngle()) + (c.isVertical() ? "v" : "h"); },
       num(45) + "h"},
      {"font colour", [](TextBoxImpl2& p) { p.setFontColor(0x123456); }, nullptr,
       [](TextBoxImpl2& c) { return hex(c.getFontColor()); }, hex(0x123456)},
      {"alignment", [](TextBoxImpl2& p) { p.setAlignment(3); }, nullptr,
       [](TextBoxImpl2& c) { return std::to_string(c.getAlignment()); }, "3"},
      {"background and effect", [](TextBoxImpl2& p) { p.setBackground(0x00FF00, 0x0000FF, 2); },
       nullptr,
       [](TextBoxImpl2& c) {
         // The three values are given in one call but kept as separate settings, which the edge
         // rows below rely on when they leave just the edge unset.
         return hex(c.getBgColor()) + "," + hex(c.getEdgeColor()) + "," +
                std::to_string(c.getEffect());
       },
       hex(0x00FF00) + "," + hex(0x0000FF) + ",2"},
      {"edge -1 is the child's own background",
       [](TextBoxImpl2& p) { p.setBackground(0xFFFFFF, 0x000000, 0); },
       [](TextBoxImpl2& c) { c.setBackground(0xFFFF00, -1, 0); },
       [](TextBoxImpl2& c) { return hex(c.getEdgeColor()); }, hex(0xFFFF00)},
      {"unset edge takes the prototype's border",
       [](TextBoxImpl2& p) { p.setBackground(0xFFFFFF, 0x000000, 0); },
       [](TextBoxImpl2& c) { c.setBackground(0xFFFF00, TextBoxImpl2::kUnsetColor, 0); },
       [](TextBoxImpl2& c) { return hex(c.getEdgeColor()); }, hex(0x000000)},
      {"inherited edge -1 is the child's background",
       [](TextBoxImpl2& p) { p.setBackground(0xFFFFFF, -1, 0); },
       [](TextBoxImpl2& c) { c.setBackground(0x00FFFF, TextBoxImpl2::kUnsetColor, 0); },
       [](TextBoxImpl2& c) { return hex(c.getEdgeColor()); }, hex(0x00FFFF)},
      {"margins one by one", [](TextBoxImpl2& p) { p.setMargin2(1, 2, 3, 4); },
       [](TextBoxImpl2& c) { c.setMargin2(TextBoxImpl2::kUnset, 7, TextBoxImpl2::kUnset, 9); },
       [](TextBoxImpl2& c) {
         // Each margin is a single digit, so the joined string is unambiguous. "1739" is left 1
         // from the prototype, right 7 of the child, top 3 from the prototype and bottom 9 of the
         // child.
         return std::to_string(c.getMarginLeft()) + std::to_string(c.getMarginRight()) +
                std::to_string(c.getMarginTop()) + std::to_string(c.getMarginBottom());
       },
       "1739"},
      {"position one by one", [](TextBoxImpl2& p) { p.setPos(11, 22); },
       [](TextBoxImpl2& c) { c.setPos(TextBoxImpl2::kUnset, 5); },
       [](TextBoxImpl2& c) { return std::to_string(c.getX()) + "," + std::to_string(c.getY()); },
       "11,5"},
      {"fixed size and truncation",
       [](TextBoxImpl2& p) {
         // Four different numbers, so that a getter reading the wrong field gives a wrong string.
         p.setSize(40, 30);
         p.setTruncate(70, 3);
       },
       nullptr,
       [](TextBoxImpl2& c) {
         return std::to_string(c.getFixedWidth()) + "," + std::to_string(c.getFixedHeight()) + "," +
                std::to_string(c.getTruncateWidth()) + "," + std::to_string(c.getMaxLines());
       },
       "40,30,70,3"},
      {"setWidth makes the truncate width follow", [](TextBoxImpl2& p) { p.setTruncate(70, 3); },
       [](TextBoxImpl2& c) { c.setWidth(55); },
       [](TextBoxImpl2& c) {
         // A width of its own replaces both halves of the prototype's truncation: the text wraps
         // at 55 instead of 70, and the limit of 3 lines is lifted.
         return std::to_string(c.getFixedWidth()) + "," + std::to_string(c.getTruncateWidth()) +
                "," + std::to_string(c.getMaxLines());
       },
       "55,55," + std::to_string(TextBox::kNoLimit)},
      {"setWidth(0) lets the truncate width inherit", [](TextBoxImpl2& p) { p.setTruncate(70, 3); },
       [](TextBoxImpl2& c) { c.setWidth(0); },
       [](TextBoxImpl2& c) { return std::to_string(c.getTruncateWidth()); }, "70"},
  };
  for (const InheritCase& k : cases) {
    SCOPED_TRACE(k.name);
    // New boxes for each row keep settings from leaking into the next. Neither has a surface, as
    // settings can be read without one.
    TextBoxImpl2 proto(nullptr);
    ProtoBox child(nullptr, &proto);
    // Calling an empty std::function throws, so a row with nullptr has to be skipped here.
    if (k.styleProto) k.styleProto(proto);
    if (k.styleChild) k.styleChild(child);
    EXPECT_EQ(k.read(child), k.expected);
  }
}

// The child sets nothing itself. Colour and size are found two steps up in top, the alignment one
// step up in mid.
TEST(TextBoxImpl2Test, EveryStepOfTheChainAsksItsOwnParent) {
  TextBoxImpl2 top(nullptr);
  ProtoBox mid(nullptr, &top);
  ProtoBox child(nullptr, &mid);
  top.setFontColor(0x111111);
  top.setFontSize(20, 0);
  mid.setAlignment(9);
  EXPECT_EQ(child.getFontColor(), 0x111111);
  EXPECT_EQ(child.getFontSize(), 20.0);
  EXPECT_EQ(child.getAlignment(), 9);
  // Shows that the child's question went through mid's own getStyleParent().
  EXPECT_GT(mid.parentCalls, 0);
  // Nothing is remembered: a new parent is heard at the next question.
  TextBoxImpl2 other(nullptr);
  other.setFontColor(0x222222);
  mid.parent = &other;
  // Moving mid to another parent changes the child at once, with no call on the child itself.
  EXPECT_EQ(child.getFontColor(), 0x222222);
  // The new parent has no size, so the lookup goes on to the root's 8 and must not fall back on
  // the 20 seen before.
  EXPECT_EQ(child.getFontSize(), 8.0);
  // Changed while top is out of the chain. When top is put back, the child has to read the new
  // colour, not the one it saw earlier.
  top.setFontColor(0x333333);
  mid.parent = &top;
  EXPECT_EQ(child.getFontColor(), 0x333333);
}

// Storing the marker through the normal setter is how a setting is given back to the prototype;
// there is no separate reset call in use here.
TEST(TextBoxImpl2Test, MarkerStoredInAFieldMakesItInheritAgain) {
  TextBoxImpl2 proto(nullptr);
  ProtoBox child(nullptr, &proto);
  proto.setAlignment(1);
  child.setAlignment(8);
  EXPECT_EQ(child.getAlignment(), 8);
  child.setAlignment(TextBoxImpl2::kUnset);
  EXPECT_EQ(child.getAlignment(), 1);
  child.setFontColor(0x445566);
  // Colours have a marker of their own, kUnsetColor, because -1 already has a meaning for an edge.
  child.setFontColor(TextBoxImpl2::kUnsetColor);
  // Set after the child gave up its colour, so the child cannot have copied the prototype's value
  // at that moment.
  proto.setFontColor(0x778899);
  EXPECT_EQ(child.getFontColor(), 0x778899);
}

// --- geometry -------------------------------------------------------------------------

struct AnchorCase {
  // Boxes with and without text follow different placing rules, so each row says which it is.
  bool withText;
  int32_t alignment;
  int32_t anchorCode;  // -1: no setAnchor
  // Worked out for a box of 50 x 30 at position 100, 100.
  int32_t expectedLeft;
  int32_t expectedTop;
};

// A fixed box ignores its text alignment for placing and starts at its position. An anchor code
// from 1 to 9 names the point that lies there instead. Code 5 gives 100 - 25 = 75 and 100 - 15 =
// 85; code 9, top right, gives 100 - 49 = 51; code 1, bottom left, gives 100 - 29 = 71. Codes 0
// and 10, and a box without text, keep the corner.
TEST(TextBoxImpl2Test, FixedBoxIsPlacedByItsCornerUnlessAnchored) {
  Surface s;
  const std::vector<AnchorCase> cases = {
      {true, 5, -1, 100, 100},  {true, 1, -1, 100, 100}, {true, 9, -1, 100, 100},
      {true, 1, 5, 75, 85},     {true, 5, 9, 51, 100},   {true, 9, 1, 100, 71},
      {false, 5, -1, 100, 100}, {false, 5, 5, 100, 100}, {true, 5, 0, 100, 100},
      {true, 5, 10, 100, 100},
  };
  for (const AnchorCase& k : cases) {
    SCOPED_TRACE(std::to_string(k.alignment) + " anchor " + std::to_string(k.anchorCode) +
                 (k.withText ? " text" : " empty"));
    TextBoxImpl2 box(s.get());
    if (k.withText) box.setText("Hello");
    box.setAlignment(k.alignment);
    box.setPos(100, 100);
    box.setSize(50, 30);
    // -1 leaves setAnchor out altogether, which tests the state of a box that was never anchored.
    if (k.anchorCode != -1) box.setAnchor(0, 0, k.anchorCode);
    EXPECT_EQ(box.getLeftX(), k.expectedLeft);
    EXPECT_EQ(box.getTopY(), k.expectedTop);
  }
}

TEST(TextBoxImpl2Test, AnchorOffsetMovesTheAlignmentPoint) {
  Surface s;
  TextBoxImpl2 box(s.get());
  box.setText("Hello");
  box.setPos(100, 60);
  // Alignment 7 is the top left, so before any anchor the box starts exactly at its position.
  box.setAlignment(7);
  EXPECT_EQ(box.getLeftX(), 100);
  EXPECT_EQ(box.getTopY(), 60);
  // The offset is added to the position, while the code -1 leaves the choice of point to the
  // alignment: 100 - 4 = 96 and 60 + 6 = 66.
  box.setAnchor(-4, 6, -1);
  EXPECT_EQ(box.getLeftX(), 96);
  EXPECT_EQ(box.getTopY(), 66);
  // Anchored by the bottom-right corner while the text stays top-left.
  box.setAnchor(0, 0, 3);
  // The last pixel of the box, not the one after it, lies on the position, hence the - 1.
  EXPECT_EQ(box.getLeftX(), 100 - (box.getWidth() - 1));
  EXPECT_EQ(box.getTopY(), 60 - (box.getHeight() - 1));
  EXPECT_EQ(box.getAlignment(), 7);
}

TEST(TextBoxImpl2Test, WidthWrapsTheTextInsideTheMargins) {
  Surface s;
  const char* text = "one two three four five six seven";
  TextBoxImpl2 proto(nullptr);
  // The prototype limits the whole box to 60. With 2 pixels of margin on each side the text wraps
  // at 56.
  proto.setTruncate(60, TextBox::kNoLimit);
  ProtoBox box(s.get(), &proto);
  box.setText(text);
  const Measure wrapped60 = measure(s.get(), text, "", 0, 8, 8, 0, 56);
  // A truncate width is only an upper limit: the box still shrinks to its longest line.
  EXPECT_EQ(box.getWidth(), wrapped60.w + 4);
  EXPECT_EQ(box.getHeight(), wrapped60.h + 1);

  box.setWidth(100);  // drops the layout; the new width wraps
  const Measure wrapped100 = measure(s.get(), text, "", 0, 8, 8, 0, 96);
  // A fixed width is kept exactly, even when the wrapped lines are shorter.
  EXPECT_EQ(box.getWidth(), 100);
  EXPECT_EQ(box.getHeight(), wrapped100.h + 1);
  // More room needs fewer lines. Without this the test could pass with the old layout still in
  // use.
  EXPECT_LT(box.getHeight(), wrapped60.h + 1);
  // Positioned by its left edge: a fixed width is not centred.
  box.setPos(10, 10);
  EXPECT_EQ(box.getLeftX(), 10);

  box.setWidth(0);  // fits the text again, wrapping at the prototype's width
  EXPECT_EQ(box.getWidth(), wrapped60.w + 4);
}

// A laid-out text belongs to the box and is reused until one of the box's own setters drops it.
// Nothing tells a child that its prototype has changed.
TEST(TextBoxImpl2Test, LayoutIsKeptUntilOwnSetterDropsIt) {
  Surface s;
  TextBoxImpl2 proto(nullptr);
  ProtoBox box(s.get(), &proto);
  box.setText("abc");
  const int32_t w8 = box.getWidth();
  EXPECT_EQ(w8, measure(s.get(), "abc", "", 0, 8, 8, 0).w + 4);
  // Kept to compare the pointer later, which shows whether the same text is still in use. It must
  // not be used after the next setter, as that drops the layout.
  TTFText* laidOut = box.getLayout();
  const int32_t textW = laidOut->getWidth();
  // A parent's change does not lay a laid-out child out again; only the
  // automatic margins, worked out at each question, follow it.
  proto.setFontSize(20, 0);
  EXPECT_EQ(box.getLayout(), laidOut);
  // Side 1 is the right margin and side 3 the left. They follow the new font size of 20 while the
  // text keeps the width it had at size 8.
  EXPECT_EQ(box.getWidth(), textW + box.resolveMargin(-1, 1) + box.resolveMargin(-1, 3));
  box.setText("abc");  // the child's own setter lays it out again
  EXPECT_EQ(box.getWidth(), measure(s.get(), "abc", "", 0, 20, 20, 0).w + box.resolveMargin(-1, 1) +
                                box.resolveMargin(-1, 3));
  EXPECT_GT(box.getWidth(), w8);
  box.setText("abcdefgh");
  // A different text after an earlier layout must be measured anew, not reported with the old
  // width.
  EXPECT_EQ(box.getWidth(), measure(s.get(), "abcdefgh", "", 0, 20, 20, 0).w +
                                box.resolveMargin(-1, 1) + box.resolveMargin(-1, 3));
  EXPECT_STREQ(box.getText(), "abcdefgh");
}

TEST(TextBoxImpl2Test, EmptyOrSurfacelessBoxHasNoSize) {
  Surface s;
  TextBoxImpl2 noText(s.get());
  noText.setPos(30, 40);
  EXPECT_TRUE(noText.isEmpty());
  // With no text and no fixed size the box measures 0, without margins around nothing.
  EXPECT_EQ(noText.getWidth(), 0);
  EXPECT_EQ(noText.getHeight(), 0);
  // Such a box stays at its position, as there is no width to centre.
  EXPECT_EQ(noText.getLeftX(), 30);
  int32_t coords[8] = {};
  // The result is the number of coordinates written, so 0 tells the caller to ignore the array.
  EXPECT_EQ(noText.getOutline(coords), 0);
  EXPECT_STREQ(noText.getImageCoor(0, 0), "");
  noText.setText(nullptr);
  EXPECT_STREQ(noText.getText(), "");

  TextBoxImpl2 noSurface(nullptr);
  noSurface.setText("abc");
  // Without a surface the text cannot be measured, so the box counts as empty even though a text
  // was set.
  EXPECT_TRUE(noSurface.isEmpty());
  EXPECT_EQ(noSurface.getLayout(), nullptr);
  EXPECT_EQ(noSurface.getWidth(), 0);
  noSurface.paint(nullptr);  // nothing to draw on: nothing happens
  EXPECT_EQ(noSurface.drawArea(), nullptr);
  noSurface.paint(s.get());  // the first paint lends its surface
  EXPECT_EQ(noSurface.drawArea(), s.get());
  // From here on the box can measure itself on the surface it took over from that paint.
  EXPECT_EQ(noSurface.getWidth(), measure(s.get(), "abc", "", 0, 8, 8, 0).w + 4);
}

TEST(TextBoxImpl2Test, HugeMarginsAndSizesSaturate) {
  Surface s;
  TextBoxImpl2 box(s.get());
  box.setText("abc");
  // Two margins of INT32_MAX plus the text width do not fit 32 bits. The size has to stop at
  // INT32_MAX instead of wrapping round to a negative number.
  box.setMargin2(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX);
  box.setPos(INT32_MIN, INT32_MAX);
  // Pushes the offset to the same extremes as the position, so that their sum goes out of range
  // too.
  box.setAnchor(INT32_MIN, INT32_MAX, 3);
  EXPECT_EQ(box.getWidth(), INT32_MAX);
  EXPECT_EQ(box.getHeight(), INT32_MAX);
  int32_t coords[8] = {};
  EXPECT_EQ(box.getOutline(coords), 4);
  // No drawing is compared here. The call has to get through the extreme coordinates and return.
  box.paint(s.get());
  box.setSize(INT32_MAX, INT32_MAX);
  // Without text the paint takes the other path, where just the fixed frame is drawn, now with the
  // largest size.
  box.setText("");
  box.paint(s.get());
  EXPECT_EQ(box.getWidth(), INT32_MAX);
}

// --- outline ---------------------------------------------------------------------------

TEST(TextBoxImpl2Test, UprightOutlineIsTheBox) {
  Surface s;
  // Angles up to 5 degrees away from a quarter turn still give a plain rectangle.
  for (double angle : {0.0, 5.0, 85.0, 95.0, 180.0, 270.0}) {
    SCOPED_TRACE(angle);
    TextBoxImpl2 box(s.get());
    box.setText("Label");
    box.setPos(80, 40);
    box.setFontAngle(angle, false);
    // Eight places, because a turned box writes four corners; an upright one fills the first four
    // numbers.
    int32_t coords[8] = {};
    // The checks below index the array, so the test stops here when the count is wrong.
    ASSERT_EQ(box.getOutline(coords), 4);
    EXPECT_EQ(coords[0], box.getLeftX());
    EXPECT_EQ(coords[1], box.getTopY());
    EXPECT_EQ(coords[2], box.getLeftX() + box.getWidth() - 1);
    EXPECT_EQ(coords[3], box.getTopY() + box.getHeight() - 1);
    // The two arguments shift the area within the image and are added to each x and y. The box
    // itself does not move.
    const std::string area = box.getImageCoor(3, 4);
    EXPECT_EQ(area, "shape=\"rect\" coords=\"" + std::to_string(coords[0] + 3) + "," +
                        std::to_string(coords[1] + 4) + "," + std::to_string(coords[2] + 3) + "," +
                        std::to_string(coords[3] + 4) + "\"");
  }
}

TEST(TextBoxImpl2Test, TurnedLabelHasAQuadrilateralFollowingTheText) {
  Surface s;
  for (double angle : {45.0, 135.0, 225.0, 315.0, 30.0}) {
    SCOPED_TRACE(angle);
    TextBoxImpl2 box(s.get());
    box.setText("Turned label");
    box.setPos(150, 100);
    box.setMargin(0);
    box.setFontAngle(angle, false);
    int32_t c[8] = {};
    // Eight numbers are four corners as x, y pairs, in order round the shape.
    ASSERT_EQ(box.getOutline(c), 8);
    // Without margins the corners are the text line's ends and their
    // mirror images through the centre of the laid-out text.
    TTFText* t = box.getLayout();
    ASSERT_NE(t, nullptr);
    // Opposite corners add up to twice the centre. Comparing sums avoids halves: a left of 100 and
    // a width of 41 give 241, where the centre itself would be 120.5.
    const int32_t cx2 = 2 * box.getLeftX() + t->getWidth();
    const int32_t cy2 = 2 * box.getTopY() + t->getHeight();
    EXPECT_NEAR(c[0] + c[4], cx2, 1);
    EXPECT_NEAR(c[1] + c[5], cy2, 1);
    EXPECT_NEAR(c[2] + c[6], cx2, 1);
    EXPECT_NEAR(c[3] + c[7], cy2, 1);
    // Every corner lies on the bounding box of the text.
    for (int i = 0; i < 8; i += 2) {
      // Corners are rounded to whole pixels, so one pixel beyond the text's box is accepted.
      EXPECT_GE(c[i], box.getLeftX() - 1);
      EXPECT_LE(c[i], box.getLeftX() + box.getWidth());
      EXPECT_GE(c[i + 1], box.getTopY() - 1);
      EXPECT_LE(c[i + 1], box.getTopY() + box.getHeight());
    }
    const std::string area = box.getImageCoor(0, 0);
    // rfind with start position 0 can match only at the beginning, so the result 0 means "starts
    // with".
    EXPECT_EQ(area.rfind("shape=\"poly\" coords=\"", 0), 0u) << area;
  }
}

TEST(TextBoxImpl2Test, FortyFiveDegreeOutlineRunsAlongTheText) {
  Surface s;
  TextBoxImpl2 box(s.get());
  box.setText("A long turned label");
  box.setPos(150, 100);
  box.setFontAngle(45, false);
  int32_t c[8] = {};
  ASSERT_EQ(box.getOutline(c), 8);
  // First to second corner follows the baseline up to the right, second to
  // third goes down the text's height, at a right angle.
  const int32_t ax = c[2] - c[0], ay = c[3] - c[1];
  const int32_t bx = c[4] - c[2], by = c[5] - c[3];
  EXPECT_GT(ax, 0);
  EXPECT_LT(ay, 0);
  EXPECT_NEAR(ax, -ay, 2);
  EXPECT_GT(bx, 0);
  EXPECT_GT(by, 0);
  // The dot product of two sides at a right angle is 0. Rounding a corner by a pixel changes it by
  // about a side's length, so the tolerance grows with the sides: 70 and 10 allow 160.
  EXPECT_NEAR(ax * bx + ay * by, 0, 2 * (std::abs(ax) + std::abs(bx)));
  // The margins widen it along the baseline on both ends.
  TextBoxImpl2 tight(s.get());
  tight.setText("A long turned label");
  tight.setPos(150, 100);
  tight.setFontAngle(45, false);
  tight.setMargin(0);
  int32_t t[8] = {};
  ASSERT_EQ(tight.getOutline(t), 8);
  // Squared lengths are enough to tell which is longer. The box with automatic margins must have
  // the longer side.
  EXPECT_GT(ax * ax + ay * ay, (t[2] - t[0]) * (t[2] - t[0]) + (t[3] - t[1]) * (t[3] - t[1]));
}

// --- painting --------------------------------------------------------------------------

TEST(TextBoxImpl2Test, PaintAlignedPutsThePreviousAlignmentBack) {
  // Runs once with an unset alignment and once with a box's own 9, because both have to be put
  // back as they were.
  for (int32_t own : {TextBoxImpl2::kUnset, 9}) {
    SCOPED_TRACE(own);
    Surface s;
    Surface ref;
    TextBoxImpl2 proto(nullptr);
    proto.setAlignment(3);
    ProtoBox box(s.get(), &proto);
    box.setText("Aligned");
    box.setPos(120, 80);
    box.setBackground(0xEEEEEE, 0x000000, 0);
    box.setAlignment(own);
    box.paintAligned(s.get(), 7);

    // The expected drawing comes from a second box that has alignment 7 as a normal setting.
    ProtoBox same(ref.get(), &proto);
    same.setText("Aligned");
    same.setPos(120, 80);
    same.setBackground(0xEEEEEE, 0x000000, 0);
    same.setAlignment(7);
    same.paint(ref.get());
    EXPECT_EQ(s.script(), ref.script());

    // If the effective 3 were stored back in place of the marker, this check would still pass, but
    // the next one, after the prototype changes to 1, would fail.
    EXPECT_EQ(box.getAlignment(), own == TextBoxImpl2::kUnset ? 3 : own);
    proto.setAlignment(1);  // an unset field follows the prototype again
    EXPECT_EQ(box.getAlignment(), own == TextBoxImpl2::kUnset ? 1 : own);
  }
}

TEST(TextBoxImpl2Test, FrameUsesTheEffectiveColoursAndItsCornerRadii) {
  Surface s;
  Surface ref;
  TextBoxImpl2 proto(nullptr);
  proto.setBackground(0x00FF00, 0x0000FF, 0);
  ProtoBox box(s.get(), &proto);
  box.setText("Framed");
  box.setPos(50, 60);
  // Four different radii, so that two swapped corners show in the script.
  box.setRoundedCorners(4, 3, 2, 1);
  box.setFontColor(0x123456);
  box.paint(s.get());

  const int32_t l = box.getLeftX(), t = box.getTopY(), w = box.getWidth(), h = box.getHeight();
  // The edge colour comes before the fill here, the reverse of setBackground. Both reach the box
  // from its prototype.
  paintBoxFrame(ref.get(), nullptr, l, t, l + w - 1, t + h - 1, 4, 3, 2, 1, 0x0000FF, 0x00FF00, 0);
  TTFText* text = ref.get()->createText("Framed", "", 0, 8, 8, 0, false, TextBox::kNoLimit - 4,
                                        TextBox::kNoLimit, 0);
  // The box is the text plus margins of 2 and 2 across and 1 down, so w - 4 and h - 1 are the
  // text's own size.
  text->paint(ref.get(), l + 2 + (w - 4) / 2, t + 1 + (h - 1) / 2, 0x123456, 5);
  destroyText(text);
  EXPECT_EQ(s.script(), ref.script());
}

TEST(TextBoxImpl2Test, BoxWithoutTextDrawsOnlyAFixedFrame) {
  Surface s;
  Surface ref;
  Surface blank;
  TextBoxImpl2 sized(s.get());
  sized.setPos(10, 20);
  sized.setSize(30, 15);
  sized.setBackground(0xFF0000, -1, 0);
  // The arguments are added to the position: 10 + 5 = 15 and 20 + 6 = 26. With a size of 30 x 15
  // the last pixels are 44 and 40.
  sized.drawAt(s.get(), 5, 6);
  paintBoxFrame(ref.get(), nullptr, 15, 26, 44, 40, -1, -1, -1, -1, 0xFF0000, 0xFF0000, 0);
  EXPECT_EQ(s.script(), ref.script());

  // A fixed width alone leaves the height at 0, so no frame is drawn. The box was made for one
  // surface and painted on another, and the latter must stay as blank as a new one.
  TextBoxImpl2 unsized(ref.get());
  unsized.setBackground(0xFF0000, -1, 0);
  unsized.setWidth(30);
  unsized.paint(blank.get());
  EXPECT_EQ(blank.script(), Surface().script());
}

// --- copies and lifetime -------------------------------------------------------------

TEST(TextBoxImpl2Test, CloneCopiesSettingsButNotPlacementInTheChart) {
  Surface s;
  TextBoxImpl2 proto(nullptr);
  proto.setFontColor(0x010203);
  TextBoxImpl2 box(s.get());
  box.setText("Copied");
  box.setPos(70, 30);
  box.setAnchor(1, 2, 7);
  box.setFontSize(11, 0);
  box.setLayoutMode(3);
  box.setZOrder(5);
  box.setRoundedCorners(6, -1, -1, -1);
  const int32_t w = box.getWidth();  // laid out before copying
  TextBox* copy = box.clone();
  // clone() returns the interface, and the getters checked below need the concrete type.
  auto* c = dynamic_cast<TextBoxImpl2*>(copy);
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->getText(), "Copied");
  EXPECT_EQ(c->getX(), 70);
  EXPECT_EQ(c->anchorCode(), 7);
  EXPECT_EQ(c->getFontSize(), 11.0);
  EXPECT_EQ(c->getLayoutMode(), 3);
  // The z-order goes back to 65535 instead of taking over the 5, and the corner radius below goes
  // back to -1 instead of 6. The anchor and layout mode are copied.
  EXPECT_EQ(c->getZOrder(), 65535);
  EXPECT_EQ(c->cornerRadius(0), -1);
  EXPECT_EQ(c->ownerChart(), nullptr);
  EXPECT_EQ(c->drawArea(), s.get());
  EXPECT_EQ(c->getWidth(), w);
  EXPECT_NE(c->getLayout(), box.getLayout());  // its own text, destroyed with it
  copy->destroy();
  // Destroying the copy must leave the original's layout usable, which would fail if they shared
  // one text.
  EXPECT_EQ(box.getWidth(), w);
}

TEST(TextBoxImpl2Test, MeasuredBoxDroppedBeforeDrawingDoesNotDeadlock) {
  Surface s;
  // Runs on another thread so that a hang can be noticed by a time limit instead of stopping the
  // whole test program.
  auto run = std::async(std::launch::async, [&s] {
    TextBox* box = createTextBox2(s.get());
    box->setText("measured only");
    const int32_t w = box->getWidth();
    box->setText("again");  // drops the first layout
    const int32_t w2 = box->getWidth();
    auto* impl = dynamic_cast<TextBoxImpl2*>(box);
    // Drops the layout without changing a setting, so the next width has to come out the same as
    // before.
    impl->dropLayout();
    const int32_t w3 = box->getWidth();
    box->destroy();  // destroys the laid-out text with it
    return w > 0 && w2 > 0 && w3 == w2;
  });
  if (run.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    ADD_FAILURE() << "text box destruction deadlocked";
    // The future of std::async waits for its task when destroyed, so leaving the test normally
    // would hang as well. _Exit ends the process without running destructors, after the failure
    // was reported.
    std::_Exit(1);
  }
  EXPECT_TRUE(run.get());
}

// The font size is the glyph height and the font width their width, also
// when they differ.
TEST(TextBoxImpl2Test, FontSizeIsTheHeightAndFontWidthTheWidth) {
  // The sizes are copied out before the box and its surface go. With margins of 0 the box is
  // exactly as large as its text.
  const auto laidOut = [](double size, double width) {
    Surface s;
    TextBoxImpl2 box(s.get());
    box.setText("Wide text");
    box.setMargin(0);
    box.setFontSize(size, width);
    return Measure{box.getWidth(), box.getHeight()};
  };
  const Measure tall = laidOut(24, 8);
  const Measure wide = laidOut(8, 24);
  // Swapping height and width in the call that lays the text out would turn both comparisons
  // round.
  EXPECT_GT(tall.h, wide.h);
  EXPECT_LT(tall.w, wide.w);
}

}  // namespace
}  // namespace zd
