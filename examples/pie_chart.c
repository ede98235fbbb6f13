/* Pie charts as a report shows them: one year's energy supply by source.
 *   pie_chart.png       a flat pie of eight sectors with their labels
 *                       around it (name and share), the largest sector
 *                       exploded, a legend and a title;
 *   pie_chart_3d.png    the same data as a 3D donut with bevel shading and
 *                       the labels in two columns beside it, joined to
 *                       their sectors by elbowed lines;
 *   pie_chart_shadow.png  a pie in shadow mode, extruded down and right.
 * Each image comes with an HTML page (same name, .html) holding its image
 * map: one area per sector and one per label, with a tooltip giving its
 * value and a click that shows the source on the page. */
#include <stdio.h>
#include <string.h>

#include "zudori/zudori.h"
#include "map_page.h"
#include "palette.h"


/* The small sources sit between large ones, so that their labels around
 * the pie keep apart. */
static const char* const kSources[8] = {"Gas", "Other", "Coal", "Biomass",
                                        "Nuclear", "Solar", "Wind", "Hydro"};
static const double kShares[8] = {30, 2, 22, 4, 15, 6, 12, 9};

static bool writePage(const char* stem, const char* title, CBaseChart* chart) {
  return writeMapPage(chart, stem, title, "#source", "source={label}",
                      "title='{label}: {value} TWh ({percent|1}%)'");
}

static CPieChart* newChart(const char* title) {
  CPieChart* pie = CPieChart_create(640, 420, 0xFFFFFF, 0x909090, 0);
  useExamplePalette(PieChart2BaseChart(pie));
  CBaseChart_setAntiAlias(PieChart2BaseChart(pie), true, 1);
  CBaseChart_addTitle(PieChart2BaseChart(pie), title, "bold", 14, 0x203040, ZD_TRANSPARENT,
                      ZD_TRANSPARENT);
  CPieChart_setData(pie, kShares, 8, kSources, 8);
  return pie;
}

int main(void) {
  bool ok = true;

  /* Flat, labels around the pie, gas pulled out. */
  CPieChart* flat = newChart("Energy supply by source");
  CPieChart_setPieSize(flat, 270, 225, 130);
  CPieChart_setStartAngle(flat, 30, true);
  CPieChart_setExplode(flat, 0, 18);
  CPieChart_setLabelStyle(flat, "", 9, 0x303030);
  CPieChart_setSectorStyle(flat, 0, 0xFFFFFF, 1);
  CLegendBox* legend = CBaseChart_addLegend(PieChart2BaseChart(flat), 520, 70, true, "", 9);
  CBox_setBackground(TextBox2Box(LegendBox2TextBox(legend)), ZD_TRANSPARENT, ZD_TRANSPARENT, 0);
  ok = writePage("pie_chart", "Energy supply by source", PieChart2BaseChart(flat)) && ok;
  CBaseChart_destroy(PieChart2BaseChart(flat));

  /* 3D donut, bevel shading, labels in side columns. */
  CPieChart* donut = newChart("Energy supply by source (3D)");
  CPieChart_setDonutSize(donut, 320, 230, 140, 60);
  CPieChart_set3D(donut, 25, 55, false);
  CPieChart_setSectorStyle(donut, 4, -1, -1);
  CPieChart_setLabelLayout(donut, 0, 40, 40, 410);
  CPieChart_setLabelFormat(donut, "{label} {percent|0}%");
  /* White label boxes edged in their sector's colour: dark text stays
   * readable beside the dark sectors too. */
  CTextBox* labels = CPieChart_setLabelStyle(donut, "", 9, 0x202020);
  CBox_setBackground(TextBox2Box(labels), 0xFFFFFF, ZD_SAME_AS_MAIN_COLOR, 0);
  CPieChart_setExplode(donut, 6, 12);
  ok = writePage("pie_chart_3d", "Energy supply by source (3D)", PieChart2BaseChart(donut)) &&
       ok;
  CBaseChart_destroy(PieChart2BaseChart(donut));

  /* Shadow mode: round, extruded towards 135 degrees (down and right). */
  CPieChart* shadow = newChart("Energy supply by source (shadow)");
  CPieChart_setPieSize(shadow, 300, 220, 130);
  CPieChart_set3D(shadow, 18, 135, true);
  CPieChart_setSectorStyle(shadow, 6, -1, -1);
  CPieChart_setLabelPos(shadow, 20, 0x808080);
  CPieChart_setLabelFormat(shadow, "{label}\n{value} TWh");
  ok = writePage("pie_chart_shadow", "Energy supply by source (shadow)",
                 PieChart2BaseChart(shadow)) && ok;
  CBaseChart_destroy(PieChart2BaseChart(shadow));

  if (!ok) fprintf(stderr, "pie_chart: writing an image or its page failed\n");
  return ok ? 0 : 1;
}
