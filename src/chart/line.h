// Line: a free straight line drawn on a chart (the chart's addLine).
#pragma once

#include <cstdint>

#include "chart/draw_obj.h"

namespace zd {

class Line : public DrawObj {
 public:
  virtual void setPos(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
  virtual void setColor(int32_t color) = 0;
  virtual void setWidth(int32_t width) = 0;
};

// A line from (0, 0) to (0, 0) in palette entry 1, width 1.
[[nodiscard]] Line* createLine();

}  // namespace zd
