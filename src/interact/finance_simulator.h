// FinanceSimulator: a simulated price history, made whole at creation: time
// stamps on trading days and hours between a start and an end time, and the
// high, low, open, close and volume of each, from a random table.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/value_array.h"
#include "interact/ran_table.h"

namespace zd {

// The columns of a simulator's table (high, low, open, close, volume) and
// the most stamps it keeps: as many as its table can give every column, so
// that every series of one simulator has the same length.
inline constexpr int32_t kFinanceColumns = 5;
inline constexpr int64_t kMaxFinanceStamps = kMaxRandomValues / kFinanceColumns;

class FinanceSimulator {
 public:
  virtual void destroy() = 0;
  virtual ~FinanceSimulator() = default;
  virtual DoubleArray getTimeStamps() = 0;
  virtual DoubleArray getHighData() = 0;
  virtual DoubleArray getLowData() = 0;
  virtual DoubleArray getOpenData() = 0;
  virtual DoubleArray getCloseData() = 0;
  virtual DoubleArray getVolData() = 0;
};

class FinanceSimulatorImpl final : public FinanceSimulator {
 public:
  // Stamps every interval seconds from startTime to endTime: monthly from 30
  // days on, weekly from 7 days, else daily or intraday in trading hours. An
  // interval of 0 or less gives no stamps; a range that would give more than
  // kMaxFinanceStamps keeps the first kMaxFinanceStamps.
  [[nodiscard]] static FinanceSimulator* create(int32_t seed, double startTime, double endTime,
                                                int32_t interval);
  // The same with the seed made from the text.
  [[nodiscard]] static FinanceSimulator* create2(const char* seed, double startTime, double endTime,
                                                 int32_t interval);
  // maxStamps below kMaxFinanceStamps keeps fewer stamps (and rows).
  FinanceSimulatorImpl(int32_t seed, double startTime, double endTime, int32_t interval,
                       int64_t maxStamps = kMaxFinanceStamps);
  ~FinanceSimulatorImpl() override;
  FinanceSimulatorImpl(const FinanceSimulatorImpl&) = delete;
  FinanceSimulatorImpl& operator=(const FinanceSimulatorImpl&) = delete;

  void destroy() override { delete this; }
  DoubleArray getTimeStamps() override;
  DoubleArray getHighData() override;
  DoubleArray getLowData() override;
  DoubleArray getOpenData() override;
  DoubleArray getCloseData() override;
  DoubleArray getVolData() override;

 private:
  std::vector<double> stamps_;
  RanTable* table_ = nullptr;  // owned
};

inline FinanceSimulator* createFinanceSimulator(int32_t seed, double startTime, double endTime,
                                                int32_t interval) {
  return FinanceSimulatorImpl::create(seed, startTime, endTime, interval);
}

}  // namespace zd
