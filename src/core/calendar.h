// Chart time and its calendar. A chart time counts seconds from 0001-01-01
// 00:00:00 in the proleptic Gregorian calendar, with no time zone and no leap
// seconds; CalendarTime is its broken-down form, and the operations here
// convert between the two and step a date by calendar units.
//
// Every operation accepts any input without undefined behaviour: arithmetic is
// done in 64 bits and fields are clamped into 32 bits when stored back.
#pragma once

#include <cstdint>

namespace zd {

struct CalendarTime {
  int32_t year;    // 1 for the first year
  int32_t month;   // 1 to 12
  int32_t day;     // day of the month, from 1
  int32_t hour;    // 0 to 23
  int32_t minute;  // 0 to 59
  int32_t second;  // 0 to 59
};

// The chart times of 1800-01-01 and 2200-01-01: a value in this range counts
// as a date when labels are formatted.
inline constexpr double kDateRangeStart = 56770934400.0;
inline constexpr double kDateRangeEnd = 69393715200.0;

// The start of year 100000000: the largest chart time the calendar converts.
// Whole seconds are clamped into [-kCalendarSecondsMax, kCalendarSecondsMax]
// when cut from a double, and into [0, kCalendarSecondsMax] when broken into
// fields, so that the year always fits 32 bits with room to step from it.
inline constexpr int64_t kCalendarSecondsMax = 3155695168377600;

void calendarSet(CalendarTime& t, int year, int month, int day, int hour, int minute, int second);
int calendarYear(const CalendarTime& t);
int calendarMonth(const CalendarTime& t);
int calendarDay(const CalendarTime& t);
int calendarHour(const CalendarTime& t);
int calendarMinute(const CalendarTime& t);
int calendarSecond(const CalendarTime& t);

// Fills all six fields. Seconds before 0001-01-01 give 0001-01-01 00:00:00;
// seconds past kCalendarSecondsMax give that time.
void secondsToCalendar(CalendarTime& t, int64_t seconds);

// The inverse of secondsToCalendar. Day, hour, minute and second outside
// their ranges simply add (day 32 of January is 1 February); a month outside
// 1 to 12 carries whole years (month 13 is January of the next year, month 0
// December of the year before).
int64_t calendarToSeconds(const CalendarTime& t);

// Day of the week, 0 for Sunday to 6 for Saturday; 0001-01-01 is a Monday.
int calendarWeekDay(const CalendarTime& t);
int weekDayOfSeconds(int64_t seconds);

// year x 10000 + month x 100 + day, clamped into 32 bits for years past 214748.
int secondsToYMD(int64_t seconds);

// Moves the time forward, carrying upward only: months into years, seconds
// into minutes into hours into days, then a day beyond its month into the
// following months (31 January plus one month is 3 March in a common year).
// Negative amounts leave the fields they reach below range uncorrected, except
// the month, which always ends in 1 to 12.
void calendarAdd(CalendarTime& t, int years, int months, int days, int hours, int minutes,
                 int seconds);

// Moves the time backward, borrowing downward only: seconds from minutes from
// hours from days, a day at 0 or below from the preceding months, then months
// from years. The day is fitted before the months are subtracted and not after,
// so 31 March less one month gives the fields 31 February (which
// calendarToSeconds reads as 3 March in a common year). Negative amounts leave
// the fields they push above range uncorrected, except the month, which always
// ends in 1 to 12.
void calendarSubtract(CalendarTime& t, int years, int months, int days, int hours, int minutes,
                      int seconds);

// A double chart time cut toward zero to whole seconds. NaN gives 0; values
// beyond the calendar's range (infinities included) are clamped to
// -kCalendarSecondsMax or kCalendarSecondsMax.
int64_t chartTimeToSeconds(double chartTime);

}  // namespace zd
