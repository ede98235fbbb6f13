/* 3D scatter charts and the empty 3D box.
 *   threed_scatter.png      two groups of measurements in a 3D box: one drawn
 *                           as blue diamonds with drop lines to the floor,
 *                           the other as circles coloured by their height
 *                           through the colour bar on the right, with a
 *                           legend; its image map (one rectangle per point,
 *                           nearest first) in threed_scatter.html;
 *   threed_box_default.png  the empty box seen from the default view
 *                           (elevation 30, rotation 45);
 *   threed_box_left.png     the same box turned to rotation -45;
 *   threed_box_below.png    seen from below (elevation -30): the floor
 *                           becomes the ceiling;
 *   threed_box_floor.png    only the floor shown, with the x and y axes. */
#include <math.h>
#include <stdio.h>

#include "zudori/zudori.h"
#include "map_page.h"

enum { kPoints = 40 };

static bool writePage(const char* stem, CBaseChart* chart) {
  return writeMapPage(chart, stem, stem, "point.html", "",
                      "title='{name}: ({x}, {y}, {z})'");
}

static void styleAxes(CThreeDChart* c) {
  CAxis_setTitle(CThreeDChart_xAxis(c), "Length (cm)", "bold", 9, 0x303030);
  CAxis_setTitle(CThreeDChart_yAxis(c), "Width (cm)", "bold", 9, 0x303030);
  CAxis_setTitle(CThreeDChart_zAxis(c), "Height (cm)", "bold", 9, 0x303030);
}

static bool scatter(void) {
  double x1[kPoints], y1[kPoints], z1[kPoints], x2[kPoints], y2[kPoints], z2[kPoints];
  for (int i = 0; i < kPoints; ++i) {
    /* Two clouds from a fixed recipe, so the picture is the same every run. */
    const double a = i * 0.61, b = i * 1.37;
    x1[i] = 3 + 2.2 * cos(a) + 0.6 * sin(b);
    y1[i] = 4 + 1.8 * sin(a) + 0.5 * cos(b * 0.7);
    z1[i] = 2 + 0.05 * i + 0.8 * sin(b * 0.5);
    x2[i] = 7 + 1.5 * sin(b) + 0.4 * cos(a * 2);
    y2[i] = 6 + 1.6 * cos(b * 0.9) + 0.3 * sin(a);
    z2[i] = 5 + 2.5 * sin(a * 0.8) * cos(b * 0.3);
  }
  CThreeDScatterChart* c = CThreeDScatterChart_create(720, 600, 0xF4F6FA, 0x8090A0, 1);
  CThreeDChart* t = ThreeDScatterChart2ThreeDChart(c);
  CBaseChart* base = ThreeDChart2BaseChart(t);
  CBaseChart_addTitle(base, "Two samples in three dimensions", "bold", 13, 0x203040,
                      (int)ZUDORI_TRANSPARENT, (int)ZUDORI_TRANSPARENT);
  CThreeDChart_setPlotRegion(t, 330, 290, 320, 260, 240);
  CThreeDChart_setViewAngle(t, 20, 35, 0);
  CThreeDChart_setColorAxis(t, 650, 300, 4, 220, 6);
  CBaseChart_addLegend(base, 20, 40, true, "", 9);
  styleAxes(t);
  CThreeDScatterGroup* first = CThreeDScatterChart_addScatterGroup(
      c, x1, kPoints, y1, kPoints, z1, kPoints, "Sample A", 2 /* diamond */, 11, 0x3060D0, -1);
  CThreeDScatterGroup_setDropLine(first, 0x7090C0, 1);
  CThreeDScatterChart_addScatterGroup(c, x2, kPoints, y2, kPoints, z2, kPoints,
                                      "Sample B (by height)", 7 /* circle */, 11,
                                      (int)0xFFFF0007u, -1);
  const bool ok = writePage("threed_scatter", base);
  CBaseChart_destroy(base);
  return ok;
}

static bool box(const char* file, double elevation, double rotation, bool floorOnly) {
  CThreeDScatterChart* c = CThreeDScatterChart_create(640, 480, 0xFFFFFF, -1, 0);
  CThreeDChart* t = ThreeDScatterChart2ThreeDChart(c);
  CBaseChart* base = ThreeDChart2BaseChart(t);
  CThreeDChart_setViewAngle(t, elevation, rotation, 0);
  if (floorOnly) CThreeDChart_setWallVisibility(t, true, false, false);
  styleAxes(t);
  /* An empty group lets the axes scale to a range of its own. */
  const double x[2] = {0, 100}, y[2] = {0, 50}, z[2] = {0, 10};
  CThreeDScatterChart_addScatterGroup(c, x, 2, y, 2, z, 2, "", 0, 0, (int)0xFF000000u,
                                      (int)0xFF000000u);
  const bool ok = CBaseChart_makeChart(base, file);
  CBaseChart_destroy(base);
  return ok;
}

int main(void) {
  bool ok = scatter();
  ok = box("threed_box_default.png", 30, 45, false) && ok;
  ok = box("threed_box_left.png", 30, -45, false) && ok;
  ok = box("threed_box_below.png", -30, 45, false) && ok;
  ok = box("threed_box_floor.png", 30, 45, true) && ok;
  if (!ok) fprintf(stderr, "threed_scatter: a chart could not be written\n");
  return ok ? 0 : 1;
}
