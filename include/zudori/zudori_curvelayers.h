/* zudori: curve, area and trend layers of an XY chart (CSplineLayer_,
 * CStepLineLayer_, CInterLineLayer_, CAreaLayer_, CTrendLayer_).
 *
 * Spline layers (CXYChart_addSplineLayer) and step-line layers
 * (CXYChart_addStepLineLayer) are line layers whose lines are smooth curves
 * or staircases; they reach the CLineLayer_ functions through
 * SplineLayer2LineLayer and StepLineLayer2LineLayer. An inter-line layer
 * (CXYChart_addInterLineLayer) fills between two lines (CLineLayer_getLine,
 * CTrendLayer_getLine, CMark_getLine). A trend layer (CXYChart_addTrendLayer,
 * addTrendLayer2) draws a fitted line or curve with optional confidence and
 * prediction bands. Area layers (CXYChart_addAreaLayer, addAreaLayer2) fill
 * between each line and the baseline, or stack the data sets. The layers belong to the chart and end with it. The
 * functions test nothing: a handle must be a live layer of its kind.
 */
#ifndef ZUDORI_CURVELAYERS_H
#define ZUDORI_CURVELAYERS_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_layer.h"
#include "zudori/zudori_mark.h"

ZUDORI_HANDLE(SplineLayer)
ZUDORI_HANDLE(StepLineLayer)
ZUDORI_HANDLE(InterLineLayer)
ZUDORI_HANDLE(TrendLayer)
ZUDORI_HANDLE(AreaLayer)

ZUDORI_BEGIN_DECLS

/* NULL for NULL; otherwise the layer's CLineLayer handle. */
ZUDORI_API CLineLayer* SplineLayer2LineLayer(CSplineLayer* layer);
/* 0 (default) gives Catmull-Rom tangents, 1 straight pieces between flat
 * points; NaN and infinities are ignored. */
ZUDORI_API void CSplineLayer_setTension(CSplineLayer* layer, double tension);
/* 0 none, 1 monotone in x, 2 in y, 3 both: in a monotone coordinate the
 * curve does not overshoot between points. 4 (default) decides it from the
 * first data set of more than two points. */
ZUDORI_API void CSplineLayer_setMonotonicity(CSplineLayer* layer, int m);

/* NULL for NULL; otherwise the layer's CLineLayer handle. */
ZUDORI_API CLineLayer* StepLineLayer2LineLayer(CStepLineLayer* layer);
/* Where each riser stands, by keypad column: 1, 4, 7 (default 4) each
 * point starts its run; 2, 5, 8 halfway between points; other values each
 * point ends its run. */
ZUDORI_API void CStepLineLayer_setAlignment(CStepLineLayer* layer, int alignment);

/* NULL for NULL; otherwise the layer's CLayer handle. */
ZUDORI_API CLayer* InterLineLayer2Layer(CInterLineLayer* layer);
/* Fills where either line is in a gap (default: the two fill colours);
 * gapColor2 of -1 takes gapColor1; ZUDORI_TRANSPARENT leaves them empty. */
ZUDORI_API void CInterLineLayer_setGapColor(CInterLineLayer* layer, int gapColor1, int gapColor2);

/* NULL for NULL; otherwise the layer's CLayer handle. */
ZUDORI_API CLayer* AreaLayer2Layer(CAreaLayer* layer);
/* Stacked areas: bands thinner than size pixels get no data label (default
 * -1: every label that fits inside its band). */
ZUDORI_API void CAreaLayer_setMinLabelSize(CAreaLayer* layer, int size);
/* Fill of the part bridging missing values (default: the data set's
 * colour); ZUDORI_TRANSPARENT leaves the gap open, each run closed with
 * edges down to the baseline. */
ZUDORI_API void CAreaLayer_setGapColor(CAreaLayer* layer, int color);

/* NULL for NULL; otherwise the layer's CLayer handle. */
ZUDORI_API CLayer* TrendLayer2Layer(CTrendLayer* layer);
/* 1 linear (default), 0 linear through the origin, -1 exponential, -2
 * logarithmic, 2 and above a polynomial of that degree. */
ZUDORI_API void CTrendLayer_setRegressionType(CTrendLayer* layer, int regressionType);
/* A band around the curve at a confidence level, either a fraction (0.95)
 * or a percentage (95); fill1, edgeColor1, edgeWidth1 style the half above
 * the curve, the others the half below (-1: as the first). Bands added
 * first are drawn on top. */
ZUDORI_API void CTrendLayer_addConfidenceBand(CTrendLayer* layer, double confidence, int fill1,
                                              int edgeColor1, int edgeWidth1, int fill2,
                                              int edgeColor2, int edgeWidth2);
/* The same for the band in which a new observation falls. */
ZUDORI_API void CTrendLayer_addPredictionBand(CTrendLayer* layer, double confidence, int fill1,
                                              int edgeColor1, int edgeWidth1, int fill2,
                                              int edgeColor2, int edgeWidth2);
/* The fitted statistics in data values (ln|x|, ln|y| on logarithmic axes),
 * fitted at the first request; ZUDORI_NO_VALUE where the points do not
 * define them. */
ZUDORI_API double CTrendLayer_getCoefficient(CTrendLayer* layer, int i);
ZUDORI_API double CTrendLayer_getSlope(CTrendLayer* layer);
ZUDORI_API double CTrendLayer_getIntercept(CTrendLayer* layer);
ZUDORI_API double CTrendLayer_getCorrelation(CTrendLayer* layer);
ZUDORI_API double CTrendLayer_getStdError(CTrendLayer* layer);
/* Half width of the image-map band around the curve (default 5; 0 none).
 * (output: docs/output.md) */
ZUDORI_API void CTrendLayer_setImageMapWidth(CTrendLayer* layer, int width);
/* The fitted curve as a line for CXYChart_addInterLineLayer; owned by the
 * layer. */
ZUDORI_API CLineObj* CTrendLayer_getLine(CTrendLayer* layer);

ZUDORI_END_DECLS

#endif /* ZUDORI_CURVELAYERS_H */
