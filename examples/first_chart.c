/* The first chart: a line chart with a title, written to first_chart.png in
 * the current folder (or to the file named by the first argument). */
#include "zudori/zudori.h"

int main(int argc, char** argv) {
  const double sales[] = {12, 18, 15, 24, 29, 26, 34};
  const char* days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

  CXYChart* xy = CXYChart_create(480, 300, 0xFFFFFF, ZD_TRANSPARENT, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  /* Grey anti-aliased text looks the same on any screen and in print; the
   * default subpixel text suits only a screen like the one it was made on. */
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, "Sales this week", "bold", 14, 0x203040, ZD_TRANSPARENT, ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 50, 40, 400, 220, 0xFFFFFF, -1, 0xA0A0A0, 0xE0E0E0, ZD_TRANSPARENT);
  CAxis_setLabels(CXYChart_xAxis(xy), days, 7);
  CLineLayer* line = CXYChart_addLineLayer(xy, sales, 7, 0x2060C0, "Sales", 0);
  CLayer_setLineWidth(LineLayer2Layer(line), 2);

  const bool ok = CBaseChart_makeChart(chart, argc > 1 ? argv[1] : "first_chart.png");
  CBaseChart_destroy(chart);
  return ok ? 0 : 1;
}
