/* The samples of docs/templates.md, the reference of label templates and of
 * number and date formats. Writes into the current folder:
 *   docs_templates_bars.png  a bar chart whose value labels, axis labels and
 *                            title are templates;
 *   docs_templates.txt       what the page's samples print.
 * Prints nothing; exits 1 when a file cannot be written. */
#include <stdio.h>

#include "zudori/zudori.h"

static bool drawBars(void) {
  /* sample bars */
  const double sales[6] = {42.31, 48.56, 55.72, 51.0, 63.4, 70.08};
  double months[6];
  for (int i = 0; i < 6; ++i) months[i] = ZUdori_chartTime(2024, 1 + i, 1, 0, 0, 0);

  CXYChart* xy = CXYChart_create(600, 300, 0xFFFFFF, ZD_TRANSPARENT, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_setAntiAlias(chart, true, 1);
  /* A title is no template: formatValue fills the field before. */
  CBaseChart_addTitle(chart,
                      CBaseChart_formatValue(chart, months[0], "Sales, first half of {value|yyyy}"),
                      "bold", 13, 0x203040, ZD_TRANSPARENT, ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 60, 40, 510, 210, 0xFFFFFF, 0xF6F8FC, ZD_TRANSPARENT, 0xDDDDDD,
                       ZD_TRANSPARENT);
  /* The x axis: one label per month, each its chart time as "Jan 2024". */
  CAxis_setLabels2(CXYChart_xAxis(xy), months, 6, "{value|mmm yyyy}");
  /* The y axis: thousands with a "k" behind. */
  CAxis_setLabelFormat(CXYChart_yAxis(xy), "{value}k");

  CLayer* layer = BarLayer2Layer(CXYChart_addBarLayer2(xy, 0, 0));
  CLayer_addDataSet(layer, sales, 6, 0x4A7FC0, "Sales");
  /* Each bar's value with one decimal, at the top of the bar. */
  CLayer_setDataLabelFormat(layer, "{value|1}k");
  /* end bars */

  const bool ok = CBaseChart_makeChart(chart, "docs_templates_bars.png");
  CBaseChart_destroy(chart);
  return ok;
}

static void writeFormats(FILE* out) {
  CXYChart* xy = CXYChart_create(100, 100, 0xFFFFFF, ZD_TRANSPARENT, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);

  fputs("== first ==\n", out);
  /* sample first */
  const double price = 1234.5;
  fprintf(out, "%s\n", CBaseChart_formatValue(chart, price, "{value|2} EUR"));
  fprintf(out, "%s\n", CBaseChart_formatValue(chart, price, "{value|0,} items"));
  fprintf(out, "%s\n", CBaseChart_formatValue(chart, price, "{={value}/1000|1}k"));
  fprintf(out, "%s\n", CBaseChart_formatValue(chart, price, "0,"));
  const double day = ZUdori_chartTime(2024, 3, 5, 14, 7, 9);
  fprintf(out, "%s\n", CBaseChart_formatValue(chart, day, "{value|mmm d, yyyy} at {value|hh:nn}"));
  /* end first */

  fputs("== weekday ==\n", out);
  /* sample weekday */
  double t = ZUdori_chartTime(2024, 3, 6, 9, 30, 0); /* a Wednesday */
  fprintf(out, "%s\n", CBaseChart_formatValue(chart, t, "ddd"));  /* "dd", then "d" */
  fprintf(out, "%s\n", CBaseChart_formatValue(chart, t, "w dd")); /* the day's name */
  const char* days[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                         "Thursday", "Friday", "Saturday"};
  CBaseChart_setWeekDayNames(chart, days, 7);
  fprintf(out, "%s\n", CBaseChart_formatValue(chart, t, "w, mmm d"));
  /* end weekday */
  CBaseChart_destroy(chart);
}

int main(void) {
  int failures = drawBars() ? 0 : 1;
  FILE* out = fopen("docs_templates.txt", "w");
  if (!out) return 1;
  writeFormats(out);
  if (fclose(out) != 0) failures = 1;
  return failures;
}
