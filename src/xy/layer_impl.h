// LayerImpl: the common implementation behind Layer. Every layer kind is a
// LayerImpl plus its own fields and drawing; a kind provides destroy, draw
// and getPointHotSpot and overrides what it does differently.
//
// The layer frame: the plot rectangle, the 3D depths and offsets are stored
// with x running horizontally; when the chart swaps its axes, what the chart
// hands in is transposed on the way in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "axis/coor_map.h"
#include "chart/extra_field_list.h"
#include "chart/field_template.h"
#include "chart/legend_box.h"
#include "chart/text_box_impl.h"
#include "core/stream.h"
#include "core/value_array.h"
#include "xy/data_set_impl.h"
#include "xy/layer.h"

namespace zd {

class DrawObj;
class JsonWriter;
class TTFText;

class LayerImpl : public virtual Layer {
 public:
  // (accumulated, value) -> new accumulated value.
  using Combine = double (*)(double accumulated, double value);

  LayerImpl();
  LayerImpl(const LayerImpl&) = delete;
  LayerImpl& operator=(const LayerImpl&) = delete;
  ~LayerImpl() override;

  // --- Layer -----------------------------------------------------------------
  void setPlotRect(int32_t x, int32_t y, int32_t width, int32_t height, bool swapXY) override;
  void set3D(int32_t depth, int32_t gap) override;
  void set3DDepths(int32_t xDepth, int32_t yDepth, int32_t xGap, int32_t yGap) override;
  void setLineWidth(int32_t width) override;
  void setBorderColor(int32_t color, int32_t effect) override;
  void setLegend(int32_t order) override;
  void setLegendOrder(int32_t dataSetOrder, int32_t layerOrder) override;
  const char* getLegendIcon(int32_t dataSet) override;                    // layer_legend.cpp
  void moveFront(Layer* other) override;
  void moveBack(Layer* other) override;
  void setDataCombineMethod(int32_t method) override;
  DataSet* addDataSetAlias(DoubleArray data, int32_t color, const char* name) override;
  DataSet* addDataSet(DoubleArray data, int32_t color, const char* name) override;
  void addDataGroup(const char* name) override;
  void addExtraField(StringArray texts) override;
  void addExtraField2(DoubleArray numbers) override;
  int32_t getLayerIndex() override { return layerIndex; }
  DataSet* getDataSet(int32_t index) override;
  DataSet* getDataSetByZ(int32_t index) override;
  int32_t getDataSetCount() override;
  void setUseYAxis2(bool secondary) override;
  void setUseYAxis(Axis* axis) override { yAxis = axis; }
  void setXData(DoubleArray xValues) override;
  void setXData2(double minValue, double maxValue) override;
  double getXPosition(int32_t index) override;
  double getNearestXValue(double xCoor) override;                         // layer_nearest_x.cpp
  int32_t getXIndexOf(double xValue, double tolerance) override;          // layer_nearest_x.cpp
  void alignLayer(Layer* layer, int32_t dataSet) override;
  void setBaseLine(double value) override { baseLine = value; }
  int32_t getXCoor(double value) override;
  int32_t getYCoor(double value, bool primary) override;
  int32_t getYCoor2(double value, Axis* axis) override;
  int32_t xZoneColor(double threshold, int32_t belowColor, int32_t aboveColor) override;
  int32_t yZoneColor(double threshold, int32_t belowColor, int32_t aboveColor,
                     bool primary) override;
  int32_t yZoneColor2(double threshold, int32_t belowColor, int32_t aboveColor,
                      Axis* axis) override;
  const char* getImageCoor(int32_t dataSet, int32_t dataItem, int32_t offsetX,
                           int32_t offsetY) override;                     // layer_image_map.cpp
  const char* getImageCoor2(int32_t dataItem, int32_t offsetX,
                            int32_t offsetY) override;                    // layer_image_map.cpp
  const char* getHTMLImageMap(const char* url, const char* queryFormat, const char* extraAttr,
                              int32_t offsetX, int32_t offsetY) override; // layer_image_map.cpp
  void setHTMLImageMap(const char* url, const char* queryFormat,
                       const char* extraAttr) override;                   // layer_image_map.cpp
  void setDataLabelFormat(const char* format) override;                    // layer_labels.cpp
  TextBox* setDataLabelStyle(const char* font, double fontSize, int32_t fontColor,
                             double fontAngle) override;                   // layer_labels.cpp
  void setAggregateLabelFormat(const char* format) override;               // layer_labels.cpp
  TextBox* setAggregateLabelStyle(const char* font, double fontSize, int32_t fontColor,
                                  double fontAngle) override;              // layer_labels.cpp
  TextBox* addCustomDataLabel(int32_t dataSet, int32_t dataItem, const char* label,
                              const char* font, double fontSize, int32_t fontColor,
                              double fontAngle) override;                  // layer_labels.cpp
  TextBox* addCustomAggregateLabel(int32_t dataItem, const char* label, const char* font,
                                   double fontSize, int32_t fontColor,
                                   double fontAngle) override;             // layer_labels.cpp
  TextBox* addCustomGroupLabel(int32_t dataGroup, int32_t dataItem, const char* label,
                               const char* font, double fontSize, int32_t fontColor,
                               double fontAngle) override;                 // layer_labels.cpp
  double getMinX() override;
  double getMaxX() override;
  double getMinPositiveX() override;
  double getMaxNegativeX() override;
  double getMinY(Axis* axis) override;
  double getMaxY(Axis* axis) override;
  double getMinPositiveY(Axis* axis) override;
  double getMaxNegativeY(Axis* axis) override;
  bool usesIndexX() override;
  bool isPercentageOn(Axis* axis) override;
  int32_t getXDepthOffset() override;
  int32_t getYDepthOffset() override;
  int32_t getDataSetXOffset(int32_t dataSet) override;
  double yValueToPixel(double value, Axis* axis) override;
  double xValueToPixel(double value) override;
  // xValueToPixel and yValueToPixel(., valueAxis) as maps a long loop
  // applies without calls, to the same bits: false when an axis is missing
  // or not linear, or the layer is aligned to another.
  struct PixelMaps {
    CoorMap x, y;
    double xBase = 0, yBase = 0;  // pixel = base + coor (x) or base - coor (y), swapped alike
    bool swap = false;
    [[nodiscard]] double xPixel(double value) const {
      return swap ? xBase - x(value) : xBase + x(value);
    }
    [[nodiscard]] double yPixel(double value) const {
      return swap ? yBase + y(value) : yBase - y(value);
    }
  };
  bool linearPixelMaps(Axis* valueAxis, PixelMaps& maps);
  void attach(int32_t index, XYChartImpl* chart, DrawArea* drawArea,
              ValueFormatter* formatter) override;
  DataSet* addAcceleratedDataSet(DataAccelerator* source, const char* seriesName, int32_t color,
                                 const char* name) override;
  std::string formatDataSetText(FieldTemplate& templ, int32_t dataSet) override;  // layer_legend.cpp
  void prepareSymbols() override;
  void renderSymbols() override;
  void prepareData(int32_t xPixels) override;
  void paintLayer() override;
  void paintOverlay() override {}
  void writeJsChartModel(JsonWriter* writer) override;                   // layer_chart_model.cpp
  int32_t resolveDynamicHotSpot(int32_t id, ImageMapHandler* handler, int32_t x,
                                int32_t y) override;
  std::unique_ptr<SavedLayout> saveLayout() override;         // layer_saved_layout.cpp
  void restoreLayout(SavedLayout* saved) noexcept override;   // layer_saved_layout.cpp

  // --- LayerImpl's own --------------------------------------------------------
  virtual double reduceX(Combine f);
  virtual double reduceY(Axis* axis, Combine f);
  // MissingValue when the data set or the index does not exist.
  virtual double getValue(int32_t dataSet, int32_t index);
  // layer_legend.cpp: legend order keys (layers 10000 apart, data sets 10
  // apart inside a layer), the entries prepareSymbols adds, and the icons.
  virtual int32_t legendSortKey(int32_t dataSet);
  virtual void addLegendEntries();
  virtual void addLegendEntry(int32_t dataSet);
  // Nothing in the base; kinds that draw icons add a hidden entry so that
  // the legend sizes its keys for the icon.
  virtual void addUnnamedLegendEntry(int32_t dataSet);
  // A new icon for the data set registered on the chart's surface; its
  // image number.
  virtual int32_t registerLegendIcon(int32_t dataSet);
  // The icon registerLegendIcon registers; the base's is the plain box of
  // LayerIcon. The layer owns it.
  virtual Shape* createLegendIcon(int32_t dataSet);
  // The markup kept in markup, made on first use from the icon registered
  // for index (registerLegendIcon); null when none can be registered.
  const char* legendIconMarkup(std::string& markup, int32_t index);
  // layer_image_map.cpp.
  virtual const char* getDefaultImageMap();
  // "{value}", or "{percent}%" on a percentage layer (layer_labels.cpp).
  virtual const char* getDefaultDataLabel();
  // layer_image_map.cpp: whether the templates need one area per data set
  // and point (true in the base).
  virtual bool needsDataSetAreas(const char* templ);
  // The outline of a point in image pixels: 4 values a rectangle (left, top,
  // right, bottom), more x, y pairs of a polygon, count 0 none. The array
  // belongs to the layer and holds until the next call. None in the base.
  virtual IntArray getPointHotSpot(int32_t dataSet, int32_t dataItem);
  // The point's outline checked against the data, a polygon under 3 pixels
  // turned into its bounding rectangle.
  virtual IntArray getHotSpotRect(int32_t dataSet, int32_t dataItem);
  // False in the base: the image map visits data sets first to last.
  virtual bool isDataSetOrderReversed();
  // Steps 6 to 9 of the image map: the areas of every point with finished
  // templates; null when the text cannot be held.
  virtual const char* writeImageMap(const char* url, const char* extraAttr, int32_t offsetX,
                                    int32_t offsetY);
  // Whether rectangle a (two corners in any order) lies inside rectangle b.
  virtual bool containsHotSpot(int32_t countA, const int32_t* a, int32_t countB,
                               const int32_t* b);
  // layer_nearest_x.cpp: the index nearest to an x pixel, -1 for none.
  int32_t findXIndex(double xCoor);
  double nearestXPosition(int32_t index);
  // Replaces the template's current field by the point's text; kinds add
  // fields of their own and hand the others on (layer_labels.cpp).
  virtual void formatLayerField(FieldTemplate& templ, const char* field, int32_t dataSet,
                                int32_t dataItem, double value);
  // The template filled for a point and its computed fields expanded.
  virtual std::string formatText(const char* templ, int32_t dataSet, int32_t dataItem,
                                 uint32_t escapeMode, double value);
  // The same for a template object the caller has set up; the text lives in
  // it (layer_labels.cpp).
  const char* fillFields(FieldTemplate& templ, int32_t dataSet, int32_t dataItem, double value);

  // layer_saved_layout.cpp: the common part of saveLayout, for kinds that
  // keep more of their own beside it.
  struct SavedLayer : SavedLayout {
    struct DataSetState {
      int32_t color = 0;
      int32_t edgeColor = 0;
      int32_t lineWidth = 0;
      DataSymbol::Resolved symbol;
      // The icon markup is made once, when first asked for.
      bool legendIconEmpty = false;
      // An accelerated data set's values, which the layout replaces.
      std::vector<double> values;
      // The label style takes the layer's template on first use.
      bool labelTextEmpty = false;
      int32_t labelAlignment = 0;
    };
    std::vector<DataSetState> dataSets;
    // Label alignments that painting resolves in place: the layer's two
    // styles and the custom labels in key order.
    int32_t dataLabelAlignment = 0;
    int32_t aggregateLabelAlignment = 0;
    std::vector<int32_t> customLabelAlignments;
    bool accelerated = false;
    std::vector<double> xData;
    double xMin = 0;
    double xMax = 0;
    int32_t plotX = 0;
    int32_t plotY = 0;
    int32_t plotWidth = 0;
    int32_t plotHeight = 0;
    int32_t depthX = 0;
    int32_t depthY = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    bool swapXY = false;
    int32_t borderColor = 0;
    int32_t pointCount = 0;
    double alignOffset = 0;
    size_t legendIcons = 0;
    bool xCoorsCached = false;
  };
  void saveLayer(SavedLayer& saved);
  void restoreLayer(SavedLayer& saved) noexcept;

  // --- for the kinds -----------------------------------------------------------
  // The one way data arrays enter a layer: trimmed to the chart's window,
  // copied (or compacted in place when the array is the target's own
  // storage), NaN and infinities becoming MissingValue.
  void copyDataArray(std::vector<double>& target, DoubleArray array);
  // Called before the layer's data change (data, x values, z values), for
  // kinds that still have to read the data as it was.
  virtual void beforeDataChange() {}
  // Pixel of the baseline in the layer frame, limited to the plot.
  double getBaseLineCoor();
  // layer_labels.cpp: the style of a point's label (custom, data set, layer;
  // for aggregates and groups the custom aggregate label, then the aggregate
  // style); paints one label filled from its style at (x, y) unless it passes
  // the limits (negative: none); the last stage of the point fields.
  TextBoxImpl* getLabelStyle(int32_t dataSet, int32_t dataItem);
  void drawDataLabel(int32_t dataSet, int32_t dataItem, TextBoxImpl* style, int32_t x, int32_t y,
                     int32_t alignment, int32_t maxHeight, int32_t maxWidth, double value);
  void formatOtherField(FieldTemplate& templ, int32_t dataSet, int32_t dataItem,
                        const char* field);
  // The y axis of a data set: its own, else the layer's, else the chart's.
  Axis* dataSetAxis(const DataSetImpl& dataSet);
  // The layer's y axis, else the chart's primary one.
  Axis* layerAxis();

  // The registered legend icons: the icon and the surface it is painted on
  // (the chart surface owns that), repainted at the size of the legend keys
  // when the symbols are rendered (layer_legend.cpp).
  void paintLegendIcons();
  struct RegisteredIcon {
    std::unique_ptr<Shape> icon;
    DrawArea* image = nullptr;  // owned by the chart's surface
  };
  std::vector<RegisteredIcon> legendIcons;

  // Fields, as the kinds read them.
  TextBoxImpl aggregateLabelStyle;
  TextBoxImpl dataLabelStyle;
  // Custom labels keyed by (data set, item): data set -1 for aggregates,
  // -2 - g for group g. A pair key, so large item numbers cannot collide.
  std::map<std::pair<int32_t, int32_t>, std::unique_ptr<TextBoxImpl>> customLabels;
  // layer_labels.cpp: the texts laid out for the data labels of one
  // painting, by style and text. Labels of one style that read the same
  // share one laid-out text, which the recording references once per label;
  // a label itself is a copy of its style that lives while it is painted.
  // Emptied when the painting ends and whenever it reaches kMaxTexts; when
  // by then fewer labels were shared than half the texts, the painting stops
  // sharing, so that labels that all differ cost no more than laying each
  // out. The first kProbeTexts texts already stop it when fewer than one
  // label in kProbeShare found its text among them.
  struct LabelLayouts {
    static constexpr size_t kMaxTexts = 4096;
    static constexpr size_t kProbeTexts = 256;
    static constexpr size_t kProbeShare = 16;
    LabelLayouts() = default;
    LabelLayouts(const LabelLayouts&) = delete;
    LabelLayouts& operator=(const LabelLayouts&) = delete;
    ~LabelLayouts() { clear(); }
    void clear();
    struct Key {
      const TextBoxImpl* style;
      std::string text;
      bool operator==(const Key&) const = default;
    };
    struct KeyHash {
      size_t operator()(const Key& k) const {
        return std::hash<std::string>()(k.text) ^ std::hash<const void*>()(k.style);
      }
    };
    DrawArea* area = nullptr;  // not owned: the surface the texts were laid out on
    std::unordered_map<Key, TTFText*, KeyHash> texts;  // owned
    size_t reuses = 0;  // labels that found their text among texts
    bool off = false;   // no sharing for the rest of the painting
    // The label box and the template object of the label being painted,
    // kept from one label to the next so that their strings keep their
    // storage; each label copies its style into the box afresh.
    std::unique_ptr<TextBoxImpl> box;
    FieldTemplate fields{nullptr, 0};
  };
  LabelLayouts labelLayouts;
  int32_t legendOrder = 0;
  int32_t legendLayerOrder = -1;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  Layer* alignedLayer = nullptr;  // not owned
  int32_t alignedDataSet = 0;
  double alignOffset = MissingValue;
  Axis* yAxis = nullptr;  // not owned; null: the chart's primary y axis
  double baseLine = 0;
  std::string imageMapUrl;
  std::string imageMapQuery;
  std::string imageMapExtra;
  int32_t layerIndex = 0;
  DrawArea* drawArea = nullptr;         // not owned
  ValueFormatter* formatter = nullptr;  // not owned
  int32_t plotX = 0;
  int32_t plotY = 0;
  int32_t plotWidth = 384;
  int32_t plotHeight = 252;
  int32_t depthX = 0;
  int32_t depthY = 0;
  bool swapXY = false;
  int32_t lineWidth = 1;
  int32_t borderColor = static_cast<int32_t>(0xFFFF0001u);
  int32_t borderEffect = 0;
  std::vector<std::string> dataGroups;
  ExtraFieldList extraFields;
  qor::ostrstream textBuffer;
  std::vector<std::unique_ptr<DataSetImpl>> dataSets;
  int32_t combineMethod = 1;
  double xMin = MissingValue;
  double xMax = MissingValue;
  int32_t pointCount = 0;
  std::vector<double> xData;
  DataAccelerator* accelerator = nullptr;  // not owned
  double layerTotal = MissingValue;
  std::vector<DrawObj*> drawObjects;  // owned
  XYChartImpl* chart = nullptr;       // not owned
  std::vector<double> xCoorCache;
  std::vector<int32_t> xOrder;
  // The bounding rectangle getHotSpotRect hands out in place of a polygon
  // under 3 pixels (the kind's own array is read-only); holds until the
  // next call.
  std::array<int32_t, 4> smallPolygonRect{};
};

}  // namespace zd
