/* Dials as a dashboard shows them:
 *   gauge.png    a 270-degree speedometer from 0 to 200 km/h: a steel rim
 *                (rings lit by relative gradients), a dark scale
 *                background, major, minor and micro ticks with labels, a
 *                green, amber and red zone, a colour scale under the
 *                ticks, a needle and a thin trip needle, the second-style
 *                cap and a glare over the upper half;
 *   compass.png  a full-circle compass whose scale labels are the eight
 *                points of the compass, with a two-coloured needle. */
#include <stdio.h>

#include "zudori/zudori.h"

#define TRANSPARENT ((int)ZUDORI_TRANSPARENT)

static bool speedometer(void) {
  CAngularMeter* m = CAngularMeter_create(300, 300, 0xE8ECF0, TRANSPARENT, 0);
  CBaseMeter* base = AngularMeter2BaseMeter(m);
  CBaseChart* chart = BaseMeter2BaseChart(base);
  CBaseChart_setAntiAlias(chart, true, 1);
  CAngularMeter_setMeter(m, 150, 150, 112, -135, 135);

  const double rim[] = {0, 0xF8F8F8, 0.7, 0x9098A0, 1, 0x505860};
  const double face[] = {0, 0x2A3440, 1, 0x0C1014};
  CAngularMeter_addRing(m, 136, 146, CAngularMeter_relativeLinearGradient(m, rim, 6, 315, 146), -1);
  CAngularMeter_addRing(m, 0, 136, CAngularMeter_relativeRadialGradient(m, face, 4, 136), -1);
  CAngularMeter_addScaleBackground(m, 124, 0x182028, 0, TRANSPARENT, ZUDORI_NOT_GIVEN,
                                   ZUDORI_NO_VALUE, ZUDORI_NO_VALUE);

  CBaseMeter_setScale(base, 0, 200, 20, 10, 2);
  CBaseMeter_setTickLength(base, -14, -9, -5);
  CBaseMeter_setLineWidth(base, 0, 3, 2, 1);
  CBaseMeter_setMeterColors(base, TRANSPARENT, 0xE0E8F0, 0xE0E8F0);
  CBaseMeter_setLabelStyle(base, "bold", 11, 0xE0E8F0, 0);

  CAngularMeter_addZone(m, 0, 120, 112, 104, 0x3CB371, -1);
  CAngularMeter_addZone(m, 120, 160, 112, 104, 0xFFB020, -1);
  CAngularMeter_addZone(m, 160, 200, 112, 104, 0xE03030, -1);
  const double scale[] = {0, 0x3CB371, 120, 0xFFB020, 200, 0xE03030};
  CBaseMeter_addColorScale(base, scale, 6, 80, 6, 80, 6, TRANSPARENT);

  CBaseChart_addText(chart, 150, 205, "km/h", "bold", 10, 0xB0B8C0, 5, 0, false);
  CMeterPointer* trip = CAngularMeter_addPointer2(m, 142, 0x80C0FF, -1, 7, 0, 0.8, 0.6);
  (void)trip;
  CAngularMeter_addPointer2(m, 87, 0xFF3020, -1, 3, ZUDORI_NO_VALUE, ZUDORI_NO_VALUE, 1);
  CAngularMeter_setCap2(m, 0x606870, 0x202830, 0xA0A8B0, ZUDORI_NO_VALUE, ZUDORI_NO_VALUE,
                        ZUDORI_NO_VALUE, ZUDORI_NO_VALUE);
  CAngularMeter_addGlare(m, 134, 150, 0, ZUDORI_NO_VALUE, 0.16);

  const bool ok = CBaseChart_makeChart(chart, "gauge.png");
  CBaseChart_destroy(chart);
  return ok;
}

static bool compass(void) {
  CAngularMeter* m = CAngularMeter_create(260, 260, 0xFFFFFF, TRANSPARENT, 0);
  CBaseMeter* base = AngularMeter2BaseMeter(m);
  CBaseChart* chart = BaseMeter2BaseChart(base);
  CBaseChart_setAntiAlias(chart, true, 1);
  CAngularMeter_setMeter(m, 130, 130, 100, 0, 360);
  CAngularMeter_addRing(m, 104, 112, 0x4060A0, -1);
  CAngularMeter_addRing(m, 0, 104, 0xF4F0E4, -1);

  static const char* const points[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  CBaseMeter_setScale2(base, 0, 360, points, 8);
  CBaseMeter_setTickLength(base, -12, ZUDORI_NOT_GIVEN, ZUDORI_NOT_GIVEN);
  CBaseMeter_setLineWidth(base, 2, 2, 1, 1);
  CBaseMeter_setMeterColors(base, 0x203050, 0x203050, 0x203050);
  /* Minor ticks every 15 degrees between the points. */
  for (int d = 15; d < 360; d += 45) {
    CBaseMeter_addLabel(base, d, "-");
    CBaseMeter_addLabel(base, d + 15, "-");
  }

  const int north[] = {-60, 0, 60, 0, 0, 1000};
  const int south[] = {-60, 0, 0, -1000, 60, 0};
  CMeterPointer* n = CBaseMeter_addPointer(base, 30, 0xD02020, 0x801010);
  CMeterPointer_setShape2(n, north, 6, 0.75, ZUDORI_NO_VALUE);
  CMeterPointer* s = CBaseMeter_addPointer(base, 30, 0x3050A0, 0x182850);
  CMeterPointer_setShape2(s, south, 6, 0.75, ZUDORI_NO_VALUE);
  CAngularMeter_setCap(m, 6, 0xC0C0C0, 0x404040);

  const bool ok = CBaseChart_makeChart(chart, "compass.png");
  CBaseChart_destroy(chart);
  return ok;
}

int main(void) {
  bool ok = speedometer();
  ok = compass() && ok;
  if (!ok) fprintf(stderr, "gauge: an image could not be written\n");
  return ok ? 0 : 1;
}
