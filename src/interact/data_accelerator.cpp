// DataAcceleratorImpl: building, extending and reading the reduction levels.
#include "interact/data_accelerator.h"

#include <algorithm>
#include <cmath>

#include "core/value_array.h"

namespace zd {

namespace {

// The bucket of a point with no value: it takes part in no bucket.
constexpr int64_t kNoBucket = INT64_MIN;
// Buckets are held in 64 bits and limited to +-2^62, so that even x values
// far outside the first ones (unsorted data) neither overflow the bucket nor
// the difference of two buckets.
constexpr double kBucketLimit = 4611686018427387904.0;

bool isAbsent(double v) { return v == MissingValue || std::isnan(v); }

// The bucket of raw point i at a level whose width has the reciprocal inv.
int64_t bucketOf(const double* x, const double* y, int32_t i, double inv) {
  if (isAbsent(x[i]) || isAbsent(y[i])) return kNoBucket;
  const double d = (x[i] - x[0]) * inv;
  if (std::isnan(d)) return kNoBucket;
  return static_cast<int64_t>(std::clamp(d, -kBucketLimit, kBucketLimit));
}

// The first position p of the ascending list whose entry is not below v; n
// when there is none. Written out so that unsorted or NaN data still give a
// position inside the list.
template <class Entry>
int32_t firstNotBelow(int32_t n, double v, Entry entry) {
  int32_t lo = 0;
  int32_t hi = n;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (entry(mid) < v)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

}  // namespace

DataAccelerator* DataAcceleratorImpl::create(const double* x, int32_t count) {
  return new DataAcceleratorImpl(x, count);
}

DataAcceleratorImpl::DataAcceleratorImpl(const double* x, int32_t count)
    : x_(x), xCount_(x && count > 0 ? count : 0) {
  mutex_.init();
}

DataAcceleratorImpl::~DataAcceleratorImpl() {
  series_.clear();
  mutex_.destroy();
}

std::shared_ptr<AcceleratedSeries> DataAcceleratorImpl::findSeries(const char* name) {
  CountedLock lock(mutex_);
  const auto it = series_.find(name ? name : "");
  return it == series_.end() ? nullptr : it->second;
}

// --- adding and extending ----------------------------------------------------

void DataAcceleratorImpl::addDataSeries(const char* name, const double* values, int32_t count) {
  if (!name || !*name) {
    CountedLock lock(mutex_);
    x_ = values;
    xCount_ = values && count > 0 ? count : 0;
    return;
  }
  if (!values || count < 0) count = 0;
  {
    // A series already present is brought up to date in place, under the
    // lock, so that a concurrent extendLength or re-add never works on it at
    // the same time.
    CountedLock lock(mutex_);
    const auto it = series_.find(name);
    if (it != series_.end()) {
      rebuildLevels(*it->second, values, std::min(count, xCount_));
      return;
    }
  }
  // A new series is built before it enters the map, without the lock; should
  // another thread have entered one under the same name meanwhile, it is
  // replaced, and freed once its last holder lets it go.
  auto series = std::make_shared<AcceleratedSeries>();
  int32_t n = 0;
  {
    CountedLock lock(mutex_);
    n = std::min(count, xCount_);
  }
  rebuildLevels(*series, values, n);
  CountedLock lock(mutex_);
  series_[name] = std::move(series);
}

void DataAcceleratorImpl::extendLength(int32_t count) {
  CountedLock lock(mutex_);
  if (!x_ || count < xCount_) return;
  xCount_ = count;
  for (auto& entry : series_) rebuildLevels(*entry.second, nullptr, count);
}

void DataAcceleratorImpl::rebuildLevels(AcceleratedSeries& series, const double* values,
                                        int32_t count) const {
  if (values) series.values = values;
  series.count = series.values && x_ ? std::max(count, 0) : 0;
  const int32_t n = series.count;
  auto& levels = series.levels;
  for (size_t k = 0; k < levels.size(); ++k)
    buildReducedLevel(levels[k], k == 0 ? nullptr : &levels[k - 1], n, series.values);
  if (n < 2) return;
  const double range = std::fabs(x_[n - 1] - x_[0]);
  // All x equal (or no number): no bucket width would reduce anything.
  if (!(range > 0) || !std::isfinite(range)) return;
  while (static_cast<int32_t>(levels.size()) < kMaxLevels) {
    const auto top = levels.empty() ? static_cast<size_t>(n) : levels.back().kept.size();
    if (top <= static_cast<size_t>(kTopPoints)) break;
    if (!levels.empty()) {
      // A level that removed under a tenth of the points below it, or whose
      // buckets already span the data, shows that wider ones will not help
      // (a gap at every other point keeps every point at every width).
      const size_t below = levels.size() == 1 ? static_cast<size_t>(n)
                                              : levels[levels.size() - 2].kept.size();
      if (static_cast<double>(top) > 0.9 * static_cast<double>(below)) break;
      if (levels.back().width >= range) break;
    }
    const double width = levels.empty() ? 4 * range / (n - 1) : 2 * levels.back().width;
    if (!(width > 0) || !std::isfinite(width)) break;
    AcceleratorLevel level;
    level.width = width;
    buildReducedLevel(level, levels.empty() ? nullptr : &levels.back(), n, series.values);
    levels.push_back(std::move(level));
  }
}

void DataAcceleratorImpl::buildReducedLevel(AcceleratorLevel& level, const AcceleratorLevel* below,
                                            int32_t count, const double* y) const {
  const int32_t total = below ? static_cast<int32_t>(below->kept.size()) : count;
  if (total < 1 || !y) return;
  const auto source = [below](int32_t p) { return below ? below->kept[static_cast<size_t>(p)] : p; };
  const double inv = 1 / level.width;
  const double* x = x_;
  auto& kept = level.kept;
  const auto append = [&kept](int32_t i) {
    if (kept.empty() || kept.back() != i) kept.push_back(i);
  };

  kept.resize(static_cast<size_t>(std::min<int32_t>(level.settled, static_cast<int32_t>(kept.size()))));
  int32_t resume = std::clamp(level.resume, 0, total);
  int64_t prev = resume >= 1 ? bucketOf(x, y, source(resume - 1), inv) : kNoBucket;
  int32_t first = -1;
  int32_t lo = -1;
  int32_t hi = -1;
  int32_t last = -1;
  for (int32_t p = resume; p < total; ++p) {
    const int32_t i = source(p);
    const int64_t b = bucketOf(x, y, i, inv);
    // (A resumed build that finds its open bucket continuing, which only
    // replaced data can cause, starts a run there.)
    if (b == prev && b != kNoBucket && last >= 0) {
      last = i;
      if (y[i] > y[hi]) hi = i;
      if (y[lo] > y[i]) lo = i;
    } else if (b != prev || b != kNoBucket) {
      const bool adjacent = b != kNoBucket && prev != kNoBucket && (b - prev <= 1 && prev - b <= 1);
      if (first >= 0) append(first);
      if (last == -1 || prev == kNoBucket) {
        first = adjacent ? -1 : i;
      } else {
        const int32_t smaller = std::min(lo, hi);
        const int32_t larger = std::max(lo, hi);
        append(smaller);
        append(larger);
        if (adjacent) {
          first = -1;
        } else {
          if (last != larger) append(last);
          first = i;
        }
      }
      resume = p;
      lo = hi = last = i;
    }
    prev = b;
  }
  level.resume = resume;
  level.settled = static_cast<int32_t>(kept.size());
  if (last >= 0 && prev != kNoBucket) {
    if (first >= 0) append(first);
    const int32_t larger = std::max(lo, hi);
    append(std::min(lo, hi));
    append(larger);
    if (last != larger) append(last);
  }
}

// --- subset and reading ----------------------------------------------------------

double DataAcceleratorImpl::fractionalIndex(double v) const {
  const int32_t n = xCount_;
  if (n <= 0) return -1;
  const int32_t i = firstNotBelow(n, v, [this](int32_t k) { return x_[k]; });
  if (i == n) return n - 1;
  if (i == 0 || x_[i] == v) return i;
  const double f = i - (x_[i] - v) / (x_[i] - x_[i - 1]);
  // Equal or unsorted neighbours give no number or one outside them.
  return std::isnan(f) ? i : std::clamp(f, static_cast<double>(i - 1), static_cast<double>(i));
}

void DataAcceleratorImpl::setSubsetRange(double x1, double x2, int32_t pointCount) {
  subsetWidth_ = std::fabs(x2 - x1);
  subsetPoints_ = pointCount;
  subsetSet_ = true;
  if (xCount_ <= 0) {
    subsetFirst_ = subsetLast_ = -1;
    return;
  }
  const double f1 = fractionalIndex(x1);
  const double f2 = fractionalIndex(x2);
  subsetFirst_ = static_cast<int32_t>(std::floor(std::min(f1, f2)));
  subsetLast_ = static_cast<int32_t>(std::ceil(std::max(f1, f2)));
}

double DataAcceleratorImpl::getXIndexOf(double x) {
  const double f = fractionalIndex(x);
  const double lo = std::max(subsetFirst_, 0);
  // Without a subset the last index of the data bounds the result, so that
  // it always names a point (or is 0 for no data).
  const double hi = subsetLast_ >= 0 ? subsetLast_ : xCount_ - 1;
  return std::max(lo, std::min(f, hi));
}

double DataAcceleratorImpl::getXValue(int32_t index) {
  if (index < 0 || index >= xCount_) return MissingValue;
  return x_[index];
}

double DataAcceleratorImpl::getValue(const char* name, int32_t index) {
  const auto series = findSeries(name);
  if (!series || index < 0 || index >= series->count) return MissingValue;
  return series->values[index];
}

void DataAcceleratorImpl::getReducedXData(std::vector<double>& out, const char* name,
                                          int32_t pointCount) {
  getReducedSeries(out, name, pointCount, true);
}

void DataAcceleratorImpl::getReducedData(std::vector<double>& out, const char* name,
                                         int32_t pointCount) {
  getReducedSeries(out, name, pointCount, false);
}

void DataAcceleratorImpl::getReducedSeries(std::vector<double>& out, const char* name,
                                           int32_t pointCount, bool xValues) {
  out.clear();
  const auto series = findSeries(name);
  if (!series || series->count <= 0) return;
  const int32_t count = series->count;
  // An index past what the arrays hold now (the x array replaced by a shorter
  // one) reads as no value.
  const auto value = [&](int32_t i) {
    if (xValues) return i < xCount_ ? x_[i] : MissingValue;
    return i < count ? series->values[i] : MissingValue;
  };
  const int32_t first = std::max(subsetFirst_, 0);
  const int32_t last = std::min(subsetLast_ >= 0 ? subsetLast_ : count - 1, count - 1);
  const int32_t w = subsetPoints_ >= 1 ? subsetPoints_ : pointCount >= 1 ? pointCount : 1000;
  // Before any subset is set the view is the whole series.
  const double width =
      subsetSet_ ? subsetWidth_ : (count >= 2 && xCount_ >= count ? std::fabs(x_[count - 1] - x_[0]) : 0);
  const double threshold = 2 * (width / w);

  const auto& levels = series->levels;
  int32_t chosen = static_cast<int32_t>(levels.size()) - 1;
  for (size_t k = 0; k < levels.size(); ++k) {
    if (levels[k].width > threshold) {
      chosen = static_cast<int32_t>(k) - 1;
      break;
    }
  }
  if (chosen < 0) {
    if (last < first) return;
    out.reserve(static_cast<size_t>(last - first + 1));
    for (int32_t i = first; i <= last; ++i) out.push_back(value(i));
    return;
  }
  const auto& kept = levels[static_cast<size_t>(chosen)].kept;
  const auto size = static_cast<int32_t>(kept.size());
  if (size == 0) return;
  const auto entry = [&kept](int32_t p) { return static_cast<double>(kept[static_cast<size_t>(p)]); };
  int32_t j1 = firstNotBelow(size, first, entry);
  int32_t j2 = firstNotBelow(size, last, entry);
  if (j1 == size) j1 = size - 1;
  if (j2 == size) j2 = size - 1;
  if (j2 < j1) return;
  out.reserve(static_cast<size_t>(j2 - j1 + 1));
  for (int32_t j = j1; j <= j2; ++j) out.push_back(value(kept[static_cast<size_t>(j)]));
}

}  // namespace zd
