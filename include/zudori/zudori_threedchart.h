/* zudori: the 3D chart base (CThreeDChart_) and 3D scatter charts
 * (CThreeDScatterChart_, CThreeDScatterGroup_).
 *
 * A 3D chart shows its data inside a box: a plot region of width (x axis),
 * depth (y axis) and height (z axis) in pixels placed at a centre point of
 * the image, seen from an elevation, a rotation and a twist with some
 * perspective. The three walls that lie behind the data from that view are
 * drawn with their thickness, grid lines at the ticks, marks and outlines;
 * the x, y and z axes run along the box edges the view chooses, and a
 * colour axis can show the colour scale as a bar. The axes are ordinary
 * CAxis handles (the colour axis a CColorAxis) that belong to the chart.
 *
 * A 3D scatter chart draws groups of (x, y, z) points as data symbols from
 * far to near, optionally with drop lines to the floor, coloured per group
 * or by z through the colour axis (fill 0xFFFF0007), with a legend entry
 * per group and an image map of one rectangle per point, nearest first.
 * Image-map and legend texts are templates with the fields {x}, {y}, {z},
 * {xLabel}, {yLabel}, {zLabel}, {name} and {dataSetName}, {dataItem},
 * {dataSet} and {dataSetNo}, the chart's extra fields and computed fields.
 *
 * The chart reaches the CBaseChart_ functions in two steps,
 * ThreeDScatterChart2ThreeDChart then ThreeDChart2BaseChart, and ends with
 * CBaseChart_destroy, which deletes its axes and groups with it. Colours
 * are 0xTTRRGGBB. The functions test nothing: a handle must be a live
 * object of the function's interface; only the casts accept NULL.
 * The templates and their formats: docs/templates.md.
 */
#ifndef ZUDORI_THREEDCHART_H
#define ZUDORI_THREEDCHART_H

#include "zudori/zudori_axis.h"
#include "zudori/zudori_base.h"
#include "zudori/zudori_chart.h"
#include "zudori/zudori_coloraxis.h"
#include "zudori/zudori_drawarea.h"

ZUDORI_HANDLE(ThreeDChart)
ZUDORI_HANDLE(ThreeDScatterChart)
ZUDORI_HANDLE(ThreeDScatterGroup)

ZUDORI_BEGIN_DECLS

/* NULL for NULL; otherwise the chart's CBaseChart handle. */
ZUDORI_API CBaseChart* ThreeDChart2BaseChart(CThreeDChart* chart);
/* The box: its centre in the image and its sides in pixels. By default the
 * box is centred, its width and depth half the chart's width, its height
 * half the chart's height. */
ZUDORI_API void CThreeDChart_setPlotRegion(CThreeDChart* chart, int cx, int cy, int xWidth,
                                           int yDepth, int zHeight);
ZUDORI_API int CThreeDChart_getPlotRegionWidth(CThreeDChart* chart);
ZUDORI_API int CThreeDChart_getPlotRegionDepth(CThreeDChart* chart);
ZUDORI_API int CThreeDChart_getPlotRegionHeight(CThreeDChart* chart);
/* Degrees (30, 45, 0 by default); an angle that is not finite or is
 * MissingValue (1.7e308) leaves the stored one. An elevation of exactly 90
 * or 270 is drawn as 89.999 or 269.999. */
ZUDORI_API void CThreeDChart_setViewAngle(CThreeDChart* chart, double elevation, double rotation,
                                          double twist);
ZUDORI_API double CThreeDChart_getElevationAngle(CThreeDChart* chart);
ZUDORI_API double CThreeDChart_getRotationAngle(CThreeDChart* chart);
/* 12 by default; 0 is a parallel projection. Values that are not finite or
 * are MissingValue are ignored. */
ZUDORI_API void CThreeDChart_setPerspective(CThreeDChart* chart, double perspective);
/* The image pixel of a data point once the chart is laid out (0 before);
 * 0x80000001 for a point at or behind the eye. */
ZUDORI_API int CThreeDChart_getXCoor(CThreeDChart* chart, double x, double y, double z);
ZUDORI_API int CThreeDChart_getYCoor(CThreeDChart* chart, double x, double y, double z);
ZUDORI_API CAxis* CThreeDChart_xAxis(CThreeDChart* chart);
ZUDORI_API CAxis* CThreeDChart_yAxis(CThreeDChart* chart);
ZUDORI_API CAxis* CThreeDChart_zAxis(CThreeDChart* chart);
/* Which vertical edge carries the z axis: 2 the farther, 4 the left, 6 the
 * right, 8 (the default) the nearer of the two beside the back edge. */
ZUDORI_API void CThreeDChart_setZAxisPos(CThreeDChart* chart, int pos);
/* Places the colour bar: the point of its box that the alignment names at
 * (x, y), its length and its orientation (side code). */
ZUDORI_API CColorAxis* CThreeDChart_setColorAxis(CThreeDChart* chart, int x, int y,
                                                 int alignment, int length, int orientation);
ZUDORI_API CColorAxis* CThreeDChart_colorAxis(CThreeDChart* chart);
/* The horizontal (xy) wall, the wall of the y and z axes (yz) and that of
 * the z and x axes (zx). */
ZUDORI_API void CThreeDChart_setWallVisibility(CThreeDChart* chart, bool xyVisible,
                                               bool yzVisible, bool zxVisible);
/* yz of -1 takes xy, zx of -1 the resolved yz; -1 leaves a colour as it is. */
ZUDORI_API void CThreeDChart_setWallColor(CThreeDChart* chart, int xyColor, int yzColor,
                                          int zxColor, int borderColor);
/* Pixels (10 by default); yz of -1 takes xy, zx of -1 the resolved yz;
 * negative values are not stored. */
ZUDORI_API void CThreeDChart_setWallThickness(CThreeDChart* chart, int xyThickness,
                                              int yzThickness, int zxThickness);
/* Grid colours at the major and minor ticks; -1 takes the colour before it
 * (major y from major x, major z from major y, each minor from its major). */
ZUDORI_API void CThreeDChart_setWallGrid(CThreeDChart* chart, int majorXGridColor,
                                         int majorYGridColor, int majorZGridColor,
                                         int minorXGridColor, int minorYGridColor,
                                         int minorZGridColor);

/* NULL for NULL; otherwise the chart's CThreeDChart handle. */
ZUDORI_API CThreeDChart* ThreeDScatterChart2ThreeDChart(CThreeDScatterChart* chart);
/* A chart of width x height pixels with its background (as
 * CBaseChart_setBackground); owned by the caller until CBaseChart_destroy. */
ZUDORI_API CThreeDScatterChart* CThreeDScatterChart_create(int width, int height, int bgColor,
                                                           int edgeColor, int raisedEffect);
/* A group of points: paired x, y, z (the shortest array counts), or a grid
 * of xLen columns by yLen rows with z row by row when xLen x yLen <= zLen
 * (an empty x or y array then counts 0, 1, 2 ...). The arrays are copied.
 * A fill colour of -1 is the group's data colour; 0xFFFF0007 colours each
 * point by its z. The group belongs to the chart. */
ZUDORI_API CThreeDScatterGroup* CThreeDScatterChart_addScatterGroup(
    CThreeDScatterChart* chart, const double* xData, int xLen, const double* yData, int yLen,
    const double* zData, int zLen, const char* name, int symbol, int symbolSize, int fillColor,
    int edgeColor);

ZUDORI_API void CThreeDScatterGroup_setDataSymbol(CThreeDScatterGroup* group, int symbol,
                                                  int size, int fillColor, int edgeColor,
                                                  int lineWidth);
ZUDORI_API void CThreeDScatterGroup_setDataSymbol2(CThreeDScatterGroup* group,
                                                   const char* imageFile);
/* The surface is the caller's; it must outlive the chart's rendering. */
ZUDORI_API void CThreeDScatterGroup_setDataSymbol3(CThreeDScatterGroup* group, CDrawArea* image);
/* (x, y) pairs on the box -500..500 across and 0..1000 up. */
ZUDORI_API void CThreeDScatterGroup_setDataSymbol4(CThreeDScatterGroup* group,
                                                   const int* polygon, int len, int size,
                                                   int fillColor, int edgeColor);
ZUDORI_API void CThreeDScatterGroup_setSymbolOffset(CThreeDScatterGroup* group, int offsetX,
                                                    int offsetY);
/* Colour 0xFF000000 or width 0: no drop lines. */
ZUDORI_API void CThreeDScatterGroup_setDropLine(CThreeDScatterGroup* group, int color, int width);
/* Width or height 0: no legend entry; a negative width: the symbol image;
 * a negative height: square; colour -1: the group's colour. */
ZUDORI_API void CThreeDScatterGroup_setLegendIcon(CThreeDScatterGroup* group, int width,
                                                  int height, int color);

ZUDORI_END_DECLS

#endif /* ZUDORI_THREEDCHART_H */
