/* zudori: polar and radar charts (CPolarChart_), their angular axis
 * (CAngularAxis_) and their layers (CPolarLayer_ and the kinds).
 *
 * A polar chart plots points given as a radius and an angle on a circular
 * plot area. The angular axis runs round the circle; its labels also set
 * where the grid spokes stand. The radial axis runs from the centre to the
 * rim and is an ordinary CAxis (every CAxis_ function applies). Angles on
 * screen are degrees clockwise from 12 o'clock.
 *
 * The chart reaches the CBaseChart_ functions through PolarChart2BaseChart
 * and ends with CBaseChart_destroy, which deletes its axes and layers with
 * it. Layers are made by the chart's add functions and belong to the chart;
 * a layer kind reaches the CPolarLayer_ functions through its casts
 * (PolarSplineLineLayer2PolarLineLayer, then PolarLineLayer2PolarLayer;
 * PolarVectorLayer2PolarLayer).
 *
 * Label and image-map texts are templates with the fields {value} (the
 * radius), {radius}, {x} and {angle} (the angle value), {label} (the
 * angular label there), {name} and {dataSetName}, {i} and {dataItem}, {z}
 * (the symbol scale value), the chart's extra fields and computed fields.
 * Colours are 0xTTRRGGBB; 0xFFFF0007 stands for the layer's own colour. The
 * functions test nothing: a handle must be a live object of the function's
 * interface; only the casts accept NULL.
 * The templates and their formats: docs/templates.md.
 */
#ifndef ZUDORI_POLARCHART_H
#define ZUDORI_POLARCHART_H

#include "zudori/zudori_axis.h"
#include "zudori/zudori_base.h"
#include "zudori/zudori_chart.h"
#include "zudori/zudori_drawarea.h"
#include "zudori/zudori_drawobj.h"

ZUDORI_HANDLE(PolarChart)
ZUDORI_HANDLE(AngularAxis)
ZUDORI_HANDLE(PolarLayer)
ZUDORI_HANDLE(PolarAreaLayer)
ZUDORI_HANDLE(PolarLineLayer)
ZUDORI_HANDLE(PolarSplineLineLayer)
ZUDORI_HANDLE(PolarSplineAreaLayer)
ZUDORI_HANDLE(PolarVectorLayer)

ZUDORI_BEGIN_DECLS

/* NULL for NULL; otherwise the chart's CBaseChart handle. */
ZUDORI_API CBaseChart* PolarChart2BaseChart(CPolarChart* chart);
/* A chart of width x height pixels with its background (as
 * CBaseChart_setBackground): a plot circle of radius 70 at (150, 100);
 * owned by the caller until CBaseChart_destroy. */
ZUDORI_API CPolarChart* CPolarChart_create(int width, int height, int bgColor, int edgeColor,
                                           int raisedEffect);
/* The plot circle of radius r (1 when 0 or less) centred at (x, y), its
 * background and its border. */
ZUDORI_API void CPolarChart_setPlotArea(CPolarChart* chart, int x, int y, int r, int bgColor,
                                        int edgeColor, int edgeWidth);
/* Two background colours alternating between the radial ticks (altRings)
 * or between the spokes; a second colour of -1 fills with the first only. */
ZUDORI_API void CPolarChart_setPlotAreaBg(CPolarChart* chart, int bgColor1, int bgColor2,
                                          bool altRings);
ZUDORI_API void CPolarChart_setGridColor(CPolarChart* chart, int spokeColor, int spokeWidth,
                                         int circleColor, int circleWidth);
/* With polygonGrid the grid, bands, zones and marks follow three or more
 * spokes as polygons (a spider web); with gridOnTop the grid is drawn over
 * the layers. */
ZUDORI_API void CPolarChart_setGridStyle(CPolarChart* chart, bool polygonGrid, bool gridOnTop);
/* The radial axis points to startAngle and the angular scale starts there,
 * running clockwise or anticlockwise. A non-finite angle changes nothing. */
ZUDORI_API void CPolarChart_setStartAngle(CPolarChart* chart, double startAngle, bool clockwise);
/* The axes belong to the chart. */
ZUDORI_API CAngularAxis* CPolarChart_angularAxis(CPolarChart* chart);
ZUDORI_API CAxis* CPolarChart_radialAxis(CPolarChart* chart);
/* The pixel of the point (r, a) after the chart is laid out, held to
 * +-1073741823. */
ZUDORI_API int CPolarChart_getXCoor(CPolarChart* chart, double r, double a);
ZUDORI_API int CPolarChart_getYCoor(CPolarChart* chart, double r, double a);
/* New layers of count radii (point i at angle value i until angles are
 * given); a colour of -1 is the next data colour. */
ZUDORI_API CPolarAreaLayer* CPolarChart_addAreaLayer(CPolarChart* chart, const double* data,
                                                     int count, int color, const char* name);
ZUDORI_API CPolarLineLayer* CPolarChart_addLineLayer(CPolarChart* chart, const double* data,
                                                     int count, int color, const char* name);
ZUDORI_API CPolarSplineLineLayer* CPolarChart_addSplineLineLayer(CPolarChart* chart,
                                                                 const double* data, int count,
                                                                 int color, const char* name);
ZUDORI_API CPolarSplineAreaLayer* CPolarChart_addSplineAreaLayer(CPolarChart* chart,
                                                                 const double* data, int count,
                                                                 int color, const char* name);
/* An arrow field: the radii, the angles (none when angleCount is 0) and
 * the vectors as CPolarVectorLayer_setVector takes them. */
ZUDORI_API CPolarVectorLayer* CPolarChart_addVectorLayer(
    CPolarChart* chart, const double* radii, int radiusCount, const double* angles,
    int angleCount, const double* lengths, int lengthCount, const double* directions,
    int directionCount, int lengthUnit, int color, const char* name);

/* The angular axis. */
/* The label style, owned by the axis. */
ZUDORI_API CTextBox* CAngularAxis_setLabelStyle(CAngularAxis* axis, const char* font,
                                                double fontSize, int fontColor, double fontAngle);
/* Pixels between the rim and the labels (10 by default). */
ZUDORI_API void CAngularAxis_setLabelGap(CAngularAxis* axis, int gap);
/* Label i at value i of the scale 0 .. count, clockwise from the start
 * angle; no labels change nothing. Returns the label style (markup:
 * docs/markup.md). */
ZUDORI_API CTextBox* CAngularAxis_setLabels(CAngularAxis* axis, const char* const* labels,
                                            int count);
/* The values formatted (format NULL or empty: "{value}") as the labels 0 ..
 * count - 1; a ZUDORI_NO_VALUE gives an invisible label. (templates: docs/templates.md) */
ZUDORI_API CTextBox* CAngularAxis_setLabels2(CAngularAxis* axis, const double* values, int count,
                                             const char* format);
/* The scale from lowerLimit to upperLimit with the labels (markup:
 * docs/markup.md) spread evenly.
 * Equal or non-finite limits change nothing. */
ZUDORI_API void CAngularAxis_setLinearScale2(CAngularAxis* axis, double lowerLimit,
                                             double upperLimit, const char* const* labels,
                                             int count);
/* The scale with a label every major step and a minor tick every minor
 * step (at most 10,000 in all); a major step of 0 or ZUDORI_NO_VALUE sets
 * only the limits. Equal or non-finite limits or steps change nothing. */
ZUDORI_API void CAngularAxis_setLinearScale(CAngularAxis* axis, double lowerLimit,
                                            double upperLimit, double majorTickInc,
                                            double minorTickInc);
/* A label (markup: docs/markup.md) at exactly pos. "^" alone shows the value by the label style's
 * template; a leading "-" makes a minor tick and "~" a label without a
 * spoke; "-~" or "~~" first hides the label but for image maps and {label}
 * fields; a backslash before "-" or "~" writes it literally. */
ZUDORI_API void CAngularAxis_addLabel(CAngularAxis* axis, double pos, const char* label);
/* A zone between two angular values and two radii (ZUDORI_NO_VALUE: the
 * centre, the rim); an edge colour of -1 is the fill colour. */
ZUDORI_API void CAngularAxis_addZone(CAngularAxis* axis, double startValue, double endValue,
                                     double startRadius, double endRadius, int fillColor,
                                     int edgeColor);
ZUDORI_API void CAngularAxis_addZone2(CAngularAxis* axis, double startValue, double endValue,
                                      int fillColor, int edgeColor);
/* An image map of noOfSegments (2 to 3600) segments of a ring mapWidth
 * pixels wide round the rim, each carrying the value at its middle. The
 * text is held by the axis until its next image-map call; NULL for the url
 * "{disable}". (output: docs/output.md; templates: docs/templates.md) */
ZUDORI_API const char* CAngularAxis_getAxisImageMap(CAngularAxis* axis, int noOfSegments,
                                                    int mapWidth, const char* url,
                                                    const char* queryFormat,
                                                    const char* extraAttr, int offsetX,
                                                    int offsetY);
/* An image map of the labels drawn round the rim (empty before the chart
 * is drawn). (output: docs/output.md; templates: docs/templates.md) */
ZUDORI_API const char* CAngularAxis_getHTMLImageMap(CAngularAxis* axis, const char* url,
                                                    const char* queryFormat,
                                                    const char* extraAttr, int offsetX,
                                                    int offsetY);

/* Every polar layer. */
/* The radii (NaN read as ZUDORI_NO_VALUE), colour and name. */
ZUDORI_API void CPolarLayer_setData(CPolarLayer* layer, const double* data, int count, int color,
                                    const char* name);
/* The angle values of the points; a layer uses as many points as the
 * shorter of radii and angles. */
ZUDORI_API void CPolarLayer_setAngles(CPolarLayer* layer, const double* angles, int count);
/* -1: a colour derived from the layer colour. */
ZUDORI_API void CPolarLayer_setBorderColor(CPolarLayer* layer, int edgeColor);
ZUDORI_API void CPolarLayer_setLineWidth(CPolarLayer* layer, int width);
ZUDORI_API void CPolarLayer_setDataSymbol2(CPolarLayer* layer, const char* imageFile);
/* The surface is not owned: it must outlive the chart's rendering. */
ZUDORI_API void CPolarLayer_setDataSymbol3(CPolarLayer* layer, CDrawArea* image);
ZUDORI_API void CPolarLayer_setDataSymbol(CPolarLayer* layer, int symbol, int size,
                                          int fillColor, int edgeColor, int lineWidth);
ZUDORI_API void CPolarLayer_setDataSymbol4(CPolarLayer* layer, const int* polygon, int count,
                                           int size, int fillColor, int edgeColor);
ZUDORI_API void CPolarLayer_setSymbolOffset(CPolarLayer* layer, int offsetX, int offsetY);
/* A symbol size per point: scale type 1 in angular units, 2 in radial
 * units, otherwise pixels; sizes are held to 4096 pixels. */
ZUDORI_API void CPolarLayer_setSymbolScale(CPolarLayer* layer, const double* zData, int count,
                                           int scaleType);
/* The size of the image-map area of a point without a symbol (10). (output: docs/output.md) */
ZUDORI_API void CPolarLayer_setImageMapWidth(CPolarLayer* layer, int width);
/* The area of one point, or NULL. This text and that of getHTMLImageMap lie
 * in one buffer of the layer, rewritten by the next of these calls. (output: docs/output.md) */
ZUDORI_API const char* CPolarLayer_getImageCoor(CPolarLayer* layer, int dataItem, int offsetX,
                                                int offsetY);
ZUDORI_API const char* CPolarLayer_getHTMLImageMap(CPolarLayer* layer, const char* url,
                                                   const char* queryFormat,
                                                   const char* extraAttr, int offsetX,
                                                   int offsetY);
/* Wins over the arguments of getHTMLImageMap ("{default}" stands for
 * them); the url "{disable}" switches the layer's areas off. (output: docs/output.md;
 * templates: docs/templates.md) */
ZUDORI_API void CPolarLayer_setHTMLImageMap(CPolarLayer* layer, const char* url,
                                            const char* queryFormat, const char* extraAttr);
/* Turns the data labels on with this template ("{value}" when empty).
 * (templates: docs/templates.md) */
ZUDORI_API void CPolarLayer_setDataLabelFormat(CPolarLayer* layer, const char* format);
ZUDORI_API CTextBox* CPolarLayer_setDataLabelStyle(CPolarLayer* layer, const char* font,
                                                   double fontSize, int fontColor,
                                                   double fontAngle);
/* The label of point i, shown even when the others are off; owned by the
 * layer. (templates: docs/templates.md) */
ZUDORI_API CTextBox* CPolarLayer_addCustomDataLabel(CPolarLayer* layer, int i, const char* label,
                                                    const char* font, double fontSize,
                                                    int fontColor, double fontAngle);

/* The layer kinds. NULL for NULL. */
ZUDORI_API CPolarLayer* PolarAreaLayer2PolarLayer(CPolarAreaLayer* layer);
ZUDORI_API CPolarLayer* PolarLineLayer2PolarLayer(CPolarLineLayer* layer);
/* Join the last point to the first (the default). */
ZUDORI_API void CPolarLineLayer_setCloseLoop(CPolarLineLayer* layer, bool closeLoop);
/* The colour and width of segments across skipped points; none by
 * default. */
ZUDORI_API void CPolarLineLayer_setGapColor(CPolarLineLayer* layer, int lineColor,
                                            int lineWidth);
ZUDORI_API CPolarLineLayer* PolarSplineLineLayer2PolarLineLayer(CPolarSplineLineLayer* layer);
/* 0 a Catmull-Rom spline, 1 straight segments; a non-finite tension changes
 * nothing. */
ZUDORI_API void CPolarSplineLineLayer_setTension(CPolarSplineLineLayer* layer, double tension);
ZUDORI_API CPolarAreaLayer* PolarSplineAreaLayer2PolarAreaLayer(CPolarSplineAreaLayer* layer);
ZUDORI_API void CPolarSplineAreaLayer_setTension(CPolarSplineAreaLayer* layer, double tension);

/* Vector layers. Directions are degrees clockwise from 12 o'clock. Length
 * unit 0: lengths in pixels; 3: each vector runs to the end point (length,
 * direction) = (radius, angle value), and with no lengths and directions to
 * the next point; any other unit: lengths in radial axis units. A missing,
 * NaN or infinite value draws no arrow. */
ZUDORI_API CPolarLayer* PolarVectorLayer2PolarLayer(CPolarVectorLayer* layer);
ZUDORI_API void CPolarVectorLayer_setVector(CPolarVectorLayer* layer, const double* lengths,
                                            int lengthCount, const double* directions,
                                            int directionCount, int lengthUnit);
ZUDORI_API void CPolarVectorLayer_setArrowHead2(CPolarVectorLayer* layer, const int* polygon,
                                                int count);
ZUDORI_API void CPolarVectorLayer_setArrowHead(CPolarVectorLayer* layer, int width, int height);
ZUDORI_API void CPolarVectorLayer_setArrowStem(CPolarVectorLayer* layer, const int* polygon,
                                               int count);
/* 2 the arrow starts at the point (the default), 5 centred on it, 8 ends
 * at it. */
ZUDORI_API void CPolarVectorLayer_setArrowAlignment(CPolarVectorLayer* layer, int alignment);
/* The legend key's arrow length, then its head width; 0 or less:
 * automatic. */
ZUDORI_API void CPolarVectorLayer_setIconSize(CPolarVectorLayer* layer, int length,
                                              int headWidth);
/* Pixels cut from the start and the end of each arrow; an end margin of
 * MissingValue takes the start margin. */
ZUDORI_API void CPolarVectorLayer_setVectorMargin(CPolarVectorLayer* layer, double startMargin,
                                                  double endMargin);

ZUDORI_END_DECLS

#endif /* ZUDORI_POLARCHART_H */
