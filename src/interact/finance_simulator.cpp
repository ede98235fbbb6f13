// FinanceSimulatorImpl: trading-hour stamps and the price table.
#include "interact/finance_simulator.h"

#include <algorithm>

#include "core/calendar.h"

namespace zd {

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kOpening = 34200;  // 09:30:00
constexpr int64_t kClosing = 57600;  // 16:00:00

// A time moved into trading hours, then off a weekend.
int64_t intoTradingHours(int64_t t) {
  // The hour is settled before the weekday is read, because moving past closing can land on a
  // Saturday: Friday 17:00 becomes Saturday 09:30, then Monday 09:30. The closing second itself,
  // 16:00:00, stays where it is.
  const int64_t d = t % kDay;
  if (d <= kOpening - 1)
    t = t - d + kOpening;
  else if (d >= kClosing + 1)
    t = t - d + kDay + kOpening;
  const int w = weekDayOfSeconds(t);
  // A weekend shift keeps the time of day, so Saturday 11:00 becomes Monday 11:00.
  if (w == 6) t += 2 * kDay;
  if (w == 0) t += kDay;
  return t;
}

}  // namespace

// The caller owns the result and frees it with destroy().
FinanceSimulator* FinanceSimulatorImpl::create(int32_t seed, double startTime, double endTime,
                                               int32_t interval) {
  return new FinanceSimulatorImpl(seed, startTime, endTime, interval);
}

FinanceSimulator* FinanceSimulatorImpl::create2(const char* seed, double startTime, double endTime,
                                                int32_t interval) {
  return new FinanceSimulatorImpl(static_cast<int32_t>(seedOfText(seed)), startTime, endTime,
                                  interval);
}

static_assert(ranTableHolds(kFinanceColumns, kMaxFinanceStamps),
              "the table gives every stamp its row");

FinanceSimulatorImpl::FinanceSimulatorImpl(int32_t seed, double startTime, double endTime,
                                           int32_t interval, int64_t maxStamps) {
  // A caller can lower the limit but not raise it, which keeps the row count within what the table
  // can hold.
  maxStamps = std::min(maxStamps, kMaxFinanceStamps);
  // Times before the calendar's start are held at it, so that the time of
  // day is never negative.
  const int64_t t0 = std::max<int64_t>(chartTimeToSeconds(startTime), 0);
  const int64_t t1 = std::min(chartTimeToSeconds(endTime), kCalendarSecondsMax - 2 * kDay * 31);
  // An interval of 0 or less would never reach the end: no stamps.
  if (interval > 0) {
    // False ends the calling loop, either as soon as the last allowed stamp is stored or at once
    // when maxStamps is 0 or less.
    const auto push = [this, maxStamps](int64_t t) {
      if (static_cast<int64_t>(stamps_.size()) >= maxStamps) return false;
      stamps_.push_back(static_cast<double>(t));
      return static_cast<int64_t>(stamps_.size()) < maxStamps;
    };
    // Monthly stamps fall at midnight on the first of a month, weekends included. A start on 15
    // March gives 1 April first, and an interval of 7776000 steps 3 months.
    if (interval >= 2592000) {
      CalendarTime c;
      secondsToCalendar(c, t0 - t0 % kDay);
      if (c.day != 1) {
        calendarSet(c, c.year, c.month, 1, 0, 0, 0);
        calendarAdd(c, 0, 1, 0, 0, 0, 0);
      }
      const int months = interval / 2592000;
      while (calendarToSeconds(c) <= t1 && push(calendarToSeconds(c))) calendarAdd(c, 0, months, 0, 0, 0, 0);
    } else if (interval >= 604800) {
      int64_t t = t0 - t0 % kDay;
      while (weekDayOfSeconds(t) != 1) t += kDay;
      // Part weeks are dropped, so 864000 (10 days) steps 7 days and every stamp stays on the
      // weekday found above.
      const int64_t step = interval / 604800 * 604800;
      for (; t <= t1 && push(t); t += step) {
      }
    } else {
      const bool daily = interval >= kDay;
      const int64_t step = daily ? interval / kDay * kDay : interval;
      // Each step starts from the stamp already moved, so Friday plus a day gives Monday and the
      // next gives Tuesday, with no duplicate. At 3600 seconds a day runs from 09:30 to 15:30,
      // since 16:30 rolls over to the next opening.
      for (int64_t t = intoTradingHours(daily ? t0 - t0 % kDay : t0); t <= t1 && push(t);)
        t = intoTradingHours(t + step);
    }
  }
  // One row per stamp keeps index i of every column paired with stamp i.
  const auto n = static_cast<int32_t>(stamps_.size());
  table_ = createRanTable(seed, kFinanceColumns, n);
  table_->setHLOCCols(0, 1000.0, -20.0, 20.0, 0.0, 1e308);
  table_->setCol(4, 500000.0, 2500000.0);
}

FinanceSimulatorImpl::~FinanceSimulatorImpl() {
  if (table_) table_->destroy();
}

DoubleArray FinanceSimulatorImpl::getTimeStamps() {
  return DoubleArray(static_cast<int32_t>(stamps_.size()), stamps_.data());
}
// These column numbers must match the ones filled in the constructor.
DoubleArray FinanceSimulatorImpl::getHighData() { return table_->getCol(0); }
DoubleArray FinanceSimulatorImpl::getLowData() { return table_->getCol(1); }
DoubleArray FinanceSimulatorImpl::getOpenData() { return table_->getCol(2); }
DoubleArray FinanceSimulatorImpl::getCloseData() { return table_->getCol(3); }
DoubleArray FinanceSimulatorImpl::getVolData() { return table_->getCol(4); }

}  // namespace zd
