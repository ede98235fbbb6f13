// XYChart: a rectangular plot area with four main axes and any number of
// added axes, on which layers are stacked. The operations follow those of
// BaseChart in a fixed order, which the exported CXYChart_ functions follow;
// those marked internal have no exported function.
#pragma once

#include <cstdint>

#include "chart/base_chart.h"
#include "core/value_array.h"

namespace zd {

class Axis;
class AreaLayer;
class BarLayer;
class BoxWhiskerLayer;
class CandleStickLayer;
class DataAccelerator;
class ContourLayer;
class DiscreteHeatMapLayer;
class HLOCLayer;
class Layer;
class InterLineLayer;
class LineLayer;
class LineObj;
class SplineLayer;
class StepLineLayer;
class TrendLayer;
class PlotArea;
class VectorLayer;

class XYChart : public virtual BaseChart {
 public:
  // Side 2, 4, 6 or 8 and an offset away from the plot; null for another side.
  virtual Axis* addAxis(int32_t side, int32_t offset) = 0;
  virtual Axis* yAxis() = 0;
  virtual Axis* yAxis2() = 0;
  // yAxis2 follows yAxis: value2 = value x slope + intercept.
  virtual void syncYAxis(double slope, double intercept) = 0;
  virtual void setYAxisOnRight(bool onRight) = 0;
  virtual Axis* xAxis() = 0;
  virtual Axis* xAxis2() = 0;
  virtual void setXAxisOnTop(bool onTop) = 0;
  // x axes vertical, y axes horizontal.
  virtual void swapXY(bool swap) = 0;
  virtual void setAxisAtOrigin(int32_t mode, int32_t option) = 0;
  // Image pixels of a value; 0x80000001 for MissingValue.
  virtual int32_t getXCoor(double value) = 0;
  virtual int32_t getYCoor(double value, Axis* axis) = 0;
  virtual double getXValue(int32_t coor) = 0;
  virtual double getYValue(int32_t coor, Axis* axis) = 0;
  // internal: the same in doubles; a null axis is yAxis.
  virtual double xValueToCoor(double value) = 0;
  virtual double yValueToCoor(double value, Axis* axis) = 0;
  virtual double xCoorToValue(double coor) = 0;
  virtual double yCoorToValue(double coor, Axis* axis) = 0;
  // Dynamic colours of the chart's surface that change at a value.
  virtual int32_t xZoneColor(double threshold, int32_t belowColor, int32_t aboveColor) = 0;
  virtual int32_t yZoneColor(double threshold, int32_t belowColor, int32_t aboveColor,
                             Axis* axis) = 0;
  virtual int32_t xScaleColor(DoubleArray colorTable) = 0;
  virtual int32_t yScaleColor(DoubleArray colorTable, Axis* axis) = 0;
  virtual PlotArea* setPlotArea(int32_t x, int32_t y, int32_t width, int32_t height,
                                int32_t bgColor, int32_t altBgColor, int32_t edgeColor,
                                int32_t hGridColor, int32_t vGridColor) = 0;
  virtual PlotArea* getPlotArea() = 0;
  virtual void setClipping(int32_t margin) = 0;
  virtual void setTrimData(int32_t startIndex, int32_t length) = 0;
  // internal: inserts and attaches a layer made by a factory; the chart owns it.
  virtual Layer* addLayer(Layer* layer) = 0;
  // The layer factories, each making its kind, adding it and handing it
  // back (owned by the chart). The area, trend, spline,
  // step-line, inter-line, vector, contour and heat-map factories take their
  // places around these with their layer kinds.
  // internal: the same as addBarLayer.
  virtual BarLayer* addBarLayerAlias(DoubleArray data, int32_t color, const char* name,
                                     int32_t depth) = 0;
  // addBarLayer2(0, depth) with one data set.
  virtual BarLayer* addBarLayer(DoubleArray data, int32_t color, const char* name,
                                int32_t depth) = 0;
  // internal: addBarLayer3 with one count for the data and, where the
  // pointer is not null, the colours and the names.
  virtual BarLayer* addBarLayer3OneCount(int32_t count, const double* data, const int32_t* colors,
                                         const char* const* names, int32_t depth) = 0;
  // One data set per value, holding that value alone at its own index, in
  // colours[i] (-1 beyond the colours) and named names[i] (none beyond).
  virtual BarLayer* addBarLayer3(DoubleArray data, IntArray colors, StringArray names,
                                 int32_t depth) = 0;
  // An empty bar layer combining its data sets by the method; the x axis
  // gets its indent unless one was set.
  virtual BarLayer* addBarLayer2(int32_t combineMethod, int32_t depth) = 0;
  // internal: the same as addLineLayer.
  virtual LineLayer* addLineLayerAlias(DoubleArray data, int32_t color, const char* name,
                                       int32_t depth) = 0;
  // addLineLayer2(0, depth) with one data set.
  virtual LineLayer* addLineLayer(DoubleArray data, int32_t color, const char* name,
                                  int32_t depth) = 0;
  // An empty line layer; the combine method has no effect on lines.
  virtual LineLayer* addLineLayer2(int32_t combineMethod, int32_t depth) = 0;
  // addLineLayer2(0, 0) with one accelerated data set: the series id of the
  // accelerator, fetched when the chart is laid out.
  virtual LineLayer* addLineLayer3(DataAccelerator* accelerator, const char* id, int32_t color,
                                   const char* name) = 0;
  // internal: the same as addAreaLayer.
  virtual AreaLayer* addAreaLayerAlias(DoubleArray data, int32_t color, const char* name,
                                       int32_t depth) = 0;
  // addAreaLayer2(0, depth) with one data set.
  virtual AreaLayer* addAreaLayer(DoubleArray data, int32_t color, const char* name,
                                  int32_t depth) = 0;
  // An empty area layer: overlaid (0), stacked (1) or percentage (4) areas.
  virtual AreaLayer* addAreaLayer2(int32_t combineMethod, int32_t depth) = 0;
  // The box layers: HLOC, candlestick and box-whisker. Data sets come in a
  // fixed order (high, low, open, close; box top, box bottom, maximum,
  // minimum, median), one item per x position.
  // An empty HLOC layer.
  virtual HLOCLayer* addHLOCLayer2() = 0;
  // internal: addHLOCLayer with one count for the four arrays (a null
  // pointer: an empty array).
  virtual HLOCLayer* addHLOCLayerOneCount(int32_t count, const double* highData,
                                          const double* lowData, const double* openData,
                                          const double* closeData, int32_t color) = 0;
  // All four data sets in one colour.
  virtual HLOCLayer* addHLOCLayer(DoubleArray highData, DoubleArray lowData, DoubleArray openData,
                                  DoubleArray closeData, int32_t color) = 0;
  // Colour mode -1: 0 when downColor is -1, else 2 (see setColorMethod).
  virtual HLOCLayer* addHLOCLayer3(DoubleArray highData, DoubleArray lowData, DoubleArray openData,
                                   DoubleArray closeData, int32_t upColor, int32_t downColor,
                                   int32_t colorMode, double leadValue) = 0;
  virtual CandleStickLayer* addCandleStickLayer(DoubleArray highData, DoubleArray lowData,
                                                DoubleArray openData, DoubleArray closeData,
                                                int32_t riseColor, int32_t fallColor,
                                                int32_t edgeColor) = 0;
  virtual BoxWhiskerLayer* addBoxWhiskerLayer(DoubleArray boxTop, DoubleArray boxBottom,
                                              DoubleArray maxData, DoubleArray minData,
                                              DoubleArray midData, int32_t fillColor,
                                              int32_t whiskerColor, int32_t edgeColor) = 0;
  // Every box its own colour and legend name.
  virtual BoxWhiskerLayer* addBoxWhiskerLayer2(DoubleArray boxTop, DoubleArray boxBottom,
                                               DoubleArray maxData, DoubleArray minData,
                                               DoubleArray midData, IntArray colors,
                                               StringArray names, double whiskerBrightness) = 0;
  // Boxes alone, from top to bottom, in one colour, named in the legend.
  virtual BoxWhiskerLayer* addBoxLayer(DoubleArray boxTop, DoubleArray boxBottom, int32_t color,
                                       const char* name) = 0;
  // Symbols without lines: one data set of y values at the x values (none:
  // the index), drawn with the symbol in the fill colour.
  virtual LineLayer* addScatterLayer(DoubleArray xData, DoubleArray yData, const char* name,
                                     int32_t symbol, int32_t symbolSize, int32_t fillColor,
                                     int32_t edgeColor) = 0;
  // A trend layer fitted to one data set (at the x values when given).
  virtual TrendLayer* addTrendLayer(DoubleArray data, int32_t color, const char* name,
                                    int32_t depth) = 0;
  virtual TrendLayer* addTrendLayer2(DoubleArray xData, DoubleArray yData, int32_t color,
                                     const char* name, int32_t depth) = 0;
  // The curve layers: one data set (none for empty data), the rest the
  // line layer's.
  virtual SplineLayer* addSplineLayer(DoubleArray data, int32_t color, const char* name) = 0;
  virtual StepLineLayer* addStepLineLayer(DoubleArray data, int32_t color, const char* name) = 0;
  // The fill between two lines owned by layers or marks of this chart;
  // color21 of -1 takes color12.
  virtual InterLineLayer* addInterLineLayer(LineObj* line1, LineObj* line2, int32_t color12,
                                            int32_t color21) = 0;
  // An arrow at every (x, y) point, as long as the lengths (in the unit of
  // lengthScale) in the directions given (bearings in degrees), in one colour.
  virtual VectorLayer* addVectorLayer(DoubleArray xData, DoubleArray yData, DoubleArray lengths,
                                      DoubleArray directions, int32_t lengthScale, int32_t color,
                                      const char* name) = 0;
  // z over the plot area from (x, y, z) on a grid or scattered.
  virtual ContourLayer* addContourLayer(DoubleArray xData, DoubleArray yData,
                                        DoubleArray zData) = 0;
  // A grid of cells coloured by z, one per value, row after row; missing x
  // or y positions are made as 0, 1, 2 ... for the z values.
  virtual DiscreteHeatMapLayer* addDiscreteHeatMapLayer(DoubleArray xData, DoubleArray yData,
                                                        DoubleArray zData) = 0;
  // The same with the positions made as boundaries of xCount columns (0 or
  // less: about a square grid).
  virtual DiscreteHeatMapLayer* addDiscreteHeatMapLayer2(DoubleArray zData, int32_t xCount) = 0;
  // In the order added; null out of range.
  virtual Layer* getLayer(int32_t index) = 0;
  // 0 is the bottom layer (painted first).
  virtual Layer* getLayerByZ(int32_t index) = 0;
  virtual int32_t getLayerCount() = 0;
  virtual double getNearestXValue(double coor) = 0;
  virtual void layoutAxes() = 0;
  virtual void packPlotArea(int32_t left, int32_t top, int32_t right, int32_t bottom,
                            int32_t minWidth, int32_t minHeight) = 0;
  // internal: a zone colour positioned through the layer (null: the chart).
  virtual int32_t makeZoneColor(Layer* layer, Axis* axis, double threshold, int32_t belowColor,
                                int32_t aboveColor) = 0;
};

[[nodiscard]] XYChart* createXYChart(int32_t width, int32_t height, int32_t bgColor,
                                     int32_t edgeColor, int32_t raisedEffect);

}  // namespace zd
