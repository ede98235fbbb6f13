/* The examples of docs/output.md: a small bar chart written to files and to
 * memory, with output options, its HTML image map and the first lines of its
 * KVG script. Writes docs_output.png (the chart the page shows), the same
 * chart as docs_output.svg, docs_output.pdf and docs_output.kvg, and
 * docs_output.txt, the printouts the page quotes, into the current folder. */
#include <stdio.h>
#include <string.h>

#include "zudori/zudori.h"

static const char* kQuarters[3] = {"Q1", "Q2", "Q3"};
static const double kSales[3] = {42, 65, 53};

/* A 320 x 200 chart of three bars under a title. */
static CBaseChart* makeSalesChart(void) {
  CXYChart* xy = CXYChart_create(320, 200, 0xFFFFFF, ZD_TRANSPARENT, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  /* Grey anti-aliased text, as the other examples draw it. */
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, "Sales", "bold", 11, 0x203040, ZD_TRANSPARENT, ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 40, 30, 260, 140, 0xFFFFFF, ZD_TRANSPARENT, ZD_TRANSPARENT, 0xDDDDDD,
                       ZD_TRANSPARENT);
  CXYChart_addBarLayer(xy, kSales, 3, 0x2F6DB5, "Sales", 0);
  CAxis_setLabels(CXYChart_xAxis(xy), kQuarters, 3);
  return chart;
}

static int writeFiles(CBaseChart* chart) {
  /* sample files */
  /* The ending of the name picks the format. */
  bool ok = CBaseChart_makeChart(chart, "docs_output.png");
  ok = CBaseChart_makeChart(chart, "docs_output.svg") && ok;
  ok = CBaseChart_makeChart(chart, "docs_output.kvg") && ok;
  /* Options apply to the next SVG, PDF or KVG output, then are emptied:
   * here an A4 page, one pixel to the point, the chart in its middle. */
  CBaseChart_setOutputOptions(chart, "dpi=72;pagewidth=595;pageheight=842");
  ok = CBaseChart_makeChart(chart, "docs_output.pdf") && ok;
  /* end files */
  return ok ? 0 : 1;
}

static int writeMemory(CBaseChart* chart, FILE* out) {
  fprintf(out, "== memory ==\n");
  /* sample memory */
  const char* data = NULL;
  int length = 0;
  if (CBaseChart_makeChart2(chart, ZD_PNG, &data, &length))
    fprintf(out, "PNG, %d bytes, starts with %02X %c%c%c\n", length, (unsigned char)data[0],
            data[1], data[2], data[3]);
  if (CBaseChart_makeChart2(chart, ZD_SVG, &data, &length))
    fprintf(out, "SVG, starts with %.5s\n", data);
  /* end memory */
  return length > 0 ? 0 : 1;
}

static int writeMap(CBaseChart* chart, FILE* out) {
  fprintf(out, "== map ==\n");
  /* sample map */
  const char* map = CBaseChart_getHTMLImageMap(chart, "detail.php", "",
                                               "title='{xLabel}: {value}'", 0, 0);
  fprintf(out, "%s", map ? map : "");
  /* end map */
  fprintf(out, "== query ==\n");
  /* sample query */
  map = CBaseChart_getHTMLImageMap(chart, "detail.php?year=2026", "q={xLabel}", "", 0, 0);
  /* end query */
  fprintf(out, "%s", map ? map : "");
  return map ? 0 : 1;
}

static int writeModel(CBaseChart* chart, FILE* out) {
  fprintf(out, "== model ==\n");
  /* sample model */
  fprintf(out, "%s\n", CBaseChart_getChartMetrics(chart));
  fprintf(out, "%s\n", CBaseChart_getJsChartModel(chart));
  /* end model */
  return 0;
}

/* The first lines of the chart's KVG script. */
static int writeScript(CBaseChart* chart, FILE* out) {
  fprintf(out, "== kvg ==\n");
  /* sample kvg */
  const char* script = NULL;
  int length = 0;
  CBaseChart_makeChart2(chart, ZD_KVG, &script, &length);
  /* end kvg */
  int lines = 0;
  for (int i = 0; i < length && lines < 8; ++i) {
    fputc(script[i], out);
    if (script[i] == '\n') ++lines;
  }
  return length > 0 ? 0 : 1;
}

int main(void) {
  FILE* out = fopen("docs_output.txt", "w");
  if (out == NULL) return 1;
  CBaseChart* chart = makeSalesChart();
  int failures = writeFiles(chart);
  failures += writeMemory(chart, out);
  failures += writeMap(chart, out);
  failures += writeModel(chart, out);
  failures += writeScript(chart, out);
  CBaseChart_destroy(chart);
  failures += fclose(out) != 0;
  return failures == 0 ? 0 : 1;
}
