#include "core/calendar.h"

#include <cmath>
#include <cstdint>

#include "core/int_clamp.h"

namespace zd {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Days in one 400-year cycle of the Gregorian calendar. Moving a date by whole
// cycles moves it by exactly this many days whatever the month, which lets
// the stepping below skip huge day counts before it walks month by month.
constexpr int64_t kDaysPer400Years = 146097;

constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr bool isLeapYear(int64_t year) {
  return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

constexpr int64_t daysBeforeYear(int64_t year) {
  const int64_t y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

// month is 1 to 12.
constexpr int64_t daysBeforeMonth(int64_t year, int64_t month) {
  return kDaysBeforeMonth[month - 1] + (month > 2 && isLeapYear(year) ? 1 : 0);
}

// month is 1 to 12.
constexpr int64_t daysInMonth(int64_t year, int64_t month) {
  return month == 2 && isLeapYear(year) ? 29 : kDaysInMonth[month - 1];
}

static_assert(daysBeforeYear(1800) * kSecondsPerDay == static_cast<int64_t>(kDateRangeStart));
static_assert(daysBeforeYear(2200) * kSecondsPerDay == static_cast<int64_t>(kDateRangeEnd));
static_assert(daysBeforeYear(100000000) * kSecondsPerDay == kCalendarSecondsMax);
static_assert(daysBeforeYear(401) == kDaysPer400Years);

constexpr int64_t floorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Brings a month into 1 to 12 by carrying whole years. For a month above 12
// this is year += (month - 1) / 12; for one below 1 it is
// year -= (-month) / 12 + 1 with month = month % 12 + 12.
void normaliseMonth(int64_t& year, int64_t& month) {
  if (month >= 1 && month <= 12) return;
  const int64_t carry = floorDiv(month - 1, 12);
  year += carry;
  month -= carry * 12;
}

// The fields widened to 64 bits, so that stepping them cannot overflow; the
// 32-bit amounts added to them stay far inside the range.
struct WideTime {
  int64_t year, month, day, hour, minute, second;

  explicit WideTime(const CalendarTime& t)
      : year(t.year), month(t.month), day(t.day), hour(t.hour), minute(t.minute),
        second(t.second) {}

  void store(CalendarTime& t) const {
    t.year = clampToInt32(year);
    t.month = static_cast<int32_t>(month);
    t.day = clampToInt32(day);
    t.hour = clampToInt32(hour);
    t.minute = clampToInt32(minute);
    t.second = clampToInt32(second);
  }
};

// Borrows whole units from the next larger field until value is 0 or more.
void borrow(int64_t& value, int64_t& larger, int64_t unit) {
  if (value >= 0) return;
  const int64_t k = (-value + unit - 1) / unit;
  larger -= k;
  value += k * unit;
}

}  // namespace

void calendarSet(CalendarTime& t, int year, int month, int day, int hour, int minute, int second) {
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
}

int calendarYear(const CalendarTime& t) { return t.year; }
int calendarMonth(const CalendarTime& t) { return t.month; }
int calendarDay(const CalendarTime& t) { return t.day; }
int calendarHour(const CalendarTime& t) { return t.hour; }
int calendarMinute(const CalendarTime& t) { return t.minute; }
int calendarSecond(const CalendarTime& t) { return t.second; }

void secondsToCalendar(CalendarTime& t, int64_t seconds) {
  if (seconds < 0) seconds = 0;
  if (seconds > kCalendarSecondsMax) seconds = kCalendarSecondsMax;

  t.second = static_cast<int32_t>(seconds % 60);
  t.minute = static_cast<int32_t>(seconds / 60 % 60);
  t.hour = static_cast<int32_t>(seconds / 3600 % 24);
  const int64_t days = seconds / kSecondsPerDay;

  // The estimate is never above the years elapsed and at most one below them:
  // the integer count of leap days runs less than a day ahead of the mean
  // year and less than two days behind it.
  const auto y0 = static_cast<int64_t>(static_cast<double>(days) / 365.2425);
  int64_t year = y0 + 1;
  int64_t rest = days - daysBeforeYear(year);
  const int64_t yearLength = isLeapYear(year) ? 366 : 365;
  if (rest >= yearLength) {
    year = y0 + 2;
    rest -= yearLength;
  }

  int64_t month = 1;
  while (month < 12 && rest >= daysBeforeMonth(year, month + 1)) ++month;

  t.year = static_cast<int32_t>(year);
  t.month = static_cast<int32_t>(month);
  t.day = static_cast<int32_t>(rest - daysBeforeMonth(year, month) + 1);
}

int64_t calendarToSeconds(const CalendarTime& t) {
  int64_t year = t.year;
  int64_t month = t.month;
  normaliseMonth(year, month);
  const int64_t days = daysBeforeYear(year) + daysBeforeMonth(year, month) + t.day;
  return days * kSecondsPerDay + int64_t{t.hour} * 3600 + int64_t{t.minute} * 60 + t.second -
         kSecondsPerDay;
}

int calendarWeekDay(const CalendarTime& t) { return weekDayOfSeconds(calendarToSeconds(t)); }

int weekDayOfSeconds(int64_t seconds) {
  // Floored, so that times before 0001-01-01 still give 0 to 6.
  const int64_t w = (floorDiv(seconds, kSecondsPerDay) + 1) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);
}

int secondsToYMD(int64_t seconds) {
  CalendarTime t;
  secondsToCalendar(t, seconds);
  return clampToInt32(int64_t{t.year} * 10000 + t.month * 100 + t.day);
}

void calendarAdd(CalendarTime& t, int years, int months, int days, int hours, int minutes,
                 int seconds) {
  WideTime w(t);

  w.month += months;
  normaliseMonth(w.year, w.month);
  w.year += years;

  w.second += seconds;
  if (w.second >= 60) {
    w.minute += w.second / 60;
    w.second %= 60;
  }
  w.minute += minutes;
  if (w.minute >= 60) {
    w.hour += w.minute / 60;
    w.minute %= 60;
  }
  w.hour += hours;
  if (w.hour >= 24) {
    w.day += w.hour / 24;
    w.hour %= 24;
  }

  w.day += days;
  if (w.day > kDaysPer400Years) {
    const int64_t cycles = (w.day - 1) / kDaysPer400Years;
    w.day -= cycles * kDaysPer400Years;
    w.year += cycles * 400;
  }
  while (w.day > daysInMonth(w.year, w.month)) {
    w.day -= daysInMonth(w.year, w.month);
    if (++w.month > 12) {
      w.month = 1;
      ++w.year;
    }
  }

  w.store(t);
}

void calendarSubtract(CalendarTime& t, int years, int months, int days, int hours, int minutes,
                      int seconds) {
  WideTime w(t);

  w.second -= seconds;
  borrow(w.second, w.minute, 60);
  w.minute -= minutes;
  borrow(w.minute, w.hour, 60);
  w.hour -= hours;
  borrow(w.hour, w.day, 24);

  w.day -= days;
  normaliseMonth(w.year, w.month);
  if (w.day <= -kDaysPer400Years) {
    const int64_t cycles = -w.day / kDaysPer400Years;
    w.day += cycles * kDaysPer400Years;
    w.year -= cycles * 400;
  }
  while (w.day <= 0) {
    if (--w.month < 1) {
      w.month = 12;
      --w.year;
    }
    w.day += daysInMonth(w.year, w.month);
  }

  w.month -= months;
  normaliseMonth(w.year, w.month);
  w.year -= years;

  w.store(t);
}

int64_t chartTimeToSeconds(double chartTime) {
  if (std::isnan(chartTime)) return 0;
  constexpr auto kLimit = static_cast<double>(kCalendarSecondsMax);
  if (chartTime >= kLimit) return kCalendarSecondsMax;
  if (chartTime <= -kLimit) return -kCalendarSecondsMax;
  return static_cast<int64_t>(chartTime);
}

}  // namespace zd
