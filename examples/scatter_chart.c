/* A scatter chart: two groups of measurements, height against weight, each
 * drawn as points of its own symbol and colour without lines, with a legend
 * inside the plot, a title and axis titles. The points come from a small
 * fixed pseudo-random sequence, so the image is the same at every run.
 * Writes scatter_chart.png into the current folder. */
#include <stdio.h>

#include "zudori/zudori.h"

#define POINTS 40

/* A uniform value in [0, 1) from a linear congruential sequence. */
static double uniform(unsigned* state) {
  *state = *state * 1103515245u + 12345u;
  return (double)((*state >> 8) & 0xFFFF) / 65536.0;
}

/* A group of points around (cx, cy): the spread along x, and y following x
 * with the slope, plus noise. */
static void makeGroup(unsigned seed, double cx, double cy, double spread, double slope,
                      double noise, double* xs, double* ys) {
  unsigned state = seed;
  for (int i = 0; i < POINTS; ++i) {
    const double dx = (uniform(&state) + uniform(&state) - 1.0) * spread;
    const double dy = (uniform(&state) + uniform(&state) - 1.0) * noise;
    xs[i] = cx + dx;
    ys[i] = cy + slope * dx + dy;
  }
}

int main(void) {
  double xa[POINTS], ya[POINTS], xb[POINTS], yb[POINTS];
  makeGroup(7u, 165, 62, 14, 0.6, 7, xa, ya);
  makeGroup(11u, 178, 78, 14, 0.8, 8, xb, yb);

  CXYChart* xy = CXYChart_create(520, 420, 0xF8F8F8, 0x909090, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, "Height and weight", "bold", 14, 0x203040, ZD_TRANSPARENT, ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 65, 45, 420, 310, 0xFFFFFF, -1, 0xA0A0A0, 0xE0E0E0, 0xE0E0E0);

  CLegendBox* legend = CBaseChart_addLegend(chart, 75, 55, true, "", 10);
  CBox_setBackground(TextBox2Box(LegendBox2TextBox(legend)), 0xFFFFFF, 0xA0A0A0, 0);

  CAxis_setTitle(CXYChart_xAxis(xy), "Height (cm)", "", 10, 0x404040);
  CAxis_setTitle(CXYChart_yAxis(xy), "Weight (kg)", "", 10, 0x404040);
  /* Measurements far from zero: the weight axis need not reach down to it. */
  CAxis_setAutoScale(CXYChart_yAxis(xy), 0.05, 0.05, 0);

  /* Circles and upward triangles; the fill colours are partly transparent
   * (transparency 0x60) so that overlapping points stay visible. */
  CXYChart_addScatterLayer(xy, xa, POINTS, ya, POINTS, "Group A", ZD_SHAPE_CIRCLE, 9,
                           ZD_ARGB(0x60, 0x20, 0x60, 0xC0), 0x2060C0);
  CXYChart_addScatterLayer(xy, xb, POINTS, yb, POINTS, "Group B", ZD_SHAPE_TRIANGLE, 11,
                           ZD_ARGB(0x60, 0xE0, 0x60, 0x20), 0xC04010);

  const bool ok = CBaseChart_makeChart(chart, "scatter_chart.png");
  if (!ok) fprintf(stderr, "scatter_chart: writing scatter_chart.png failed\n");
  CBaseChart_destroy(chart);
  return ok ? 0 : 1;
}
