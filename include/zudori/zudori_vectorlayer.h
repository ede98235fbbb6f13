/* zudori: vector layers of an XY chart (CVectorLayer_).
 *
 * A vector layer draws an arrow at every data point. Directions are bearings
 * on the page in degrees: 0 up, 90 right, 180 down, 270 left, whatever the
 * axes. Vector layers come from CXYChart_addVectorLayer, belong to the chart
 * and end with it; they reach the CLayer_ functions through
 * VectorLayer2Layer. Each data set's line width is the stem width (1: a
 * line). The functions test nothing: a handle must be a live vector layer.
 */
#ifndef ZUDORI_VECTORLAYER_H
#define ZUDORI_VECTORLAYER_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_layer.h"

ZUDORI_HANDLE(VectorLayer)

ZUDORI_BEGIN_DECLS

/* NULL for NULL; otherwise the layer's CLayer handle. */
ZUDORI_API CLayer* VectorLayer2Layer(CVectorLayer* layer);
/* lengthScale 1: lengths in x-axis units; 2: in y-axis units; 3: lengths and
 * directions are the x and y values of the arrows' end points (count 0: the
 * next point); any other: pixels. NaN or infinite values give no arrow. */
ZUDORI_API void CVectorLayer_setVector(CVectorLayer* layer, const double* lengths,
                                       int lengthCount, const double* directions,
                                       int directionCount, int lengthScale);
/* A head of (x, y) pairs in pixels, y along the arrow, x across it; fewer
 * than 5 numbers bring back the default dart (8 by 8 pixels). */
ZUDORI_API void CVectorLayer_setArrowHead2(CVectorLayer* layer, const int* polygon, int count);
/* The head's width and height in pixels; a height below 1 takes the width;
 * 0: no head. */
ZUDORI_API void CVectorLayer_setArrowHead(CVectorLayer* layer, int width, int height);
/* A stem of (x, y) pairs: x in tenths of the stem width, y in hundredths of
 * the stem's length; fewer than 5 numbers bring back the default bar. */
ZUDORI_API void CVectorLayer_setArrowStem(CVectorLayer* layer, const int* polygon, int count);
/* 5: arrows centred on their points; 8: ending there; other: starting there. */
ZUDORI_API void CVectorLayer_setArrowAlignment(CVectorLayer* layer, int alignment);
/* The legend key's arrow length and head width; 0 or less: automatic. */
ZUDORI_API void CVectorLayer_setIconSize(CVectorLayer* layer, int length, int headWidth);
/* Pixels left free at the start and cut from the end of every arrow;
 * ZUDORI_NO_VALUE as endMargin takes the start margin. */
ZUDORI_API void CVectorLayer_setVectorMargin(CVectorLayer* layer, double startMargin,
                                             double endMargin);

ZUDORI_END_DECLS

#endif
