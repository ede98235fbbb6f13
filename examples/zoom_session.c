/* A zoomable chart with a navigator, driven by a scripted mouse session.
 *
 * The main chart shows two years of daily values on a date axis; under it a
 * 600 x 80 navigator shows the whole range, with the part the main chart
 * shows as a box. A viewport manager keeps the main chart's viewport and
 * sets its x axis to the viewport part of the full range; a viewport control
 * turns mouse events on the navigator into viewport changes and paints the
 * box on the navigator's dynamic layer. The session zooms in at a point of
 * the main chart, drags it, drags the navigator's box, draws a selection on
 * the navigator and clicks on it to centre the box. Each step writes
 * zoom_1.png ... zoom_7.png into the current folder: the main chart above,
 * the navigator with its overlay below. */
#include <math.h>
#include <stdio.h>

#include "zudori/zudori.h"

#define DAYS 731 /* 2023-01-01 to 2024-12-31 */

static double dates[DAYS], values[DAYS];

static void makeData(void) {
  const double start = ZUdori_chartTime(2023, 1, 1, 0, 0, 0);
  const double pi = 3.14159265358979323846;
  unsigned state = 7u;
  double wobble = 0;
  for (int i = 0; i < DAYS; ++i) {
    state = state * 1103515245u + 12345u;
    wobble = 0.92 * wobble + ((double)((state >> 8) & 0xFFFF) / 65536.0 - 0.5) * 3.0;
    dates[i] = start + i * 86400.0;
    values[i] = 60 + 25 * sin(2 * pi * (i - 80) / 365.25) + i * 0.03 + wobble;
  }
}

/* The main chart as the viewport shows it. Charts lay themselves out once,
 * so each view is a chart of its own.
 *
 * Unlike the other examples, whose images go into web pages and documents
 * and take grey anti-aliased text, this session keeps the library's default
 * (subpixel) text: its pictures stand for the frames an interactive viewer
 * paints on the user's own screen, pixel for pixel, where subpixel text is
 * the sharpest. */
static CXYChart* makeMainChart(CViewPortManager* vpm) {
  CXYChart* xy = CXYChart_create(640, 300, 0xFFFFFF, 0x909090, 0);
  CBaseChart_setAntiAlias(XYChart2BaseChart(xy), true, 1);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_addTitle(chart, "Daily load, 2023 and 2024", "bold", 12, 0x203040, ZD_TRANSPARENT,
                      ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 50, 35, 570, 230, 0xFFFFFF, -1, 0xA0A0A0, 0xE4E4E4, 0xE4E4E4);
  CXYChart_setClipping(xy, 0);
  CAxis_setLinearScale(CXYChart_yAxis(xy), 0, 120, 20, 0);
  CLineLayer* line = CXYChart_addLineLayer(xy, values, DAYS, 0xD04020, "Load", 0);
  CLayer_setXData(LineLayer2Layer(line), dates, DAYS);
  CViewPortManager_syncDateAxisWithViewPort(vpm, CXYChart_xAxis(xy), "x");
  CBaseChart_layout(chart);
  CViewPortManager_setChartMetrics(vpm, CBaseChart_getChartMetrics(chart));
  return xy;
}

/* The navigator: the whole range as an area, 600 x 80. */
static CXYChart* makeNavigator(void) {
  CXYChart* xy = CXYChart_create(600, 80, 0xF4F4F4, ZD_TRANSPARENT, 0);
  CBaseChart_setAntiAlias(XYChart2BaseChart(xy), true, 1);
  CXYChart_setPlotArea(xy, 20, 4, 560, 54, 0xFFFFFF, -1, 0xA0A0A0, ZD_TRANSPARENT, ZD_TRANSPARENT);
  CAxis_setLabelStyle(CXYChart_xAxis(xy), "normal", 7, 0x404040, 0);
  CAxis_setColors(CXYChart_yAxis(xy), ZD_TRANSPARENT, ZD_TRANSPARENT, ZD_TRANSPARENT, ZD_TRANSPARENT);
  CAxis_setLinearScale(CXYChart_yAxis(xy), 0, 120, 0, 0);
  CAreaLayer* area = CXYChart_addAreaLayer(xy, values, DAYS, 0x80A0C0E0, "", 0);
  CLayer_setXData(AreaLayer2Layer(area), dates, DAYS);
  CBaseChart_layout(XYChart2BaseChart(xy));
  return xy;
}

/* One picture of the session: the main chart for the current viewport over
 * the navigator with its overlay. */
static int writeStep(CViewPortManager* vpm, CViewPortControlBase* control, CXYChart* navigator,
                     int step) {
  CXYChart* main = makeMainChart(vpm);
  CViewPortControlBase_paintViewPort(control);
  CDrawArea* page = CDrawArea_create();
  CDrawArea_setSize(page, 640, 390, 0xFFFFFF);
  CDrawArea_merge(page, CBaseChart_makeChart3(XYChart2BaseChart(main)), 0, 0, 7, 0);
  CDrawArea_merge(page, CBaseChart_makeChart3(XYChart2BaseChart(navigator)), 20, 305, 7, 0);
  char name[32];
  snprintf(name, sizeof name, "zoom_%d.png", step);
  const bool ok = CDrawArea_outPNG(page, name);
  if (!ok) fprintf(stderr, "zoom_session: writing %s failed\n", name);
  CDrawArea_destroy(page);
  CBaseChart_destroy(XYChart2BaseChart(main));
  return ok ? 0 : 1;
}

int main(void) {
  makeData();
  CViewPortManager* vpm = CViewPortManager_create();
  CViewPortManager_setFullRange(vpm, "x", dates[0], dates[DAYS - 1]);
  CViewPortManager_setZoomInWidthLimit(vpm, 14.0 / DAYS); /* two weeks at most */

  CXYChart* navigator = makeNavigator();
  CViewPortControlBase* control = CViewPortControlBase_create();
  CViewPortControlBase_setChart(control, XYChart2BaseChart(navigator));
  CViewPortControlBase_setViewPortManager(control, vpm);
  /* The selection in a blue of its own, two pixels wide. */
  CViewPortControlBase_setProperty(control, 10, 0x002060D0);
  CViewPortControlBase_setProperty(control, 11, 2);

  int failures = 0;
  /* 1: the whole range. */
  failures += writeStep(vpm, control, navigator, 1);
  /* 2: a wheel zoom by 4 at a point of the main chart's plot area. */
  CViewPortManager_zoomAt(vpm, 0, 400, 150, 4.0);
  failures += writeStep(vpm, control, navigator, 2);
  /* 3: the main chart dragged 150 pixels to the right: earlier days come in. */
  CViewPortManager_startDrag(vpm);
  CViewPortManager_dragTo(vpm, 0, 150, 0);
  failures += writeStep(vpm, control, navigator, 3);
  /* 4: the navigator's box dragged 120 pixels to the right. */
  const int boxLeft = 20 + (int)floor(560 * CViewPortManager_getViewPortLeft(vpm) + 0.5);
  const int boxRight =
      20 + (int)floor(560 * (CViewPortManager_getViewPortLeft(vpm) + CViewPortManager_getViewPortWidth(vpm)) + 0.5);
  const double mid = (boxLeft + boxRight) / 2.0;
  CViewPortControlBase_handleMouseDown(control, mid, 30);
  CViewPortControlBase_handleMouseMove(control, mid + 60, 30, true);
  CViewPortControlBase_handleMouseMove(control, mid + 120, 30, true);
  CViewPortControlBase_handleMouseUp(control, mid + 120, 30);
  failures += writeStep(vpm, control, navigator, 4);
  /* 5 and 6: a selection on the navigator, shown while it is drawn, then
   * taken as the new viewport. */
  CViewPortControlBase_handleMouseDown(control, 60, 20);
  CViewPortControlBase_handleMouseMove(control, 150, 40, true);
  failures += writeStep(vpm, control, navigator, 5);
  CViewPortControlBase_handleMouseMove(control, 200, 40, true);
  CViewPortControlBase_handleMouseUp(control, 200, 40);
  failures += writeStep(vpm, control, navigator, 6);
  /* 7: a click near the right end centres the box there. */
  CViewPortControlBase_handleMouseDown(control, 520, 30);
  CViewPortControlBase_handleMouseUp(control, 520, 30);
  failures += writeStep(vpm, control, navigator, 7);

  CViewPortControlBase_destroy(control);
  CBaseChart_destroy(XYChart2BaseChart(navigator));
  CViewPortManager_destroy(vpm);
  return failures ? 1 : 0;
}
