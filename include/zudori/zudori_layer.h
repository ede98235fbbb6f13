/* zudori: what every layer of an XY chart has in common (CLayer_), and its
 * data sets (CDataSet_).
 *
 * A layer draws data sets on an XY chart's plot area: bars, lines, areas,
 * HLOC, box-whisker, trend, vector, contour and heat-map layers all reach
 * these functions through their cast to CLayer. No layer or data set is made
 * or ended by a function of its own: layers come from the chart's layer
 * functions, data sets from CLayer_addDataSet (or with the layer); both
 * belong to the chart and end with it (CBaseChart_destroy).
 *
 * Data arrays are copied when handed in, cut to the chart's trim window
 * (CXYChart_setTrimData); NaN and infinities become ZUDORI_NO_VALUE, which
 * marks a missing value. Arrays are a pointer followed by a count; a count of
 * 0 is an empty array whatever the pointer. Colours are 0xTTRRGGBB; -1 as a
 * data colour means "automatic". Pixel results are image pixels once the
 * chart's axes are laid out. The functions test nothing: a handle must be a
 * live object of the function's interface.
 */
#ifndef ZUDORI_LAYER_H
#define ZUDORI_LAYER_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_axis.h"
#include "zudori/zudori_drawarea.h"
#include "zudori/zudori_drawobj.h"
#include "zudori/zudori_mark.h"

ZUDORI_HANDLE(Layer)
ZUDORI_HANDLE(DataSet)
ZUDORI_HANDLE(LineLayer)

ZUDORI_BEGIN_DECLS

/* Layers. */
/* 3D depth and the gap to the layer behind, in pixels; depth -1: chosen by
 * the chart. */
ZUDORI_API void CLayer_set3D(CLayer* layer, int depth, int gap);
/* Line width of the data sets that set none of their own. */
ZUDORI_API void CLayer_setLineWidth(CLayer* layer, int width);
/* Edge colour of the data sets that set none of their own, and of bars and
 * areas; effect is a bevel width or an effect code. */
ZUDORI_API void CLayer_setBorderColor(CLayer* layer, int color, int effect);
/* CLayer_setLegendOrder with an automatic layer order. */
ZUDORI_API void CLayer_setLegend(CLayer* layer, int order);
/* dataSetOrder 0: the legend lists the first data set first, 2: the layer
 * adds no legend entries, another value: reversed. layerOrder places the
 * layer's entries among those of the other layers; -1: by the order the
 * layers were added. */
ZUDORI_API void CLayer_setLegendOrder(CLayer* layer, int dataSetOrder, int layerOrder);
/* Markup ("<*img=@@n*>", docs/markup.md) that draws the legend key of data
 * set i inside any text of the chart; NULL for no such data set. Held by the layer until its
 * next call of a text-returning function. */
ZUDORI_API const char* CLayer_getLegendIcon(CLayer* layer, int i);
/* Paints the layer just in front of (behind) another layer of the chart;
 * NULL or a layer of another chart: in front of (behind) all. */
ZUDORI_API void CLayer_moveFront(CLayer* layer, CLayer* other);
ZUDORI_API void CLayer_moveBack(CLayer* layer, CLayer* other);
/* How the data sets combine: 1 stacked, 3 side by side (bars), 4 stacked
 * as percentages; another value overlays them. */
ZUDORI_API void CLayer_setDataCombineMethod(CLayer* layer, int method);
/* A new data set of the values, its colour (-1: the chart's next data
 * colour) and name (NULL: none), in the data group last added. Owned by the
 * layer. */
ZUDORI_API CDataSet* CLayer_addDataSet(CLayer* layer, const double* data, int count, int color,
                                       const char* name);
/* Starts a data group: the data sets added from now on belong to it. */
ZUDORI_API void CLayer_addDataGroup(CLayer* layer, const char* name);
/* Columns of texts or numbers, one entry per data position, that the layer's
 * label templates show as field0, field1 ... in the order added. Copied.
 * (templates: docs/templates.md) */
ZUDORI_API void CLayer_addExtraField(CLayer* layer, const char* const* texts, int count);
ZUDORI_API void CLayer_addExtraField2(CLayer* layer, const double* numbers, int count);
/* Data set i in the order added; getDataSetByZ counts from the last one
 * added. NULL when i is negative or not below the count. */
ZUDORI_API CDataSet* CLayer_getDataSet(CLayer* layer, int i);
ZUDORI_API CDataSet* CLayer_getDataSetByZ(CLayer* layer, int i);
ZUDORI_API int CLayer_getDataSetCount(CLayer* layer);
/* The y axis the layer's values are shown on: the chart's yAxis2 when
 * secondary, else its yAxis; setUseYAxis takes any axis of the chart, NULL
 * the primary y axis. Data sets may choose their own. */
ZUDORI_API void CLayer_setUseYAxis2(CLayer* layer, bool secondary);
ZUDORI_API void CLayer_setUseYAxis(CLayer* layer, CAxis* axis);
/* The x values of the data positions (copied); without x data the positions
 * are the indexes 0, 1, 2 ... */
ZUDORI_API void CLayer_setXData(CLayer* layer, const double* xValues, int count);
/* The data positions spread evenly from minValue (the first) to maxValue
 * (the last). */
ZUDORI_API void CLayer_setXData2(CLayer* layer, double minValue, double maxValue);
/* The x value of data position i; ZUDORI_NO_VALUE beyond the x data. */
ZUDORI_API double CLayer_getXPosition(CLayer* layer, int i);
/* After the chart is laid out: the x value of the data position nearest to
 * the x pixel xCoor (ZUDORI_NO_VALUE when there is none), and the data
 * position whose x value lies within tolerance of xValue (-1: none). */
ZUDORI_API double CLayer_getNearestXValue(CLayer* layer, double xCoor);
ZUDORI_API int CLayer_getXIndexOf(CLayer* layer, double xValue, double tolerance);
/* Shifts the layer's x positions by the offset that data set (or group)
 * dataSet has within the other layer, as side-by-side bars have. */
ZUDORI_API void CLayer_alignLayer(CLayer* layer, CLayer* other, int dataSet);
/* The value bars and areas grow from. */
ZUDORI_API void CLayer_setBaseLine(CLayer* layer, double value);
/* Image pixels of a value as this layer places it, kept within
 * +-1073741823: getXCoor on the x axis, getYCoor on the chart's
 * yAxis (primary) or yAxis2, getYCoor2 on the axis (NULL: the layer's). */
ZUDORI_API int CLayer_getXCoor(CLayer* layer, double value);
ZUDORI_API int CLayer_getYCoor(CLayer* layer, double value, bool primary);
ZUDORI_API int CLayer_getYCoor2(CLayer* layer, double value, CAxis* axis);
/* Colours that paint belowColor where the value on the axis is below the
 * threshold and aboveColor from it on, placed as this layer places values:
 * xZoneColor on the x axis, yZoneColor on yAxis (primary) or yAxis2,
 * yZoneColor2 on the axis (NULL: the layer's y axis). They mean something
 * only on the layer's chart. */
ZUDORI_API int CLayer_xZoneColor(CLayer* layer, double threshold, int belowColor, int aboveColor);
ZUDORI_API int CLayer_yZoneColor(CLayer* layer, double threshold, int belowColor, int aboveColor,
                                 bool primary);
ZUDORI_API int CLayer_yZoneColor2(CLayer* layer, double threshold, int belowColor, int aboveColor,
                                  CAxis* axis);
/* After the chart is laid out: the HTML area attributes (shape="..."
 * coords="...") of one point moved by the offsets, dataSet -1 for all data
 * sets at the item (getImageCoor2); NULL when the point has no area. (output: docs/output.md) */
ZUDORI_API const char* CLayer_getImageCoor(CLayer* layer, int dataSet, int dataItem, int offsetX,
                                           int offsetY);
ZUDORI_API const char* CLayer_getImageCoor2(CLayer* layer, int dataItem, int offsetX,
                                            int offsetY);
/* One <area> element per point: href from url merged with queryFormat (a
 * template; NULL or "": the layer's default query "x={x}&xLabel=...&value=
 * {value}"), extraAttr a template of further attributes. NULL when the
 * layer's own URL is "{disable}". Held by the layer as above. (output: docs/output.md;
 * templates: docs/templates.md) */
ZUDORI_API const char* CLayer_getHTMLImageMap(CLayer* layer, const char* url,
                                              const char* queryFormat, const char* extraAttr,
                                              int offsetX, int offsetY);
/* The layer's own templates, used in place of the chart's image-map
 * arguments; "{default}" inside them stands for the chart's, "{disable}" as
 * url leaves the layer out of the map. NULL: none. (output: docs/output.md;
 * templates: docs/templates.md) */
ZUDORI_API void CLayer_setHTMLImageMap(CLayer* layer, const char* url, const char* queryFormat,
                                       const char* extraAttr);
/* Labels at the layer's points. A template is GFML text with fields such as
 * {value}, {percent}, {accValue}, {totalValue}, {x}, {xLabel},
 * {dataSetName} or {field0}, each with an optional format after "|"; an
 * empty template shows {value}, or {percent}% on a percentage layer. The
 * labels are off until a template or a font colour other than 0xFF000000
 * is given: setDataLabelFormat switches them on in the palette text colour
 * when no colour was set, and a style colour of 0xFF000000 switches them off.
 * The Style functions return the layer's style box, owned by the layer, to
 * style the labels further. Data sets may have labels of their own
 * (CDataSet_setDataLabelFormat). (templates: docs/templates.md) */
ZUDORI_API void CLayer_setDataLabelFormat(CLayer* layer, const char* format);
ZUDORI_API CTextBox* CLayer_setDataLabelStyle(CLayer* layer, const char* font, double fontSize,
                                              int fontColor, double fontAngle);
/* The same for the aggregate labels: one per x position, for the total of
 * a stack or a group. (templates: docs/templates.md) */
ZUDORI_API void CLayer_setAggregateLabelFormat(CLayer* layer, const char* format);
ZUDORI_API CTextBox* CLayer_setAggregateLabelStyle(CLayer* layer, const char* font,
                                                   double fontSize, int fontColor,
                                                   double fontAngle);
/* A label of its own for one point (data set and item), for the aggregate
 * at an item, or for a data group at an item; it takes precedence over the
 * styles above. Calling again for the same point restyles the same label.
 * Returns its box, owned by the layer. The label is a template
 * (templates: docs/templates.md; markup: docs/markup.md). */
ZUDORI_API CTextBox* CLayer_addCustomDataLabel(CLayer* layer, int dataSet, int dataItem,
                                               const char* label, const char* font,
                                               double fontSize, int fontColor, double fontAngle);
ZUDORI_API CTextBox* CLayer_addCustomAggregateLabel(CLayer* layer, int dataItem, const char* label,
                                                    const char* font, double fontSize,
                                                    int fontColor, double fontAngle);
ZUDORI_API CTextBox* CLayer_addCustomGroupLabel(CLayer* layer, int dataGroup, int dataItem,
                                                const char* label, const char* font,
                                                double fontSize, int fontColor, double fontAngle);

/* Data sets. */
/* Replaces the values (copied, cut to the chart's trim window). */
ZUDORI_API void CDataSet_setData(CDataSet* dataSet, const double* data, int count);
/* Value i; ZUDORI_NO_VALUE outside the data. */
ZUDORI_API double CDataSet_getValue(CDataSet* dataSet, int i);
/* Value i as the layer combines it: the top of its stack, or its
 * percentage. */
ZUDORI_API double CDataSet_getPosition(CDataSet* dataSet, int i);
/* The name shown in the legend; NULL: none. getDataName is held by the data
 * set until its next setDataName. */
ZUDORI_API void CDataSet_setDataName(CDataSet* dataSet, const char* name);
ZUDORI_API const char* CDataSet_getDataName(CDataSet* dataSet);
/* Fill and edge colour; -1: automatic (the chart's next data colour, the
 * layer's border colour), settled when the chart lays out its legend.
 * getDataColor gives the colour as stored, -1 before that. */
ZUDORI_API void CDataSet_setDataColor(CDataSet* dataSet, int color, int edgeColor);
ZUDORI_API int CDataSet_getDataColor(CDataSet* dataSet);
/* The symbol drawn at each point: an image file; a surface the caller keeps
 * alive as long as the chart; a built-in shape of a size (pixels, or a size
 * code) with its colours and line width; a polygon of count integers, x, y
 * pairs on a box -500 ... 500 across and 0 ... 1000 up, scaled to the size.
 * Colours -1: the data colour. */
ZUDORI_API void CDataSet_setDataSymbol2(CDataSet* dataSet, const char* imageFile);
ZUDORI_API void CDataSet_setDataSymbol3(CDataSet* dataSet, CDrawArea* image);
ZUDORI_API void CDataSet_setDataSymbol(CDataSet* dataSet, int shape, int size, int fillColor,
                                       int edgeColor, int lineWidth);
ZUDORI_API void CDataSet_setDataSymbol4(CDataSet* dataSet, const int* polygon, int count, int size,
                                        int fillColor, int edgeColor);
/* Pixel offset of the symbol from its point. */
ZUDORI_API void CDataSet_setSymbolOffset(CDataSet* dataSet, int dx, int dy);
/* As CLayer_getLegendIcon for this data set. */
ZUDORI_API const char* CDataSet_getLegendIcon(CDataSet* dataSet);
/* Line width; -1: the layer's. */
ZUDORI_API void CDataSet_setLineWidth(CDataSet* dataSet, int width);
/* The template of the data set's labels at its points; it switches the
 * labels on in the palette text colour when no style has given them a
 * colour. (templates: docs/templates.md) */
ZUDORI_API void CDataSet_setDataLabelFormat(CDataSet* dataSet, const char* format);
/* Font, size in points, colour and angle in degrees of the data set's
 * labels; returns their style box, owned by the data set, to style them
 * further. A font colour of 0xFF000000 keeps the labels off. */
ZUDORI_API CTextBox* CDataSet_setDataLabelStyle(CDataSet* dataSet, const char* font,
                                                double fontSize, int fontColor, double fontAngle);
/* The y axis of the data set: as for CLayer_setUseYAxis2 and
 * CLayer_setUseYAxis. getUseYAxis gives its own, else its layer's, else the
 * chart's yAxis. */
ZUDORI_API void CDataSet_setUseYAxis2(CDataSet* dataSet, bool secondary);
ZUDORI_API void CDataSet_setUseYAxis(CDataSet* dataSet, CAxis* axis);
ZUDORI_API CAxis* CDataSet_getUseYAxis(CDataSet* dataSet);

/* Line layers (CXYChart_addLineLayer, CXYChart_addScatterLayer): each data
 * set a line through its points, with its symbol at every point. */
/* NULL for NULL; otherwise the layer's CLayer handle. */
ZUDORI_API CLayer* LineLayer2Layer(CLineLayer* layer);
/* Symbol sizes per point for the width (x) and the height (y); a type of 1
 * counts in x-axis units, 2 in y-axis units, another value in pixels. A
 * point beyond one array takes the other's size for both; ZUDORI_NO_VALUE
 * draws no symbol there. */
ZUDORI_API void CLineLayer_setSymbolScale(CLineLayer* layer, const double* zDataX, int countX,
                                          int scaleTypeX, const double* zDataY, int countY,
                                          int scaleTypeY);
/* How missing values are bridged: a line in lineColor and lineWidth (-1:
 * the data set's); ZUDORI_TRANSPARENT (the default) leaves a gap. */
ZUDORI_API void CLineLayer_setGapColor(CLineLayer* layer, int lineColor, int lineWidth);
/* On by default: a series much longer than the plot is wide is drawn with at
 * most four points per pixel column, which draws the same outline. */
ZUDORI_API void CLineLayer_setFastLineMode(CLineLayer* layer, bool fast);
/* Width of each point's image-map band along the line (default 10); 0 or
 * less: a rectangle around the symbol. (output: docs/output.md) */
ZUDORI_API void CLineLayer_setImageMapWidth(CLineLayer* layer, int width);
/* The line of data set i, filled when the chart is laid out (for a band
 * between lines); NULL for no such data set. Owned by the layer. */
ZUDORI_API CLineObj* CLineLayer_getLine(CLineLayer* layer, int i);

ZUDORI_END_DECLS

#endif /* ZUDORI_LAYER_H */
