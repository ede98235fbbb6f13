/* Trend layers: sixty measurements with a fitted line and its 95 %
 * confidence and prediction bands (the slope in the title and the legend),
 * a cubic trend through a rise and fall, and a linear trend on a
 * logarithmic axis, drawn straight. Writes trend.png. */
#include <math.h>
#include <stdio.h>

#include "zudori/zudori.h"

/* A fixed pseudo-random sequence in [-1, 1), so that the image is the same
 * on every run. */
static double noise(unsigned* state) {
  *state = *state * 1103515245u + 12345u;
  return ((*state >> 8) & 0xFFFF) / 32768.0 - 1.0;
}

static CXYChart* newChart(int width, const char* title) {
  CXYChart* xy = CXYChart_create(width, 300, 0xFFFFFF, ZD_TRANSPARENT, 0);
  CBaseChart_setAntiAlias(XYChart2BaseChart(xy), true, 1);
  if (title)
    CBaseChart_addTitle(XYChart2BaseChart(xy), title, "bold", 11, 0x203040, ZD_TRANSPARENT,
                        ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 55, 40, width - 80, 220, 0xFFFFFF, 0xF6F8FC, ZD_TRANSPARENT,
                       0xDDDDDD, 0xDDDDDD);
  return xy;
}

int main(void) {
  unsigned seed = 7;
  double x[60], y[60];
  for (int i = 0; i < 60; ++i) {
    x[i] = i * 0.5;
    y[i] = 12 + 1.6 * x[i] + 6 * noise(&seed);
  }

  /* The fitted line with its bands. */
  CXYChart* a = newChart(700, NULL);
  CLineLayer* dots = CXYChart_addScatterLayer(a, x, 60, y, 60, "Measured", ZD_SHAPE_CIRCLE, 7,
                                              0x2060C0, 0x2060C0);
  (void)dots;
  CTrendLayer* trend = CXYChart_addTrendLayer2(a, x, 60, y, 60, 0xC03030, "Linear trend", 0);
  CLayer_setLineWidth(TrendLayer2Layer(trend), 2);
  CTrendLayer_addConfidenceBand(trend, 0.95, 0x80FF8080, ZD_TRANSPARENT, 0, -1, -1, -1);
  CTrendLayer_addPredictionBand(trend, 95, 0xC0C0C0FF, 0x8080C0, 1, -1, -1, -1);
  /* The x axis ends with the data (29.5), not at the next round step. */
  CAxis_setLinearScale(CXYChart_xAxis(a), 0, 30, 5, 0);
  char title[120];
  snprintf(title, sizeof title, "Linear trend: slope %.2f, intercept %.2f, r = %.3f",
           CTrendLayer_getSlope(trend), CTrendLayer_getIntercept(trend),
           CTrendLayer_getCorrelation(trend));
  CBaseChart_addTitle(XYChart2BaseChart(a), title, "bold", 11, 0x203040, ZD_TRANSPARENT,
                      ZD_TRANSPARENT);
  CLegendBox* legend = CBaseChart_addLegend(XYChart2BaseChart(a), 70, 45, false, "", 9);
  CBox_setBackground(TextBox2Box(LegendBox2TextBox(legend)), 0x40FFFFFF, ZD_TRANSPARENT, 0);

  /* A cubic trend, over ten hours sampled every quarter of an hour. */
  double ct[40], cy[40];
  for (int i = 0; i < 40; ++i) {
    const double t = i / 4.0;
    ct[i] = t;
    cy[i] = 20 + 9 * t - 1.6 * t * t + 0.075 * t * t * t + 3 * noise(&seed);
  }
  CXYChart* b = newChart(350, "Cubic trend");
  CAxis_setTitle(CXYChart_xAxis(b), "Hours", "", 9, 0x404040);
  CAxis_setLinearScale(CXYChart_xAxis(b), 0, 10, 2, 0);
  CXYChart_addScatterLayer(b, ct, 40, cy, 40, "", ZD_SHAPE_SQUARE, 5, 0x30A050, 0x30A050);
  CTrendLayer* cubic = CXYChart_addTrendLayer2(b, ct, 40, cy, 40, 0x106020, "", 0);
  CTrendLayer_setRegressionType(cubic, 3);
  CLayer_setLineWidth(TrendLayer2Layer(cubic), 2);
  CTrendLayer_addConfidenceBand(cubic, 0.95, 0xA060C060, ZD_TRANSPARENT, 0, -1, -1, -1);

  /* Exponential growth over thirty days on a logarithmic axis: the linear
   * trend is straight. */
  double gd[30], gy[30];
  for (int i = 0; i < 30; ++i) {
    gd[i] = i + 1;
    gy[i] = 3 * exp(0.22 * i + 0.25 * noise(&seed));
  }
  CXYChart* c = newChart(350, "Linear trend on a log axis");
  CAxis_setLogScale(CXYChart_yAxis(c), 1, 10000, 0, 0);
  CAxis_setTitle(CXYChart_xAxis(c), "Day", "", 9, 0x404040);
  CAxis_setLinearScale(CXYChart_xAxis(c), 0, 30, 5, 0);
  CXYChart_addScatterLayer(c, gd, 30, gy, 30, "", ZD_SHAPE_DIAMOND, 7, 0xE07020, 0xE07020);
  CTrendLayer* growth = CXYChart_addTrendLayer2(c, gd, 30, gy, 30, 0x803000, "", 0);
  CLayer_setLineWidth(TrendLayer2Layer(growth), 2);

  CMultiChart* page = CMultiChart_create(700, 600, 0xFFFFFF, 0x909090, 0);
  CMultiChart_addChart(page, 0, 0, XYChart2BaseChart(a));
  CMultiChart_addChart(page, 0, 300, XYChart2BaseChart(b));
  CMultiChart_addChart(page, 350, 300, XYChart2BaseChart(c));
  const bool ok = CBaseChart_makeChart(MultiChart2BaseChart(page), "trend.png");
  if (!ok) fprintf(stderr, "trend: writing trend.png failed\n");
  CBaseChart_destroy(MultiChart2BaseChart(page));
  CBaseChart_destroy(XYChart2BaseChart(a));
  CBaseChart_destroy(XYChart2BaseChart(b));
  CBaseChart_destroy(XYChart2BaseChart(c));
  return ok ? 0 : 1;
}
