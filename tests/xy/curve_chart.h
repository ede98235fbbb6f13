// The small chart the curve, area and trend layer tests draw on, and its
// rendered pixels: 200 x 200, plot (20, 20) to (120, 120), x fixed at 0 to
// 10 (x pixel = 20 + 10 x) and y at 0 to yMax.
#pragma once

#include <cstdint>

#include "axis/axis.h"
#include "support/png_reader.h"
#include "xy/test_layer.h"
#include "xy/xy_chart_impl.h"

namespace zd::test {

inline ChartPtr makeCurveChart(double yMax = 10) {
  constexpr int32_t kNone = static_cast<int32_t>(0xFF000000u);
  ChartPtr c(static_cast<XYChartImpl*>(createXYChart(200, 200, 0xFFFFFF, -1, 0)));
  c->setPlotArea(20, 20, 100, 100, 0xFFFFFF, -1, kNone, kNone, kNone);
  c->xAxis()->setLinearScale(0, 10, 1, 0);
  c->yAxis()->setLinearScale(0, yMax, yMax / 10, 0);
  return c;
}

// The chart as a PNG (format 0), decoded.
inline PngImage renderChartPng(XYChartImpl* c) {
  const ByteBlock b = c->makeChart2(0);
  return readPng(b.data, b.data ? static_cast<size_t>(b.len) : 0);
}

inline uint32_t rgbAt(const PngImage& img, int32_t x, int32_t y) {
  return img.pixels[static_cast<size_t>(y) * img.width + static_cast<size_t>(x)] & 0xFFFFFFu;
}

}  // namespace zd::test
