/*
 * Conversions that route through the calendar's whole-second arithmetic, so fields outside their
 * ranges carry over instead of being rejected.
 */
#include "core/chart_time.h"

#include <ctime>

#include "core/calendar.h"

namespace zd {

double chartTime(int year, int month, int day, int hour, int minute, int second) {
  CalendarTime t;
  calendarSet(t, year, month, day, hour, minute, second);
  return static_cast<double>(calendarToSeconds(t));
}

double chartTime2(int cTime) {
  std::time_t t = cTime < 0 ? 0 : static_cast<std::time_t>(cTime);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) {
    // No local-time conversion: take the moment in UTC.
    return chartTime(1970, 1, 1, 0, 0, 0) + static_cast<double>(t);
  }
  // tm_year counts from 1900 and tm_mon from 0, while the calendar counts both from 1.
  return chartTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                   local.tm_sec);
}

int getChartYMD(double chartTime) { return secondsToYMD(chartTimeToSeconds(chartTime)); }

}  // namespace zd
