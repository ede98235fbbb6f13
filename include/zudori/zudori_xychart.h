/* zudori: XY charts (CXYChart_) and their plot areas (CPlotArea_).
 *
 * An XY chart places layers of data (its layer functions hand them out, see
 * zudori_layer.h) on a rectangular plot area framed by four main axes, xAxis
 * at the bottom, yAxis on the left, xAxis2 on top and yAxis2 on the right,
 * and any number of added axes. The chart reaches the CBaseChart_ functions
 * through XYChart2BaseChart and ends with CBaseChart_destroy, which deletes
 * its axes, layers and plot area with it.
 *
 * Pixels are image pixels. Positions of values are known once the axes are
 * laid out: at the first output, or earlier through CXYChart_layoutAxes,
 * CXYChart_packPlotArea or CBaseChart_layout. Colours are 0xTTRRGGBB; those
 * the zone and scale functions return mean something only on this chart.
 * Arrays are a pointer followed by a count; a count of 0 is an empty array
 * whatever the pointer. An axis argument of NULL means yAxis where a
 * function says so. The functions test nothing: a handle must be a live
 * object of the function's interface; only the cast accepts NULL.
 */
#ifndef ZUDORI_XYCHART_H
#define ZUDORI_XYCHART_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_axis.h"
#include "zudori/zudori_chart.h"
#include "zudori/zudori_layer.h"
#include "zudori/zudori_datautil.h"
#include "zudori/zudori_barlayer.h"
#include "zudori/zudori_boxlayer.h"
#include "zudori/zudori_heatmaplayer.h"
#include "zudori/zudori_contourlayer.h"
#include "zudori/zudori_vectorlayer.h"
#include "zudori/zudori_curvelayers.h"

ZUDORI_HANDLE(XYChart)
ZUDORI_HANDLE(PlotArea)

ZUDORI_BEGIN_DECLS

/* NULL for NULL; otherwise the chart's CBaseChart handle. */
ZUDORI_API CBaseChart* XYChart2BaseChart(CXYChart* chart);
/* A chart of width x height pixels with its background (as
 * CBaseChart_setBackground), its plot area and its four main axes; owned by
 * the caller until CBaseChart_destroy. */
ZUDORI_API CXYChart* CXYChart_create(int width, int height, int bgColor, int edgeColor,
                                     int raisedEffect);

/* Axes, all owned by the chart. */
/* A further axis on side 2 (bottom), 4 (left), 6 (right) or 8 (top), offset
 * pixels out from the plot area; NULL for any other side. */
ZUDORI_API CAxis* CXYChart_addAxis(CXYChart* chart, int side, int offset);
ZUDORI_API CAxis* CXYChart_yAxis(CXYChart* chart);
ZUDORI_API CAxis* CXYChart_yAxis2(CXYChart* chart);
/* yAxis2 follows yAxis: value on yAxis2 = value on yAxis x slope +
 * intercept. */
ZUDORI_API void CXYChart_syncYAxis(CXYChart* chart, double slope, double intercept);
/* yAxis on the right and yAxis2 on the left. */
ZUDORI_API void CXYChart_setYAxisOnRight(CXYChart* chart, bool onRight);
ZUDORI_API CAxis* CXYChart_xAxis(CXYChart* chart);
ZUDORI_API CAxis* CXYChart_xAxis2(CXYChart* chart);
/* xAxis on top and xAxis2 at the bottom. */
ZUDORI_API void CXYChart_setXAxisOnTop(CXYChart* chart, bool onTop);
/* The x axes vertical (xAxis on the left) and the y axes horizontal (yAxis
 * at the bottom). */
ZUDORI_API void CXYChart_swapXY(CXYChart* chart, bool swap);
/* mode bit 1 places xAxis where yAxis has the value 0, bit 2 yAxis where
 * xAxis has 0 (the nearer end when 0 is out of range); a mode other than 0
 * also drops the plot area's default border. option bits make ranges
 * symmetric about 0: 1 the x range, 2 the x range when it spans both signs,
 * 4 and 8 the same for the y range, 0x10 and 0x20 both with one magnitude. */
ZUDORI_API void CXYChart_setAxisAtOrigin(CXYChart* chart, int mode, int option);

/* Values and pixels. */
/* The image pixel of a value along xAxis (an x pixel, a y pixel when
 * swapped), rounded and kept within +-1073741823; 0x80000001
 * (ZUDORI_NOT_GIVEN) for ZUDORI_NO_VALUE and NaN. getYCoor along the axis
 * (NULL: yAxis). */
ZUDORI_API int CXYChart_getXCoor(CXYChart* chart, double value);
ZUDORI_API int CXYChart_getYCoor(CXYChart* chart, double value, CAxis* axis);
/* The value at an image pixel, interpolated between the axis ends (not kept
 * within them); ZUDORI_NO_VALUE when the axis has no length and the pixel
 * is not on it. getYValue on the axis (NULL: yAxis). */
ZUDORI_API double CXYChart_getXValue(CXYChart* chart, int coor);
ZUDORI_API double CXYChart_getYValue(CXYChart* chart, int coor, CAxis* axis);

/* Colours that change with the value where they are painted. */
/* belowColor where the value on xAxis (on the axis, NULL: yAxis) is below
 * the threshold, aboveColor from it on. */
ZUDORI_API int CXYChart_xZoneColor(CXYChart* chart, double threshold, int belowColor,
                                   int aboveColor);
ZUDORI_API int CXYChart_yZoneColor(CXYChart* chart, double threshold, int belowColor,
                                   int aboveColor, CAxis* axis);
/* A colour scale along xAxis (along the axis, NULL: yAxis): values and
 * colours in turn. Fewer than 2 entries give 0xFF000000 (nothing drawn), 2
 * or 3 the plain colour of entry 1. */
ZUDORI_API int CXYChart_xScaleColor(CXYChart* chart, const double* table, int count);
ZUDORI_API int CXYChart_yScaleColor(CXYChart* chart, const double* table, int count, CAxis* axis);

/* Plot area, layers and layout. */
/* Places the plot area at (x, y) with its size and sets its background
 * (CPlotArea_setBackground: altBgColor -1 for none) and grid colours
 * (CPlotArea_setGridColor, the minor lines as the major ones). Axes already
 * laid out are laid out again. Returns the chart's one plot area. */
ZUDORI_API CPlotArea* CXYChart_setPlotArea(CXYChart* chart, int x, int y, int width, int height,
                                           int bgColor, int altBgColor, int edgeColor,
                                           int hGridColor, int vGridColor);
ZUDORI_API CPlotArea* CXYChart_getPlotArea(CXYChart* chart);
/* Clips the layers to the plot area widened by margin pixels on each side;
 * a margin of 0x3FFFFFFF or more (the default) clips nothing. */
ZUDORI_API void CXYChart_setClipping(CXYChart* chart, int margin);
/* Every data array handed in from now on keeps at most length elements from
 * index start; negative values count as 0. Arrays handed in earlier stay as
 * they are. */
ZUDORI_API void CXYChart_setTrimData(CXYChart* chart, int start, int length);
/* Layers. Each new layer is painted under the layers added before it (the
 * first added ends on top) and belongs to the chart. A data set's name is
 * markup text, shown by the legend (markup: docs/markup.md). */
/* A bar layer with one data set (as CLayer_addDataSet) and a 3D depth in
 * pixels (0: flat, -1: chosen by the chart). */
ZUDORI_API CBarLayer* CXYChart_addBarLayer(CXYChart* chart, const double* data, int count,
                                           int color, const char* name, int depth);
/* A bar layer with one data set per value, each holding its value alone at
 * its own position: bars in colours[i] (-1, automatic, beyond the colours)
 * named names[i] (none beyond the names). */
ZUDORI_API CBarLayer* CXYChart_addBarLayer3(CXYChart* chart, const double* data, int count,
                                            const int* colors, int colorCount,
                                            const char* const* names, int nameCount, int depth);
/* An empty bar layer whose data sets combine by combineMethod (see
 * CLayer_setDataCombineMethod); the x axis gets its indent unless set. */
ZUDORI_API CBarLayer* CXYChart_addBarLayer2(CXYChart* chart, int combineMethod, int depth);
/* A line layer with one data set (as CLayer_addDataSet) and a 3D depth in
 * pixels (0: flat, -1: chosen by the chart). */
ZUDORI_API CLineLayer* CXYChart_addLineLayer(CXYChart* chart, const double* data, int count,
                                             int color, const char* name, int depth);
/* An empty line layer; line layers never stack, whatever combineMethod. */
ZUDORI_API CLineLayer* CXYChart_addLineLayer2(CXYChart* chart, int combineMethod, int depth);
/* A line layer whose one data set draws the accelerator's series id, thinned
 * to the points the plot can show; the accelerator is kept, not owned, and
 * must outlive the chart's rendering. */
ZUDORI_API CLineLayer* CXYChart_addLineLayer3(CXYChart* chart, CDataAccelerator* accelerator,
                                              const char* id, int color, const char* name);
/* An area layer of one data set, and an empty one whose data sets are
 * overlaid (combineMethod 0), stacked (1) or stacked as percentages (4). */
ZUDORI_API CAreaLayer* CXYChart_addAreaLayer(CXYChart* chart, const double* data, int count,
                                             int color, const char* name, int depth);
ZUDORI_API CAreaLayer* CXYChart_addAreaLayer2(CXYChart* chart, int combineMethod, int depth);
/* Box layers (zudori_boxlayer.h): one item per x position. All put the x
 * axis labels inside their slots unless CAxis_setIndent chose; the HLOC and
 * candlestick layers also start the x axis without margins. */
/* An empty HLOC layer: add the high, low, open and close data sets in this
 * order. */
ZUDORI_API CHLOCLayer* CXYChart_addHLOCLayer2(CXYChart* chart);
/* An HLOC layer of the four series, all in one colour (-1: automatic). */
ZUDORI_API CHLOCLayer* CXYChart_addHLOCLayer(CXYChart* chart, const double* highData,
                                             int highCount, const double* lowData, int lowCount,
                                             const double* openData, int openCount,
                                             const double* closeData, int closeCount, int color);
/* An HLOC layer in upColor with the colour method colorMode (-1: 0 when
 * downColor is -1, else 2), downColor for falling items (-1: upColor) and
 * the close before the first item. */
ZUDORI_API CHLOCLayer* CXYChart_addHLOCLayer3(CXYChart* chart, const double* highData,
                                              int highCount, const double* lowData, int lowCount,
                                              const double* openData, int openCount,
                                              const double* closeData, int closeCount,
                                              int upColor, int downColor, int colorMode,
                                              double leadValue);
/* Candlesticks with rising bodies in riseColor, falling ones in fallColor,
 * edges and shadows in edgeColor; a gap of 0.1 between items. */
ZUDORI_API CCandleStickLayer* CXYChart_addCandleStickLayer(
    CXYChart* chart, const double* highData, int highCount, const double* lowData, int lowCount,
    const double* openData, int openCount, const double* closeData, int closeCount,
    int riseColor, int fallColor, int edgeColor);
/* Box-whiskers with boxes in fillColor and edgeColor, whiskers and lines in
 * whiskerColor (-1: a darker shade of the fill); a gap of 0.2 between items.
 * An empty series draws no part of its kind. */
ZUDORI_API CBoxWhiskerLayer* CXYChart_addBoxWhiskerLayer(
    CXYChart* chart, const double* boxTop, int topCount, const double* boxBottom,
    int bottomCount, const double* maxData, int maxCount, const double* minData, int minCount,
    const double* midData, int midCount, int fillColor, int whiskerColor, int edgeColor);
/* Box-whiskers with one colour and legend name per box, as
 * CBoxWhiskerLayer_setBoxColors, at the whisker brightness. */
ZUDORI_API CBoxWhiskerLayer* CXYChart_addBoxWhiskerLayer2(
    CXYChart* chart, const double* boxTop, int topCount, const double* boxBottom,
    int bottomCount, const double* maxData, int maxCount, const double* minData, int minCount,
    const double* midData, int midCount, const int* colors, int colorCount,
    const char* const* names, int nameCount, double whiskerBrightness);
/* Boxes from top to bottom in one colour, under one legend name. */
ZUDORI_API CBoxWhiskerLayer* CXYChart_addBoxLayer(CXYChart* chart, const double* boxTop,
                                                  int topCount, const double* boxBottom,
                                                  int bottomCount, int color, const char* name);
/* A scatter layer: the y values at the x values (count 0: at the indexes),
 * each drawn as the symbol (a shape code) of symbolSize pixels in fillColor
 * (-1: automatic) with edgeColor, without lines. */
ZUDORI_API CLineLayer* CXYChart_addScatterLayer(CXYChart* chart, const double* xData, int xCount,
                                                const double* yData, int yCount,
                                                const char* name, int symbol, int symbolSize,
                                                int fillColor, int edgeColor);
/* A trend layer fitted to one data set of y values at the x values (xCount
 * 0: at the indexes), with a depth for 3D. */
ZUDORI_API CTrendLayer* CXYChart_addTrendLayer(CXYChart* chart, const double* data, int count,
                                               int color, const char* name, int depth);
ZUDORI_API CTrendLayer* CXYChart_addTrendLayer2(CXYChart* chart, const double* xData, int xCount,
                                                const double* yData, int yCount, int color,
                                                const char* name, int depth);
/* A spline layer (a smooth curve through the points) and a step-line layer
 * (a staircase) of one data set, none for count 0. */
ZUDORI_API CSplineLayer* CXYChart_addSplineLayer(CXYChart* chart, const double* data, int count,
                                                 int color, const char* name);
ZUDORI_API CStepLineLayer* CXYChart_addStepLineLayer(CXYChart* chart, const double* data,
                                                     int count, int color, const char* name);
/* The band between two lines (of line or trend layers or marks of this
 * chart), in color12 where line1 lies above line2 and color21 (-1: color12)
 * below; a NULL line draws nothing. */
ZUDORI_API CInterLineLayer* CXYChart_addInterLineLayer(CXYChart* chart, CLineObj* line1,
                                                       CLineObj* line2, int color12, int color21);
/* A vector layer: an arrow at every (x, y) point (x count 0: at the
 * indexes) with the lengths and directions of CVectorLayer_setVector in the
 * unit of lengthScale, in one colour (-1: automatic), under the legend name. */
ZUDORI_API CVectorLayer* CXYChart_addVectorLayer(CXYChart* chart, const double* xData,
                                                 int xCount, const double* yData, int yCount,
                                                 const double* lengths, int lengthCount,
                                                 const double* directions, int directionCount,
                                                 int lengthScale, int color, const char* name);
/* A contour layer of z over the plot area: a grid when x and y hold the
 * distinct column and row positions and z one value per node (or x, y and z
 * one per node in any order), else scattered points; see
 * zudori_contourlayer.h. A count of 0 for x makes the columns 0, 1, 2 ... */
ZUDORI_API CContourLayer* CXYChart_addContourLayer(CXYChart* chart, const double* xData,
                                                   int xCount, const double* yData, int yCount,
                                                   const double* zData, int zCount);
/* A discrete heat map of the z values at the x and y positions (boundaries
 * or centres of the cells); positions not given are made as 0, 1, 2 ... */
ZUDORI_API CDiscreteHeatMapLayer* CXYChart_addDiscreteHeatMapLayer(CXYChart* chart,
                                                                   const double* xData, int xCount,
                                                                   const double* yData, int yCount,
                                                                   const double* zData, int zCount);
/* The same with xCount columns of cells (0 or less: about a square grid,
 * more than the z values: one column per value), row after row. */
ZUDORI_API CDiscreteHeatMapLayer* CXYChart_addDiscreteHeatMapLayer2(CXYChart* chart,
                                                                    const double* zData,
                                                                    int zCount, int xCount);
/* Layer i in the order added; getLayerByZ in painting order, 0 the bottom
 * layer (painted first). NULL out of range. The layers belong to the
 * chart. */
ZUDORI_API CLayer* CXYChart_getLayer(CXYChart* chart, int i);
ZUDORI_API CLayer* CXYChart_getLayerByZ(CXYChart* chart, int i);
ZUDORI_API int CXYChart_getLayerCount(CXYChart* chart);
/* The x value of the data position nearest to a pixel along the x axis,
 * over every layer (the first layer wins a tie); ZUDORI_NO_VALUE with no
 * positions. */
ZUDORI_API double CXYChart_getNearestXValue(CXYChart* chart, double coor);
/* Scales and places the axes now, from the layers and data given so far;
 * layers and data added afterwards do not change the scales. */
ZUDORI_API void CXYChart_layoutAxes(CXYChart* chart);
/* Lays the axes out and fits the plot area with its axes, their labels and
 * titles into the box from (left, top) to (right, bottom), widening the box
 * where the plot would be narrower (lower) than minWidth (minHeight). A box
 * side with left >= right (top >= bottom) leaves that direction as it was. */
ZUDORI_API void CXYChart_packPlotArea(CXYChart* chart, int left, int top, int right, int bottom,
                                      int minWidth, int minHeight);

/* Plot areas, owned by their chart. */
/* CPlotArea_setAltBgColor with horizontal bands. */
ZUDORI_API void CPlotArea_setBackground(CPlotArea* plotArea, int color, int altColor,
                                        int edgeColor);
/* An image file (or "@/" resource) placed by a keypad alignment code 1-9;
 * another code tiles it over the plot area. */
ZUDORI_API void CPlotArea_setBackground2(CPlotArea* plotArea, const char* fileName,
                                         int alignment);
/* One background colour per quadrant about the value 0 of both axes:
 * quadrant 1 is x > 0 and y > 0 (top right), counted anticlockwise. */
ZUDORI_API void CPlotArea_set4QBgColor(CPlotArea* plotArea, int q1Color, int q2Color, int q3Color,
                                       int q4Color, int edgeColor);
/* Bands alternating between color1 and color2 from one major tick to the
 * next, along yAxis (horizontal bands) or xAxis; color2 -1 or equal to
 * color1: one colour. edgeColor -1: the palette line colour (none with the
 * axes at the origin). */
ZUDORI_API void CPlotArea_setAltBgColor(CPlotArea* plotArea, bool horizontal, int color1,
                                        int color2, int edgeColor);
/* Colours of the grid lines at the major and minor ticks of the y axes
 * (horizontal) and of the x axes (vertical). -1: vGridColor and
 * minorHGridColor as hGridColor, minorVGridColor as vGridColor;
 * 0xFF000000: no lines. */
ZUDORI_API void CPlotArea_setGridColor(CPlotArea* plotArea, int hGridColor, int vGridColor,
                                       int minorHGridColor, int minorVGridColor);
/* Their widths in pixels, -1 inheriting as for the colours. */
ZUDORI_API void CPlotArea_setGridWidth(CPlotArea* plotArea, int hGridWidth, int vGridWidth,
                                       int minorHGridWidth, int minorVGridWidth);
/* The axes whose ticks place the vertical and the horizontal grid lines;
 * NULL leaves that one as it was. */
ZUDORI_API void CPlotArea_setGridAxis(CPlotArea* plotArea, CAxis* xGridAxis, CAxis* yGridAxis);
/* Paints the grid just over the layer and under the layers in front of it;
 * NULL: under every layer. */
ZUDORI_API void CPlotArea_moveGridBefore(CPlotArea* plotArea, CLayer* layer);
/* The plot rectangle. */
ZUDORI_API int CPlotArea_getLeftX(CPlotArea* plotArea);
ZUDORI_API int CPlotArea_getTopY(CPlotArea* plotArea);
ZUDORI_API int CPlotArea_getWidth(CPlotArea* plotArea);
ZUDORI_API int CPlotArea_getHeight(CPlotArea* plotArea);
/* getLeftX + getWidth, getTopY + getHeight. */
ZUDORI_API int CPlotArea_getRightX(CPlotArea* plotArea);
ZUDORI_API int CPlotArea_getBottomY(CPlotArea* plotArea);

ZUDORI_END_DECLS

#endif /* ZUDORI_XYCHART_H */
