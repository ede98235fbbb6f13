// A 3D chart with nothing but its box, for the tests of the chart base and
// the frame: its axes are scaled over fixed ranges, and drawData records the
// back corner and how far the recording had come.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "axis/axis_impl.h"
#include "axis/color_axis_impl.h"
#include "draw/draw_area.h"
#include "threed/three_d_chart_impl.h"

namespace zd::test {

class BoxChart final : public ThreeDChartImpl {
 public:
  BoxChart(int32_t width, int32_t height) {
    resetPlotRegion(width, height);
    setSize(width, height);
  }
  void destroy() override { delete this; }
  void layoutData() override {
    for (AxisImpl* a : {xAxis_, yAxis_, zAxis_}) a->autoScale(0, 10);
    colorAxis_->autoScale(0, 10);
    for (AxisImpl* a : {xAxis_, yAxis_, zAxis_}) a->applySyncedScale();
  }
  void drawData(int32_t corner) override {
    dataCorner = corner;
    ++dataCalls;
  }
  int32_t dataCorner = -1;
  int32_t dataCalls = 0;
};

// The chart rendered, its recording as KVG script text.
inline std::string kvgScript(BaseChart* chart) {
  chart->makeChart3();
  const ByteBlock b = chart->getChartDrawArea()->outKVG2();
  return b.data ? std::string(b.data, static_cast<size_t>(b.len)) : std::string();
}

// The filled polygons of a KVG script (its Shape records): fill colour and
// number of corners (one straight edge per corner).
struct KvgPolygon {
  uint32_t fill = 0;
  int corners = 0;
};

inline std::vector<KvgPolygon> kvgPolygons(const std::string& kvg) {
  std::vector<KvgPolygon> out;
  std::istringstream in(kvg);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Shape(", 0) != 0) continue;
    KvgPolygon p;
    p.fill = static_cast<uint32_t>(std::stoul(line.substr(6), nullptr, 16));
    for (size_t at = line.find(", Line, "); at != std::string::npos;
         at = line.find(", Line, ", at + 1))
      ++p.corners;
    out.push_back(p);
  }
  return out;
}

inline int kvgCount(const std::string& kvg, const std::string& name) {
  int n = 0;
  std::istringstream in(kvg);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + "(", 0) == 0) ++n;
  return n;
}

}  // namespace zd::test
