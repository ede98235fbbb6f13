// XYChartImpl: the chart type behind XYChart. Its structural state lives in
// its PlotAreaImpl; besides it the chart keeps the trim window that every
// data array passes through. The work is spread over files: xy_chart_impl.cpp
// (the object, axes, conversions, colours, layers), xy_chart_layout.cpp (the
// layout hooks, the axis layout, packPlotArea).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chart/base_chart_impl.h"
#include "draw/abstract_axis.h"
#include "xy/plot_area_impl.h"
#include "xy/xy_chart.h"

namespace zd {

class XYChartImpl : public XYChart, public BaseChartImpl {
 public:
  XYChartImpl();
  XYChartImpl(const XYChartImpl&) = delete;
  XYChartImpl& operator=(const XYChartImpl&) = delete;
  ~XYChartImpl() override;

  // --- BaseChart -----------------------------------------------------------
  void destroy() override { delete this; }
  int32_t resolveDynamicHotSpot(int32_t id, ImageMapHandler* handler, double x,
                                double y) override;
  DoubleArray trimDataArray(DoubleArray data) override;
  StringArray trimLabelArray(StringArray labels) override;
  double getAttribute(int32_t code) override;

  // --- XYChart ---------------------------------------------------------------
  Axis* addAxis(int32_t side, int32_t offset) override;
  Axis* yAxis() override;
  Axis* yAxis2() override;
  void syncYAxis(double slope, double intercept) override;
  void setYAxisOnRight(bool onRight) override;
  Axis* xAxis() override;
  Axis* xAxis2() override;
  void setXAxisOnTop(bool onTop) override;
  void swapXY(bool swap) override;
  void setAxisAtOrigin(int32_t mode, int32_t option) override;
  int32_t getXCoor(double value) override;
  int32_t getYCoor(double value, Axis* axis) override;
  double getXValue(int32_t coor) override;
  double getYValue(int32_t coor, Axis* axis) override;
  double xValueToCoor(double value) override;
  double yValueToCoor(double value, Axis* axis) override;
  double xCoorToValue(double coor) override;
  double yCoorToValue(double coor, Axis* axis) override;
  int32_t xZoneColor(double threshold, int32_t belowColor, int32_t aboveColor) override;
  int32_t yZoneColor(double threshold, int32_t belowColor, int32_t aboveColor,
                     Axis* axis) override;
  int32_t xScaleColor(DoubleArray colorTable) override;
  int32_t yScaleColor(DoubleArray colorTable, Axis* axis) override;
  PlotArea* setPlotArea(int32_t x, int32_t y, int32_t width, int32_t height, int32_t bgColor,
                        int32_t altBgColor, int32_t edgeColor, int32_t hGridColor,
                        int32_t vGridColor) override;
  PlotArea* getPlotArea() override { return &plotArea_; }
  void setClipping(int32_t margin) override;
  void setTrimData(int32_t startIndex, int32_t length) override;
  Layer* addLayer(Layer* layer) override;
  // Takes a layer addLayer entered out of both lists again and destroys it:
  // the undo of a factory whose setup of the layer failed.
  void dropLayer(Layer* layer) noexcept;
  BarLayer* addBarLayerAlias(DoubleArray data, int32_t color, const char* name,
                             int32_t depth) override;                  // xy_chart_bar_factories.cpp
  BarLayer* addBarLayer(DoubleArray data, int32_t color, const char* name,
                        int32_t depth) override;                       // xy_chart_bar_factories.cpp
  BarLayer* addBarLayer3OneCount(int32_t count, const double* data, const int32_t* colors,
                                 const char* const* names,
                                 int32_t depth) override;              // xy_chart_bar_factories.cpp
  BarLayer* addBarLayer3(DoubleArray data, IntArray colors, StringArray names,
                         int32_t depth) override;                      // xy_chart_bar_factories.cpp
  BarLayer* addBarLayer2(int32_t combineMethod, int32_t depth) override;  // xy_chart_bar_factories.cpp
  LineLayer* addLineLayerAlias(DoubleArray data, int32_t color, const char* name,
                               int32_t depth) override;                // xy_chart_factories.cpp
  LineLayer* addLineLayer(DoubleArray data, int32_t color, const char* name,
                          int32_t depth) override;                     // xy_chart_factories.cpp
  LineLayer* addLineLayer2(int32_t combineMethod, int32_t depth) override;  // xy_chart_factories.cpp
  LineLayer* addLineLayer3(DataAccelerator* accelerator, const char* id, int32_t color,
                           const char* name) override;  // xy_chart_factories.cpp
  HLOCLayer* addHLOCLayer2() override;                               // box_layer_factories.cpp
  HLOCLayer* addHLOCLayerOneCount(int32_t count, const double* highData, const double* lowData,
                                  const double* openData, const double* closeData,
                                  int32_t color) override;           // box_layer_factories.cpp
  HLOCLayer* addHLOCLayer(DoubleArray highData, DoubleArray lowData, DoubleArray openData,
                          DoubleArray closeData, int32_t color) override;  // box_layer_factories.cpp
  HLOCLayer* addHLOCLayer3(DoubleArray highData, DoubleArray lowData, DoubleArray openData,
                           DoubleArray closeData, int32_t upColor, int32_t downColor,
                           int32_t colorMode, double leadValue) override;  // box_layer_factories.cpp
  CandleStickLayer* addCandleStickLayer(DoubleArray highData, DoubleArray lowData,
                                        DoubleArray openData, DoubleArray closeData,
                                        int32_t riseColor, int32_t fallColor,
                                        int32_t edgeColor) override;  // box_layer_factories.cpp
  BoxWhiskerLayer* addBoxWhiskerLayer(DoubleArray boxTop, DoubleArray boxBottom,
                                      DoubleArray maxData, DoubleArray minData,
                                      DoubleArray midData, int32_t fillColor,
                                      int32_t whiskerColor,
                                      int32_t edgeColor) override;   // box_layer_factories.cpp
  BoxWhiskerLayer* addBoxWhiskerLayer2(DoubleArray boxTop, DoubleArray boxBottom,
                                       DoubleArray maxData, DoubleArray minData,
                                       DoubleArray midData, IntArray colors, StringArray names,
                                       double whiskerBrightness) override;  // box_layer_factories.cpp
  BoxWhiskerLayer* addBoxLayer(DoubleArray boxTop, DoubleArray boxBottom, int32_t color,
                               const char* name) override;           // box_layer_factories.cpp
  LineLayer* addScatterLayer(DoubleArray xData, DoubleArray yData, const char* name,
                             int32_t symbol, int32_t symbolSize, int32_t fillColor,
                             int32_t edgeColor) override;              // xy_chart_factories.cpp
  AreaLayer* addAreaLayerAlias(DoubleArray data, int32_t color, const char* name,
                               int32_t depth) override;  // xy_chart_curve_factories.cpp
  AreaLayer* addAreaLayer(DoubleArray data, int32_t color, const char* name,
                          int32_t depth) override;  // xy_chart_curve_factories.cpp
  AreaLayer* addAreaLayer2(int32_t combineMethod,
                           int32_t depth) override;  // xy_chart_curve_factories.cpp
  TrendLayer* addTrendLayer(DoubleArray data, int32_t color, const char* name,
                            int32_t depth) override;  // xy_chart_curve_factories.cpp
  TrendLayer* addTrendLayer2(DoubleArray xData, DoubleArray yData, int32_t color,
                             const char* name, int32_t depth) override;  // xy_chart_curve_factories.cpp
  SplineLayer* addSplineLayer(DoubleArray data, int32_t color,
                              const char* name) override;  // xy_chart_curve_factories.cpp
  StepLineLayer* addStepLineLayer(DoubleArray data, int32_t color,
                                  const char* name) override;  // xy_chart_curve_factories.cpp
  InterLineLayer* addInterLineLayer(LineObj* line1, LineObj* line2, int32_t color12,
                                    int32_t color21) override;  // xy_chart_curve_factories.cpp
  VectorLayer* addVectorLayer(DoubleArray xData, DoubleArray yData, DoubleArray lengths,
                              DoubleArray directions, int32_t lengthScale, int32_t color,
                              const char* name) override;  // xy_chart_grid_factories.cpp
  ContourLayer* addContourLayer(DoubleArray xData, DoubleArray yData,
                                DoubleArray zData) override;
  DiscreteHeatMapLayer* addDiscreteHeatMapLayer(DoubleArray xData, DoubleArray yData,
                                                DoubleArray zData) override;  // xy_chart_grid_factories.cpp
  DiscreteHeatMapLayer* addDiscreteHeatMapLayer2(DoubleArray zData,
                                                 int32_t xCount) override;  // xy_chart_grid_factories.cpp
  Layer* getLayer(int32_t index) override;
  Layer* getLayerByZ(int32_t index) override;
  int32_t getLayerCount() override;
  double getNearestXValue(double coor) override;
  void layoutAxes() override;                                        // xy_chart_layout.cpp
  void packPlotArea(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t minWidth,
                    int32_t minHeight) override;                     // xy_chart_layout.cpp
  int32_t makeZoneColor(Layer* layer, Axis* axis, double threshold, int32_t belowColor,
                        int32_t aboveColor) override;

  // --- chart-type hooks --------------------------------------------------------
  void addLegendEntries() override;                                  // xy_chart_layout.cpp
  void layoutChart() override;                                       // xy_chart_layout.cpp
  void drawChart() override;
  // What the layout and the first painting change in the plot area, the
  // axes and the layers, and the automatic colours they take
  // (xy_chart_layout.cpp).
  std::unique_ptr<SavedLayout> saveLayout() override;
  void restoreLayout(SavedLayout* saved) noexcept override;
  // The layers' areas, the top layer first (xy_chart_output.cpp).
  const char* getChartImageMap(const char* url, const char* queryFormat, const char* extraAttr,
                               int32_t offsetX, int32_t offsetY) override;
  // "axes", "layers" (bottom layer first) and "plotarea" (xy_chart_output.cpp).
  void writeJsChartModel(JsonWriter* writer) override;

  // --- for layers, axes and the layout -----------------------------------------
  [[nodiscard]] PlotAreaImpl& plotArea() { return plotArea_; }
  // Gives the four main axes their sides from the flags.
  void assignAxisSides();
  [[nodiscard]] int32_t trimStart() const { return trimStart_; }
  [[nodiscard]] int32_t trimLength() const { return trimLength_; }

 private:
  // A new axis appended to the axes list.
  Axis* newAxis();
  // xy_chart_bar_factories.cpp: a bar layer entered and set up as
  // addBarLayer2 does, but for the x axis's indent, which indentForBars
  // gives once the layer is complete.
  BarLayer* newBarLayer(int32_t combineMethod, int32_t depth);
  void indentForBars();
  // The order in which the body paints zones and marks of the axes.
  std::vector<Axis*> axesInPaintOrder();
  // The marks routine of the body: marks below (onTop false) or above the layers.
  void paintMarks(bool onTop, int32_t dx, int32_t dy);
  // xy_chart_layout.cpp: layoutAxes and packPlotArea without their undo,
  // for the layout and for each other.
  void placeAxes();
  void fitPlotArea(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t minWidth,
                   int32_t minHeight);
  // xy_chart_layout.cpp: one axis from a data range; a main y axis.
  void scaleAxis(Axis* axis, double lo, double hi, bool yAxisFlag);
  void scaleYAxis(Axis* axis, double lo, double hi, bool percentage);

  PlotAreaImpl plotArea_;
  int32_t trimStart_ = 0;
  int32_t trimLength_ = 0x7FFFFFFF;
};

// A layer a factory has entered and is still setting up: the chart drops it
// again unless the setup reaches keep(), so that a factory that fails leaves
// the layer lists as they were.
class EnteredLayer {
 public:
  EnteredLayer(XYChartImpl& chart, Layer* layer) : chart_(chart), layer_(layer) {}
  EnteredLayer(const EnteredLayer&) = delete;
  EnteredLayer& operator=(const EnteredLayer&) = delete;
  ~EnteredLayer() {
    if (layer_) chart_.dropLayer(layer_);
  }
  // The layer to drop, for a guard made before the layer was entered.
  void hold(Layer* layer) { layer_ = layer; }
  void keep() { layer_ = nullptr; }

 private:
  XYChartImpl& chart_;
  Layer* layer_;
};

// The adaptor through which a zone or scale colour of the chart's surface
// turns an axis value into a pixel at paint time; the surface owns it.
class XYAxis : public AbstractAxis {
 public:
  XYAxis(XYChartImpl* chart, Layer* layer, Axis* axis) : chart_(chart), layer_(layer), axis_(axis) {}
  bool isVertical() const override;
  bool isDescending() const override;
  double toCoordinate(double value) const override;

 private:
  XYChartImpl* chart_;
  Layer* layer_;
  Axis* axis_;
};

}  // namespace zd
