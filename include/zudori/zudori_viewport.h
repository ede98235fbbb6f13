/* zudori: zoomable and scrollable charts: the viewport manager
 * (CViewPortManager_) and the viewport control (CViewPortControlBase_).
 *
 * The viewport is the visible part of a chart's full data range as left,
 * top, width and height, fractions from 0 to 1 of the plot area (positions
 * from its left and top edges). A manager reads the chart's geometry from
 * CBaseChart_getChartMetrics, turns pixel drags and zooms into new viewports
 * (each answers whether the viewport changed; a zoom-in beyond the limits is
 * refused), converts between viewport positions and data values through full
 * ranges kept per id, and sets an axis's scale to the viewport part of its
 * full range. An axis synchronised before its full range is known keeps its
 * automatic scale and is queued; CViewPortManager_commitPendingSyncAxis lays
 * the chart out and records the ranges from the scales the axes chose.
 *
 * Direction codes: 0 horizontal, 1 vertical, 2 both. Functions ending in 2
 * take doubles where the plain ones take integer pixels.
 *
 * A viewport control is a manager too (its handle, cast to
 * CViewPortManager*, may be passed to the CViewPortManager_ functions but
 * CViewPortManager_destroy): it holds
 * the geometry of a small navigation chart and edits the viewport of an
 * attached manager from that chart's mouse events. Forward the mouse events
 * in the navigation chart's pixels, then read property 14 (the zone under
 * the mouse: 5 inside the box, 4, 6, 8, 2 its left, right, top and bottom
 * edges, 7, 9, 1, 3 its corners, 0 none), 16 (the attached viewport changed)
 * and 17 (the change is final: a drag, selection or click ended). The box is
 * painted on the navigation chart's dynamic layer by
 * CViewPortControlBase_paintViewPort.
 *
 * Properties (CViewPortControlBase_setProperty, getProperty): 0 the box can
 * be moved (1), 1 resized (1), 2 a drag outside it selects a new viewport
 * (1), 3 a click centres it (1), 4 the grab band of an edge in pixels (4),
 * 5 the arm of a corner (8), 6 the fill outside the box (0x7fffffff), 7 the
 * box's edge colour (0x7f000000), 8 its fill (0xff000000), 9 its border
 * width (1), 10 the selection's edge colour (0x7f000000), 11 its border width
 * (1), 12 the zoom direction and 13 the scroll direction (0; any value but 0
 * and 1 means both), 14 to 17 the outputs above (15: the overlay was
 * painted). Other numbers read 0.
 *
 * Charts, axes and managers given to these functions are borrowed and must
 * outlive their use. The functions test no handle but the destroy functions.
 */
#ifndef ZUDORI_VIEWPORT_H
#define ZUDORI_VIEWPORT_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_axis.h"
#include "zudori/zudori_chart.h"

ZUDORI_HANDLE(ViewPortManager)
ZUDORI_HANDLE(ViewPortControlBase)

ZUDORI_BEGIN_DECLS

/* A new manager: full view (0, 0, 1, 1), zoom-in limits 0.01, zoom-out
 * limits 1, mouse margins 5. */
ZUDORI_API CViewPortManager* CViewPortManager_create(void);
/* Deletes the manager; NULL does nothing. */
ZUDORI_API void CViewPortManager_destroy(CViewPortManager* manager);
/* Reads "w=..&h=..&vl=..&vt=..&vw=..&vh=.."; NULL zeroes the plot area. */
ZUDORI_API void CViewPortManager_setChartMetrics(CViewPortManager* manager, const char* metrics);
ZUDORI_API int CViewPortManager_getPlotAreaLeft(CViewPortManager* manager);
ZUDORI_API int CViewPortManager_getPlotAreaTop(CViewPortManager* manager);
ZUDORI_API int CViewPortManager_getPlotAreaWidth(CViewPortManager* manager);
ZUDORI_API int CViewPortManager_getPlotAreaHeight(CViewPortManager* manager);
ZUDORI_API double CViewPortManager_getViewPortLeft(CViewPortManager* manager);
ZUDORI_API double CViewPortManager_getViewPortTop(CViewPortManager* manager);
ZUDORI_API double CViewPortManager_getViewPortWidth(CViewPortManager* manager);
ZUDORI_API double CViewPortManager_getViewPortHeight(CViewPortManager* manager);
/* The setters store the value as given; validateViewPort then makes the
 * viewport valid (sizes in [0, 1], the box inside the full range). */
ZUDORI_API void CViewPortManager_setViewPortLeft(CViewPortManager* manager, double left);
ZUDORI_API void CViewPortManager_setViewPortTop(CViewPortManager* manager, double top);
ZUDORI_API void CViewPortManager_setViewPortWidth(CViewPortManager* manager, double width);
ZUDORI_API void CViewPortManager_setViewPortHeight(CViewPortManager* manager, double height);
ZUDORI_API void CViewPortManager_validateViewPort(CViewPortManager* manager);
/* Zooming keeps the width/height ratio the viewport has when it is next
 * used. */
ZUDORI_API void CViewPortManager_setKeepAspectRatio(CViewPortManager* manager, bool keep);
/* The kept ratio, 0 while none is kept. */
ZUDORI_API double CViewPortManager_getZoomXYRatio(CViewPortManager* manager);
ZUDORI_API double CViewPortManager_getZoomInWidthLimit(CViewPortManager* manager);
ZUDORI_API double CViewPortManager_getZoomOutWidthLimit(CViewPortManager* manager);
ZUDORI_API double CViewPortManager_getZoomInHeightLimit(CViewPortManager* manager);
ZUDORI_API double CViewPortManager_getZoomOutHeightLimit(CViewPortManager* manager);
/* Each limit is held inside [1e-30, 1]. */
ZUDORI_API void CViewPortManager_setZoomInWidthLimit(CViewPortManager* manager, double limit);
ZUDORI_API void CViewPortManager_setZoomOutWidthLimit(CViewPortManager* manager, double limit);
ZUDORI_API void CViewPortManager_setZoomInHeightLimit(CViewPortManager* manager, double limit);
ZUDORI_API void CViewPortManager_setZoomOutHeightLimit(CViewPortManager* manager, double limit);
ZUDORI_API bool CViewPortManager_inPlotArea(CViewPortManager* manager, int x, int y);
ZUDORI_API bool CViewPortManager_inPlotArea2(CViewPortManager* manager, double x, double y);
ZUDORI_API bool CViewPortManager_inExtendedPlotArea(CViewPortManager* manager, int x, int y);
ZUDORI_API void CViewPortManager_setPlotAreaMouseMargin(CViewPortManager* manager, int left,
                                                        int right, int top, int bottom);
ZUDORI_API bool CViewPortManager_canZoomIn(CViewPortManager* manager, int direction);
ZUDORI_API bool CViewPortManager_canZoomOut(CViewPortManager* manager, int direction);
/* Remembers the viewport where a drag begins. */
ZUDORI_API void CViewPortManager_startDrag(CViewPortManager* manager);
/* Moves the viewport against the mouse's offset from where the drag began. */
ZUDORI_API bool CViewPortManager_dragTo(CViewPortManager* manager, int direction, int dx, int dy);
ZUDORI_API bool CViewPortManager_dragTo2(CViewPortManager* manager, int direction, double dx,
                                         double dy);
/* Zooms by ratio (above 1 in, below 1 out) and centres on the point. */
ZUDORI_API bool CViewPortManager_zoomAt(CViewPortManager* manager, int direction, int x, int y,
                                        double ratio);
ZUDORI_API bool CViewPortManager_zoomAt2(CViewPortManager* manager, int direction, double x,
                                         double y, double ratio);
/* Zooms to the pixel rectangle. */
ZUDORI_API bool CViewPortManager_zoomTo(CViewPortManager* manager, int direction, int x1, int y1,
                                        int x2, int y2);
ZUDORI_API bool CViewPortManager_zoomTo2(CViewPortManager* manager, int direction, double x1,
                                         double y1, double x2, double y2);
/* Zooms keeping the data under the point where it is. */
ZUDORI_API bool CViewPortManager_zoomAround(CViewPortManager* manager, int x, int y, double xRatio,
                                            double yRatio);
ZUDORI_API bool CViewPortManager_zoomAround2(CViewPortManager* manager, double x, double y,
                                             double xRatio, double yRatio);
ZUDORI_API void CViewPortManager_setFullRange(CViewPortManager* manager, const char* id,
                                              double minimum, double maximum);
/* Replaces the full range and moves the viewport by the update type: 0 the
 * same fractions, 1 the same values, 2 the values follow the maximum, 3 the
 * minimum. Answers whether the visible values changed. */
ZUDORI_API bool CViewPortManager_updateFullRangeHV(CViewPortManager* manager, const char* id,
                                                   double minimum, double maximum, int updateType,
                                                   bool horizontal);
/* Forgets every full range and queued axis. */
ZUDORI_API void CViewPortManager_clearAllRanges(CViewPortManager* manager);
ZUDORI_API double CViewPortManager_getValueAtViewPort(CViewPortManager* manager, const char* id,
                                                      double position, bool logScale);
ZUDORI_API double CViewPortManager_getViewPortAtValue(CViewPortManager* manager, const char* id,
                                                      double value, bool logScale);
ZUDORI_API void CViewPortManager_syncLinearAxisWithViewPort(CViewPortManager* manager, CAxis* axis,
                                                            const char* id);
ZUDORI_API void CViewPortManager_syncLogAxisWithViewPort(CViewPortManager* manager, CAxis* axis,
                                                         const char* id);
ZUDORI_API void CViewPortManager_syncDateAxisWithViewPort(CViewPortManager* manager, CAxis* axis,
                                                          const char* id);
/* Lays the chart out (NULL: not) and records the full ranges of the queued
 * axes. */
ZUDORI_API void CViewPortManager_commitPendingSyncAxis(CViewPortManager* manager, CBaseChart* chart);

/* A new viewport control without chart or attached manager. */
ZUDORI_API CViewPortControlBase* CViewPortControlBase_create(void);
/* Deletes the control (never its chart or manager); NULL does nothing. */
ZUDORI_API void CViewPortControlBase_destroy(CViewPortControlBase* control);
/* The navigation chart; its geometry is read now (render it first). */
ZUDORI_API void CViewPortControlBase_setChart(CViewPortControlBase* control, CBaseChart* chart);
/* The manager whose viewport the control shows and edits. */
ZUDORI_API void CViewPortControlBase_setViewPortManager(CViewPortControlBase* control,
                                                        CViewPortManager* manager);
ZUDORI_API void CViewPortControlBase_handleMouseDown(CViewPortControlBase* control, double x, double y);
/* Ends the drag; the position is not read. */
ZUDORI_API void CViewPortControlBase_handleMouseUp(CViewPortControlBase* control, double x, double y);
ZUDORI_API void CViewPortControlBase_handleMouseMove(CViewPortControlBase* control, double x, double y,
                                                     bool dragging);
/* Paints the box, the shading outside it and any selection on the
 * navigation chart's dynamic layer. */
ZUDORI_API void CViewPortControlBase_paintViewPort(CViewPortControlBase* control);
ZUDORI_API bool CViewPortControlBase_isOnPlotArea(CViewPortControlBase* control, double x, double y);
ZUDORI_API int CViewPortControlBase_getProperty(CViewPortControlBase* control, int id);
ZUDORI_API void CViewPortControlBase_setProperty(CViewPortControlBase* control, int id, int value);

ZUDORI_END_DECLS

#endif /* ZUDORI_VIEWPORT_H */
