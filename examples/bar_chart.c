/* Bar charts as reports show them, each written with its image map:
 *   bar_chart_clustered: three series over twelve months side by side, with
 *     a legend and rounded tops;
 *   bar_chart_stacked: the same series stacked, with the total above each
 *     bar;
 *   bar_chart_percent: the series as shares of each month;
 *   bar_chart_horizontal: one series per region as horizontal bars lit along
 *     their length, with their values;
 *   bar_chart_cylinders: 3D cylinders with their caps.
 * Each image goes beside an HTML page (bar_chart_*.html) with an area per
 * bar segment: a tooltip naming the series and the value, and a click that
 * shows the segment's fields on the page. */
#include <stdio.h>

#include "map_page.h"


static const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
static const double kNorth[12] = {42, 48, 55, 61, 70, 84, 92, 88, 74, 66, 71, 95};
static const double kSouth[12] = {60, 58, 63, 59, 62, 66, 70, 72, 64, 61, 63, 77};
static const double kWest[12] = {25, 31, 28, 35, 41, 38, 45, 50, 47, 39, 36, 52};

/* Renders the chart to name.png with its page name.html, and ends it. */
static bool finish(CXYChart* xy, const char* name) {
  CBaseChart* chart = XYChart2BaseChart(xy);
  const bool ok = writeNamedMapPage(chart, name, "sales", "Sales", "Sales", "#sale",
                                    "series={dataSetName}&x={xLabel}",
                                    "title='{dataSetName}, {xLabel}: {value}'");
  if (!ok) fprintf(stderr, "bar_chart: writing %s.png or %s.html failed\n", name, name);
  CBaseChart_destroy(chart);
  return ok;
}

/* A 760 x 420 chart with a title, a legend above the plot and month labels. */
static CXYChart* monthChart(const char* title) {
  CXYChart* xy = CXYChart_create(760, 420, 0xFFFFFF, 0x909090, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, title, "bold", 14, 0x203040, ZD_TRANSPARENT, ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 70, 80, 650, 290, 0xFFFFFF, 0xF6F8FC, ZD_TRANSPARENT, 0xDDDDDD,
                       ZD_TRANSPARENT);
  CLegendBox* legend = CBaseChart_addLegend(chart, 70, 40, false, "", 10);
  CBox_setBackground(TextBox2Box(LegendBox2TextBox(legend)), ZD_TRANSPARENT, ZD_TRANSPARENT, 0);
  CAxis_setLabels(CXYChart_xAxis(xy), kMonths, 12);
  return xy;
}

static CBarLayer* addSeries(CXYChart* xy, int method) {
  CBarLayer* bars = CXYChart_addBarLayer2(xy, method, 0);
  CLayer* layer = BarLayer2Layer(bars);
  CLayer_addDataSet(layer, kNorth, 12, 0x2F6DB5, "North");
  CLayer_addDataSet(layer, kSouth, 12, 0xE08A2E, "South");
  CLayer_addDataSet(layer, kWest, 12, 0x4BA35A, "West");
  return bars;
}

static bool clustered(void) {
  CXYChart* xy = monthChart("Sales by month and region");
  CAxis_setTitle(CXYChart_yAxis(xy), "Units (thousands)", "", 10, 0x404040);
  CBarLayer* bars = addSeries(xy, 3);
  CBarLayer_setBarGap(bars, 0.2, 0.1);
  CBarLayer_setRoundedCorners(bars, 4, (int)0x80000001, 0, 0);
  return finish(xy, "bar_chart_clustered");
}

static bool stacked(void) {
  CXYChart* xy = monthChart("Sales by month, stacked");
  CLayer* layer = BarLayer2Layer(addSeries(xy, 1));
  CLayer_setBorderColor(layer, 0xFFFFFF, 0);
  CLayer_setAggregateLabelStyle(layer, "bold", 8, 0x303030, 0);
  return finish(xy, "bar_chart_stacked");
}

static bool percent(void) {
  CXYChart* xy = monthChart("Share of each region by month");
  CAxis_setTitle(CXYChart_yAxis(xy), "Percent", "", 10, 0x404040);
  CLayer* layer = BarLayer2Layer(addSeries(xy, 4));
  CLayer_setDataLabelFormat(layer, "{percent|0}%");
  CLayer_setDataLabelStyle(layer, "", 7, 0xFFFFFF, 0);
  return finish(xy, "bar_chart_percent");
}

static bool horizontal(void) {
  const char* regions[6] = {"North", "South", "East", "West", "Central", "Islands"};
  const double sales[6] = {812, 693, 571, 488, 402, 177};
  CXYChart* xy = CXYChart_create(640, 380, 0xFFFFFF, 0x909090, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, "Yearly sales by region", "bold", 14, 0x203040, ZD_TRANSPARENT,
                      ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 90, 50, 500, 290, 0xFFFFFF, ZD_TRANSPARENT, ZD_TRANSPARENT, 0xDDDDDD,
                       0xDDDDDD);
  CXYChart_swapXY(xy, true);
  CAxis_setLabels(CXYChart_xAxis(xy), regions, 6);
  CAxis_setTitle(CXYChart_yAxis(xy), "Units", "", 10, 0x404040);
  CBarLayer* bars = CXYChart_addBarLayer(xy, sales, 6, 0x2F6DB5, "Sales", 0);
  CLayer* layer = BarLayer2Layer(bars);
  CLayer_setBorderColor(layer, ZD_TRANSPARENT, ZUdori_barLighting(0.75, 1.5));
  CLayer_setAggregateLabelStyle(layer, "", 9, 0x303030, 0);
  CBarLayer_setBarGap(bars, 0.3, ZUDORI_NO_VALUE);
  return finish(xy, "bar_chart_horizontal");
}

static bool cylinders(void) {
  CXYChart* xy = monthChart("Sales by month, 3D cylinders");
  CBarLayer* bars = CXYChart_addBarLayer(xy, kNorth, 12, 0x2F6DB5, "North", 10);
  CLayer* layer = BarLayer2Layer(bars);
  CBarLayer_setBarShape(bars, 7, -1, -1);
  CBarLayer_setBarGap(bars, 0.35, ZUDORI_NO_VALUE);
  CLayer_setAggregateLabelStyle(layer, "", 8, 0x303030, 0);
  return finish(xy, "bar_chart_cylinders");
}

int main(void) {
  bool ok = clustered();
  ok = stacked() && ok;
  ok = percent() && ok;
  ok = horizontal() && ok;
  ok = cylinders() && ok;
  return ok ? 0 : 1;
}
