// GFMLTable: a grid of GFML text cells drawn as one draw object. Each cell
// is a text box whose style parents are its row style, its column style and
// the table style (the later-made of row and column style first), so a
// whole column or row is restyled with one call. A cell may span several
// columns and rows. The table owns every cell and style it hands out.
#pragma once

#include <cstdint>

#include "chart/draw_obj.h"

namespace zd {

class TextBox;

class GFMLTable : public DrawObj {
 public:
  // (x, y) is the table's point of the keypad alignment code (7 top-left).
  virtual void setPos(int32_t x, int32_t y, int32_t alignment) = 0;
  // Inserts a column before col (clamped to 0 to the column count) and
  // returns its style.
  virtual TextBox* insertCol(int32_t col) = 0;
  virtual TextBox* appendCol() = 0;
  virtual int32_t getColCount() = 0;
  virtual TextBox* insertRow(int32_t row) = 0;
  virtual TextBox* appendRow() = 0;
  virtual int32_t getRowCount() = 0;
  // The cell at (col, row), or null outside the grid.
  virtual TextBox* setText(int32_t col, int32_t row, const char* text) = 0;
  // A cell spanning width x height places from (col, row), clamped to the
  // grid; cells it overlaps leave the grid.
  virtual TextBox* setCell(int32_t col, int32_t row, int32_t width, int32_t height,
                           const char* text) = 0;
  // The cell covering (col, row), made empty when the place is free; null
  // outside the grid.
  virtual TextBox* getCell(int32_t col, int32_t row) = 0;
  virtual TextBox* getColStyle(int32_t col) = 0;
  virtual TextBox* getRowStyle(int32_t row) = 0;
  virtual TextBox* getStyle() = 0;
  // Marks the widths and heights to be computed again at the next request.
  virtual void layout() = 0;
  virtual int32_t getColWidth(int32_t col) = 0;
  virtual int32_t getRowHeight(int32_t row) = 0;
  virtual int32_t getWidth() = 0;
  virtual int32_t getHeight() = 0;
  // Added to the position when painting.
  virtual void setOffset(int32_t dx, int32_t dy) = 0;
};

// A table of the given size with empty places, laying its cells out on d;
// the caller owns it (a chart adds it to its draw objects).
[[nodiscard]] GFMLTable* createGFMLTable(DrawArea* d, int32_t columns, int32_t rows);

}  // namespace zd
