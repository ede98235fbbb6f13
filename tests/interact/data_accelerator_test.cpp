/*
 * Checks the thinning of long data series for fast display. Adding a series builds levels, each a
 * list of the point indices it keeps, and a query then reads either a level or the raw points. The
 * subset range and its point count decide which, so the tests set them before asking for reduced
 * values. Most x values equal their index, so an x can be read as a point number.
 */
#include "interact/data_accelerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "core/value_array.h"

namespace zd {
namespace {

struct Deleter {
  void operator()(DataAccelerator* a) const { a->destroy(); }
};
using Accel = std::unique_ptr<DataAcceleratorImpl, Deleter>;

Accel make(const std::vector<double>& x) {
  return Accel(static_cast<DataAcceleratorImpl*>(
      DataAcceleratorImpl::create(x.data(), static_cast<int32_t>(x.size()))));
}

std::vector<double> ramp(int n) {
  std::vector<double> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
  return v;
}

// A wave whose every bucket of four has a distinct low and high.
std::vector<double> wave(int n) {
  std::vector<double> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = std::sin(i * 0.7) * 100 + i % 3;
  return v;
}

TEST(DataAccelerator, AtMost2000PointsGetNoLevelAndReadRaw) {
  const auto x = ramp(2000);
  const auto y = wave(2000);
  auto a = make(x);
  a->addDataSeries("s", y.data(), 2000);
  EXPECT_TRUE(a->findSeries("s")->levels.empty());
  // Both ends count, so 10 to 20 gives 11 points. Asking for 5 doesn't thin them, because there is
  // no level to read from.
  a->setSubsetRange(10, 20, 5);
  std::vector<double> out;
  a->getReducedData(out, "s", 0);
  ASSERT_EQ(out.size(), 11u);
  EXPECT_EQ(out[0], y[10]);
  a->getReducedXData(out, "s", 0);
  EXPECT_EQ(out.front(), 10);
  EXPECT_EQ(out.back(), 20);
}

TEST(DataAccelerator, A2001PointSeriesKeepsEachBucketsLowAndHigh) {
  const auto x = ramp(2001);
  const auto y = wave(2001);
  auto a = make(x);
  a->addDataSeries("s", y.data(), 2001);
  const auto s = a->findSeries("s");
  ASSERT_EQ(s->levels.size(), 1u);
  const auto& level = s->levels[0];
  EXPECT_DOUBLE_EQ(level.width, 4.0);
  // 2001 points make 500 full buckets of four and one holding a single point. Two kept per full
  // bucket give about 1001 indices.
  EXPECT_GE(level.kept.size(), 1000u);
  EXPECT_LE(level.kept.size(), 1004u);
  EXPECT_EQ(level.kept.front(), 0);
  EXPECT_EQ(level.kept.back(), 2000);
  for (size_t k = 1; k < level.kept.size(); ++k) ASSERT_LT(level.kept[k - 1], level.kept[k]);
  // Bucket 10 (points 40 to 43): its lowest and highest point are kept.
  int lo = 40;
  int hi = 40;
  for (int i = 41; i < 44; ++i) {
    if (y[static_cast<size_t>(i)] < y[static_cast<size_t>(lo)]) lo = i;
    if (y[static_cast<size_t>(i)] > y[static_cast<size_t>(hi)]) hi = i;
  }
  const auto has = [&](int i) {
    return std::find(level.kept.begin(), level.kept.end(), i) != level.kept.end();
  };
  EXPECT_TRUE(has(lo));
  EXPECT_TRUE(has(hi));
}

TEST(DataAccelerator, AGapKeepsItsEdges) {
  const int n = 6000;
  const auto x = ramp(n);
  auto y = wave(n);
  // Points 3001 to 3100 are missing. Point 3002 shares its bucket (3000 to 3003) with two kept
  // edges but is neither an edge nor a low or high, so it must go.
  for (int i = 3001; i < 3101; ++i) y[static_cast<size_t>(i)] = MissingValue;
  auto a = make(x);
  a->addDataSeries("s", y.data(), n);
  const auto& kept = a->findSeries("s")->levels.at(0).kept;
  const auto has = [&](int i) { return std::find(kept.begin(), kept.end(), i) != kept.end(); };
  EXPECT_TRUE(has(3000));  // last point before the gap
  EXPECT_TRUE(has(3001));  // first missing point
  EXPECT_TRUE(has(3101));  // first point after it
  EXPECT_FALSE(has(3002));
}

TEST(DataAccelerator, ThresholdPicksTheLevelAndTheRawData) {
  const int n = 40000;
  const auto x = ramp(n);
  const auto y = wave(n);
  auto a = make(x);
  a->addDataSeries("s", y.data(), n);
  const auto s = a->findSeries("s");
  ASSERT_GE(s->levels.size(), 3u);
  std::vector<double> out;
  // 1000 x units at 500 points: threshold 4, so the width-4 level (two
  // points per bucket of four), not the width-8 one.
  a->setSubsetRange(5000, 6000, 500);
  a->getReducedData(out, "s", 0);
  EXPECT_GE(out.size(), 495u);
  EXPECT_LE(out.size(), 506u);
  // At 1000 points the threshold is 2, finer than every level: raw data.
  a->setSubsetRange(6000, 5000, 1000);
  a->getReducedData(out, "s", 0);
  EXPECT_EQ(out.size(), 1001u);
  std::vector<double> xs;
  a->getReducedXData(xs, "s", 0);
  // The range was given as 6000 to 5000, so a first x of 5000 shows that the ends are put in
  // order.
  EXPECT_EQ(xs.front(), 5000);
  // The whole series at 1000 points stays near 1000 points.
  a->setSubsetRange(0, n - 1, 1000);
  a->getReducedData(out, "s", 0);
  a->getReducedXData(xs, "s", 0);
  EXPECT_EQ(out.size(), xs.size());
  // The threshold is about 80 here (39999 / 1000 * 2). Buckets of 32 would still give about 2500
  // points, so this bound needs a coarser level to exist and to be chosen.
  EXPECT_LE(out.size(), 2100u);
  EXPECT_GE(out.size(), 500u);
}

TEST(DataAccelerator, ExtendingEqualsBuildingAtOnce) {
  const int n = 120000;
  const auto x = ramp(n);
  auto y = wave(n);
  for (int i = 50000; i < 50100; ++i) y[static_cast<size_t>(i)] = MissingValue;
  auto grown = make(x);
  grown->addDataSeries("", x.data(), 100000);
  // Only 100000 points are announced, but the arrays already hold all n. extendLength takes no
  // pointer, so later points are read through the ones given here, which must stay valid and be
  // long enough.
  grown->addDataSeries("s", y.data(), 100000);
  grown->extendLength(110000);
  grown->extendLength(n);
  grown->extendLength(5);  // smaller: ignored
  auto whole = make(x);
  whole->addDataSeries("s", y.data(), n);
  const auto g = grown->findSeries("s");
  const auto w = whole->findSeries("s");
  ASSERT_EQ(g->count, n);
  ASSERT_EQ(g->levels.size(), w->levels.size());
  // Growing in steps has to redo buckets that were only partly filled: 110000 points end halfway
  // through a bucket of 32. A choice left over from a shorter end would make the lists differ.
  for (size_t k = 0; k < g->levels.size(); ++k) EXPECT_EQ(g->levels[k].kept, w->levels[k].kept) << k;
}

TEST(DataAccelerator, IndexesAndValues) {
  const auto x = ramp(10);
  const auto y = wave(10);
  auto a = make(x);
  a->addDataSeries("s", y.data(), 10);
  EXPECT_EQ(a->getXValue(-1), MissingValue);
  EXPECT_EQ(a->getXValue(10), MissingValue);
  EXPECT_EQ(a->getXValue(3), 3);
  EXPECT_EQ(a->getValue("t", 0), MissingValue);
  EXPECT_EQ(a->getValue("s", 2), y[2]);
  // The index is fractional: 2.25 lies a quarter of the way from point 2 to point 3. Values
  // outside the data clamp to the first or last index.
  EXPECT_DOUBLE_EQ(a->getXIndexOf(2.25), 2.25);
  EXPECT_EQ(a->getXIndexOf(-5), 0);
  EXPECT_EQ(a->getXIndexOf(1e9), 9);
  // From here on the clamp follows the subset, widened outwards to whole points: 2.5 to 6.5
  // becomes 2 to 7.
  a->setSubsetRange(2.5, 6.5, 10);
  EXPECT_EQ(a->getXIndexOf(0), 2);
  EXPECT_EQ(a->getXIndexOf(100), 7);
  const std::vector<double> none;
  auto empty = make(none);
  EXPECT_EQ(empty->getXIndexOf(5), 0);
  empty->setSubsetRange(0, 1, 10);
  std::vector<double> out{1, 2};
  empty->getReducedData(out, "s", 10);
  EXPECT_TRUE(out.empty());
}

TEST(DataAccelerator, HostileDataStayBounded) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const int n = 30000;
  struct Case {
    const char* what;
    std::vector<double> x;
    std::vector<double> y;
    size_t maxLevels;
  };
  std::vector<Case> cases;
  {
    Case c{"all x equal", std::vector<double>(n, 7.0), wave(n), 0};
    cases.push_back(c);
  }
  {
    // Each point borders a gap, so keeping the edges of gaps lets a level drop next to nothing.
    // The limit stops such useless levels from piling up.
    Case c{"gap at every other point", ramp(n), wave(n), 2};
    for (int i = 1; i < n; i += 2) c.y[static_cast<size_t>(i)] = MissingValue;
    cases.push_back(c);
  }
  {
    Case c{"unsorted and NaN x", ramp(n), wave(n), 40};
    // Odd multiples of 7 become NaN and even ones large negative numbers, such as -1.4e301 at 14,
    // so the order of x can't be relied on.
    for (int i = 0; i < n; i += 7) c.x[static_cast<size_t>(i)] = (i % 2) ? nan : -1e300 * i;
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    auto a = make(c.x);
    a->addDataSeries("s", c.y.data(), n);
    EXPECT_LE(a->findSeries("s")->levels.size(), c.maxLevels) << c.what;
    a->setSubsetRange(nan, 100, 300);
    std::vector<double> out;
    a->getReducedData(out, "s", 300);
    EXPECT_LE(out.size(), static_cast<size_t>(n)) << c.what;
    EXPECT_GE(a->getXIndexOf(nan), 0) << c.what;
  }
}

TEST(DataAccelerator, TwoThreadsAddingOneSeries) {
  const int n = 200000;
  const auto x = ramp(n);
  const auto y = wave(n);
  auto a = make(x);
  // Both threads add the same name and data at once. The joins come before any read, and the
  // result has to match a series added by a single call.
  std::thread t1([&] { a->addDataSeries("s", y.data(), n); });
  std::thread t2([&] { a->addDataSeries("s", y.data(), n); });
  t1.join();
  t2.join();
  auto whole = make(x);
  whole->addDataSeries("s", y.data(), n);
  const auto s = a->findSeries("s");
  ASSERT_EQ(s->levels.size(), whole->findSeries("s")->levels.size());
  EXPECT_EQ(s->levels.back().kept, whole->findSeries("s")->levels.back().kept);
}

}  // namespace
}  // namespace zd
