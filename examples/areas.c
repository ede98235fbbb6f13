/* Area layers: a stacked area of three product lines with their values
 * inside the bands, the same data as percentages, and a 3D overlay of two
 * series with a missing month, one bridged and one left open, dipping below
 * the baseline. Writes areas.png. */
#include <stdio.h>

#include "zudori/zudori.h"

static CXYChart* newChart(int width, const char* title) {
  CXYChart* xy = CXYChart_create(width, 300, 0xFFFFFF, ZD_TRANSPARENT, 0);
  CBaseChart_setAntiAlias(XYChart2BaseChart(xy), true, 1);
  CBaseChart_addTitle(XYChart2BaseChart(xy), title, "bold", 11, 0x203040, ZD_TRANSPARENT,
                      ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 50, 40, width - 80, 220, 0xFFFFFF, 0xF6F8FC, ZD_TRANSPARENT,
                       0xDDDDDD, ZD_TRANSPARENT);
  return xy;
}

/* The three product lines as data sets of a layer. */
static void addProducts(CLayer* layer, const double* a, const double* b, const double* c) {
  CLayer_addDataSet(layer, a, 8, 0x4070C0, "Boards");
  CLayer_addDataSet(layer, b, 8, 0x60A060, "Cables");
  CLayer_addDataSet(layer, c, 8, 0xE0A040, "Tools");
}

int main(void) {
  const char* quarters[8] = {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8"};
  const double a[8] = {20, 24, 28, 26, 30, 34, 33, 38};
  const double b[8] = {12, 14, 11, 16, 18, 17, 21, 24};
  const double c[8] = {6, 9, 12, 14, 13, 17, 19, 22};

  CXYChart* stacked = newChart(350, "Stacked");
  CAxis_setLabels(CXYChart_xAxis(stacked), quarters, 8);
  CAreaLayer* s = CXYChart_addAreaLayer2(stacked, 1, 0);
  CLayer* sl = AreaLayer2Layer(s);
  addProducts(sl, a, b, c);
  CLayer_setDataLabelFormat(sl, "{value}");
  /* Each value in the middle of its band, those of the first and last
   * quarter kept a few pixels inside the plot's edges. A label at the left
   * edge reaches to the right, where the bands have risen: every label is
   * lifted by two pixels, which keeps the 6 of the thin first band clear of
   * the band's lower line. */
  CTextBox* labels = CLayer_setDataLabelStyle(sl, "", 8, ZD_TEXT_COLOR, 0);
  CTextBox_setAlignment(labels, ZD_CENTER);
  CTextBox_setMargin2(labels, 4, 4, -1, -1);
  CBox_setPos(TextBox2Box(labels), 0, -2);
  CAreaLayer_setMinLabelSize(s, 12);

  CXYChart* percent = newChart(350, "Percentage");
  CAxis_setLabels(CXYChart_xAxis(percent), quarters, 8);
  CAreaLayer* p = CXYChart_addAreaLayer2(percent, 4, 0);
  CLayer* pl = AreaLayer2Layer(p);
  addProducts(pl, a, b, c);

  const double first[8] = {12, 18, ZUDORI_NO_VALUE, 10, -6, -12, 4, 14};
  const double second[8] = {6, 9, 11, ZUDORI_NO_VALUE, 8, 5, 9, 7};
  CXYChart* depth = newChart(700, "3D overlay with gaps");
  CAxis_setLabels(CXYChart_xAxis(depth), quarters, 8);
  CAreaLayer* o = CXYChart_addAreaLayer2(depth, 0, 24);
  CLayer* ol = AreaLayer2Layer(o);
  CLayer_addDataSet(ol, first, 8, 0xC04040, "Margin");
  CLayer_addDataSet(ol, second, 8, 0x40A0C0, "Reserve");
  CLegendBox* legend = CBaseChart_addLegend(XYChart2BaseChart(depth), 60, 42, false, "", 9);
  CBox_setBackground(TextBox2Box(LegendBox2TextBox(legend)), 0x40FFFFFF, ZD_TRANSPARENT, 0);

  CMultiChart* page = CMultiChart_create(700, 600, 0xFFFFFF, 0x909090, 0);
  CMultiChart_addChart(page, 0, 0, XYChart2BaseChart(stacked));
  CMultiChart_addChart(page, 350, 0, XYChart2BaseChart(percent));
  CMultiChart_addChart(page, 0, 300, XYChart2BaseChart(depth));
  const bool ok = CBaseChart_makeChart(MultiChart2BaseChart(page), "areas.png");
  if (!ok) fprintf(stderr, "areas: writing areas.png failed\n");
  CBaseChart_destroy(MultiChart2BaseChart(page));
  CBaseChart_destroy(XYChart2BaseChart(stacked));
  CBaseChart_destroy(XYChart2BaseChart(percent));
  CBaseChart_destroy(XYChart2BaseChart(depth));
  return ok ? 0 : 1;
}
