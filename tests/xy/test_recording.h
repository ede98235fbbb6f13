// Reading a chart's recording in the XY tests: the KVG script of its
// surface and the records of one kind.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "draw/draw_area.h"
#include "xy/xy_chart_impl.h"

namespace zd::test {

// The KVG script of the chart's surface as recorded so far.
inline std::string script(XYChartImpl* c) {
  const ByteBlock b = c->getChartDrawArea()->outKVG2();
  return b.data ? std::string(b.data, static_cast<size_t>(b.len)) : std::string();
}

// The records of one kind ("Shape(" ...), in order.
inline std::vector<std::string> records(const std::string& kvg, const std::string& name) {
  std::vector<std::string> out;
  std::istringstream in(kvg);
  for (std::string rec; std::getline(in, rec);)
    if (rec.rfind(name, 0) == 0) out.push_back(rec);
  return out;
}

}  // namespace zd::test
