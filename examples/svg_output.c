/* SVG output: the same drawings the PNG examples make, written as SVG.
 * Writes, into the current folder, line_chart.svg and line_chart.svgz (a
 * line chart with two series, data symbols, a legend, a target mark and a
 * shaded zone; the .svgz is the same document gzip-compressed), the chart's
 * PNG beside them as line_chart_svg.png for comparison, and primitives.svg,
 * the primitive sheet of primitive_sheet.h. */
#include <stdio.h>

#include "orders_chart.h"
#include "primitive_sheet.h"

int main(void) {
  CBaseChart* chart = makeOrdersChart();
  /* The file name picks the format: ".svg" plain, ".svgz" compressed. */
  bool ok = CBaseChart_makeChart(chart, "line_chart.svg");
  ok = CBaseChart_makeChart(chart, "line_chart.svgz") && ok;
  ok = CBaseChart_makeChart(chart, "line_chart_svg.png") && ok;
  CBaseChart_destroy(chart);

  CDrawArea* area = CDrawArea_create();
  if (area == NULL) return 1;
  drawPrimitiveSheet(area);
  ok = CDrawArea_outSVG(area, "primitives.svg", NULL) && ok;
  CDrawArea_destroy(area);

  if (!ok) fprintf(stderr, "svg_output: writing an SVG file failed\n");
  return ok ? 0 : 1;
}
