// Meters through the shared library as a caller uses them: the casts, the
// factories, the scale forms with their limits first, ticks and labels out,
// pointers as draw objects, and meters rendered and probed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "zudori/zudori.h"

namespace {

// Meters are built through their own handles, set up through the base meter handle, and drawn,
// probed and destroyed through the base chart handle; the three name one object, so a single
// destroy call ends each test. Numeric checks read ticks, labels and coordinates straight from the
// meter. Drawing checks finish the whole setup first, then compare single pixels whose places
// follow from the geometry given. The last test goes through an encoded image and reads its pixels
// from a separate surface.
constexpr int kNone = static_cast<int>(0xFF000000u);

// Masks off the top byte so that the result compares with a plain RGB value. The drawing area
// comes from the chart and is not destroyed here.
uint32_t rgbAt(CBaseChart* chart, int x, int y) {
  return static_cast<uint32_t>(CDrawArea_getPixel(CBaseChart_makeChart3(chart), x, y)) & 0xFFFFFFu;
}

TEST(MeterApi, CastsKeepNullAndReachTheChart) {
  EXPECT_EQ(AngularMeter2BaseMeter(nullptr), nullptr);
  EXPECT_EQ(LinearMeter2BaseMeter(nullptr), nullptr);
  EXPECT_EQ(BaseMeter2BaseChart(nullptr), nullptr);
  EXPECT_EQ(MeterPointer2DrawObj(nullptr), nullptr);
  CAngularMeter* m = CAngularMeter_create(220, 160, 0xFFFFFF, kNone, 0);
  CBaseChart* chart = BaseMeter2BaseChart(AngularMeter2BaseMeter(m));
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(CBaseChart_getWidth(chart), 220);
  EXPECT_EQ(CBaseChart_getHeight(chart), 160);
  CMeterPointer* p = CBaseMeter_addPointer(AngularMeter2BaseMeter(m), 10, 0xFF0000, -1);
  // The cast must keep the address, not just give a usable handle.
  EXPECT_EQ(static_cast<void*>(MeterPointer2DrawObj(p)), static_cast<void*>(p));
  CDrawObj_setZOrder(MeterPointer2DrawObj(p), 100);
  CBaseChart_destroy(chart);
}

TEST(MeterApi, ScalesTicksAndLabels) {
  CLinearMeter* m = CLinearMeter_create(300, 80, 0xFFFFFF, kNone, 0);
  CBaseMeter* base = LinearMeter2BaseMeter(m);
  const char* labels[] = {"A", "B", "C"};
  // Three labels over 0 to 10 are spread evenly, (10 - 0) / (3 - 1) = 5 apart, so the ticks are 0,
  // 5 and 10 and the last label sits at 10.
  CBaseMeter_setScale2(base, 0, 10, labels, 3);
  const double* ticks = nullptr;
  int count = 0;
  CBaseMeter_getTicks(base, &ticks, &count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(ticks[1], 5);
  EXPECT_STREQ(CBaseMeter_getLabel(base, 10), "C");
  const double* again = nullptr;
  int count2 = 0;
  CBaseMeter_getTicks(base, &again, &count2);
  EXPECT_EQ(count2, count);
  // The first array is read again after the second call, so asking twice must leave the earlier
  // result readable and equal.
  EXPECT_EQ(std::vector<double>(again, again + count2), std::vector<double>(ticks, ticks + count));

  // Five entries over 0 to 100 fall 25 apart. The two extreme values are markers, not numbers to
  // format: the one at 25 gives the label "-", and the one at 75 gives no label.
  const double values[] = {0, -1.7e308, 50, 1.7e308, 100};
  CBaseMeter_setScale3(base, 0, 100, values, 5, "{value}");
  EXPECT_STREQ(CBaseMeter_getLabel(base, 25), "-");
  EXPECT_STREQ(CBaseMeter_getLabel(base, 100), "100");
  EXPECT_EQ(CBaseMeter_getLabel(base, 75), nullptr);
  CBaseMeter_setScale(base, 0, 100, 10, 5, 1);
  CBaseMeter_getTicks(base, &ticks, &count);
  // The finest step is 1, so both ends included there are 100 / 1 + 1 = 101 ticks.
  EXPECT_EQ(count, 101);
  // An empty text takes away the label that the scale had put at 50.
  CBaseMeter_addLabel(base, 50, "");
  EXPECT_EQ(CBaseMeter_getLabel(base, 50), nullptr);
  CLinearMeter_setMeter(m, 20, 30, 200, 40, 2, false);
  EXPECT_EQ(CLinearMeter_getMeterLeftX(m), 20);
  EXPECT_EQ(CLinearMeter_getMeterTopY(m), 30);
  EXPECT_EQ(CLinearMeter_getMeterWidth(m), 200);
  EXPECT_EQ(CLinearMeter_getMeterHeight(m), 40);
  // Value 50 is halfway along 0 to 100, so the coordinate is 20 + 200 / 2 = 120.
  EXPECT_EQ(CBaseMeter_getCoor(base, 50), 120);
  CBaseChart_destroy(BaseMeter2BaseChart(base));
}

TEST(MeterApi, ADialWithEveryElementRenders) {
  CAngularMeter* m = CAngularMeter_create(200, 200, 0xFFFFFF, kNone, 0);
  CBaseMeter* base = AngularMeter2BaseMeter(m);
  CBaseChart* chart = BaseMeter2BaseChart(base);
  CAngularMeter_setMeter(m, 100, 100, 80, -135, 135);
  // A dial has no single coordinate for a value, and the call answers 0.
  EXPECT_EQ(CBaseMeter_getCoor(base, 50), 0);
  const double gradient[] = {0, 0xFFFFFF, 1, 0x000000};
  // The count is in numbers, not pairs of position and colour. One number makes no pair and gives
  // no colour, two make one pair and give its plain colour, and only the full four are used for
  // the ring below.
  EXPECT_EQ(CAngularMeter_relativeRadialGradient(m, gradient, 1, -1), kNone);
  EXPECT_EQ(CAngularMeter_relativeLinearGradient(m, gradient, 2, 0, -1), 0xFFFFFF);
  const int ring = CAngularMeter_relativeRadialGradient(m, gradient, 4, -1);
  CAngularMeter_addRing(m, 84, 90, ring, -1);
  CAngularMeter_addRingSector(m, 60, 70, 200, 240, 0x00FFFF, -1);
  CAngularMeter_addScaleBackground(m, 82, 0xF0F0F0, 0, -1, ZUDORI_NOT_GIVEN, ZUDORI_NO_VALUE,
                                   ZUDORI_NO_VALUE);
  CAngularMeter_addZone(m, 80, 100, 80, 70, 0xFF0000, -1);
  CAngularMeter_addZone2(m, 0, 20, 0x00FF00, -1);
  // Values and colours alternate, with a value at both ends, so three values enclose two colours
  // and the count is odd.
  const double stops[] = {0, 0xFF0000, 50, 0x00FF00, 100};
  CBaseMeter_addColorScale(base, stops, 5, 60, 4, 60, 4, -1);
  CBaseMeter_setScale(base, 0, 100, 10, 5, 1);
  CBaseMeter_setLabelStyle(base, "bold", 8, 0x000000, 0);
  CBaseMeter_setLabelPos(base, true, 2);
  CBaseMeter_setLabelFormat(base, "{value}");
  CBaseMeter_setTickLength(base, -12, ZUDORI_NOT_GIVEN, ZUDORI_NOT_GIVEN);
  CBaseMeter_setLineWidth(base, 2, 2, 1, 1);
  CBaseMeter_setMeterColors(base, 0x000000, -1, -1);
  CMeterPointer* p = CAngularMeter_addPointer2(m, 50, 0x0000FF, -1, 4, ZUDORI_NO_VALUE,
                                               ZUDORI_NO_VALUE, 3);
  CMeterPointer_setColor(p, 0x0000FF, -1);
  CMeterPointer_setPos(p, 50);
  // Six numbers are three x, y points, and the shape calls take the count of numbers.
  const int tri[] = {-40, 0, 40, 0, 0, 1000};
  CMeterPointer_setShape2(p, tri, 6, 0.8, ZUDORI_NO_VALUE);
  CMeterPointer_setShapeAndOffset2(p, tri, 6, 0, 0.8, 1);
  CMeterPointer_setShape(p, 3, ZUDORI_NO_VALUE, ZUDORI_NO_VALUE);
  CMeterPointer_setShapeAndOffset(p, 7, ZUDORI_NO_VALUE, ZUDORI_NO_VALUE, ZUDORI_NO_VALUE);
  CAngularMeter_setCap2(m, 0x808080, 0x202020, 0xFFFFFF, 0.2, 0.15, 0.11, 0.01);
  // This call follows setCap2, and its colour is the one expected at the pivot below.
  CAngularMeter_setCap(m, 6, 0xFF00FF, 0x000000);
  CAngularMeter_addGlare(m, ZUDORI_NO_VALUE, 120, 0, ZUDORI_NO_VALUE, 0.2);
  EXPECT_EQ(rgbAt(chart, 100, 100), 0xFF00FFu);  // the cap over the pivot
  // Value 50 is the middle of 0 to 100, and the middle of -135 to 135 degrees is 0, straight up.
  // The probe lies 40 pixels above the pivot, within the radius of 80.
  EXPECT_EQ(rgbAt(chart, 100, 60), 0x0000FFu);   // the pointer, straight up
  CBaseChart_destroy(chart);
}

TEST(MeterApi, ALinearMeterWithZonesBarsAndRail) {
  CLinearMeter* m = CLinearMeter_create(260, 100, 0xFFFFFF, kNone, 0);
  CBaseMeter* base = LinearMeter2BaseMeter(m);
  CBaseChart* chart = BaseMeter2BaseChart(base);
  CLinearMeter_setMeter(m, 20, 30, 200, 40, 2, false);
  CLinearMeter_setRail(m, 0x00FF00, 2, 6);
  CTextBox* zone = CLinearMeter_addZone(m, 0, 50, 0xFFFF00, "low");
  ASSERT_NE(zone, nullptr);
  CTextBox* bar = CLinearMeter_addBar(m, 50, 70, 0xFF0000, 0, 3);
  ASSERT_NE(bar, nullptr);
  // No scale is set here; with values from 0 to 100 over x 20 to 220, the zone covers x 20 to 120
  // and the bar x 120 to 160. The probe at 60 is value 20, and the next one at 150 is value 65.
  EXPECT_EQ(rgbAt(chart, 60, 35), 0xFFFF00u);
  EXPECT_EQ(rgbAt(chart, 150, 50), 0xFF0000u);
  // The rail lies 6 pixels above the meter's top edge: 30 - 6 = 24.
  EXPECT_EQ(rgbAt(chart, 120, 24), 0x00FF00u);  // the caller's rail stays
  CBaseChart_destroy(chart);
}

// A dial whose scale runs the whole circle: the scale background, wider than
// the scale, is the full disc all round (read back from the PNG).
TEST(MeterApi, AWholeCircleScaleBackgroundIsTheFullDisc) {
  CAngularMeter* m = CAngularMeter_create(200, 200, 0xFFFFFF, kNone, 0);
  CBaseMeter* base = AngularMeter2BaseMeter(m);
  CBaseChart* chart = BaseMeter2BaseChart(base);
  CAngularMeter_setMeter(m, 100, 100, 60, 0, 360);
  // With a full turn of 360 the first and last ticks share one direction, and the ticks stand 45
  // degrees apart.
  CBaseMeter_setScale(base, 0, 360, 45, 0, 0);
  CAngularMeter_addScaleBackground(m, 80, 0x3366CC, 0, -1, ZUDORI_NOT_GIVEN, ZUDORI_NO_VALUE,
                                   ZUDORI_NO_VALUE);
  const char* bytes = nullptr;
  int length = 0;
  ASSERT_TRUE(CBaseChart_makeChart2(chart, 0, &bytes, &length));
  CDrawArea* png = CDrawArea_create();
  ASSERT_TRUE(CDrawArea_load2(png, bytes, length, 0));
  // Turns a radius and a clockwise angle from straight up into a pixel. At radius 70 and 90
  // degrees that is x 170, y 100.
  const auto at = [&](double r, double degrees) {
    const double a = degrees * 3.14159265358979 / 180;
    const int x = static_cast<int>(std::lround(100 + r * std::sin(a)));
    const int y = static_cast<int>(std::lround(100 - r * std::cos(a)));
    return static_cast<uint32_t>(CDrawArea_getPixel(png, x, y)) & 0xFFFFFFu;
  };
  // Between the scale circle (60) and the background's rim (80), off the
  // tick directions, and just outside the rim.
  for (int k = 0; k < 8; ++k) {
    // Starting at 22.5 keeps each ray midway between two ticks, so tick lines and labels do not
    // cover the probes.
    const double a = 22.5 + 45 * k;
    EXPECT_EQ(at(70, a), 0x3366CCu) << a;
    // Radius 20 is inside the scale circle, so this fails if the background is only a ring.
    EXPECT_EQ(at(20, a), 0x3366CCu) << a;
    EXPECT_EQ(at(90, a), 0xFFFFFFu) << a;
  }
  CDrawArea_destroy(png);
  CBaseChart_destroy(chart);
}

}  // namespace
