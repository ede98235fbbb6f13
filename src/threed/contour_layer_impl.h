// ContourLayerImpl: the contour layer. At each render its data become a z
// value at every pixel node of the plot area (the pixel grid: resampled
// when the data are a grid, interpolated over a triangulation when they are
// scattered), which the drawing paints through the colour axis and traces
// into contour lines. The grid also answers the value queries, the dynamic
// image-map area and the viewer model.
//
// Everything is held in the layer's own frame (x along the layer's x axis),
// as the plot rectangle is; a swapped chart exchanges x and y where pixels
// meet the image.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "axis/color_axis_impl.h"
#include "axis/mark_impl.h"
#include "chart/text_box_impl2.h"
#include "xy/contour_layer.h"
#include "xy/layer_impl.h"

namespace zd {

class ContourTracer;
struct ContourLabel;

class ContourLayerImpl : public virtual ContourLayer, public virtual LayerImpl {
 public:
  ContourLayerImpl();
  ContourLayerImpl(const ContourLayerImpl&) = delete;
  ContourLayerImpl& operator=(const ContourLayerImpl&) = delete;
  ~ContourLayerImpl() override;

  void destroy() override { delete this; }

  // --- ContourLayer ------------------------------------------------------------
  void setZData(DoubleArray z) override;
  void setZBounds(double lower, double upper) override;
  void setSmoothInterpolation(bool smooth) override { smooth_ = smooth; }
  void setContourColor(int32_t color, int32_t minorColor) override;
  void setContourWidth(int32_t width, int32_t minorWidth) override;
  void setContourLabelFormat(const char* format) override;
  TextBox* setContourLabelStyle(const char* font, double fontSize, int32_t fontColor) override;
  void setContourLabelSpacing(int32_t spacing, int32_t minLength) override;
  Mark* addCustomContour(double z, int32_t lineColor, int32_t lineWidth, const char* label,
                         const char* font, double fontSize, int32_t fontColor) override;
  void setExactContour(bool contour, bool markContour) override;
  ColorAxis* setColorAxis(int32_t x, int32_t y, int32_t alignment, int32_t length,
                          int32_t side) override;
  ColorAxis* colorAxis() override { return colorAxis_; }
  double getZAtValue(double x, double y) override;
  double getZAtPixel(int32_t x, int32_t y) override;
  DoubleArray getCrossSection(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;

  // --- Layer and LayerImpl -------------------------------------------------------
  void attach(int32_t index, XYChartImpl* chart, DrawArea* drawArea,
              ValueFormatter* formatter) override;
  void renderSymbols() override;  // contour_layer_grid.cpp
  void draw() override;           // contour_layer_draw.cpp
  void paintOverlay() override;
  // The base's, the colour axis's, the pixel grid and the colour raster of
  // a drawing (contour_layer.cpp).
  std::unique_ptr<SavedLayout> saveLayout() override;
  void restoreLayout(SavedLayout* saved) noexcept override;
  const char* getDefaultImageMap() override { return "x={x}&y={y}&z={z}"; }
  const char* writeImageMap(const char* url, const char* extraAttr, int32_t offsetX,
                            int32_t offsetY) override;
  void writeJsChartModel(JsonWriter* writer) override;
  // A hit on the layer's dynamic area at image pixel (x, y): -1 for another
  // id, 0 without a value there, else 1 with every template of the handler's
  // current area filled with the x, y and z there.
  int32_t resolveDynamicHotSpot(int32_t id, ImageMapHandler* handler, int32_t x,
                                int32_t y) override;

  // --- own ---------------------------------------------------------------------------
  // z interpolated at (dx, dy) pixels from the grid's origin.
  [[nodiscard]] double zAt(double dx, double dy) const;

  [[nodiscard]] const std::vector<double>& pixelGrid() const { return grid_; }
  [[nodiscard]] double gridMin() const { return gridMin_; }
  [[nodiscard]] double gridMax() const { return gridMax_; }
  [[nodiscard]] double lowerBound() const { return lowerBound_; }
  [[nodiscard]] double upperBound() const { return upperBound_; }
  [[nodiscard]] int32_t contourColor() const { return contourColor_; }
  [[nodiscard]] int32_t minorContourColor() const { return minorColor_; }
  [[nodiscard]] int32_t contourWidth() const { return contourWidth_; }
  [[nodiscard]] int32_t minorContourWidth() const { return minorWidth_; }
  [[nodiscard]] int32_t mapId() const { return mapId_; }
  [[nodiscard]] TextBoxImpl2* labelBox() const { return labelBox_.get(); }
  [[nodiscard]] const std::vector<int32_t>& colorBuffer() const { return colors_; }
  [[nodiscard]] size_t labelCount() const { return labelsPlaced_; }

 private:
  struct SavedContour;
  [[nodiscard]] TextBoxImpl2* makeLabelBox();
  [[nodiscard]] Axis* zAxisY();
  [[nodiscard]] bool hasGrid() const;
  // The value on axis of image pixel p along it (the layer's conversion of
  // the axis's ends); MissingValue when the axis is flat elsewhere.
  [[nodiscard]] double valueAtPixel(Axis* axis, bool isX, double p);
  // Data preparation: the grid node positions in 1/16 pixel.
  void fillGrid(std::vector<double>& x, std::vector<double>& y, std::vector<double>& z);
  // Drawing: one level traced and drawn, with labels when box is given.
  void drawLevel(ContourTracer& tracer, std::vector<ContourLabel>& labels, double level,
                 int32_t tieMode, int32_t color, int32_t width, TextBox* box);
  void drawMarkContours(ContourTracer& tracer, std::vector<ContourLabel>& labels,
                        const std::map<double, int32_t>& levelSet, double topLevel, bool onTop);
  [[nodiscard]] std::string labelText(TextBox* box, double level);

  std::vector<double> zData_;
  double gridMax_ = -1.5e308;
  double gridMin_ = 1.5e308;
  double upperBound_ = MissingValue;
  double lowerBound_ = MissingValue;
  bool smooth_ = true;
  int32_t contourColor_ = static_cast<int32_t>(0x80000000u);
  int32_t contourWidth_ = 1;
  int32_t minorColor_ = static_cast<int32_t>(0x80000000u);
  int32_t minorWidth_ = 1;
  ColorAxisImpl* colorAxis_ = nullptr;  // owned
  std::vector<double> grid_;
  bool exactContour_ = false;
  bool exactMarkContour_ = false;
  std::unique_ptr<TextBoxImpl2> labelBox_;
  int32_t labelSpacing_ = 300;
  int32_t minLabelLength_ = -1;
  std::vector<std::unique_ptr<MarkImpl>> customContours_;
  int32_t mapId_ = static_cast<int32_t>(0x80000001u);
  std::vector<double> crossSection_;
  std::vector<int32_t> colors_;
  size_t labelsPlaced_ = 0;
};

}  // namespace zd
