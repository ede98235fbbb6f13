// Chart times of the library-wide functions: from calendar fields, from a C
// time on the local clock, and to a year-month-day number.
#pragma once

namespace zd {

double chartTime(int year, int month, int day, int hour, int minute, int second);
// A negative C time counts as 0; the local clock's fields of that moment.
double chartTime2(int cTime);
// year * 10000 + month * 100 + day of the chart time cut to whole seconds.
int getChartYMD(double chartTime);

}  // namespace zd
