// RanTable: columns of random values over one row count: uniform values,
// bounded random walks, chart times and simulated prices, drawn from the
// table's own generator. Also the chart-time stepping that random series
// share.
#pragma once

#include <cstdint>
#include <vector>

#include "core/isaac_random.h"
#include "core/value_array.h"

namespace zd {

// The most values one random object allocates in one array (or one table):
// a request above it gives nothing rather than an allocation that fails.
inline constexpr int64_t kMaxRandomValues = int64_t{1} << 26;

// Whether a table of that many columns and rows gets its rows.
constexpr bool ranTableHolds(int64_t columns, int64_t rows) {
  return columns * rows <= kMaxRandomValues && columns <= kMaxRandomValues;
}

class RanTable {
 public:
  // Deletes the table and its columns.
  virtual void destroy() = 0;
  virtual ~RanTable() = default;
  // Keeps, in every column, the rows whose value in the ascending column
  // lies in [startTime, endTime]; the number kept.
  virtual int32_t selectDate(int32_t column, double startTime, double endTime) = 0;
  virtual void setCol(int32_t column, double a, double b) = 0;
  virtual void setCol2(int32_t column, double start, double stepA, double stepB, double lower,
                       double upper) = 0;
  virtual void setDateCol(int32_t column, double startTime, double timeStep, bool weekdaysOnly) = 0;
  virtual void setHLOCCols(int32_t firstColumn, double start, double stepA, double stepB,
                           double lower, double upper) = 0;
  // Points into the table; empty for a column that does not exist.
  virtual DoubleArray getCol(int32_t column) = 0;
};

class RanTableImpl final : public RanTable {
 public:
  // Columns and rows below 0 count as 0; a table of more than
  // kMaxRandomValues values gets no rows.
  [[nodiscard]] static RanTable* create(int32_t seed, int32_t columns, int32_t rows);
  RanTableImpl(int32_t seed, int32_t columns, int32_t rows);

  void destroy() override { delete this; }
  int32_t selectDate(int32_t column, double startTime, double endTime) override;
  void setCol(int32_t column, double a, double b) override;
  void setCol2(int32_t column, double start, double stepA, double stepB, double lower,
               double upper) override;
  void setDateCol(int32_t column, double startTime, double timeStep, bool weekdaysOnly) override;
  void setHLOCCols(int32_t firstColumn, double start, double stepA, double stepB, double lower,
                   double upper) override;
  DoubleArray getCol(int32_t column) override;

 private:
  struct Column {
    int32_t rows = 0;
    std::vector<double> values;
  };
  Column* column(int32_t index);

  IsaacRandom random_;
  std::vector<Column> columns_;
};

// Chart times from start: repeated addition of step when it is under 30 days
// and weekdays are not asked for, else calendar steps (360-day years, 30-day
// months, days, hours, minutes, seconds), Saturdays and Sundays skipped with
// weekdaysOnly (the first value keeps the start).
void fillChartTimes(double* values, int32_t count, double start, double step, bool weekdaysOnly);

// The seed a text stands for: a shift-and-xor hash of its bytes.
uint32_t seedOfText(const char* text);

inline RanTable* createRanTable(int32_t seed, int32_t columns, int32_t rows) {
  return RanTableImpl::create(seed, columns, rows);
}

}  // namespace zd
