/* Surface charts as a report shows them:
 *   surface_chart.png       a 40 x 40 grid of a hilly function, smoothly
 *                           shaded, coloured by height with a colour bar,
 *                           contour lines and the axis grid laid on the
 *                           surface and a path drawn along it; lines behind
 *                           the hills are cut where the hills cover them;
 *   surface_scatter.png     300 measurements of height (40 along the edge
 *                           of the square, the rest scattered), coloured
 *                           by a second value (temperature), with the
 *                           surface projected onto the floor of the box;
 *   surface_wireframe.png   the same measurements as a wire frame of
 *                           triangles.
 * The first comes with an HTML page (surface_chart.html) holding its image
 * map: the chart's area, whose fields a viewer fills at the pointer, written
 * as a grid of small cells filled for their centres, so that a click shows
 * the surface's x, y and z there under the image. */
#include <math.h>
#include <stdio.h>

#include "map_page.h"

static double hill(double x, double y) {
  return 30 * exp(-((x - 2) * (x - 2) + (y - 1) * (y - 1)) / 3) +
         18 * exp(-((x + 2.5) * (x + 2.5) + (y + 1.5) * (y + 1.5)) / 2) + 4 * sin(x) * cos(y / 2);
}

static void style(CSurfaceChart* c, const char* title) {
  CThreeDChart* t = SurfaceChart2ThreeDChart(c);
  CBaseChart* b = ThreeDChart2BaseChart(t);
  CBaseChart_setAntiAlias(b, true, 1);
  CBaseChart_addTitle(b, title, "bold", 14, 0x203040, ZD_TRANSPARENT, ZD_TRANSPARENT);
  CThreeDChart_setPlotRegion(t, 330, 270, 360, 270, 200);
  CThreeDChart_setViewAngle(t, 28, 35, 0);
  CThreeDChart_setColorAxis(t, 680, 270, 4, 220, 6);
  CAxis_setTitle(CThreeDChart_xAxis(t), "East (km)", "", 10, 0x203040);
  CAxis_setTitle(CThreeDChart_yAxis(t), "North (km)", "", 10, 0x203040);
  CAxis_setTitle(CThreeDChart_zAxis(t), "Height (m)", "", 10, 0x203040);
  /* The box ends where the land measured ends, 5 km each way, and the
   * labels stand at the even kilometres inside it (the ticks are not rounded
   * out to the box's ends): none at the corners where the axes meet. */
  CAxis* ground[2] = {CThreeDChart_xAxis(t), CThreeDChart_yAxis(t)};
  for (int i = 0; i < 2; ++i) {
    CAxis_setRounding(ground[i], false, false);
    CAxis_setLinearScale(ground[i], -5, 5, 2, 1);
  }
}

static int hillChart(void) {
  double x[40], y[40], z[1600];
  for (int i = 0; i < 40; ++i) x[i] = y[i] = -5 + 10.0 * i / 39;
  for (int j = 0; j < 40; ++j)
    for (int i = 0; i < 40; ++i) z[j * 40 + i] = hill(x[i], y[j]);
  CSurfaceChart* c = CSurfaceChart_create(760, 560, 0xFFFFFF, 0x909090, 0);
  style(c, "Two hills");
  CSurfaceChart_setData(c, x, 40, y, 40, z, 1600);
  CSurfaceChart_setContourColor(c, 0x60000000, -1);
  CSurfaceChart_setSurfaceAxisGrid(c, 0x80FFFFFF, -1, -1, -1);
  /* A path over both hills. */
  double px[60], py[60];
  for (int k = 0; k < 60; ++k) {
    px[k] = -4.5 + 9.0 * k / 59;
    py[k] = 3 * sin(px[k] / 1.5);
  }
  CSurfaceChart_addSurfaceLine(c, px, 60, py, 60, 0xD02020, 3, 0);
  CBaseChart* b = ThreeDChart2BaseChart(SurfaceChart2ThreeDChart(c));
  const bool ok = writeNamedMapPage(b, "surface_chart", "surface", "Two hills", "Two hills",
                                    "#point", "", "title='({x|1}, {y|1}): {z|0} m'");
  if (!ok)
    fprintf(stderr, "surface_chart: writing surface_chart.png or surface_chart.html failed\n");
  CBaseChart_destroy(b);
  return ok ? 0 : 1;
}

static int measured(int shadingMode, const char* file, const char* title) {
  double x[300], y[300], z[300], w[300];
  unsigned state = 12345u;
  for (int k = 0; k < 300; ++k) {
    if (k < 40) {
      /* The survey's boundary, walked at 40 points, so that the surface
       * covers the whole square rather than stopping at a ragged edge. */
      const double t = -5 + (k % 10);
      const int side = k / 10;
      x[k] = side == 0 ? t : side == 1 ? 5 : side == 2 ? -t : -5;
      y[k] = side == 0 ? -5 : side == 1 ? t : side == 2 ? 5 : -t;
    } else {
      state = state * 1103515245u + 12345u;
      x[k] = -5 + 10.0 * ((state >> 8) & 0xFFFF) / 65535.0;
      state = state * 1103515245u + 12345u;
      y[k] = -5 + 10.0 * ((state >> 8) & 0xFFFF) / 65535.0;
    }
    z[k] = hill(x[k], y[k]);
    w[k] = 25 - z[k] * 0.4 + 2 * sin(x[k] * 2);
  }
  CSurfaceChart* c = CSurfaceChart_create(760, 560, 0xFFFFFF, 0x909090, 0);
  style(c, title);
  CSurfaceChart_setData2(c, x, 300, y, 300, z, 300, w, 300);
  CSurfaceChart_setShadingMode(c, shadingMode, 1);
  CSurfaceChart_addXYProjection(c, 0);
  CColorAxis_setColorGradient(CThreeDChart_colorAxis(SurfaceChart2ThreeDChart(c)), true, NULL, 0,
                              -1, -1);
  CBaseChart* b = ThreeDChart2BaseChart(SurfaceChart2ThreeDChart(c));
  const int ok = CBaseChart_makeChart(b, file);
  CBaseChart_destroy(b);
  return ok ? 0 : 1;
}

int main(void) {
  int failures = hillChart();
  failures += measured(0, "surface_scatter.png", "Measured heights, coloured by temperature");
  failures += measured(3, "surface_wireframe.png", "Measured heights as a wire frame");
  return failures;
}
