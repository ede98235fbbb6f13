// TestChart: the smallest chart type, for the tests of the chart foundation.
// Its body is a filled rectangle over the whole chart (unless told not to
// draw one); the hooks count their calls and can paint draw objects up to a
// z-order bound, as the XY chart's body does, or add draw objects during
// layout.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "chart/base_chart_impl.h"
#include "draw/draw_area.h"

namespace zd::test {

class TestChart : public BaseChartImpl {
 public:
  TestChart() = default;
  TestChart(int32_t width, int32_t height) { setSize(width, height); }

  void destroy() override { delete this; }

  void addLegendEntries() override {
    ++legendEntryCalls;
    if (onLegendEntries) onLegendEntries(*this);
  }
  void layoutChart() override {
    ++layoutCalls;
    if (onLayout) onLayout(*this);
  }
  void drawChart() override {
    ++drawCalls;
    if (bodyColor != static_cast<int32_t>(0xFF000000u))
      getChartDrawArea()->rect(0, 0, getWidth() - 1, getHeight() - 1, bodyColor, bodyColor, 0);
    if (bodyPaintsUpTo >= 0) paintDrawObjectsUpTo(bodyPaintsUpTo);
  }
  const char* getChartImageMap(const char* url, const char* queryFormat, const char* extraAttr,
                               int32_t offsetX, int32_t offsetY) override {
    (void)queryFormat;
    (void)extraAttr;
    lastImageMapOffsetX = offsetX;
    lastImageMapOffsetY = offsetY;
    imageMapText = std::string(url ? url : "") + "@" + std::to_string(offsetX) + "," +
                   std::to_string(offsetY);
    return imageMapText.c_str();
  }

  int legendEntryCalls = 0;
  int layoutCalls = 0;
  int drawCalls = 0;
  // The body rectangle's colour; 0xFF000000 draws no body.
  int32_t bodyColor = static_cast<int32_t>(0xFF000000u);
  // When 0 or more, drawChart paints the draw objects up to this z-order.
  int32_t bodyPaintsUpTo = -1;
  std::function<void(TestChart&)> onLegendEntries;
  std::function<void(TestChart&)> onLayout;
  int32_t lastImageMapOffsetX = 0;
  int32_t lastImageMapOffsetY = 0;
  std::string imageMapText;
};

}  // namespace zd::test
