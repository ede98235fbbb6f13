// Text blocks: wrapping, the remainder chain, line limits, placement by the
// alignment codes, fixed sizes, margins and rotation, checked with fake
// laid-out texts of fixed metrics; painting through a real drawing surface.
#include "text/text_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "draw/draw_area.h"
#include "support/test_surface.h"
#include "text/block_attributes.h"
#include "text/font_driver.h"

namespace zd {
namespace {

// Checks block layout by feeding it fake texts whose widths, heights and ascents are plain
// numbers, so that every expected position can be worked out by hand. A typical test adds items,
// calls layout, then reads the block's lines and measures; the painting tests go on to paint and
// look at the recorded calls or at the pixels of a real surface. The fakes write their paint
// calls, their destruction and the lock state they see into one journal. They hold it by reference
// and still write to it while being destroyed, so a journal has to outlive the block that owns the
// fakes.
struct Painted {
  std::string name;
  // Kept only to compare addresses; no test draws through it after the paint call.
  DrawArea* surface;
  int32_t x, y, alignment;
};

struct Journal {
  std::vector<Painted> painted;
  // A name lands here from the destructor, before the piece's own remainder is destroyed, so a run
  // comes ahead of its rest.
  std::vector<std::string> destroyed;
  // Remainder pieces die through their unique_ptr and not through destroy(), so they add a name to
  // destroyed but no entry here for their end.
  std::vector<int32_t> lockHolders;  // textMutex holders seen by layout and destroy
};

// A laid-out text of fixed metrics. With more than one word it behaves like a
// run: it keeps the words that fit after startX (at least one at the start of
// a line), is cut when words are left and fewer than two lines are left, and
// hands the rest out as its remainder.
class FakeText final : public TTFText {
 public:
  // The width is summed in the body from words_, because the words parameter has already been
  // moved from by then.
  FakeText(Journal& journal, std::string name, std::vector<int32_t> words, int32_t height,
           int32_t ascent, int32_t lineDistance, int32_t color = 0)
      : journal_(journal),
        name_(std::move(name)),
        words_(std::move(words)),
        height_(height),
        ascent_(ascent),
        lineDistance_(lineDistance),
        color_(color) {
    width_ = std::accumulate(words_.begin(), words_.end(), 0);
  }
  ~FakeText() override { journal_.destroyed.push_back(name_); }

  void destroy() override {
    // Must come before the delete, after which journal_ can no longer be reached. Items therefore
    // have to be created with new.
    journal_.lockHolders.push_back(textMutex.holders());
    delete this;
  }
  int32_t getWidth() override { return width_; }
  int32_t getHeight() override { return height_; }
  int32_t getLineDistance() override { return lineDistance_; }
  int32_t getAscent() override { return ascent_; }
  int32_t getDescent() override { return height_ - ascent_; }
  // Returns true only when words are left over and no further line may take them. With words {30,
  // 30, 30}, startX 0, maxWidth 50 and linesLeft 5 it keeps one word, sets the width to 30 and
  // hands {30, 30} to the remainder.
  bool layout(int32_t startX, int32_t maxWidth, int32_t linesLeft) override {
    journal_.lockHolders.push_back(textMutex.holders());
    lastStartX = startX;
    lastLinesLeft = linesLeft;
    // words_ is never shortened, so each layout starts again from the full text. The old remainder
    // is destroyed here, which leaves pointers from an earlier rest() dangling.
    rest_.reset();
    // A single word never splits and never reports a cut, however wide it is; moving it to another
    // line is up to the block.
    if (words_.size() < 2) return false;
    size_t kept = 0;
    // 64 bits wide so that startX plus the words cannot overflow before the comparison with
    // maxWidth.
    int64_t x = startX;
    while (kept < words_.size() && x + words_[kept] <= maxWidth) x += words_[kept++];
    // Forces progress at the start of a line: a word wider than maxWidth would otherwise yield one
    // empty piece after another. After other text, keeping no word is allowed; the width becomes 0
    // and all words go to the remainder.
    if (kept == 0 && startX == 0) kept = 1;
    width_ = std::accumulate(words_.begin(), words_.begin() + static_cast<ptrdiff_t>(kept), 0);
    if (kept < words_.size()) {
      // Cut: the words left over are dropped from the result and remainder() stays null.
      if (linesLeft < 2) return true;
      // Each further piece gains an apostrophe, as in run, run', run'', and inherits the metrics
      // and colour.
      rest_ = std::make_unique<FakeText>(
          journal_, name_ + "'", std::vector<int32_t>(words_.begin() + static_cast<ptrdiff_t>(kept),
                                                      words_.end()),
          height_, ascent_, lineDistance_, color_);
    }
    return false;
  }
  // The pointer stays owned by this piece and is good until its next layout or its destruction.
  TTFText* remainder() override { return rest_.get(); }
  void draw(int32_t, int32_t, int32_t, int32_t) override {}
  // Journals the call even for an empty piece. Colour 0 skips the rectangle, which also avoids
  // computing x + width_ - 1 for the huge metrics, where it would overflow.
  void paint(DrawArea* surface, int32_t x, int32_t y, int32_t, int32_t alignment) override {
    journal_.painted.push_back({name_, surface, x, y, alignment});
    if (color_ != 0) surface->rect(x, y, x + width_ - 1, y + height_ - 1, color_, color_, 0);
  }

  // Holds -1 until the first layout call.
  int32_t lastStartX = -1;
  int32_t lastLinesLeft = -1;
  // Same piece as remainder(), but typed as the fake so that tests can read its recorded
  // arguments.
  FakeText* rest() { return rest_.get(); }

 private:
  Journal& journal_;
  std::string name_;
  std::vector<int32_t> words_;
  int32_t width_;
  int32_t height_;
  int32_t ascent_;
  int32_t lineDistance_;
  int32_t color_;
  std::unique_ptr<FakeText> rest_;
};

// A block of fake items, released at the end of the test.
class BlockFixture : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so the journal is still alive when the block's fakes
  // record their destruction.
  ~BlockFixture() override { delete block; }
  // The block owns the new item; the returned pointer is only for looking at it. The default
  // metrics give a descent of 4 and put a second line at y 24, so two lines measure 24 + 20 = 44.
  FakeText* add(std::string name, std::vector<int32_t> words, int32_t line, int32_t height = 20,
                int32_t ascent = 16, int32_t lineDistance = 24, int32_t color = 0) {
    auto* item = new FakeText(journal, std::move(name), std::move(words), height, ascent,
                              lineDistance, color);
    block->addItem(item, line);
    return item;
  }
  // Null when the item got no line. The result points into block->lines, so it must be fetched
  // again after another layout.
  const BlockItem* laidOut(const TTFText* item) const {
    for (const BlockItem& entry : block->lines)
      if (entry.item == item) return &entry;
    return nullptr;
  }
  // Finds the first entry of that name only; a test that paints repeatedly has to clear the
  // journal in between.
  const Painted* painted(const std::string& name) const {
    for (const Painted& p : journal.painted)
      if (p.name == name) return &p;
    return nullptr;
  }

  Journal journal;
  // With false as its second argument the block takes no lock of its own during layout.
  TTFBlocks* block = new TTFBlocks(nullptr, false);
};

using test::Surface;

// --- wrapping ------------------------------------------------------------------

TEST_F(BlockFixture, ItemThatDoesNotFitMovesToTheNextLine) {
  FakeText* ab = add("ab", {30}, 0);
  FakeText* xy = add("xy", {30}, 0);
  EXPECT_FALSE(block->layout(0, 50, 10));
  ASSERT_EQ(block->lines.size(), 2u);
  // Wrapped lines are counted from 1, whereas a layout without wrapping keeps the source line
  // numbers, which start at 0.
  EXPECT_EQ(laidOut(ab)->line, 1);
  EXPECT_EQ(laidOut(xy)->line, 2);
  EXPECT_EQ(laidOut(xy)->x, 0);
  EXPECT_EQ(laidOut(xy)->y, 24);
  // The moved item was laid out for its old start.
  EXPECT_EQ(xy->lastStartX, 30);
  // The widest line counts, not the sum of the items.
  EXPECT_EQ(block->getWidth(), 30);
  EXPECT_EQ(block->getHeight(), 44);
}

TEST_F(BlockFixture, AMovedItemStartsItsLineAtZero) {
  // 40 + 40 does not fit in 50, so the second item moves; the third (10)
  // then fits beside it on line 2.
  add("a", {40}, 0);
  FakeText* b = add("b", {40}, 0);
  FakeText* c = add("c", {10}, 0);
  EXPECT_FALSE(block->layout(0, 50, 10));
  EXPECT_EQ(laidOut(b)->line, 2);
  EXPECT_EQ(laidOut(c)->line, 2);
  EXPECT_EQ(laidOut(c)->x, 40);
  EXPECT_EQ(c->lastStartX, 40);
}

TEST_F(BlockFixture, RunThatDoesNotFitAfterOtherTextGoesWholeToTheNextLine) {
  add("ab", {30}, 0);
  FakeText* xy = add("xy", {15, 15}, 0);
  // 30 + 15 is 45, over the limit of 40, so not even the run's first word fits beside ab.
  EXPECT_FALSE(block->layout(0, 40, 10));
  ASSERT_EQ(block->lines.size(), 3u);
  // An empty piece stays behind on line 1, the run's rest starts line 2.
  EXPECT_EQ(block->lines[1].item, xy);
  EXPECT_EQ(xy->getWidth(), 0);
  EXPECT_EQ(block->lines[2].item, xy->rest());
  EXPECT_EQ(block->lines[2].line, 2);
  EXPECT_EQ(block->lines[2].x, 0);
  EXPECT_EQ(xy->rest()->getWidth(), 30);
}

TEST_F(BlockFixture, RemainderChainTakesOneLineEach) {
  FakeText* run = add("run", {30, 30, 30}, 0);
  FakeText* tail = add("tail", {10}, 0);
  // Only one word of 30 fits into 50, so the run breaks into three pieces.
  EXPECT_FALSE(block->layout(0, 50, 5));
  ASSERT_EQ(block->lines.size(), 4u);
  FakeText* piece1 = run->rest();
  ASSERT_NE(piece1, nullptr);
  FakeText* piece2 = piece1->rest();
  ASSERT_NE(piece2, nullptr);
  // The line budget shrinks by one for every line the chain has used.
  EXPECT_EQ(run->lastLinesLeft, 5);
  EXPECT_EQ(piece1->lastLinesLeft, 4);
  EXPECT_EQ(piece2->lastLinesLeft, 3);
  const std::vector<int32_t> expectLines = {1, 2, 3, 3};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(block->lines[i].line, expectLines[i]) << i;
  // The item after the chain follows the last piece on its line.
  EXPECT_EQ(tail->lastStartX, 30);
  EXPECT_EQ(laidOut(tail)->x, 30);
  EXPECT_EQ(laidOut(piece2)->y, 48);
  // The third line starts at 2 x 24 = 48 and is 20 high.
  EXPECT_EQ(block->getHeight(), 68);
}

TEST_F(BlockFixture, SourceLinesStartNewLines) {
  FakeText* a = add("a", {10}, 0);
  FakeText* b = add("b", {10}, 1);
  FakeText* c = add("c", {15}, 1);
  // Without wrapping: each item laid out after the items before it on its line.
  EXPECT_FALSE(block->layout(0, 0, 0));
  EXPECT_EQ(a->lastStartX, 0);
  EXPECT_EQ(b->lastStartX, 0);
  EXPECT_EQ(c->lastStartX, 10);
  // Without a wrapping width the line count of 0 passed in is no limit, and the items are told
  // that lines are plentiful.
  EXPECT_EQ(c->lastLinesLeft, 0x7FFFFFFF);
  EXPECT_EQ(laidOut(c)->x, 10);
  EXPECT_EQ(laidOut(c)->y, 24);
  EXPECT_EQ(block->getWidth(), 25);
}

TEST_F(BlockFixture, TruncateKeepsOneLine) {
  BlockAttributes attributes;
  // The block's own limit wins over the much larger count given to layout.
  attributes.maxLines = 1;
  block->setAttributes(attributes);
  FakeText* run = add("run", {30, 30, 30}, 0);
  add("later", {10}, 1);
  // True comes from the run, which is cut because it sees one line left. The item on the next
  // source line is dropped as well.
  EXPECT_TRUE(block->layout(0, 50, 0x7FFFFFFF));
  ASSERT_EQ(block->lines.size(), 1u);
  EXPECT_EQ(run->lastLinesLeft, 1);
  EXPECT_EQ(block->getHeight(), 20);
}

TEST_F(BlockFixture, LineLimitStopsAtTheNextSourceLine) {
  add("a", {10}, 0);
  add("b", {10}, 1);
  add("c", {10}, 2);
  // True reports that c was left out; the two lines kept measure 24 + 20.
  EXPECT_TRUE(block->layout(0, 100, 2));
  EXPECT_EQ(block->lines.size(), 2u);
  EXPECT_EQ(block->getHeight(), 44);
}

TEST_F(BlockFixture, LineLimitZeroLaysOutNothing) {
  add("a", {10}, 0);
  // With a wrapping width given, a count of 0 does limit: everything is cut and the measures fall
  // to zero.
  EXPECT_TRUE(block->layout(0, 50, 0));
  EXPECT_TRUE(block->lines.empty());
  EXPECT_EQ(block->getWidth(), 0);
  EXPECT_EQ(block->getHeight(), 0);
  EXPECT_EQ(block->getLineHeight(), 0);

  BlockAttributes attributes;
  attributes.width = attributes.maxWidth = 30;
  attributes.height = 12;
  block->setAttributes(attributes);
  EXPECT_TRUE(block->layout(0, 0, 0));  // the block's own width wraps
  EXPECT_EQ(block->getWidth(), 30);
  EXPECT_EQ(block->getHeight(), 12);
}

TEST_F(BlockFixture, LayoutRebuildsLines) {
  add("a", {30}, 0);
  add("b", {30}, 0);
  ASSERT_FALSE(block->layout(0, 50, 10));
  EXPECT_EQ(block->lines.size(), 2u);
  EXPECT_EQ(block->getHeight(), 44);
  ASSERT_FALSE(block->layout(0, 0, 10));
  ASSERT_EQ(block->lines.size(), 2u);
  EXPECT_EQ(block->lines[1].line, 0);
  EXPECT_EQ(block->getWidth(), 60);
  EXPECT_EQ(block->getHeight(), 20);
}

// --- placement -----------------------------------------------------------------

TEST(TextBlocks, HorizontalAlignmentOfLines) {
  struct Case {
    int32_t halign, width;
    // The expected block width: the fixed one, or the widest line when width is -1.
    int32_t measured;
    int32_t starts[3];
  };
  // Code 3 puts half of the free space before a line, code 6 all of it, code 5 none. For the line
  // of 60 in a width of 200 that gives (200 - 60) / 2 = 70, 200 - 60 = 140 and 0.
  const Case cases[] = {
      {3, -1, 100, {0, 20, 10}},
      {3, 200, 200, {50, 70, 60}},
      {6, -1, 100, {0, 40, 20}},
      {6, 200, 200, {100, 140, 120}},
      {5, -1, 100, {0, 0, 0}},
      {5, 200, 200, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Journal journal;
    // Declared after the journal and so destroyed before it, as the fakes require.
    TTFBlocks block(nullptr, false);
    BlockAttributes attributes;
    attributes.halign = c.halign;
    attributes.width = c.width;
    block.setAttributes(attributes);
    const int32_t widths[3] = {100, 60, 80};
    for (int32_t i = 0; i < 3; ++i)
      block.addItem(new FakeText(journal, "l", {widths[i]}, 10, 8, 12), i);
    EXPECT_FALSE(block.layout(0, 0, 0));
    EXPECT_EQ(block.getWidth(), c.measured) << c.halign << " " << c.width;
    ASSERT_EQ(block.lines.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(block.lines[i].x, c.starts[i]) << c.halign << " " << c.width << " line " << i;
  }
}

TEST(TextBlocks, VerticalAlignmentOnALine) {
  // A run of height 20 (ascent 16) beside an image of height 50 (ascent 50).
  struct Case {
    int32_t valign, height;
    int32_t runY, imageY, blockHeight, descent;
  };
  // Code 0 moves the run down by 50 - 16 = 34, and its bottom at 34 + 20 sets the height of 54.
  // Code 3 gives 25 - 8 = 17, code 4 gives 25 - 10 = 15. When centred in 80 the line itself starts
  // at (80 - 50) / 2 = 15, which puts the run at 15 + 15 = 30.
  const Case cases[] = {
      {0, -1, 34, 0, 54, 4},    // baselines meet at 50
      {5, -1, 34, 0, 54, 0},    // other codes align baselines too
      {1, -1, 0, 0, 50, 0},     // tops
      {2, -1, 30, 0, 50, 0},    // bottoms meet at 50
      {3, -1, 17, 0, 50, 0},    // half ascents meet at 25
      {4, -1, 15, 0, 50, 0},    // middles meet at 25
      {2, 80, 60, 30, 80, 0},   // fixed height: bottoms at the bottom
      {4, 80, 30, 15, 80, 0},   // fixed height: centred
      {1, 80, 0, 0, 80, 0},     // fixed height: top
  };
  for (const Case& c : cases) {
    Journal journal;
    TTFBlocks block(nullptr, false);
    BlockAttributes attributes;
    attributes.valign = c.valign;
    attributes.height = c.height;
    block.setAttributes(attributes);
    auto* run = new FakeText(journal, "run", {40}, 20, 16, 24);
    auto* image = new FakeText(journal, "image", {30}, 50, 50, 50);
    block.addItem(run, 0);
    block.addItem(image, 0);
    EXPECT_FALSE(block.layout(0, 0, 0));
    ASSERT_EQ(block.lines.size(), 2u);
    EXPECT_EQ(block.lines[0].y, c.runY) << c.valign << " " << c.height;
    EXPECT_EQ(block.lines[1].y, c.imageY) << c.valign << " " << c.height;
    EXPECT_EQ(block.lines[1].x, 40);
    EXPECT_EQ(block.getHeight(), c.blockHeight) << c.valign << " " << c.height;
    // Only code 0 reports a descent; code 5 places the items alike yet reports 0.
    EXPECT_EQ(block.getDescent(), c.descent) << c.valign;
    EXPECT_EQ(block.getAscent(), c.blockHeight - c.descent) << c.valign;
  }
}

TEST(TextBlocks, LineSpacingScalesLineDistances) {
  struct Case {
    double spacing;
    int32_t secondY, lineDistance;
  };
  // Line distance 13: 1.5 x 13 = 19.5 rounds to 20. With spacing 0 only the
  // next line's ascent parts the references.
  const Case cases[] = {{1.0, 13, 26}, {2.0, 26, 52}, {1.5, 20, 40}, {0.0, 8, 16}};
  for (const Case& c : cases) {
    Journal journal;
    TTFBlocks block(nullptr, false);
    BlockAttributes attributes;
    attributes.lineSpacing = c.spacing;
    block.setAttributes(attributes);
    block.addItem(new FakeText(journal, "a", {10}, 10, 8, 13), 0);
    block.addItem(new FakeText(journal, "b", {10}, 10, 8, 13), 1);
    EXPECT_FALSE(block.layout(0, 0, 0));
    EXPECT_EQ(block.lines[1].y - block.lines[0].y, c.secondY) << c.spacing;
    // The block's line distance covers both lines, hence twice the step between them in these
    // cases.
    EXPECT_EQ(block.getLineDistance(), c.lineDistance) << c.spacing;
  }
}

TEST_F(BlockFixture, MarginsAndRotationMeasure) {
  struct Case {
    double angle;
    int32_t margin;
    int32_t width, height;
  };
  // Margins count twice per axis, before the turn: 100 + 10 by 20 + 10. A quarter turn swaps the
  // sides. At 45 degrees each side is (100 + 20) x 0.7071 = 84.85, measured as 85.
  const Case cases[] = {
      {0, 5, 110, 30},
      {90, 0, 20, 100},
      {-270, 0, 20, 100},
      {45, 0, 85, 85},
      {180, 0, 100, 20},
      {90, 5, 30, 110},
  };
  // Added once for all cases, so each pass also shows that layout can be repeated after the
  // attributes change.
  add("content", {100}, 0, 20, 16, 24);
  for (const Case& c : cases) {
    BlockAttributes attributes;
    attributes.angle = c.angle;
    for (int32_t& m : attributes.margin) m = c.margin;
    block->setAttributes(attributes);
    ASSERT_FALSE(block->layout(0, 0, 0));
    EXPECT_EQ(block->getWidth(), c.width) << c.angle;
    EXPECT_EQ(block->getHeight(), c.height) << c.angle;
    // The box keeps its size from before the turn, margins included; only getWidth and getHeight
    // follow the angle.
    EXPECT_EQ(block->boxWidth, 100 + 2 * c.margin);
    EXPECT_EQ(block->boxHeight, 20 + 2 * c.margin);
    // A turned block has no usable baseline: its whole height counts as ascent and as line
    // distance.
    if (c.angle != 0) {
      EXPECT_EQ(block->getAscent(), c.height);
      EXPECT_EQ(block->getLineDistance(), c.height);
      EXPECT_EQ(block->getDescent(), 0);
    }
  }
}

TEST(TextBlocks, AttributesBringTheAngleIntoATurn) {
  TTFBlocks block(nullptr, false);
  BlockAttributes attributes;
  // Adding 360 to -1e-20 would round to exactly 360 in a double, which is outside the turn, so 0
  // is expected there. Infinity has no place in a turn and becomes 0 too.
  const double cases[][2] = {{370, 10}, {-90, 270}, {720, 0}, {-1e-20, 0}, {1.0 / 0.0, 0}};
  for (const auto& c : cases) {
    attributes.angle = c[0];
    block.setAttributes(attributes);
    EXPECT_DOUBLE_EQ(block.angle, c[1]) << c[0];
  }
}

// --- painting ------------------------------------------------------------------

TEST_F(BlockFixture, RightToLeftMirrorsItemsOnALine) {
  BlockAttributes attributes;
  attributes.rtl = 2;
  block->setAttributes(attributes);
  add("first", {10}, 0);
  add("second", {20}, 0);
  add("next line", {5}, 1);
  ASSERT_FALSE(block->layout(0, 0, 0));
  block->paint(nullptr, 0, 0, 0, 7);
  EXPECT_TRUE(journal.painted.empty());  // no surface, nothing painted

  Surface surface(100, 100);
  block->paint(surface.get(), 100, 50, 0, 7);
  ASSERT_EQ(journal.painted.size(), 3u);
  // Mirroring changes positions only; the items are still painted in the order they were added.
  EXPECT_EQ(journal.painted[0].name, "first");
  EXPECT_EQ(painted("first")->x, 120);  // ends at the line's right end, 130
  EXPECT_EQ(painted("second")->x, 100);
  // Mirrored within its own width of 5, not within the block's 30, so it stays at the left.
  EXPECT_EQ(painted("next line")->x, 100);
  EXPECT_EQ(painted("next line")->y, 74);
  for (const Painted& p : journal.painted) {
    EXPECT_EQ(p.alignment, 7);
    EXPECT_EQ(p.surface, surface.get());
  }
}

TEST_F(BlockFixture, SurfaceAlignmentPlacesTheBoxAndItsLines) {
  add("long", {100}, 0, 10, 8, 12);
  add("short", {60}, 1, 10, 8, 12);
  ASSERT_FALSE(block->layout(0, 0, 0));
  Surface surface(200, 200);
  // The alignment says which point of the box lies at (100, 100). For 5 that is the centre: x 100
  // - 50, y 100 - 11. For 9 it is the right edge, with x 100 as the last column: 100 - 100 + 1 =
  // 1. For 1 the last row is at y 100: 100 - 22 + 1 = 79.
  struct Case {
    int32_t alignment;
    int32_t longX, shortX, top;
  };
  // The box is 100 x 22; drawn at (100, 100).
  const Case cases[] = {
      {7, 100, 100, 100},  // lines keep their own positions
      {5, 50, 70, 89},     // each line centred in the box
      {9, 1, 41, 100},     // right-aligned: box from 1 to 100
      {1, 100, 100, 79},   // left-aligned anyway
  };
  for (const Case& c : cases) {
    // Without this, the search by name would find the first case's entries again.
    journal.painted.clear();
    block->paint(surface.get(), 100, 100, 0, c.alignment);
    ASSERT_EQ(journal.painted.size(), 2u);
    EXPECT_EQ(painted("long")->x, c.longX) << c.alignment;
    // The short line has 40 units free in the box: 20 go before it when centred, all 40 when
    // right-aligned.
    EXPECT_EQ(painted("short")->x, c.shortX) << c.alignment;
    EXPECT_EQ(painted("long")->y, c.top) << c.alignment;
    EXPECT_EQ(painted("short")->y, c.top + 12) << c.alignment;
  }
}

TEST_F(BlockFixture, BackgroundBoxSpansTheMarginsAndContentStartsInside) {
  BlockAttributes attributes;
  for (int32_t& m : attributes.margin) m = 5;
  attributes.bgColor = 0xFF0000;
  block->setAttributes(attributes);
  add("content", {100}, 0, 20, 16, 24, 0x0000FF);
  ASSERT_FALSE(block->layout(0, 0, 0));
  ASSERT_EQ(block->getWidth(), 110);
  ASSERT_EQ(block->getHeight(), 30);
  Surface surface(200, 100);
  block->paint(surface.get(), 10, 20, 0, 7);
  // The box covers x 10 to 119 and y 20 to 49, the content x 15 to 114 and y 25 to 44. The probes
  // sit on both sides of these borders.
  EXPECT_EQ(surface.rgb(10, 20), 0xFF0000u);
  EXPECT_EQ(surface.rgb(119, 49), 0xFF0000u);
  EXPECT_EQ(surface.rgb(14, 24), 0xFF0000u);
  EXPECT_EQ(surface.rgb(15, 25), 0x0000FFu);
  EXPECT_EQ(surface.rgb(114, 44), 0x0000FFu);
  EXPECT_EQ(surface.rgb(115, 45), 0xFF0000u);
  EXPECT_EQ(surface.rgb(120, 35), 0xFFFFFFu);
  EXPECT_EQ(surface.rgb(60, 50), 0xFFFFFFu);
  EXPECT_EQ(surface.rgb(9, 35), 0xFFFFFFu);
}

TEST_F(BlockFixture, EdgeColourAloneDrawsTheBox) {
  struct Case {
    uint32_t bg, edge;
    uint32_t corner, inside;
  };
  // 0xFF000000 and 0xFFFFFFFF both stand for no colour here, so a box appears only if the fill or
  // the edge is something else.
  const Case cases[] = {
      {0xFF000000u, 0x00FF00u, 0x00FF00u, 0xFFFFFFu},    // an edge without a fill
      {0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFu, 0xFFFFFFu},  // neither: no box
      {0xFF000000u, 0xFF000000u, 0xFFFFFFu, 0xFFFFFFu},
      {0xFF0000u, 0xFFFFFFFFu, 0xFF0000u, 0xFF0000u},    // the fill is the edge
  };
  for (const Case& c : cases) {
    BlockAttributes attributes;
    attributes.bgColor = c.bg;
    attributes.edgeColor = c.edge;
    // The block has no items, so the fixed size alone gives the box, which covers (10, 10) to (49,
    // 39) when painted.
    attributes.width = 40;
    attributes.height = 30;
    block->setAttributes(attributes);
    ASSERT_FALSE(block->layout(0, 0, 0));
    Surface surface(100, 100);
    block->paint(surface.get(), 10, 10, 0, 7);
    EXPECT_EQ(surface.rgb(10, 10), c.corner) << std::hex << c.bg << " " << c.edge;
    EXPECT_EQ(surface.rgb(49, 39), c.corner) << std::hex << c.bg << " " << c.edge;
    EXPECT_EQ(surface.rgb(30, 25), c.inside) << std::hex << c.bg << " " << c.edge;
    EXPECT_EQ(surface.rgb(50, 40), 0xFFFFFFu);
  }
}

TEST_F(BlockFixture, RotatedBlockDrawsThroughATurnedSubArea) {
  BlockAttributes attributes;
  attributes.angle = 90;
  block->setAttributes(attributes);
  add("content", {100}, 0, 20, 16, 24, 0x0000FF);
  ASSERT_FALSE(block->layout(0, 0, 0));
  ASSERT_EQ(block->getWidth(), 20);
  ASSERT_EQ(block->getHeight(), 100);
  Surface surface(200, 200);
  // Centred on (100, 100): the turned box covers x 90..109, y 50..149.
  block->paint(surface.get(), 100, 100, 0, 5);
  ASSERT_EQ(journal.painted.size(), 1u);
  EXPECT_NE(journal.painted[0].surface, surface.get());
  // The sub-area is 10 larger than the box on each axis, which leaves 5 on every side of the
  // content.
  EXPECT_EQ(journal.painted[0].x, 5);
  EXPECT_EQ(journal.painted[0].y, 5);
  EXPECT_EQ(surface.rgb(100, 100), 0x0000FFu);
  // The probes stay two to four pixels away from the expected edges, so the exact edge pixels of
  // the turn are not pinned down.
  EXPECT_EQ(surface.rgb(92, 53), 0x0000FFu);
  EXPECT_EQ(surface.rgb(107, 146), 0x0000FFu);
  EXPECT_EQ(surface.rgb(87, 100), 0xFFFFFFu);
  EXPECT_EQ(surface.rgb(112, 100), 0xFFFFFFu);
  EXPECT_EQ(surface.rgb(100, 46), 0xFFFFFFu);
  EXPECT_EQ(surface.rgb(100, 153), 0xFFFFFFu);
}

TEST_F(BlockFixture, OversizedRotatedBlockPaintsNothing) {
  add("content", {1}, 0, 1, 1, 1);
  // The sub-area is the box plus 10 on each axis, at most 8192 a side and
  // 2^24 pixels.
  const struct {
    // 8182 + 10 is exactly 8192 and still paints; 8183 is one too many. 4086 + 10 is 4096, whose
    // square is exactly 2^24, while 4097 squared exceeds it. INT32_MAX + 10 does not even fit into
    // 32 bits.
    int32_t w, h;
    bool paints;
  } cases[] = {{8182, 10, true},    {8183, 10, false},   {10, 8183, false},
               {200, 100, true},    {INT32_MAX, 10, false}, {4086, 4086, true},
               {4087, 4086, false}};
  for (const auto& c : cases) {
    BlockAttributes attributes;
    attributes.angle = 30;
    attributes.width = c.w;
    attributes.height = c.h;
    block->setAttributes(attributes);
    // The size limit applies to painting alone; layout succeeds and keeps the full box size.
    ASSERT_FALSE(block->layout(0, 0, 0));
    ASSERT_EQ(block->boxWidth, c.w);
    Surface surface(50, 50);
    journal.painted.clear();
    block->paint(surface.get(), 0, 0, 0, 7);
    EXPECT_EQ(journal.painted.size(), c.paints ? 1u : 0u) << c.w << " x " << c.h;
  }
}

// --- locking and ownership -------------------------------------------------------

TEST(TextBlocks, TopLevelBlockLocksLayoutAndDestruction) {
  Journal journal;
  auto* top = new TTFBlocks(nullptr, true);
  auto* nested = new TTFBlocks(nullptr, false);
  nested->addItem(new FakeText(journal, "inner", {10}, 10, 8, 12), 0);
  // From here on top owns nested, so the test deletes only top.
  top->addItem(nested, 0);
  top->addItem(new FakeText(journal, "outer", {10}, 10, 8, 12), 0);
  EXPECT_FALSE(top->layout(0, 0, 0));
  EXPECT_EQ(top->getWidth(), 20);
  delete top;
  EXPECT_EQ(journal.destroyed, (std::vector<std::string>{"inner", "outer"}));
  // Two layouts and two destructions. A count of 1 in each shows that the nested block adds no
  // holder to the one taken by top.
  ASSERT_EQ(journal.lockHolders.size(), 4u);
  for (const int32_t holders : journal.lockHolders) EXPECT_EQ(holders, 1);
  EXPECT_EQ(textMutex.holders(), 0);

  // A nested block on its own takes no lock.
  journal.lockHolders.clear();
  TTFBlocks alone(nullptr, false);
  alone.addItem(new FakeText(journal, "x", {10}, 10, 8, 12), 0);
  EXPECT_FALSE(alone.layout(0, 0, 0));
  // alone is still alive, so the only entry is the one from layout.
  ASSERT_EQ(journal.lockHolders.size(), 1u);
  EXPECT_EQ(journal.lockHolders[0], 0);
}

TEST(TextBlocks, EmptyBlockMeasuresItsFixedSize) {
  TTFBlocks block(nullptr, false);
  // False means that nothing was cut, which holds for a block without items.
  EXPECT_FALSE(block.layout(0, 0, 0));
  EXPECT_EQ(block.getWidth(), 0);
  EXPECT_EQ(block.getHeight(), 0);
  EXPECT_EQ(block.remainder(), nullptr);
  BlockAttributes attributes;
  attributes.width = 30;
  attributes.height = 12;
  block.setAttributes(attributes);
  EXPECT_FALSE(block.layout(0, 0, 0));
  EXPECT_EQ(block.getWidth(), 30);
  EXPECT_EQ(block.getHeight(), 12);
  // A fixed height also stands in as the line height when there are no lines.
  EXPECT_EQ(block.getLineHeight(), 12);
}

TEST(TextBlocks, HugeMetricsDoNotOverflow) {
  Journal journal;
  TTFBlocks block(nullptr, false);
  BlockAttributes attributes;
  attributes.lineSpacing = 1e300;
  attributes.halign = 3;
  for (int32_t& m : attributes.margin) m = INT32_MAX;
  block.setAttributes(attributes);
  for (const char* name : {"a", "b", "c"})
    block.addItem(new FakeText(journal, name, {INT32_MAX}, INT32_MAX, INT32_MAX, INT32_MAX), 0);
  block.addItem(new FakeText(journal, "d", {INT32_MAX}, INT32_MAX, 0, INT32_MAX), 1);
  EXPECT_FALSE(block.layout(0, 0, 0));
  // The three widths on the first line add up to far more than an int32_t holds; the measure stops
  // at the maximum and does not wrap round.
  EXPECT_EQ(block.getWidth(), INT32_MAX);
  EXPECT_EQ(block.getHeight(), INT32_MAX);
  Surface surface(10, 10);
  for (const int32_t alignment : {1, 3, 5, 9})
    block.paint(surface.get(), INT32_MAX, INT32_MIN, 0, alignment);
  // Four items painted for each of four alignments. The positions may be extreme, but no item is
  // skipped.
  EXPECT_EQ(journal.painted.size(), 16u);

  // Margins far below zero, no spacing to speak of, and a turn.
  for (int32_t& m : attributes.margin) m = INT32_MIN;
  attributes.lineSpacing = std::numeric_limits<double>::quiet_NaN();
  attributes.angle = 45;
  block.setAttributes(attributes);
  EXPECT_FALSE(block.layout(0, 0, 0));
  journal.painted.clear();
  block.paint(surface.get(), 0, 0, 0, 3);  // no sub-area of such a size: nothing
  EXPECT_TRUE(journal.painted.empty());
  attributes.angle = 0;
  block.setAttributes(attributes);
  EXPECT_FALSE(block.layout(0, 0, 0));
  // INT32_MAX plus two margins of INT32_MIN is -2147483649, one below the range, so the width is
  // held at INT32_MIN.
  EXPECT_EQ(block.getWidth(), INT32_MIN);
  block.paint(surface.get(), 0, 0, 0, 3);
  // Without a turn no sub-area is needed, so the items are painted even though the box has a
  // negative width.
  EXPECT_EQ(journal.painted.size(), 4u);
}

}  // namespace
}  // namespace zd
