/* Two charts on one canvas: each member is a chart of its own (here a bar
 * chart of one plant's daily output, this week beside last week, with the
 * week's total in its title), placed side by side in a multi-chart with a
 * title of its own. Writes multi_chart.png. */
#include <stdio.h>

#include "zudori/zudori.h"

static const char* const kDays[5] = {"Mon", "Tue", "Wed", "Thu", "Fri"};

static CXYChart* member(const char* name, int background, int keyColor, const double* thisWeek,
                        const double* lastWeek) {
  CXYChart* xy = CXYChart_create(300, 220, background, 0x506070, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_setRoundedFrame(chart, 0xFFFFFF, 12, -1, -1, -1);
  double total = 0;
  for (int i = 0; i < 5; ++i) total += thisWeek[i];
  char title[80];
  snprintf(title, sizeof title, "%s: %.0f units this week", name, total);
  CBaseChart_addTitle(chart, title, "bold", 11, 0x203040, ZD_TRANSPARENT, ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 40, 30, 245, 140, 0xFFFFFF, -1, ZD_TRANSPARENT, 0xDDDDDD,
                       ZD_TRANSPARENT);
  CAxis_setLabels(CXYChart_xAxis(xy), kDays, 5);
  CAxis_setLinearScale(CXYChart_yAxis(xy), 0, 60, 20, 0);
  CBarLayer* bars = CXYChart_addBarLayer2(xy, 3 /* side by side */, 0);
  CLayer_addDataSet(BarLayer2Layer(bars), thisWeek, 5, keyColor, "this week");
  CLayer_addDataSet(BarLayer2Layer(bars), lastWeek, 5, 0xB0B0B0, "last week");
  CBarLayer_setBarGap(bars, 0.25, 0.05);
  CLegendBox* legend = CBaseChart_addLegend(chart, 150, 212, false, "", 9);
  CTextBox_setAlignment(LegendBox2TextBox(legend), ZD_BOTTOM_CENTER);
  CBox_setBackground(TextBox2Box(LegendBox2TextBox(legend)), ZD_TRANSPARENT, ZD_TRANSPARENT, 0);
  return xy;
}

int main(void) {
  const double aThis[5] = {38, 42, 45, 40, 47}, aLast[5] = {35, 40, 41, 39, 44};
  const double bThis[5] = {28, 31, 35, 33, 30}, bLast[5] = {30, 29, 32, 34, 36};
  CXYChart* left = member("Plant A", 0xFFF6E8, 0xD06020, aThis, aLast);
  CXYChart* right = member("Plant B", 0xEAF4FF, 0x2060C0, bThis, bLast);
  CMultiChart* page = CMultiChart_create(620, 260, 0xFFFFFF, 0x000000, 0);
  CBaseChart* chart = MultiChart2BaseChart(page);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, "Output by plant", "bold", 13, 0xFFFFFF, 0x304060, -1);
  CMultiChart_addChart(page, 5, 34, XYChart2BaseChart(left));
  CMultiChart_addChart(page, 315, 34, XYChart2BaseChart(right));

  const bool ok = CBaseChart_makeChart(chart, "multi_chart.png");
  if (!ok) fprintf(stderr, "multi_chart: writing multi_chart.png failed\n");
  /* The members belong to the caller and go after the multi-chart. */
  CBaseChart_destroy(chart);
  CBaseChart_destroy(XYChart2BaseChart(left));
  CBaseChart_destroy(XYChart2BaseChart(right));
  return ok ? 0 : 1;
}
