// The library-wide functions through the shared library, as a caller sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "zudori/zudori.h"

namespace {

// The version packs major in bits 24 and up and minor in bits 16 to 23: (7 << 24) + (2 << 16) =
// 117571584, with the low 16 bits zero.
TEST(StaticFunctions, Version) {
  EXPECT_EQ(ZUdori_getVersion(), 117571584);
  EXPECT_EQ(ZUdori_getVersion() >> 24, 7);
  EXPECT_EQ((ZUdori_getVersion() >> 16) & 0xFF, 2);
}

// Chart time counts seconds from 1 January of year 1, and the date code is year * 10000 + month *
// 100 + day. The year 2200 row crosses 2100, which is no leap year; the 2024 row lies on a leap
// day at noon, so the time of day has to drop out of the code.
TEST(StaticFunctions, ChartTimeAndYearMonthDay) {
  struct Case {
    int y, m, d, h, mi, s;
    double chartTime;
    int ymd;
  };
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, 0.0, 10101},
      {2001, 1, 1, 0, 0, 0, 63113904000.0, 20010101},
      {1800, 1, 1, 0, 0, 0, 56770934400.0, 18000101},
      {2200, 1, 1, 0, 0, 0, 69393715200.0, 22000101},
      {1970, 1, 1, 0, 0, 0, 62135596800.0, 19700101},
      {2024, 2, 29, 12, 0, 0, 63844804800.0, 20240229},
  };
  for (const Case& c : cases) {
    // Exact comparison is sound here: whole seconds of this size are far below 2^53, so a double
    // holds them without rounding.
    EXPECT_EQ(ZUdori_chartTime(c.y, c.m, c.d, c.h, c.mi, c.s), c.chartTime) << c.y;
    EXPECT_EQ(ZUdori_getChartYMD(c.chartTime), c.ymd) << c.y;
  }
  // The time is cut toward zero to whole seconds: a fraction before midnight stays on the day.
  EXPECT_EQ(ZUdori_getChartYMD(63113904000.0 - 0.5), 20001231);
}

// Converting NaN or a huge double straight to an integer is undefined in C++, so the values have
// to be bounded first. NaN and the far negative end give 1 January of year 1; 1e308 gives the same
// date as infinity.
TEST(StaticFunctions, ChartYMDOfValuesOutsideTheCalendarIsDefined) {
  const double hostile[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), 1e308, -1e308, 1.7e308};
  for (double t : hostile) {
    const int ymd = ZUdori_getChartYMD(t);
    EXPECT_GE(ymd, 10101) << t;  // clamped into the calendar, never garbage
  }
  EXPECT_EQ(ZUdori_getChartYMD(std::nan("")), 10101);
  EXPECT_EQ(ZUdori_getChartYMD(-1e308), 10101);
  EXPECT_EQ(ZUdori_getChartYMD(1e308), ZUdori_getChartYMD(std::numeric_limits<double>::infinity()));
}

// Changing TZ affects the whole process, so the fixture saves the variable before each test and
// puts it back afterwards.
class LocalClock : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer that getenv returned. hadTz_
    // keeps an unset TZ apart from an empty one, which the C library may treat differently.
    saved_ = tz ? tz : "";
    hadTz_ = tz != nullptr;
  }
  void TearDown() override {
    if (hadTz_) setenv("TZ", saved_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  static void useZone(const char* zone) {
    setenv("TZ", zone, 1);
    // The C library need not notice a changed TZ until tzset reads it again.
    tzset();
  }
  std::string saved_;
  bool hadTz_ = false;
};

// A Unix time becomes chart time by adding the epoch, 62135596800, and the local offset. Negative
// input counts as 0, so -5 gives the same result as 0 in both zones.
TEST_F(LocalClock, ChartTime2ReadsTheLocalClock) {
  const double epoch = 62135596800.0;
  useZone("UTC0");
  EXPECT_EQ(ZUdori_chartTime2(-5), epoch);
  EXPECT_EQ(ZUdori_chartTime2(0), epoch);
  EXPECT_EQ(ZUdori_chartTime2(86400 + 61), epoch + 86400 + 61);
  useZone("ZDT-2");  // two hours east of UTC
  EXPECT_EQ(ZUdori_chartTime2(0), epoch + 7200);
  EXPECT_EQ(ZUdori_chartTime2(-5), epoch + 7200);
}

// The result is the position between neighbours: 25 lies halfway from a[1] = 20 to a[2] = 30,
// giving 1.5. Values outside the array stop at index 0 or at the last index, and an empty array
// gives -1.
TEST(StaticFunctions, BinarySearchGivesFractionalIndices) {
  const double a[] = {10, 20, 30};
  struct Case {
    double x, index;
  };
  const Case cases[] = {{25, 1.5}, {5, 0}, {10, 0}, {35, 2}, {30, 2}, {20, 1}, {12.5, 0.25}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ZUdori_bSearch(a, 3, c.x), c.index) << c.x;
  EXPECT_EQ(ZUdori_bSearch(a, 0, 15), -1);
  EXPECT_EQ(ZUdori_bSearch(nullptr, 0, 15), -1);
  const double one[] = {4};
  EXPECT_EQ(ZUdori_bSearch(one, 1, 9), 0);
}

// The type sits in bits 28 to 31, the fraction in the 12 bits below and the number in the low 16.
// So 0.5 becomes 0x800, 0x12345 is cut to 0x2345, and a negative or NaN fraction becomes 0.
TEST(StaticFunctions, FilterCodes) {
  EXPECT_EQ(ZUdori_encodeFilter(2, 5, 0.5), 0x28000005);
  EXPECT_EQ(ZUdori_encodeFilter(0, 0x12345, 1.0), static_cast<int>(0x0FFF2345));
  EXPECT_EQ(ZUdori_encodeFilter(1, 3, -2.0), 0x10000003);
  EXPECT_EQ(ZUdori_encodeFilter(1, 3, std::nan("")), 0x10000003);
  // Types 8 to 15 reach the sign bit.
  EXPECT_EQ(static_cast<unsigned>(ZUdori_encodeFilter(9, 1, 0)), 0x90000001u);
  EXPECT_EQ(static_cast<unsigned>(ZUdori_encodeFilter(15, -1, 1)), 0xFFFFFFFFu);
}

// The argument is stored in hundredths from bit 6, rounded to nearest: 1.8 gives 180, 1.006 gives
// 101. It stops at 1023, so 20 does not become 2000; negative and NaN give 0.
TEST(StaticFunctions, ClearTypeCodes) {
  EXPECT_EQ(ZUdori_ClearTypeColor(1.8), 5 | 180 << 6);
  EXPECT_EQ(ZUdori_ClearTypeColor(1.8), 11525);
  EXPECT_EQ(ZUdori_ClearTypeMono(20), 4 | 1023 << 6);
  EXPECT_EQ(ZUdori_ClearTypeMono(-1), 4);
  EXPECT_EQ(ZUdori_ClearTypeMono(std::nan("")), 4);
  EXPECT_EQ(ZUdori_ClearTypeColor(1.004), 5 | 100 << 6);
  EXPECT_EQ(ZUdori_ClearTypeColor(1.006), 5 | 101 << 6);
}

TEST(StaticFunctions, EffectCodes) {
  EXPECT_EQ(ZUdori_glassEffect(2, 6, 3), 0x9E3035);
  EXPECT_EQ(ZUdori_glassEffect(9, 3, -100), 0x933032);
  EXPECT_EQ(ZUdori_softLighting(8, 0), 0x993000);
  EXPECT_EQ(ZUdori_softLighting(2, 10), 0x91303C);
  EXPECT_EQ(ZUdori_flatBorder(-5), -0x600005);
  // The width is capped at 4095 (0xFFF), so that it cannot run into the 0x600000 marker; a
  // negative width negates the whole code.
  EXPECT_EQ(ZUdori_flatBorder(10000), 0x600FFF);
  EXPECT_EQ(ZUdori_barLighting(1, 0.5), 0x10003264);
  // Ints before doubles: orientation, exponent, then ambient, diffuse, specular.
  EXPECT_EQ(ZUdori_cylinderEffect(2, 10, 0.5, 1, 2), 0x49A46432);
  EXPECT_EQ(ZUdori_cylinderEffect(4, 1, 0, 0, 0), 0x20000000);
  // The three light levels take one byte each, ambient lowest. The scale is not linear above 1: 1
  // gives 0x64 (100), 2 gives 0xA4 (164), and 1e300 stops at 0xE4. NaN and negative levels give 0.
  EXPECT_EQ(ZUdori_phongLighting(32, std::nan(""), 1e300, -1), 0x7F00E400);
  EXPECT_EQ(ZUdori_phongLighting(-7, 0.5, 1, 2), 0x60A46432);
}

// Codes with the top bit set are negative as int, so they are compared as unsigned against the hex
// constants.
TEST(StaticFunctions, ShapeSizeAndMetalCodes) {
  EXPECT_EQ(static_cast<unsigned>(ZUdori_xySize(20, 10)), 0xC00A000Au);
  EXPECT_EQ(static_cast<unsigned>(ZUdori_xySize(-1, 0x8005)), 0xFFFF8005u);
  EXPECT_EQ(static_cast<unsigned>(ZUdori_metalColor(0xFF0000, 90)), 0xFF820F00u);
  EXPECT_EQ(static_cast<unsigned>(ZUdori_metalColor(static_cast<int>(0xFFFF0003u), 200)), 0xFF80F803u);
  EXPECT_EQ(static_cast<unsigned>(ZUdori_metalColor(static_cast<int>(0xFFFF0003u), 170)), 0xFF84F803u);
  EXPECT_EQ(static_cast<unsigned>(ZUdori_metalColor(-1, 0)), 0xFF000000u);
  // Arrow: kind 18, ratios in fiftieths, angle in steps of 6 degrees up to the sign bit.
  EXPECT_EQ(ZUdori_arrowShape(0, 1, 0.5, 0.6), 18 | 30 << 8 | 25 << 14 | 50 << 20);
  EXPECT_EQ(ZUdori_arrowShape(90, 0, 0, 0), 18 | 15 << 26);
  // -168 degrees wraps to 192, and 192 / 6 = 32 sets only the top bit of the angle field.
  EXPECT_EQ(static_cast<unsigned>(ZUdori_arrowShape(-168, 0, 0, 0)), 18u | 32u << 26);
  // Ratios are held between 0 and 1: 2 is stored as 50 fiftieths and -1 as 0. NaN counts as 0 for
  // the angle and for a ratio.
  EXPECT_EQ(ZUdori_arrowShape(std::nan(""), 2, -1, std::nan("")), 18 | 50 << 20);
}

// A loader takes its buffer from the allocator it is handed and reports the length separately, as
// the bytes carry no terminator. For other names it returns false and leaves the outputs
// untouched.
bool loadTwoBytes(const char* name, void* (*allocate)(int), char** data, int* length) {
  if (std::string(name) != "two") return false;
  *data = static_cast<char*>(allocate(2));
  (*data)[0] = 'o';
  (*data)[1] = 'k';
  *length = 2;
  return true;
}

// The loader is one setting for the whole process: the first check needs it unset, and the last
// step clears it again for whatever runs next.
TEST(StaticFunctions, ResourceLoaderIsStoredAndReturned) {
  EXPECT_EQ(ZUdori_getResourceLoader(), nullptr);
  ZUdori_setResourceLoader(loadTwoBytes);
  EXPECT_EQ(ZUdori_getResourceLoader(), &loadTwoBytes);
  ZUdori_setResourceLoader(nullptr);
  EXPECT_EQ(ZUdori_getResourceLoader(), nullptr);
}

}  // namespace
