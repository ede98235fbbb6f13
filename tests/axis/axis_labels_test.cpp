/*
 * Exercises the tick map of an axis and the labels that come out of it. Ticks and explicit labels
 * are stored under an axis position, a label step adds flags to the stored entries, and a label
 * table is built from those that are visible and in range. The calls of a test work on the same
 * map, so a later call at a position replaces or removes what an earlier one left. Flags appear as
 * sums: 16 goes with fixed texts, 1 with minor ticks, 2 with a missing mark, 4 with a hidden
 * label.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "axis/axis_impl.h"
#include "chart/gfml_table.h"
#include "chart/text_box.h"
#include "chart/value_formatter.h"
#include "core/chart_time.h"
#include "draw/draw_area.h"
#include "axis/axis_fixture.h"

namespace zd {
namespace {

// Stands for a minor offset that is not given and is no ordinary number. Taken literally,
// -2147483647 is a multiple of the step in the INT32_MAX row further down and would put a minor
// tick (5) at entry 0, where 6 is expected.
constexpr int32_t kUnsetOffset = static_cast<int32_t>(0x80000001u);

class AxisLabelsTest : public test::AxisFixture {
 protected:

  // A missing cell and a null text both become a printable value, since building a std::string
  // from a null pointer is undefined.
  std::string textAt(GFMLTable* t, int32_t col, int32_t row) {
    TextBox* cell = t->getCell(col, row);
    const char* s = cell ? cell->getText() : nullptr;
    return s ? s : "<none>";
  }

};

// --- tick map entry rules -------------------------------------------------------

TEST_F(AxisLabelsTest, AddTickStoresRemovesAndMakesMinorTicks) {
  TickEntry* plain = axis_->addTick(TickEntry::kScaleMade, 3.0, 4.5);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->labelValue, 4.5);
  EXPECT_EQ(plain->flags, TickEntry::kScaleMade);
  EXPECT_TRUE(plain->text.empty());
  EXPECT_EQ(plain->tickLevel, 0);

  // The value -1.7e308 asks for a minor tick and is not kept as a number: kMinor joins the given
  // flags and the label value becomes MissingValue.
  TickEntry* minor = axis_->addTick(TickEntry::kScaleMade, 5.0, -1.7e308);
  ASSERT_NE(minor, nullptr);
  EXPECT_EQ(minor->labelValue, MissingValue);
  EXPECT_EQ(minor->flags, TickEntry::kScaleMade | TickEntry::kMinor);

  // Adding without a label value removes the entry at that position, so plain must not be read
  // after this call.
  EXPECT_EQ(axis_->addTick(0, 3.0, MissingValue), nullptr);
  EXPECT_EQ(axis_->findTick(3.0), nullptr);
  EXPECT_NE(axis_->findTick(5.0), nullptr);

  // NaN is neither a usable key nor a label value.
  EXPECT_EQ(axis_->addTick(0, std::nan(""), 1.0), nullptr);
  EXPECT_EQ(axis_->addTick(0, 5.0, std::nan("")), nullptr);
  EXPECT_TRUE(axis_->ticks().empty());
}

// Storing over an existing entry writes into it, so pointers to it stay valid, while value, text,
// flags, level and cached box all follow the new entry. An entry is dropped when it has no value,
// no text and kNoTickMark; with a mark left to draw it stays, as the last row shows.
TEST_F(AxisLabelsTest, SetTickEntryReplacesOrRemoves) {
  struct Case {
    const char* name;
    bool existing;
    double labelValue;
    const char* text;
    int32_t flags;
    bool stored;
  };
  const Case cases[] = {
      {"insert plain", false, 2.0, "", 0, true},
      {"insert text", false, MissingValue, "t", TickEntry::kNoTickMark, true},
      {"insert hidden mark without label is dropped", false, MissingValue, "",
       TickEntry::kNoTickMark, false},
      {"replace with value", true, 7.0, "", TickEntry::kMinor, true},
      {"replace with text", true, MissingValue, "new", 16, true},
      {"remove existing", true, MissingValue, "", TickEntry::kNoTickMark | 16, false},
      {"no label but a mark stays", true, MissingValue, "", TickEntry::kMinor, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    axis_->clearTicks();
    TickEntry* before = nullptr;
    if (c.existing) {
      before = axis_->addTick(TickEntry::kScaleMade, 1.0, 9.0);
      before->tickLevel = 5;
      before->text = "old";
      before->labelBox = std::make_unique<TextBoxImpl2>(drawArea_);
    }
    TickEntry e;
    e.labelValue = c.labelValue;
    e.text = c.text;
    e.flags = c.flags;
    e.tickLevel = 3;
    TickEntry* got = axis_->setTickEntry(1.0, std::move(e));
    if (!c.stored) {
      EXPECT_EQ(got, nullptr);
      EXPECT_EQ(axis_->findTick(1.0), nullptr);
      continue;
    }
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got, axis_->findTick(1.0));
    if (before) {
      EXPECT_EQ(got, before);
    }
    EXPECT_EQ(got->labelValue, c.labelValue);
    EXPECT_EQ(got->text, c.text);
    EXPECT_EQ(got->flags, c.flags);
    EXPECT_EQ(got->tickLevel, 3);
    EXPECT_EQ(got->labelBox, nullptr);
    EXPECT_EQ(axis_->ticks().size(), 1u);
  }
}

// Positions match without tolerance. NaN needs care of its own: in a map ordered by less-than it
// counts as equivalent to every key, so an unguarded erase could take a real entry.
TEST_F(AxisLabelsTest, RemoveTickMatchesExactly) {
  axis_->addTick(0, 1.0, 1.0);
  axis_->addTick(0, 2.0, 2.0);
  axis_->removeTick(1.0000000001);
  axis_->removeTick(std::nan(""));
  EXPECT_EQ(axis_->ticks().size(), 2u);
  axis_->removeTick(1.0);
  EXPECT_EQ(axis_->findTick(1.0), nullptr);
  ASSERT_NE(axis_->findTick(2.0), nullptr);
}

// --- explicit labels ----------------------------------------------------------

TEST_F(AxisLabelsTest, AddLabelReadsMarkers) {
  struct Case {
    const char* text;
    bool stored;
    int32_t flags;
    const char* shown;
  };
  // Markers are read from the front: - makes a minor tick, ~ drops the mark, ~~ also hides the
  // label, and ~ after - hides the label but keeps the mark. A backslash disappears only before -
  // or ~. So -\~tilde gives 16 + 1 = 17 and the text ~tilde.
  const Case cases[] = {
      {"plain", true, 16, "plain"},
      {"-minor", true, 16 | 1, "minor"},
      {"~nomark", true, 16 | 2, "nomark"},
      {"~~hidden", true, 16 | 2 | 4, "hidden"},
      {"-~hidden", true, 16 | 1 | 4, "hidden"},
      {"-\\~tilde", true, 16 | 1, "~tilde"},
      {"~\\x", true, 16 | 2, "\\x"},
      {"-", true, 16 | 1, ""},
      {"\\-dash", true, 16, "-dash"},
      {"\\~wave", true, 16, "~wave"},
      {"\\other", true, 16, "\\other"},
      {"a-b", true, 16, "a-b"},
      // No mark, no text and no value: nothing to keep.
      {"~", false, 0, ""},
      {"~~", false, 0, ""},
      {"", false, 0, ""},
      {nullptr, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    axis_->clearTicks();
    // With a label already in place, the rows that store nothing also prove that the old entry is
    // removed.
    axis_->addLabel(0.5, "previous");
    axis_->addLabel(0.5, c.text);
    TickEntry* e = axis_->findTick(0.5);
    if (!c.stored) {
      EXPECT_EQ(e, nullptr);
      continue;
    }
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->flags, c.flags);
    EXPECT_EQ(e->text, c.shown);
    EXPECT_EQ(e->labelValue, MissingValue);
  }
}

TEST_F(AxisLabelsTest, AddLabelTwiceKeepsOneEntryWithTheSecondText) {
  axis_->addLabel(2.5, "first");
  TickEntry* e = axis_->findTick(2.5);
  ASSERT_NE(e, nullptr);
  e->labelBox = std::make_unique<TextBoxImpl2>(drawArea_);
  axis_->addLabel(2.5, "second");
  EXPECT_EQ(axis_->findTick(2.5), e);
  EXPECT_EQ(e->text, "second");
  EXPECT_EQ(e->labelBox, nullptr);
  EXPECT_EQ(axis_->ticks().size(), 1u);
  axis_->addLabel(2.5, "");
  EXPECT_TRUE(axis_->ticks().empty());
  axis_->addLabel(2.5, nullptr);  // nothing to remove
  EXPECT_TRUE(axis_->ticks().empty());
}

// Texts land on positions 0, 1, 2 and so on, and the scale runs from 0 to the count less one, here
// 4. Entries beyond it are not cleared, so the label at 10 survives. The returned box belongs to
// the axis.
TEST_F(AxisLabelsTest, SetLabelsMakesALabelScale) {
  axis_->addLabel(10.0, "kept");
  const char* texts[] = {"a", "-b", "~c", "~~d", "\\-e"};
  TextBox* box = axis_->setLabels(StringArray(5, texts));
  EXPECT_EQ(box, static_cast<TextBox*>(&axis_->painter().labelPrototype));
  EXPECT_EQ(axis_->getScaleMode(), AxisImpl::kScaleMinMax);
  EXPECT_EQ(axis_->getMinValue(), 0.0);
  EXPECT_EQ(axis_->getMaxValue(), 4.0);

  struct Expect {
    double at;
    int32_t flags;
    const char* text;
  };
  const Expect expect[] = {
      {0, 16, "a"}, {1, 17, "b"}, {2, 18, "c"}, {3, 22, "d"}, {4, 16, "-e"}, {10, 16, "kept"},
  };
  ASSERT_EQ(axis_->ticks().size(), 6u);
  for (const Expect& x : expect) {
    SCOPED_TRACE(x.at);
    TickEntry* e = axis_->findTick(x.at);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->flags, x.flags);
    EXPECT_EQ(e->text, x.text);
  }
  // The alias is the same operation.
  const char* more[] = {"x", "y"};
  EXPECT_EQ(axis_->setLabelsAlias(StringArray(2, more)), box);
  EXPECT_EQ(axis_->findTick(1.0)->text, "y");
  EXPECT_EQ(axis_->getMaxValue(), 1.0);
}

// An empty array has to be caught before the scale is set, as the count less one would be -1. The
// prototype is still returned.
TEST_F(AxisLabelsTest, EmptyLabelArraysChangeNothing) {
  axis_->addLabel(3.0, "x");
  EXPECT_EQ(axis_->setLabels(StringArray()), &axis_->painter().labelPrototype);
  EXPECT_EQ(axis_->setLabels2(DoubleArray(), "{value}"), &axis_->painter().labelPrototype);
  EXPECT_EQ(axis_->getScaleMode(), AxisImpl::kScaleNotSet);
  EXPECT_EQ(axis_->ticks().size(), 1u);
}

// Array indexes are the positions. Index 1 holds MissingValue and removes the label already at
// 1.0, index 2 holds the minor tick value, so three entries remain although the maximum is 3.
// Numbers keep an empty text for later formatting.
TEST_F(AxisLabelsTest, SetLabels2WithoutFormatLeavesValuesToTheLabelRules) {
  const double values[] = {1.5, MissingValue, -1.7e308, 7.0};
  axis_->addLabel(1.0, "replaced by nothing");
  axis_->setLabels2(DoubleArray(4, values), nullptr);
  EXPECT_EQ(axis_->getMaxValue(), 3.0);
  ASSERT_EQ(axis_->ticks().size(), 3u);
  EXPECT_EQ(axis_->findTick(1.0), nullptr);

  TickEntry* first = axis_->findTick(0.0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->labelValue, 1.5);
  EXPECT_EQ(first->flags, 0);
  EXPECT_TRUE(first->text.empty());

  TickEntry* minor = axis_->findTick(2.0);
  ASSERT_NE(minor, nullptr);
  EXPECT_EQ(minor->labelValue, MissingValue);
  EXPECT_EQ(minor->flags, TickEntry::kMinor);

  EXPECT_EQ(axis_->findTick(3.0)->labelValue, 7.0);
}

// With a format the text is made at once and the entry gets flag 16. Markers count in the format,
// not in the formatted number: {value} with -3 shows -3 as a major label, while -{value} with 4
// shows 4 as a minor one.
TEST_F(AxisLabelsTest, SetLabels2WithFormatFixesTheTexts) {
  struct Case {
    const char* format;
    double value;
    int32_t flags;
    const char* text;
  };
  const Case cases[] = {
      {"{value|2}", 1.5, 16, "1.50"},
      {"<{value}>", 3.0, 16, "<3>"},
      // A negative number keeps its sign and is no minor tick.
      {"{value}", -3.0, 16, "-3"},
      {"-{value}", 4.0, 16 | 1, "4"},
      {"~~{value}", 4.0, 16 | 2 | 4, "4"},
      {"{value}", -1.7e308, 16 | 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    axis_->clearTicks();
    const double values[] = {c.value};
    axis_->setLabels2(DoubleArray(1, values), c.format);
    TickEntry* e = axis_->findTick(0.0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->flags, c.flags);
    EXPECT_EQ(e->text, c.text);
    // The entry keeps the value it shows.
    EXPECT_EQ(e->labelValue, c.value == -1.7e308 ? MissingValue : c.value);
  }
}

TEST_F(AxisLabelsTest, FixedTextsOfSetLabels2AreNotRelabelled) {
  const double values[] = {1.0, 2.0};
  axis_->setLabels2(DoubleArray(2, values), "n{value}");
  axis_->setLabelFormat("{value|3}");
  // The texts are already fixed, so this pass must skip them; otherwise 1.0 would turn into 1.000.
  axis_->multiFormatLabel();
  EXPECT_EQ(axis_->findTick(0.0)->text, "n1");
  EXPECT_EQ(axis_->findTick(1.0)->text, "n2");
}

// Null means that no entry sits at the position, while an entry without a text answers with an
// empty string.
TEST_F(AxisLabelsTest, GetLabelMatchesExactly) {
  axis_->addLabel(2.5, "two and a half");
  axis_->addTick(0, 4.0, 4.0);
  ASSERT_NE(axis_->getLabel(2.5), nullptr);
  EXPECT_STREQ(axis_->getLabel(2.5), "two and a half");
  EXPECT_EQ(axis_->getLabel(2.5000000001), nullptr);
  EXPECT_EQ(axis_->getLabel(3.0), nullptr);
  EXPECT_STREQ(axis_->getLabel(4.0), "");
}

// --- label step -----------------------------------------------------------------

TEST_F(AxisLabelsTest, SetLabelStepThinsTheEntriesPresent) {
  struct Case {
    int32_t majorStep, minorStep, majorOffset, minorOffset;
    // Added flags per entry: 0 label position, 5 minor tick, 6 hidden.
    int32_t added[6];
  };
  // Entries count by their order in the map, not by their position. In the row {3, 2, 0, 1} the
  // major step takes entries 0 and 3, the minor step hits 1, 3 and 5, and 3 is already taken; so 1
  // and 5 become minor and 2 and 4 are hidden. A minor step of 0 gives no minor ticks, as the row
  // {3, 0, 1} shows.
  const Case cases[] = {
      {3, 1, 0, kUnsetOffset, {0, 5, 5, 0, 5, 5}},
      {3, 0, 1, kUnsetOffset, {6, 0, 6, 6, 0, 6}},
      {3, 2, 0, 1, {0, 5, 6, 0, 6, 5}},
      {3, 2, 0, -5, {0, 6, 5, 0, 5, 6}},
      // A negative major offset counts from the end of the step.
      {3, 1, -1, kUnsetOffset, {5, 5, 0, 5, 5, 0}},
      {2, 2, 1, kUnsetOffset, {6, 0, 6, 0, 6, 0}},
      {4, 3, 0, 7, {0, 5, 6, 6, 0, 6}},
      // Steps below 1 count as 1: everything is a label position.
      {0, 0, 0, kUnsetOffset, {0, 0, 0, 0, 0, 0}},
      {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, {0, 0, 0, 0, 0, 0}},
      {INT32_MAX, INT32_MAX, 1, kUnsetOffset, {6, 0, 6, 6, 6, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.majorStep << "," << c.minorStep << "," << c.majorOffset
                                    << "," << c.minorOffset);
    axis_->clearTicks();
    // Out of range and minor entries count as well.
    axis_->addLabel(-50.0, "-out");
    for (int i = 1; i < 6; ++i) axis_->addLabel(i, "x");
    axis_->setLabelStep(c.majorStep, c.minorStep, c.majorOffset, c.minorOffset);
    int i = 0;
    for (auto& [v, e] : axis_->ticks()) {
      // The entry at -50 was added with a leading -, so it starts at 17; hidden as well, it ends
      // at 17 | 6 = 23.
      const int32_t base = v < 0 ? 17 : 16;
      EXPECT_EQ(e.flags, base | c.added[i]) << "entry " << i;
      ++i;
    }
  }
}

// The step works once on the entries present and is not remembered for those added afterwards.
TEST_F(AxisLabelsTest, SetLabelStepLeavesLaterEntriesAlone) {
  for (int i = 0; i < 4; ++i) axis_->addLabel(i, "x");
  axis_->setLabelStep(2, 0, 0, kUnsetOffset);
  axis_->addLabel(1.5, "later");
  EXPECT_EQ(axis_->findTick(1.5)->flags, 16);
  EXPECT_EQ(axis_->findTick(1.0)->flags, 16 | 6);
  // Flags are only ever added.
  axis_->setLabelStep(1, 0, 0, kUnsetOffset);
  EXPECT_EQ(axis_->findTick(1.0)->flags, 16 | 6);
}

// --- label table ------------------------------------------------------------------

TEST_F(AxisLabelsTest, LabelTableFollowsTheAxisDirection) {
  struct Case {
    const char* name;
    int32_t side;
    bool reversed;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {"vertical", 4, false, "two", "zero"},
      {"vertical reversed", 6, true, "zero", "two"},
      {"horizontal", 2, false, "zero", "two"},
      {"horizontal reversed", 8, true, "two", "zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    axis_->destroy();
    axis_ = dynamic_cast<AxisImpl*>(createAxis(nullptr, drawArea_, &formatter_));
    axis_->setAxisSide(c.side);
    axis_->setReverse(c.reversed);
    const char* texts[] = {"zero", "one", "two"};
    axis_->setLabels(StringArray(3, texts));
    GFMLTable* t = axis_->makeLabelTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(axis_->getLabelTable(), t);
    EXPECT_EQ(axis_->getIndent(), 1);
    const bool vertical = c.side == 4 || c.side == 6;
    EXPECT_EQ(t->getColCount(), vertical ? 1 : 3);
    EXPECT_EQ(t->getRowCount(), vertical ? 3 : 1);
    auto cell = [&](int32_t place) { return vertical ? textAt(t, 0, place) : textAt(t, place, 0); };
    auto style = [&](int32_t place) -> std::string {
      TextBox* s = vertical ? t->getRowStyle(place) : t->getColStyle(place);
      return s && s->getText() ? s->getText() : "<none>";
    };
    EXPECT_EQ(cell(0), c.first);
    EXPECT_EQ(cell(1), "one");
    EXPECT_EQ(cell(2), c.last);
    // A style text is *! followed by the label's axis position, not its place in the table. An
    // unreversed vertical axis has its highest value in the top row, so place 0 shows two and
    // carries *!2.
    const std::string firstValue = std::strcmp(c.first, "zero") == 0 ? "*!0" : "*!2";
    EXPECT_EQ(style(0), firstValue);
    EXPECT_EQ(style(1), "*!1");
    TextBox* head = vertical ? t->getColStyle(0) : t->getRowStyle(0);
    ASSERT_NE(head, nullptr);
    EXPECT_STREQ(head->getText(), "*!0");
  }
}

// Position 1 is hidden, position 2 has a mark but no text, and 50 lies beyond the scale of 0 to 3.
// That leaves a and d, and column 1 carries position 3.
TEST_F(AxisLabelsTest, LabelTableLeavesOutHiddenAndEmptyLabels) {
  axis_->setAxisSide(2);
  const char* texts[] = {"a", "~~hidden", "-", "d"};
  axis_->setLabels(StringArray(4, texts));
  axis_->addLabel(50.0, "out of range");
  GFMLTable* t = axis_->makeLabelTable();
  ASSERT_EQ(t->getColCount(), 2);
  EXPECT_EQ(textAt(t, 0, 0), "a");
  EXPECT_EQ(textAt(t, 1, 0), "d");
  EXPECT_STREQ(t->getColStyle(1)->getText(), "*!3");
}

// These ticks have values but no texts, so building the table has to format them first. The text
// shows the label value, not the position, and the decimals are shared, hence 0.0 beside 0.5.
TEST_F(AxisLabelsTest, LabelTableLabelsScaleTicksFirst) {
  axis_->setAxisSide(2);
  axis_->setMinMax(0, 2);
  for (int i = 0; i <= 2; ++i) axis_->addTick(TickEntry::kScaleMade, i, i * 0.5);
  GFMLTable* t = axis_->makeLabelTable();
  ASSERT_EQ(t->getColCount(), 3);
  EXPECT_EQ(textAt(t, 0, 0), "0.0");
  EXPECT_EQ(textAt(t, 1, 0), "0.5");
  EXPECT_EQ(textAt(t, 2, 0), "1.0");
}

TEST_F(AxisLabelsTest, LabelTableValueTextsGiveChartTimesBackExactly) {
  axis_->setAxisSide(2);
  const double times[] = {
      chartTime(2024, 5, 17, 13, 45, 10) + 0.123456789,
      chartTime(1999, 12, 31, 23, 59, 59) + 0.999999,
      chartTime(2200, 1, 1, 0, 0, 0) - 1e-4,
  };
  axis_->setMinMax(times[1], times[2]);
  for (double v : times) axis_->addLabel(v, "t");
  GFMLTable* t = axis_->makeLabelTable();
  ASSERT_EQ(t->getColCount(), 3);
  std::vector<double> back;
  for (int32_t c = 0; c < 3; ++c) {
    const char* s = t->getColStyle(c)->getText();
    ASSERT_EQ(std::strncmp(s, "*!", 2), 0);
    // strtod skips leading blanks, so padding would slip through the comparison of values.
    EXPECT_EQ(s[2] == ' ', false) << "padded: " << s;
    back.push_back(std::strtod(s + 2, nullptr));
  }
  // Columns run by ascending position and not in the order of adding, so 1999 precedes 2024.
  // Equality is exact: the style text needs enough digits to read back the same double, up to 17
  // significant ones.
  EXPECT_EQ(back[0], times[1]);
  EXPECT_EQ(back[1], times[0]);
  EXPECT_EQ(back[2], times[2]);
}

TEST_F(AxisLabelsTest, LabelTableIsRebuilt) {
  const char* texts[] = {"a", "b"};
  axis_->setLabels(StringArray(2, texts));
  GFMLTable* first = axis_->makeLabelTable();
  ASSERT_NE(first, nullptr);
  axis_->addLabel(1.0, "c");
  GFMLTable* second = axis_->makeLabelTable();
  EXPECT_EQ(axis_->getLabelTable(), second);
  EXPECT_EQ(axis_->getLabelTableAlias(), second);
  const bool vertical = axis_->isVertical();
  // Position 1 is the higher one, so it fills the top row of a vertical axis or the last column of
  // a horizontal one.
  EXPECT_EQ(vertical ? textAt(second, 0, 0) : textAt(second, 1, 0), "c");
}

// An axis without entries still yields a table. The product is tested because either count may be
// the zero one.
TEST_F(AxisLabelsTest, EmptyLabelTable) {
  GFMLTable* t = axis_->makeLabelTable();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getColCount() * t->getRowCount(), 0);
}

}  // namespace
}  // namespace zd
