// AreaLayerImpl: the area layer. Each drawing paints, through an
// AreaPainter per run, polygons of collected (x, top, bottom) triples, 3D
// faces when the layer has depth, top borders and the layer's own data
// labels, and records for every point the vertical slice of the filled area
// around it, which its hot spot hands out.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "xy/area_layer.h"
#include "xy/layer_impl.h"

namespace zd {

class AreaLayerImpl : public virtual AreaLayer, public virtual LayerImpl {
 public:
  // The slice of the filled area around one point: its left part toward
  // the previous point, the point's own edge and its right part; x fields
  // -1 when absent; each top/bottom pair ordered.
  struct HotSpotColumn {
    int32_t leftX = -1, pointX = -1, rightX = -1;
    int32_t leftTop = 0, leftBottom = 0, pointTop = 0, pointBottom = 0, rightTop = 0,
            rightBottom = 0;
  };
  // A point as drawn: pixels, its data index and whether a gap follows it.
  struct AreaPoint {
    int32_t x;
    int32_t y;
    int32_t index;
    bool gapAfter;
  };

  AreaLayerImpl() = default;

  void destroy() override { delete this; }

  void setMinLabelSize(int32_t size) override { minLabelSize = size; }
  void setGapColor(int32_t color) override { gapColor = color; }

  void draw() override;
  IntArray getPointHotSpot(int32_t dataSet, int32_t dataItem) override;
  // The base's and the hot-spot columns of a drawing (layer_saved_layout.cpp).
  std::unique_ptr<SavedLayout> saveLayout() override;
  void restoreLayout(SavedLayout* saved) noexcept override;

  // Updates the columns of index idx and of the previous point idx' from
  // the trapezoid (prevX, prevY), (x, y), (x, bottom), (prevX, prevBottom).
  void updateColumns(int32_t dataSet, int32_t idx, int32_t prevIdx, const int32_t (&t)[8],
                     bool stacked);

  std::vector<std::vector<HotSpotColumn>> hotSpotColumns;
  std::array<int32_t, 12> hotSpotCoords{};
  int32_t minLabelSize = -1;
  int32_t gapColor = static_cast<int32_t>(0xFFFF0007u);

 private:
  void drawOverlay(int32_t baseY);
  void drawStacked(int32_t baseY);
  void drawLabels(const std::vector<AreaPoint>& points, const std::vector<AreaPoint>* lower,
                  int32_t dataSet, const std::vector<double>& values, int32_t baseY, bool stacked,
                  int32_t offX, int32_t offY);
};

}  // namespace zd
