/* A line chart as a report page shows one: two series over twelve months,
 * each with its own data symbol and line width, a legend above the plot, a
 * title, axis titles, month labels, a target mark on the value axis with its
 * label, and a shaded zone marking the summer months. Writes line_chart.png
 * and line_chart.html beside it: the image with an HTML image map whose
 * areas lead to a page per point, with a tooltip naming the series, month
 * and value. */
#include <stdio.h>

#include "orders_chart.h"

static bool writeHtml(const char* fileName, const char* image, const char* areas) {
  FILE* out = fopen(fileName, "w");
  if (!out) return false;
  fprintf(out,
          "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Orders</title></head>\n"
          "<body>\n<img src=\"%s\" usemap=\"#orders\" alt=\"Orders by month\">\n"
          "<map name=\"orders\">\n%s</map>\n</body></html>\n",
          image, areas ? areas : "");
  return fclose(out) == 0;
}

int main(void) {
  CBaseChart* chart = makeOrdersChart();

  bool ok = CBaseChart_makeChart(chart, "line_chart.png");
  if (ok) {
    const char* areas = CBaseChart_getHTMLImageMap(
        chart, "orders.html", "series={dataSetName}&month={xLabel}",
        "title='{dataSetName}, {xLabel}: {value} thousand'", 0, 0);
    ok = writeHtml("line_chart.html", "line_chart.png", areas);
  }
  if (!ok) fprintf(stderr, "line_chart: writing line_chart.png or line_chart.html failed\n");
  CBaseChart_destroy(chart);
  return ok ? 0 : 1;
}
