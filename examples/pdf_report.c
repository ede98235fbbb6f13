/* PDF output: writes, into the current folder, line_chart.pdf (the line
 * chart of orders_chart.h as a one-page PDF), its PNG beside it as
 * line_chart_pdf.png for comparison, and report.pdf, a three-page document
 * holding the line chart, a scatter chart and the primitive sheet of
 * primitive_sheet.h. */
#include <stdio.h>

#include "orders_chart.h"
#include "primitive_sheet.h"

#define TRANSPARENT ((int)ZUDORI_TRANSPARENT)
#define POINTS 40

static double uniform(unsigned* state) {
  *state = *state * 1103515245u + 12345u;
  return (double)((*state >> 8) & 0xFFFF) / 65536.0;
}

static CBaseChart* makeScatterChart(void) {
  static double xs[POINTS], ys[POINTS];
  unsigned state = 7u;
  for (int i = 0; i < POINTS; ++i) {
    const double dx = (uniform(&state) + uniform(&state) - 1.0) * 14;
    xs[i] = 165 + dx;
    ys[i] = 62 + 0.6 * dx + (uniform(&state) + uniform(&state) - 1.0) * 7;
  }
  CXYChart* xy = CXYChart_create(520, 420, 0xF8F8F8, 0x909090, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, "Height and weight", "bold", 14, 0x203040, TRANSPARENT, TRANSPARENT);
  CXYChart_setPlotArea(xy, 65, 45, 420, 310, 0xFFFFFF, -1, 0xA0A0A0, 0xE0E0E0, 0xE0E0E0);
  CAxis_setTitle(CXYChart_xAxis(xy), "Height (cm)", "", 10, 0x404040);
  CAxis_setTitle(CXYChart_yAxis(xy), "Weight (kg)", "", 10, 0x404040);
  CAxis_setAutoScale(CXYChart_yAxis(xy), 0.05, 0.05, 0);
  /* Half transparent fills: overlapping points stay visible in PDF too. */
  CXYChart_addScatterLayer(xy, xs, POINTS, ys, POINTS, "Group A", 7, 9, 0x602060C0, 0x2060C0);
  return chart;
}

int main(void) {
  CBaseChart* line = makeOrdersChart();
  bool ok = CBaseChart_makeChart(line, "line_chart.pdf");
  ok = CBaseChart_makeChart(line, "line_chart_pdf.png") && ok;

  /* Pages are replayed when they are added: each chart may go afterwards. */
  CMultiPagePDF* report = CMultiPagePDF_create();
  CMultiPagePDF_addPage(report, CBaseChart_makeChart3(line));
  CBaseChart_destroy(line);

  CBaseChart* scatter = makeScatterChart();
  CMultiPagePDF_addPage(report, CBaseChart_makeChart3(scatter));
  CBaseChart_destroy(scatter);

  CDrawArea* area = CDrawArea_create();
  if (area == NULL) return 1;
  drawPrimitiveSheet(area);
  CMultiPagePDF_addPage(report, area);
  CDrawArea_destroy(area);

  ok = CMultiPagePDF_outPDF(report, "report.pdf") && ok;
  CMultiPagePDF_destroy(report);
  if (!ok) fprintf(stderr, "pdf_report: writing a PDF file failed\n");
  return ok ? 0 : 1;
}
