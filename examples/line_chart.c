/* A line chart as a report page shows one: two series over twelve months,
 * each with its own data symbol and line width, a legend above the plot, a
 * title, axis titles, month labels, a target mark on the value axis with its
 * label, and a shaded zone marking the summer months. Writes line_chart.png
 * and line_chart.html beside it: the image with an HTML image map, one area
 * per point with a tooltip naming the series, month and value, whose click
 * shows the point's fields under the image. */
#include <stdio.h>

#include "map_page.h"
#include "orders_chart.h"

int main(void) {
  CBaseChart* chart = makeOrdersChart();

  const bool ok = writeNamedMapPage(chart, "line_chart", "orders", "Orders", "Orders by month",
                                    "#order", "series={dataSetName}&month={xLabel}",
                                    "title='{dataSetName}, {xLabel}: {value} thousand'");
  if (!ok) fprintf(stderr, "line_chart: writing line_chart.png or line_chart.html failed\n");
  CBaseChart_destroy(chart);
  return ok ? 0 : 1;
}
