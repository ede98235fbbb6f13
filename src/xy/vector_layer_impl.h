// VectorLayerImpl: the vector layer. Each arrow is placed on the page from
// its data point, direction and length (placeArrow), then drawn, labelled
// and given a hot spot through the layer's VectorArrow.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "xy/layer_impl.h"
#include "xy/layer_legend.h"
#include "xy/vector_arrow.h"
#include "xy/vector_layer.h"

namespace zd {

// Where one arrow stands on the page: its start in page pixels, its bearing
// in degrees and its length in pixels (MissingValue: no arrow).
struct ArrowPlacement {
  int32_t x = 0;
  int32_t y = 0;
  double direction = 0;
  double length = MissingValue;
};

class VectorLayerImpl : public virtual VectorLayer, public virtual LayerImpl {
 public:
  VectorLayerImpl() = default;
  VectorLayerImpl(const VectorLayerImpl&) = delete;
  VectorLayerImpl& operator=(const VectorLayerImpl&) = delete;
  ~VectorLayerImpl() override = default;

  void destroy() override { delete this; }

  // --- VectorLayer ------------------------------------------------------------------
  void setVector(DoubleArray lengths, DoubleArray directions, int32_t lengthScale) override;
  void setArrowHead2(IntArray polygon) override {
    arrow_.setArrowHead2(polygon.size(), polygon.data);
  }
  void setArrowHead(int32_t width, int32_t height) override {
    arrow_.setArrowHead(width, height);
  }
  void setArrowStem(IntArray polygon) override {
    arrow_.setArrowStem(polygon.size(), polygon.data);
  }
  void setArrowAlignment(int32_t alignment) override { arrowAlignment_ = alignment; }
  void setIconSize(int32_t headWidth, int32_t length) override {
    arrow_.setIconSize(headWidth, length);
  }
  void setVectorMargin(double startMargin, double endMargin) override;

  // --- Layer and LayerImpl -------------------------------------------------------------
  void prepareSymbols() override;
  void draw() override;
  double reduceX(Combine f) override;
  double reduceY(Axis* axis, Combine f) override;
  void addLegendEntry(int32_t dataSet) override;
  void addUnnamedLegendEntry(int32_t dataSet) override;
  Shape* createLegendIcon(int32_t dataSet) override;
  const char* getDefaultImageMap() override;
  const char* getDefaultDataLabel() override;
  IntArray getPointHotSpot(int32_t dataSet, int32_t dataItem) override;
  void formatLayerField(FieldTemplate& templ, const char* field, int32_t dataSet,
                        int32_t dataItem, double value) override;

  // --- the arrows -------------------------------------------------------------------------
  [[nodiscard]] ArrowPlacement placeArrow(int32_t dataSet, int32_t index);
  // The direction and length of a point as given (before any conversion).
  [[nodiscard]] double rawDirection(int32_t index);
  [[nodiscard]] double rawLength(int32_t index);
  [[nodiscard]] const VectorArrow& arrow() const { return arrow_; }
  [[nodiscard]] int32_t lengthScale() const { return lengthScale_; }

 private:
  // The x value of index i as the layer places its points, MissingValue
  // past the end of the x values.
  [[nodiscard]] double xValueAt(int32_t i);

  std::vector<double> lengths_;
  std::vector<double> directions_;
  int32_t lengthScale_ = 0;
  int32_t arrowAlignment_ = 2;
  double startMargin_ = 0;
  double endMargin_ = 0;
  VectorArrow arrow_;
  std::array<int32_t, 8> hotSpotBuffer_{};
};

// The legend icon of a vector layer's data set: the arrow's key in the
// legend's key frame.
class VectorLayerIcon final : public LayerIcon {
 public:
  VectorLayerIcon(VectorLayerImpl* layer, int32_t dataSet)
      : LayerIcon(layer, dataSet), vectorLayer_(layer) {}
  void paint(DrawArea* d, int32_t x, int32_t y) override;

 private:
  VectorLayerImpl* vectorLayer_;  // not owned
};

}  // namespace zd
