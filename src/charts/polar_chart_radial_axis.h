// The radial axis of a polar chart: an ordinary axis laid from the centre to
// the rim along its angle, with its own defaults (small centred labels on
// the background colour, no scale extension) and marks whose labels sit on
// the background too.
#pragma once

#include "axis/axis_impl.h"

namespace zd {

class RadialAxisImpl final : public AxisImpl {
 public:
  RadialAxisImpl(BaseChartImpl* chart, DrawArea* drawArea, ValueFormatter* formatter);
  ~RadialAxisImpl() override;

  Mark* addMark(double value, int32_t lineColor, const char* text, const char* font,
                double fontSize) override;
};

// The chart's radial axis, owned by the chart.
[[nodiscard]] RadialAxisImpl* createRadialAxis(BaseChartImpl* chart, DrawArea* drawArea,
                                               ValueFormatter* formatter);

}  // namespace zd
