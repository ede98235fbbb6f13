/* zudori: meters (CBaseMeter_, CAngularMeter_, CLinearMeter_) and their
 * pointers (CMeterPointer_).
 *
 * An angular meter is a round dial: a scale on an arc or a whole circle
 * around a centre (angles in degrees clockwise from 12 o'clock), decorated
 * by rings, ring sectors, a scale background, zones and colour scales, read
 * by pointers and finished by a cap over their pivot and a glare. A linear
 * meter is a straight scale along one side of a box (alignment 2 bottom, 4
 * left, 6 right, 8 top) with ticks across the box, labels beside it, a rail
 * on the far side along which pointers slide, and zones and bars that are
 * text boxes over a value range.
 *
 * A meter is a chart: reach CBaseChart through AngularMeter2BaseMeter or
 * LinearMeter2BaseMeter and then BaseMeter2BaseChart, and end it with
 * CBaseChart_destroy. Pointers and the text boxes the meters hand out
 * belong to the chart. Scale labels are texts whose first character names
 * the tick: "-" a minor tick, ":" a micro tick, "~" no tick, "\" a major
 * tick whatever follows, anything else a major tick; "^" stands for the
 * value in the label format. Colours are 0xTTRRGGBB; ZUDORI_NO_VALUE marks
 * a setting left as it is or at its default. The functions test nothing: a
 * handle must be a live object of the function's interface; only the casts
 * accept NULL.
 */
#ifndef ZUDORI_METER_H
#define ZUDORI_METER_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_chart.h"
#include "zudori/zudori_drawobj.h"

ZUDORI_HANDLE(BaseMeter)
ZUDORI_HANDLE(AngularMeter)
ZUDORI_HANDLE(LinearMeter)
ZUDORI_HANDLE(MeterPointer)

ZUDORI_BEGIN_DECLS

/* NULL for NULL; otherwise the meter's CBaseChart handle. */
ZUDORI_API CBaseChart* BaseMeter2BaseChart(CBaseMeter* meter);
/* A pointer showing value (NaN: 0); edgeColor -1 is the fill colour. */
ZUDORI_API CMeterPointer* CBaseMeter_addPointer(CBaseMeter* meter, double value, int fillColor,
                                                int edgeColor);
/* The range (lower may exceed upper: the scale runs downwards) and labels
 * every majorTickInc, minor ticks every minorTickInc and micro ticks every
 * microTickInc (0 for none). The steps are raised to at least 1/2000,
 * 1/10000 and 1/50000 of the range. Equal or non-finite limits change
 * nothing; a major step of 0 or ZUDORI_NO_VALUE changes only the range and
 * keeps the labels. A full-circle dial has no label at its upper limit,
 * which would lie on the lower one. */
ZUDORI_API void CBaseMeter_setScale(CBaseMeter* meter, double lowerLimit, double upperLimit,
                                    double majorTickInc, double minorTickInc,
                                    double microTickInc);
/* The range and count labels (markup: docs/markup.md) evenly spaced over it,
 * the first at the lower limit (and the last at the upper one, unless the
 * dial is a full circle). */
ZUDORI_API void CBaseMeter_setScale2(CBaseMeter* meter, double lowerLimit, double upperLimit,
                                     const char* const* labels, int count);
/* The range and count values spaced as by CBaseMeter_setScale2, each shown
 * in format (NULL or empty: "{value}"; templates: docs/templates.md);
 * -1.7e308 places a minor tick, -1.6e308 a micro tick, ZUDORI_NO_VALUE
 * nothing. */
ZUDORI_API void CBaseMeter_setScale3(CBaseMeter* meter, double lowerLimit, double upperLimit,
                                     const double* values, int count, const char* format);
/* A band coloured along the scale: value, colour pairs blend from stop to
 * stop; an odd count (value, colour, value, ..., value) gives solid bands.
 * Fewer than 3 numbers add nothing. Where the band lies is the meter's
 * (ZUDORI_NOT_GIVEN for its defaults): on a dial the radius and width at
 * the first and last value, on a linear meter the position and width
 * across the box. */
ZUDORI_API void CBaseMeter_addColorScale(CBaseMeter* meter, const double* stops, int count,
                                         int startPos, int startWidth, int endPos, int endWidth,
                                         int edgeColor);
/* Sets the label (markup: docs/markup.md) at exactly pos; NULL or ""
 * removes it. A NaN position is refused. */
ZUDORI_API void CBaseMeter_addLabel(CBaseMeter* meter, double pos, const char* label);
/* The label at exactly pos, held by the meter until the labels change;
 * NULL when there is none. */
ZUDORI_API const char* CBaseMeter_getLabel(CBaseMeter* meter, double pos);
/* Every label position ascending, in a buffer of the meter valid until the
 * next call. */
ZUDORI_API void CBaseMeter_getTicks(CBaseMeter* meter, const double** ticks, int* count);
/* The labels' font (NULL: the default), size (negative: unchanged), colour
 * and angle; returns the style, owned by the meter, whose every setting
 * (position offset included) applies to each label. */
ZUDORI_API CTextBox* CBaseMeter_setLabelStyle(CBaseMeter* meter, const char* font,
                                              double fontSize, int fontColor, double fontAngle);
ZUDORI_API void CBaseMeter_setLabelPos(CBaseMeter* meter, bool labelInside, int labelOffset);
/* The template of "^" labels, with {value} fields. (templates: docs/templates.md) */
ZUDORI_API void CBaseMeter_setLabelFormat(CBaseMeter* meter, const char* format);
/* Negative lengths point into the meter. ZUDORI_NOT_GIVEN for minorLen or
 * microLen: 0.6 of the major length and half the minor one. */
ZUDORI_API void CBaseMeter_setTickLength(CBaseMeter* meter, int majorLen, int minorLen,
                                         int microLen);
ZUDORI_API void CBaseMeter_setLineWidth(CBaseMeter* meter, int axisWidth, int majorTickWidth,
                                        int minorTickWidth, int microTickWidth);
/* labelColor and tickColor -1: unchanged. */
ZUDORI_API void CBaseMeter_setMeterColors(CBaseMeter* meter, int axisColor, int labelColor,
                                          int tickColor);
/* Where value lies: the angle in whole degrees on a dial, the pixel along
 * the scale on a linear meter. */
ZUDORI_API int CBaseMeter_getCoor(CBaseMeter* meter, double value);

/* Angular meters. */
ZUDORI_API CBaseMeter* AngularMeter2BaseMeter(CAngularMeter* meter);
/* A meter of width x height pixels with its background (as
 * CBaseChart_setBackground); place the dial with CAngularMeter_setMeter. */
ZUDORI_API CAngularMeter* CAngularMeter_create(int width, int height, int bgColor,
                                               int edgeColor, int raisedEffect);
/* A ring around the centre; edgeColor -1 is the fill colour. */
ZUDORI_API void CAngularMeter_addRing(CAngularMeter* meter, int startRadius, int endRadius,
                                      int fillColor, int edgeColor);
ZUDORI_API void CAngularMeter_addRingSector(CAngularMeter* meter, int startRadius,
                                            int endRadius, double startAngle, double endAngle,
                                            int fillColor, int edgeColor);
/* A translucent white highlight: between the dial's arc of radius (the
 * meter's when negative or ZUDORI_NO_VALUE) over span degrees centred at
 * rotate and an arc of a circle of glareRadius (1.5 times radius when not
 * given) through its ends; intensity 0 (none) to 1. A negative span draws
 * a crescent under the rim; a span above 360 counts as 360. */
ZUDORI_API void CAngularMeter_addGlare(CAngularMeter* meter, double radius, double span,
                                       double rotate, double glareRadius, double intensity);
/* Position, colour pairs, positions a fraction of radius (the meter's when
 * negative); 0xFF000000 for fewer than 2 numbers. */
ZUDORI_API int CAngularMeter_relativeRadialGradient(CAngularMeter* meter, const double* gradient,
                                                    int count, double radius);
/* The same along the line through the centre at angle. */
ZUDORI_API int CAngularMeter_relativeLinearGradient(CAngularMeter* meter, const double* gradient,
                                                    int count, double angle, double radius);
/* A disc of radius over the pointers' pivot (the default: 3, 0xDDDDDD,
 * black edge); radius 0 shows none. */
ZUDORI_API void CAngularMeter_setCap(CAngularMeter* meter, int radius, int fillColor,
                                     int edgeColor);
/* A back disc under the scale and a front disc over the pointers, radii
 * and front edge width as ratios of the meter radius, lit from the upper
 * left (lighting 1: flat). ZUDORI_NO_VALUE: 0.2, 0.15, 0.11, 0.01. */
ZUDORI_API void CAngularMeter_setCap2(CAngularMeter* meter, int backColor, int frontColor,
                                      int frontEdgeColor, double lighting,
                                      double backRadiusRatio, double frontRadiusRatio,
                                      double frontEdgeWidthRatio);
/* The dial's centre, scale radius and the angles of the lower and upper
 * limit (default -90 and 90; 360 apart: a full circle). */
ZUDORI_API void CAngularMeter_setMeter(CAngularMeter* meter, int cx, int cy, int radius,
                                       double startAngle, double endAngle);
/* A circle segment of bgRadius behind the scale, its chord an even margin
 * beyond the scale's own (scaleRadius ZUDORI_NOT_GIVEN and the angles
 * ZUDORI_NO_VALUE: the dial's); nothing for bgRadius 0 or less. */
ZUDORI_API void CAngularMeter_addScaleBackground(CAngularMeter* meter, int bgRadius,
                                                 int fillColor, int edgeWidth, int edgeColor,
                                                 int scaleRadius, double startAngle,
                                                 double endAngle);
/* A ring sector between the angles of two values; edgeColor -1 or
 * 0xFF000000 is the fill colour. */
ZUDORI_API void CAngularMeter_addZone(CAngularMeter* meter, double startValue, double endValue,
                                      int startRadius, int endRadius, int fillColor,
                                      int edgeColor);
/* The zone over the band of the major ticks. */
ZUDORI_API void CAngularMeter_addZone2(CAngularMeter* meter, double startValue, double endValue,
                                       int fillColor, int edgeColor);
/* A pointer of a shape running from startOffset to endOffset times the
 * radius (CMeterPointer_setShapeAndOffset); a meter without a cap gets the
 * second-style cap. */
ZUDORI_API CMeterPointer* CAngularMeter_addPointer2(CAngularMeter* meter, double value,
                                                    int fillColor, int edgeColor, int shape,
                                                    double startOffset, double endOffset,
                                                    double widthRatio);

/* Linear meters. */
ZUDORI_API CBaseMeter* LinearMeter2BaseMeter(CLinearMeter* meter);
ZUDORI_API CLinearMeter* CLinearMeter_create(int width, int height, int bgColor, int edgeColor,
                                             int raisedEffect);
/* The box and the side of its scale line; unreversed a horizontal meter
 * grows to the right and a vertical one upwards. */
ZUDORI_API void CLinearMeter_setMeter(CLinearMeter* meter, int leftX, int topY, int width,
                                      int height, int alignment, bool isReversed);
/* The rail the pointers hang from, railOffset pixels outside the far side. */
ZUDORI_API void CLinearMeter_setRail(CLinearMeter* meter, int railColor, int railWidth,
                                     int railOffset);
ZUDORI_API int CLinearMeter_getMeterLeftX(CLinearMeter* meter);
ZUDORI_API int CLinearMeter_getMeterTopY(CLinearMeter* meter);
ZUDORI_API int CLinearMeter_getMeterWidth(CLinearMeter* meter);
ZUDORI_API int CLinearMeter_getMeterHeight(CLinearMeter* meter);
/* A coloured text box over the value range across the box, label its
 * markup text (markup: docs/markup.md); owned by the chart. */
ZUDORI_API CTextBox* CLinearMeter_addZone(CLinearMeter* meter, double startValue,
                                          double endValue, int color, const char* label);
/* A bar from startValue to endValue with an effect (bar lighting runs
 * along it) and the corners at the end value rounded. */
ZUDORI_API CTextBox* CLinearMeter_addBar(CLinearMeter* meter, double startValue,
                                         double endValue, int color, int effect,
                                         int roundedCorner);

/* Pointers, owned by their chart. The same handle as a CDrawObj (for its
 * z-order). */
ZUDORI_API CDrawObj* MeterPointer2DrawObj(CMeterPointer* pointer);
/* Both as given: edgeColor -1 is a transparent edge here. */
ZUDORI_API void CMeterPointer_setColor(CMeterPointer* pointer, int fillColor, int edgeColor);
ZUDORI_API void CMeterPointer_setPos(CMeterPointer* pointer, double value);
/* A built-in outline; ratios ZUDORI_NO_VALUE are left as they are. */
ZUDORI_API void CMeterPointer_setShape(CMeterPointer* pointer, int shape, double lengthRatio,
                                       double widthRatio);
/* An outline of x, y pairs, x across and y along the pointer from the pivot
 * (0) to the tip (1000); count 0 returns to the built-in one. */
ZUDORI_API void CMeterPointer_setShape2(CMeterPointer* pointer, const int* points, int count,
                                        double lengthRatio, double widthRatio);
/* The pointer from startOffset to endOffset times the meter radius
 * (ZUDORI_NO_VALUE: 0 and 1 for shapes 0 to 5, else -0.15 and 0.95). */
ZUDORI_API void CMeterPointer_setShapeAndOffset(CMeterPointer* pointer, int shape,
                                                double startOffset, double endOffset,
                                                double widthRatio);
ZUDORI_API void CMeterPointer_setShapeAndOffset2(CMeterPointer* pointer, const int* points,
                                                 int count, double startOffset,
                                                 double endOffset, double widthRatio);

ZUDORI_END_DECLS

#endif /* ZUDORI_METER_H */
