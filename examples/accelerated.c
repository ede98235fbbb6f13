/* Ten million points of a random walk, drawn through a data accelerator: the
 * chart receives about as many points as its plot can show, and a million
 * points appended afterwards cost only their own thinning. Writes
 * accelerated.png. */
#include <stdio.h>
#include <stdlib.h>

#include "zudori/zudori.h"

/* The plot is as many pixels wide as the accelerator hands it points. */
enum { kBuilt = 10000000, kTotal = 11000000, kPlotWidth = 640 };

int main(void) {
  double* x = malloc(sizeof(double) * kTotal);
  double* y = malloc(sizeof(double) * kTotal);
  if (!x || !y) return 1;
  for (int i = 0; i < kTotal; ++i) x[i] = i;
  CRanSeries* random = CRanSeries_create(29);
  CRanSeries_fillSeries2(random, y, kTotal, 500, -1, 1, 0, 1000);
  CRanSeries_destroy(random);

  /* The accelerator keeps the arrays by pointer: first ten million points,
   * then the rest as if they had just arrived. */
  CDataAccelerator* accelerator = CDataAccelerator_create(x, kBuilt);
  CDataAccelerator_addDataSeries(accelerator, "walk", y, kBuilt);
  CDataAccelerator_extendLength(accelerator, kTotal);
  CDataAccelerator_setSubsetRange(accelerator, 0, kTotal - 1, kPlotWidth);

  CXYChart* xy = CXYChart_create(800, 420, 0xFFFFFF, 0x909090, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, "Eleven million points, thinned for the plot", "bold", 13, 0x203040,
                      ZD_TRANSPARENT, ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 80, 50, kPlotWidth, 310, 0xFFFFFF, 0xF6F8FC, ZD_TRANSPARENT, 0xDDDDDD,
                       ZD_TRANSPARENT);
  CAxis_setTitle(CXYChart_xAxis(xy), "Sample", "", 10, 0x404040);
  CAxis_setTitle(CXYChart_yAxis(xy), "Value", "", 10, 0x404040);
  /* Grouped digits: "10,000,000" reads at a glance, "10000000" does not.
   * Labels every two million keep such long labels apart, with a minor tick
   * between them. */
  CAxis_setLinearScale(CXYChart_xAxis(xy), 0, kTotal - 1, 2000000, 1000000);
  CAxis_setLabelFormat(CXYChart_xAxis(xy), "{value|0,}");
  CLineLayer* line = CXYChart_addLineLayer3(xy, accelerator, "walk", 0x2060C0, "Walk");
  CLayer_setLineWidth(LineLayer2Layer(line), 1);

  const bool ok = CBaseChart_makeChart(chart, "accelerated.png");
  CBaseChart_destroy(chart);
  CDataAccelerator_destroy(accelerator);
  free(x);
  free(y);
  if (!ok) {
    fprintf(stderr, "accelerated: could not write accelerated.png\n");
    return 1;
  }
  return 0;
}
