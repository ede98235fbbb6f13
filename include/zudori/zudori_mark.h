/* zudori: the marks of axes (CMark_).
 *
 * A mark is a line across the plot area at one value of an axis, with a
 * label beside it. CAxis_addMark makes one; it belongs to its axis, ends
 * with the chart (CBaseChart_destroy) and has no destroy function of its
 * own. Its label is a text box: Mark2TextBox gives the CTextBox handle on
 * which the CTextBox_ functions style it (an alignment of -1 places the
 * label beside the axis like a tick label, with a short tick at the value;
 * any other alignment puts it on the line across the plot).
 *
 * Colours are 0xTTRRGGBB; 0xFF000000 (ZUDORI_TRANSPARENT) draws nothing.
 * Changes take effect when the chart is drawn. The functions test nothing: a
 * handle must be a live mark; only the cast accepts NULL.
 */
#ifndef ZUDORI_MARK_H
#define ZUDORI_MARK_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_drawobj.h"

ZUDORI_HANDLE(Mark)
/* A line of a chart as the fill between two lines samples it: a mark's line
 * here, the lines of line layers with the layer kinds. Owned by what handed
 * it out. */
ZUDORI_HANDLE(LineObj)

ZUDORI_BEGIN_DECLS

/* NULL for NULL; otherwise the text box of the mark's label. */
ZUDORI_API CTextBox* Mark2TextBox(CMark* mark);
/* The value on the axis where the mark stands. A mark outside the axis'
 * range is not drawn, and its image-map area is a rectangle of zeros. */
ZUDORI_API void CMark_setValue(CMark* mark, double value);
/* Colours of the line across the plot, of the label text and of the tick
 * at the axis; textColor or tickColor -1 (0xFFFFFFFF): the line colour.
 * textColor 0xFF000000 leaves the label undrawn. */
ZUDORI_API void CMark_setMarkColor(CMark* mark, int lineColor, int textColor, int tickColor);
/* Width in pixels of the line and of the tick; 0 or less: neither is drawn,
 * the label still is. */
ZUDORI_API void CMark_setLineWidth(CMark* mark, int width);
/* Drawn above the chart's layers (true, the default) or below them. */
ZUDORI_API void CMark_setDrawOnTop(CMark* mark, bool onTop);
/* The mark as a line for the fill between two lines: flat at the mark's
 * value. Owned by the mark. */
ZUDORI_API CLineObj* CMark_getLine(CMark* mark);

ZUDORI_END_DECLS

#endif /* ZUDORI_MARK_H */
