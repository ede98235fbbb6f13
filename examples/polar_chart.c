/* Polar charts:
 *   polar_radar.png     a radar chart of two products scored on six
 *                       labelled spokes: ring bands, a straight spider web,
 *                       two half-transparent areas and a legend;
 *   polar_circular.png  wind measurements on a circular grid whose scale
 *                       starts at 3 o'clock and runs anticlockwise: a line
 *                       with a missing reading (drawn as a dashed gap), its
 *                       symbols and data labels, a smooth spline, an angular
 *                       zone and a mark on the radial axis. Its image map is
 *                       in polar_circular.html;
 *   polar_arrows.png    an arrow field: a vortex whose arrows run round the
 *                       centre, longer further out, on a circular grid. */
#include <stdio.h>

#include "map_page.h"

#define TRANSPARENT ((int)ZUDORI_TRANSPARENT)

static bool radar(void) {
  CPolarChart* polar = CPolarChart_create(460, 420, 0xFFFFFF, 0x909090, 0);
  CBaseChart* chart = PolarChart2BaseChart(polar);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, "Product comparison", "bold", 14, 0x203040, TRANSPARENT,
                      TRANSPARENT);
  CPolarChart_setPlotArea(polar, 230, 225, 140, 0xF4F6FF, 0x606080, 1);
  CPolarChart_setPlotAreaBg(polar, 0xF4F6FF, 0xE2E6F8, true);
  CPolarChart_setGridColor(polar, 0xA0A0C0, 1, 0xA0A0C0, 1);
  static const char* const kSpokes[6] = {"Speed", "Reliability", "Comfort",
                                         "Safety", "Efficiency", "Price"};
  CAngularAxis_setLabels(CPolarChart_angularAxis(polar), kSpokes, 6);
  CAngularAxis_setLabelStyle(CPolarChart_angularAxis(polar), "bold", 9, 0x303050, 0);
  CAxis_setLinearScale(CPolarChart_radialAxis(polar), 0, 10, 2, 0);
  CBaseChart_addLegend(chart, 10, 35, true, "", 9);

  static const double kFirst[6] = {9, 6, 7, 8, 5, 4};
  static const double kSecond[6] = {5, 8, 6, 7, 9, 8};
  CPolarAreaLayer* a = CPolarChart_addAreaLayer(polar, kFirst, 6, (int)0x80E03030u, "Model A");
  CPolarLayer_setBorderColor(PolarAreaLayer2PolarLayer(a), 0xC02020);
  CPolarAreaLayer* b = CPolarChart_addAreaLayer(polar, kSecond, 6, (int)0x803050E0u, "Model B");
  CPolarLayer_setBorderColor(PolarAreaLayer2PolarLayer(b), 0x2040C0);
  const bool ok = CBaseChart_makeChart(chart, "polar_radar.png");
  CBaseChart_destroy(chart);
  return ok;
}

static bool circular(void) {
  CPolarChart* polar = CPolarChart_create(480, 460, 0xFFFFFF, 0x909090, 0);
  CBaseChart* chart = PolarChart2BaseChart(polar);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, "Wind speed by direction", "bold", 14, 0x203040, TRANSPARENT,
                      TRANSPARENT);
  CPolarChart_setPlotArea(polar, 240, 245, 160, 0xFFFFFF, 0x404040, 1);
  CPolarChart_setGridStyle(polar, false, false);
  CPolarChart_setStartAngle(polar, 90, false);
  CAngularAxis* angular = CPolarChart_angularAxis(polar);
  CAngularAxis_setLinearScale(angular, 0, 360, 30, 10);
  CAngularAxis_setLabelStyle(angular, "", 8, 0x404040, 0);
  CAngularAxis_addZone2(angular, 30, 75, 0xFFF0C0, -1);
  CAxis* radial = CPolarChart_radialAxis(polar);
  CAxis_setLinearScale(radial, 0, 20, 5, 0);
  CAxis_addMark(radial, 15, 0xE02020, "gale", "", 8);
  CBaseChart_addLegend(chart, 10, 35, true, "", 9);

  static const double kSpeed[12] = {8, 10, 13, ZUDORI_NO_VALUE, 12, 9, 7, 6, 9, 11, 12, 10};
  static const double kAngles[12] = {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330};
  CPolarLineLayer* line = CPolarChart_addLineLayer(polar, kSpeed, 12, 0x2060C0, "Measured");
  CPolarLayer* lineBase = PolarLineLayer2PolarLayer(line);
  CPolarLayer_setAngles(lineBase, kAngles, 12);
  CPolarLayer_setLineWidth(lineBase, 2);
  CPolarLineLayer_setGapColor(line, CBaseChart_dashLineColor(chart, 0x2060C0, 0x0303), 1);
  CPolarLayer_setDataSymbol(lineBase, 2, 7, 0x2060C0, 0xFFFFFF, 1);
  CPolarLayer_setDataLabelFormat(lineBase, "{value}");
  CPolarLayer_setDataLabelStyle(lineBase, "", 7, 0x2060C0, 0);

  static const double kModel[6] = {9, 12, 10, 7, 10, 11};
  static const double kModelAngles[6] = {15, 75, 135, 195, 255, 315};
  CPolarSplineLineLayer* spline =
      CPolarChart_addSplineLineLayer(polar, kModel, 6, 0x20A040, "Forecast");
  CPolarLayer* splineBase = PolarLineLayer2PolarLayer(PolarSplineLineLayer2PolarLineLayer(spline));
  CPolarLayer_setAngles(splineBase, kModelAngles, 6);
  CPolarLayer_setLineWidth(splineBase, 2);

  const bool ok = writeNamedMapPage(chart, "polar_circular", "wind", "Wind", "Wind",
                                    "#reading", "", "title='{value} m/s at {x} degrees'");
  CBaseChart_destroy(chart);
  return ok;
}

static bool arrows(void) {
  CPolarChart* polar = CPolarChart_create(440, 440, 0xFFFFFF, 0x909090, 0);
  CBaseChart* chart = PolarChart2BaseChart(polar);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, "Vortex", "bold", 14, 0x203040, TRANSPARENT, TRANSPARENT);
  CPolarChart_setPlotArea(polar, 220, 235, 160, 0xF8FAFF, 0x606080, 1);
  CPolarChart_setGridStyle(polar, false, false);
  CPolarChart_setGridColor(polar, 0xC8CCE0, 1, 0xC8CCE0, 1);
  CAngularAxis_setLinearScale(CPolarChart_angularAxis(polar), 0, 360, 30, 0);
  CAngularAxis_setLabelStyle(CPolarChart_angularAxis(polar), "", 8, 0x404060, 0);
  CAxis_setLinearScale(CPolarChart_radialAxis(polar), 0, 10, 2, 0);
  CBaseChart_addLegend(chart, 10, 35, true, "", 9);

  /* Four rings of twelve points; each arrow runs round the centre
   * clockwise (its direction a quarter turn past the point's angle). */
  double radii[48], angles[48], lengths[48], directions[48];
  for (int ring = 0; ring < 4; ++ring) {
    for (int k = 0; k < 12; ++k) {
      const int i = ring * 12 + k;
      radii[i] = 2 + 2 * ring;
      angles[i] = k * 30 + (ring % 2) * 15;
      lengths[i] = 14 + 6 * ring;
      directions[i] = angles[i] + 90;
    }
  }
  CPolarVectorLayer* field = CPolarChart_addVectorLayer(polar, radii, 48, angles, 48, lengths,
                                                        48, directions, 48, 0, 0x2060C0, "Flow");
  CPolarVectorLayer_setArrowAlignment(field, 5);
  CPolarVectorLayer_setArrowHead(field, 9, 9);
  CPolarLayer_setLineWidth(PolarVectorLayer2PolarLayer(field), 2);

  const bool ok = CBaseChart_makeChart(chart, "polar_arrows.png");
  CBaseChart_destroy(chart);
  return ok;
}

int main(void) {
  const bool ok = radar() && circular() && arrows();
  if (!ok) fprintf(stderr, "polar_chart: could not write the charts\n");
  return ok ? 0 : 1;
}
