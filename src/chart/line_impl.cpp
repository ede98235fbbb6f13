// The free straight line that a chart's addLine makes.
#include "chart/line.h"

#include "draw/draw_area.h"

namespace zd {

namespace {

class LineImpl final : public Line {
 public:
  void setPos(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
  }
  void setColor(int32_t color) override { color_ = color; }
  void setWidth(int32_t width) override { width_ = width; }
  void paint(DrawArea* d) override {
    if (d) d->line(x1_, y1_, x2_, y2_, color_, width_);
  }

 private:
  int32_t x1_ = 0;
  int32_t y1_ = 0;
  int32_t x2_ = 0;
  int32_t y2_ = 0;
  int32_t color_ = static_cast<int32_t>(0xFFFF0001u);  // palette entry 1, the line colour
  int32_t width_ = 1;
};

}  // namespace

Line* createLine() { return new LineImpl(); }

}  // namespace zd
