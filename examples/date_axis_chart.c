/* A line over two years of daily values on a date axis: the x values are
 * chart times, one per day from 2023-01-01 to 2024-12-31, and the x axis
 * scales itself to them and chooses its own date steps and labels. The
 * series is a seasonal curve with a slow rise and a fixed pseudo-random
 * wobble. Writes date_axis_chart.png into the current folder. */
#include <math.h>
#include <stdio.h>

#include "zudori/zudori.h"

#define DAYS 731 /* 2024 is a leap year */

int main(void) {
  static double dates[DAYS], values[DAYS];
  const double start = ZUdori_chartTime(2023, 1, 1, 0, 0, 0);
  const double pi = 3.14159265358979323846;
  unsigned state = 2023u;
  double wobble = 0;
  for (int i = 0; i < DAYS; ++i) {
    state = state * 1103515245u + 12345u;
    wobble = 0.9 * wobble + ((double)((state >> 8) & 0xFFFF) / 65536.0 - 0.5) * 2.0;
    dates[i] = start + i * 86400.0;
    values[i] = 12 + 9 * sin(2 * pi * (i - 100) / 365.25) + i * 0.004 + wobble;
  }

  CXYChart* xy = CXYChart_create(720, 360, 0xFFFFFF, 0x909090, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, "Daily mean temperature, 2023 and 2024", "bold", 13, 0x203040,
                      ZD_TRANSPARENT, ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 55, 40, 640, 270, 0xFFFFFF, -1, 0xA0A0A0, 0xE4E4E4, 0xE4E4E4);
  CAxis_setTitle(CXYChart_yAxis(xy), "\xC2\xB0" "C", "", 10, 0x404040);

  CLineLayer* line = CXYChart_addLineLayer(xy, values, DAYS, 0xD04020, "Temperature", 0);
  CLayer_setXData(LineLayer2Layer(line), dates, DAYS);

  const bool ok = CBaseChart_makeChart(chart, "date_axis_chart.png");
  if (!ok) fprintf(stderr, "date_axis_chart: writing date_axis_chart.png failed\n");
  CBaseChart_destroy(chart);
  return ok ? 0 : 1;
}
