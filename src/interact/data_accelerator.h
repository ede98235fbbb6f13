// DataAcceleratorImpl: a pyramid of reduction levels per series. Each level
// keeps, for every bucket of x of its width, the points that shape a line
// drawn through the bucket (its lowest and highest point, plus the first and
// last where a run of values begins, ends or jumps), as 32-bit indices into
// the caller's raw arrays. Levels double in width from four times the mean x
// spacing until the top one holds at most 2000 points; a read picks the
// coarsest level still fine enough for the points a view can show.
//
// Appending is incremental: each level leaves its last bucket open (resume
// position and settled count), so the next build recomputes only that
// bucket and what follows it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chart/data_accelerator.h"
#include "core/counted_mutex.h"

namespace zd {

struct AcceleratorLevel {
  double width = 0;
  std::vector<int32_t> kept;
  int32_t resume = 0;   // source position where the open bucket begins
  int32_t settled = 0;  // kept indices of the closed buckets
};

struct AcceleratedSeries {
  const double* values = nullptr;  // the caller's, not owned
  int32_t count = 0;
  std::vector<AcceleratorLevel> levels;  // real levels, finest first
};

class DataAcceleratorImpl final : public DataAccelerator {
 public:
  // A new accelerator over the caller's x array (kept, not copied).
  [[nodiscard]] static DataAccelerator* create(const double* x, int32_t count);
  DataAcceleratorImpl(const double* x, int32_t count);
  ~DataAcceleratorImpl() override;
  DataAcceleratorImpl(const DataAcceleratorImpl&) = delete;
  DataAcceleratorImpl& operator=(const DataAcceleratorImpl&) = delete;

  void destroy() override { delete this; }
  void addDataSeries(const char* name, const double* values, int32_t count) override;
  void extendLength(int32_t count) override;
  void setSubsetRange(double x1, double x2, int32_t pointCount) override;
  void getReducedXData(std::vector<double>& out, const char* name, int32_t pointCount) override;
  void getReducedData(std::vector<double>& out, const char* name, int32_t pointCount) override;
  double getXIndexOf(double x) override;
  double getXValue(int32_t index) override;
  double getValue(const char* name, int32_t index) override;

  // --- for tests -------------------------------------------------------------
  // The series under the name (a copy of the handle, so a concurrent re-add
  // never frees what the caller holds), or null.
  std::shared_ptr<AcceleratedSeries> findSeries(const char* name);
  // Levels stop at this many.
  static constexpr int32_t kMaxLevels = 40;
  // A level is built above the top one while the top holds more points.
  static constexpr int32_t kTopPoints = 2000;

 private:
  double fractionalIndex(double v) const;
  void rebuildLevels(AcceleratedSeries& series, const double* values, int32_t count) const;
  void buildReducedLevel(AcceleratorLevel& level, const AcceleratorLevel* below, int32_t count,
                         const double* y) const;
  void getReducedSeries(std::vector<double>& out, const char* name, int32_t pointCount,
                        bool xValues);

  CountedMutex mutex_;
  const double* x_;
  int32_t xCount_;
  std::map<std::string, std::shared_ptr<AcceleratedSeries>> series_;
  int32_t subsetFirst_ = -1;
  int32_t subsetLast_ = -1;
  double subsetWidth_ = 0;
  int32_t subsetPoints_ = 0;
  bool subsetSet_ = false;
};

inline DataAccelerator* createDataAccelerator(const double* x, int32_t count) {
  return DataAcceleratorImpl::create(x, count);
}

}  // namespace zd
