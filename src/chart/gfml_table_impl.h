// GFMLTableImpl: the grid of text cells behind GFMLTable. Every cell, style
// box and the shared empty-place box is a Cell, owned by the table through
// its all-cells list and deleted with it; a cell taken off the grid stays
// alive until then, so a TextBox* handed out never dangles while the table
// lives.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chart/gfml_table.h"
#include "chart/text_box_impl2.h"

namespace zd {

class GFMLTableImpl;

// One cell or style box. Its style parents come from the table: a cell asks
// the styles of its own place, a style box the styles that are still left
// of the place being resolved.
class Cell : public TextBoxImpl2 {
 public:
  static constexpr int32_t kTableStyleOrder = 0x7FFFFFFF;

  // Appends itself to the table's all-cells list, which owns it.
  Cell(GFMLTableImpl* table, DrawArea* d, int32_t column, int32_t row, int32_t order);
  Cell(const Cell&) = delete;
  Cell& operator=(const Cell&) = delete;
  ~Cell() override;

  // The table deletes its cells; a caller's destroy leaves them alone.
  void destroy() override {}
  int32_t getTruncateWidth() override;
  TextBoxImpl2* getStyleParent() override;
  // A column style keeps only the width, a row style only the height.
  void setSize(int32_t width, int32_t height) override;
  // The fixed width alone: the wrapping width and max lines stay.
  void setWidth(int32_t width) override;

  [[nodiscard]] bool isStyle() const { return order != 0 && order != kTableStyleOrder; }
  [[nodiscard]] bool isColStyle() const { return isStyle() && row < 0; }
  [[nodiscard]] bool isRowStyle() const { return isStyle() && column < 0; }

  int32_t column;
  int32_t row;
  int32_t order;
  GFMLTableImpl* table;  // not owned
};

class GFMLTableImpl : public GFMLTable {
 public:
  // Grids of more places than this are refused: the table keeps 0 columns
  // and 0 rows (the places are one pointer each, allocated up front).
  static constexpr int64_t kMaxPlaces = int64_t{1} << 20;

  GFMLTableImpl(DrawArea* d, int32_t columns, int32_t rows);
  GFMLTableImpl(const GFMLTableImpl&) = delete;
  GFMLTableImpl& operator=(const GFMLTableImpl&) = delete;
  ~GFMLTableImpl() override;

  void paint(DrawArea* d) override;

  void setPos(int32_t x, int32_t y, int32_t alignment) override;
  TextBox* insertCol(int32_t col) override;
  TextBox* appendCol() override;
  int32_t getColCount() override;
  TextBox* insertRow(int32_t row) override;
  TextBox* appendRow() override;
  int32_t getRowCount() override;
  TextBox* setText(int32_t col, int32_t row, const char* text) override;
  TextBox* setCell(int32_t col, int32_t row, int32_t width, int32_t height,
                   const char* text) override;
  TextBox* getCell(int32_t col, int32_t row) override;
  TextBox* getColStyle(int32_t col) override;
  TextBox* getRowStyle(int32_t row) override;
  TextBox* getStyle() override;
  void layout() override;
  int32_t getColWidth(int32_t col) override;
  int32_t getRowHeight(int32_t row) override;
  int32_t getWidth() override;
  int32_t getHeight() override;
  void setOffset(int32_t dx, int32_t dy) override;

  // --- for Cell ---------------------------------------------------------------
  void adoptCell(Cell* cell) { allCells_.emplace_back(cell); }
  // The parent of a cell or style box while a cell's settings are resolved.
  TextBoxImpl2* styleParentOf(Cell* cell);

 private:
  [[nodiscard]] Cell*& place(int32_t col, int32_t row) {
    return grid_[static_cast<size_t>(row) * static_cast<size_t>(columns_) +
                 static_cast<size_t>(col)];
  }
  [[nodiscard]] Cell* colStyleIfAny(int32_t col) const;
  [[nodiscard]] Cell* rowStyleIfAny(int32_t row) const;
  // Effective fixed width (height) of a column (row) style, asked with the
  // resolution place cleared; 0 when the style does not exist.
  [[nodiscard]] int32_t colFixedWidth(int32_t col);
  [[nodiscard]] int32_t rowFixedHeight(int32_t row);
  // Columns (rows) a cell anchored at (col, row) covers from there.
  [[nodiscard]] int32_t spanRight(int32_t col, int32_t row);
  [[nodiscard]] int32_t spanDown(int32_t col, int32_t row);
  void removeFromGrid(Cell* cell);
  void ensureLayout();
  void computeLayout();
  [[nodiscard]] int64_t sumWidths(int32_t first, int32_t end) const;
  [[nodiscard]] int64_t sumHeights(int32_t first, int32_t end) const;

  DrawArea* drawArea_;  // not owned
  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t alignment_ = 7;
  int32_t dx_ = 0;
  int32_t dy_ = 0;
  int32_t rows_ = 0;
  int32_t columns_ = 0;
  std::vector<Cell*> grid_;  // rows x columns, row by row
  Cell* emptyCell_ = nullptr;
  int32_t styleOrder_ = 0x4FFFFFFF;
  Cell* tableStyle_ = nullptr;
  std::vector<Cell*> colStyles_;
  std::vector<Cell*> rowStyles_;
  bool layoutNeeded_ = true;
  std::vector<int32_t> colWidths_;
  std::vector<int32_t> rowHeights_;
  int32_t resCol_ = -1;
  int32_t resRow_ = -1;
  // The box last handed out as a style parent. A style box resolves from
  // the place only when it is that box, reached by the walk that set the
  // place; otherwise the place may be left over from a walk that stopped
  // early, and the style is asked directly (table style as parent).
  TextBoxImpl2* lastParent_ = nullptr;
  std::vector<std::unique_ptr<Cell>> allCells_;
};

}  // namespace zd
