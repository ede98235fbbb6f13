/* zudori: contour layers of an XY chart (CContourLayer_).
 *
 * A contour layer shows a z value over the whole plot area. Its data, from
 * CXYChart_addContourLayer, are either a grid (x holds the distinct column
 * positions, y the row positions, z one value per node row after row, the
 * nodes in any order when given point by point) or scattered points (x, y,
 * z one per point). At each render every pixel of the plot area gets a z
 * value: a grid is resampled (smoothly by default), scattered points are
 * interpolated over their Delaunay triangulation; pixels outside the data
 * stay transparent. The area is painted in the colours of the layer's colour
 * axis and contour lines are drawn at its levels. Contour layers belong to
 * the chart and end with it; they reach the CLayer_ functions through
 * ContourLayer2Layer. The functions test nothing: a handle must be a live
 * contour layer.
 */
#ifndef ZUDORI_CONTOURLAYER_H
#define ZUDORI_CONTOURLAYER_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_coloraxis.h"
#include "zudori/zudori_drawobj.h"
#include "zudori/zudori_layer.h"
#include "zudori/zudori_mark.h"

ZUDORI_HANDLE(ContourLayer)

ZUDORI_BEGIN_DECLS

/* NULL for NULL; otherwise the layer's CLayer handle. */
ZUDORI_API CLayer* ContourLayer2Layer(CContourLayer* layer);
/* The z values, copied (NaN is missing). */
ZUDORI_API void CContourLayer_setZData(CContourLayer* layer, const double* z, int count);
/* z values beyond the bounds are drawn at the bound. ZUDORI_NO_VALUE: no
 * bound; -1.7e-100: the data's own minimum or maximum. Bounds given the wrong
 * way round are exchanged; NaN is no bound. */
ZUDORI_API void CContourLayer_setZBounds(CContourLayer* layer, double lower, double upper);
/* Smooth (cubic, the default) or linear interpolation. */
ZUDORI_API void CContourLayer_setSmoothInterpolation(CContourLayer* layer, bool smooth);
/* Contour colours at the major and minor levels of the colour axis; -1 as
 * minorColor takes color, 0xFFFF0007 draws each level in its scale colour,
 * 0xFF000000 draws no contours. */
ZUDORI_API void CContourLayer_setContourColor(CContourLayer* layer, int color, int minorColor);
/* Contour widths; -1 as minorWidth takes width, -1 as width keeps it. */
ZUDORI_API void CContourLayer_setContourWidth(CContourLayer* layer, int width, int minorWidth);
/* Contour labels from this template: {value} or {z} the level (with an
 * optional |format), {label} the colour axis's label of it. (templates: docs/templates.md) */
ZUDORI_API void CContourLayer_setContourLabelFormat(CContourLayer* layer, const char* format);
/* The label style; returns the label box (owned by the layer). A font
 * colour of 0xFF000000 turns the labels off. */
ZUDORI_API CTextBox* CContourLayer_setContourLabelStyle(CContourLayer* layer, const char* font,
                                                        double fontSize, int fontColor);
/* The gap along the line between labels (default 300 pixels) and the
 * shortest straight piece that gets labels (negative, the default: three
 * label widths). */
ZUDORI_API void CContourLayer_setContourLabelSpacing(CContourLayer* layer, int spacing,
                                                     int minLength);
/* A contour at z in its own colour and width, labelled when label (markup:
 * docs/markup.md) is not empty; it replaces a colour-scale level at the same value. The mark
 * belongs to the layer. */
ZUDORI_API CMark* CContourLayer_addCustomContour(CContourLayer* layer, double z, int lineColor,
                                                 int lineWidth, const char* label,
                                                 const char* font, double fontSize,
                                                 int fontColor);
/* Exact contours: an area lying exactly at a level is outlined, for the
 * colour-scale levels and custom contours (contour) and for the colour
 * axis's marks (markContour). */
ZUDORI_API void CContourLayer_setExactContour(CContourLayer* layer, bool contour,
                                              bool markContour);
/* Places the colour bar with its alignment point at (x, y), length pixels
 * long, its labels on the given side (2 bottom, 4 left, 6 right, 8 top);
 * returns the colour axis (owned by the layer). */
ZUDORI_API CColorAxis* CContourLayer_setColorAxis(CContourLayer* layer, int x, int y,
                                                  int alignment, int length, int side);
ZUDORI_API CColorAxis* CContourLayer_colorAxis(CContourLayer* layer);
/* z at a data position or at an image pixel, once the chart is rendered;
 * ZUDORI_NO_VALUE outside the plot area or where there are no data. */
ZUDORI_API double CContourLayer_getZAtValue(CContourLayer* layer, double x, double y);
ZUDORI_API double CContourLayer_getZAtPixel(CContourLayer* layer, int x, int y);
/* z sampled along the pixel line from (x1, y1) to (x2, y2), one pixel apart
 * along its longer direction, the samples outside the plot area left out.
 * The samples belong to the layer until the next call. */
ZUDORI_API void CContourLayer_getCrossSection(CContourLayer* layer, int x1, int y1, int x2,
                                              int y2, const double** data, int* count);

ZUDORI_END_DECLS

#endif
