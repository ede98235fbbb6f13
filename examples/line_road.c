/* The shortest road from data to an image: an XY chart, its plot area, one
 * line layer, the PNG bytes handed back in memory and written to a file by
 * the caller. Writes line_road.png into the current folder, or the file
 * named by the first argument. */
#include <stdio.h>

#include "zudori/zudori.h"

int main(int argc, char** argv) {
  const char* fileName = argc > 1 ? argv[1] : "line_road.png";
  const double data[] = {30, 28, 40, 55, 75, 68, 54, 60, 50, 62, 75, 65, 75, 91, 60, 55};
  const char* const weeks[] = {"1", "2", "3", "4", "5", "6", "7", "8",
                               "9", "10", "11", "12", "13", "14", "15", "16"};
  const int count = (int)(sizeof data / sizeof data[0]);

  CXYChart* xy = CXYChart_create(400, 260, 0xFFFFFF, ZD_TRANSPARENT, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_setAntiAlias(chart, true, 1);
  CXYChart_setPlotArea(xy, 45, 20, 330, 190, 0xF4F4F4, -1, 0xA0A0A0, 0xD8D8D8, 0xD8D8D8);
  /* The chart copies the values: the array may go as soon as the call returns. */
  CXYChart_addLineLayer(xy, data, count, 0x2060C0, "Visitors", 0);
  CAxis_setLabels(CXYChart_xAxis(xy), weeks, count);
  CAxis_setTitle(CXYChart_xAxis(xy), "Week", "", 9, 0x404040);

  /* The bytes stay the chart's until its next output to memory or its end. */
  const char* png = NULL;
  int length = 0;
  bool ok = CBaseChart_makeChart2(chart, ZD_PNG, &png, &length);
  if (ok) {
    FILE* out = fopen(fileName, "wb");
    ok = out && fwrite(png, 1, (size_t)length, out) == (size_t)length;
    if (out && fclose(out) != 0) ok = false;
  }
  if (!ok) fprintf(stderr, "line_road: writing %s failed\n", fileName);
  CBaseChart_destroy(chart);
  return ok ? 0 : 1;
}
