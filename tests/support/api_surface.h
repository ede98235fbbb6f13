// Handles of the C interface for the tests that drive the shared library as
// a caller does: a drawing surface of a given size and background, and an XY
// chart, each destroyed with its holder.
#pragma once

#include "zudori/zudori.h"

namespace zd::test {

class ApiSurface {
 public:
  ApiSurface(int width, int height, int bg = 0xFFFFFF) : area_(CDrawArea_create()) {
    CDrawArea_setSize(area_, width, height, bg);
  }
  ~ApiSurface() { CDrawArea_destroy(area_); }
  ApiSurface(const ApiSurface&) = delete;
  ApiSurface& operator=(const ApiSurface&) = delete;
  CDrawArea* get() const { return area_; }

 private:
  CDrawArea* area_;
};

class ApiChart {
 public:
  ApiChart(int width, int height, int bgColor = 0xFFFFFF)
      : xy_(CXYChart_create(width, height, bgColor, -1, 0)) {}
  ~ApiChart() { CBaseChart_destroy(XYChart2BaseChart(xy_)); }
  ApiChart(const ApiChart&) = delete;
  ApiChart& operator=(const ApiChart&) = delete;
  CXYChart* get() const { return xy_; }
  CBaseChart* base() const { return XYChart2BaseChart(xy_); }

 private:
  CXYChart* xy_;
};

}  // namespace zd::test
