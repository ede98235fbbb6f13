// The x position of a layer nearest to a pixel: a cache of each index's x
// pixel and the indexes sorted by it, built at the first query after the
// chart is laid out and kept with the layer.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "axis/axis.h"
#include "chart/data_accelerator.h"
#include "xy/layer_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// The sort key of a cache entry: missing entries before every pixel.
double orderKey(double coor) {
  return coor == MissingValue ? -std::numeric_limits<double>::infinity() : coor;
}

}  // namespace

double LayerImpl::getNearestXValue(double xCoor) {
  const int32_t k = findXIndex(xCoor);
  return k < 0 ? MissingValue : nearestXPosition(k);
}

int32_t LayerImpl::getXIndexOf(double xValue, double tolerance) {
  if (!chart) return -1;
  const int32_t k = findXIndex(chart->xValueToCoor(xValue));
  if (k < 0) return -1;
  // Written so that a NaN distance or tolerance finds nothing.
  if (!(std::fabs(nearestXPosition(k) - xValue) <= tolerance)) return -1;
  return k;
}

// An accelerated layer draws reduced points, but its nearest x answers name
// the accelerator's own points: the index and the x value are those of the
// full data.
double LayerImpl::nearestXPosition(int32_t index) {
  return accelerator ? accelerator->getXValue(index) : getXPosition(index);
}

int32_t LayerImpl::findXIndex(double xCoor) {
  if (accelerator) {
    if (!chart || xCoor == MissingValue || std::isnan(xCoor)) return -1;
    const double f = accelerator->getXIndexOf(chart->xCoorToValue(xCoor));
    if (!(f >= 0)) return -1;
    return static_cast<int32_t>(std::floor(std::min(f, 2147483646.0) + 0.5));
  }
  Axis* axis = chart ? chart->xAxis() : nullptr;
  if (!axis) return -1;
  if (xCoorCache.empty() && pointCount > 0) {
    const double a = axis->getMinValue();
    const double b = axis->getMaxValue();
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    xCoorCache.reserve(static_cast<size_t>(pointCount));
    for (int32_t k = 0; k < pointCount; ++k) {
      const double x = getXPosition(k);
      double c = MissingValue;
      if (x != MissingValue && x >= lo && x <= hi) {
        c = chart->xValueToCoor(x);
        // A pixel that is no number could not be ordered.
        if (!std::isfinite(c)) c = MissingValue;
      }
      xCoorCache.push_back(c);
    }
    xOrder.clear();
  }
  if (xCoor == MissingValue || std::isnan(xCoor) || xCoorCache.empty()) return -1;
  // An infinite pixel is beyond every entry, and must stay apart from the
  // key of the missing ones.
  if (std::isinf(xCoor))
    xCoor = xCoor < 0 ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();

  const auto n = static_cast<int32_t>(xCoorCache.size());
  if (xOrder.size() != xCoorCache.size()) {
    xOrder.resize(static_cast<size_t>(n));
    std::iota(xOrder.begin(), xOrder.end(), 0);
    std::stable_sort(xOrder.begin(), xOrder.end(), [this](int32_t p, int32_t q) {
      return orderKey(xCoorCache[static_cast<size_t>(p)]) <
             orderKey(xCoorCache[static_cast<size_t>(q)]);
    });
  }
  const auto entry = [this](int32_t index) { return xCoorCache[static_cast<size_t>(index)]; };

  // The first index whose pixel is present and not below xCoor.
  const auto at = std::partition_point(xOrder.begin(), xOrder.end(), [&](int32_t index) {
    return orderKey(entry(index)) < xCoor;
  });
  // With every pixel missing no index lies on the axis.
  if (entry(xOrder.back()) == MissingValue) return -1;
  if (at == xOrder.end()) return xOrder.back();
  if (at == xOrder.begin()) return xOrder.front();
  const int32_t p = *(at - 1);
  const int32_t q = *at;
  if (entry(p) == MissingValue) return q;
  // A tie goes to the lower pixel.
  return xCoor - entry(p) > entry(q) - xCoor ? q : p;
}

}  // namespace zd
