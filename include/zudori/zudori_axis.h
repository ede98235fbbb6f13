/* zudori: the axes of charts (CAxis_).
 *
 * One axis interface serves the axes of XY and 3D charts, the radial axis of
 * polar charts and the colour axes. No axis is made or ended by a function of
 * its own: charts and layers hand their axes out, the axes belong to them and
 * end with the chart (CBaseChart_destroy).
 *
 * Values are in the caller's units; dates are chart times, seconds since
 * 0001-01-01 00:00:00 (ZUdori_chartTime). Pixel results are distances along
 * the axis from its start. ZUDORI_NO_VALUE (1.7e308) given as a value means
 * "not given" where a function says so. Colours are 0xTTRRGGBB; in a colour
 * argument where it says so, 0xFFFFFFFF (-1 as int) means "as another colour
 * of the axis". Arrays are a pointer followed by a count; a count of 0 is an
 * empty array whatever the pointer. Texts handed in are copied.
 *
 * Settings take effect when the chart lays out; the last of the scale
 * functions called wins. The functions test nothing: a handle must be a live
 * axis.
 */
#ifndef ZUDORI_AXIS_H
#define ZUDORI_AXIS_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_drawobj.h"
#include "zudori/zudori_mark.h"

ZUDORI_HANDLE(Axis)

ZUDORI_BEGIN_DECLS

/* Labels, title, line and ticks. */
/* Font, size in points, colour and angle in degrees of every label; returns
 * the label style box, owned by the axis, to style the labels further. */
ZUDORI_API CTextBox* CAxis_setLabelStyle(CAxis* axis, const char* font, double fontSize,
                                         int fontColor, double fontAngle);
/* One number or date pattern, or template with {value} fields, for every
 * label the scale makes; replaces the formats given before unless
 * CAxis_setMultiFormat2 or CAxis_setFormatCondition were used, in which case
 * it is added to them. (templates: docs/templates.md) */
ZUDORI_API void CAxis_setLabelFormat(CAxis* axis, const char* format);
/* The label text of a value: its explicit label when it has one, else the
 * value formatted (NULL or empty format: a date format for values between
 * 1800 and 2200 as chart times, otherwise the chart's number format). Held by
 * the chart's formatter, which its next formatting on that chart rewrites.
 * (templates: docs/templates.md) */
ZUDORI_API const char* CAxis_getFormattedLabel(CAxis* axis, double value, const char* format);
/* Pixels between the tick marks and the labels. */
ZUDORI_API void CAxis_setLabelGap(CAxis* axis, int gap);
/* CAxis_setMultiFormat2 with filter1 and format1, then with filter2 and
 * format2. (templates: docs/templates.md) */
ZUDORI_API void CAxis_setMultiFormat(CAxis* axis, int filter1, const char* format1, int filter2,
                                     const char* format2, int labelSpan, bool promote);
/* A format for the ticks that the filter (ZUdori_encodeFilter) selects, such
 * as the first tick of each month. labelSpan is how many neighbouring ticks
 * on each side its labels keep free (below 1: 1); promote lets the first of
 * its labels take the place of a higher one. (templates: docs/templates.md) */
ZUDORI_API void CAxis_setMultiFormat2(CAxis* axis, int filter, const char* format, int labelSpan,
                                      bool promote);
/* A condition on the ticks (a word such as "align", or a comparison with
 * the operand) that must hold for the formats given after it to apply; a
 * NULL or empty condition or an operand of ZUDORI_NO_VALUE adds none. */
ZUDORI_API void CAxis_setFormatCondition(CAxis* axis, const char* condition, double operand);
/* Title text, font (NULL or empty: "bold"), size in points and colour;
 * returns the title box, owned by the axis (markup: docs/markup.md). */
ZUDORI_API CTextBox* CAxis_setTitle(CAxis* axis, const char* text, const char* font,
                                    double fontSize, int fontColor);
/* Keypad alignment code of the title and pixels between labels and title. */
ZUDORI_API void CAxis_setTitlePos(CAxis* axis, int alignment, int gap);
/* titleColor 0xFFFFFFFF: the label colour; tickColor 0xFFFFFFFF: the axis
 * colour. */
ZUDORI_API void CAxis_setColors(CAxis* axis, int axisColor, int labelColor, int titleColor,
                                int tickColor);
/* Major tick length in pixels; the minor length becomes half of it,
 * rounded away from zero. */
ZUDORI_API void CAxis_setTickLength(CAxis* axis, int majorLength);
ZUDORI_API void CAxis_setTickLength2(CAxis* axis, int majorLength, int minorLength);
/* Line widths in pixels; minorWidth -1: as the major ticks. */
ZUDORI_API void CAxis_setTickWidth(CAxis* axis, int majorWidth, int minorWidth);
/* minorColor 0xFFFFFFFF: as the major ticks. */
ZUDORI_API void CAxis_setTickColor(CAxis* axis, int majorColor, int minorColor);
/* Width of the axis line in pixels. */
ZUDORI_API void CAxis_setWidth(CAxis* axis, int width);
/* Length of the axis in pixels. */
ZUDORI_API void CAxis_setLength(CAxis* axis, int length);
/* Direction of the axis in degrees, kept in [0, 360). */
ZUDORI_API void CAxis_setAngle(CAxis* axis, double angle);
/* Pixels kept free at the high-value end and at the low-value end. */
ZUDORI_API void CAxis_setMargin(CAxis* axis, int endMargin, int startMargin);
/* 1 moves both ends of the scale out by half a unit, so that the positions
 * 0 ... n-1 of a label scale sit in the middle of n equal cells; any other
 * value does not. */
ZUDORI_API void CAxis_setIndent(CAxis* axis, int indent);
/* Shift of the tick marks, or of the labels, along the axis, in values. An
 * offset of magnitude 1e194 to 1e206 means (offset / 1e200) tick steps. */
ZUDORI_API void CAxis_setTickOffset(CAxis* axis, double offset);
ZUDORI_API void CAxis_setLabelOffset(CAxis* axis, double offset);
ZUDORI_API void CAxis_setLabelAlignment(CAxis* axis, int alignment, int endSpace);
/* Pixel position of the axis' start, with the offset of CAxis_setOffset. */
ZUDORI_API int CAxis_getX(CAxis* axis);
ZUDORI_API int CAxis_getY(CAxis* axis);
/* The side the axis stands on: 2 bottom, 4 left, 6 right, 8 top, 5 none. */
ZUDORI_API int CAxis_getAlignment(CAxis* axis);

/* Scale. */
/* Leaves the scale to the chart's auto-scaling. The extensions are
 * fractions of the data range added above and below the data (negative: 0;
 * when they would add up to 1 or more, both stay as they were); zeroAffinity
 * (clamped to 0 ... 1) is how readily the scale reaches out to include 0.
 * ZUDORI_NO_VALUE leaves a setting as it was. */
ZUDORI_API void CAxis_setAutoScale(CAxis* axis, double topExtension, double bottomExtension,
                                   double zeroAffinity);
/* Whether auto-scaling extends the low and the high end to a tick. */
ZUDORI_API void CAxis_setRounding(CAxis* axis, bool roundMin, bool roundMax);
/* Wanted pixels between major and between minor ticks; -1: the default. */
ZUDORI_API void CAxis_setTickDensity(CAxis* axis, int majorSpacing, int minorSpacing);
/* The axis runs from high to low values. */
ZUDORI_API void CAxis_setReverse(CAxis* axis, bool reverse);
/* The smallest major step auto-scaling may choose. */
ZUDORI_API void CAxis_setMinTickInc(CAxis* axis, double increment);
/* A label scale: the texts (markup: docs/markup.md) at the positions
 * 0 ... count-1. A text beginning
 * with '-' marks a minor tick, '~' a tick without mark, and either followed
 * by '~' also no label; '\' before them makes them plain text. Returns the
 * label style box, owned by the axis. */
ZUDORI_API CTextBox* CAxis_setLabels(CAxis* axis, const char* const* labels, int count);
/* A label scale of values at the positions 0 ... count-1, each formatted by
 * format (NULL or empty: by the label formats). ZUDORI_NO_VALUE leaves its
 * position without a label, -1.7e308 makes it a minor tick without label.
 * Returns the label style box, owned by the axis. (templates: docs/templates.md) */
ZUDORI_API CTextBox* CAxis_setLabels2(CAxis* axis, const double* values, int count,
                                      const char* format);
/* The labels as the cells of a markup table (one column on a vertical axis,
 * one row on a horizontal one), which the axis lays out instead of plain
 * labels. The table belongs to the axis; the next CAxis_makeLabelTable ends
 * it and makes a new one. getLabelTable: NULL before any was made. */
ZUDORI_API CGFMLTable* CAxis_makeLabelTable(CAxis* axis);
ZUDORI_API CGFMLTable* CAxis_getLabelTable(CAxis* axis);
/* Keeps the label at every majorStep-th tick from index majorOffset; of the
 * others every minorStep-th from minorOffset keeps a minor tick and the rest
 * lose their tick too (minorStep 0 or less: all of them). minorOffset
 * ZUDORI_NOT_GIVEN: majorOffset. Acts on the ticks and labels there are now. */
ZUDORI_API void CAxis_setLabelStep(CAxis* axis, int majorStep, int minorStep, int majorOffset,
                                   int minorOffset);
/* Only the kind of scale (linear, logarithmic, date) that auto-scaling
 * makes, with format, when not NULL or empty, as the label format.
 * (templates: docs/templates.md) */
ZUDORI_API void CAxis_setLinearScale3(CAxis* axis, const char* format);
/* A fixed scale from lower to upper with the texts as labels spread evenly
 * over it. */
ZUDORI_API void CAxis_setLinearScale2(CAxis* axis, double lower, double upper,
                                      const char* const* labels, int count);
/* A fixed scale when both limits are given and majorStep is not 0 (lower
 * above upper: a decreasing scale); otherwise auto-scaling within the limits
 * given. A limit of ZUDORI_NO_VALUE is not given; a majorStep of
 * ZUDORI_NO_VALUE fixes the range without ticks. The ticks run from lower to
 * upper whichever sign majorStep has (40, 0 with 10 or -10: 40, 30 ... 0);
 * minor ticks come only with a minorStep of majorStep's sign and smaller
 * size. */
ZUDORI_API void CAxis_setLinearScale(CAxis* axis, double lower, double upper, double majorStep,
                                     double minorStep);
ZUDORI_API void CAxis_setLogScale3(CAxis* axis, const char* format);
ZUDORI_API void CAxis_setLogScale2(CAxis* axis, double lower, double upper,
                                   const char* const* labels, int count);
/* As CAxis_setLinearScale on a logarithmic scale; a fixed scale whose limits
 * are not of one sign is ignored, and a negative majorStep fixes it without
 * ticks. The steps are factors (10: a tick at every decade), and a factor
 * and its inverse (10 and 0.1) give the same ticks; majorStep 1.5e308 puts
 * ticks at the mantissas 1 to 9 of every decade, 1.6e308 at 1, 2 and 5. */
ZUDORI_API void CAxis_setLogScale(CAxis* axis, double lower, double upper, double majorStep,
                                  double minorStep);
ZUDORI_API void CAxis_setDateScale3(CAxis* axis, const char* format);
ZUDORI_API void CAxis_setDateScale2(CAxis* axis, double lower, double upper,
                                    const char* const* labels, int count);
/* As CAxis_setLinearScale with chart times, the steps in seconds. */
ZUDORI_API void CAxis_setDateScale(CAxis* axis, double lower, double upper, double majorStep,
                                   double minorStep);
/* Follows another axis of the chart: value here = value there x slope +
 * intercept. syncAxis also takes its pixel mapping, syncScale only its scale;
 * copyAxis is syncAxis with slope 1 and intercept 0. The axis itself as
 * source ends the following. */
ZUDORI_API void CAxis_syncAxis(CAxis* axis, CAxis* source, double slope, double intercept);
ZUDORI_API void CAxis_syncScale(CAxis* axis, CAxis* source, double slope, double intercept);
ZUDORI_API void CAxis_copyAxis(CAxis* axis, CAxis* source);
/* An explicit label at a value, replacing what stands there (the markers of
 * CAxis_setLabels apply); NULL or empty text removes the label there
 * (markup: docs/markup.md). */
ZUDORI_API void CAxis_addLabel(CAxis* axis, double pos, const char* text);
/* A mark at value: a line of lineColor across the plot with text (markup:
 * docs/markup.md) as its label in font at fontSize points, the label beside the axis until its
 * alignment is set (zudori_mark.h). Owned by the axis. */
ZUDORI_API CMark* CAxis_addMark(CAxis* axis, double value, int lineColor, const char* text,
                                const char* font, double fontSize);
/* A band of colour over the values from startValue to endValue. */
ZUDORI_API void CAxis_addZone(CAxis* axis, double startValue, double endValue, int color);
/* Pixels of a value from the axis start, rounded (.5 goes up on horizontal
 * axes, down on vertical ones) and kept within +-1073741823. */
ZUDORI_API int CAxis_getCoor(CAxis* axis, double value);
/* The values at the start and at the end of the axis. */
ZUDORI_API double CAxis_getMinValue(CAxis* axis);
ZUDORI_API double CAxis_getMaxValue(CAxis* axis);
/* The values in range that have a tick mark or a label, ascending. *data
 * points into a buffer of the axis, which the next tick query on that axis
 * (the chart's own layout and drawing included) rewrites; it ends with the
 * chart. */
ZUDORI_API void CAxis_getTicks(CAxis* axis, const double** data, int* count);
/* The explicit label at exactly that value, or NULL; held by the axis until
 * that label changes or the ticks are made again. */
ZUDORI_API const char* CAxis_getLabel(CAxis* axis, double value);
/* Image-map areas along the axis line of the drawn chart (after its
 * output): the axis cut into segments equal pieces (below 1: 1), each a band
 * width pixels wide, reporting the value at its middle (on a label scale
 * the nearest label position when that lies within 1/100 of a piece).
 * url, queryFormat (NULL or empty: "value={value}&label={label}", which a
 * "{default}" in it also stands for) and extraAttr are templates whose {value} and {label} fields take the piece's
 * value; offsetX and offsetY shift every area. NULL when url is
 * "{disable}". The text is held by the axis, which its next image-map call
 * rewrites. (output: docs/output.md; templates: docs/templates.md) */
ZUDORI_API const char* CAxis_getAxisImageMap(CAxis* axis, int segments, int width,
                                             const char* url, const char* queryFormat,
                                             const char* extraAttr, int offsetX, int offsetY);
/* One area over every label the axis painted (or over every label cell of
 * its label table), its fields taking the label's value; otherwise as
 * CAxis_getAxisImageMap. Empty when no label was painted. (output: docs/output.md;
 * templates: docs/templates.md) */
ZUDORI_API const char* CAxis_getHTMLImageMap(CAxis* axis, const char* url,
                                             const char* queryFormat, const char* extraAttr,
                                             int offsetX, int offsetY);
/* Extra displacement of the axis in pixels. */
ZUDORI_API void CAxis_setOffset(CAxis* axis, int x, int y);
/* Pixels that ticks, labels and title take beside the axis line, known once
 * the chart's axes are laid out (CXYChart_layoutAxes or the first output). */
ZUDORI_API int CAxis_getThickness(CAxis* axis);

ZUDORI_END_DECLS

#endif /* ZUDORI_AXIS_H */
