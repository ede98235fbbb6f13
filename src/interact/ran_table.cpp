// RanTableImpl and the chart-time stepping of the random objects.
#include "interact/ran_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/calendar.h"

namespace zd {

namespace {

// Price rounding: prices keep the precision of their size.
double roundPrice(double x) {
  // Rounding can reach the next band: 19.996 becomes floor(1999.6 + 0.5) / 100 = 20. Below 2,
  // negatives included, the price is left alone.
  if (x >= 200) return std::floor(x + 0.5);
  if (x >= 20) return std::floor(x * 10 + 0.5) / 10;
  if (x >= 2) return std::floor(x * 100 + 0.5) / 100;
  return x;
}

}  // namespace

RanTable* RanTableImpl::create(int32_t seed, int32_t columns, int32_t rows) {
  // The caller owns the table and releases it with destroy().
  return new RanTableImpl(seed, columns, rows);
}

RanTableImpl::RanTableImpl(int32_t seed, int32_t columns, int32_t rows)
    : random_(static_cast<uint32_t>(seed)) {
  columns = std::max(columns, 0);
  rows = std::max(rows, 0);
  // A refused table keeps columns but no rows: 100000 columns of 1000 rows exceed 67108864 values,
  // so 65536 empty columns are made and the fill calls write nothing.
  if (!ranTableHolds(columns, rows)) {
    rows = 0;
    columns = std::min<int32_t>(columns, 1 << 16);
  }
  columns_.resize(static_cast<size_t>(columns));
  for (Column& c : columns_) {
    c.rows = rows;
    c.values.assign(static_cast<size_t>(rows), 0.0);
  }
}

RanTableImpl::Column* RanTableImpl::column(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= columns_.size()) return nullptr;
  return &columns_[static_cast<size_t>(index)];
}

void RanTableImpl::setCol(int32_t index, double a, double b) {
  Column* c = column(index);
  if (!c) return;
  const double lo = std::min(a, b);
  const double hi = std::max(a, b);
  // All columns draw from one generator, so the values depend on the seed and on the order of the
  // fill calls.
  for (int32_t i = 0; i < c->rows; ++i) c->values[static_cast<size_t>(i)] = random_.uniform(lo, hi);
}

void RanTableImpl::setCol2(int32_t index, double start, double stepA, double stepB, double lower,
                           double upper) {
  Column* c = column(index);
  if (!c || c->rows < 1) return;
  const double lo = std::min(stepA, stepB);
  const double hi = std::max(stepA, stepB);
  double v = start;
  for (int32_t i = 0; i < c->rows; ++i) {
    // Stored before the step, so row 0 is start itself even when it lies outside lower and upper.
    c->values[static_cast<size_t>(i)] = v;
    v = boundedRandomStep(random_, v, lo, hi, lower, upper);
  }
}

void RanTableImpl::setDateCol(int32_t index, double startTime, double timeStep, bool weekdaysOnly) {
  Column* c = column(index);
  if (!c) return;
  fillChartTimes(c->values.data(), c->rows, startTime, timeStep, weekdaysOnly);
}

void RanTableImpl::setHLOCCols(int32_t first, double start, double stepA, double stepB,
                               double lower, double upper) {
  // Summed in 64 bits, as first + 3 could overflow an int32_t; unless all four columns exist,
  // nothing is written.
  if (first < 0 || static_cast<int64_t>(first) + 3 >= static_cast<int64_t>(columns_.size())) return;
  Column& high = columns_[static_cast<size_t>(first)];
  Column& low = columns_[static_cast<size_t>(first) + 1];
  Column& open = columns_[static_cast<size_t>(first) + 2];
  Column& close = columns_[static_cast<size_t>(first) + 3];
  const double s = std::max(start, 1.0);
  // Steps become fractions of the start price, so moves scale with the price: start 100 with steps
  // -2 and 3 gives -0.02 and 0.03, and at a price of 50 the range is -1 to 1.5. A start below 1
  // divides by 1, so zero is never the divisor.
  double rLo = std::min(stepA, stepB) / s;
  const double rHi = std::max(stepA, stepB) / s;
  if (rLo > 0 && rLo < 1) rLo = 1 / (rLo + 1);
  if (lower == 1e-308) lower = stepB;
  double v = start;
  const int32_t rows = std::min({high.rows, low.rows, open.rows, close.rows});
  for (int32_t i = 0; i < rows; ++i) {
    const double lo = rLo * v;
    const double hi = rHi * v;
    const double o = v;
    // The close steps from the open and the next open from the close; the high steps from the
    // higher of open and close, the low from the lower. Changing the order of these draws would
    // change the prices a seed gives.
    const double cl = roundPrice(boundedRandomStep(random_, v, lo, hi, lower, upper));
    const double next = roundPrice(boundedRandomStep(random_, cl, lo, hi, lower, upper));
    const double h = roundPrice(boundedRandomStep(random_, std::max(cl, o), 0, hi, lower, upper));
    const double l = roundPrice(boundedRandomStep(random_, std::min(cl, o), lo, 0, lower, upper));
    const auto at = static_cast<size_t>(i);
    high.values[at] = h;
    low.values[at] = l;
    open.values[at] = o;
    close.values[at] = cl;
    v = next;
  }
}

int32_t RanTableImpl::selectDate(int32_t index, double startTime, double endTime) {
  Column* c = column(index);
  if (!c) return 0;
  const double* begin = c->values.data();
  const double* end = begin + c->rows;
  // Both binary searches need the column ascending and must end before any column is shifted, this
  // one included. With 10, 20, 20, 30 and the range 20 to 30, first is 1 and last is 4, so 3 rows
  // stay.
  const auto first = static_cast<int32_t>(
      std::partition_point(begin, end, [&](double v) { return v < startTime; }) - begin);
  const auto last = static_cast<int32_t>(
      std::partition_point(begin, end, [&](double v) { return !(v > endTime); }) - begin);
  const int32_t n = c->rows == 0 ? 0 : std::max(last - first, 0);
  for (Column& col : columns_) {
    const int32_t from = std::min(first, col.rows);
    const int32_t kept = std::clamp(col.rows - from, 0, n);
    // Old and new places can overlap, hence memmove. The vector keeps its size; from here on only
    // rows tells how many values count.
    if (kept > 0) std::memmove(col.values.data(), col.values.data() + from, sizeof(double) * static_cast<size_t>(kept));
    col.rows = kept;
  }
  return n;
}

DoubleArray RanTableImpl::getCol(int32_t index) {
  Column* c = column(index);
  if (!c) return DoubleArray();
  return DoubleArray(c->rows, c->values.data());
}

// --- chart times and seeds --------------------------------------------------------

void fillChartTimes(double* values, int32_t count, double start, double step, bool weekdaysOnly) {
  if (!values || count < 1) return;
  // 2592000 seconds are 30 days. A NaN step fails this test and counts as 0 further down.
  if (step < 2592000 && !weekdaysOnly) {
    double t = start;
    for (int32_t i = 0; i < count; ++i) {
      values[i] = t;
      t += step;
    }
    return;
  }
  // A step that is no number, or beyond the calendar, is held to its range.
  const double rounded = std::floor(step + 0.5);
  const int64_t s = std::isnan(rounded) ? 0
                                        : static_cast<int64_t>(std::clamp(
                                              rounded, -static_cast<double>(kCalendarSecondsMax),
                                              static_cast<double>(kCalendarSecondsMax)));
  const int64_t m = s < 0 ? -s : s;
  // 34300800 seconds are 397 days: 1 year of 360, 1 month of 30 and 7 days.
  const auto years = static_cast<int>(m / 31104000);
  const auto months = static_cast<int>((m / 86400 / 30) % 12);
  const auto days = static_cast<int>((m / 86400) % 30);
  const auto hours = static_cast<int>((m / 3600) % 24);
  const auto minutes = static_cast<int>((m / 60) % 60);
  const auto seconds = static_cast<int>(m % 60);
  // A step of whole weeks only (or none at all) lands on the same weekday
  // every time: off a weekend it moves a day at a time instead, and with no
  // step at all it does not move, so that the weekend skip always ends.
  const bool sameWeekDay = years == 0 && months == 0 && days % 7 == 0 && hours == 0 &&
                           minutes == 0 && seconds == 0;
  CalendarTime c;
  secondsToCalendar(c, chartTimeToSeconds(start + 0.5));
  const auto move = [&](int d, int mo, int y, int h, int mi, int se) {
    if (s >= 0)
      calendarAdd(c, y, mo, d, h, mi, se);
    else
      calendarSubtract(c, y, mo, d, h, mi, se);
  };
  const auto weekend = [&c] {
    const int w = calendarWeekDay(c);
    return w == 0 || w == 6;
  };
  for (int32_t i = 0; i < count; ++i) {
    values[i] = static_cast<double>(calendarToSeconds(c));
    move(days, months, years, hours, minutes, seconds);
    if (!weekdaysOnly) continue;
    // With 7-day steps from a Saturday, the second value moves on from the next Saturday to
    // Monday, and the later ones stay on Mondays.
    if (sameWeekDay) {
      if (m == 0) continue;
      while (weekend()) move(1, 0, 0, 0, 0, 0);
    } else {
      while (weekend()) move(days, months, years, hours, minutes, seconds);
    }
  }
}

uint32_t seedOfText(const char* text) {
  const size_t length = text ? std::strlen(text) : 0;
  auto h = static_cast<int64_t>(length);
  for (size_t i = 0; i < length; ++i) {
    // Bytes from 0x80 up count as negative, whatever plain char is. h starts as the length: "A"
    // gives 65 ^ 0 ^ 32 = 97, and a null text gives 0.
    const auto b = static_cast<int64_t>(static_cast<signed char>(text[i]));
    // The shift left works on the unsigned bits: wrapping is the intent.
    h = b ^ (h >> 27) ^ static_cast<int64_t>(static_cast<uint64_t>(h) << 5);
  }
  return static_cast<uint32_t>(static_cast<uint64_t>(h));
}

}  // namespace zd
