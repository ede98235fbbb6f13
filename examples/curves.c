/* Curves over monthly data: a smooth spline and a step line with a legend,
 * and below them the gap between a line and a target mark filled green
 * where the line is above the target and red where it is below. Writes
 * curves.png. */
#include <stdio.h>

#include "zudori/zudori.h"

int main(void) {
  const char* months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const double visits[12] = {32, 41, 38, 52, 66, 61, 74, 70, 58, 63, 49, 55};
  const double plan[12] = {35, 35, 45, 45, 55, 55, 65, 65, 60, 60, 50, 50};
  const double sales[12] = {62, 71, 58, 49, 44, 57, 73, 86, 79, 64, 52, 68};

  CXYChart* xy = CXYChart_create(640, 600, 0xFFFFFF, 0x909090, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, "Visits against plan, and sales against target", "bold", 13,
                      0x203040, ZD_TRANSPARENT, ZD_TRANSPARENT);
  CLegendBox* legend = CBaseChart_addLegend(chart, 70, 32, false, "", 10);
  CBox_setBackground(TextBox2Box(LegendBox2TextBox(legend)), ZD_TRANSPARENT, ZD_TRANSPARENT, 0);

  /* The upper chart: spline and step line. */
  CXYChart_setPlotArea(xy, 70, 70, 540, 220, 0xFFFFFF, 0xF6F8FC, ZD_TRANSPARENT, 0xDDDDDD,
                       ZD_TRANSPARENT);
  CAxis_setLabels(CXYChart_xAxis(xy), months, 12);
  CAxis_setLinearScale(CXYChart_yAxis(xy), 0, 100, 20, 10);
  CAxis_setTitle(CXYChart_yAxis(xy), "Visits (thousands)", "", 10, 0x404040);

  CSplineLayer* spline = CXYChart_addSplineLayer(xy, visits, 12, 0x2060C0, "Visits");
  CLayer* splineLayer = LineLayer2Layer(SplineLayer2LineLayer(spline));
  CLayer_setLineWidth(splineLayer, 3);
  CDataSet_setDataSymbol(CLayer_getDataSet(splineLayer, 0), ZD_SHAPE_CIRCLE, 8, 0x2060C0,
                         0xFFFFFF, 1);
  CStepLineLayer* steps = CXYChart_addStepLineLayer(xy, plan, 12, 0xE07020, "Plan");
  CStepLineLayer_setAlignment(steps, 5);
  CLayer_setLineWidth(LineLayer2Layer(StepLineLayer2LineLayer(steps)), 2);

  /* The lower chart, on a chart of its own placed under the first. */
  CXYChart* lower = CXYChart_create(640, 280, 0xFFFFFF, ZD_TRANSPARENT, 0);
  CBaseChart* lowerChart = XYChart2BaseChart(lower);
  CBaseChart_setAntiAlias(lowerChart, true, 1);
  CXYChart_setPlotArea(lower, 70, 20, 540, 220, 0xFFFFFF, 0xF6F8FC, ZD_TRANSPARENT, 0xDDDDDD,
                       ZD_TRANSPARENT);
  CAxis_setLabels(CXYChart_xAxis(lower), months, 12);
  CAxis* ly = CXYChart_yAxis(lower);
  CAxis_setLinearScale(ly, 0, 100, 20, 10);
  CAxis_setTitle(ly, "Sales (thousands)", "", 10, 0x404040);
  CMark* target = CAxis_addMark(ly, 60, 0x404040, "Target 60", "bold", 8);
  CMark_setLineWidth(target, 2);
  /* The label rides on the line, under it at the left end where the sales
   * line runs above the target: beside the axis it would cover the "60"
   * tick label and push the axis title off the image. */
  CTextBox_setAlignment(Mark2TextBox(target), ZD_BOTTOM_LEFT);
  CLineLayer* line = CXYChart_addLineLayer(lower, sales, 12, 0x303030, "Sales", 0);
  CLayer_setLineWidth(LineLayer2Layer(line), 2);
  CXYChart_addInterLineLayer(lower, CLineLayer_getLine(line, 0), CMark_getLine(target),
                             0x8040C040, 0x80E04040);

  CMultiChart* page = CMultiChart_create(640, 600, 0xFFFFFF, 0x909090, 0);
  CMultiChart_addChart(page, 0, 0, chart);
  CMultiChart_addChart(page, 0, 320, lowerChart);
  const bool ok = CBaseChart_makeChart(MultiChart2BaseChart(page), "curves.png");
  if (!ok) fprintf(stderr, "curves: writing curves.png failed\n");
  CBaseChart_destroy(MultiChart2BaseChart(page));
  CBaseChart_destroy(lowerChart);
  CBaseChart_destroy(chart);
  return ok ? 0 : 1;
}
