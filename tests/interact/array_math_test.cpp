/*
 * Checks ArrayMath mostly through tables, where a case holds an input array, a lambda that calls
 * one or more operations, and the array expected afterwards. The runner applies each case to a
 * fresh object, copies the result out, destroys the object and compares element by element. Two
 * marker values run through the tables, one for missing data and one for minor positions, and many
 * cases pin down how an operation passes over them. Operations that return numbers, pointers or a
 * rewritten caller array have loops of their own, and the moving windows are also compared with a
 * brute-force calculation.
 */
#include "interact/array_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/chart_time.h"

namespace zd {
namespace {

// The markers are compared with ==, which works because they are ordinary numbers equal to
// themselves. NaN is not, so it needs std::isnan in the comparison below.
constexpr double M = MissingValue;
constexpr double m = kMinorPosition;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

using Values = std::vector<double>;
using Op = std::function<void(ArrayMath&)>;

// Points at the vector's own storage, so the vector must stay alive until the operation has
// finished. This is why the lambdas below put their second operand in a local variable instead of
// building it inside the call.
DoubleArray view(const Values& v) { return DoubleArray(static_cast<int32_t>(v.size()), v.data()); }

// The object's array after op, the object destroyed again.
Values after(const Values& in, const Op& op) {
  ArrayMath* am = createArrayMath(view(in));
  op(*am);
  // The result is only a pointer and a length, so its values are copied into a vector before
  // destroy().
  const DoubleArray r = am->result();
  Values out(r.begin(), r.end());
  am->destroy();
  return out;
}

// Equal element by element, NaN matching NaN.
::testing::AssertionResult same(const Values& got, const Values& want) {
  // The sizes are compared first, as the loop indexes both vectors by the length of the first. The
  // comparison is exact, so an expected value must match to the last bit.
  bool ok = got.size() == want.size();
  for (size_t i = 0; ok && i < got.size(); ++i)
    ok = got[i] == want[i] || (std::isnan(got[i]) && std::isnan(want[i]));
  if (ok) return ::testing::AssertionSuccess();
  auto text = [](const Values& v) {
    std::string s = "[";
    // Markers are printed as the letters used in the tables, so that a failure can be read next to
    // its case.
    for (double d : v) s += (d == M ? std::string("M") : d == m ? std::string("m") : std::to_string(d)) + " ";
    return s + "]";
  };
  return ::testing::AssertionFailure() << "got " << text(got) << " want " << text(want);
}

struct Case {
  const char* name;
  Values in;
  Op op;
  Values want;
};

// A failing case reports its name and the loop goes on, so one run shows every broken case in the
// table.
void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_TRUE(same(after(c.in, c.op), c.want)) << c.name;
}

// One positive, one zero and one negative test value, so that the six sign conditions each keep a
// different set of places.
const Values kB3 = {1, 0, -1};

// A missing element stays missing through arithmetic, and a missing or NaN operand makes the
// element missing. A NaN that arises from the calculation itself stays NaN: in "sub mul div" the
// last element goes 1 - 0 = 1, 1 * 0 = 0, 0 / 0 = NaN. Places beyond the end of a shorter b keep
// their value, and a b with negative length counts as empty. In financeDiv, 0/0 gives the caller's
// value, while 5/0 gives missing.
TEST(ArrayMath, Arithmetic) {
  runCases({
      {"create stores NaN as missing", {1, kNaN, 3}, [](ArrayMath&) {}, {1, M, 3}},
      {"add2", {1, kNaN, 3}, [](ArrayMath& a) { a.add2(1); }, {2, M, 4}},
      {"add2 missing", {1, 2}, [](ArrayMath& a) { a.add2(M); }, {M, M}},
      {"add2 NaN", {1, 2}, [](ArrayMath& a) { a.add2(kNaN); }, {M, M}},
      {"sub2 mul2 div2", {8, M}, [](ArrayMath& a) { a.sub2(2)->mul2(3)->div2(9); }, {2, M}},
      {"div2 by 0", {1, -1}, [](ArrayMath& a) { a.div2(0); }, {kInf, -kInf}},
      {"add shorter b", {1, 2, 3}, [](ArrayMath& a) { Values b{10}; a.add(view(b)); }, {11, 2, 3}},
      {"add longer b", {1}, [](ArrayMath& a) { Values b{10, 20}; a.add(view(b)); }, {11}},
      {"add missing b", {1, 2}, [](ArrayMath& a) { Values b{M, kNaN}; a.add(view(b)); }, {M, M}},
      {"sub mul div", {6, 8, 1},
       [](ArrayMath& a) { Values b{1, 2, 0}; a.sub(view(b))->mul(view(b))->div(view(b)); }, {5, 6, kNaN}},
      {"empty b", {1, 2}, [](ArrayMath& a) { a.mul(DoubleArray(-5, nullptr)); }, {1, 2}},
      {"financeDiv", {0, 5, 0}, [](ArrayMath& a) { Values b{0, 0, 2}; a.financeDiv(view(b), 7); }, {7, M, 0}},
      {"financeDiv NaN for 0/0", {0, 6, M},
       [](ArrayMath& a) { Values b{0, 3, 1}; a.financeDiv(view(b), kNaN); }, {M, 2, M}},
  });
}

// Offsets count valid elements only, so delta(1) on {1, M, 4, 9} takes 4 - 1 and 9 - 4. The fill
// of shift, however, goes by place: for {M, 5, 6} shifted by 1, the 6 becomes 5, the 5 has no
// valid predecessor and becomes missing, and the first place gets the fill although it was
// missing. In rate, 0/0 counts as 1, but 5/0 is missing.
TEST(ArrayMath, RunningOperations) {
  runCases({
      {"shift", {1, M, 2, 3}, [](ArrayMath& a) { a.shift(1, 0); }, {0, M, 1, 2}},
      {"shift 0", {1, 2}, [](ArrayMath& a) { a.shift(0, 9); }, {1, 2}},
      {"shift -1", {1, 2}, [](ArrayMath& a) { a.shift(-1, 9); }, {1, 2}},
      {"shift 2 fill NaN", {1, 2, 3, 4}, [](ArrayMath& a) { a.shift(2, kNaN); }, {M, M, 1, 2}},
      {"shift fill overwrites missing", {M, 5, 6}, [](ArrayMath& a) { a.shift(1, 9); }, {9, M, 5}},
      {"shift past the end", {1, 2, 3}, [](ArrayMath& a) { a.shift(INT_MAX, 7); }, {7, 7, 7}},
      {"delta", {1, M, 4, 9}, [](ArrayMath& a) { a.delta(1); }, {M, M, 3, 5}},
      {"delta 2", {1, 2, 4, 8}, [](ArrayMath& a) { a.delta(2); }, {M, M, 3, 6}},
      {"delta huge", {1, M, 4}, [](ArrayMath& a) { a.delta(INT_MAX); }, {M, M, M}},
      {"rate", {0, 0, 5}, [](ArrayMath& a) { a.rate(1); }, {M, 1, M}},
      {"rate ratio", {2, 4, M, 2}, [](ArrayMath& a) { a.rate(1); }, {M, 2, M, 0.5}},
      {"rate 0 offset", {2, 4}, [](ArrayMath& a) { a.rate(0); }, {2, 4}},
      {"abs", {-1, M, 2, -0.5}, [](ArrayMath& a) { a.abs(); }, {1, M, 2, 0.5}},
      {"acc", {1, M, 2, 3}, [](ArrayMath& a) { a.acc(); }, {1, M, 3, 6}},
  });
}

// The sign is tested on b, and the object's own value is kept or replaced by the fill. An empty b
// means that the array tests itself. A missing test value gives a missing result rather than the
// fill, so {NaN, 1} with fill 0 turns {5, 6} into {M, 6}.
TEST(ArrayMath, SignSelections) {
  runCases({
      {"GTZ", {5, 6, 7}, [](ArrayMath& a) { a.selectGTZ(view(kB3), 9); }, {5, 9, 9}},
      {"GEZ", {5, 6, 7}, [](ArrayMath& a) { a.selectGEZ(view(kB3), 9); }, {5, 6, 9}},
      {"LTZ", {5, 6, 7}, [](ArrayMath& a) { a.selectLTZ(view(kB3), 9); }, {9, 9, 7}},
      {"LEZ", {5, 6, 7}, [](ArrayMath& a) { a.selectLEZ(view(kB3), 9); }, {9, 6, 7}},
      {"EQZ", {5, 6, 7}, [](ArrayMath& a) { a.selectEQZ(view(kB3), 9); }, {9, 6, 9}},
      {"NEZ", {5, 6, 7}, [](ArrayMath& a) { a.selectNEZ(view(kB3), 9); }, {5, 9, 7}},
      {"own array, NaN fill", {-1, 2, M}, [](ArrayMath& a) { a.selectGTZ(DoubleArray(), kNaN); }, {M, 2, M}},
      {"shorter b leaves the rest", {5, 6, 7},
       [](ArrayMath& a) { Values b{-1}; a.selectGTZ(view(b), 0); }, {0, 6, 7}},
      {"missing test value", {5, 6}, [](ArrayMath& a) { Values b{kNaN, 1}; a.selectGTZ(view(b), 0); }, {M, 6}},
  });
}

TEST(ArrayMath, DateSelections) {
  // Chart times count in seconds, so half a day is 43200 and a day is 86400.
  const double d0 = chartTime(2001, 1, 1, 0, 0, 0);
  // As the first element, noon has no predecessor to show that a new day began. It is kept only if
  // the margin covers the time since midnight: 43200 is just enough, 43199 is not.
  const double noon = d0 + 43200;
  const double d1 = d0 + 86400;
  // 2001-01-06 is a Saturday, 2001-01-07 a Sunday.
  const double sat = chartTime(2001, 1, 6, 12, 0, 0);
  // Midnight on Sunday opens a new week, while the Saturday noon before it lies inside one and is
  // dropped when it comes first.
  const double sun = chartTime(2001, 1, 7, 0, 0, 0);
  // Months differ in length, so these starts are built from calendar dates rather than by adding
  // seconds.
  const double jan1 = chartTime(2001, 1, 1, 0, 0, 0), jan15 = chartTime(2001, 1, 15, 0, 0, 0);
  const double feb1 = chartTime(2001, 2, 1, 0, 0, 0), mar1 = chartTime(2001, 3, 1, 0, 0, 0);
  // The first element of a new period is a start, and the others become missing. With a step of 2,
  // the starts take turns between keeping their value and becoming the minor marker: of d0, d1 and
  // the day after, d1 turns minor. Markers already in the input stay as they are and don't count
  // as elements. Seconds are compared after rounding, so d0 + 0.6 opens a new second and d0 + 0.4
  // does not, but the value kept is the unrounded one.
  runCases({
      {"day", {d0, noon, d1}, [](ArrayMath& a) { a.selectStartOfDay(1, 0); }, {d0, M, d1}},
      {"day major 2", {d0, noon, d1, d1 + 86400},
       [](ArrayMath& a) { a.selectStartOfDay(2, 0); }, {d0, M, m, d1 + 86400}},
      {"day first at noon", {noon, d1}, [](ArrayMath& a) { a.selectStartOfDay(1, 0); }, {M, d1}},
      {"day first at noon, margin", {noon, d1}, [](ArrayMath& a) { a.selectStartOfDay(1, 43200); }, {noon, d1}},
      {"day margin too short", {noon, d1}, [](ArrayMath& a) { a.selectStartOfDay(1, 43199); }, {M, d1}},
      {"markers passed over", {M, d0, m, noon, d1},
       [](ArrayMath& a) { a.selectStartOfDay(1, 0); }, {M, d0, m, M, d1}},
      {"week starts on Sunday", {sat, sun}, [](ArrayMath& a) { a.selectStartOfWeek(1, 0); }, {M, sun}},
      {"month major 2", {jan1, jan15, feb1, mar1},
       [](ArrayMath& a) { a.selectStartOfMonth(2, 0); }, {jan1, M, m, mar1}},
      {"year", {jan1, mar1, chartTime(2002, 1, 1, 0, 0, 0)},
       [](ArrayMath& a) { a.selectStartOfYear(1, 0); }, {jan1, M, chartTime(2002, 1, 1, 0, 0, 0)}},
      {"hour minute second", {d0, d0 + 30, d0 + 60},
       [](ArrayMath& a) { a.selectStartOfMinute(1, 0); }, {d0, M, d0 + 60}},
      {"second rounds", {d0, d0 + 0.4, d0 + 0.6},
       [](ArrayMath& a) { a.selectStartOfSecond(1, 0); }, {d0, M, d0 + 0.6}},
      {"hour", {d0, d0 + 1800, d0 + 3600}, [](ArrayMath& a) { a.selectStartOfHour(1, 0); }, {d0, M, d0 + 3600}},
      {"huge step", {d0, d1}, [](ArrayMath& a) { a.selectStartOfDay(INT_MAX, 0); }, {d0, m}},
      {"values beyond any date", {-1e300, 1e300, 2e300, -kInf},
       [](ArrayMath& a) { a.selectStartOfSecond(1, kNaN); }, {-1e300, 1e300, M, -kInf}},
  });
}

TEST(ArrayMath, RegularSpacing) {
  // Place i keeps its value where i - margin is a multiple of the major step: with step 3 and
  // margin 4 these are places 1 and 4. Of the rest, multiples of the minor step get the minor
  // marker and the others become missing. A major step of 0 leaves the array alone. With INT_MIN
  // as margin, i - margin doesn't fit in 32 bits, yet the pattern must hold.
  const Values five = {10, 11, 12, 13, 14};
  runCases({
      {"3 1 0", five, [](ArrayMath& a) { a.selectRegularSpacing(3, 1, 0); }, {10, m, m, 13, m}},
      {"minor 0", five, [](ArrayMath& a) { a.selectRegularSpacing(3, 0, 0); }, {10, M, M, 13, M}},
      {"margin 4", five, [](ArrayMath& a) { a.selectRegularSpacing(3, 1, 4); }, {m, 11, m, m, 14}},
      {"minor 2", five, [](ArrayMath& a) { a.selectRegularSpacing(4, 2, 0); }, {10, M, m, M, 14}},
      {"major 0", five, [](ArrayMath& a) { a.selectRegularSpacing(0, 1, 0); }, five},
      {"extreme margin", {1, 2}, [](ArrayMath& a) { a.selectRegularSpacing(2, 1, INT_MIN); }, {1, m}},
  });
}

TEST(ArrayMath, Editing) {
  // The arguments of trim are a start and a length: a negative start counts as 0, a length of -1
  // means up to the end, and a start past the end empties the array. For the inserts, an index of
  // -1, or one at or past the end, appends. Inserting also turns NaN in the existing array into
  // missing: {0, 1} divided by {0, 1} is {NaN, 1}, and after inserting 7 it reads {7, M, 1}.
  const Values five = {1, 2, 3, 4, 5};
  runCases({
      {"trim 2 -1", five, [](ArrayMath& a) { a.trim(2, -1); }, {3, 4, 5}},
      {"trim 0 2", five, [](ArrayMath& a) { a.trim(0, 2); }, {1, 2}},
      {"trim 7 1", five, [](ArrayMath& a) { a.trim(7, 1); }, {}},
      {"trim 1 2", five, [](ArrayMath& a) { a.trim(1, 2); }, {2, 3}},
      {"trim 3 100", five, [](ArrayMath& a) { a.trim(3, 100); }, {4, 5}},
      {"trim -3 -1", five, [](ArrayMath& a) { a.trim(-3, -1); }, five},
      {"trim 0 big", five, [](ArrayMath& a) { a.trim(INT_MIN, INT_MAX); }, five},
      {"trim big", five, [](ArrayMath& a) { a.trim(INT_MAX, INT_MAX); }, {}},
      {"insert middle", {1, 2}, [](ArrayMath& a) { Values b{9, kNaN}; a.insert(view(b), 1); }, {1, 9, M, 2}},
      {"insert -1 appends", {1, 2}, [](ArrayMath& a) { Values b{9}; a.insert(view(b), -1); }, {1, 2, 9}},
      {"insert n appends", {1, 2}, [](ArrayMath& a) { Values b{9}; a.insert(view(b), 2); }, {1, 2, 9}},
      {"insert into empty", {}, [](ArrayMath& a) { Values b{9}; a.insert(view(b), 0); }, {9}},
      {"insert empty", {1}, [](ArrayMath& a) { a.insert(DoubleArray(), 0); }, {1}},
      {"insert clears NaN of the array", {0, 1},
       [](ArrayMath& a) { Values z{0, 1}; Values b{7}; a.div(view(z))->insert(view(b), 0); }, {7, M, 1}},
      {"insert2 count 0", {1}, [](ArrayMath& a) { a.insert2(5, 0, 0); }, {1}},
      {"insert2 NaN", {1, 2}, [](ArrayMath& a) { a.insert2(kNaN, 2, 0); }, {M, M, 1, 2}},
      {"insert2 after trim", five, [](ArrayMath& a) { a.trim(0, 1)->insert2(8, 1, 5); }, {1, 8}},
      {"replace missing", {1, M}, [](ArrayMath& a) { a.replace(M, 0); }, {1, 0}},
      {"replace NaN means missing", {1, M}, [](ArrayMath& a) { a.replace(kNaN, 0); }, {1, 0}},
      {"replace minor", {m, 2, m}, [](ArrayMath& a) { a.replace(m, 7); }, {7, 2, 7}},
      {"replace to NaN", {2, 3}, [](ArrayMath& a) { a.replace(2, kNaN); }, {M, 3}},
  });
}

TEST(ArrayMath, ResultStorageLastsUntilInsert) {
  const Values in = {1, 2, 3};
  ArrayMath* am = createArrayMath(view(in));
  // Kept to show that arithmetic and trim work in place. Adding 1 gives {2, 3, 4}, and trimming
  // the first element leaves {3, 4} at the same address, so the remaining values have moved to the
  // front.
  const double* before = am->result().data;
  am->add2(1)->trim(1, -1);
  EXPECT_EQ(am->result().data, before);
  EXPECT_EQ(am->result().len, 2);
  // The object's own result may be inserted into itself.
  am->insert(am->result(), 0);
  EXPECT_TRUE(same(Values(am->result().begin(), am->result().end()), {3, 4, 3, 4}));
  am->destroy();
  // A positive length with a null pointer must give an empty object, not a read of three elements.
  ArrayMath* empty = createArrayMath(DoubleArray(3, nullptr));
  EXPECT_EQ(empty->result().len, 0);
  EXPECT_EQ(empty->result().data, nullptr);
  empty->destroy();
}

// A window holds the last valid values, and a place whose window isn't full yet becomes missing:
// movAvg(2) on {1, M, 3, 5} gives (1 + 3) / 2 = 2 and then 4. The standard deviation divides by
// the full count, so {1, 3} gives 1. Percentiles outside 0 to 100 are clamped, and NaN acts as 0.
// A calculated NaN makes the windows that contain it NaN, but must leave no trace once it has
// dropped out, as the 2 after it shows.
TEST(ArrayMath, MovingWindows) {
  runCases({
      {"movAvg", {1, 2, 3, 4}, [](ArrayMath& a) { a.movAvg(3); }, {M, M, 2, 3}},
      {"movAvg 1", {1, 2}, [](ArrayMath& a) { a.movAvg(1); }, {1, 2}},
      {"movAvg skips missing", {1, M, 3, 5}, [](ArrayMath& a) { a.movAvg(2); }, {M, M, 2, 4}},
      {"movAvg longer than data", {1, M, 3}, [](ArrayMath& a) { a.movAvg(INT_MAX); }, {M, M, M}},
      {"movMed", {1, 3}, [](ArrayMath& a) { a.movMed(2); }, {M, 2}},
      {"movPercentile 100", {5, 1, 3, 2}, [](ArrayMath& a) { a.movPercentile(3, 100); }, {M, M, 5, 3}},
      {"movPercentile 25", {1, 2, 3, 4}, [](ArrayMath& a) { a.movPercentile(3, 25); }, {M, M, 1.5, 2.5}},
      {"movPercentile clamps", {4, 1, 3}, [](ArrayMath& a) { a.movPercentile(2, -50); }, {M, 1, 1}},
      {"movPercentile NaN p", {4, 1, 3}, [](ArrayMath& a) { a.movPercentile(2, kNaN); }, {M, 1, 1}},
      {"movStdDev", {1, 3}, [](ArrayMath& a) { a.movStdDev(2); }, {M, 1}},
      {"movStdDev constant", {2, 2, 2}, [](ArrayMath& a) { a.movStdDev(2); }, {M, 0, 0}},
      {"expAvg", {4, M, 8}, [](ArrayMath& a) { a.expAvg(0.5); }, {4, M, 6}},
      {"expAvg factor 2", {M, 1, 2}, [](ArrayMath& a) { a.expAvg(2); }, {M, 1, 3}},
      {"movMax", {1, M, 5, 2}, [](ArrayMath& a) { a.movMax(2); }, {M, M, 5, 5}},
      {"movMin", {1, M, 5, 2}, [](ArrayMath& a) { a.movMin(2); }, {M, M, 1, 2}},
      {"movMax NaN window", {0, 1, 2, 3},
       [](ArrayMath& a) { Values z{0, 1, 1, 1}; a.div(view(z))->movMax(2); }, {M, kNaN, 2, 3}},
      {"movMed NaN window", {0, 1, 2, 3},
       [](ArrayMath& a) { Values z{0, 1, 1, 1}; a.div(view(z))->movMed(2); }, {M, kNaN, 1.5, 2.5}},
  });
}

// The window statistics against a plain copy-and-sort of each window.
TEST(ArrayMath, WindowStatisticsMatchAPlainScan) {
  Values data;
  // A fixed seed gives the same data on every run, so a failure can be repeated. The unsigned
  // multiplication wraps by definition.
  uint32_t seed = 12345;
  for (int i = 0; i < 400; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Taken from the high bits, because the low bits of such a generator repeat after a short
    // period.
    const uint32_t r = (seed >> 16) % 50;
    data.push_back(r == 0 ? M : static_cast<double>(r % 13) - 6);  // many ties, some missing
  }
  for (int32_t interval : {2, 3, 7, 50}) {
    for (double p : {0.0, 30.0, 50.0, 100.0}) {
      Values want = data;
      std::vector<double> window;
      for (double& v : want) {
        if (v == M) continue;
        // Gathers every valid value so far. Only the last interval entries are used below, so
        // nothing has to be removed.
        window.push_back(v);
        if (static_cast<int32_t>(window.size()) < interval) {
          v = M;
          continue;
        }
        // Sorted in a copy, as the window itself must keep its order of arrival for the next step.
        Values w(window.end() - interval, window.end());
        std::sort(w.begin(), w.end());
        // The rank within the sorted window, counted from 0. For interval 7 and p = 30 it is 6 *
        // 30 / 100 = 1.8, so the result is 0.2 of w[1] plus 0.8 of w[2].
        const double x = (interval - 1) * p / 100;
        const auto j = static_cast<size_t>(std::floor(x));
        // A whole rank takes its element directly. At p = 100 the rank is the last index, and w[j
        // + 1] would lie past the end.
        v = x == static_cast<double>(j) ? w[j] : (x - j) * w[j + 1] + ((1 - x) + j) * w[j];
      }
      EXPECT_TRUE(same(after(data, [=](ArrayMath& a) { a.movPercentile(interval, p); }), want))
          << interval << " " << p;
    }
    Values wantMax = data, wantMin = data;
    std::vector<double> window;
    for (size_t i = 0; i < data.size(); ++i) {
      // Missing places were copied from the data and stay missing in the expected arrays.
      if (data[i] == M) continue;
      window.push_back(data[i]);
      if (static_cast<int32_t>(window.size()) < interval) {
        wantMax[i] = wantMin[i] = M;
        continue;
      }
      wantMax[i] = *std::max_element(window.end() - interval, window.end());
      wantMin[i] = *std::min_element(window.end() - interval, window.end());
    }
    EXPECT_TRUE(same(after(data, [=](ArrayMath& a) { a.movMax(interval); }), wantMax)) << interval;
    EXPECT_TRUE(same(after(data, [=](ArrayMath& a) { a.movMin(interval); }), wantMin)) << interval;
  }
}

TEST(ArrayMath, MovingCorrelation) {
  // Only pairs with both values present count. An empty b correlates with the element's index, so
  // {3, 2, 1, M, 5} gives -1 while falling, and 1 for the pair 1, 5 across the gap. An interval of
  // 1 gives 1 for each pair by definition. A constant window has no variance and gives NaN, which
  // is kept apart from missing, the answer for too few pairs.
  runCases({
      {"interval 1", {1, 2, 3}, [](ArrayMath& a) { Values b{5, 6}; a.movCorr(1, view(b)); }, {1, 1, M}},
      {"perfect", {1, 2, 4}, [](ArrayMath& a) { Values b{2, 4, 8}; a.movCorr(2, view(b)); }, {M, 1, 1}},
      {"against the index", {3, 2, 1, M, 5},
       [](ArrayMath& a) { a.movCorr(2, DoubleArray()); }, {M, -1, -1, M, 1}},
      {"missing pair", {1, 2, 3}, [](ArrayMath& a) { Values b{kNaN, 4, 8}; a.movCorr(2, view(b)); }, {M, M, 1}},
      {"constant window", {1, 1}, [](ArrayMath& a) { Values b{1, 1}; a.movCorr(2, view(b)); }, {M, kNaN}},
      {"too few pairs", {1, 2}, [](ArrayMath& a) { Values b{1, 2}; a.movCorr(INT_MAX, view(b)); }, {M, M}},
      {"empty array", {}, [](ArrayMath& a) { a.movCorr(2, DoubleArray()); }, {}},
  });
}

TEST(ArrayMath, LowessEdges) {
  // A place without a valid x gets no fitted value and becomes missing, and a single pair is
  // returned unchanged. On an exact line, even a NaN span and the largest pass count must give the
  // line back.
  runCases({
      {"no pair", {1, 2}, [](ArrayMath& a) { Values x{M, kNaN}; a.lowess2(view(x), 0.5, 1); }, {M, M}},
      {"one pair", {5, 7, 9}, [](ArrayMath& a) { Values x{1, M}; a.lowess2(view(x), 0.5, 1); }, {5, M, M}},
      {"empty x", {5, 7}, [](ArrayMath& a) { a.lowess2(DoubleArray(), 0.5, 1); }, {M, M}},
      {"single element", {3}, [](ArrayMath& a) { a.lowess(0.5, 2); }, {3}},
      {"straight line", {0, 2, 4, 6, 8, 10}, [](ArrayMath& a) { a.lowess(kNaN, INT_MAX); }, {0, 2, 4, 6, 8, 10}},
  });
}

TEST(ArrayMath, LowessFitsLinesAndResistsOutliers) {
  Values line;
  for (int i = 0; i < 20; ++i) line.push_back(3 * i - 7.5);
  const Values fitted = after(line, [](ArrayMath& a) { a.lowess(0.4, 2); });
  // The fit goes through rounded sums, so the line is matched within a tolerance instead of
  // exactly.
  for (size_t i = 0; i < line.size(); ++i) EXPECT_NEAR(fitted[i], line[i], 1e-9) << i;

  // A line with a little noise and one outlier: the robustness passes pull
  // the fit at the outlier back to the line.
  Values noisy;
  for (int i = 0; i < 41; ++i) noisy.push_back(i + 0.5 * std::sin(i * 1.7));
  noisy[20] += 20;
  // Without robustness passes, the outlier must drag the fit more than 2 away from the line. This
  // proves that the 0.2 reached with three passes is their doing.
  const Values plain = after(noisy, [](ArrayMath& a) { a.lowess(0.3, 0); });
  const Values robust = after(noisy, [](ArrayMath& a) { a.lowess(0.3, 3); });
  EXPECT_GT(std::fabs(plain[20] - 20), 2);
  EXPECT_LT(std::fabs(robust[20] - 20), 0.2);

  // x handed out of order is fitted as if sorted, each value in its own place.
  const Values xs = {3, 0, 4, 1, 2}, ys = {9, 0, 17, 1, 4};
  // The same points sorted by x: xs[0] = 3 belongs to ys[0] = 9, which is found here as
  // ySorted[3].
  const Values xSorted = {0, 1, 2, 3, 4}, ySorted = {0, 1, 4, 9, 17};
  const Values shuffled = after(ys, [&](ArrayMath& a) { a.lowess2(view(xs), 0.8, 1); });
  const Values ordered = after(ySorted, [&](ArrayMath& a) { a.lowess2(view(xSorted), 0.8, 1); });
  // The x values are the numbers 0 to 4 in another order, so xs[i] is also the place of the same
  // point in the sorted result.
  for (size_t i = 0; i < xs.size(); ++i)
    EXPECT_EQ(shuffled[i], ordered[static_cast<size_t>(xs[i])]) << i;
}

TEST(ArrayMath, Aggregate) {
  const double t = 1;
  // Each valid mark starts a group that runs up to the next one, so five source values split into
  // {1, 2, 3} and {4, 5}.
  const Values marks = {t, M, M, t, M};
  struct AggCase {
    int32_t method;
    double parameter;
    Values want;
  };
  // Method 0 expects the sums 6 and 9. Methods 1, 4 and -4 share one answer because the mean and
  // the middle value agree in both groups, so these rows can't tell the two apart. Method 6 is the
  // one that is run with two parameters, giving the smallest value at 0 and the largest at 100.
  const std::vector<AggCase> cases = {
      {0, 0, {6, 9}},   {1, 0, {2, 4.5}},  {2, 0, {std::sqrt(6.0) / 3, 0.5}},
      {3, 0, {1, 4}},   {4, 0, {2, 4.5}},  {5, 0, {3, 5}},
      {6, 0, {1, 4}},   {6, 100, {3, 5}},  {7, 0, {1, 4}},
      {8, 0, {3, 5}},   {9, 0, {3, 2}},    {-4, 0, {2, 4.5}},
  };
  for (const AggCase& c : cases) {
    ArrayMath* am = createArrayMath(view(marks));
    // Built anew for each case, since aggregate writes its results over the source and returns a
    // view of it.
    Values source = {1, 2, 3, 4, 5};
    const DoubleArray r = am->aggregate(view(source), c.method, c.parameter);
    EXPECT_EQ(r.data, source.data()) << c.method;
    EXPECT_TRUE(same(Values(r.begin(), r.end()), c.want)) << c.method;
    am->destroy();
  }

  ArrayMath* am = createArrayMath(view(marks));
  // Values past the last mark belong to no group and follow the results unchanged. A source
  // shorter than the marks just cuts the last group short, here to the single 4.
  Values seven = {1, 2, 3, 4, 5, 60, 70};
  DoubleArray r = am->aggregate(view(seven), 0, 0);
  EXPECT_TRUE(same(Values(r.begin(), r.end()), {6, 9, 60, 70}));
  Values shorter = {1, 2, 3, 4};
  r = am->aggregate(view(shorter), 0, 0);
  EXPECT_TRUE(same(Values(r.begin(), r.end()), {6, 4}));
  am->destroy();

  // Groups without a valid value, and first / last elements that are absent.
  const Values marks2 = {1, M, 5, M};
  // The groups are {M, NaN} and {M, 3}. The sum skips absent values and gives M and 3, while
  // method 9 counts 0 and 1. Method 7 takes the first element as it stands, so the second group
  // gives missing even though 3 follows.
  Values holes = {M, kNaN, M, 3};
  am = createArrayMath(view(marks2));
  r = am->aggregate(view(holes), 0, 0);
  EXPECT_TRUE(same(Values(r.begin(), r.end()), {M, 3}));
  // Refilled before each call, because the previous one has overwritten the front of the array.
  holes = {M, kNaN, M, 3};
  r = am->aggregate(view(holes), 9, 0);
  EXPECT_TRUE(same(Values(r.begin(), r.end()), {0, 1}));
  holes = {M, kNaN, M, 3};
  r = am->aggregate(view(holes), 7, 0);
  EXPECT_TRUE(same(Values(r.begin(), r.end()), {M, M}));
  am->destroy();

  // Without marks there are no groups, and the source comes back untouched.
  ArrayMath* empty = createArrayMath(DoubleArray());
  Values source = {1, 2};
  r = empty->aggregate(view(source), 0, 0);
  EXPECT_EQ(r.data, source.data());
  EXPECT_TRUE(same(Values(r.begin(), r.end()), {1, 2}));
  empty->destroy();
}

TEST(ArrayMath, Statistics) {
  struct StatCase {
    Values in;
    double max, min, sum, avg, stdDev, med;
    int32_t maxIndex, minIndex;
  };
  // Without valid values, the maximum is the minor marker, the minimum the missing marker and both
  // indexes are -1. The median of one missing element is missing, but that of two is 0. With equal
  // extremes the first index wins, as in {3, 7, 7}, whose deviation comes from squares summing to
  // 107 and a sum of 17: sqrt(3 * 107 - 17 * 17) / 3.
  const std::vector<StatCase> cases = {
      {{1, M, 3}, 3, 1, 4, 2, 1, 2, 2, 0},
      {{}, m, M, 0, 0, 0, 0, -1, -1},
      {{M}, m, M, 0, 0, 0, M, -1, -1},
      {{M, M}, m, M, 0, 0, 0, 0, -1, -1},
      {{3, 7, 7}, 7, 3, 17, 17.0 / 3, std::sqrt(3 * 107.0 - 289) / 3, 7, 1, 0},
      {{3, 1, 1, 2}, 3, 1, 7, 1.75, std::sqrt(4 * 15.0 - 49) / 4, 1.5, 0, 1},
      {{-kInf, 2}, 2, -kInf, -kInf, -kInf, 0, -kInf, 1, 0},
  };
  for (const StatCase& c : cases) {
    ArrayMath* am = createArrayMath(view(c.in));
    EXPECT_EQ(am->max(), c.max);
    EXPECT_EQ(am->min(), c.min);
    EXPECT_EQ(am->sum(), c.sum);
    EXPECT_EQ(am->avg(), c.avg);
    EXPECT_DOUBLE_EQ(am->stdDev(), c.stdDev);
    EXPECT_EQ(am->med(), c.med);
    EXPECT_EQ(am->maxIndex(), c.maxIndex);
    EXPECT_EQ(am->minIndex(), c.minIndex);
    am->destroy();
  }
}

TEST(ArrayMath, Percentiles) {
  const Values five = {5, 3, 1, 4, 2};
  struct PCase {
    Values in;
    double p, want;
  };
  // Five sorted values have ranks 0 to 4, so p = 10 falls on rank 0.4 between 1 and 2 and gives
  // 1.4. Missing values are left out first, which is why {M, 7} gives 7 at any percentile.
  const std::vector<PCase> cases = {
      {five, 25, 2}, {five, 0, 1}, {five, 100, 5}, {five, 150, 5}, {five, -1, 1}, {five, kNaN, 1},
      {five, 10, 1.4}, {{1, 2, 3, 4}, 50, 2.5}, {{M}, 50, M}, {{M, M}, 50, 0}, {{M, 7}, 90, 7}, {{}, 50, 0},
  };
  for (const PCase& c : cases) {
    ArrayMath* am = createArrayMath(view(c.in));
    EXPECT_DOUBLE_EQ(am->percentile(c.p), c.want) << c.p;
    am->destroy();
  }
  // The two numbers after the pointer are a start and an end, not a length: 1, 1 is an empty range
  // and gives 0, where one element from place 1 would give 9. NaN is skipped as well.
  const Values withNaN = {kNaN, 9, 1};
  EXPECT_EQ(percentileOf(withNaN.data(), 0, 3, 100), 9);
  EXPECT_EQ(percentileOf(withNaN.data(), 1, 1, 50), 0);
}

TEST(ArrayMath, FreeExtremes) {
  // The free functions take a plain array, so NaN reaches them as it is and has to be skipped
  // along with the missing marker.
  const Values mixed = {kNaN, 2, M, 1, -3.5};
  EXPECT_EQ(arrayMax(view(mixed)), 2);
  EXPECT_EQ(arrayMin(view(mixed)), -3.5);
  // With nothing to compare, each function returns an extreme of the opposite sign, which loses
  // against ordinary values if the result is compared further.
  EXPECT_EQ(arrayMax(DoubleArray()), -1.7e308);
  EXPECT_EQ(arrayMin(DoubleArray()), 1.7e308);
  const Values onlyAbsent = {kNaN, M};
  EXPECT_EQ(arrayMax(view(onlyAbsent)), -1.7e308);
  EXPECT_EQ(arrayMin(view(onlyAbsent)), 1.7e308);
}

}  // namespace
}  // namespace zd
