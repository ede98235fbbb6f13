/*
 * Lays out and paints a grid of text boxes in which one cell may fill a rectangle of places. The
 * grid holds cell pointers row by row; a spanning cell is repeated in each place it covers, and
 * its own column and row name the top-left one, its anchor. Inserting a column or row renumbers
 * anchors and styles and sets layoutNeeded_; the next size request or paint then runs
 * computeLayout, widths first because wrapped heights depend on them. Style lookups climb through
 * styleParentOf, which keeps its progress in the table, so a lookup changes table state.
 */
#include "chart/gfml_table_impl.h"

#include <algorithm>
#include <cmath>

#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

// The grid places and the column and row lists are allocated up front, so
// the counts are bounded on their own and as a product.
bool sizeAcceptable(int64_t columns, int64_t rows) {
  // Both counts are bounded before they are multiplied, and the 64-bit parameters let callers pass
  // a count plus one without overflow.
  return columns >= 0 && rows >= 0 && columns <= GFMLTableImpl::kMaxPlaces &&
         rows <= GFMLTableImpl::kMaxPlaces && columns * rows <= GFMLTableImpl::kMaxPlaces;
}

// ceil(size x (need - fixed) / (sum - fixed)): a share of the need in the
// proportion of a column's (row's) measured size among the automatic ones.
int32_t proportionalDemand(int32_t size, int64_t need, int64_t fixed, int64_t sum) {
  // With size 20, need 100, fixed 40 and sum 90 the share is 20 x 60 / 50 = 24. The caller must
  // make sure that sum differs from fixed, or this divides by zero.
  const double v = std::ceil(static_cast<double>(size) * static_cast<double>(need - fixed) /
                             static_cast<double>(sum - fixed));
  return clampToInt32(v);
}

}  // namespace

// --- Cell ---------------------------------------------------------------------

Cell::Cell(GFMLTableImpl* t, DrawArea* d, int32_t c, int32_t r, int32_t o)
    : TextBoxImpl2(d), column(c), row(r), order(o), table(t) {
  // Registers the new cell with its table; the grid and the style lists hold plain pointers only.
  t->adoptCell(this);
}

Cell::~Cell() = default;

TextBoxImpl2* Cell::getStyleParent() { return table->styleParentOf(this); }

// The nearest truncation width set along the style chain wins. Without one, text within 5 degrees
// of horizontal is limited to its fixed width, and steeper text has no limit.
int32_t Cell::getTruncateWidth() {
  // The chain below defaultTextBox is at most cell, two styles, table
  // style; the bound only guards against a chain gone wrong.
  TextBoxImpl2* root = defaultTextBox();
  Cell* box = this;
  for (int step = 0; step < 8; ++step) {
    if (box->truncateWidth_ != kUnset) return box->truncateWidth_;
    TextBoxImpl2* parent = box->getStyleParent();
    if (parent == root || parent == box || parent == nullptr) break;
    // Every parent below defaultTextBox in a table's chain is one of its cells.
    box = static_cast<Cell*>(parent);
  }
  // Brings the angle into 0 to 180, since fmod keeps the sign: -3 becomes 177 and counts as nearly
  // horizontal, while 270 becomes 90 and gets no limit.
  double a = std::fmod(getFontAngle(), 180.0);
  if (a < 0) a += 180.0;
  if (a >= 5.0 && a <= 175.0) return kNoLimit;
  const int32_t fixed = getFixedWidth();
  return fixed > 0 ? fixed : kNoLimit;
}

// A column style takes only the width and a row style only the height, so the other dimension is
// ignored for them.
void Cell::setSize(int32_t width, int32_t height) {
  if (isColStyle()) {
    setWidth(width);
  } else if (isRowStyle()) {
    setHeight(height);
  } else {
    setHeight(height);
    setWidth(width);
  }
}

void Cell::setWidth(int32_t width) {
  fixedWidth_ = width;
  dropLayout();
}

// --- GFMLTableImpl: grid --------------------------------------------------------

GFMLTableImpl::GFMLTableImpl(DrawArea* d, int32_t columns, int32_t rows) : drawArea_(d) {
  columns = std::max(columns, 0);
  rows = std::max(rows, 0);
  // A refused size skips this block, so no grid is allocated, but the table style below is still
  // made and the object stays usable through insertCol and insertRow.
  if (sizeAcceptable(columns, rows)) {
    columns_ = columns;
    rows_ = rows;
    grid_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), nullptr);
  }
  tableStyle_ = new Cell(this, nullptr, -1, -1, Cell::kTableStyleOrder);
  tableStyle_->setBackground(static_cast<int32_t>(0xFF000000u), static_cast<int32_t>(0xFFFF0001u),
                             0);
}

GFMLTableImpl::~GFMLTableImpl() = default;

void GFMLTableImpl::setPos(int32_t x, int32_t y, int32_t alignment) {
  x_ = x;
  y_ = y;
  alignment_ = alignment;
}

void GFMLTableImpl::setOffset(int32_t dx, int32_t dy) {
  dx_ = dx;
  dy_ = dy;
}

int32_t GFMLTableImpl::getColCount() { return columns_; }
int32_t GFMLTableImpl::getRowCount() { return rows_; }

// The largest index is clamped to the current count, which places the new column or row after the
// last one.
TextBox* GFMLTableImpl::appendCol() { return insertCol(0x7FFFFFFF); }
TextBox* GFMLTableImpl::appendRow() { return insertRow(0x7FFFFFFF); }

TextBox* GFMLTableImpl::insertCol(int32_t col) {
  // A column the size limits refuse leaves the table as it was.
  if (!sizeAcceptable(int64_t{columns_} + 1, rows_)) return nullptr;
  col = std::clamp(col, 0, columns_);
  const int32_t newColumns = columns_ + 1;

  // Anchors at or right of the new column are collected first and renumbered later. Incrementing
  // them inside this loop would let a spanning cell match again at its next place and move twice.
  std::vector<Cell*> moved;
  for (int32_t r = 0; r < rows_; ++r)
    for (int32_t c = col; c < columns_; ++c) {
      Cell* cell = place(c, r);
      if (cell && cell->column == c && cell->row == r) moved.push_back(cell);
    }

  // The row stride changes, so the grid is rebuilt. Inserting at 1 into three columns sends old
  // columns 0, 1, 2 to 0, 2, 3 and leaves 1 free.
  std::vector<Cell*> grid(static_cast<size_t>(newColumns) * static_cast<size_t>(rows_), nullptr);
  for (int32_t r = 0; r < rows_; ++r) {
    const size_t base = static_cast<size_t>(r) * static_cast<size_t>(newColumns);
    for (int32_t c = 0; c < columns_; ++c)
      grid[base + static_cast<size_t>(c < col ? c : c + 1)] = place(c, r);
    // A cell covering the places on both sides spans across the new column.
    if (col > 0 && col < columns_) {
      Cell* left = grid[base + static_cast<size_t>(col - 1)];
      if (left && left == grid[base + static_cast<size_t>(col + 1)])
        grid[base + static_cast<size_t>(col)] = left;
    }
  }
  for (Cell* cell : moved) ++cell->column;
  grid_.swap(grid);
  // An empty list means that no column style was ever requested, and it stays that way here.
  // Otherwise the styles after the gap get their new index, because styleParentOf and the layout
  // find them by column.
  if (!colStyles_.empty()) {
    colStyles_.insert(colStyles_.begin() + col, nullptr);
    for (size_t j = static_cast<size_t>(col) + 1; j < colStyles_.size(); ++j)
      if (colStyles_[j]) colStyles_[j]->column = static_cast<int32_t>(j);
  }
  // Changed only after the swap, since the place lookups above still need the old column count.
  columns_ = newColumns;
  layoutNeeded_ = true;
  // Makes the style at once, so it ranks ahead of the row styles that already exist.
  return getColStyle(col);
}

TextBox* GFMLTableImpl::insertRow(int32_t row) {
  if (!sizeAcceptable(columns_, int64_t{rows_} + 1)) return nullptr;
  row = std::clamp(row, 0, rows_);

  std::vector<Cell*> moved;
  for (int32_t r = row; r < rows_; ++r)
    for (int32_t c = 0; c < columns_; ++c) {
      Cell* cell = place(c, r);
      if (cell && cell->column == c && cell->row == r) moved.push_back(cell);
    }

  const auto width = static_cast<size_t>(columns_);
  // Rows lie one after the other, so one block of free places is enough and no other place changes
  // its column.
  grid_.insert(grid_.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(row) * width), width,
               nullptr);
  ++rows_;
  // The row count has already grown, so row + 1 is the former row at this index. A cell found both
  // above and below spans the gap and takes the new place too.
  if (row > 0 && row + 1 < rows_)
    for (int32_t c = 0; c < columns_; ++c) {
      Cell* above = place(c, row - 1);
      if (above && above == place(c, row + 1)) place(c, row) = above;
    }
  for (Cell* cell : moved) ++cell->row;
  if (!rowStyles_.empty()) {
    rowStyles_.insert(rowStyles_.begin() + row, nullptr);
    for (size_t j = static_cast<size_t>(row) + 1; j < rowStyles_.size(); ++j)
      if (rowStyles_[j]) rowStyles_[j]->row = static_cast<int32_t>(j);
  }
  layoutNeeded_ = true;
  return getRowStyle(row);
}

// Counts neighbouring places holding the same pointer. It is meant for an occupied place: on a
// free one it would count the run of free places.
int32_t GFMLTableImpl::spanRight(int32_t col, int32_t row) {
  Cell* cell = place(col, row);
  int32_t n = 1;
  while (col + n < columns_ && place(col + n, row) == cell) ++n;
  return n;
}

int32_t GFMLTableImpl::spanDown(int32_t col, int32_t row) {
  Cell* cell = place(col, row);
  int32_t n = 1;
  while (row + n < rows_ && place(col, row + n) == cell) ++n;
  return n;
}

void GFMLTableImpl::removeFromGrid(Cell* cell) {
  // A cell occupies the rectangle below and right of its anchor.
  const int32_t c0 = cell->column;
  const int32_t r0 = cell->row;
  // A cell that has already left the grid, or whose anchor place now belongs to another cell, has
  // nothing to clear.
  if (c0 < 0 || c0 >= columns_ || r0 < 0 || r0 >= rows_ || place(c0, r0) != cell) return;
  // Both spans are measured before anything is cleared, because they are read from the grid
  // itself. The cell object is not deleted here.
  const int32_t w = spanRight(c0, r0);
  const int32_t h = spanDown(c0, r0);
  for (int32_t r = r0; r < r0 + h; ++r)
    for (int32_t c = c0; c < c0 + w; ++c)
      if (place(c, r) == cell) place(c, r) = nullptr;
}

TextBox* GFMLTableImpl::setCell(int32_t col, int32_t row, int32_t width, int32_t height,
                                const char* text) {
  if (col < 0 || col >= columns_ || row < 0 || row >= rows_) return nullptr;
  width = std::clamp(width, 1, columns_ - col);
  height = std::clamp(height, 1, rows_ - row);

  // A cell anchored exactly here is reused with its settings. One that merely covers this place
  // from another anchor is not, and a new cell replaces it.
  Cell* cell = place(col, row);
  if (!cell || cell->column != col || cell->row != row)
    cell = new Cell(this, drawArea_, col, row, 0);
  cell->setText(text);

  // Overlapped cells go as a whole: with a 3 x 1 cell at (0, 0), setting a single cell at (1, 0)
  // also frees columns 0 and 2. A reused cell is cleared as well, so that a smaller span leaves no
  // old places behind.
  for (int32_t r = row; r < row + height; ++r)
    for (int32_t c = col; c < col + width; ++c)
      if (Cell* old = place(c, r)) removeFromGrid(old);
  for (int32_t r = row; r < row + height; ++r)
    for (int32_t c = col; c < col + width; ++c) place(c, r) = cell;
  return cell;
}

TextBox* GFMLTableImpl::getCell(int32_t col, int32_t row) {
  if (col < 0 || col >= columns_ || row < 0 || row >= rows_) return nullptr;
  if (!place(col, row)) (void)setCell(col, row, 1, 1, nullptr);
  return place(col, row);
}

// In a spanned area the text goes to the spanning cell, whichever of its places is named.
TextBox* GFMLTableImpl::setText(int32_t col, int32_t row, const char* text) {
  TextBox* cell = getCell(col, row);
  if (cell) cell->setText(text);
  return cell;
}

// --- styles -----------------------------------------------------------------------

TextBox* GFMLTableImpl::getColStyle(int32_t col) {
  if (col < 0 || col >= columns_) return nullptr;
  if (colStyles_.empty()) colStyles_.assign(static_cast<size_t>(columns_), nullptr);
  Cell*& style = colStyles_[static_cast<size_t>(col)];
  // Column and row styles draw from one falling counter, so any two can be compared by age: the
  // lower order was made later.
  if (!style) style = new Cell(this, nullptr, col, -1, --styleOrder_);
  return style;
}

TextBox* GFMLTableImpl::getRowStyle(int32_t row) {
  if (row < 0 || row >= rows_) return nullptr;
  if (rowStyles_.empty()) rowStyles_.assign(static_cast<size_t>(rows_), nullptr);
  Cell*& style = rowStyles_[static_cast<size_t>(row)];
  if (!style) style = new Cell(this, nullptr, -1, row, --styleOrder_);
  return style;
}

TextBox* GFMLTableImpl::getStyle() { return tableStyle_; }

// Looks up without creating, so that layout and style resolution add no styles and do not disturb
// their order. The index -1 gives null, which styleParentOf relies on.
Cell* GFMLTableImpl::colStyleIfAny(int32_t col) const {
  if (col < 0 || static_cast<size_t>(col) >= colStyles_.size()) return nullptr;
  return colStyles_[static_cast<size_t>(col)];
}

Cell* GFMLTableImpl::rowStyleIfAny(int32_t row) const {
  if (row < 0 || static_cast<size_t>(row) >= rowStyles_.size()) return nullptr;
  return rowStyles_[static_cast<size_t>(row)];
}

// Gives the next box in the chain of cell, newer style, older style, table style, default box. A
// style's parent depends on the cell the climb began at, so resCol_ and resRow_ hold the styles
// still to visit. For a cell at (2, 5) whose row style is newer, the first call answers the row
// style and clears resRow_, the second answers the column style, the third the table style.
TextBoxImpl2* GFMLTableImpl::styleParentOf(Cell* cell) {
  if (cell->order == Cell::kTableStyleOrder) return defaultTextBox();
  // An ordinary cell has order 0 and starts a new climb, dropping whatever an earlier one left
  // unfinished.
  if (cell->order == 0) {
    resCol_ = cell->column;
    resRow_ = cell->row;
  } else if (cell != lastParent_ || (cell->isColStyle() && resCol_ != -1) ||
             (cell->isRowStyle() && resRow_ != -1)) {
    // Asked directly, not as the parent of a cell being resolved.
    resCol_ = -1;
    resRow_ = -1;
  }
  Cell* c = colStyleIfAny(resCol_);
  Cell* r = rowStyleIfAny(resRow_);
  Cell* answer = tableStyle_;
  if (c && r) {
    // The later-made style (the lower order) comes first.
    if (r->order < c->order) {
      resRow_ = -1;
      answer = r;
    } else {
      resCol_ = -1;
      answer = c;
    }
  } else {
    // At most one style is left, so both marks are cleared and the call after it reaches the table
    // style.
    resCol_ = -1;
    resRow_ = -1;
    if (c) answer = c;
    if (r) answer = r;
  }
  lastParent_ = answer;
  return answer;
}

int32_t GFMLTableImpl::colFixedWidth(int32_t col) {
  Cell* style = colStyleIfAny(col);
  if (!style) return 0;
  // Forgets any unfinished climb. Otherwise a pending row style could be taken as this column
  // style's parent and lend it its properties.
  resCol_ = resRow_ = -1;
  lastParent_ = nullptr;
  return style->getFixedWidth();
}

int32_t GFMLTableImpl::rowFixedHeight(int32_t row) {
  Cell* style = rowStyleIfAny(row);
  if (!style) return 0;
  resCol_ = resRow_ = -1;
  lastParent_ = nullptr;
  return style->getFixedHeight();
}

// --- layout -------------------------------------------------------------------------

void GFMLTableImpl::layout() { layoutNeeded_ = true; }

void GFMLTableImpl::ensureLayout() {
  if (layoutNeeded_) computeLayout();
}

int64_t GFMLTableImpl::sumWidths(int32_t first, int32_t end) const {
  int64_t s = 0;
  for (int32_t j = first; j < end; ++j) s += colWidths_[static_cast<size_t>(j)];
  return s;
}

int64_t GFMLTableImpl::sumHeights(int32_t first, int32_t end) const {
  int64_t s = 0;
  for (int32_t j = first; j < end; ++j) s += rowHeights_[static_cast<size_t>(j)];
  return s;
}

void GFMLTableImpl::computeLayout() {
  struct Anchored {
    Cell* cell;
    int32_t col, row, w, h;
  };
  // Each cell is listed once, at its anchor, with its spans, so the passes below need not search
  // the grid again.
  std::vector<Anchored> cells;
  for (int32_t r = 0; r < rows_; ++r)
    for (int32_t c = 0; c < columns_; ++c) {
      Cell* cell = place(c, r);
      if (cell && cell->column == c && cell->row == r)
        cells.push_back({cell, c, r, spanRight(c, r), spanDown(c, r)});
    }
  // Texts or styles may have changed since the last measurement, so no cell may answer from an old
  // layout.
  for (const Anchored& a : cells) a.cell->dropLayout();

  // Fixed sizes of the column and row styles; 0 stands for automatic.
  std::vector<int32_t> fixedW(static_cast<size_t>(columns_));
  std::vector<int32_t> fixedH(static_cast<size_t>(rows_));
  for (int32_t c = 0; c < columns_; ++c)
    fixedW[static_cast<size_t>(c)] = std::max(colFixedWidth(c), 0);
  for (int32_t r = 0; r < rows_; ++r)
    fixedH[static_cast<size_t>(r)] = std::max(rowFixedHeight(r), 0);

  // Fixed columns have their width, automatic ones start at 0.
  colWidths_ = fixedW;
  for (const Anchored& a : cells) {
    if (a.w != 1 || fixedW[static_cast<size_t>(a.col)] >= 1) continue;
    // Clears the width left by an earlier layout or paint, so that the cell is measured anew. A
    // width to be kept therefore belongs on the column style.
    a.cell->setWidth(0);
    int32_t& w = colWidths_[static_cast<size_t>(a.col)];
    w = std::max(w, a.cell->getWidth());
  }

  // Cells spanning columns widen the automatic columns they cover, each
  // demand computed from the single-column widths.
  std::vector<int32_t> widened = colWidths_;
  for (const Anchored& a : cells) {
    if (a.w < 2) continue;
    const int32_t end = a.col + a.w;
    const int64_t s = sumWidths(a.col, end);
    int64_t f = 0;
    int32_t autoCount = 0;
    for (int32_t j = a.col; j < end; ++j) {
      f += fixedW[static_cast<size_t>(j)];
      if (fixedW[static_cast<size_t>(j)] < 1) ++autoCount;
    }
    // With only fixed columns under the cell there is nothing to widen.
    if (autoCount == 0) continue;
    a.cell->setWidth(0);
    const int64_t n = a.cell->getWidth();
    if (n <= s) continue;
    for (int32_t j = a.col; j < end; ++j) {
      if (fixedW[static_cast<size_t>(j)] >= 1) continue;
      // Fixed 40 and automatic 20 and 30 under a cell needing 100 give demands of 24 and 36. If
      // the automatic columns are all still 0 there is no proportion to keep, so the shortfall is
      // split evenly and rounded up: 100 over three empty columns gives 34 each.
      const int32_t demand =
          s != f ? proportionalDemand(colWidths_[static_cast<size_t>(j)], n, f, s)
                 : clampToInt32((n - s + autoCount - 1) / autoCount);
      int32_t& w = widened[static_cast<size_t>(j)];
      w = std::max(w, demand);
    }
  }
  colWidths_.swap(widened);

  // Row heights, each cell measured wrapped at the width it covers plus the
  // shared border pixel.
  rowHeights_ = fixedH;
  for (const Anchored& a : cells) {
    if (a.h != 1 || fixedH[static_cast<size_t>(a.row)] >= 1) continue;
    const int64_t covered = sumWidths(a.col, a.col + a.w);
    // Columns without width cannot wrap any text, so such a cell adds no height.
    if (covered <= 0) continue;
    a.cell->setWidth(clampToInt32(covered + 1));
    a.cell->setHeight(0);
    int32_t& h = rowHeights_[static_cast<size_t>(a.row)];
    h = std::max(h, a.cell->getHeight());
  }

  // Same scheme as for the columns: demands are computed from the single-row heights and gathered
  // in a copy, so the order of the cells does not matter.
  std::vector<int32_t> heightened = rowHeights_;
  for (const Anchored& a : cells) {
    if (a.h < 2) continue;
    const int32_t end = a.row + a.h;
    const int64_t s = sumHeights(a.row, end);
    int64_t f = 0;
    int32_t autoCount = 0;
    for (int32_t j = a.row; j < end; ++j) {
      f += fixedH[static_cast<size_t>(j)];
      if (fixedH[static_cast<size_t>(j)] < 1) ++autoCount;
    }
    const int64_t covered = sumWidths(a.col, a.col + a.w);
    if (autoCount == 0 || covered <= 0) continue;
    // The pass above skipped cells spanning rows, so their wrapping width has to be set here
    // before the height is asked for.
    a.cell->setWidth(clampToInt32(covered + 1));
    a.cell->setHeight(0);
    const int64_t n = a.cell->getHeight();
    if (n <= s) continue;
    for (int32_t j = a.row; j < end; ++j) {
      if (fixedH[static_cast<size_t>(j)] >= 1) continue;
      const int32_t demand =
          s != f ? proportionalDemand(rowHeights_[static_cast<size_t>(j)], n, f, s)
                 : clampToInt32((n - s + autoCount - 1) / autoCount);
      int32_t& h = heightened[static_cast<size_t>(j)];
      h = std::max(h, demand);
    }
  }
  rowHeights_.swap(heightened);
  layoutNeeded_ = false;
}

int32_t GFMLTableImpl::getColWidth(int32_t col) {
  if (col < 0 || col >= columns_) return 0;
  // Must come before the indexing: after an insertion the width list is still one entry short
  // until the layout has run.
  ensureLayout();
  return colWidths_[static_cast<size_t>(col)];
}

int32_t GFMLTableImpl::getRowHeight(int32_t row) {
  if (row < 0 || row >= rows_) return 0;
  ensureLayout();
  return rowHeights_[static_cast<size_t>(row)];
}

int32_t GFMLTableImpl::getWidth() {
  ensureLayout();
  return clampToInt32(sumWidths(0, columns_));
}

int32_t GFMLTableImpl::getHeight() {
  ensureLayout();
  return clampToInt32(sumHeights(0, rows_));
}

// --- paint --------------------------------------------------------------------------

void GFMLTableImpl::paint(DrawArea* d) {
  // Asking for the width also brings the layout up to date, which the direct reads of rowHeights_
  // and colWidths_ below depend on.
  const int64_t originX = int64_t{x_} + dx_ - alignmentOffsetX(getWidth(), alignment_);
  const int64_t originY = int64_t{y_} + dy_ - alignmentOffsetY(getHeight(), alignment_);
  int64_t cy = originY;
  for (int32_t r = 0; r < rows_; ++r) {
    const int32_t rowH = rowHeights_[static_cast<size_t>(r)];
    int64_t cx = originX;
    for (int32_t c = 0; c < columns_; ++c) {
      const int32_t colW = colWidths_[static_cast<size_t>(c)];
      Cell* cell = place(c, r);
      int64_t w = colW;
      int64_t h = rowH;
      bool draw = true;
      if (cell) {
        if (cell->column != c || cell->row != r) {
          draw = false;  // drawn with its anchor
        } else {
          w = sumWidths(c, c + spanRight(c, r));
          h = sumHeights(r, r + spanDown(c, r));
        }
      } else {
        // One shared cell stands in for every free place, so that row, column and table styles
        // show there too. It takes on the coordinates of the place to find its styles and never
        // enters the grid, so the place stays free.
        if (!emptyCell_) emptyCell_ = new Cell(this, drawArea_, -1, -1, 0);
        emptyCell_->column = c;
        emptyCell_->row = r;
        cell = emptyCell_;
      }
      if (draw && w >= 1 && h >= 1) {
        // Each box is one pixel larger than its share, so neighbours overlap on a common border: a
        // column 50 wide at x = 0 is painted 51 wide and meets the next one at pixel 50.
        cell->setWidth(clampToInt32(w + 1));
        cell->setHeight(clampToInt32(h + 1));
        cell->setPos(clampToInt32(cx), clampToInt32(cy));
        cell->paint(d);
      }
      // Advances by the single column even under a spanning cell or when nothing was drawn, which
      // keeps later columns in position.
      cx += colW;
    }
    cy += rowH;
  }
}

// Negative counts are taken as 0. A size beyond the limit still yields a table, but one without
// places.
GFMLTable* createGFMLTable(DrawArea* d, int32_t columns, int32_t rows) {
  return new GFMLTableImpl(d, columns, rows);
}

}  // namespace zd
