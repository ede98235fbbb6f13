/* A box-whisker chart as a quality report shows one: the spread of
 * delivery times at five warehouses, each box from the lower to the upper
 * quartile with its median, its whiskers reaching the fastest and slowest
 * deliveries, each warehouse in its own colour and named in the legend.
 * Writes box_whisker.png and box_whisker.html beside it: the image with an
 * image map whose areas show a warehouse's figures in their tooltip. */
#include <stdio.h>

#include "map_page.h"
#include "palette.h"

int main(void) {
  const char* sites[5] = {"Leeds", "Lyon", "Lodz", "Linz", "Lille"};
  const double q3[5] = {31, 27, 40, 24, 35};
  const double q1[5] = {22, 20, 28, 17, 25};
  const double slowest[5] = {44, 35, 58, 30, 47};
  const double fastest[5] = {15, 14, 19, 12, 18};
  const double median[5] = {26, 23, 33, 20, 30};
  /* The palette's lighter colours: the dark median lines stay visible. */
  const int colors[5] = {examplePalette[0], examplePalette[2], examplePalette[4],
                         examplePalette[6], examplePalette[7]};

  CXYChart* xy = CXYChart_create(600, 380, 0xFFFFFF, 0x909090, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, "Delivery times by warehouse", "bold", 13, 0x203040, ZD_TRANSPARENT,
                      ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 60, 70, 510, 260, 0xFFFFFF, 0xF6F8FC, ZD_TRANSPARENT, 0xDDDDDD,
                       ZD_TRANSPARENT);
  CLegendBox* legend = CBaseChart_addLegend(chart, 60, 32, false, "", 9);
  CBox_setBackground(TextBox2Box(LegendBox2TextBox(legend)), ZD_TRANSPARENT, ZD_TRANSPARENT, 0);

  CAxis_setLabels(CXYChart_xAxis(xy), sites, 5);
  CAxis* y = CXYChart_yAxis(xy);
  CAxis_setTitle(y, "Hours from order to door", "", 10, 0x404040);
  CAxis_setLinearScale(y, 0, 60, 10, 5);

  CBoxWhiskerLayer* boxes = CXYChart_addBoxWhiskerLayer2(
      xy, q3, 5, q1, 5, slowest, 5, fastest, 5, median, 5, colors, 5, sites, 5, 0.5);
  CBaseBoxLayer* base = BoxWhiskerLayer2BaseBoxLayer(boxes);
  CBaseBoxLayer_setRoundedCorners(base, 4, ZUDORI_NOT_GIVEN, ZUDORI_NOT_GIVEN, ZUDORI_NOT_GIVEN);
  CLayer* layer = BaseBoxLayer2Layer(base);
  CLayer_setLineWidth(layer, 2);

  const bool ok = writeNamedMapPage(
      chart, "box_whisker", "delivery", "Delivery times", "Delivery times", "#warehouse",
      "site={xLabel}",
      "title='{xLabel}: median {med} h, quartiles {bottom} to {top} h, range {min} to {max} h'");
  if (!ok) fprintf(stderr, "box_whisker: writing box_whisker.png or box_whisker.html failed\n");
  CBaseChart_destroy(chart);
  return ok ? 0 : 1;
}
