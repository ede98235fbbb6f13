// PyramidChartImpl: the chart type behind PyramidChart. The work is spread
// over files: pyramid_chart_impl.cpp (the object, its settings, the data,
// legend entries and the label fields), pyramid_solid.cpp (the faces of the
// solid, the view and the light), pyramid_paint.cpp (painting the faces in
// order, their outlines, the labels and join lines) and
// pyramid_image_map.cpp.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "chart/base_chart_impl.h"
#include "chart/legend_box.h"
#include "charts/pyramid_chart.h"
#include "charts/pyramid_labels.h"
#include "threed/three_d_scene.h"

namespace zd {

class FieldTemplate;
class ThreeDFace;

class PyramidChartImpl final : public PyramidChart, public BaseChartImpl {
 public:
  static constexpr int32_t kUnsetGap = static_cast<int32_t>(0x80000001u);
  // The most corners a ring of the solid has.
  static constexpr int32_t kMaxSides = 1024;

  // The kinds of label, each with its prototype and a box in every layer
  // that has a label of that kind.
  enum LabelKind : int32_t { kCenterLabel, kRightLabel, kLeftLabel, kLabelKinds };

  // What a layer may set for itself; unset values take the chart's.
  struct LayerStyle {
    double layerGap = MissingValue;
    int32_t borderColor = -1;  // 0xFFFFFFFF: the chart's
    int32_t borderWidth = -1;
    int32_t joinLineColor = -1;
    int32_t joinLineWidth = -1;
    int32_t pyramidGap = kUnsetGap;
    int32_t pyramidMargin = kUnsetGap;
    int32_t labelGap = kUnsetGap;
  };

  class PyramidLayerImpl final : public PyramidLayer {
   public:
    PyramidLayerImpl(PyramidChartImpl* chart, int32_t index, double value, const char* label);
    TextBox* setCenterLabel(const char* label, const char* font, double fontSize,
                            int32_t fontColor) override;
    TextBox* setRightLabel(const char* label, const char* font, double fontSize,
                           int32_t fontColor) override;
    TextBox* setLeftLabel(const char* label, const char* font, double fontSize,
                          int32_t fontColor) override;
    void setColor(int32_t c) override;
    void setJoinLine(int32_t c, int32_t width) override;
    void setJoinLineGap(int32_t pyramidGap, int32_t pyramidMargin, int32_t labelGap) override;
    void setLayerGap(double gap) override;
    void setLayerBorder(int32_t c, int32_t width) override;

    // Not NaN, not 0 and not MissingValue: only valid layers take height.
    [[nodiscard]] bool isValid() const;

    PyramidChartImpl* chart;
    int32_t index;
    double value;
    std::string label;
    // The layer's faces of the last build: they come one after another in
    // the scene, which owns them; empty without a scene.
    [[nodiscard]] std::span<ThreeDFace* const> faces() const;
    int32_t firstFace = 0;
    int32_t faceCount = 0;
    ThreeDFace* topCap = nullptr;
    ThreeDFace* bottomCap = nullptr;
    int32_t partCount = 1;
    int32_t color;
    // The layer's own settings: all unset until a setter is called.
    [[nodiscard]] const LayerStyle& style() const;

    // The layer's own box of a kind, made when first asked for: a layer
    // whose labels are all the chart's holds none, so that a pyramid of
    // many layers does not hold three boxes a layer.
    TextBoxTemplate& labelBox(int32_t kind);
    TextBoxTemplate& centerLabel() { return labelBox(kCenterLabel); }
    TextBoxTemplate& rightLabel() { return labelBox(kRightLabel); }
    TextBoxTemplate& leftLabel() { return labelBox(kLeftLabel); }
    // The box a drawing or an image map reads: the layer's own, or, when the
    // chart's label of the kind has a text, one made now; null when the
    // layer has no such label (a box made now would give no text).
    TextBoxTemplate* labelBoxToShow(int32_t kind);

   private:
    // What few layers have, made with the first setter or label box that
    // needs it: a layer of a pyramid of millions costs little more than
    // its value.
    struct Own {
      LayerStyle style;
      std::unique_ptr<TextBoxTemplate> boxes[kLabelKinds];
    };
    Own& own();

    std::unique_ptr<Own> own_;
  };

  // The legend text of one layer.
  class PyramidLegend final : public LegendText {
   public:
    PyramidLegend(PyramidChartImpl* chart, int32_t index) : chart_(chart), index_(index) {}
    const char* getText(const char* templ, uint32_t mode) override;

   private:
    PyramidChartImpl* chart_;
    std::string text_;
    int32_t index_;
  };

  PyramidChartImpl();
  PyramidChartImpl(const PyramidChartImpl&) = delete;
  PyramidChartImpl& operator=(const PyramidChartImpl&) = delete;
  ~PyramidChartImpl() override;

  // --- BaseChart -------------------------------------------------------------
  void destroy() override { delete this; }

  // --- PyramidChart ------------------------------------------------------------
  void setPyramidSize(int32_t cx, int32_t cy, int32_t radius, int32_t height) override;
  void setConeSize(int32_t cx, int32_t cy, int32_t radius, int32_t height) override;
  void setFunnelSize(int32_t cx, int32_t cy, int32_t radius, int32_t height, double tubeRadius,
                     double tubeHeight) override;
  void setData(DoubleArray values, StringArray labels) override;
  TextBox* setCenterLabel(const char* label, const char* font, double fontSize,
                          int32_t fontColor) override;
  TextBox* setRightLabel(const char* label, const char* font, double fontSize,
                         int32_t fontColor) override;
  TextBox* setLeftLabel(const char* label, const char* font, double fontSize,
                        int32_t fontColor) override;
  void setJoinLineGap(int32_t pyramidGap, int32_t pyramidMargin, int32_t labelGap) override;
  void setPyramidSides(int32_t sides) override { sides_ = sides; }
  void setViewAngle(double elevation, double rotation, double twist) override;
  void setGradientShading(double a, double b) override;
  void setLighting(double ambient, double diffuse, double specular, double shininess) override;
  void setJoinLine(int32_t color, int32_t width) override;
  void setLayerGap(double gap) override;
  void setLayerBorder(int32_t color, int32_t width) override;
  PyramidLayer* getLayer(int32_t index) override;

  // --- chart-type hooks ----------------------------------------------------------
  void addLegendEntries() override;
  void layoutChart() override {}
  // Builds the solid, then paints it with its labels.
  void drawChart() override;
  const char* getChartImageMap(const char* url, const char* queryFormat, const char* extraAttr,
                               int32_t offsetX, int32_t offsetY) override;

  // --- for the solid, the painting and the tests -----------------------------------
  // Every field of the template for the layer, the computed fields expanded.
  std::string expandPyramidFields(int32_t index, const char* templ, uint32_t mode);
  [[nodiscard]] ThreeDScene* scene() const { return scene_.get(); }
  [[nodiscard]] int32_t layerCount() const { return static_cast<int32_t>(layers_.size()); }
  [[nodiscard]] PyramidLayerImpl& layerAt(int32_t i) { return layers_[static_cast<size_t>(i)]; }
  [[nodiscard]] double total() const { return total_; }
  [[nodiscard]] int32_t sides() const { return sides_; }
  // The corners of a ring before any edge-on reduction.
  [[nodiscard]] int32_t facetCount() const;
  [[nodiscard]] int32_t facets() const { return facets_; }
  [[nodiscard]] bool edgeOn() const { return edgeOn_; }
  [[nodiscard]] const ThreeDPoint* upVector() const { return up_; }
  [[nodiscard]] TextBoxPrototype& centerPrototype() { return *centerProto_; }
  [[nodiscard]] TextBoxPrototype& rightPrototype() { return *rightProto_; }
  [[nodiscard]] TextBoxPrototype& leftPrototype() { return *leftProto_; }
  [[nodiscard]] TextBoxPrototype& prototypeOf(int32_t kind);
  // Makes every layer's box of the kind.
  void makeLabelBoxes(int32_t kind);
  [[nodiscard]] int32_t shadingMode() const { return shadingMode_; }
  [[nodiscard]] double elevation() const { return elevation_; }
  [[nodiscard]] double rotation() const { return rotation_; }
  [[nodiscard]] double layerGapSetting() const { return layerGap_; }
  [[nodiscard]] const double* lightingSetting() const { return lighting_; }
  [[nodiscard]] const double* gradientSetting() const { return gradient_; }
  [[nodiscard]] int32_t joinGap(int32_t which) const { return joinGaps_[which]; }
  // The stored view matrix of the last painting (for the tests).
  [[nodiscard]] int32_t labelFace() const { return labelFace_; }
  [[nodiscard]] int32_t splitLayer() const { return splitLayer_; }

  // Builds the scene (pyramid_solid.cpp); false when nothing is to be drawn.
  bool buildSolid();

 private:
  friend class PyramidLayerImpl;
  struct Builder;

  // pyramid_paint.cpp
  void paintSolid();
  void drawPyramidLayer(PyramidLayerImpl& layer, bool fromBottom, bool backFaces);
  void paintLabels();
  int32_t borderColorOf(const PyramidLayerImpl& layer) const;
  void clearLayers();
  [[nodiscard]] double gapOf(const PyramidLayerImpl& layer) const;
  void writeLayerArea(const std::vector<ThreeDFace*>& faces, int32_t offsetX, int32_t offsetY,
                      const std::string& link, const char* extraAttr, int32_t index);

  // By value in blocks: a layer costs no allocation of its own, and keeps
  // its address (getLayer) as the others are made.
  std::deque<PyramidLayerImpl> layers_;
  double total_ = 0;
  std::unique_ptr<ThreeDScene> scene_;
  int32_t sides_ = 4;
  double elevation_ = 0;
  double rotation_ = 0;  // stored negated
  double twist_ = 0;
  int32_t centerX_ = 100;
  int32_t centerY_ = 100;
  int32_t radius_ = 100;
  int32_t height_ = 150;
  double tubeRadius_ = 0;
  double tubeHeight_ = 0;
  double layerGap_ = 0;
  int32_t borderColor_ = static_cast<int32_t>(0xFF000000u);
  int32_t borderWidth_ = 1;
  int32_t joinLineColor_ = static_cast<int32_t>(0xFFFF0001u);
  int32_t joinLineWidth_ = 1;
  int32_t joinGaps_[3] = {3, 10, 3};  // pyramidGap, pyramidMargin, labelGap
  int32_t shadingMode_ = 0;
  double gradient_[2] = {0.75, 2.0};
  double lighting_[4] = {0.5, 0.5, 1.0, 8.0};
  std::unique_ptr<TextBoxPrototype> centerProto_;
  std::unique_ptr<TextBoxPrototype> leftProto_;
  std::unique_ptr<TextBoxPrototype> rightProto_;
  ThreeDPoint* up_ = nullptr;  // owned by the scene

  // Results of the build handed to the painting.
  int32_t facets_ = 0;
  bool edgeOn_ = false;
  int32_t reference_ = -1;
  int32_t labelFace_ = -1;
  int32_t splitLayer_ = -1;
  ThreeDPoint* shift_ = nullptr;  // owned by the scene
};

}  // namespace zd
