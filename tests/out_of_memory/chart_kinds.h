// Small charts of every kind, each built by a list of steps of one exported
// call each, so that a test can run the steps under an allocation limit, see
// which ones it cut, and run those again once memory is back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "zudori/zudori.h"

namespace zdtest {

// What the steps of one chart made: the chart that is drawn, the handles
// later steps use, and the charts that must outlive it (the members of a
// multi-chart).
struct ChartUnderTest {
  CBaseChart* chart = nullptr;
  std::vector<CBaseChart*> members;
  void* handles[8] = {};

  // Room for the members, so that a step adding one makes no allocation of
  // the test's own while the library's are refused.
  ChartUnderTest() { members.reserve(4); }
  ChartUnderTest(const ChartUnderTest&) = delete;
  ChartUnderTest& operator=(const ChartUnderTest&) = delete;
  // Destroys the chart, then its members.
  ~ChartUnderTest();
};

// One exported call. A step whose inputs a failed step left missing (a null
// handle) does nothing; a step that makes a handle stores it, null when the
// call failed.
using ChartStep = std::function<void(ChartUnderTest&)>;

struct ChartKind {
  std::string name;
  std::vector<ChartStep> steps;
};

// The chart kinds, each a small chart with a title, texts, labels and
// clickable areas where the kind has them.
const std::vector<ChartKind>& chartKinds();

// The kind of that name, or null.
const ChartKind* findChartKind(const std::string& name);

// Runs every step of kind on chart.
void buildChart(const ChartKind& kind, ChartUnderTest& chart);

}  // namespace zdtest
