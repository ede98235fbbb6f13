/* zudori: discrete heat-map layers of an XY chart (CDiscreteHeatMapLayer_).
 *
 * A discrete heat map paints a grid of cells, one per z value, row after row
 * along x first, each in the colour its colour axis gives the value. The x
 * positions and y positions are the cell boundaries when there are enough of
 * them for the z values, else the cell centres. Heat maps come from
 * CXYChart_addDiscreteHeatMapLayer and addDiscreteHeatMapLayer2, belong to
 * the chart and end with it; they reach the CLayer_ functions through
 * DiscreteHeatMapLayer2Layer. Cell labels ("{z}" by default) are off until
 * the layer's data-label style is given a colour. The functions test
 * nothing: a handle must be a live heat-map layer.
 */
#ifndef ZUDORI_HEATMAPLAYER_H
#define ZUDORI_HEATMAPLAYER_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_coloraxis.h"
#include "zudori/zudori_layer.h"

ZUDORI_HANDLE(DiscreteHeatMapLayer)

ZUDORI_BEGIN_DECLS

/* NULL for NULL; otherwise the layer's CLayer handle. */
ZUDORI_API CLayer* DiscreteHeatMapLayer2Layer(CDiscreteHeatMapLayer* layer);
/* The z values are colours themselves (rounded; values that are not finite
 * leave their cells empty). */
ZUDORI_API void CDiscreteHeatMapLayer_setDirectColoring(CDiscreteHeatMapLayer* layer, bool direct);
/* Pixels kept free between neighbouring cells; -1 (the default) lets them
 * share their boundary pixel. A gap wider than a cell leaves it empty. */
ZUDORI_API void CDiscreteHeatMapLayer_setCellGap(CDiscreteHeatMapLayer* layer, int gap);
/* Places the colour axis with its alignment point at (x, y), length pixels
 * long, on the side given by orientation (2 bottom, 4 left, 6 right, 8 top
 * labels); returns it. */
ZUDORI_API CColorAxis* CDiscreteHeatMapLayer_setColorAxis(CDiscreteHeatMapLayer* layer, int x,
                                                          int y, int alignment, int length,
                                                          int orientation);
ZUDORI_API CColorAxis* CDiscreteHeatMapLayer_colorAxis(CDiscreteHeatMapLayer* layer);

ZUDORI_END_DECLS

#endif
