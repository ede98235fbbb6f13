/* A chart page: a multi-chart with a rounded, shadowed frame, a top title
 * and a bottom note, a table of figures with a header row and a spanning
 * cell, free text at two angles, a rule between the figures and the plot, a
 * bar chart of the same figures as its member, and a legend of keys drawn
 * by the page for the member's bars and target. Writes chart_page.png into
 * the current folder. */
#include <stdio.h>

#include "zudori/zudori.h"
#include "palette.h"

static const double kNorth[2] = {120, 135}, kSouth[2] = {98, 110}, kEast[2] = {143, 151};
static const double kTarget = 125;
static const int kTargetColor = 0x303030;

/* The figures of the table as bars, quarter by quarter, with the target as a
 * mark across the plot. The page's legend names them. */
static CXYChart* makeBars(void) {
  const char* quarters[2] = {"Q1", "Q2"};
  CXYChart* xy = CXYChart_create(390, 160, 0xF4F8FF, ZD_TRANSPARENT, 0);
  CBaseChart_setAntiAlias(XYChart2BaseChart(xy), true, 1);
  CXYChart_setPlotArea(xy, 45, 8, 335, 125, 0xFFFFFF, -1, ZD_TRANSPARENT, 0xDDDDDD,
                       ZD_TRANSPARENT);
  CAxis_setLabels(CXYChart_xAxis(xy), quarters, 2);
  CAxis_setLinearScale(CXYChart_yAxis(xy), 0, 160, 40, 0);
  CBarLayer* bars = CXYChart_addBarLayer2(xy, 3 /* side by side */, 0);
  CLayer_addDataSet(BarLayer2Layer(bars), kNorth, 2, examplePalette[0], "North");
  CLayer_addDataSet(BarLayer2Layer(bars), kSouth, 2, examplePalette[1], "South");
  CLayer_addDataSet(BarLayer2Layer(bars), kEast, 2, examplePalette[2], "East");
  CBarLayer_setBarGap(bars, 0.3, 0.05);
  CMark* target = CAxis_addMark(CXYChart_yAxis(xy), kTarget, kTargetColor, "", "", 8);
  CMark_setLineWidth(target, 2);
  CMark_setDrawOnTop(target, true);
  return xy;
}

int main(void) {
  CMultiChart* multi = CMultiChart_create(560, 380, 0xF4F8FF, 0x6080B0, 0);
  CBaseChart* chart = MultiChart2BaseChart(multi);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_setRoundedFrame(chart, 0xFFFFFF, 16, -1, -1, -1);
  CBaseChart_setDropShadow(chart, 0x999999, 4, 4, 6);

  CTextBox* title = CBaseChart_addTitle(chart, "Regional sales <*font=italic,size=10*>(first half)",
                                        "bold", 15, 0xFFFFFF, 0x30508C, -1);
  CTextBox_setMargin2(title, 8, 8, 6, 6);
  CBaseChart_addTitle2(chart, ZD_BOTTOM_CENTER, "Figures in thousands of units", "", 8, 0x506070,
                       ZD_TRANSPARENT, ZD_TRANSPARENT);

  /* A table: a header row, three regions, a total spanning two columns. */
  CGFMLTable* table = CBaseChart_addTable(chart, 30, 55, ZD_TOP_LEFT, 3, 5);
  const char* header[3] = {"Region", "Q1", "Q2"};
  const char* rows[3][3] = {{"North", "120", "135"}, {"South", "98", "110"}, {"East", "143", "151"}};
  for (int c = 0; c < 3; ++c) {
    CGFMLTable_setText(table, c, 0, header[c]);
    for (int r = 0; r < 3; ++r) CGFMLTable_setText(table, c, r + 1, rows[r][c]);
  }
  CGFMLTable_setCell(table, 1, 4, 2, 1, "<*font=bold*>757 in total");
  CGFMLTable_setText(table, 0, 4, "All");
  CTextBox* headerStyle = CGFMLTable_getRowStyle(table, 0);
  CTextBox_setFontStyle(headerStyle, "bold", 0);
  CBox_setBackground(TextBox2Box(headerStyle), 0xC8D8F0, -1, 0);
  CTextBox* firstColumn = CGFMLTable_getColStyle(table, 0);
  CTextBox_setAlignment(firstColumn, ZD_LEFT);
  CBox_setSize(TextBox2Box(firstColumn), 90, 0);
  CTextBox* tableStyle = CGFMLTable_getStyle(table);
  CTextBox_setMargin2(tableStyle, 6, 6, 3, 3);
  CBox_setBackground(TextBox2Box(tableStyle), 0xFFFFFF, 0x8090A8, 0);

  /* Free text, upright and turned, and a rule between the figures and the
   * plot. */
  CBaseChart_addText(chart, 300, 70, "Best quarter:\n<*size=18,color=C03030*>East, Q2", "", 10,
                     0x203040, ZD_TOP_LEFT, 0, false);
  CTextBox* turned = CBaseChart_addText(chart, 525, 270, "provisional", "italic", 11, 0xA0A0A0,
                                        ZD_CENTER, 90, false);
  CDrawObj_setZOrder(Box2DrawObj(TextBox2Box(turned)), 100);
  CBaseChart_addLine(chart, 30, 168, 530, 168, 0x6080B0, 2);

  CXYChart* bars = makeBars();
  CMultiChart_addChart(multi, 20, 180, XYChart2BaseChart(bars));

  /* The legend: three colour keys and one line key. */
  CLegendBox* legend = CBaseChart_addLegend(chart, 420, 200, true, "", 10);
  CLegendBox_addKey(legend, "North", examplePalette[0], 0, NULL);
  CLegendBox_addKey(legend, "South", examplePalette[1], 0, NULL);
  CLegendBox_addKey(legend, "East", examplePalette[2], 0, NULL);
  CLegendBox_addKey(legend, "Target", kTargetColor, 2, NULL);
  CBox_setBackground(TextBox2Box(LegendBox2TextBox(legend)), 0xFFFFFF, 0x8090A8, 0);

  const bool ok = CBaseChart_makeChart(chart, "chart_page.png");
  if (!ok) fprintf(stderr, "chart_page: writing chart_page.png failed\n");
  /* The member belongs to the caller and goes after the multi-chart. */
  CBaseChart_destroy(chart);
  CBaseChart_destroy(XYChart2BaseChart(bars));
  return ok ? 0 : 1;
}
