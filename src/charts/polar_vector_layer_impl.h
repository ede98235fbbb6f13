// The polar vector layer: an arrow at each point of a polar chart, given by
// a length and a direction, or by an end point (length scale 3). Where each
// arrow starts, where it points and how long it is are worked out here; its
// head and stem shapes, its drawing, outline and legend key belong to the
// VectorArrow it shares with the XY vector layer.
#pragma once

#include <cstdint>
#include <vector>

#include "charts/polar_layer_impl.h"
#include "xy/vector_arrow.h"

namespace zd {

class PolarVectorLayerImpl : public virtual PolarVectorLayer, public virtual PolarLayerImpl {
 public:
  // --- PolarVectorLayer ------------------------------------------------------------
  void setVector(DoubleArray lengths, DoubleArray directions, int32_t lengthScale) override;
  void setArrowHead2(IntArray polygon) override;
  void setArrowHead(int32_t width, int32_t height) override;
  void setArrowStem(IntArray polygon) override;
  void setArrowAlignment(int32_t alignment) override { alignment_ = alignment; }
  void setIconSize(int32_t width, int32_t height) override;
  void setVectorMargin(double startMargin, double endMargin) override;

  // --- PolarLayerImpl --------------------------------------------------------------
  int32_t getAreaCoords(int32_t* out, int32_t i) override;
  void addLegendEntries() override;
  void formatField(FieldTemplate& templ, int32_t i, const char* field) override;
  void drawDataShape() override;
  const char* getDefaultImageMap() override;
  const char* getDefaultDataLabel() override;

  // Where the arrow of point i starts, its bearing and its length in
  // pixels; no arrow when a value is missing or not finite, or when the
  // margins leave nothing.
  struct Placement {
    bool drawn = false;
    int32_t x = 0;
    int32_t y = 0;
    double direction = 0;
    double length = 0;
  };
  [[nodiscard]] Placement computeVector(int32_t i);
  // The raw "dir" and "len" values of point i.
  [[nodiscard]] double directionOf(int32_t i) const;
  [[nodiscard]] double lengthOf(int32_t i) const;
  [[nodiscard]] const VectorArrow& arrow() const { return arrow_; }

 private:
  std::vector<double> lengths_;
  std::vector<double> directions_;
  int32_t lengthScale_ = 0;
  int32_t alignment_ = 2;
  double startMargin_ = 0;
  double endMargin_ = 0;
  VectorArrow arrow_;
};

}  // namespace zd
