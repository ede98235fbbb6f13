/*
 * Checks the random data sources from the bottom up: the number generator, the tables and series
 * that draw from it, and the finance simulator that turns draws into trading prices and time
 * stamps. Seeds are fixed, so two objects with the same seed and the same calls must give equal
 * values. Results come back as arrays that belong to the object queried, so a test reads or copies
 * them before it calls destroy(). Many cases feed impossible sizes, limits or steps, where the
 * expected answer is an empty array or a fill that ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/isaac_random.h"
#include "interact/finance_simulator.h"
#include "interact/ran_series.h"
#include "interact/ran_table.h"

namespace zd {
namespace {

// Gives a calendar time as seconds in a double, the form in which date columns and time stamps are
// compared. Seconds within the minute are fixed at 0.
double chartTime(int y, int mo, int d, int h = 0, int mi = 0) {
  CalendarTime c;
  calendarSet(c, y, mo, d, h, mi, 0);
  return static_cast<double>(calendarToSeconds(c));
}

// Copies the values out, so they outlast a refill or destroy() of their owner and whole series can
// be compared with ==.
std::vector<double> copyOf(DoubleArray a) { return std::vector<double>(a.begin(), a.end()); }

TEST(IsaacRandom, SeedZeroGivesItsFirstDraws) {
  IsaacRandom r(0);
  EXPECT_EQ(r.next(), 2737393670u);
  EXPECT_EQ(r.next(), 1162241970u);
  EXPECT_EQ(r.next(), 2323483827u);
  // Draws 4 to 16 use up the first refill; the 17th comes from a second one
  // and so differs from every draw of the first.
  IsaacRandom s(0);
  std::vector<uint32_t> first;
  for (int i = 0; i < 16; ++i) first.push_back(s.next());
  // A second refill that restarted the same sequence would return the first draw again and give a
  // count above 0.
  EXPECT_EQ(std::count(first.begin(), first.end(), s.next()), 0);
}

TEST(IsaacRandom, LeavesTheCallersRandAlone) {
  std::srand(77);
  const int expected = std::rand();
  // Seeding again rewinds rand() to the point before expected was drawn. If anything created below
  // called rand() or srand(), the final rand() would no longer return that first value.
  std::srand(77);
  RanSeries* s = createRanSeries(5);
  s->getSeries(100, 0, 1);
  s->getGaussianSeries(100, 0, 1);
  s->destroy();
  FinanceSimulatorImpl::create(1, chartTime(2020, 1, 1), chartTime(2020, 3, 1), 86400)->destroy();
  EXPECT_EQ(std::rand(), expected);
}

TEST(RanTable, SeedTextAndFinanceSeeds) {
  EXPECT_EQ(seedOfText("abc"), 2083u);
  EXPECT_EQ(seedOfText(""), 0u);
  EXPECT_EQ(seedOfText(nullptr), 0u);
  // Over a million characters, with no expectation on the result: the call only has to come back.
  const std::string big(1 << 20, 'q');
  (void)seedOfText(big.c_str());
  const double t0 = chartTime(2021, 3, 1);
  const double t1 = chartTime(2021, 5, 1);
  // "abc" has the seed 2083, so the simulator made from the text must equal the one made from the
  // number, in prices and volumes alike.
  FinanceSimulator* a = FinanceSimulatorImpl::create2("abc", t0, t1, 86400);
  FinanceSimulator* b = FinanceSimulatorImpl::create(2083, t0, t1, 86400);
  EXPECT_EQ(copyOf(a->getCloseData()), copyOf(b->getCloseData()));
  EXPECT_EQ(copyOf(a->getVolData()), copyOf(b->getVolData()));
  a->destroy();
  b->destroy();
}

TEST(RanTable, ColumnsStayInTheirLimits) {
  RanTable* t = createRanTable(3, 6, 500);
  // The limits are given high first; the values must still lie in 1 to 5, so their order does not
  // matter.
  t->setCol(0, 5, 1);
  for (double v : t->getCol(0)) {
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 5);
  }
  // A start outside the limits is stored; every later row lies inside.
  t->setCol2(1, 50, -3, 3, 0, 10);
  const auto walk = copyOf(t->getCol(1));
  EXPECT_EQ(walk[0], 50);
  for (size_t i = 1; i < walk.size(); ++i) {
    ASSERT_GE(walk[i], 0);
    ASSERT_LE(walk[i], 10);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  t->setCol2(1, 1, -1, 1, nan, nan);  // NaN limits end, whatever they give
  // The six columns are 0 to 5, so 6 is the first index past the end. A bad index gives an empty
  // array.
  EXPECT_TRUE(t->getCol(6).empty());
  EXPECT_TRUE(t->getCol(-1).empty());
  t->destroy();
}

TEST(RanTable, HLOCPricesAreRoundedAndOrdered) {
  RanTable* t = createRanTable(9, 4, 300);
  t->setHLOCCols(1, 100, -2, 2, 0, 1e308);  // columns 1 to 4 do not all exist
  EXPECT_EQ(t->getCol(0)[0], 0);
  t->setHLOCCols(0, 1000, -20, 20, 0, 1e308);
  // The four columns from the start column on hold high, low, open and close, in that order.
  const auto high = copyOf(t->getCol(0));
  const auto low = copyOf(t->getCol(1));
  const auto open = copyOf(t->getCol(2));
  const auto close = copyOf(t->getCol(3));
  EXPECT_EQ(open[0], 1000);
  for (size_t i = 0; i < high.size(); ++i) {
    ASSERT_GE(high[i], std::max(open[i], close[i]));
    ASSERT_LE(low[i], std::min(open[i], close[i]));
    for (double p : {high[i], low[i], close[i]}) {
      // From 200 up, prices are whole numbers. The open price is left out here and takes part in
      // the ordering checks only.
      if (p >= 200) {
        ASSERT_EQ(p, std::floor(p)) << i;
      }
    }
  }
  RanTable* small = createRanTable(9, 4, 300);
  // The upper limit of 199 keeps all prices below 200, where they are rounded to one decimal. The
  // check allows a small error because tenths have no exact binary form.
  small->setHLOCCols(0, 50, -1, 1, 20, 199);
  for (double p : small->getCol(3)) ASSERT_NEAR(p * 10, std::round(p * 10), 1e-6);
  small->destroy();
  t->destroy();
}

TEST(RanTable, DatesAndSelectDate) {
  const double friday = chartTime(2021, 1, 1);  // a Friday
  // Weekdays count from Monday as 1, so Friday is 5. The expected dates below depend on this start
  // day.
  ASSERT_EQ(weekDayOfSeconds(static_cast<int64_t>(friday)), 5);
  RanTable* t = createRanTable(1, 2, 4);
  t->setDateCol(0, friday, 86400, false);
  EXPECT_EQ(copyOf(t->getCol(0)),
            (std::vector<double>{friday, friday + 86400, friday + 2 * 86400, friday + 3 * 86400}));
  // With weekdays only, the step from Friday passes over Saturday and Sunday, so the second row is
  // three days later.
  t->setDateCol(0, friday, 86400, true);
  EXPECT_EQ(copyOf(t->getCol(0)),
            (std::vector<double>{friday, friday + 3 * 86400, friday + 4 * 86400, friday + 5 * 86400}));
  // 2592000 seconds are 30 days, yet the step is taken as a calendar month: January 15 leads to
  // February 15, which is 31 days on.
  t->setDateCol(0, chartTime(2021, 1, 15), 2592000, false);
  EXPECT_EQ(t->getCol(0)[1], chartTime(2021, 2, 15));
  EXPECT_EQ(t->getCol(0)[3], chartTime(2021, 4, 15));
  // Whole weeks, or a step that rounds to no time at all, from a Saturday,
  // weekdays only: both end.
  t->setDateCol(0, friday + 86400, 604800, true);
  // Adding whole weeks to a Saturday only ever gives Saturdays, so the row has to move on to
  // Monday to be a weekday.
  EXPECT_EQ(weekDayOfSeconds(static_cast<int64_t>(t->getCol(0)[1])), 1);
  t->setDateCol(0, friday + 86400, 0.2, true);
  // A step of no length can never leave the Saturday, so the fourth row still holds the start
  // date.
  EXPECT_EQ(t->getCol(0)[3], friday + 86400);

  t->setCol(1, 0, 1);
  t->setDateCol(0, friday, 86400, false);
  const double keptValue = t->getCol(1)[1];
  // The rows are Friday plus 0, 1, 2 and 3 days. Row 0 is one second too early, row 2 equals the
  // inclusive upper end, so rows 1 and 2 stay. Every column is cut alike, which moves the old row
  // 1 of column 1 to row 0.
  EXPECT_EQ(t->selectDate(0, friday + 1, friday + 2 * 86400), 2);
  EXPECT_EQ(t->getCol(0).size(), 2);
  EXPECT_EQ(t->getCol(1)[0], keptValue);
  // The lower end lies after the upper one, so no row qualifies and all columns become empty.
  EXPECT_EQ(t->selectDate(0, friday + 9e9, friday), 0);
  EXPECT_EQ(t->getCol(1).size(), 0);
  t->destroy();
}

TEST(RanSeries, SeriesRepeatAndStayValid) {
  RanSeries* a = createRanSeries(11);
  RanSeries* b = createRanSeries(11);
  const DoubleArray first = a->getSeries(3, 10, 20);
  double filled[3];
  b->fillSeries(filled, 3, 10, 20);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(first[i], filled[i]);
    EXPECT_GE(first[i], 10);
    EXPECT_LE(first[i], 20);
  }
  const DoubleArray second = a->getSeries(3, 10, 20);
  // The second result has storage of its own, so an array handed out earlier is not overwritten.
  EXPECT_NE(first.data, second.data);
  EXPECT_GE(first[0], 10);  // still readable
  const DoubleArray dates = a->getDateSeries(3, 1, chartTime(2021, 1, 1), 86400);
  // January 1, 2021 is a Friday; the second date is the Monday after it.
  EXPECT_EQ(dates[1], chartTime(2021, 1, 4));
  a->destroy();
  b->destroy();
}

TEST(RanSeries, TwoDimensionalSeriesAndItsLimits) {
  RanSeries* s = createRanSeries(2);
  const DoubleArray g = s->get2DSeries(3, 2, 0, 100);
  ASSERT_EQ(g.size(), 6);
  // The grid is scaled so that its lowest and highest values meet the limits, up to rounding.
  EXPECT_NEAR(*std::min_element(g.begin(), g.end()), 0, 1e-9);
  EXPECT_NEAR(*std::max_element(g.begin(), g.end()), 100, 1e-9);
  const DoubleArray one = s->get2DSeries(1, 1, 0, 100);
  ASSERT_EQ(one.size(), 1);
  // A single value has no spread to scale by and takes the middle of the limits.
  EXPECT_EQ(one[0], 50);
  struct Case {
    int x, y;
  };
  // Each side needs its own check: -4 x -4 has the harmless product 16, and 65536 x 65536 is 2^32,
  // which wraps to 0 in 32 bits. 8193 x 8192 exceeds 2^26 by 8192.
  for (const Case c : {Case{-1, 5}, Case{5, -1}, Case{-4, -4}, Case{65536, 65536}, Case{8193, 8192},
                       Case{0, 10}}) {
    EXPECT_TRUE(s->get2DSeries(c.x, c.y, 0, 1).empty()) << c.x << " " << c.y;
  }
  EXPECT_TRUE(s->getSeries(-5, 0, 1).empty());
  EXPECT_TRUE(s->getSeries(0x7fffffff, 0, 1).empty());
  EXPECT_TRUE(s->getGaussianSeries(-1, 0, 1).empty());
  s->destroy();
}

TEST(RanSeries, GaussianDraws) {
  RanSeries* s = createRanSeries(4);
  const DoubleArray g = s->getGaussianSeries(100001, 3, 2);
  double sum = 0;
  double sq = 0;
  for (double v : g) {
    sum += v;
    sq += v * v;
  }
  const double mean = sum / g.size();
  // The standard error of the mean is 2 / sqrt(100001), about 0.006, so 0.03 leaves nearly five of
  // them.
  EXPECT_NEAR(mean, 3, 0.03);
  EXPECT_NEAR(std::sqrt(sq / g.size() - mean * mean), 2, 0.03);
  // An odd count drops the last pair's second value: five values use three
  // accepted pairs, like six do.
  RanSeries* a = createRanSeries(8);
  RanSeries* b = createRanSeries(8);
  const auto five = copyOf(a->getGaussianSeries(5, 0, 1));
  const auto six = copyOf(b->getGaussianSeries(6, 0, 1));
  EXPECT_EQ(five, std::vector<double>(six.begin(), six.begin() + 5));
  EXPECT_EQ(copyOf(a->getSeries(4, 0, 1)), copyOf(b->getSeries(4, 0, 1)));
  a->destroy();
  b->destroy();
  s->destroy();
}

TEST(FinanceSimulator, TradingStamps) {
  struct Case {
    const char* what;
    double start;
    int interval;
    // Only the leading stamps; the series goes on to the end date.
    std::vector<double> first;
  };
  const double saturday = chartTime(2021, 1, 2);
  const double friday1530 = chartTime(2021, 1, 8, 15, 30);
  // Daily and hourly stamps begin at 9:30 on weekdays. An hour after Friday 15:30 would be 16:30,
  // which is past the trading day, so Monday 9:30 follows. Monthly stamps fall on the first of a
  // month, so a start on the 15th waits for February 1, and weekly ones fall on Mondays.
  const std::vector<Case> cases = {
      {"daily from a Saturday", saturday, 86400,
       {chartTime(2021, 1, 4, 9, 30), chartTime(2021, 1, 5, 9, 30), chartTime(2021, 1, 6, 9, 30)}},
      {"hourly from Friday 15:30", friday1530, 3600,
       {friday1530, chartTime(2021, 1, 11, 9, 30), chartTime(2021, 1, 11, 10, 30)}},
      {"monthly from the 15th", chartTime(2021, 1, 15), 2592000,
       {chartTime(2021, 2, 1), chartTime(2021, 3, 1)}},
      {"two months", chartTime(2021, 1, 15), 2 * 2592000, {chartTime(2021, 2, 1), chartTime(2021, 4, 1)}},
      {"weekly", saturday, 604800, {chartTime(2021, 1, 4), chartTime(2021, 1, 11)}},
  };
  for (const Case& c : cases) {
    FinanceSimulator* f = FinanceSimulatorImpl::create(7, c.start, chartTime(2021, 12, 31), c.interval);
    const auto stamps = copyOf(f->getTimeStamps());
    // This must stop the test, since the range compared next would otherwise run past the end of
    // stamps.
    ASSERT_GE(stamps.size(), c.first.size()) << c.what;
    EXPECT_EQ(std::vector<double>(stamps.begin(), stamps.begin() + static_cast<long>(c.first.size())),
              c.first)
        << c.what;
    EXPECT_EQ(f->getCloseData().size(), static_cast<int32_t>(stamps.size())) << c.what;
    EXPECT_EQ(f->getOpenData()[0], 1000) << c.what;
    f->destroy();
  }
  // Such an interval never reaches the end date, so the series have to stay empty.
  for (int interval : {0, -86400}) {
    FinanceSimulator* f = FinanceSimulatorImpl::create(7, saturday, chartTime(2021, 12, 31), interval);
    EXPECT_TRUE(f->getTimeStamps().empty());
    EXPECT_TRUE(f->getHighData().empty());
    f->destroy();
  }
  FinanceSimulator* late = FinanceSimulatorImpl::create(7, chartTime(2022, 1, 1), saturday, 86400);
  EXPECT_TRUE(late->getVolData().empty());
  late->destroy();
}

// Every series of a simulator has as many values as it has stamps. The
// stamps are held to kMaxFinanceStamps, which is exactly what a table of the
// simulator's columns gives rows to (one stamp more and the table would give
// none: the prices came back empty beside a full list of stamps); a lower
// limit shows the cut in every series without building the 300 MB table of
// the real one.
TEST(FinanceSimulator, EverySeriesHasTheStampCount) {
  EXPECT_TRUE(ranTableHolds(kFinanceColumns, kMaxFinanceStamps));
  EXPECT_FALSE(ranTableHolds(kFinanceColumns, kMaxFinanceStamps + 1));
  RanTable* over = createRanTable(1, kFinanceColumns, static_cast<int32_t>(kMaxFinanceStamps + 1));
  EXPECT_TRUE(over->getCol(kFinanceColumns - 1).empty());
  over->destroy();

  const double t0 = chartTime(2021, 1, 1);
  const double t1 = chartTime(2021, 12, 31);
  constexpr int32_t kLimit = 10;
  // One interval for each way of stepping: within the day, by day, by week and by month.
  for (int interval : {60, 86400, 604800, 2592000}) {
    FinanceSimulatorImpl whole(5, t0, t1, interval);
    FinanceSimulatorImpl cut(5, t0, t1, interval, kLimit);
    const auto all = copyOf(whole.getTimeStamps());
    // Guards the range of kLimit values below and makes sure the limit really cuts something. The
    // monthly run is the tightest, with at most twelve stamps in the year.
    ASSERT_GT(all.size(), size_t{kLimit}) << interval;
    EXPECT_EQ(copyOf(cut.getTimeStamps()),
              std::vector<double>(all.begin(), all.begin() + kLimit))
        << interval;
    for (DoubleArray series : {cut.getHighData(), cut.getLowData(), cut.getOpenData(),
                               cut.getCloseData(), cut.getVolData()})
      EXPECT_EQ(series.size(), kLimit) << interval;
    EXPECT_EQ(whole.getVolData().size(), static_cast<int32_t>(all.size())) << interval;
  }
}

}  // namespace
}  // namespace zd
