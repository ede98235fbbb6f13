// The legend entry text and the default legend icon of a layer's data set.
#pragma once

#include <cstdint>
#include <string>

#include "chart/legend_box.h"

namespace zd {

class Layer;

// The text of one data set's legend entry, from the legend's template
// filled by the layer. The legend box owns it.
class LayerLegend : public LegendText {
 public:
  LayerLegend(Layer* layer, int32_t dataSet) : layer_(layer), dataSet_(dataSet) {}
  const char* getText(const char* templ, uint32_t mode) override;

 private:
  Layer* layer_;  // not owned; the layer outlives the legend's use of it
  int32_t dataSet_;
  std::string text_;
};

class LayerImpl;

// The legend key of a data set as a plain box in its colour, at the size of
// the chart legend's keys.
class LayerIcon : public Shape {
 public:
  LayerIcon(LayerImpl* layer, int32_t dataSet) : layer_(layer), dataSet_(dataSet) {}
  int32_t getWidth() override;
  int32_t getHeight() override;
  void paint(DrawArea* d, int32_t x, int32_t y) override;

 protected:
  // The chart's legend box, or null.
  [[nodiscard]] LegendBox* legendBox() const;

  LayerImpl* layer_;  // not owned
  int32_t dataSet_;
};

}  // namespace zd
