/* zudori: what every chart has in common (CBaseChart_), and the multi-chart
 * (CMultiChart_), which places several charts on one canvas.
 *
 * Every chart type's handle has a cast to CBaseChart (MultiChart2BaseChart
 * and those of the other chart types), through which the functions below
 * reach it; a chart ends with CBaseChart_destroy, which deletes it with every
 * object it handed out and releases its drawing surface.
 *
 * A chart renders once, at its first output call (makeChart, makeChart2,
 * makeChart3, initDynamicLayer): draw objects in z-order, the body, the
 * legend, the frame. Later output calls paint only the draw objects added
 * since and hand out the same, extended drawing.
 *
 * Colours are 0xTTRRGGBB; 0xFFFF0000 | i is palette entry i, and the colour
 * makers return colours that mean something only on this chart. Arrays are a
 * pointer followed by a count; a count of 0 is an empty array whatever the
 * pointer. The functions test nothing: a handle must be a live chart; only
 * the casts accept NULL.
 */
#ifndef ZUDORI_CHART_H
#define ZUDORI_CHART_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_drawarea.h"
#include "zudori/zudori_drawobj.h"

ZUDORI_HANDLE(BaseChart)
ZUDORI_HANDLE(MultiChart)

ZUDORI_BEGIN_DECLS

/* Deletes the chart with its titles, texts, lines, tables and legend. The
 * member charts of a multi-chart stay alive: they are the caller's. */
ZUDORI_API void CBaseChart_destroy(CBaseChart* chart);
/* Does nothing. */
ZUDORI_API void CBaseChart_enableVectorOutput(CBaseChart* chart);
ZUDORI_API void CBaseChart_setSize(CBaseChart* chart, int width, int height);
ZUDORI_API int CBaseChart_getWidth(CBaseChart* chart);
ZUDORI_API int CBaseChart_getHeight(CBaseChart* chart);
/* The chart's position inside the multi-charts that hold it; 0 outside one. */
ZUDORI_API int CBaseChart_getAbsOffsetX(CBaseChart* chart);
ZUDORI_API int CBaseChart_getAbsOffsetY(CBaseChart* chart);

/* Background and frame. raisedEffect is a bevel width (negative: sunken) or
 * an effect code. */
ZUDORI_API void CBaseChart_setBackground(CBaseChart* chart, int color, int edgeColor,
                                         int raisedEffect);
ZUDORI_API void CBaseChart_setBorder(CBaseChart* chart, int color);
/* Corner radii top-left, top-right, bottom-right, bottom-left, the area
 * outside them in outsideColor. */
ZUDORI_API void CBaseChart_setRoundedFrame(CBaseChart* chart, int outsideColor, int r1, int r2,
                                           int r3, int r4);
ZUDORI_API void CBaseChart_setThickFrame(CBaseChart* chart, int width, int frameColor,
                                         int edgeColor, int innerEdgeColor);
/* An image file (or "@/" resource) tiled over the background. */
ZUDORI_API void CBaseChart_setWallpaper(CBaseChart* chart, const char* fileName);
/* An image file placed by a keypad alignment code; another code tiles it. */
ZUDORI_API void CBaseChart_setBgImage(CBaseChart* chart, const char* fileName, int alignment);
/* color 0xFF000000: no shadow. The shadow makes the image larger. */
ZUDORI_API void CBaseChart_setDropShadow(CBaseChart* chart, int color, int offsetX, int offsetY,
                                         int blur);
/* Settings of the chart's surface (see the CDrawArea_ functions of the same
 * names). (output: docs/output.md) */
ZUDORI_API void CBaseChart_setTransparentColor(CBaseChart* chart, int color);
ZUDORI_API void CBaseChart_setAntiAlias(CBaseChart* chart, bool shapeAntiAlias, int textAntiAlias);
ZUDORI_API void CBaseChart_setSearchPath(CBaseChart* chart, const char* path);

/* Titles: a text box along the side of the alignment code (8: top centre);
 * addTitle is addTitle2 with alignment 8. Owned by the chart (markup:
 * docs/markup.md). */
ZUDORI_API CTextBox* CBaseChart_addTitle2(CBaseChart* chart, int alignment, const char* text,
                                          const char* font, double fontSize, int fontColor,
                                          int bgColor, int edgeColor);
ZUDORI_API CTextBox* CBaseChart_addTitle(CBaseChart* chart, const char* text, const char* font,
                                         double fontSize, int fontColor, int bgColor,
                                         int edgeColor);
/* The chart's one legend, placed at (x, y): addLegend in one column
 * (vertical) or flowing, addLegend2 with a column count as for
 * CLegendBox_setCols. getLegend makes the legend on first use. Owned by the
 * chart. */
ZUDORI_API CLegendBox* CBaseChart_addLegend(CBaseChart* chart, int x, int y, bool vertical,
                                            const char* font, double fontSize);
ZUDORI_API CLegendBox* CBaseChart_addLegend2(CBaseChart* chart, int x, int y, int columns,
                                             const char* font, double fontSize);
ZUDORI_API CLegendBox* CBaseChart_getLegend(CBaseChart* chart);
/* The chart's surface, lent for the chart's lifetime: do not destroy it. */
ZUDORI_API CDrawArea* CBaseChart_getDrawArea(CBaseChart* chart);
/* Resources of the chart's surface, as CDrawArea_setResource and
 * CDrawArea_setResource2: the bytes are not copied. */
ZUDORI_API void CBaseChart_setResource(CBaseChart* chart, const char* name, const char* data,
                                       int length);
ZUDORI_API void CBaseChart_setResource2(CBaseChart* chart, const char* name, CDrawArea* image);
/* Renders, marks the drawing and lends the surface: what is drawn on it
 * afterwards is dropped by CBaseChart_removeDynamicLayer. */
ZUDORI_API CDrawArea* CBaseChart_initDynamicLayer(CBaseChart* chart);
ZUDORI_API void CBaseChart_removeDynamicLayer(CBaseChart* chart);

/* Free markup text, its point of the alignment code at (x, y), turned by
 * angle degrees. Owned by the chart (markup: docs/markup.md). */
ZUDORI_API CTextBox* CBaseChart_addText(CBaseChart* chart, int x, int y, const char* text,
                                        const char* font, double fontSize, int fontColor,
                                        int alignment, double angle, bool vertical);
ZUDORI_API CLine* CBaseChart_addLine(CBaseChart* chart, int x1, int y1, int x2, int y2, int color,
                                     int width);
/* A table of columns x rows empty cells, its point of the alignment code at
 * (x, y). Owned by the chart. */
ZUDORI_API CGFMLTable* CBaseChart_addTable(CBaseChart* chart, int x, int y, int alignment,
                                           int columns, int rows);
/* Columns of texts or numbers that label templates show as field0,
 * field1 ... in the order they were added. Copied. (templates: docs/templates.md) */
ZUDORI_API void CBaseChart_addExtraField(CBaseChart* chart, const char* const* texts, int count);
ZUDORI_API void CBaseChart_addExtraField2(CBaseChart* chart, const double* numbers, int count);

/* Palette and colours. setColors writes the colours into the palette from
 * entry `first` on. */
ZUDORI_API void CBaseChart_setColors(CBaseChart* chart, int first, const int* colors, int count);
/* The ARGB value of a colour (a palette entry resolved). */
ZUDORI_API int CBaseChart_getColor(CBaseChart* chart, int color);
/* The colour makers of the chart's surface (see the CDrawArea_ functions of
 * the same names). */
ZUDORI_API int CBaseChart_halfColor(CBaseChart* chart, int color);
ZUDORI_API int CBaseChart_adjustBrightness(CBaseChart* chart, int color, double factor);
ZUDORI_API int CBaseChart_dashLineColor(CBaseChart* chart, int color, int dashPattern);
ZUDORI_API int CBaseChart_patternColor(CBaseChart* chart, const int* colors, int count, int height,
                                       int startX, int startY);
ZUDORI_API int CBaseChart_patternColor2(CBaseChart* chart, const char* fileName, int startX,
                                        int startY);
ZUDORI_API int CBaseChart_gradientColor2a(CBaseChart* chart, const int* stops, double angle,
                                          double scale, int startX, int startY);
ZUDORI_API int CBaseChart_gradientColor2(CBaseChart* chart, const int* stops, int count,
                                         double angle, double scale, int startX, int startY);
ZUDORI_API int CBaseChart_gradientColor(CBaseChart* chart, int x0, int y0, int x1, int y1,
                                        int color0, int color1);
ZUDORI_API int CBaseChart_linearGradientColor(CBaseChart* chart, int x0, int y0, int x1, int y1,
                                              int color0, int color1, bool periodic);
ZUDORI_API int CBaseChart_linearGradientColor2(CBaseChart* chart, int x0, int y0, int x1, int y1,
                                               const int* stops, int count, bool periodic);
ZUDORI_API int CBaseChart_radialGradientColor(CBaseChart* chart, int cx, int cy, int rx, int ry,
                                              int color0, int color1, bool periodic);
ZUDORI_API int CBaseChart_radialGradientColor2(CBaseChart* chart, int cx, int cy, int rx, int ry,
                                               const int* stops, int count, bool periodic);

/* Fonts of the chart's surface (see CDrawArea_setDefaultFonts and
 * CDrawArea_setFontTable; font names: docs/markup.md). */
ZUDORI_API void CBaseChart_setDefaultFonts(CBaseChart* chart, const char* normal, const char* bold,
                                           const char* italic, const char* boldItalic);
ZUDORI_API void CBaseChart_setFontTable(CBaseChart* chart, int index, const char* font);

/* Number and date formatting of the chart's labels. (templates: docs/templates.md) */
ZUDORI_API void CBaseChart_setNumberFormat(CBaseChart* chart, char thousandSeparator,
                                           char decimalPoint, char negativeSign);
/* Twelve month names and seven day names (Sunday first); copied. (templates: docs/templates.md) */
ZUDORI_API void CBaseChart_setMonthNames(CBaseChart* chart, const char* const* names, int count);
ZUDORI_API void CBaseChart_setWeekDayNames(CBaseChart* chart, const char* const* names, int count);
ZUDORI_API void CBaseChart_setAMPM(CBaseChart* chart, const char* am, const char* pm);
/* A value by a number or date pattern, or by a template with {value}
 * fields. The text is held by the chart until its next formatValue or
 * getChartMetrics. (templates: docs/templates.md) */
ZUDORI_API const char* CBaseChart_formatValue(CBaseChart* chart, double value, const char* format);

/* Lays the legend, then the whole chart, out now instead of at the first
 * output, so that positions can be read before drawing; later calls do
 * nothing. layoutLegend returns the legend, or NULL without one. */
ZUDORI_API CLegendBox* CBaseChart_layoutLegend(CBaseChart* chart);
ZUDORI_API void CBaseChart_layout(CBaseChart* chart);
/* Options of the chart's surface for its next outputs. (output: docs/output.md) */
ZUDORI_API void CBaseChart_setOutputOptions(CBaseChart* chart, const char* options);
/* Renders, then writes the file in the format of its name's extension (as
 * CDrawArea_out, which tells when a failed write leaves an older file as it
 * was). A NULL or empty name renders only and answers true. A
 * chart whose size its surface refused (more than 2^28 pixels at the raster
 * scale) answers false here and in makeChart2, and nothing is written. (output: docs/output.md) */
ZUDORI_API bool CBaseChart_makeChart(CBaseChart* chart, const char* fileName);
/* Renders, then the output of the format code: 0 PNG, 1 GIF, 2 JPEG, 3 WBMP,
 * 4 BMP, 5 SVG, 6 SVGZ, 7 PDF, 8 KVG, 9 uncompressed PNG or BMP; others PNG.
 * *data and *length are valid until the next output to memory from the
 * chart's surface or the chart's end; on failure NULL, 0 and false. (output: docs/output.md) */
ZUDORI_API bool CBaseChart_makeChart2(CBaseChart* chart, int format, const char** data,
                                      int* length);
/* Renders and lends the chart's surface for the chart's lifetime. */
ZUDORI_API CDrawArea* CBaseChart_makeChart3(CBaseChart* chart);
/* The chart model read by the browser-side viewer; held until the next call.
 * (output: docs/output.md) */
ZUDORI_API const char* CBaseChart_getJsChartModel(CBaseChart* chart);
/* The HTML image map of the whole chart; held until the next call.
 * (output: docs/output.md; templates: docs/templates.md) */
ZUDORI_API const char* CBaseChart_getHTMLImageMap(CBaseChart* chart, const char* url,
                                                  const char* queryFormat, const char* extraAttr,
                                                  int offsetX, int offsetY);
/* "w=..&h=..&vl=..&vt=..&vw=..&vh=..": the image size and the plot area.
 * Held in the chart's one text buffer, which the next getChartMetrics, or
 * formatValue with a template, rewrites. (output: docs/output.md) */
ZUDORI_API const char* CBaseChart_getChartMetrics(CBaseChart* chart);

/* Multi-charts. */
/* NULL for NULL; otherwise the multi-chart's CBaseChart handle. */
ZUDORI_API CBaseChart* MultiChart2BaseChart(CMultiChart* multi);
/* An empty multi-chart with its background, owned by the caller until
 * CBaseChart_destroy. */
ZUDORI_API CMultiChart* CMultiChart_create(int width, int height, int bgColor, int edgeColor,
                                           int raisedEffect);
/* Places a chart at (x, y). The chart stays the caller's and must outlive
 * the multi-chart; NULL adds nothing. */
ZUDORI_API void CMultiChart_addChart(CMultiChart* multi, int x, int y, CBaseChart* chart);
/* The member whose plot area the multi-chart reports; NULL clears it. */
ZUDORI_API void CMultiChart_setMainChart(CMultiChart* multi, CBaseChart* chart);

ZUDORI_END_DECLS

#endif /* ZUDORI_CHART_H */
