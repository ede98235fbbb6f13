/* zudori: bar layers of an XY chart (CBarLayer_).
 *
 * A bar layer draws its data sets as bars standing on the layer's baseline,
 * one slot of the x axis per data position; how the data sets combine is
 * CLayer_setDataCombineMethod (overlaid, 1 stacked, 3 side by side, 4 as
 * percentages). Bar layers come from CXYChart_addBarLayer, addBarLayer2 and
 * addBarLayer3, belong to the chart and end with it; they reach the CLayer_
 * functions through BarLayer2Layer. With CLayer_set3D the bars become boxes,
 * prisms or cylinders. The functions test nothing: a handle must be a live
 * bar layer.
 */
#ifndef ZUDORI_BARLAYER_H
#define ZUDORI_BARLAYER_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_layer.h"

ZUDORI_HANDLE(BarLayer)

/* A bar gap that makes neighbouring bars touch, sharing their edges. */
#define ZUDORI_TOUCHING_BAR_GAP (-1.7e-100)

ZUDORI_BEGIN_DECLS

/* NULL for NULL; otherwise the layer's CLayer handle. */
ZUDORI_API CLayer* BarLayer2Layer(CBarLayer* layer);
/* barGap: the fraction of a slot left empty beside the bars of a slot
 * (default 0.25); subBarGap: the gap between side-by-side bars as a fraction
 * of one bar's width (default 0.2; negative overlaps them; ZUDORI_NO_VALUE
 * keeps the one set before). NaN and infinities are ignored. */
ZUDORI_API void CBarLayer_setBarGap(CBarLayer* layer, double barGap, double subBarGap);
/* Fixed widths in pixels of the bars of a slot together and, when above 0,
 * of each side-by-side bar; CBarLayer_setBarGap brings the gaps back. */
ZUDORI_API void CBarLayer_setBarWidth(CBarLayer* layer, int barWidth, int subBarWidth);
/* Segments shorter than size pixels get no data label; negative (the
 * default): every segment gets one when it fits the segment. */
ZUDORI_API void CBarLayer_setMinLabelSize(CBarLayer* layer, int size);
/* The least length in pixels of a bar's hot spot along the value axis
 * (default 5). (output: docs/output.md) */
ZUDORI_API void CBarLayer_setMinImageMapSize(CBarLayer* layer, int size);
/* The outline of the bars of a data group at a data position (-1: any) as a
 * shape code (CBarLayer_setBarShape; a circle makes cylinders) or as (x, y)
 * pairs on the box x -500..500 across the bar and y 0 (the baseline) to 1000
 * (the value end); copied. An empty array or an unknown shape removes the
 * outline; an odd last number is ignored. */
ZUDORI_API void CBarLayer_setBarShape(CBarLayer* layer, int shape, int dataGroup, int dataItem);
ZUDORI_API void CBarLayer_setBarShape2(CBarLayer* layer, const int* shape, int count,
                                       int dataGroup, int dataItem);
/* Corner radii in pixels: r1 and r2 at the bar's value end, r3 and r4 at its
 * baseline end; negative: chosen from the bar's thickness. 0x80000001 as r2
 * rounds the value end alone by r1; 0x80000001 as r3 takes r1 for the value
 * end and r2 for the baseline end. */
ZUDORI_API void CBarLayer_setRoundedCorners(CBarLayer* layer, int r1, int r2, int r3, int r4);
/* Size of the legend icons; 0 keeps the legend's plain key, below 1 takes
 * the other size or the legend's key size. */
ZUDORI_API void CBarLayer_setIconSize(CBarLayer* layer, int height, int width);
/* Side-by-side bars overlap by ratio of a bar's width; firstOnTop paints
 * the first data set over the others. */
ZUDORI_API void CBarLayer_setOverlapRatio(CBarLayer* layer, double ratio, bool firstOnTop);

ZUDORI_END_DECLS

#endif /* ZUDORI_BARLAYER_H */
