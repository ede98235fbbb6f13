/* Pyramid, cone and funnel charts: a sales pipeline and a market's tiers.
 *   pyramid_chart.png   the default edge-on pyramid of five layers, each
 *                       with its share on its face, its name on the right
 *                       joined to the solid, and a legend; its image map
 *                       (one polygon per layer and one area per name) in
 *                       pyramid_chart.html;
 *   pyramid_3d.png      a four-sided pyramid seen from elevation 20 and
 *                       rotation 30, lit, with gaps between its layers and
 *                       white borders;
 *   pyramid_cone.png    a cone with names on both sides;
 *   pyramid_funnel.png  a funnel whose tube starts inside the second layer,
 *                       which is drawn in two parts; its image map in
 *                       pyramid_funnel.html. */
#include <math.h>
#include <stdio.h>

#include "zudori/zudori.h"
#include "map_page.h"
#include "palette.h"

static const char* const kStages[5] = {"Leads", "Contacted", "Proposals", "Negotiation",
                                       "Won"};
static const double kCounts[5] = {40, 25, 18, 10, 7};

static bool writePage(const char* stem, CBaseChart* chart) {
  return writeMapPage(chart, stem, stem, "#stage", "",
                      "title='{label}: {value}'");
}

/* The label colour that stands out more on a fill: near-black or white,
 * whichever has the higher contrast ratio against the fill's luminance. */
static int labelColorOn(int fill) {
  double lum = 0;
  const double weights[3] = {0.2126, 0.7152, 0.0722};
  for (int i = 0; i < 3; ++i) {
    const double c = ((fill >> (16 - 8 * i)) & 0xFF) / 255.0;
    lum += weights[i] * (c <= 0.04045 ? c / 12.92 : pow((c + 0.055) / 1.055, 2.4));
  }
  const double dark = 0.0144; /* the luminance of 0x202020 */
  return (lum + 0.05) / (dark + 0.05) > 1.05 / (lum + 0.05) ? 0x202020 : 0xFFFFFF;
}

/* Each layer's face label in the colour that reads best on that layer. */
static void colorCenterLabels(CPyramidChart* c) {
  for (int i = 0; i < 5; ++i)
    CPyramidLayer_setCenterLabel(
        CPyramidChart_getLayer(c, i), "{skip}", "{skip}", -1,
        labelColorOn(CBaseChart_getColor(PyramidChart2BaseChart(c), ZD_DATA_COLOR + i)));
}

static CPyramidChart* newChart(const char* title, int width) {
  CPyramidChart* c = CPyramidChart_create(width, 420, 0xFFFFFF, 0x909090, 0);
  useExamplePalette(PyramidChart2BaseChart(c));
  CBaseChart_setAntiAlias(PyramidChart2BaseChart(c), true, 1);
  CBaseChart_addTitle(PyramidChart2BaseChart(c), title, "bold", 13, 0x203040,
                      (int)ZUDORI_TRANSPARENT, (int)ZUDORI_TRANSPARENT);
  CPyramidChart_setData(c, kCounts, 5, kStages, 5);
  return c;
}

int main(void) {
  bool ok = true;

  CPyramidChart* flat = newChart("Sales pipeline", 600);
  CPyramidChart_setPyramidSize(flat, 200, 220, 150, 320);
  CPyramidChart_setCenterLabel(flat, "{percent|0}%", "bold", 10, 0xFFFFFF);
  CPyramidChart_setRightLabel(flat, "{label}", "", 10, 0x303030);
  colorCenterLabels(flat);
  /* The apex layer is too narrow for its share: it goes beside its name. */
  CPyramidLayer* apex = CPyramidChart_getLayer(flat, 4);
  CPyramidLayer_setCenterLabel(apex, "{skip}", "{skip}", -1, (int)ZUDORI_TRANSPARENT);
  CPyramidLayer_setRightLabel(apex, "{label} ({percent|0}%)", "{skip}", -1, -1);
  CBaseChart_addLegend(PyramidChart2BaseChart(flat), 470, 60, true, "", 9);
  ok = writePage("pyramid_chart", PyramidChart2BaseChart(flat)) && ok;
  CBaseChart_destroy(PyramidChart2BaseChart(flat));

  CPyramidChart* lit = newChart("Sales pipeline in 3D", 560);
  CPyramidChart_setPyramidSize(lit, 220, 220, 120, 280);
  CPyramidChart_setViewAngle(lit, 20, 30, 0);
  CPyramidChart_setLighting(lit, -1, -1, -1, -1);
  CPyramidChart_setLayerGap(lit, 0.02);
  CPyramidChart_setLayerBorder(lit, 0xFFFFFF, 1);
  CPyramidChart_setRightLabel(lit, "{label} ({value})", "", 9, 0x303030);
  ok = CBaseChart_makeChart(PyramidChart2BaseChart(lit), "pyramid_3d.png") && ok;
  CBaseChart_destroy(PyramidChart2BaseChart(lit));

  CPyramidChart* cone = newChart("Pipeline as a cone", 600);
  CPyramidChart_setConeSize(cone, 300, 230, 130, 300);
  CPyramidChart_setViewAngle(cone, 15, ZUDORI_NO_VALUE, ZUDORI_NO_VALUE);
  CPyramidChart_setLeftLabel(cone, "{percent|1}%", "", 9, 0x303030);
  CPyramidChart_setRightLabel(cone, "{label}", "", 9, 0x303030);
  CPyramidChart_setJoinLine(cone, 0x808080, 1);
  ok = CBaseChart_makeChart(PyramidChart2BaseChart(cone), "pyramid_cone.png") && ok;
  CBaseChart_destroy(PyramidChart2BaseChart(cone));

  CPyramidChart* funnel = newChart("Pipeline as a funnel", 560);
  CPyramidChart_setFunnelSize(funnel, 220, 220, 140, 320, 0.25, 0.45);
  CPyramidChart_setViewAngle(funnel, 10, ZUDORI_NO_VALUE, ZUDORI_NO_VALUE);
  CPyramidChart_setCenterLabel(funnel, "{value}", "bold", 9, 0xFFFFFF);
  CPyramidChart_setRightLabel(funnel, "{label}", "", 9, 0x303030);
  colorCenterLabels(funnel);
  ok = writePage("pyramid_funnel", PyramidChart2BaseChart(funnel)) && ok;
  CBaseChart_destroy(PyramidChart2BaseChart(funnel));

  if (!ok) fprintf(stderr, "pyramid_chart: an image could not be written\n");
  return ok ? 0 : 1;
}
