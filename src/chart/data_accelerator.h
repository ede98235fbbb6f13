// DataAccelerator: reduced access to very long, growing series that share one
// array of x values. The interface lives here, below the layers, so that an
// XY layer can be fed from one; the implementation is in src/interact.
//
// The accelerator keeps the caller's pointers (x values and every series'
// values); it never copies or frees them. They must stay valid, and only
// grow at their ends, until the accelerator is destroyed.
#pragma once

#include <cstdint>
#include <vector>

namespace zd {

class DataAccelerator {
 public:
  virtual ~DataAccelerator() = default;
  // Deletes the object and its reduction levels, never the caller's arrays.
  virtual void destroy() = 0;
  // A null or empty name replaces the x array (count and pointer) and
  // rebuilds nothing; any other name adds the series or brings it up to date
  // with min(count, x count) points.
  virtual void addDataSeries(const char* name, const double* values, int32_t count) = 0;
  // The caller appended to the x array and to every series array in place:
  // the x count becomes count and every series is extended. A count below the
  // current x count is ignored (data only grow).
  virtual void extendLength(int32_t count) = 0;
  // The x range about to be shown and how many points it can use.
  virtual void setSubsetRange(double x1, double x2, int32_t pointCount) = 0;
  // The x values, or the values of the named series, at the points chosen for
  // the current subset; both choose the same points, so the two pair up. An
  // unknown name gives an empty vector.
  virtual void getReducedXData(std::vector<double>& out, const char* name, int32_t pointCount) = 0;
  virtual void getReducedData(std::vector<double>& out, const char* name, int32_t pointCount) = 0;
  // The fractional index of x, clamped into the subset.
  virtual double getXIndexOf(double x) = 0;
  // MissingValue outside the data.
  virtual double getXValue(int32_t index) = 0;
  virtual double getValue(const char* name, int32_t index) = 0;
};

}  // namespace zd
