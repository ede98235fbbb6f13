// Layer: what every XY layer kind (bar, line, area, HLOC, box-whisker,
// trend, vector, heat map ...) and the contour layer have in common: data
// sets and data groups, x data, the y axis, baseline, 3D depth, border and
// line width, legend order, extra fields, value-pixel conversions, data
// labels, legend icons, the image map and the chart model. The operations
// keep a fixed order, which the exported CLayer_ functions follow; each
// kind's interface appends its own.
//
// A layer belongs to its chart and ends with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/value_array.h"

namespace zd {

class Axis;
class DataAccelerator;
class DataSet;
class DrawArea;
class FieldTemplate;
class ImageMapHandler;
class JsonWriter;
class TextBox;
class ValueFormatter;
class XYChartImpl;

class Layer {
 public:
  virtual ~Layer() = default;
  // Deletes the layer; each kind implements it.
  virtual void destroy() = 0;
  // internal: the plot rectangle (chart orientation) and the swap flag.
  virtual void setPlotRect(int32_t x, int32_t y, int32_t width, int32_t height, bool swapXY) = 0;
  // set3DDepths(depth, depth, gap, gap); -1 as depth: automatic.
  virtual void set3D(int32_t depth, int32_t gap) = 0;
  // internal.
  virtual void set3DDepths(int32_t xDepth, int32_t yDepth, int32_t xGap, int32_t yGap) = 0;
  virtual void setLineWidth(int32_t width) = 0;
  virtual void setBorderColor(int32_t color, int32_t effect) = 0;
  virtual void setLegend(int32_t order) = 0;
  // 0 first data set first, another value reversed, 2 no entries.
  virtual void setLegendOrder(int32_t dataSetOrder, int32_t layerOrder) = 0;
  // The markup "<*img=@@n*>" of the data set's legend icon (registered on
  // the chart's surface once per data set), or null for no such data set;
  // owned by the layer.
  virtual const char* getLegendIcon(int32_t dataSet) = 0;
  // In front of (behind) another layer; null: in front of (behind) all.
  virtual void moveFront(Layer* other) = 0;
  virtual void moveBack(Layer* other) = 0;
  // 1 stack, 3 side by side (bars), 4 percentage, other values overlay.
  virtual void setDataCombineMethod(int32_t method) = 0;
  // internal: the same as addDataSet.
  virtual DataSet* addDataSetAlias(DoubleArray data, int32_t color, const char* name) = 0;
  // Data copied (trimmed to the chart's window, NaN and infinities become
  // MissingValue); colour -1: automatic.
  virtual DataSet* addDataSet(DoubleArray data, int32_t color, const char* name) = 0;
  virtual void addDataGroup(const char* name) = 0;
  virtual void addExtraField(StringArray texts) = 0;
  virtual void addExtraField2(DoubleArray numbers) = 0;
  // internal.
  virtual int32_t getLayerIndex() = 0;
  virtual DataSet* getDataSet(int32_t index) = 0;
  virtual DataSet* getDataSetByZ(int32_t index) = 0;
  virtual int32_t getDataSetCount() = 0;
  virtual void setUseYAxis2(bool secondary) = 0;
  // null: the chart's primary y axis.
  virtual void setUseYAxis(Axis* axis) = 0;
  virtual void setXData(DoubleArray xValues) = 0;
  // Positions spread evenly from min to max.
  virtual void setXData2(double minValue, double maxValue) = 0;
  virtual double getXPosition(int32_t index) = 0;
  // The x position of the index nearest to an x pixel, MissingValue when the
  // layer has none; valid after the chart is laid out.
  virtual double getNearestXValue(double xCoor) = 0;
  // The index whose x position lies within tolerance of xValue, else -1.
  virtual int32_t getXIndexOf(double xValue, double tolerance) = 0;
  virtual void alignLayer(Layer* layer, int32_t dataSet) = 0;
  virtual void setBaseLine(double value) = 0;
  // Image pixels, limited to +-1073741823.
  virtual int32_t getXCoor(double value) = 0;
  virtual int32_t getYCoor(double value, bool primary) = 0;
  virtual int32_t getYCoor2(double value, Axis* axis) = 0;
  virtual int32_t xZoneColor(double threshold, int32_t belowColor, int32_t aboveColor) = 0;
  virtual int32_t yZoneColor(double threshold, int32_t belowColor, int32_t aboveColor,
                             bool primary) = 0;
  virtual int32_t yZoneColor2(double threshold, int32_t belowColor, int32_t aboveColor,
                              Axis* axis) = 0;
  // The area shape text of one point (data set -1: all data sets at the
  // item), or null; held by the layer until its next such call.
  virtual const char* getImageCoor(int32_t dataSet, int32_t dataItem, int32_t offsetX,
                                   int32_t offsetY) = 0;
  virtual const char* getImageCoor2(int32_t dataItem, int32_t offsetX, int32_t offsetY) = 0;
  // One area per point, or null when the layer's URL is "{disable}"; held by
  // the layer until its next such call.
  virtual const char* getHTMLImageMap(const char* url, const char* queryFormat,
                                      const char* extraAttr, int32_t offsetX,
                                      int32_t offsetY) = 0;
  // The layer's own templates, each with "{default}" for the chart's; null: empty.
  virtual void setHTMLImageMap(const char* url, const char* queryFormat,
                               const char* extraAttr) = 0;
  // Data labels: the template switches the labels on (palette text colour)
  // when they are off; a style colour other than 0xFF000000 switches them on.
  virtual void setDataLabelFormat(const char* format) = 0;
  virtual TextBox* setDataLabelStyle(const char* font, double fontSize, int32_t fontColor,
                                     double fontAngle) = 0;
  virtual void setAggregateLabelFormat(const char* format) = 0;
  virtual TextBox* setAggregateLabelStyle(const char* font, double fontSize, int32_t fontColor,
                                          double fontAngle) = 0;
  // The label of one point, of an aggregate (all data sets at an item) or of
  // a group at an item; owned by the layer.
  virtual TextBox* addCustomDataLabel(int32_t dataSet, int32_t dataItem, const char* label,
                                      const char* font, double fontSize, int32_t fontColor,
                                      double fontAngle) = 0;
  virtual TextBox* addCustomAggregateLabel(int32_t dataItem, const char* label, const char* font,
                                           double fontSize, int32_t fontColor,
                                           double fontAngle) = 0;
  virtual TextBox* addCustomGroupLabel(int32_t dataGroup, int32_t dataItem, const char* label,
                                       const char* font, double fontSize, int32_t fontColor,
                                       double fontAngle) = 0;

  // --- internal: what the chart asks of its layers ---------------------------
  virtual double getMinX() = 0;
  virtual double getMaxX() = 0;
  virtual double getMinPositiveX() = 0;
  virtual double getMaxNegativeX() = 0;
  // A null axis: the layer's y axis.
  virtual double getMinY(Axis* axis) = 0;
  virtual double getMaxY(Axis* axis) = 0;
  virtual double getMinPositiveY(Axis* axis) = 0;
  virtual double getMaxNegativeY(Axis* axis) = 0;
  virtual bool usesIndexX() = 0;
  virtual bool isPercentageOn(Axis* axis) = 0;
  virtual int32_t getXDepthOffset() = 0;
  virtual int32_t getYDepthOffset() = 0;
  virtual int32_t getDataSetXOffset(int32_t dataSet) = 0;
  // Pixels in the layer frame (x running horizontally).
  virtual double yValueToPixel(double value, Axis* axis) = 0;
  virtual double xValueToPixel(double value) = 0;
  // Once, by the chart's addLayer.
  virtual void attach(int32_t index, XYChartImpl* chart, DrawArea* drawArea,
                      ValueFormatter* formatter) = 0;
  // An empty data set whose values come from the accelerator's series of
  // that name when the layer prepares its data; the layer keeps (does not
  // own) the accelerator, which must outlive the chart's rendering.
  virtual DataSet* addAcceleratedDataSet(DataAccelerator* source, const char* seriesName,
                                         int32_t color, const char* name) = 0;
  // Every field of the template filled for a data set (item -1, value 0),
  // computed fields expanded: legend texts.
  virtual std::string formatDataSetText(FieldTemplate& templ, int32_t dataSet) = 0;
  // Legend pass: automatic colours, defaults, symbol images.
  virtual void prepareSymbols() = 0;
  // After the axes are scaled: symbols rendered in their colours.
  virtual void renderSymbols() = 0;
  // Before the axes are laid out, with the pixel length of the x axis.
  virtual void prepareData(int32_t xPixels) = 0;
  // Paints the layer itself; every kind provides it.
  virtual void draw() = 0;
  // The layer's draw objects around draw, in z-order.
  virtual void paintLayer() = 0;
  // After the plot clip is removed; nothing in the base.
  virtual void paintOverlay() = 0;
  // The layer's entry of the viewer chart model.
  virtual void writeJsChartModel(JsonWriter* writer) = 0;
  // -1: not this layer's dynamic area.
  virtual int32_t resolveDynamicHotSpot(int32_t id, ImageMapHandler* handler, int32_t x,
                                        int32_t y) = 0;
  // What the chart's layout and first painting change in the layer (the
  // defaults they resolve, the lines, bars and hot spots they make), taken
  // before they start, so that a drawing that runs out of memory part way
  // can give it back. Null: the layer keeps nothing.
  class SavedLayout {
   public:
    virtual ~SavedLayout() = default;
  };
  [[nodiscard]] virtual std::unique_ptr<SavedLayout> saveLayout() { return nullptr; }
  // Returns the layer to saved (null: nothing); allocates nothing.
  virtual void restoreLayout(SavedLayout* saved) noexcept { (void)saved; }
};

}  // namespace zd
