// The GFML table: grid editing (spans, overlaps, inserted columns and rows),
// the style chain of its cells, column and row sizes measured from real text,
// and the boxes it paints.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "chart/gfml_table_impl.h"
#include "chart/text_box_impl2.h"
#include "draw/draw_area.h"
#include "draw/draw_area_records.h"
#include "draw/ttf_text.h"

namespace zd {
namespace {

using test::Area;
using test::Record;
using test::records;

// Tables come from createGFMLTable and must go back through destroyDrawObj, so the unique_ptr
// needs this deleter in place of plain delete.
struct TableDeleter {
  void operator()(GFMLTable* t) const { destroyDrawObj(t); }
};
using Table = std::unique_ptr<GFMLTable, TableDeleter>;

// The returned pointer owns the table. The tests declare the Area first, so the table, destroyed
// in reverse order, goes before the area it was created on.
Table makeTable(DrawArea* d, int32_t columns, int32_t rows) {
  return Table(createGFMLTable(d, columns, rows));
}

// Gives access to members that TextBox does not offer here, such as column, row and the fixed
// sizes. The result is null when the box is null or no Cell, so a test that is unsure asserts on
// it first.
Cell* cellOf(TextBox* box) { return dynamic_cast<Cell*>(box); }

// Gives a cell exactly the width (height) target at unlimited wrapping by
// widening its left (top) margin over what its own text measures.
void giveWidth(TextBox* cell, int32_t target) {
  cell->setSize(0, 0);  // a size left by an earlier layout would answer instead
  // The margins count towards the measured width, so they are cleared before the text alone is
  // measured.
  cell->setMargin2(0, 0, 0, 0);
  const int32_t text = cell->getWidth();
  // A fatal assertion returns from this helper only, and the calling test goes on. The two checks
  // keep the margin below from turning negative.
  ASSERT_GT(text, 0);
  ASSERT_LE(text, target);
  // With a target of 30 and a text that measures 6, the left margin becomes 24 and the cell
  // measures 30 again.
  cell->setMargin2(target - text, 0, 0, 0);
  ASSERT_EQ(cell->getWidth(), target);
}

void giveHeight(TextBox* cell, int32_t target) {
  cell->setSize(0, 0);
  cell->setMargin2(0, 0, 0, 0);
  const int32_t text = cell->getHeight();
  ASSERT_GT(text, 0);
  ASSERT_LE(text, target);
  // The third margin is the top one. This call also sets the left margin back to 0, so giveHeight
  // after giveWidth on the same cell would undo the width; giveSize exists for cells that need
  // both.
  cell->setMargin2(0, 0, target - text, 0);
  ASSERT_EQ(cell->getHeight(), target);
}

void giveSize(TextBox* cell, int32_t width, int32_t height) {
  cell->setSize(0, 0);
  cell->setMargin2(0, 0, 0, 0);
  // Both sizes are taken while all margins are 0, and both margins are then set in a single call,
  // because setMargin2 replaces all four at once.
  const int32_t w = cell->getWidth(), h = cell->getHeight();
  ASSERT_GT(w, 0);
  ASSERT_LE(w, width);
  ASSERT_LE(h, height);
  cell->setMargin2(width - w, 0, height - h, 0);
  ASSERT_EQ(cell->getWidth(), width);
  ASSERT_EQ(cell->getHeight(), height);
}

// --- creation and bad sizes ------------------------------------------------------------

TEST(GFMLTable, CreationClampsNegativeCountsAndRefusesHugeGrids) {
  Area a(100, 100);
  // A negative count becomes 0 on its own and leaves the other count alone. The limit is 1 << 20
  // places: 1024 x 1024 just fits, while 2048 x 1024 is refused and gives a 0 x 0 table. INT32_MAX
  // columns are refused even with 0 rows, where the product of the counts is 0 and would pass.
  struct Case {
    int32_t columns, rows, wantColumns, wantRows;
  } cases[] = {
      {3, 2, 3, 2},
      {-3, 5, 0, 5},
      {4, INT32_MIN, 4, 0},
      {1 << 10, 1 << 10, 1 << 10, 1 << 10},
      {(1 << 20) + 1, 1, 0, 0},
      {1 << 11, 1 << 10, 0, 0},
      {INT32_MAX, INT32_MAX, 0, 0},
      {INT32_MAX, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    Table t = makeTable(&*a, c.columns, c.rows);
    EXPECT_EQ(t->getColCount(), c.wantColumns);
    EXPECT_EQ(t->getRowCount(), c.wantRows);
  }
}

TEST(GFMLTable, GrowingPastThePlaceLimitIsRefusedAndChangesNothing) {
  Area a(100, 100);
  // This grid is exactly at the limit, so one more column (1048577 places) and one more row (twice
  // as many) both have to fail.
  Table t = makeTable(&*a, 1 << 20, 1);
  ASSERT_EQ(t->getColCount(), 1 << 20);
  // The cell stands to the right of the insertion point 0, so an insertion that moved cells before
  // it was refused would show up in its place and its column.
  TextBox* cell = t->setText(5, 0, "x");
  EXPECT_EQ(t->insertCol(0), nullptr);
  EXPECT_EQ(t->insertRow(0), nullptr);
  EXPECT_EQ(t->getColCount(), 1 << 20);
  EXPECT_EQ(t->getRowCount(), 1);
  EXPECT_EQ(t->getCell(5, 0), cell);
  EXPECT_EQ(cellOf(cell)->column, 5);
}

TEST(GFMLTable, NewTableIsEmptyAndPaintsNothing) {
  Area a(200, 200);
  Table t = makeTable(&*a, 3, 2);
  EXPECT_EQ(t->getWidth(), 0);
  EXPECT_EQ(t->getHeight(), 0);
  a.mark();
  t->paint(&*a);
  EXPECT_TRUE(records(a).empty());
  TextBox* cell = t->getCell(0, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_STREQ(cell->getText(), "");
  // The empty cell is made when its place is first asked for and then kept, so a second call
  // returns the same pointer.
  EXPECT_EQ(t->getCell(0, 0), cell);
}

TEST(GFMLTable, OutOfRangePlacesGiveNullAndZero) {
  Area a(100, 100);
  Table t = makeTable(&*a, 3, 2);
  // Every column and row gets a fixed size, so in range the answers are not 0.
  t->getStyle()->setSize(7, 9);
  // Asking for a style creates it. The table style's size fixes only columns and rows that have a
  // style of their own, so without these two loops the sizes would be 0 even in range, and the
  // zero checks below would prove nothing.
  for (int32_t c = 0; c < 3; ++c) ASSERT_NE(t->getColStyle(c), nullptr);
  for (int32_t r = 0; r < 2; ++r) ASSERT_NE(t->getRowStyle(r), nullptr);
  EXPECT_EQ(t->getColWidth(2), 7);
  EXPECT_EQ(t->getRowHeight(1), 9);

  // Column and row must be checked separately. In a grid stored row by row, column 3 of row 0
  // would have the index of column 0 in row 1, a valid place.
  const struct {
    int32_t col, row;
  } places[] = {{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}};
  for (const auto& p : places) {
    SCOPED_TRACE(std::to_string(p.col) + "," + std::to_string(p.row));
    EXPECT_EQ(t->getCell(p.col, p.row), nullptr);
    EXPECT_EQ(t->setText(p.col, p.row, "x"), nullptr);
    EXPECT_EQ(t->setCell(p.col, p.row, 1, 1, "x"), nullptr);
  }
  for (int32_t i : {-1, 3, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(t->getColStyle(i), nullptr);
    EXPECT_EQ(t->getColWidth(i), 0);
  }
  // The grid is 3 x 2, so index 2 is a good column but already one past the last row.
  for (int32_t i : {-1, 2, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(t->getRowStyle(i), nullptr);
    EXPECT_EQ(t->getRowHeight(i), 0);
  }
}

// --- setCell --------------------------------------------------------------------------

// The places of the grid that reference the cell, row by row (empty places
// get their empty cell on the way).
std::vector<std::pair<int, int>> placesOf(GFMLTable& t, TextBox* cell) {
  std::vector<std::pair<int, int>> out;
  // The rows form the outer loop, and vectors compare in order, so expected lists must run row by
  // row too: a 2 x 2 span at (1, 1) is {1, 1}, {2, 1}, {1, 2}, {2, 2}.
  for (int32_t r = 0; r < t.getRowCount(); ++r)
    for (int32_t c = 0; c < t.getColCount(); ++c)
      if (t.getCell(c, r) == cell) out.emplace_back(c, r);
  return out;
}

using Places = std::vector<std::pair<int, int>>;

TEST(GFMLTable, SetCellClampsTheSpanToTheGrid) {
  Area a(100, 100);
  // A span is cut to what is left of the grid: width 5 from column 1 of 3 becomes 2. Zero and
  // negative spans become 1. With INT32_MAX the sum of column and width would not fit an int32, so
  // the cut must not rest on that sum.
  const struct {
    int32_t col, row, width, height;
    Places want;
  } cases[] = {
      {1, 0, 5, 1, {{1, 0}, {2, 0}}},
      {0, 0, -4, 0, {{0, 0}}},
      {1, 1, INT32_MAX, INT32_MAX, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
      {2, 2, INT32_MIN, 2, {{2, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    Table t = makeTable(&*a, 3, 3);
    TextBox* cell = t->setCell(c.col, c.row, c.width, c.height, "x");
    ASSERT_NE(cell, nullptr);
    EXPECT_STREQ(cell->getText(), "x");
    EXPECT_EQ(placesOf(*t, cell), c.want);
    // Clamping changes the span but not the anchor, which stays at the place asked for.
    EXPECT_EQ(cellOf(cell)->column, c.col);
    EXPECT_EQ(cellOf(cell)->row, c.row);
  }
}

TEST(GFMLTable, OverlappingCellTakesEveryOldCellOffAllItsPlaces) {
  Area a(100, 100);
  {
    Table t = makeTable(&*a, 3, 3);
    TextBox* big = t->setCell(0, 0, 2, 2, "a");
    // The place (1, 1) belongs to the 2 x 2 span but is not its anchor, so a new cell is made. The
    // span then gives up its other three places as well, since a cell must cover a full rectangle
    // or nothing.
    TextBox* small = t->setCell(1, 1, 1, 1, "b");
    ASSERT_NE(small, big);
    for (auto [c, r] : Places{{0, 0}, {1, 0}, {0, 1}}) {
      TextBox* now = t->getCell(c, r);
      EXPECT_NE(now, big);
      EXPECT_STREQ(now->getText(), "");
    }
    EXPECT_EQ(t->getCell(1, 1), small);
    EXPECT_STREQ(big->getText(), "a");  // still owned by the table
  }
  {
    // A cell reaching into the rectangle from outside leaves it whole.
    Table t = makeTable(&*a, 3, 3);
    TextBox* tall = t->setCell(0, 0, 1, 3, "a");
    // The two cells share just (0, 1), yet the tall one also loses (0, 0) above and (0, 2) below.
    TextBox* wide = t->setCell(0, 1, 3, 1, "b");
    EXPECT_EQ(placesOf(*t, wide), (Places{{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_TRUE(placesOf(*t, tall).empty());
  }
  {
    // The cell anchored exactly there is reused and shrinks.
    Table t = makeTable(&*a, 3, 3);
    TextBox* big = t->setCell(0, 0, 2, 2, "a");
    TextBox* again = t->setCell(0, 0, 1, 1, "c");
    EXPECT_EQ(again, big);
    EXPECT_STREQ(again->getText(), "c");
    EXPECT_EQ(placesOf(*t, big), (Places{{0, 0}}));
    // A place inside a span is not an anchor: a new cell replaces the span.
    TextBox* span = t->setCell(1, 1, 2, 2, "d");
    // A null text is accepted and gives a cell with an empty text.
    TextBox* inner = t->setCell(2, 2, 1, 1, nullptr);
    EXPECT_NE(inner, span);
    EXPECT_STREQ(inner->getText(), "");
    EXPECT_TRUE(placesOf(*t, span).empty());
  }
}

TEST(GFMLTable, SetTextAndGetCellReachTheAnchorOfASpan) {
  Area a(100, 100);
  Table t = makeTable(&*a, 3, 2);
  TextBox* span = t->setCell(0, 0, 3, 2, "a");
  EXPECT_EQ(t->getCell(2, 1), span);
  // setText writes into whichever cell covers the place. setCell at the same place inside the span
  // would replace the span instead.
  EXPECT_EQ(t->setText(1, 1, "b"), span);
  EXPECT_STREQ(span->getText(), "b");
}

// --- inserting columns and rows ---------------------------------------------------------

TEST(GFMLTable, InsertColWidensSpansAcrossItAndMovesAnchorsOnce) {
  Area a(100, 100);
  Table t = makeTable(&*a, 3, 3);
  TextBox* across = t->setCell(0, 0, 3, 1, "a");  // columns 0 to 2
  TextBox* right = t->setCell(1, 1, 2, 1, "b");   // anchored at the insertion point
  TextBox* left = t->setText(0, 1, "c");
  TextBox* below = t->setCell(2, 2, 1, 1, "d");
  // Column 1 lies strictly inside the first span, which grows from three columns to four. The
  // second span starts exactly there, so it moves right whole and keeps its width.
  TextBox* style = t->insertCol(1);
  ASSERT_EQ(t->getColCount(), 4);
  EXPECT_EQ(style, t->getColStyle(1));
  EXPECT_EQ(placesOf(*t, across), (Places{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
  EXPECT_EQ(cellOf(across)->column, 0);
  EXPECT_EQ(placesOf(*t, right), (Places{{2, 1}, {3, 1}}));
  // This cell is referenced from two places but must move by one column. Shifting its anchor once
  // for each place would give 3 instead of 2.
  EXPECT_EQ(cellOf(right)->column, 2);
  EXPECT_EQ(placesOf(*t, left), (Places{{0, 1}}));
  EXPECT_EQ(placesOf(*t, below), (Places{{3, 2}}));
  EXPECT_EQ(cellOf(below)->column, 3);
  // Row 1 has no span across the new column, so the place there is a fresh empty cell and belongs
  // to neither neighbour.
  TextBox* fresh = t->getCell(1, 1);
  EXPECT_NE(fresh, left);
  EXPECT_NE(fresh, right);
}

TEST(GFMLTable, InsertRowWidensSpansAcrossItAndMovesAnchorsOnce) {
  Area a(100, 100);
  Table t = makeTable(&*a, 3, 3);
  TextBox* across = t->setCell(0, 0, 1, 3, "a");
  TextBox* below = t->setCell(1, 1, 1, 2, "b");
  TextBox* above = t->setText(1, 0, "c");
  // The same rules turned by 90 degrees: the span over rows 0 to 2 grows to four rows, the one
  // anchored at row 1 moves down to rows 2 and 3, and the cell in row 0 stays.
  TextBox* style = t->insertRow(1);
  ASSERT_EQ(t->getRowCount(), 4);
  EXPECT_EQ(style, t->getRowStyle(1));
  EXPECT_EQ(placesOf(*t, across), (Places{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
  EXPECT_EQ(placesOf(*t, below), (Places{{1, 2}, {1, 3}}));
  EXPECT_EQ(cellOf(below)->row, 2);
  EXPECT_EQ(placesOf(*t, above), (Places{{1, 0}}));
}

TEST(GFMLTable, InsertIndicesAreClampedAndAppendingLeavesCellsInPlace) {
  Area a(100, 100);
  // For a count of 2 the index is clamped to 0 to 2. Index 0 pushes the cell to 1, index 1 splits
  // its span, and index 2 appends behind it.
  const struct {
    int32_t index;
    int32_t wantColumn;  // (row) of the cell first at column (row) 0
    int32_t wantStyleAt;
  } cases[] = {{-5, 1, 0}, {INT32_MIN, 1, 0}, {1, 0, 1}, {2, 0, 2}, {INT32_MAX, 0, 2}};
  for (bool columns : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(columns ? "column " : "row ") + std::to_string(c.index));
      Table t = columns ? makeTable(&*a, 2, 1) : makeTable(&*a, 1, 2);
      TextBox* cell = columns ? t->setCell(0, 0, 2, 1, "a") : t->setCell(0, 0, 1, 2, "a");
      TextBox* style = columns ? t->insertCol(c.index) : t->insertRow(c.index);
      EXPECT_EQ(style, columns ? t->getColStyle(c.wantStyleAt) : t->getRowStyle(c.wantStyleAt));
      EXPECT_EQ(columns ? cellOf(cell)->column : cellOf(cell)->row, c.wantColumn);
      // Only an insertion strictly inside the span widens it.
      EXPECT_EQ(static_cast<int>(placesOf(*t, cell).size()), c.wantStyleAt == 1 ? 3 : 2);
    }
  }
  Table t = makeTable(&*a, 3, 2);
  // The span touches both the last column and the last row, so appending has to leave it as it is
  // and not stretch it over the new edge.
  TextBox* row0 = t->setCell(0, 0, 3, 2, "a");
  TextBox* lastCol = t->appendCol();
  EXPECT_EQ(t->getColCount(), 4);
  EXPECT_EQ(lastCol, t->getColStyle(3));
  TextBox* lastRow = t->appendRow();
  EXPECT_EQ(t->getRowCount(), 3);
  EXPECT_EQ(lastRow, t->getRowStyle(2));
  EXPECT_EQ(placesOf(*t, row0), (Places{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
}

TEST(GFMLTable, InsertingMovesExistingStylesWithTheirColumns) {
  Area a(100, 100);
  Table t = makeTable(&*a, 2, 2);
  // The styles are fetched before the insertions so that the same pointers can be looked for one
  // index further on.
  TextBox* col1 = t->getColStyle(1);
  TextBox* row0 = t->getRowStyle(0);
  TextBox* newCol = t->insertCol(0);
  TextBox* newRow = t->insertRow(0);
  EXPECT_EQ(t->getColStyle(2), col1);
  EXPECT_EQ(t->getRowStyle(1), row0);
  EXPECT_EQ(cellOf(col1)->column, 2);
  EXPECT_EQ(cellOf(row0)->row, 1);
  EXPECT_NE(newCol, col1);
  EXPECT_NE(newRow, row0);
  // A column style has row -1 and a row style has column -1. That is how a style differs from a
  // cell, whose column and row are both real places.
  EXPECT_EQ(cellOf(newCol)->row, -1);
  EXPECT_EQ(cellOf(newRow)->column, -1);
}

// --- styles -----------------------------------------------------------------------------

TEST(GFMLTable, CellTakesTheLaterMadeStyleFirstThenTheOtherThenTheTableStyle) {
  Area a(100, 100);
  // Precedence depends on which style was created first, and a style is created by the first call
  // that asks for it, so both orders are run.
  for (bool columnFirst : {true, false}) {
    SCOPED_TRACE(columnFirst);
    Table t = makeTable(&*a, 2, 2);
    TextBox* col = nullptr;
    TextBox* row = nullptr;
    if (columnFirst) {
      col = t->getColStyle(0);
      row = t->getRowStyle(0);
    } else {
      row = t->getRowStyle(0);
      col = t->getColStyle(0);
    }
    // Both styles set font and size, which makes them compete. If the column came first, the row
    // style is the later one and the cell reads 14; in the other order it reads 10.
    col->setFontStyle("bold", 0);
    col->setFontSize(10, 10);
    row->setFontStyle("Liberation Sans", 1);
    row->setFontSize(14, 14);
    // Set on one style only: reached in either order.
    col->setBackground(0x333333, TextBoxImpl2::kUnsetColor, TextBoxImpl2::kUnset);
    row->setFontColor(0x222222);
    t->getStyle()->setAlignment(3);
    auto* cell = cellOf(t->setText(0, 0, "x"));
    EXPECT_STREQ(cell->getFontName(), columnFirst ? "Liberation Sans" : "bold");
    EXPECT_EQ(cell->getFontIndex(), columnFirst ? 1 : 0);
    EXPECT_EQ(cell->getFontSize(), columnFirst ? 14.0 : 10.0);
    EXPECT_EQ(cell->getBgColor(), 0x333333);
    EXPECT_EQ(cell->getFontColor(), 0x222222);
    EXPECT_EQ(cell->getAlignment(), 3);
    EXPECT_EQ(cell->getFontAngle(), 0.0);  // from defaultTextBox
    // A place in neither style's column or row takes the table style.
    auto* other = cellOf(t->setText(1, 1, "y"));
    EXPECT_EQ(other->getFontSize(), 8.0);
    EXPECT_EQ(other->getAlignment(), 3);
    // 0xFFFF0001 does not fit a signed 32-bit value, so the colour is compared as unsigned.
    EXPECT_EQ(static_cast<uint32_t>(other->getEdgeColor()), 0xFFFF0001u);
  }
}

TEST(GFMLTable, StyleAskedDirectlyHasTheTableStyleAsParent) {
  Area a(100, 100);
  Table t = makeTable(&*a, 2, 2);
  auto* col = cellOf(t->getColStyle(0));
  auto* row0 = cellOf(t->getRowStyle(0));
  auto* row1 = cellOf(t->getRowStyle(1));
  col->setFontColor(0x111111);
  row0->setFontSize(14, 14);
  t->getStyle()->setFontColor(0x444444);
  // The row style must skip the column style's 0x111111 and answer from the table style. Likewise,
  // the column style below gives the default size 8 and not the row style's 14.
  EXPECT_EQ(row1->getFontColor(), 0x444444);
  EXPECT_EQ(col->getFontSize(), 8.0);
  // A cell's walk that stops at its row style leaves its place behind; a
  // style asked next still answers from the table style, not from the
  // styles of that place.
  auto* cell = cellOf(t->setText(0, 0, "x"));
  // The row style was created after the column style, so it is asked first, and the walk ends
  // there with 14.
  ASSERT_EQ(cell->getFontSize(), 14.0);
  EXPECT_EQ(row1->getFontColor(), 0x444444);
  // The row style sets no font colour, so the walk goes on to the column style and finds 0x111111
  // before it reaches the table style's 0x444444.
  EXPECT_EQ(cell->getFontColor(), 0x111111);
}

TEST(GFMLTable, SetSizeOfStylesKeepsOnlyTheirOwnDimension) {
  Area a(100, 100);
  const struct {
    const char* name;
    // A function picks the box because each case builds its own table; the lambdas capture nothing
    // and so convert to plain function pointers.
    TextBox* (*pick)(GFMLTable&);
    int32_t wantWidth, wantHeight;
  } cases[] = {
      {"column style", [](GFMLTable& t) { return t.getColStyle(0); }, 30, 0},
      {"row style", [](GFMLTable& t) { return t.getRowStyle(0); }, 0, 40},
      {"cell", [](GFMLTable& t) { return t.getCell(1, 1); }, 30, 40},
      {"table style", [](GFMLTable& t) { return t.getStyle(); }, 30, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Table t = makeTable(&*a, 2, 2);
    Cell* box = cellOf(c.pick(*t));
    ASSERT_NE(box, nullptr);
    // A column style drops the height and a row style drops the width, and the dropped value reads
    // back as 0. Cells and the table style keep both.
    box->setSize(30, 40);
    EXPECT_EQ(box->getFixedWidth(), c.wantWidth);
    EXPECT_EQ(box->getFixedHeight(), c.wantHeight);
  }
}

TEST(GFMLTable, CellSetWidthKeepsTruncateWidthAndMaxLines) {
  Area a(100, 100);
  Table t = makeTable(&*a, 1, 1);
  auto* cell = cellOf(t->setText(0, 0, "x"));
  cell->setTruncate(20, 3);
  // The width is set after the truncation, so a setWidth that also reset the truncate width or the
  // line limit would be caught.
  cell->setWidth(70);
  EXPECT_EQ(cell->getFixedWidth(), 70);
  EXPECT_EQ(cell->getTruncateWidth(), 20);
  EXPECT_EQ(cell->getMaxLines(), 3);
}

TEST(GFMLTable, TruncateWidthComesFromTheChainElseUprightFixedWidth) {
  Area a(100, 100);
  // Without a truncate width in the style chain, the column's fixed width of 50 limits the text at
  // 0, 3 and 178 degrees, but not at 90 or 270. A truncate width on the table style wins at once:
  // the vertical cell in the last case gets 33.
  const struct {
    const char* name;
    double angle;
    int32_t columnWidth;   // 0: none
    int32_t tableTruncate; // kUnset: none
    int32_t want;
  } cases[] = {
      {"upright", 0, 50, TextBoxImpl2::kUnset, 50},
      {"slightly turned", 3, 50, TextBoxImpl2::kUnset, 50},
      {"almost upside down", 178, 50, TextBoxImpl2::kUnset, 50},
      {"vertical", 90, 50, TextBoxImpl2::kUnset, TextBox::kNoLimit},
      {"turned past half", 270, 50, TextBoxImpl2::kUnset, TextBox::kNoLimit},
      {"no fixed width", 0, 0, TextBoxImpl2::kUnset, TextBox::kNoLimit},
      {"table truncate", 90, 50, 33, 33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Table t = makeTable(&*a, 2, 1);
    if (c.columnWidth > 0) t->getColStyle(0)->setWidth(c.columnWidth);
    if (c.tableTruncate != TextBoxImpl2::kUnset) t->getStyle()->setTruncate(c.tableTruncate, 2);
    auto* cell = cellOf(t->setText(0, 0, "x"));
    cell->setFontAngle(c.angle, false);
    EXPECT_EQ(cell->getTruncateWidth(), c.want);
  }
}

// --- layout -----------------------------------------------------------------------------

TEST(GFMLTable, SpanningCellWidensTheAutomaticColumnsItCovers) {
  Area a(300, 200);
  // Missing width is shared out in proportion: columns of 30 and 10 under a cell of 80 double to
  // 60 and 20. If both are 0 they share equally, and 81 / 2 is rounded up to 41 for each, so the
  // table comes out at 82. A fixed column of 20 leaves 60 for the other. A column of 0 beside one
  // of 30 has no share and stays 0.
  const struct {
    const char* name;
    int32_t first, second;  // single-column cells below (0: none)
    int32_t need;           // the spanning cell
    int32_t fixedSecond;    // column style width of column 1 (0: none)
    int32_t wantFirst, wantSecond;
  } cases[] = {
      {"in proportion", 30, 10, 80, 0, 60, 20},
      {"empty columns share", 0, 0, 81, 0, 41, 41},
      {"room enough", 30, 10, 40, 0, 30, 10},
      {"fixed column stays", 30, 0, 80, 20, 60, 20},
      {"zero column stays zero", 30, 0, 80, 0, 80, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Table t = makeTable(&*a, 2, 2);
    giveWidth(t->setCell(0, 0, 2, 1, "wide"), c.need);
    if (c.first > 0) giveWidth(t->setText(0, 1, "a"), c.first);
    if (c.second > 0) giveWidth(t->setText(1, 1, "."), c.second);
    // All sizes are set before the first getColWidth, because that call lays the table out and the
    // result is then kept.
    if (c.fixedSecond > 0) t->getColStyle(1)->setWidth(c.fixedSecond);
    EXPECT_EQ(t->getColWidth(0), c.wantFirst);
    EXPECT_EQ(t->getColWidth(1), c.wantSecond);
    EXPECT_EQ(t->getWidth(), c.wantFirst + c.wantSecond);
  }
}

TEST(GFMLTable, SpanningCellGrowsTheAutomaticRowsItCovers) {
  Area a(300, 300);
  // Rows follow the rule for columns: 30 and 15 under a cell of 90 double to 60 and 30, and with
  // row 0 fixed at 20 the empty row takes the remaining 30 of 50. A need of 40 is below the 45
  // already there and changes nothing.
  const struct {
    const char* name;
    int32_t first, second;  // heights of single-row cells in column 1 (0: none)
    int32_t need;
    int32_t fixedFirst;     // row style height of row 0 (0: none)
    int32_t wantFirst, wantSecond;
  } cases[] = {
      {"in proportion", 30, 15, 90, 0, 60, 30},
      {"fixed row, empty row takes the rest", 0, 0, 50, 20, 20, 30},
      {"room enough", 30, 15, 40, 0, 30, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Table t = makeTable(&*a, 2, 2);
    giveHeight(t->setCell(0, 0, 1, 2, "tall"), c.need);
    // The single-row cells go into column 1, because the tall cell takes up both rows of column 0.
    if (c.first > 0) giveHeight(t->setText(1, 0, "a"), c.first);
    if (c.second > 0) giveHeight(t->setText(1, 1, "b"), c.second);
    if (c.fixedFirst > 0) t->getRowStyle(0)->setHeight(c.fixedFirst);
    EXPECT_EQ(t->getRowHeight(0), c.wantFirst);
    EXPECT_EQ(t->getRowHeight(1), c.wantSecond);
    EXPECT_EQ(t->getHeight(), c.wantFirst + c.wantSecond);
  }
}

TEST(GFMLTable, TableStyleWidthFixesOnlyColumnsWithAStyle) {
  Area a(300, 200);
  Table t = makeTable(&*a, 3, 1);
  giveWidth(t->setText(0, 0, "a"), 25);
  giveWidth(t->setText(1, 0, "b"), 25);
  (void)t->getColStyle(1);
  // The width 40 reaches column 1 through its style and overrides the 25 its cell measures. Column
  // 0 has no style and keeps its measured 25, and column 2 has neither style nor cell and stays 0.
  t->getStyle()->setWidth(40);
  EXPECT_EQ(t->getColWidth(0), 25);
  EXPECT_EQ(t->getColWidth(1), 40);
  EXPECT_EQ(t->getColWidth(2), 0);
}

TEST(GFMLTable, FixedColumnWrapsItsCellsAtItsWidthPlusOne) {
  Area a(300, 300);
  const char* text = "aaa bbb ccc ddd eee fff ggg hhh";
  Table t = makeTable(&*a, 2, 1);
  t->getColStyle(0)->setWidth(50);
  TextBox* cell = t->setText(0, 0, text);
  cell->setMargin2(3, 4, 1, 2);
  EXPECT_EQ(t->getColWidth(0), 50);

  // The text may use the column width plus one, less the left and right margins: 51 - 3 - 4 = 44.
  // The extra pixel is the border line shared with the next column; the column itself still
  // reports 50.
  TTFText* wrapped = a->createText(text, "", 0, 8, 8, 0, false, 51 - 3 - 4, TextBox::kNoLimit, 0);
  TTFText* single =
      a->createText(text, "", 0, 8, 8, 0, false, TextBox::kNoLimit, TextBox::kNoLimit, 0);
  ASSERT_NE(wrapped, nullptr);
  ASSERT_NE(single, nullptr);
  const int32_t wrappedHeight = wrapped->getHeight();
  const int32_t singleHeight = single->getHeight();
  // Both texts are released before the next assertion, which would otherwise leave the test early
  // and leak them.
  destroyText(wrapped);
  destroyText(single);
  ASSERT_GT(wrappedHeight, singleHeight);  // the text does wrap
  // The row is as high as the wrapped text plus the top margin of 1 and the bottom margin of 2.
  EXPECT_EQ(t->getRowHeight(0), wrappedHeight + 1 + 2);
}

TEST(GFMLTable, LayoutIsKeptUntilAskedForAgain) {
  Area a(300, 200);
  Table t = makeTable(&*a, 1, 1);
  TextBox* cell = t->setText(0, 0, "a");
  giveWidth(cell, 20);
  ASSERT_EQ(t->getColWidth(0), 20);
  giveWidth(cell, 30);
  // Changing a cell does not make the table measure again, so the old width is still reported
  // until layout() is called.
  EXPECT_EQ(t->getColWidth(0), 20);
  t->layout();
  EXPECT_EQ(t->getColWidth(0), 30);
  t->appendCol();
  // The cell is widened after appendCol and before the next question, so 35 can only come from a
  // layout that the insertion made due.
  giveWidth(cell, 35);
  EXPECT_EQ(t->getColWidth(0), 35);  // inserting marks the layout as needed
}

// --- paint ------------------------------------------------------------------------------

struct Frame {
  double x0, y0, x1, y1;
  // The comparison is exact, with no tolerance, so expected corners have to be computed with the
  // same arithmetic that paint uses.
  bool operator==(const Frame&) const = default;
};

std::vector<Frame> framesOf(const std::vector<Record>& rs) {
  // The frames keep the order in which they were painted, and other drawing operations are
  // skipped, so an expected list must follow the paint order.
  std::vector<Frame> out;
  for (const Record& r : rs)
    if (r.op == Op::RoundedRect || r.op == Op::MultiRoundedRect)
      out.push_back({r.dbl(0), r.dbl(2), r.dbl(4), r.dbl(6)});
  return out;
}

TEST(GFMLTable, PaintDrawsEveryPlaceOverlappingItsNeighboursByOnePixel) {
  const struct {
    int32_t alignment, dx, dy;
  } cases[] = {{7, 0, 0}, {5, 0, 0}, {3, 4, -6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alignment);
    Area a(400, 300);
    Table t = makeTable(&*a, 2, 2);
    // The title needs 40, just the sum of the columns 30 and 10 below it, so the span fits without
    // widening either of them.
    giveWidth(t->setCell(0, 0, 2, 1, "title"), 40);
    TextBox* left = t->setText(0, 1, "a");
    giveSize(left, 30, 25);
    t->getColStyle(1)->setWidth(10);
    t->setPos(200, 150, c.alignment);
    t->setOffset(c.dx, c.dy);
    // Asking for the sizes lays the table out before paint, so the expected frames rest on the
    // same sizes that paint uses.
    const int32_t w0 = t->getColWidth(0), w1 = t->getColWidth(1);
    const int32_t h0 = t->getRowHeight(0), h1 = t->getRowHeight(1);
    ASSERT_EQ(w0, 30);
    ASSERT_EQ(w1, 10);
    ASSERT_EQ(h1, 25);
    // The title's height comes from the font, so no exact value is expected for row 0.
    ASSERT_GT(h0, 0);
    // The position names the point of the table that the alignment selects, so the left edge lies
    // alignmentOffsetX of the whole width before it. The offset is simply added: 200 + 4 in the
    // last case.
    const double x = 200 + c.dx - alignmentOffsetX(w0 + w1, c.alignment);
    const double y = 150 + c.dy - alignmentOffsetY(h0 + h1, c.alignment);
    a.mark();
    t->paint(&*a);
    const auto rs = records(a);
    // Neighbouring frames name the same coordinate: "a" ends at x + 30 and the empty place starts
    // there, so both draw that line. The span gives one frame although two places refer to it.
    const std::vector<Frame> want = {
        {x, y, x + w0 + w1, y + h0},                       // the span
        {x, y + h0, x + w0, y + h0 + h1},                  // "a"
        {x + w0, y + h0, x + w0 + w1, y + h0 + h1},        // the empty place
    };
    EXPECT_EQ(framesOf(rs), want);
    int texts = 0;
    for (const Record& r : rs) texts += r.op == Op::Text;
    // The title and "a" are drawn as text; the empty place gets a frame but no text.
    EXPECT_EQ(texts, 2);
  }
}

TEST(GFMLTable, MeasuredAndDroppedWithoutPaintingReleasesEverything) {
  Area a(300, 200);
  Table t = makeTable(&*a, 3, 3);
  t->setCell(0, 0, 3, 1, "<*font=bold*>heading");
  t->setText(0, 1, "a");
  t->setText(2, 2, "long enough to wrap somewhere");
  t->getColStyle(2)->setWidth(30);
  // Measuring makes the cells create their texts, which the table must then release without ever
  // having painted. Column 2 alone is 30 wide, so the heading and "a" have to add to it.
  EXPECT_GT(t->getWidth(), 30);
  EXPECT_GT(t->getHeight(), 0);
  // The table owns its cells: a caller's destroy leaves them alone.
  t->getCell(0, 1)->destroy();
  EXPECT_STREQ(t->getCell(0, 1)->getText(), "a");
  // The table is dropped here and not at the end of the scope, so that the area outlives it and
  // can be tried out afterwards.
  t.reset();
  // The text machinery is still usable: nothing was left locked.
  TTFText* probe =
      a->createText("x", "", 0, 8, 8, 0, false, TextBox::kNoLimit, TextBox::kNoLimit, 0);
  ASSERT_NE(probe, nullptr);
  EXPECT_GT(probe->getWidth(), 0);
  destroyText(probe);
}

}  // namespace
}  // namespace zd
