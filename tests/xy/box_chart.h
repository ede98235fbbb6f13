// A small chart for the tests of the box layers, and its recorded drawing
// read back as records.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "axis/axis.h"
#include "core/value_array.h"
#include "draw/draw_area.h"
#include "support/kvg_records.h"
#include "xy/test_layer.h"
#include "xy/xy_chart_impl.h"

namespace zd::test {

// A 200 x 200 chart whose plot spans (20, 20) to (20 + plotWidth, 120),
// the y axis fixed at 0 to 10 (y pixel = 120 - 10 v), without background,
// grid or edge.
inline ChartPtr makeBoxChart(int32_t plotWidth = 100) {
  constexpr int32_t kNone = static_cast<int32_t>(0xFF000000u);
  ChartPtr c(static_cast<XYChartImpl*>(createXYChart(200, 200, 0xFFFFFF, -1, 0)));
  c->setPlotArea(20, 20, plotWidth, 100, kNone, -1, kNone, kNone, kNone);
  c->yAxis()->setLinearScale(0, 10, 1, 0);
  // The axes draw nothing, so that the recording holds the layers alone.
  for (Axis* a : {c->xAxis(), c->yAxis(), c->xAxis2(), c->yAxis2()})
    a->setColors(kNone, kNone, kNone, kNone);
  return c;
}

using DrawRecord = KvgRecord;

// The chart rendered, its recording as records.
inline std::vector<DrawRecord> drawRecords(XYChartImpl* c) {
  if (!c->makeChart3()) return {};
  const ByteBlock b = c->getChartDrawArea()->outKVG2();
  return parseKvgRecords(b.data ? std::string(b.data, static_cast<size_t>(b.len)) : "");
}

// The records of one name, in order.
inline std::vector<DrawRecord> named(const std::vector<DrawRecord>& all, const std::string& n) {
  std::vector<DrawRecord> out;
  for (const DrawRecord& r : all)
    if (r.name == n) out.push_back(r);
  return out;
}

// A drawn box, from a RoundedRect (one radius) or a MultiRoundedRect
// (four radii, four edge colours) record.
struct BoxRecord {
  double x1, y1, x2, y2;
  std::vector<double> radii;
  uint32_t edge, fill;  // RGB
};

// The RGB of a colour argument (a named colour reads as 0xFFFFFF).
inline uint32_t rgb(const DrawRecord& r, size_t i) {
  return static_cast<uint32_t>(r.color(i)) & 0xFFFFFFu;
}

// The boxes above y 130 (below it the tests place their legends).
inline std::vector<BoxRecord> boxRecords(const std::vector<DrawRecord>& all) {
  std::vector<BoxRecord> out;
  for (const DrawRecord& r : all) {
    if (r.args.size() < 7 || r.num(1) >= 130) continue;
    if (r.name == "RoundedRect") {
      out.push_back({r.num(0), r.num(1), r.num(2), r.num(3), std::vector<double>(4, r.num(4)),
                     rgb(r, 5), rgb(r, 6)});
    } else if (r.name == "MultiRoundedRect") {
      out.push_back({r.num(0), r.num(1), r.num(2), r.num(3),
                     {r.num(4), r.num(5), r.num(6), r.num(7)}, rgb(r, 8), rgb(r, 12)});
    }
  }
  return out;
}

}  // namespace zd::test
