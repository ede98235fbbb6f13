/* Two charts on one canvas: each member is a chart of its own (here
 * multi-charts without members, so each shows only its frame, title, text
 * and legend), placed side by side in a multi-chart with a title of its
 * own. Writes multi_chart.png. */
#include <stdio.h>

#include "zudori/zudori.h"

static CMultiChart* member(const char* name, int background, int keyColor) {
  CMultiChart* multi = CMultiChart_create(300, 220, background, 0x506070, 0);
  CBaseChart* chart = MultiChart2BaseChart(multi);
  CBaseChart_setRoundedFrame(chart, 0xFFFFFF, 12, -1, -1, -1);
  CBaseChart_addTitle(chart, name, "bold", 12, 0x203040, ZD_TRANSPARENT, ZD_TRANSPARENT);
  CBaseChart_addText(chart, 150, 110, "<*size=28*>42<*br*><*size=9*>units this week", "", 10,
                     keyColor, ZD_CENTER, 0, false);
  CLegendBox* legend = CBaseChart_addLegend(chart, 150, 205, false, "", 9);
  CTextBox_setAlignment(LegendBox2TextBox(legend), ZD_BOTTOM_CENTER);
  CLegendBox_addKey(legend, "this week", keyColor, 0, NULL);
  CLegendBox_addKey(legend, "last week", 0xA0A0A0, 0, NULL);
  return multi;
}

int main(void) {
  CMultiChart* left = member("Plant A", 0xFFF6E8, 0xD06020);
  CMultiChart* right = member("Plant B", 0xEAF4FF, 0x2060C0);
  CMultiChart* page = CMultiChart_create(620, 260, 0xFFFFFF, 0x000000, 0);
  CBaseChart* chart = MultiChart2BaseChart(page);
  CBaseChart_addTitle(chart, "Output by plant", "bold", 13, 0xFFFFFF, 0x304060, -1);
  CMultiChart_addChart(page, 5, 34, MultiChart2BaseChart(left));
  CMultiChart_addChart(page, 315, 34, MultiChart2BaseChart(right));

  const bool ok = CBaseChart_makeChart(chart, "multi_chart.png");
  if (!ok) fprintf(stderr, "multi_chart: writing multi_chart.png failed\n");
  /* The members belong to the caller and go after the multi-chart. */
  CBaseChart_destroy(chart);
  CBaseChart_destroy(MultiChart2BaseChart(left));
  CBaseChart_destroy(MultiChart2BaseChart(right));
  return ok ? 0 : 1;
}
