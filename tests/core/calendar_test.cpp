/*
 * Checks the conversion between calendar fields and seconds counted from 1 January of year 1, and
 * the stepping of fields forwards and back. Tests build times from fields or from seconds, then
 * compare them field by field, often in both directions. The long walks use a leap-year rule and
 * month table of their own, so a mistake in the library's tables shows up as a difference. The
 * last tests feed in extreme values, where results must clamp, carry or saturate instead of
 * overflowing.
 */
#include "core/calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

namespace zd {

// Compares the stored fields without normalising them: 31 February 2023 and 3 March 2023 differ
// here although they convert to the same second. It stands in zd itself, not in the unnamed
// namespace, so that argument-dependent lookup from the test macros finds it.
static bool operator==(const CalendarTime& a, const CalendarTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second;
}

// Lets a failed comparison print a readable time. Fields are neither padded nor corrected, so an
// impossible date appears just as it is stored.
static std::ostream& operator<<(std::ostream& os, const CalendarTime& t) {
  return os << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << t.minute << ':'
            << t.second;
}

namespace {

// The clock defaults to midnight. Tests also pass fields outside their usual range, such as month
// 13 or 31 February, to see how the library carries them.
CalendarTime make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  CalendarTime t;
  calendarSet(t, y, mo, d, h, mi, s);
  return t;
}

CalendarTime fromSeconds(int64_t s) {
  CalendarTime t;
  secondsToCalendar(t, s);
  return t;
}

// An oracle independent of the library's tables.
bool leap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// The month must be 1 to 12, since it indexes the table directly. February gives 29 for 2000 but
// 28 for 1900, which is divisible by 100 and not by 400.
int monthLength(int64_t y, int m) {
  static const int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kLengths[m - 1];
}

TEST(Calendar, FieldsAndSetters) {
  // All six values differ, so two mixed-up fields cannot pass unnoticed.
  CalendarTime t = make(2024, 2, 29, 12, 34, 56);
  EXPECT_EQ(calendarYear(t), 2024);
  EXPECT_EQ(calendarMonth(t), 2);
  EXPECT_EQ(calendarDay(t), 29);
  EXPECT_EQ(calendarHour(t), 12);
  EXPECT_EQ(calendarMinute(t), 34);
  EXPECT_EQ(calendarSecond(t), 56);
}

TEST(Calendar, KnownChartTimes) {
  // The 2024 case counts from 1 January 2001: 23 years of 365 days, 5 leap days (2004 to 2020), 31
  // days of January and 28 full days of February, then 43200 seconds to noon.
  struct Case {
    CalendarTime fields;
    int64_t seconds;
  } cases[] = {
      {make(1, 1, 1), 0},
      {make(1, 1, 1, 23, 59, 59), 86399},
      {make(1, 1, 2), 86400},
      {make(2, 1, 1), 365 * 86400},
      {make(1800, 1, 1), 56770934400},
      {make(2200, 1, 1), 69393715200},
      {make(2001, 1, 1), 63113904000},
      // The last second of a leap year and the first of the next.
      {make(2000, 12, 31, 23, 59, 59), 63113904000 - 1},
      {make(2000, 1, 1), 63113904000 - 366 * 86400},
      {make(2024, 2, 29, 12), 63113904000 + (23 * 365 + 5 + 31 + 28) * int64_t{86400} + 43200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(calendarToSeconds(c.fields), c.seconds) << c.fields;
    EXPECT_EQ(fromSeconds(c.seconds), c.fields) << c.seconds;
  }
  EXPECT_EQ(static_cast<int64_t>(kDateRangeStart), calendarToSeconds(make(1800, 1, 1)));
  EXPECT_EQ(static_cast<int64_t>(kDateRangeEnd), calendarToSeconds(make(2200, 1, 1)));
  // The limit is the first second of year 100000000, so the last second of year 99999999 is one
  // below it.
  EXPECT_EQ(kCalendarSecondsMax, calendarToSeconds(make(100000000, 1, 1)));
}

TEST(Calendar, WeekDaysAndYMD) {
  EXPECT_EQ(weekDayOfSeconds(0), 1);
  EXPECT_EQ(weekDayOfSeconds(86399), 1);
  EXPECT_EQ(weekDayOfSeconds(86400), 2);
  // Days run from Sunday = 0, and second 0 is a Monday. The second before it must fall on the
  // previous day; division that truncates toward zero would put it on Monday too.
  EXPECT_EQ(weekDayOfSeconds(-1), 0);
  EXPECT_EQ(weekDayOfSeconds(-7 * 86400), 1);
  EXPECT_EQ(calendarWeekDay(make(2001, 1, 1)), 1);
  EXPECT_EQ(calendarWeekDay(make(2024, 2, 29, 12)), 4);
  EXPECT_EQ(calendarWeekDay(make(1800, 1, 1)), 3);
  // In C++ the remainder of a negative number is negative or zero, so the lower extreme checks
  // that the result is still brought into 0 to 6.
  for (int64_t s : {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
    const int w = weekDayOfSeconds(s);
    EXPECT_TRUE(w >= 0 && w <= 6) << s;
  }

  // The date is packed as year * 10000 + month * 100 + day: 20240000 + 200 + 29.
  EXPECT_EQ(secondsToYMD(calendarToSeconds(make(2024, 2, 29, 12))), 20240229);
  EXPECT_EQ(secondsToYMD(calendarToSeconds(make(1999, 12, 31, 23, 59, 59))), 19991231);
  // Seconds before year 1 are held at its first day, packed as 10101. At the other end the packed
  // year would not fit in 32 bits, so the result is held at INT32_MAX.
  EXPECT_EQ(secondsToYMD(-5), 10101);
  EXPECT_EQ(secondsToYMD(std::numeric_limits<int64_t>::max()), INT32_MAX);
}

// Every second boundary of every day from 1800 to 2200, against a date walked
// forward one day at a time with an independent month table.
TEST(Calendar, DayByDayAgainstWalkedDate) {
  // The walk's date, weekday and second must describe the same moment: 1 January 1800 is a
  // Wednesday, day 3.
  int64_t y = 1800;
  int m = 1, d = 1, weekDay = 3;
  int64_t s = 56770934400;
  for (; y < 2200; s += 86400) {
    const CalendarTime first = make(static_cast<int>(y), m, d);
    const CalendarTime last = make(static_cast<int>(y), m, d, 23, 59, 59);
    ASSERT_EQ(fromSeconds(s), first);
    ASSERT_EQ(fromSeconds(s + 86399), last);
    ASSERT_EQ(calendarToSeconds(first), s);
    ASSERT_EQ(weekDayOfSeconds(s), weekDay);
    ASSERT_EQ(calendarWeekDay(last), weekDay);
    weekDay = (weekDay + 1) % 7;
    // The date moves on only after the checks, carrying day into month and month into year. After
    // 28 February 1900 comes 1 March, as 1900 is not a leap year.
    if (++d > monthLength(y, m)) {
      d = 1;
      if (++m > 12) {
        m = 1;
        ++y;
      }
    }
  }
  // Confirms the length of the walk: 400 years are 146097 days, or 12622780800 seconds after the
  // start.
  EXPECT_EQ(s, 69393715200);
}

// The single correction of the year estimate must hold far beyond the usual
// range: year starts and ends, and 1 March, from year 1 to the calendar's end.
TEST(Calendar, YearBoundariesOverWholeRange) {
  // A failed ASSERT returns from this lambda only, so the loops below go on and report other
  // failing years as well.
  auto check = [](int64_t y) {
    const int year = static_cast<int>(y);
    const int64_t start = calendarToSeconds(make(year, 1, 1));
    const int64_t next = calendarToSeconds(make(year + 1, 1, 1));
    ASSERT_EQ(next - start, (leap(y) ? 366 : 365) * int64_t{86400}) << y;
    ASSERT_EQ(fromSeconds(start), make(year, 1, 1)) << y;
    ASSERT_EQ(fromSeconds(next - 1), make(year, 12, 31, 23, 59, 59)) << y;
    // 1 March follows 31 + 28 = 59 days, or 60 in a leap year, so a misplaced leap day shows here
    // even when both year ends are right.
    ASSERT_EQ(fromSeconds(start + (leap(y) ? 60 : 59) * int64_t{86400}), make(year, 3, 1)) << y;
  };
  for (int64_t y = 1; y <= 20000; ++y) check(y);
  // The step grows with the year, starting at 207, which keeps the run short across nearly 100
  // million years. The ranges before and after it are checked year by year.
  for (int64_t y = 20000; y < 99999999; y += y / 97 + 1) check(y);
  for (int64_t y = 99999000; y < 100000000; ++y) check(y);
}

TEST(Calendar, AddTable) {
  // Days left over after a month step spill into the next month: 31 January 2023 plus one month is
  // 31 February, three days past the 28th, so 3 March. Months carry years in the same way: 11 + 14
  // = 25 is January two years later.
  struct Case {
    CalendarTime from;
    int years, months, days, hours, minutes, seconds;
    CalendarTime to;
  } cases[] = {
      {make(1900, 2, 28), 0, 0, 1, 0, 0, 0, make(1900, 3, 1)},
      {make(2000, 2, 28), 0, 0, 1, 0, 0, 0, make(2000, 2, 29)},
      {make(2000, 1, 1, 10, 59, 30), 0, 0, 0, 0, 0, 90, make(2000, 1, 1, 11, 1, 0)},
      {make(2020, 12, 31, 23), 0, 0, 0, 25, 0, 0, make(2021, 1, 2, 0)},
      {make(2020, 11, 15), 0, 14, 0, 0, 0, 0, make(2022, 1, 15)},
      {make(2023, 1, 31), 0, 1, 0, 0, 0, 0, make(2023, 3, 3)},
      {make(2024, 1, 31), 0, 1, 0, 0, 0, 0, make(2024, 3, 2)},
      {make(2020, 12, 1), 0, 12, 0, 0, 0, 0, make(2021, 12, 1)},
      {make(2024, 2, 29), 1, 0, 0, 0, 0, 0, make(2025, 3, 1)},
      {make(2023, 12, 31, 23, 59, 59), 0, 0, 0, 0, 0, 1, make(2024, 1, 1)},
      {make(2023, 5, 5, 5, 5, 5), 0, 0, 0, 0, 61, 0, make(2023, 5, 5, 6, 6, 5)},
      // Month 0 and 13 in the fields are brought into range by carrying years.
      {make(2023, 13, 5), 0, 0, 0, 0, 0, 0, make(2024, 1, 5)},
      {make(2023, 0, 5), 0, 0, 0, 0, 0, 0, make(2022, 12, 5)},
      {make(2023, 3, 5), 0, -5, 0, 0, 0, 0, make(2022, 10, 5)},
  };
  for (const Case& c : cases) {
    // The call changes its argument in place, so a copy keeps the starting time for the failure
    // message.
    CalendarTime t = c.from;
    calendarAdd(t, c.years, c.months, c.days, c.hours, c.minutes, c.seconds);
    EXPECT_EQ(t, c.to) << "from " << c.from;
  }
}

TEST(Calendar, SubtractTable) {
  // Months borrow whole years: January 2024 minus 13 gives month -12, which is December 2022.
  // Unlike in addition, a day too large for the new month stays as it is, so 31 March minus one
  // month is stored as 31 February.
  struct Case {
    CalendarTime from;
    int years, months, days, hours, minutes, seconds;
    CalendarTime to;
  } cases[] = {
      {make(2024, 3, 1), 0, 0, 1, 0, 0, 0, make(2024, 2, 29)},
      {make(2023, 3, 1), 0, 0, 1, 0, 0, 0, make(2023, 2, 28)},
      {make(2024, 1, 15), 0, 1, 0, 0, 0, 0, make(2023, 12, 15)},
      {make(2024, 1, 1), 0, 0, 1, 0, 0, 0, make(2023, 12, 31)},
      {make(2024, 1, 1), 0, 0, 0, 0, 0, 1, make(2023, 12, 31, 23, 59, 59)},
      {make(2024, 1, 1, 0, 0, 30), 0, 0, 0, 0, 0, 90, make(2023, 12, 31, 23, 59, 0)},
      {make(2024, 1, 15), 0, 13, 0, 0, 0, 0, make(2022, 12, 15)},
      {make(2024, 6, 15), 0, 12, 0, 0, 0, 0, make(2023, 6, 15)},
      {make(2024, 6, 15), 0, 17, 0, 0, 0, 0, make(2023, 1, 15)},
      {make(2024, 6, 15), 2, 0, 0, 0, 0, 0, make(2022, 6, 15)},
      // The day is fitted before the months move and not after.
      {make(2023, 3, 31), 0, 1, 0, 0, 0, 0, make(2023, 2, 31)},
      // A negative amount of months that pushes the month past 12 carries years.
      {make(2023, 11, 5), 0, -3, 0, 0, 0, 0, make(2024, 2, 5)},
  };
  for (const Case& c : cases) {
    CalendarTime t = c.from;
    calendarSubtract(t, c.years, c.months, c.days, c.hours, c.minutes, c.seconds);
    EXPECT_EQ(t, c.to) << "from " << c.from;
  }
  // The date left by the subtraction still converts: its three extra days count on into March.
  EXPECT_EQ(fromSeconds(calendarToSeconds(make(2023, 2, 31))), make(2023, 3, 3));
}

// Days, hours, minutes and seconds stepped through the fields must agree with
// the same span added to or taken from the chart time, across month ends,
// leap days and whole 400-year cycles.
TEST(Calendar, StepsAgreeWithSecondArithmetic) {
  const CalendarTime starts[] = {make(1, 1, 1),          make(1899, 12, 31, 23, 59, 59),
                                 make(2000, 2, 29, 12),  make(2023, 1, 31, 0, 0, 1),
                                 make(2024, 12, 31, 23), make(9999, 6, 30, 7, 8, 9)};
  // These lengths surround the points where the calendar repeats: 1461 days are four years with a
  // leap day, 36524 a century with 24 leap days and 146097 a full 400-year cycle.
  const int dayCounts[] = {0, 1, 27, 28, 29, 30, 31, 59, 365, 366, 1461, 36524, 146096, 146097,
                           146098, 400000, INT_MAX};
  struct Hms {
    int h, mi, s;
  } clocks[] = {{0, 0, 0}, {0, 0, 59}, {0, 1, 60}, {23, 59, 59}, {25, 61, 3601}, {0, 0, INT_MAX}};
  for (const CalendarTime& start : starts) {
    const int64_t base = calendarToSeconds(start);
    for (int days : dayCounts) {
      for (const Hms& c : clocks) {
        // Each product is widened before multiplying, because 400000 days are already 34560000000
        // seconds, far beyond 32 bits.
        const int64_t span = int64_t{days} * 86400 + int64_t{c.h} * 3600 +
                             int64_t{c.mi} * 60 + c.s;
        CalendarTime up = start;
        calendarAdd(up, 0, 0, days, c.h, c.mi, c.s);
        ASSERT_EQ(up, fromSeconds(base + span)) << start << " + " << days << "d";
        // Before year 1 the two sides no longer agree: conversion from seconds stops at 1 January
        // of year 1, while stepping the fields goes on into lower years.
        if (base - span < 0) continue;
        CalendarTime down = start;
        calendarSubtract(down, 0, 0, days, c.h, c.mi, c.s);
        ASSERT_EQ(down, fromSeconds(base - span)) << start << " - " << days << "d";
      }
    }
  }
  // INT_MAX days back from a year far enough out to stay in the calendar.
  CalendarTime far = make(10000000, 3, 1);
  // Must be read before the subtraction, which overwrites the fields. INT_MAX days are about 5.88
  // million years, so the result stays well above year 1.
  const int64_t farSeconds = calendarToSeconds(far);
  calendarSubtract(far, 0, 0, INT_MAX, 0, 0, 0);
  EXPECT_EQ(far, fromSeconds(farSeconds - int64_t{INT_MAX} * 86400));
}

TEST(Calendar, ChartTimeToSecondsClampsAndTruncates) {
  const double inf = std::numeric_limits<double>::infinity();
  // Clamping has to come before the conversion to an integer, which is undefined in C++ for NaN
  // and for doubles out of range. The limit is about 3.16e15, so 1e17 is held to it. Fractions are
  // dropped toward zero, so -1.9 gives -1.
  struct Case {
    double in;
    int64_t out;
  } cases[] = {
      {std::nan(""), 0},
      {inf, kCalendarSecondsMax},
      {-inf, -kCalendarSecondsMax},
      {1e308, kCalendarSecondsMax},
      {-1e308, -kCalendarSecondsMax},
      {1e17, kCalendarSecondsMax},
      {0.0, 0},
      {1.9, 1},
      {-1.9, -1},
      {63113904000.75, 63113904000},
      {kDateRangeEnd, 69393715200},
  };
  for (const Case& c : cases) EXPECT_EQ(chartTimeToSeconds(c.in), c.out) << c.in;
}

TEST(Calendar, HostileSecondsAndFields) {
  // Fields made from seconds never go below year 1, although the weekday of a negative second is
  // still worked out.
  EXPECT_EQ(fromSeconds(-1), make(1, 1, 1));
  EXPECT_EQ(fromSeconds(std::numeric_limits<int64_t>::min()), make(1, 1, 1));
  EXPECT_EQ(fromSeconds(std::numeric_limits<int64_t>::max()), make(100000000, 1, 1));
  EXPECT_EQ(fromSeconds(kCalendarSecondsMax - 1), make(99999999, 12, 31, 23, 59, 59));

  // Months outside 1 to 12 carry whole years.
  struct MonthCase {
    // Month 0 is December of the year before, so -5 is July 2022, and -12 goes back one more year
    // to December 2021.
    int month;
    CalendarTime same;
  } months[] = {{13, make(2024, 1, 10)},  {0, make(2022, 12, 10)}, {-5, make(2022, 7, 10)},
                {-12, make(2021, 12, 10)}, {25, make(2025, 1, 10)}, {-11, make(2022, 1, 10)}};
  for (const MonthCase& c : months) {
    EXPECT_EQ(calendarToSeconds(make(2023, c.month, 10)), calendarToSeconds(c.same)) << c.month;
  }

  // Out-of-range day and clock fields simply add, even at the 32-bit extremes.
  const int64_t jan1 = calendarToSeconds(make(2000, 1, 1));
  EXPECT_EQ(calendarToSeconds(make(2000, 1, 32)), calendarToSeconds(make(2000, 2, 1)));
  // Day 1 is an offset of zero, hence INT_MAX - 1 days after 1 January.
  EXPECT_EQ(calendarToSeconds(make(2000, 1, INT_MAX)), jan1 + (int64_t{INT_MAX} - 1) * 86400);
  EXPECT_EQ(calendarToSeconds(make(2000, 1, 1, INT_MIN, INT_MIN, INT_MIN)),
            jan1 + int64_t{INT_MIN} * (3600 + 60 + 1));
  const CalendarTime extremes[] = {make(INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX),
                                   make(INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN)};
  // INT_MAX months alone carry about 179 million years on top of the largest 32-bit year. A year
  // that wrapped round would reverse these comparisons.
  EXPECT_GT(calendarToSeconds(extremes[0]), calendarToSeconds(make(INT_MAX - 1, 1, 1)));
  EXPECT_LT(calendarToSeconds(extremes[1]), calendarToSeconds(make(INT_MIN + 1, 1, 1)));

  // Extreme amounts in either direction from ordinary and extreme fields:
  // the year saturates, the month always ends in range.
  const CalendarTime froms[] = {make(2000, 1, 1), extremes[0], extremes[1]};
  for (const CalendarTime& from : froms) {
    // INT_MIN has no positive counterpart in 32 bits, so subtracting it cannot be done by negating
    // the amount and adding.
    for (int amount : {INT_MAX, INT_MIN}) {
      CalendarTime a = from, s = from;
      calendarAdd(a, amount, amount, amount, amount, amount, amount);
      calendarSubtract(s, amount, amount, amount, amount, amount, amount);
      EXPECT_TRUE(a.month >= 1 && a.month <= 12) << from << " + " << amount;
      EXPECT_TRUE(s.month >= 1 && s.month <= 12) << from << " - " << amount;
      EXPECT_TRUE(calendarWeekDay(a) >= 0 && calendarWeekDay(a) <= 6);
      EXPECT_TRUE(calendarWeekDay(s) >= 0 && calendarWeekDay(s) <= 6);
    }
  }
  CalendarTime t = make(2000, 1, 1);
  calendarAdd(t, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
  EXPECT_EQ(t.year, INT32_MAX);
  t = make(2000, 1, 1);
  // The years alone lead to -2147481647, which still fits. It is the borrow from INT_MAX months
  // that passes the lower limit and makes the year saturate.
  calendarSubtract(t, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
  EXPECT_EQ(t.year, INT32_MIN);
}

}  // namespace
}  // namespace zd
