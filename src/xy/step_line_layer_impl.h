// StepLineLayerImpl: the step-line layer. Each data set's line is a
// StepLine, the line layer's points rounded to whole pixels and rebuilt as
// a staircase when the chart completes its lines; the hot spots are
// rectangles along the horizontal runs. Everything else is the line
// layer's.
#pragma once

#include <cstdint>

#include "xy/line_layer_impl.h"
#include "xy/step_line_layer.h"

namespace zd {

class StepLine : public MultiLine {
 public:
  void destroy() override { delete this; }
  void complete(int32_t x, int32_t y, int32_t width, int32_t height) override;

  int32_t stepAlignment = 4;
};

class StepLineLayerImpl : public virtual StepLineLayer, public LineLayerImpl {
 public:
  void destroy() override { delete this; }

  void setAlignment(int32_t alignment) override { stepAlignment = alignment; }

  MultiLine* createLine() override { return new StepLine(); }
  void completeLine(int32_t dx, int32_t dy, MultiLine* line) override;
  int32_t buildHotSpotPolygon(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2,
                              int32_t y2) override;

  int32_t stepAlignment = 4;
};

}  // namespace zd
