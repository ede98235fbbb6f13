// PolarLayerImpl: what every kind of polar layer shares: the data, the
// symbols, the data labels and their fields, the legend entry, the image map
// and the pixel positions of the points. Each kind adds what it draws
// between the points through drawDataShape, which draw calls after setting
// palette entry 7 to the layer colour and before the symbols and labels.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chart/legend_box.h"
#include "chart/text_box_impl.h"
#include "charts/polar_layer.h"
#include "core/stream.h"
#include "xy/data_symbol.h"

namespace zd {

class PolarLayerImpl : public virtual PolarLayer {
 public:
  PolarLayerImpl();
  PolarLayerImpl(const PolarLayerImpl&) = delete;
  PolarLayerImpl& operator=(const PolarLayerImpl&) = delete;
  ~PolarLayerImpl() override;

  // --- PolarLayer --------------------------------------------------------------
  void attach(int32_t layerIndex, PolarChart* chart, DrawArea* drawArea,
              ValueFormatter* formatter) override;
  void setData(DoubleArray data, int32_t color, const char* name) override;
  void setAngles(DoubleArray angles) override;
  void setBorderColor(int32_t edgeColor) override { borderColor_ = edgeColor; }
  void setLineWidth(int32_t width) override { lineWidth_ = width; }
  void setDataSymbol2(const char* imageFile) override;
  void setDataSymbol3(DrawArea* image) override;
  void setDataSymbol(int32_t symbol, int32_t size, int32_t fillColor, int32_t edgeColor,
                     int32_t lineWidth) override;
  void setDataSymbol4(IntArray polygon, int32_t size, int32_t fillColor,
                      int32_t edgeColor) override;
  void setSymbolOffset(int32_t offsetX, int32_t offsetY) override;
  void setSymbolScale(DoubleArray zData, int32_t scaleType) override;
  double getMaxRadius() override;
  double getMinRadius() override;
  void setImageMapWidth(int32_t width) override { imageMapWidth_ = width; }
  int32_t getAreaCoords(int32_t* out, int32_t i) override;
  const char* getImageCoor(int32_t dataItem, int32_t offsetX, int32_t offsetY) override;
  const char* getHTMLImageMap(const char* url, const char* queryFormat, const char* extraAttr,
                              int32_t offsetX, int32_t offsetY) override;
  void setHTMLImageMap(const char* url, const char* queryFormat, const char* extraAttr) override;
  void setDataLabelFormat(const char* format) override;
  TextBox* setDataLabelStyle(const char* font, double fontSize, int32_t fontColor,
                             double fontAngle) override;
  TextBox* addCustomDataLabel(int32_t i, const char* label, const char* font, double fontSize,
                              int32_t fontColor, double fontAngle) override;
  std::string expandFields(FieldTemplate& templ, int32_t i) override;
  void addLegendEntries() override;
  void layoutPoints() override;
  void draw() override;

  // --- undoing a failed drawing of the chart ----------------------------------------
  // The border colour before the legend step resolves its default.
  [[nodiscard]] int32_t borderColorSetting() const { return borderColor_; }
  // Gives back what a drawing that failed changed: the border colour as
  // set and, where that step had not been done before, the laid-out points
  // and what the painting kept. Allocates nothing.
  virtual void undoDrawing(int32_t borderColor, bool layoutPending, bool paintPending) noexcept;

  // --- for the kinds ---------------------------------------------------------------
  virtual void formatField(FieldTemplate& templ, int32_t i, const char* field);
  virtual int32_t getLegendOrder() { return (layerIndex_ + 1) * 10000; }
  virtual void drawDataShape() = 0;
  virtual const char* getDefaultImageMap() { return "x={x}&label={label}&name={name}&value={value}"; }
  virtual const char* getDefaultDataLabel() { return "{value}"; }

  // A template filled for point i in a FieldTemplate escape mode.
  [[nodiscard]] std::string expandPointTemplate(const char* templ, int32_t i, uint32_t mode);
  // The usable point count: the radii, or fewer angles when given.
  [[nodiscard]] int32_t usableCount() const;
  // The angle value of point i (i without angles; MissingValue beyond them).
  [[nodiscard]] double angleOf(int32_t i) const;
  [[nodiscard]] double radiusOf(int32_t i) const;
  struct SymbolSize {
    int32_t w = 0;
    int32_t h = 0;
    [[nodiscard]] bool visible() const { return w > 0 && h > 0; }
  };
  [[nodiscard]] SymbolSize getSymbolSize(int32_t i);

  // The valid points of the last layout: pixels and data indices.
  [[nodiscard]] const std::vector<double>& pointX() const { return pointX_; }
  [[nodiscard]] const std::vector<double>& pointY() const { return pointY_; }
  [[nodiscard]] const std::vector<int32_t>& pointIndex() const { return pointIndex_; }
  [[nodiscard]] int32_t pointCount() const { return static_cast<int32_t>(pointX_.size()); }
  [[nodiscard]] int32_t radiusCount() const { return static_cast<int32_t>(radii_.size()); }
  [[nodiscard]] int32_t color() const { return color_; }
  [[nodiscard]] int32_t borderColor() const { return borderColor_; }
  [[nodiscard]] int32_t lineWidth() const { return lineWidth_; }
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] DrawArea* drawArea() const { return drawArea_; }
  [[nodiscard]] PolarChart* chart() const { return chart_; }
  [[nodiscard]] TextBoxImpl& dataLabelStyle() { return dataLabelStyle_; }

 protected:
  PolarChart* chart_ = nullptr;
  DrawArea* drawArea_ = nullptr;
  ValueFormatter* formatter_ = nullptr;
  std::string name_;
  int32_t layerIndex_ = 0;
  std::vector<double> radii_;
  std::vector<double> angles_;
  bool hasAngles_ = false;
  std::vector<double> pointX_;
  std::vector<double> pointY_;
  std::vector<int32_t> pointIndex_;
  int32_t color_ = static_cast<int32_t>(0xFF000000u);
  int32_t borderColor_ = -1;
  int32_t lineWidth_ = 1;
  DataSymbol symbol_;
  int32_t symbolOffsetX_ = 0;
  int32_t symbolOffsetY_ = 0;
  int32_t symbolScaleType_ = 0;
  std::vector<double> symbolScale_;
  TextBoxImpl dataLabelStyle_;
  std::map<int32_t, std::unique_ptr<TextBoxImpl>> customLabels_;
  std::string mapUrl_;
  std::string mapQuery_;
  std::string mapExtra_;
  int32_t imageMapWidth_ = 10;
  qor::ostrstream imageMapOut_;

 private:
  void drawDataLabel(int32_t i, int32_t px, int32_t py, const SymbolSize& size);
};

// The legend text of a polar layer: the legend's template filled by the
// layer for point -1.
class PolarLegend final : public LegendText {
 public:
  explicit PolarLegend(PolarLayer* layer) : layer_(layer) {}
  const char* getText(const char* templ, uint32_t mode) override;

 private:
  PolarLayer* layer_;  // not owned; the chart keeps it alive
  std::string text_;
};

}  // namespace zd
