// PlotAreaImpl: the plot area of an XY chart. Besides its look (background,
// bands, image, border, grid) it holds the chart's structural state: the
// axes, the layer lists, the axis flags, the plot rectangle and the 3D
// offsets, the clipping margin and the grid's place among the layers. The
// painting steps are called by the chart's body in its fixed order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xy/plot_area.h"

namespace zd {

class DrawArea;
class ValueFormatter;
class XYChartImpl;

class PlotAreaImpl : public PlotArea {
 public:
  PlotAreaImpl(XYChartImpl* chart, DrawArea* drawArea, ValueFormatter* formatter);
  PlotAreaImpl(const PlotAreaImpl&) = delete;
  PlotAreaImpl& operator=(const PlotAreaImpl&) = delete;
  // Destroys the axes in list order, then the layers in zList order.
  ~PlotAreaImpl() override;

  // --- PlotArea ------------------------------------------------------------
  void setBackground(int32_t color, int32_t altColor, int32_t edgeColor) override;
  void setBackground2(const char* fileName, int32_t alignment) override;
  void set4QBgColor(int32_t q1Color, int32_t q2Color, int32_t q3Color, int32_t q4Color,
                    int32_t edgeColor) override;
  void setAltBgColor(bool horizontal, int32_t color1, int32_t color2, int32_t edgeColor) override;
  void setGridColor(int32_t hGridColor, int32_t vGridColor, int32_t minorHGridColor,
                    int32_t minorVGridColor) override;
  void setGridWidth(int32_t hGridWidth, int32_t vGridWidth, int32_t minorHGridWidth,
                    int32_t minorVGridWidth) override;
  void setGridAxis(Axis* xGridAxis, Axis* yGridAxis) override;
  void moveGridBefore(Layer* layer) override;
  int32_t getLeftX() override { return leftX; }
  int32_t getTopY() override { return topY; }
  int32_t getWidth() override { return width; }
  int32_t getHeight() override { return height; }
  int32_t getRightX() override;
  int32_t getBottomY() override;
  void moveLayerFront(Layer* layer, Layer* reference) override;
  void moveLayerBack(Layer* layer, Layer* reference) override;
  int32_t getAxisIndex(Axis* axis) override;
  bool getOuterRect(int32_t* rect) override;

  // --- painting steps --------------------------------------------------------
  void paintBackground();
  void paintBackgroundImage();
  void paintGrid();
  // Outline of the 3D back plane (before the layers); nothing without depth.
  void paintBackPlane();
  // The front border (after the layers).
  void paintBorder();
  // The edge colour the border steps use (-1 resolved by the origin mode).
  [[nodiscard]] int32_t resolvedEdgeColor() const;

  // --- structural state (the chart's) ----------------------------------------
  XYChartImpl* chart;
  DrawArea* drawArea;
  ValueFormatter* formatter;
  // 0 xAxis, 1 xAxis2, 2 yAxis, 3 yAxis2, then the added axes; owned.
  std::vector<Axis*> axes;
  bool yAxisOnRight = false;
  bool xAxisOnTop = false;
  bool swapXY = false;
  int32_t originMode = 0;
  int32_t originOption = 0;
  // 1 scatter, 2 vector, 3 HLOC or candlestick, 4 contour, 5 heat map.
  int32_t layerKindHint = 0;
  // Painting order: the last entry is painted first; owned.
  std::vector<Layer*> zList;
  // The same layers in the order they were added; not owning.
  std::vector<Layer*> creationList;
  int32_t leftX = 0;
  int32_t topY = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t depthX = 0;
  int32_t depthY = 0;
  int32_t clipMargin = 0x7FFFFFFF;
  int32_t gridBefore = 0;
  bool layoutDone = false;

  // --- look --------------------------------------------------------------------
  int32_t edgeColor = -1;
  int32_t bgColor = static_cast<int32_t>(0xFF000000u);
  int32_t altBgColor = static_cast<int32_t>(0xFF000000u);
  bool altVertical = false;
  std::string bgImage;
  int32_t bgImageAlign = 5;
  int32_t hGridColor = 0xE0E0E0;
  int32_t minorHGridColor = -1;
  int32_t vGridColor = -1;
  int32_t minorVGridColor = -1;
  int32_t hGridWidth = 1;
  int32_t minorHGridWidth = -1;
  int32_t vGridWidth = -1;
  int32_t minorVGridWidth = -1;
  Axis* xGridAxis = nullptr;  // not owned
  Axis* yGridAxis = nullptr;  // not owned
};

}  // namespace zd
