/* 3D scatter charts and the views of the 3D box.
 *   threed_scatter.png      two groups of measurements in a 3D box: one drawn
 *                           as blue diamonds with drop lines to the floor,
 *                           the other as circles coloured by their height
 *                           through the colour bar on the right, with a
 *                           legend; its image map (one rectangle per point,
 *                           nearest first) in threed_scatter.html;
 *   threed_views.png        the first sample in four views of its box: the
 *                           default view (elevation 30, rotation 45), the
 *                           box turned to rotation -45, seen from below
 *                           (elevation -30, the floor becomes the ceiling),
 *                           and only the floor shown, with the x and y
 *                           axes. */
#include <math.h>
#include <stdio.h>

#include "zudori/zudori.h"
#include "map_page.h"

enum { kPoints = 40 };

static bool writePage(const char* stem, CBaseChart* chart) {
  return writeMapPage(chart, stem, stem, "#point", "",
                      "title='{name}: ({x}, {y}, {z})'");
}

static void styleAxes(CThreeDChart* c) {
  CAxis_setTitle(CThreeDChart_xAxis(c), "Length (cm)", "bold", 9, 0x303030);
  CAxis_setTitle(CThreeDChart_yAxis(c), "Width (cm)", "bold", 9, 0x303030);
  CAxis_setTitle(CThreeDChart_zAxis(c), "Height (cm)", "bold", 9, 0x303030);
}

static double ax[kPoints], ay[kPoints], az[kPoints], bx[kPoints], by[kPoints], bz[kPoints];

static void makeData(void) {
  for (int i = 0; i < kPoints; ++i) {
    /* Two clouds from a fixed recipe, so the picture is the same every run. */
    const double a = i * 0.61, b = i * 1.37;
    ax[i] = 3 + 2.2 * cos(a) + 0.6 * sin(b);
    ay[i] = 4 + 1.8 * sin(a) + 0.5 * cos(b * 0.7);
    az[i] = 2 + 0.05 * i + 0.8 * sin(b * 0.5);
    bx[i] = 7 + 1.5 * sin(b) + 0.4 * cos(a * 2);
    by[i] = 6 + 1.6 * cos(b * 0.9) + 0.3 * sin(a);
    bz[i] = 5 + 2.5 * sin(a * 0.8) * cos(b * 0.3);
  }
}

/* A fixed scale from 0 whose two end ticks are minor ticks without a
 * label: a label at a corner of the box would crowd the
 * end label of the axis that meets it there. */
static void unlabelledEnds(CAxis* axis, double upper, double step) {
  CAxis_setLinearScale(axis, 0, upper, step, step / 2);
  CAxis_addLabel(axis, 0, "-~");
  CAxis_addLabel(axis, upper, "-~");
}

static bool scatter(void) {
  CThreeDScatterChart* c = CThreeDScatterChart_create(720, 600, 0xF4F6FA, 0x8090A0, 1);
  CThreeDChart* t = ThreeDScatterChart2ThreeDChart(c);
  CBaseChart* base = ThreeDChart2BaseChart(t);
  CBaseChart_setAntiAlias(base, true, 1);
  CBaseChart_addTitle(base, "Two samples in three dimensions", "bold", 13, 0x203040,
                      (int)ZUDORI_TRANSPARENT, (int)ZUDORI_TRANSPARENT);
  CThreeDChart_setPlotRegion(t, 330, 290, 320, 260, 240);
  CThreeDChart_setViewAngle(t, 20, 35, 0);
  CThreeDChart_setColorAxis(t, 650, 300, 4, 220, 6);
  CBaseChart_addLegend(base, 20, 40, true, "", 9);
  styleAxes(t);
  unlabelledEnds(CThreeDChart_xAxis(t), 10, 2);
  unlabelledEnds(CThreeDChart_yAxis(t), 8, 2);
  CThreeDScatterGroup* first = CThreeDScatterChart_addScatterGroup(
      c, ax, kPoints, ay, kPoints, az, kPoints, "Sample A", 2 /* diamond */, 11, 0x3060D0, -1);
  CThreeDScatterGroup_setDropLine(first, 0x7090C0, 1);
  CThreeDScatterChart_addScatterGroup(c, bx, kPoints, by, kPoints, bz, kPoints,
                                      "Sample B (by height)", 7 /* circle */, 11,
                                      ZD_SAME_AS_MAIN_COLOR, -1);
  const bool ok = writePage("threed_scatter", base);
  CBaseChart_destroy(base);
  return ok;
}

/* One view of the first sample's box, a member of the page of views. */
static CBaseChart* view(const char* title, double elevation, double rotation, bool floorOnly) {
  CThreeDScatterChart* c = CThreeDScatterChart_create(380, 310, 0xFFFFFF, ZD_TRANSPARENT, 0);
  CThreeDChart* t = ThreeDScatterChart2ThreeDChart(c);
  CBaseChart* base = ThreeDChart2BaseChart(t);
  CBaseChart_setAntiAlias(base, true, 1);
  CBaseChart_addTitle(base, title, "bold", 10, 0x203040, ZD_TRANSPARENT, ZD_TRANSPARENT);
  CThreeDChart_setPlotRegion(t, 190, 165, 170, 130, 110);
  CThreeDChart_setViewAngle(t, elevation, rotation, 0);
  if (floorOnly) CThreeDChart_setWallVisibility(t, true, false, false);
  styleAxes(t);
  unlabelledEnds(CThreeDChart_xAxis(t), 6, 1);
  unlabelledEnds(CThreeDChart_yAxis(t), 8, 2);
  CThreeDScatterGroup* group = CThreeDScatterChart_addScatterGroup(
      c, ax, kPoints, ay, kPoints, az, kPoints, "", 2 /* diamond */, 9, 0x3060D0, -1);
  CThreeDScatterGroup_setDropLine(group, 0x7090C0, 1);
  return base;
}

/* The four views side by side, so that they compare at a glance. */
static bool views(void) {
  CBaseChart* members[4] = {
      view("Default view: elevation 30, rotation 45", 30, 45, false),
      view("Turned: rotation -45", 30, -45, false),
      view("From below: elevation -30", -30, 45, false),
      view("Floor only", 30, 45, true),
  };
  CMultiChart* page = CMultiChart_create(760, 660, 0xFFFFFF, 0x909090, 0);
  CBaseChart* chart = MultiChart2BaseChart(page);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, "One sample, four views of its box", "bold", 13, 0x203040,
                      ZD_TRANSPARENT, ZD_TRANSPARENT);
  for (int i = 0; i < 4; ++i) CMultiChart_addChart(page, (i % 2) * 380, 35 + (i / 2) * 310, members[i]);
  const bool ok = CBaseChart_makeChart(chart, "threed_views.png");
  /* The members belong to the caller and go after the multi-chart. */
  CBaseChart_destroy(chart);
  for (int i = 0; i < 4; ++i) CBaseChart_destroy(members[i]);
  return ok;
}

int main(void) {
  makeData();
  bool ok = scatter();
  ok = views() && ok;
  if (!ok) fprintf(stderr, "threed_scatter: a chart could not be written\n");
  return ok ? 0 : 1;
}
