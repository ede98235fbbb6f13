/* zudori: tree maps (CTreeMapChart_) and their nodes (CTreeMapNode_).
 *
 * A tree map draws a tree of values as nested rectangles whose areas are in
 * proportion to the values. The caller builds the tree from the root node
 * down: CTreeMapNode_setData gives a node its children, which belong to the
 * chart and live until the node's next setData or CBaseChart_destroy
 * (reached through TreeMapChart2BaseChart). Nodes are styled one by one or a
 * whole depth at once through the level prototypes (depths 0 to 19): a
 * setting a node does not have comes from its depth's prototype, then from
 * its parent and the depth above, and so on up to the root. Depths 0 to 19
 * are laid out; nodes at depth 20 are placed and drawn as plain rectangles,
 * and nothing below them is.
 *
 * By default the root (depth 0) draws nothing, the top-level rectangles
 * (depth 1) take the palette's data colours in order with line-colour
 * borders, and deeper levels are unfilled outlines. Label and image-map
 * texts are templates with the fields {label}, {value}, {index},
 * {parent.label} and so on up the tree, the parent's extra fields and the
 * chart's. Colours are 0xTTRRGGBB. The functions test nothing: a handle must
 * be a live object of the function's interface; only the cast accepts
 * NULL.
 * The templates and their formats: docs/templates.md.
 */
#ifndef ZUDORI_TREEMAP_H
#define ZUDORI_TREEMAP_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_chart.h"
#include "zudori/zudori_drawobj.h"

ZUDORI_HANDLE(TreeMapChart)
ZUDORI_HANDLE(TreeMapNode)

ZUDORI_BEGIN_DECLS

/* NULL for NULL; otherwise the chart's CBaseChart handle. */
ZUDORI_API CBaseChart* TreeMapChart2BaseChart(CTreeMapChart* chart);
/* A chart of width x height pixels with its background (as
 * CBaseChart_setBackground), the root spanning it within a pixel of its
 * edges; owned by the caller until CBaseChart_destroy. */
ZUDORI_API CTreeMapChart* CTreeMapChart_create(int width, int height, int bgColor, int edgeColor,
                                               int raisedEffect);
/* The root's rectangle. */
ZUDORI_API void CTreeMapChart_setPlotArea(CTreeMapChart* chart, int x, int y, int width,
                                          int height);
ZUDORI_API CTreeMapNode* CTreeMapChart_getRootNode(CTreeMapChart* chart);
/* The prototype of a depth (held to 0 ... 19), owned by the chart. */
ZUDORI_API CTreeMapNode* CTreeMapChart_getLevelPrototype(CTreeMapChart* chart, int depth);
/* The depth whose nodes get the image-map areas; -1 (the default): the
 * leaves. */
ZUDORI_API void CTreeMapChart_setMapLevel(CTreeMapChart* chart, int depth);

/* Nodes, owned by their chart. */
/* Replaces the node's children: as many as the longest of the three arrays.
 * Child i has value i (none past the end, NaN or infinite: its value is the
 * sum of its own children's), label i (markup: docs/markup.md) and fill
 * colour i (-1 past the end: its level's). */
ZUDORI_API void CTreeMapNode_setData(CTreeMapNode* node, const double* values, int valueCount,
                                     const char* const* labels, int labelCount,
                                     const int* colors, int colorCount);
/* Columns of texts or numbers that the children's templates show as
 * {field0}, {field1} ... (by child) and {dsField0} ... (by this node).
 * (templates: docs/templates.md) */
ZUDORI_API void CTreeMapNode_addExtraField(CTreeMapNode* node, const char* const* texts,
                                           int count);
ZUDORI_API void CTreeMapNode_addExtraField2(CTreeMapNode* node, const double* numbers,
                                            int count);
/* Fill and border colours and raised effect; -1 (ZUDORI_NOT_GIVEN for the
 * effect): the level's. A fill of 0xFFFF0008 at a level deals the data
 * colours out by position. */
ZUDORI_API void CTreeMapNode_setColors(CTreeMapNode* node, int fillColor, int edgeColor,
                                       int raisedEffect);
/* The node's label: a template drawn in its rectangle at a keypad
 * alignment, cut at the rectangle's edges and wrapped at its width. Returns
 * the label, owned by the node, for further styling. (templates: docs/templates.md) */
ZUDORI_API CTextBox* CTreeMapNode_setLabelFormat(CTreeMapNode* node, const char* format,
                                                 const char* font, int fontSize, int fontColor,
                                                 int alignment);
/* How the children are laid out: method 1 squarify (near-square
 * rectangles), 2 strips, 3 halving by value, 4 halving by count, 5 slices
 * (along x at even depths, along y at odd ones), 6 none (the children keep
 * the positions CTreeMapNode_setPos gave them and are not drawn); the
 * keypad corner the layout starts from; swapXY above 0 exchanges x and y.
 * 0 or less for any of them inherits. */
ZUDORI_API void CTreeMapNode_setLayoutMethod(CTreeMapNode* node, int method, int startCorner,
                                             int swapXY);
/* Lays the children out as if the rectangle's width were ratio times its
 * height; a negative ratio inherits. */
ZUDORI_API void CTreeMapNode_setLayoutAspectRatio(CTreeMapNode* node, double ratio);
/* Lays them out as if the rectangle were multiplier times as wide as it
 * is; 0 or less inherits. */
ZUDORI_API void CTreeMapNode_setLayoutAspectMultiplier(CTreeMapNode* node, double multiplier);
/* -1 largest first, 0 as given, 1 smallest first; -2 or less inherits (the
 * default with squarify: largest first). */
ZUDORI_API void CTreeMapNode_setSorting(CTreeMapNode* node, int sorting);
/* Child i, NULL outside the children. */
ZUDORI_API CTreeMapNode* CTreeMapNode_getNode(CTreeMapNode* node, int i);
ZUDORI_API int CTreeMapNode_getNodeCount(CTreeMapNode* node);
/* The magnitude of the node's own value, else the sum of its children's. */
ZUDORI_API double CTreeMapNode_getValue(CTreeMapNode* node);
/* Held by the node. */
ZUDORI_API const char* CTreeMapNode_getLabel(CTreeMapNode* node);
/* The node's rectangle in pixels, known once the chart is laid out. */
ZUDORI_API int CTreeMapNode_getLeftX(CTreeMapNode* node);
ZUDORI_API int CTreeMapNode_getTopY(CTreeMapNode* node);
ZUDORI_API int CTreeMapNode_getWidth(CTreeMapNode* node);
ZUDORI_API int CTreeMapNode_getHeight(CTreeMapNode* node);
ZUDORI_API int CTreeMapNode_getRightX(CTreeMapNode* node);
ZUDORI_API int CTreeMapNode_getBottomY(CTreeMapNode* node);
/* Places the node from (x, y) to (x + width, y + height). */
ZUDORI_API void CTreeMapNode_setPos(CTreeMapNode* node, int x, int y, int width, int height);

ZUDORI_END_DECLS

#endif /* ZUDORI_TREEMAP_H */
