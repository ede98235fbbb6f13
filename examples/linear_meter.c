/* Linear meters:
 *   linear_meter.png  a horizontal tank gauge from 0 to 100 %: ticks
 *                     rising from the box's lower edge, labels below it,
 *                     a red, amber and green zone named in the free upper
 *                     half and a pointer sliding on the rail above;
 *   thermometer.png   a vertical thermometer from -20 to 50 degrees with
 *                     a lit red bar up to the reading and a blue colour
 *                     scale beside the box marking the frost range. */
#include <stdio.h>

#include "zudori/zudori.h"

#define TRANSPARENT ((int)ZUDORI_TRANSPARENT)

static bool tank(void) {
  CLinearMeter* m = CLinearMeter_create(400, 120, 0xF4F6F8, 0xA0A8B0, 0);
  CBaseMeter* base = LinearMeter2BaseMeter(m);
  CBaseChart* chart = BaseMeter2BaseChart(base);
  CBaseChart_setAntiAlias(chart, true, 1);
  CLinearMeter_setMeter(m, 30, 34, 340, 30, 2, false);
  CBaseMeter_setScale(base, 0, 100, 10, 5, 1);
  CBaseMeter_setLabelFormat(base, "{value}%");
  /* The ticks fill the lower half of the box only, so that the zone names
   * in the upper half stand clear of them. */
  CBaseMeter_setTickLength(base, -14, -9, -5);
  CTextBox* low = CLinearMeter_addZone(m, 0, 20, 0xF08080, "Low");
  CTextBox_setAlignment(low, ZD_TOP);
  CLinearMeter_addZone(m, 20, 40, 0xFFD080, "");
  /* The pointer reads 63, near the middle of this zone: its label keeps to
   * the zone's far end. */
  CTextBox* normal = CLinearMeter_addZone(m, 40, 100, 0x90D890, "Normal");
  CTextBox_setAlignment(normal, ZD_TOP_RIGHT);
  CTextBox_setMargin2(normal, 0, 8, 0, 0);
  CBaseChart_addTitle(chart, "Fuel tank", "bold", 10, 0x303840, TRANSPARENT, TRANSPARENT);
  CBaseMeter_addPointer(base, 63, 0x2050C0, -1);
  const bool ok = CBaseChart_makeChart(chart, "linear_meter.png");
  CBaseChart_destroy(chart);
  return ok;
}

static bool thermometer(void) {
  CLinearMeter* m = CLinearMeter_create(120, 300, 0xFFFFFF, 0xA0A8B0, 0);
  CBaseMeter* base = LinearMeter2BaseMeter(m);
  CBaseChart* chart = BaseMeter2BaseChart(base);
  CBaseChart_setAntiAlias(chart, true, 1);
  CLinearMeter_setMeter(m, 50, 25, 22, 250, 4, false);
  CBaseMeter_setScale(base, -20, 50, 10, 5, 0);
  CBaseMeter_setLabelFormat(base, "{value}°");
  const double frost[] = {-20, 0x2060E0, 0, 0xC0D8FF};
  CBaseMeter_addColorScale(base, frost, 4, 76, 5, ZUDORI_NOT_GIVEN, ZUDORI_NOT_GIVEN, -1);
  /* Bar lighting: brighter towards the viewer's side of the bar. */
  CLinearMeter_addBar(m, -20, 31, 0xE02020, (int)(0x10000000 | (160 << 8) | 100), 6);
  const bool ok = CBaseChart_makeChart(chart, "thermometer.png");
  CBaseChart_destroy(chart);
  return ok;
}

int main(void) {
  bool ok = tank();
  ok = thermometer() && ok;
  if (!ok) fprintf(stderr, "linear_meter: an image could not be written\n");
  return ok ? 0 : 1;
}
