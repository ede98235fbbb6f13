/* zudori: the draw objects of a chart (CDrawObj_, CBox_, CTextBox_, CLine_,
 * CGFMLTable_, CLegendBox_).
 *
 * Everything a chart draws apart from its body is a draw object: titles,
 * free texts, lines, tables of markup text, the legend, and the labels and
 * marks of axes and meters. No draw object is made by a create function:
 * charts and tables hand them out, they belong to their chart, end with it
 * (CBaseChart_destroy) and have no destroy function of their own.
 *
 * The interfaces build on one another: a text box is a box, a box, a line and
 * a table are draw objects. These handles pass unchanged to the functions of
 * the interface below them through the identity casts (TextBox2Box,
 * Box2DrawObj ...). The legend is a text box reached only through
 * LegendBox2TextBox, which adjusts the handle.
 *
 * Colours are 0xTTRRGGBB as for the drawing surface; alignments are keypad
 * codes (7 8 9 top row, 4 5 6 middle, 1 2 3 bottom). The functions test
 * nothing: a handle must be a live object of the function's interface; only
 * the casts accept NULL.
 */
#ifndef ZUDORI_DRAWOBJ_H
#define ZUDORI_DRAWOBJ_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_drawarea.h"

ZUDORI_HANDLE(DrawObj)
ZUDORI_HANDLE(Box)
ZUDORI_HANDLE(TextBox)
ZUDORI_HANDLE(Line)
ZUDORI_HANDLE(GFMLTable)
ZUDORI_HANDLE(LegendBox)

ZUDORI_BEGIN_DECLS

/* Any value, negative included; objects of lower z-order are painted first,
 * objects of equal z-order in the order they were added. A new object has
 * z-order 65535. */
ZUDORI_API void CDrawObj_setZOrder(CDrawObj* obj, int z);
/* Draws the object on a surface now, outside the chart's own rendering. */
ZUDORI_API void CDrawObj_paint(CDrawObj* obj, CDrawArea* area);

/* Boxes: a rectangle with a background, a border and rounded corners. */
ZUDORI_API void CBox_setPos(CBox* box, int x, int y);
/* A width or height of 0 or less fits the box to its content. */
ZUDORI_API void CBox_setSize(CBox* box, int width, int height);
/* edgeColor -1 draws the border in the background colour; raisedEffect is a
 * bevel width (negative: sunken) or an effect code. */
ZUDORI_API void CBox_setBackground(CBox* box, int color, int edgeColor, int raisedEffect);
/* Top-left, top-right, bottom-right, bottom-left; each of r2, r3, r4 that is
 * -1 takes r1. A negative radius at a corner the box shares with the image
 * follows the chart's rounded frame. */
ZUDORI_API void CBox_setRoundedCorners(CBox* box, int r1, int r2, int r3, int r4);
ZUDORI_API int CBox_getLeftX(CBox* box);
ZUDORI_API int CBox_getTopY(CBox* box);
ZUDORI_API int CBox_getWidth(CBox* box);
ZUDORI_API int CBox_getHeight(CBox* box);
/* The shape and coords attributes of an image-map area covering the box,
 * moved by the offset; held by the box until its next such call. (output: docs/output.md) */
ZUDORI_API const char* CBox_getImageCoor(CBox* box, int offsetX, int offsetY);

/* Text boxes: one piece of markup text inside a box. */
/* Markup text (markup: docs/markup.md); NULL is the empty text. Copied. */
ZUDORI_API void CTextBox_setText(CTextBox* box, const char* text);
/* Where the position lies on the box, and the text inside it. */
ZUDORI_API void CTextBox_setAlignment(CTextBox* box, int alignment);
/* A font name as for CDrawArea_text2 (font names: docs/markup.md), and a
 * face index in a collection. */
ZUDORI_API void CTextBox_setFontStyle(CTextBox* box, const char* font, int fontIndex);
/* Height and width in points; a value of 0 or less takes the other one. */
ZUDORI_API void CTextBox_setFontSize(CTextBox* box, double fontHeight, double fontWidth);
/* Degrees counter-clockwise; vertical stacks the characters. */
ZUDORI_API void CTextBox_setFontAngle(CTextBox* box, double angle, bool vertical);
ZUDORI_API void CTextBox_setFontColor(CTextBox* box, int color);
/* Margins between border and text; a negative margin is chosen from the
 * font, the angle and the border. */
ZUDORI_API void CTextBox_setMargin2(CTextBox* box, int left, int right, int top, int bottom);
ZUDORI_API void CTextBox_setMargin(CTextBox* box, int margin);
/* A fixed width, which is also the width the text wraps at. */
ZUDORI_API void CTextBox_setWidth(CTextBox* box, int width);
ZUDORI_API void CTextBox_setHeight(CTextBox* box, int height);
/* The width the text wraps at, with any number of lines. */
ZUDORI_API void CTextBox_setMaxWidth(CTextBox* box, int maxWidth);
/* The width the text wraps at and the largest number of lines shown. */
ZUDORI_API void CTextBox_setTruncate(CTextBox* box, int maxWidth, int maxLines);

/* Lines: a straight line from (x1, y1) to (x2, y2). */
ZUDORI_API void CLine_setPos(CLine* line, int x1, int y1, int x2, int y2);
ZUDORI_API void CLine_setColor(CLine* line, int color);
ZUDORI_API void CLine_setWidth(CLine* line, int width);

/* Tables: a grid of markup text cells (markup: docs/markup.md). Each cell is a text box whose
 * settings not given to it come from its row style, its column style and the
 * table style. Cells and styles are text boxes owned by the table; an index
 * outside the grid gives NULL. */
/* (x, y) is the table's point of the alignment code (7: top-left). */
ZUDORI_API void CGFMLTable_setPos(CGFMLTable* table, int x, int y, int alignment);
/* Inserts a column or row before index col or row (clamped to the grid) or
 * at the end, and returns its style. */
ZUDORI_API CTextBox* CGFMLTable_insertCol(CGFMLTable* table, int col);
ZUDORI_API CTextBox* CGFMLTable_appendCol(CGFMLTable* table);
ZUDORI_API int CGFMLTable_getColCount(CGFMLTable* table);
ZUDORI_API CTextBox* CGFMLTable_insertRow(CGFMLTable* table, int row);
ZUDORI_API CTextBox* CGFMLTable_appendRow(CGFMLTable* table);
ZUDORI_API int CGFMLTable_getRowCount(CGFMLTable* table);
/* Sets the text of the cell at (col, row) and returns the cell
 * (markup: docs/markup.md). */
ZUDORI_API CTextBox* CGFMLTable_setText(CGFMLTable* table, int col, int row, const char* text);
/* A cell spanning width x height places from (col, row), clamped to the
 * grid; the cells it covers leave the grid. */
ZUDORI_API CTextBox* CGFMLTable_setCell(CGFMLTable* table, int col, int row, int width, int height,
                                        const char* text);
/* The cell covering (col, row), made empty when the place is free. */
ZUDORI_API CTextBox* CGFMLTable_getCell(CGFMLTable* table, int col, int row);
ZUDORI_API CTextBox* CGFMLTable_getColStyle(CGFMLTable* table, int col);
ZUDORI_API CTextBox* CGFMLTable_getRowStyle(CGFMLTable* table, int row);
ZUDORI_API CTextBox* CGFMLTable_getStyle(CGFMLTable* table);
/* Column widths and row heights are measured again at the next request. */
ZUDORI_API void CGFMLTable_layout(CGFMLTable* table);
ZUDORI_API int CGFMLTable_getColWidth(CGFMLTable* table, int col);
ZUDORI_API int CGFMLTable_getRowHeight(CGFMLTable* table, int row);
ZUDORI_API int CGFMLTable_getWidth(CGFMLTable* table);
ZUDORI_API int CGFMLTable_getHeight(CGFMLTable* table);

/* The legend: the chart's entries and the caller's keys in a box. */
/* 0 flows the entries in lines; n > 0 a grid of n columns; -2 as many
 * columns as fit. */
ZUDORI_API void CLegendBox_setCols(CLegendBox* legend, int columns);
ZUDORI_API void CLegendBox_setReverse(CLegendBox* legend, bool reverse);
/* A key after the entries so far: markup text (NULL is empty), colour, line width
 * (above 0: drawn as a line when line-style keys are on; -999: the text
 * alone) and an optional icon surface, not owned, which must outlive the
 * legend. */
ZUDORI_API void CLegendBox_addKey(CLegendBox* legend, const char* text, int color, int lineWidth,
                                  CDrawArea* icon);
/* The same at sort position pos among the entries. */
ZUDORI_API void CLegendBox_addKey2(CLegendBox* legend, int pos, const char* text, int color,
                                   int lineWidth, CDrawArea* icon);
/* -1 for any of them keeps its default. */
ZUDORI_API void CLegendBox_setKeySize(CLegendBox* legend, int width, int height, int gap);
ZUDORI_API void CLegendBox_setKeySpacing(CLegendBox* legend, int keySpacing, int lineSpacing);
ZUDORI_API void CLegendBox_setKeyBorder(CLegendBox* legend, int edgeColor, int raisedEffect);
/* The image-map shape and coords of entry index, or NULL; held by the legend
 * until its next such call. The whole legend's area is CBox_getImageCoor.
 * (output: docs/output.md) */
ZUDORI_API const char* CLegendBox_getImageCoor(CLegendBox* legend, int index, int offsetX,
                                               int offsetY);
/* One area per entry, or NULL for a legend that is not placed; held by the
 * legend until its next such call. (output: docs/output.md;
 * templates: docs/templates.md) */
ZUDORI_API const char* CLegendBox_getHTMLImageMap(CLegendBox* legend, const char* url,
                                                  const char* queryFormat, const char* extraAttr,
                                                  int offsetX, int offsetY);
/* Keys of a line width above 0 are drawn as lines, their icon on top. */
ZUDORI_API void CLegendBox_setLineStyleKey(CLegendBox* legend, bool lineStyle);

/* Casts. The identity casts return the handle itself (NULL for NULL); the
 * legend's cast adjusts it to the legend's text box part. */
ZUDORI_API CDrawObj* Box2DrawObj(CBox* box);
ZUDORI_API CBox* TextBox2Box(CTextBox* box);
ZUDORI_API CDrawObj* Line2DrawObj(CLine* line);
ZUDORI_API CDrawObj* GFMLTable2DrawObj(CGFMLTable* table);
ZUDORI_API CTextBox* LegendBox2TextBox(CLegendBox* legend);

ZUDORI_END_DECLS

#endif /* ZUDORI_DRAWOBJ_H */
