/* zudori: the web viewer page writer (CWebChartViewer_).
 *
 * A web server uses it to write the HTML that places an interactive chart in
 * a page, and the short replies the page's script asks for when the user
 * zooms or scrolls. The viewer keeps named attributes: the state that travels
 * to the browser and back (names of letters, digits and '_'), the server's
 * settings (names beginning with ':' -- ":id", ":url", ":map", ":model",
 * ":vpc", ":metrics", ":state"), and the full ranges of zoomable axes.
 *
 * Everything the browser sends is treated as hostile: set it back with
 * CWebChartViewer_setAttrText(viewer, ":state", text) (only state records come
 * in, and only finite numbers), and pass the query as it came; every text is
 * escaped for where it is written.
 *
 * What the page's script must offer (no script ships with the library):
 *   - hidden fields <id>_zdState (the state) and <id>_zdCallback (the URL to
 *     ask for partial replies; its parameter zdLoopBack=1 marks them);
 *   - window.zdViewer.initChart(id), called from the image's onload;
 *   - window['<id>_zdModel'], the chart model the page sets;
 *   - for a partial reply: its "<!--ZD_SCRIPT ... ZD_SCRIPT-->" comment, run
 *     with `this` the viewer and zdImage, zdImageBuffer in scope, calls
 *     this.zdDecodeState(text), window.zdViewer.msgBox(text, code) from
 *     zdImage.zdOnUpdateCompleted, sets zdImageBuffer.src or calls
 *     this.zdOnPartialLoad(false), and sets window['<id>_zdPendingModel'];
 *     its "<!--ZD_MAP ... ZD_MAP-->" comment holds the new image map.
 *
 * Returned texts stay valid until the next call that rewrites them (render
 * calls, compressText, or a change of the attribute). The chart and axes are
 * borrowed: they must outlive the calls that use them.
 */
#ifndef ZUDORI_WEBVIEWER_H
#define ZUDORI_WEBVIEWER_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_axis.h"
#include "zudori/zudori_chart.h"

ZUDORI_HANDLE(WebChartViewer)

ZUDORI_BEGIN_DECLS

ZUDORI_API CWebChartViewer* CWebChartViewer_create(void);
/* Ends the viewer (never its chart); NULL is ignored. */
ZUDORI_API void CWebChartViewer_destroy(CWebChartViewer* viewer);
/* Renders the chart in the format (0 PNG, 5 SVG, ...) and takes its size. */
ZUDORI_API void CWebChartViewer_setChart(CWebChartViewer* viewer, CBaseChart* chart, int format);
ZUDORI_API double CWebChartViewer_getAttrNumber(CWebChartViewer* viewer, const char* name,
                                                double defaultValue);
ZUDORI_API const char* CWebChartViewer_getAttrText(CWebChartViewer* viewer, const char* name,
                                                   const char* defaultValue);
/* ZUDORI_NO_VALUE removes the attribute. */
ZUDORI_API void CWebChartViewer_setAttrNumber(CWebChartViewer* viewer, const char* name,
                                              double value);
/* NULL or "" removes it; ":state" decodes a state text, ":metrics" applies a
 * chart metrics text. */
ZUDORI_API void CWebChartViewer_setAttrText(CWebChartViewer* viewer, const char* name,
                                            const char* text);
ZUDORI_API const char* CWebChartViewer_renderPartialUpdate(CWebChartViewer* viewer,
                                                           const char* message, int messageCode);
ZUDORI_API const char* CWebChartViewer_renderHTML(CWebChartViewer* viewer, const char* callbackPath,
                                                  const char* query,
                                                  const char* extraImageAttributes);
/* A gzip member of the text (or the text itself when compressing fails);
 * false for NULL or "". */
ZUDORI_API bool CWebChartViewer_compressText(CWebChartViewer* viewer, const char* text, int level,
                                             const char** data, int* length);
ZUDORI_API void CWebChartViewer_setFullRange(CWebChartViewer* viewer, const char* id,
                                             double minimum, double maximum);
ZUDORI_API double CWebChartViewer_getValueAtViewPort(CWebChartViewer* viewer, const char* id,
                                                     double position, bool log);
ZUDORI_API double CWebChartViewer_getViewPortAtValue(CWebChartViewer* viewer, const char* id,
                                                     double value, bool log);
/* Sets the axis's scale to the part of the full range id that the viewport
 * shows; kind 4 log, 5 date, else linear. */
ZUDORI_API void CWebChartViewer_syncAxisWithViewPort(CWebChartViewer* viewer, CAxis* axis,
                                                     const char* id, int kind);

ZUDORI_END_DECLS

#endif
