/* zudori: surface charts (CSurfaceChart_).
 *
 * A surface chart draws a function z(x, y) as a lit, coloured surface in the
 * box of a 3D chart, optionally coloured by a second value w, with contour,
 * grid, zone and user lines laid on it and a projection onto a horizontal
 * plane. It reaches the CThreeDChart_ functions through
 * SurfaceChart2ThreeDChart and the CBaseChart_ functions through
 * ThreeDChart2BaseChart after that; it ends with CBaseChart_destroy.
 *
 * Data: a grid of x and y values with z row by row (z of column i and row j
 * at j x nx + i), in any order and with holes (NaN), or scattered points of
 * equal length; the drawn grid has at most 2000 columns and rows. Colours
 * are 0xTTRRGGBB; -1 in a setter means "not given". The image map is one
 * area over the whole chart whose fields {x}, {y}, {z} and {w} are filled
 * at the pointer. The functions test nothing: a handle must be a live object
 * of the function's interface; only the cast accepts NULL.
 */
#ifndef ZUDORI_SURFACECHART_H
#define ZUDORI_SURFACECHART_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_threedchart.h"

ZUDORI_HANDLE(SurfaceChart)

ZUDORI_BEGIN_DECLS

/* NULL for NULL; otherwise the chart's CThreeDChart handle. */
ZUDORI_API CThreeDChart* SurfaceChart2ThreeDChart(CSurfaceChart* chart);
/* A chart of width x height pixels with its background (as
 * CBaseChart_setBackground), its box centred with half the width as width
 * and depth and half the height as height; owned by the caller until
 * CBaseChart_destroy. */
ZUDORI_API CSurfaceChart* CSurfaceChart_create(int width, int height, int bgColor, int edgeColor,
                                               int raisedEffect);

/* Data. */
/* CSurfaceChart_setData2 without w. */
ZUDORI_API void CSurfaceChart_setData(CSurfaceChart* chart, const double* x, int xLen,
                                      const double* y, int yLen, const double* z, int zLen);
/* x, y and z as a grid or as points; w (NULL, 0: none) colours the surface
 * instead of z, cut or padded with 0 to the length of z. Empty x (or y)
 * stands for 0, 1, 2, ... */
ZUDORI_API void CSurfaceChart_setData2(CSurfaceChart* chart, const double* x, int xLen,
                                       const double* y, int yLen, const double* z, int zLen,
                                       const double* w, int wLen);
/* CSurfaceChart_setInterpolation2 with one smoothness for z and w. */
ZUDORI_API void CSurfaceChart_setInterpolation(CSurfaceChart* chart, int xSamples, int ySamples,
                                               bool isSmooth);
/* Draws the data on xSamples x ySamples nodes (ySamples below 2: xSamples),
 * smooth or linear between the data; held to 2000 a side. */
ZUDORI_API void CSurfaceChart_setInterpolation2(CSurfaceChart* chart, int xSamples, int ySamples,
                                                bool isSmoothZ, bool isSmoothW);

/* Lighting and shading. */
/* Each value below 0 keeps its setting (defaults 0.5, 0.5, 1, 8). */
ZUDORI_API void CSurfaceChart_setLighting(CSurfaceChart* chart, double ambientIntensity,
                                          double diffuseIntensity, double specularIntensity,
                                          double shininess);
/* 0 smooth, 1 flat per triangle, 2 flat per cell, 3 wire frame of
 * triangles, 4 wire frame of cells (lines wireWidth wide, at most 64); any
 * other mode paints as 0. */
ZUDORI_API void CSurfaceChart_setShadingMode(CSurfaceChart* chart, int shadingMode,
                                             int wireWidth);
/* The back of the surface: its brightness relative to the front (0.5), a
 * fixed colour, or its own lighting (each value below 0 kept). */
ZUDORI_API void CSurfaceChart_setBackSideBrightness(CSurfaceChart* chart, double brightness);
ZUDORI_API void CSurfaceChart_setBackSideColor(CSurfaceChart* chart, int color);
ZUDORI_API void CSurfaceChart_setBackSideLighting(CSurfaceChart* chart, double ambientLight,
                                                  double diffuseLight, double specularLight,
                                                  double shininess);

/* Lines and fills on the surface. */
/* Axis grid lines at the ticks of the x and y axes (-1: majorY takes majorX,
 * minor ones their major). */
ZUDORI_API void CSurfaceChart_setSurfaceAxisGrid(CSurfaceChart* chart, int majorXGridColor,
                                                 int majorYGridColor, int minorXGridColor,
                                                 int minorYGridColor);
/* Lines along the data grid's columns and rows (-1: y takes x). */
ZUDORI_API void CSurfaceChart_setSurfaceDataGrid(CSurfaceChart* chart, int xGridColor,
                                                 int yGridColor);
/* Contours at the z axis's ticks (0xFFFF0007: the colour of the level). */
ZUDORI_API void CSurfaceChart_setContourColor(CSurfaceChart* chart, int contourColor,
                                              int minorContourColor);
/* Contours at the colour axis's ticks, of w when given. */
ZUDORI_API void CSurfaceChart_setWContourColor(CSurfaceChart* chart, int contourColor,
                                               int minorContourColor);
/* A colour (a pattern) laid over the surface, fixed to the x-y plane. */
ZUDORI_API void CSurfaceChart_setSurfaceTexture(CSurfaceChart* chart, int texture);
/* The surface projected onto the plane at that height in pixels from the
 * floor (from the ceiling when the box is seen from below); 0x10000000 or
 * more away from 0: none. */
ZUDORI_API void CSurfaceChart_addXYProjection(CSurfaceChart* chart, int offset);
/* A line through the points (data units) laid on the surface; side 1 on
 * the front only, -1 on the back only, 0 both. Ignored for fewer than 2
 * points, colour 0xFF000000 or a width below 1. */
ZUDORI_API void CSurfaceChart_addSurfaceLine(CSurfaceChart* chart, const double* x, int xLen,
                                             const double* y, int yLen, int color, int lineWidth,
                                             int side);
/* A rectangle of the x-y plane filled and outlined on the surface. */
ZUDORI_API void CSurfaceChart_addSurfaceZone(CSurfaceChart* chart, double x1, double y1,
                                             double x2, double y2, int fillColor, int edgeColor,
                                             int edgeWidth);

/* The query. */
/* (x, y, z, w) under pixel (x, y) of the drawn chart through the two
 * out-parameters (count 4), or NULL and 0 off the surface or before the
 * chart is drawn. The values stay valid until the next call. */
ZUDORI_API void CSurfaceChart_getValuesAtPixel(CSurfaceChart* chart, const double** values,
                                               int* count, int x, int y);

ZUDORI_END_DECLS

#endif
