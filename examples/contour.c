/* Contour charts: z values over the whole plot area.
 *   contour.png           a 200 x 200 grid of a smooth field on a smooth
 *                         colour scale with its colour bar beside the plot,
 *                         labelled contour lines and one custom contour;
 *   contour_scatter.png   500 scattered measurements, triangulated, on a
 *                         stepped colour scale, with z bounds;
 * Each image comes with an HTML page (same name, .html) holding its image
 * map: one dynamic area over the plot, whose template the page holds filled
 * in over a grid of cells, each with the x, y and z of its centre. */
#include <math.h>
#include <stdio.h>

#include "zudori/zudori.h"
#include "map_page.h"

#define TRANSPARENT ((int)ZUDORI_TRANSPARENT)
#define N 200
#define SCATTERED 500

static bool writePage(const char* stem, CBaseChart* chart) {
  return writeMapPage(chart, stem, stem, "#point", "x={x|2}&y={y|2}&z={z|2}",
                      "title='x={x|2} y={y|2} z={z|2}'");
}

static CXYChart* newChart(const char* title) {
  CXYChart* c = CXYChart_create(640, 520, 0xFFFFFF, 0xA0A0A0, 0);
  CBaseChart_setAntiAlias(XYChart2BaseChart(c), true, 1);
  CBaseChart_addTitle(XYChart2BaseChart(c), title, "bold", 13, 0x203040, TRANSPARENT,
                      TRANSPARENT);
  CXYChart_setPlotArea(c, 60, 40, 440, 420, 0xFFFFFF, -1, TRANSPARENT, TRANSPARENT,
                       TRANSPARENT);
  CAxis_setTitle(CXYChart_xAxis(c), "x (km)", "", 10, 0x303030);
  CAxis_setTitle(CXYChart_yAxis(c), "y (km)", "", 10, 0x303030);
  return c;
}

/* Two hills and a valley. */
static double field(double x, double y) {
  return 60 * exp(-((x - 3) * (x - 3) + (y - 6) * (y - 6)) / 6) +
         40 * exp(-((x - 7) * (x - 7) + (y - 3) * (y - 3)) / 4) -
         30 * exp(-((x - 7) * (x - 7) + (y - 8) * (y - 8)) / 3) + 2 * x;
}

int main(void) {
  bool ok = true;

  /* The grid: 200 x 200 nodes over 10 x 10 km. */
  static double gx[N], gy[N], gz[N * N];
  for (int i = 0; i < N; ++i) gx[i] = gy[i] = 10.0 * i / (N - 1);
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < N; ++i) gz[j * N + i] = field(gx[i], gy[j]);
  CXYChart* grid = newChart("Elevation above the reference plane (m)");
  CContourLayer* hills = CXYChart_addContourLayer(grid, gx, N, gy, N, gz, N * N);
  CColorAxis* bar = CContourLayer_setColorAxis(hills, 515, 40, 7, 420, 6);
  CAxis_setTitle(ColorAxis2Axis(bar), "m", "", 9, 0x303030);
  CColorAxis_setColorGradient(bar, true, NULL, 0, -1, -1);
  CContourLayer_setContourColor(hills, 0x60000000, -1);
  CContourLayer_setContourLabelFormat(hills, "{value}");
  CContourLayer_setContourLabelStyle(hills, "", 8, 0x202020);
  CContourLayer_addCustomContour(hills, 25, 0xFFFFFF, 2, "25 m", "bold", 9, 0xFFFFFF);
  ok = writePage("contour", XYChart2BaseChart(grid)) && ok;
  CBaseChart_destroy(XYChart2BaseChart(grid));

  /* 500 scattered measurements, a stepped scale, z held to 0 .. 70. */
  static double sx[SCATTERED], sy[SCATTERED], sz[SCATTERED];
  unsigned seed = 12345;
  for (int k = 0; k < SCATTERED; ++k) {
    seed = seed * 1103515245u + 12345u;
    sx[k] = 10.0 * ((seed >> 8) & 0xFFFF) / 65535.0;
    seed = seed * 1103515245u + 12345u;
    sy[k] = 10.0 * ((seed >> 8) & 0xFFFF) / 65535.0;
    sz[k] = field(sx[k], sy[k]);
  }
  CXYChart* scatter = newChart("Measured elevation, 500 points (m)");
  CContourLayer* points = CXYChart_addContourLayer(scatter, sx, SCATTERED, sy, SCATTERED, sz,
                                                   SCATTERED);
  CColorAxis* steps = CContourLayer_setColorAxis(points, 515, 40, 7, 420, 6);
  CColorAxis_setColorGradient(steps, false, NULL, 0, -1, -1);
  CContourLayer_setZBounds(points, 0, 70);
  CContourLayer_setContourColor(points, 0x80000000, -1);
  CContourLayer_setSmoothInterpolation(points, false);
  ok = writePage("contour_scatter", XYChart2BaseChart(scatter)) && ok;
  CBaseChart_destroy(XYChart2BaseChart(scatter));

  if (!ok) fprintf(stderr, "contour: an image could not be written\n");
  return ok ? 0 : 1;
}
