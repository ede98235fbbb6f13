/* zudori: pyramid, cone and funnel charts (CPyramidChart_) and their layers
 * (CPyramidLayer_).
 *
 * A pyramid chart shows a list of values as the stacked layers of one solid,
 * each layer as tall as its value's share of the total: a pyramid of any
 * number of sides, a cone, or a funnel (a cone turned upside down ending in
 * a tube). It is seen edge-on by default and from any elevation, rotation
 * and twist after CPyramidChart_setViewAngle, shaded flat, by a gradient or
 * by lighting. Each layer can carry a label on its face and labels on the
 * right and left joined to the solid by lines. Layers are made by
 * CPyramidChart_setData, belong to the chart and are replaced by its next
 * setData. Label texts are templates with the fields {label}, {value},
 * {percent}, {index} and the chart's extra fields. Colours are 0xTTRRGGBB.
 * The functions test nothing: a handle must be a live object of the
 * function's interface; only the cast accepts NULL.
 * The templates and their formats: docs/templates.md.
 */
#ifndef ZUDORI_PYRAMIDCHART_H
#define ZUDORI_PYRAMIDCHART_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_chart.h"

ZUDORI_HANDLE(PyramidChart)
ZUDORI_HANDLE(PyramidLayer)

ZUDORI_BEGIN_DECLS

/* NULL for NULL; otherwise the chart's CBaseChart handle. */
ZUDORI_API CBaseChart* PyramidChart2BaseChart(CPyramidChart* chart);
/* A chart of width x height pixels with its background (as
 * CBaseChart_setBackground); owned by the caller until CBaseChart_destroy. */
ZUDORI_API CPyramidChart* CPyramidChart_create(int width, int height, int bgColor, int edgeColor,
                                               int raisedEffect);
/* The solid's centre, base radius and height in pixels (a radius of 0 or
 * less draws as 1). */
ZUDORI_API void CPyramidChart_setPyramidSize(CPyramidChart* chart, int cx, int cy, int radius,
                                             int height);
/* setPyramidSize, then a circular shape (the tube fractions stay). */
ZUDORI_API void CPyramidChart_setConeSize(CPyramidChart* chart, int cx, int cy, int radius,
                                          int height);
/* A funnel: a cone upside down ending in a tube of tubeRadius (a fraction of
 * the radius) over tubeHeight (a fraction of the height), each held to
 * 0 ... 0.999. */
ZUDORI_API void CPyramidChart_setFunnelSize(CPyramidChart* chart, int cx, int cy, int radius,
                                            int height, double tubeRadius, double tubeHeight);
/* One layer per value, with label i (markup: docs/markup.md; empty when
 * missing or NULL). Layers
 * whose value is 0, NaN, infinite or ZUDORI_NO_VALUE take no height. */
ZUDORI_API void CPyramidChart_setData(CPyramidChart* chart, const double* data, int count,
                                      const char* const* labels, int labelCount);
/* The chart-wide labels: a NULL template empties the text, "{skip}" keeps
 * it; a NULL or "{skip}" font, a size below 0 and a colour of -1 keep
 * theirs. Each returns the label, owned by the chart, for further styling;
 * every layer's label inherits what it was not given. (templates: docs/templates.md) */
ZUDORI_API CTextBox* CPyramidChart_setCenterLabel(CPyramidChart* chart, const char* label,
                                                  const char* font, double fontSize,
                                                  int fontColor);
ZUDORI_API CTextBox* CPyramidChart_setRightLabel(CPyramidChart* chart, const char* label,
                                                 const char* font, double fontSize,
                                                 int fontColor);
ZUDORI_API CTextBox* CPyramidChart_setLeftLabel(CPyramidChart* chart, const char* label,
                                                const char* font, double fontSize,
                                                int fontColor);
/* Join-line gaps in pixels: from the solid to the line (3), beyond the
 * solid's widest point to the line's end (10), from there to the label (3).
 * A value below -9998 keeps its gap. */
ZUDORI_API void CPyramidChart_setJoinLineGap(CPyramidChart* chart, int pyramidGap,
                                             int pyramidMargin, int labelGap);
/* 2 or more: a pyramid of that many sides (1024 at most); 1 or less a
 * circular shape of -sides facets (at most 1024) below -1, else 120. */
ZUDORI_API void CPyramidChart_setPyramidSides(CPyramidChart* chart, int sides);
/* Degrees; ZUDORI_NO_VALUE or a value that is not finite keeps its angle. */
ZUDORI_API void CPyramidChart_setViewAngle(CPyramidChart* chart, double elevation,
                                           double rotation, double twist);
/* Shading by a gradient across each face, from brightness b to a. */
ZUDORI_API void CPyramidChart_setGradientShading(CPyramidChart* chart, double a, double b);
/* Shading by lighting; a negative or non-finite coefficient keeps its
 * value. */
ZUDORI_API void CPyramidChart_setLighting(CPyramidChart* chart, double ambient, double diffuse,
                                          double specular, double shininess);
/* Colour -1 and a negative width keep theirs. */
ZUDORI_API void CPyramidChart_setJoinLine(CPyramidChart* chart, int color, int width);
/* The gap between layers as a fraction of the height (0 when not above 0). */
ZUDORI_API void CPyramidChart_setLayerGap(CPyramidChart* chart, double gap);
/* The layers' border colour (none by default) and width. */
ZUDORI_API void CPyramidChart_setLayerBorder(CPyramidChart* chart, int color, int width);
/* Layer index, NULL outside the layers. */
ZUDORI_API CPyramidLayer* CPyramidChart_getLayer(CPyramidChart* chart, int index);

/* Layers, owned by their chart: the same settings for one layer. Labels are
 * templates (templates: docs/templates.md; markup: docs/markup.md). */
ZUDORI_API CTextBox* CPyramidLayer_setCenterLabel(CPyramidLayer* layer, const char* label,
                                                  const char* font, double fontSize,
                                                  int fontColor);
ZUDORI_API CTextBox* CPyramidLayer_setRightLabel(CPyramidLayer* layer, const char* label,
                                                 const char* font, double fontSize,
                                                 int fontColor);
ZUDORI_API CTextBox* CPyramidLayer_setLeftLabel(CPyramidLayer* layer, const char* label,
                                                const char* font, double fontSize,
                                                int fontColor);
ZUDORI_API void CPyramidLayer_setColor(CPyramidLayer* layer, int color);
ZUDORI_API void CPyramidLayer_setJoinLine(CPyramidLayer* layer, int color, int width);
/* 0x80000001 keeps a gap; a value below -9998 uses the chart's. */
ZUDORI_API void CPyramidLayer_setJoinLineGap(CPyramidLayer* layer, int pyramidGap,
                                             int pyramidMargin, int labelGap);
/* ZUDORI_NO_VALUE (or a non-finite gap) returns to the chart's gap. */
ZUDORI_API void CPyramidLayer_setLayerGap(CPyramidLayer* layer, double gap);
ZUDORI_API void CPyramidLayer_setLayerBorder(CPyramidLayer* layer, int color, int width);

ZUDORI_END_DECLS

#endif /* ZUDORI_PYRAMIDCHART_H */
