// MultiChart: several finished charts placed on one canvas. The members stay
// the caller's: they must outlive the multi-chart and are destroyed by the
// caller. The image map, hot-spot answers and viewer chart model are made
// from the members', shifted by their positions.
#pragma once

#include <cstdint>

#include "chart/base_chart.h"

namespace zd {

class MultiChart : public virtual BaseChart {
 public:
  // Appends (x, y, chart) and makes this the chart's parent; null: nothing.
  virtual void addChart(int32_t x, int32_t y, BaseChart* chart) = 0;
  // -1: the main chart; another index outside the members: null.
  virtual BaseChart* getChart(int32_t index) = 0;
  virtual int32_t getChartCount() = 0;
  // The chart whose plot area the multi-chart reports; null clears it.
  virtual void setMainChart(BaseChart* chart) = 0;
  // The chart's position in this multi-chart plus this one's own absolute
  // offset; 0 for a chart that is not a member.
  virtual int32_t getAbsChartOffsetX(BaseChart* chart) = 0;
  virtual int32_t getAbsChartOffsetY(BaseChart* chart) = 0;
};

[[nodiscard]] MultiChart* createMultiChart(int32_t width, int32_t height, int32_t bgColor,
                                           int32_t edgeColor, int32_t raisedEffect);

}  // namespace zd
