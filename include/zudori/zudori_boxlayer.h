/* zudori: the box layers of XY charts: HLOC (CHLOCLayer_), candlestick
 * (CCandleStickLayer_) and box-whisker (CBoxWhiskerLayer_) layers, and what
 * they have in common (CBaseBoxLayer_).
 *
 * A box layer draws one item per x position from several parallel data
 * sets in a fixed order: high, low, open and close for HLOC and candlestick
 * layers; box top, box bottom, maximum, minimum and median for box-whisker
 * layers. The layers come from the chart's functions (CXYChart_addHLOCLayer,
 * CXYChart_addCandleStickLayer, CXYChart_addBoxWhiskerLayer ...), belong to
 * the chart and end with it. Each kind reaches the CBaseBoxLayer_ functions
 * through its cast, and those of CLayer through BaseBoxLayer2Layer. Each
 * item has one data label and one image-map area; the label and image-map
 * templates know the fields {high}, {low}, {open}, {close} (HLOC and
 * candlestick) or {top}, {bottom}, {max}, {min}, {med} (box-whisker).
 * Colours are 0xTTRRGGBB. The functions test nothing: a handle must be a
 * live object of the function's interface; only the casts accept NULL.
 * The templates and their formats: docs/templates.md.
 */
#ifndef ZUDORI_BOXLAYER_H
#define ZUDORI_BOXLAYER_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_layer.h"

ZUDORI_HANDLE(BaseBoxLayer)
ZUDORI_HANDLE(HLOCLayer)
ZUDORI_HANDLE(CandleStickLayer)
ZUDORI_HANDLE(BoxWhiskerLayer)

ZUDORI_BEGIN_DECLS

/* What every box layer has. */
/* NULL for NULL; otherwise the layer's CLayer handle. */
ZUDORI_API CLayer* BaseBoxLayer2Layer(CBaseBoxLayer* layer);
/* The part of each item's slot left empty, 0 to 1; NaN and infinities are
 * ignored. */
ZUDORI_API void CBaseBoxLayer_setDataGap(CBaseBoxLayer* layer, double gap);
/* A fixed item width in pixels instead of the gap (at least 1 pixel is
 * drawn). */
ZUDORI_API void CBaseBoxLayer_setDataWidth(CBaseBoxLayer* layer, int width);
/* Corner radii of the boxes, going round the box; which corner takes which
 * turns with the box's direction on the page (a falling candle is the other
 * way up from a rising one). ZUDORI_NOT_GIVEN as r2 gives all four r1, as r3
 * gives (r1, r1, r2, r2); a negative radius is chosen from the box's
 * width. */
ZUDORI_API void CBaseBoxLayer_setRoundedCorners(CBaseBoxLayer* layer, int r1, int r2, int r3,
                                                int r4);
/* The least extent of an item's image-map area along the value axis
 * (default 5 pixels). (output: docs/output.md) */
ZUDORI_API void CBaseBoxLayer_setMinImageMapSize(CBaseBoxLayer* layer, int size);

/* HLOC layers: a line from high to low, a tick to the earlier side at the
 * open and one to the later side at the close. */
/* NULL for NULL; otherwise the layer's CBaseBoxLayer handle. */
ZUDORI_API CBaseBoxLayer* HLOCLayer2BaseBoxLayer(CHLOCLayer* layer);
/* Method 0 colours each part by its data set; 1 colours an item whose close
 * is below its open fallColor, others riseColor; 2 does the same comparing
 * the close with the previous present close (leadValue before the first).
 * Another method draws everything in data set 0's colour. */
ZUDORI_API void CHLOCLayer_setColorMethod(CHLOCLayer* layer, int method, int riseColor,
                                          int fallColor, double leadValue);

/* Candlestick layers: a shadow line from high to low behind a body from open
 * to close. */
/* NULL for NULL; otherwise the layer's CBaseBoxLayer handle. */
ZUDORI_API CBaseBoxLayer* CandleStickLayer2BaseBoxLayer(CCandleStickLayer* layer);
/* Body fill and edge of rising (close at or above open) and falling items;
 * -1 leaves one as the data sets give it (rising fill data set 0's colour,
 * falling fill data set 1's). */
ZUDORI_API void CCandleStickLayer_setColors(CCandleStickLayer* layer, int riseFill, int riseEdge,
                                            int fallFill, int fallEdge);
/* Fill and edge of items that close below the previous present close
 * (leadValue before the first); -1 keeps the colour of setColors. */
ZUDORI_API void CCandleStickLayer_setExtraColors(CCandleStickLayer* layer, int riseFill2,
                                                 int riseEdge2, int fallFill2, int fallEdge2,
                                                 double leadValue);

/* Box-whisker layers: a box from top to bottom over a whisker from maximum
 * to minimum, with lines at the maximum, minimum and median. */
/* NULL for NULL; otherwise the layer's CBaseBoxLayer handle. */
ZUDORI_API CBaseBoxLayer* BoxWhiskerLayer2BaseBoxLayer(CBoxWhiskerLayer* layer);
/* Every box its own colour (-1 or a box beyond the list: the chart's next
 * data colour) and its own legend entry under its name (NULL or empty: no
 * entry); whiskers and lines in the box colour at the whisker brightness.
 * Both arrays are copied. */
ZUDORI_API void CBoxWhiskerLayer_setBoxColors(CBoxWhiskerLayer* layer, const int* colors,
                                              int colorCount, const char* const* names,
                                              int nameCount);
/* The fill of box i; ignored for an index outside the data. */
ZUDORI_API void CBoxWhiskerLayer_setBoxColor(CBoxWhiskerLayer* layer, int i, int color);
/* Brightness of the whiskers and lines of boxes with their own colour (0.5:
 * half as bright; 1: the box colour). */
ZUDORI_API void CBoxWhiskerLayer_setWhiskerBrightness(CBoxWhiskerLayer* layer, double brightness);

ZUDORI_END_DECLS

#endif /* ZUDORI_BOXLAYER_H */
