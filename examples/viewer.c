/* The page a web server writes for an interactive chart: the hidden state
 * and callback fields, the chart as a data URL with its image map, and the
 * chart model for the page's script. The browser's state comes back through
 * ":state"; here a made-up one (with a hostile record, which is dropped)
 * stands in for it. Writes viewer.html. */
#include <stdio.h>

#include "zudori/zudori.h"

int main(void) {
  const double sales[6] = {12, 19, 15, 24, 22, 30};
  const char* months[6] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
  CXYChart* xy = CXYChart_create(480, 300, 0xFFFFFF, 0x909090, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, "Sales", "bold", 12, 0x203040, ZD_TRANSPARENT, ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 50, 40, 400, 210, 0xFFFFFF, -1, ZD_TRANSPARENT, 0xDDDDDD, ZD_TRANSPARENT);
  CAxis_setLabels(CXYChart_xAxis(xy), months, 6);
  CXYChart_addLineLayer(xy, sales, 6, 0x2060C0, "Sales", 0);

  CWebChartViewer* viewer = CWebChartViewer_create();
  CWebChartViewer_setAttrText(viewer, ":id", "sales");
  /* As a browser might send it: a viewport, a user setting, and an attempt
   * to set a server setting. */
  CWebChartViewer_setAttrText(viewer, ":state", "4*0\x1E" "6*1\x1E" "24**mode**zoom\x1F:url**javascript:alert(1)");
  CWebChartViewer_setChart(viewer, chart, 0);
  CWebChartViewer_setAttrText(viewer, ":map", CBaseChart_getHTMLImageMap(chart, "", "", "title='{value}'", 0, 0));
  CWebChartViewer_setAttrText(viewer, ":model", "{\"series\":[\"Sales\"]}");

  FILE* out = fopen("viewer.html", "w");
  if (!out) return 1;
  fprintf(out, "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Sales</title></head>\n"
               "<body>\n%s\n</body></html>\n",
          CWebChartViewer_renderHTML(viewer, "/sales", "year=2021", "alt='Sales by month'"));
  const bool ok = fclose(out) == 0;
  CWebChartViewer_destroy(viewer);
  CBaseChart_destroy(chart);
  return ok ? 0 : 1;
}
