// RanSeries: random series for charts (uniform values, bounded random walks,
// chart times, a smooth random surface, normally distributed values) drawn
// from the series' own generator. Every get operation hands out a new array
// that the series keeps until it is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/isaac_random.h"
#include "core/value_array.h"

namespace zd {

class RanSeries {
 public:
  // Deletes the series and every array it handed out.
  virtual void destroy() = 0;
  virtual ~RanSeries() = default;
  // The fill operations write count values into the caller's array.
  virtual void fillSeries(double* values, int32_t count, double minValue, double maxValue) = 0;
  virtual void fillSeries2(double* values, int32_t count, double start, double stepA, double stepB,
                           double lower, double upper) = 0;
  virtual void fillDateSeries(double* values, int32_t count, bool weekdaysOnly, double startTime,
                              double timeStep) = 0;
  // A count below 1, or above kMaxRandomValues, gives an empty array.
  virtual DoubleArray getSeries(int32_t count, double minValue, double maxValue) = 0;
  virtual DoubleArray getSeries2(int32_t count, double start, double stepA, double stepB,
                                 double lower, double upper) = 0;
  // weekdaysOnly as an int, as the exported function takes it.
  virtual DoubleArray getDateSeries(int32_t count, int32_t weekdaysOnly, double startTime,
                                    double timeStep) = 0;
  virtual DoubleArray get2DSeries(int32_t xCount, int32_t yCount, double minValue,
                                  double maxValue) = 0;
  virtual DoubleArray getGaussianSeries(int32_t count, double mean, double standardDeviation) = 0;
};

class RanSeriesImpl final : public RanSeries {
 public:
  [[nodiscard]] static RanSeries* create(int32_t seed);
  explicit RanSeriesImpl(int32_t seed) : random_(static_cast<uint32_t>(seed)) {}

  void destroy() override { delete this; }
  void fillSeries(double* values, int32_t count, double minValue, double maxValue) override;
  void fillSeries2(double* values, int32_t count, double start, double stepA, double stepB,
                   double lower, double upper) override;
  void fillDateSeries(double* values, int32_t count, bool weekdaysOnly, double startTime,
                      double timeStep) override;
  DoubleArray getSeries(int32_t count, double minValue, double maxValue) override;
  DoubleArray getSeries2(int32_t count, double start, double stepA, double stepB, double lower,
                         double upper) override;
  DoubleArray getDateSeries(int32_t count, int32_t weekdaysOnly, double startTime,
                            double timeStep) override;
  DoubleArray get2DSeries(int32_t xCount, int32_t yCount, double minValue, double maxValue) override;
  DoubleArray getGaussianSeries(int32_t count, double mean, double standardDeviation) override;

 private:
  // A new kept array of count values, or null when the count is out of range.
  std::vector<double>* newArray(int64_t count);

  IsaacRandom random_;
  std::vector<std::unique_ptr<std::vector<double>>> arrays_;
};

inline RanSeries* createRanSeries(int32_t seed) { return RanSeriesImpl::create(seed); }

}  // namespace zd
