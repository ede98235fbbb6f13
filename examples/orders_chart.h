/* The line chart of the examples: orders by month, two series over twelve
 * months, each with its own data symbol and line width, a legend above the
 * plot, a title, axis titles, month labels, a target mark on the value axis
 * with its label, and a shaded zone marking the summer months. The caller
 * destroys it with CBaseChart_destroy. */
#ifndef ZUDORI_EXAMPLES_ORDERS_CHART_H
#define ZUDORI_EXAMPLES_ORDERS_CHART_H

#include "zudori/zudori.h"

static inline CBaseChart* makeOrdersChart(void) {
  const char* months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const double online[12] = {42, 48, 55, 61, 70, 84, 92, 88, 74, 66, 71, 95};
  const double stores[12] = {60, 58, 63, 59, 62, 66, 70, 72, 64, 61, 63, 77};

  CXYChart* xy = CXYChart_create(640, 400, 0xFFFFFF, 0x909090, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, "Orders by month", "bold", 14, 0x203040, ZD_TRANSPARENT, ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 70, 80, 530, 260, 0xFFFFFF, 0xF6F8FC, ZD_TRANSPARENT, 0xDDDDDD,
                       ZD_TRANSPARENT);

  CLegendBox* legend = CBaseChart_addLegend(chart, 70, 40, false, "", 10);
  CBox_setBackground(TextBox2Box(LegendBox2TextBox(legend)), ZD_TRANSPARENT, ZD_TRANSPARENT, 0);

  CAxis* x = CXYChart_xAxis(xy);
  CAxis_setLabels(x, months, 12);
  CAxis_setTitle(x, "Month", "", 10, 0x404040);
  /* June to August; on a label scale the months sit at 0 ... 11. */
  CAxis_addZone(x, 4.5, 7.5, 0xFFF1D6);

  CAxis* y = CXYChart_yAxis(xy);
  CAxis_setTitle(y, "Orders (thousands)", "", 10, 0x404040);
  CAxis_setLinearScale(y, 0, 100, 20, 10);
  CMark* target = CAxis_addMark(y, 80, 0xC03030, "Target 80", "bold", 8);
  CMark_setLineWidth(target, 2);
  /* The label on the line at its left end, above it: the first months lie
   * well below the target, while Online climbs through it in December. */
  CTextBox_setAlignment(Mark2TextBox(target), ZD_TOP_LEFT);

  CLineLayer* lines = CXYChart_addLineLayer2(xy, 0, 0);
  CLayer* layer = LineLayer2Layer(lines);
  CLayer_setLineWidth(layer, 2);
  CDataSet* first = CLayer_addDataSet(layer, online, 12, 0x2060C0, "Online");
  CDataSet_setDataSymbol(first, ZD_SHAPE_CIRCLE, 9, 0x2060C0, 0xFFFFFF, 1);
  CDataSet* second = CLayer_addDataSet(layer, stores, 12, 0x30A050, "Stores");
  CDataSet_setDataSymbol(second, ZD_SHAPE_DIAMOND, 11, 0x30A050, 0x30A050, 1);
  CDataSet_setLineWidth(second, 3);
  return chart;
}

#endif
