/* zudori: colour axes (CColorAxis_).
 *
 * A colour axis maps values to colours through a colour scale, stepped or
 * smooth, and draws the scale as a colour bar with ticks, labels and title,
 * in a box if asked, where CColorAxis_setAxisPos puts it. Colour axes belong
 * to their layer or chart (CDiscreteHeatMapLayer_colorAxis hands one out)
 * and end with it; they reach the CAxis_ functions through ColorAxis2Axis.
 * Colours are 0xTTRRGGBB; -1 as a below or above colour repeats the colour
 * of the band at that end. The functions test nothing: a handle must be a
 * live colour axis; only the cast accepts NULL.
 */
#ifndef ZUDORI_COLORAXIS_H
#define ZUDORI_COLORAXIS_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_axis.h"

ZUDORI_HANDLE(ColorAxis)

ZUDORI_BEGIN_DECLS

/* NULL for NULL; otherwise the colour axis's CAxis handle. */
ZUDORI_API CAxis* ColorAxis2Axis(CColorAxis* axis);
/* The colours of the scale the axis builds over its ticks when it scales
 * itself to the data: the count colours spread over the ticks (count 0: the
 * default gradient, dark blue through cyan and yellow to red), smoothly
 * blended when smooth, else one per tick interval. Takes effect only while
 * the axis has no scale yet. */
ZUDORI_API void CColorAxis_setColorGradient(CColorAxis* axis, bool smooth, const int* colors,
                                            int count, int underflowColor, int overflowColor);
/* A scale of its own: level, colour, level, colour, ..., level (an odd count:
 * stepped bands, each colour between its two levels) or level, colour, ...,
 * level, colour (even: smooth between the colours at the levels). A colour
 * of -1 takes the gradient colour there; levels that are NaN or infinite are
 * dropped, and fewer than two levels (or fewer than 3 numbers) remove the
 * scale. */
ZUDORI_API void CColorAxis_setColorScale(CColorAxis* axis, const double* colorStops, int count,
                                         int underflowColor, int overflowColor);
/* The scale as (level, colour) numbers, held by the axis until the next
 * call; count 0 before there is a scale. */
ZUDORI_API void CColorAxis_getColorScale(CColorAxis* axis, const double** data, int* count);
/* The point of the box (of the bar without a box) named by the alignment
 * (keypad code 1 to 9) lies at (x, y). Nothing is drawn before this is set. */
ZUDORI_API void CColorAxis_setAxisPos(CColorAxis* axis, int x, int y, int alignment);
/* How many levels the axis aims for along its length (default 16; 0 or less:
 * 16). */
ZUDORI_API void CColorAxis_setLevels(CColorAxis* axis, int count);
/* The length follows the ticks: as long as its major tick intervals need. */
ZUDORI_API void CColorAxis_setCompactAxis(CColorAxis* axis, bool compact);
/* The colour bar's outline and its raised effect. */
ZUDORI_API void CColorAxis_setAxisBorder(CColorAxis* axis, int edgeColor, int raisedEffect);
/* A box around bar, labels and title. */
ZUDORI_API void CColorAxis_setBoundingBox(CColorAxis* axis, int fillColor, int edgeColor,
                                          int raisedEffect);
ZUDORI_API void CColorAxis_setBoxMargin(CColorAxis* axis, int margin);
ZUDORI_API void CColorAxis_setBoxMargin2(CColorAxis* axis, int leftMargin, int rightMargin,
                                         int topMargin, int bottomMargin);
/* Corner radii of the box; -1 as r2 to r4 takes r1. */
ZUDORI_API void CColorAxis_setRoundedCorners(CColorAxis* axis, int r1, int r2, int r3, int r4);
/* The box's size (without a box: the bar's with its labels). */
ZUDORI_API int CColorAxis_getBoxWidth(CColorAxis* axis);
ZUDORI_API int CColorAxis_getBoxHeight(CColorAxis* axis);
/* The colour of a value: ZUDORI_TRANSPARENT without a scale; NaN takes the
 * top colour. */
ZUDORI_API int CColorAxis_getColor(CColorAxis* axis, double z);

ZUDORI_END_DECLS

#endif
