// BarLayerImpl: the bar layer. Each draw makes one bar object per x slot and
// data group (Bar, bar.h) from the combined values of the group, paints it,
// then paints the data and aggregate labels above all bars; the image map
// reads the segments the last draw recorded.
//
// The work is spread over files: bar_layer_impl.cpp (settings, outlines,
// widths, automatic colours, legend icons, hot spots), bar_layer_draw.cpp
// (the slots, the combining of values, labels), bar.cpp (flat bars, anchors,
// icon shapes) and bar_3d.cpp (bars with depth).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/value_array.h"
#include "xy/bar.h"
#include "xy/bar_layer.h"
#include "xy/layer_impl.h"
#include "xy/layer_legend.h"

namespace zd {

class BarLayerImpl : public virtual BarLayer, public virtual LayerImpl {
 public:
  BarLayerImpl();
  BarLayerImpl(const BarLayerImpl&) = delete;
  BarLayerImpl& operator=(const BarLayerImpl&) = delete;
  ~BarLayerImpl() override;

  void destroy() override { delete this; }

  // --- BarLayer ----------------------------------------------------------------
  void setBarGap(double barGap, double subBarGap) override;
  void setBarWidth(int32_t barWidth, int32_t subBarWidth) override;
  void setMinLabelSize(int32_t size) override { minLabelSize = size; }
  void setMinImageMapSize(int32_t size) override { minImageMapSize = size; }
  void setBarShape(int32_t shape, int32_t dataGroup, int32_t dataItem) override;
  void setBarShape2(IntArray shape, int32_t dataGroup, int32_t dataItem) override;
  void setRoundedCorners(int32_t r1, int32_t r2, int32_t r3, int32_t r4) override;
  void setIconSize(int32_t height, int32_t width) override;
  void setOverlapRatio(double ratio, bool firstOnTop) override;

  // --- Layer overrides ---------------------------------------------------------
  // The base's, with the new data set's edge colour automatic.
  DataSet* addDataSet(DoubleArray data, int32_t color, const char* name) override;
  int32_t getDataSetXOffset(int32_t dataSet) override;
  // Automatic edge colours, then the base's.
  void prepareSymbols() override;
  void draw() override;  // bar_layer_draw.cpp
  // The base's, and the bars and segments of a first drawing
  // (layer_saved_layout.cpp).
  std::unique_ptr<SavedLayout> saveLayout() override;
  void restoreLayout(SavedLayout* saved) noexcept override;

  // --- LayerImpl hooks -----------------------------------------------------------
  void addLegendEntry(int32_t dataSet) override;
  void addUnnamedLegendEntry(int32_t dataSet) override;
  Shape* createLegendIcon(int32_t dataSet) override;
  IntArray getPointHotSpot(int32_t dataSet, int32_t dataItem) override;
  bool isDataSetOrderReversed() override;

  // --- for the bars ------------------------------------------------------------------
  // The slot and bar widths of the current data and scale.
  struct Widths {
    int64_t groupWidth = 1;
    bool groupsTouch = false;
    double step = 1;
    int64_t groups = 0;  // side-by-side positions in a slot
    int64_t barWidth = 1;
    bool barsTouch = false;
    int64_t gapPixels = 0;
    int64_t pitch = 1;
    int64_t total = 1;
  };
  [[nodiscard]] Widths computeWidths();
  // The outline of the bars of group g (the data set with side-by-side
  // bars) at item i: the first of (g, i), (any, i), (g, any), (any, any),
  // else the default rectangle. Valid until the outlines change.
  [[nodiscard]] IntArray lookupOutline(int32_t group, int32_t item);
  // The group number under which a data set's outline is looked up.
  [[nodiscard]] int32_t outlineGroup(int32_t dataSet);
  // The lighting stops of cylinder bars, made at the first request from the
  // half sizes of that bar.
  [[nodiscard]] const std::vector<int32_t>& cylinderStops(int32_t a, int32_t b);
  [[nodiscard]] bool hasDepth() const { return depthX != 0 || depthY != 0; }
  // The palette entry that stands for the item being drawn.
  void setItemColor(int32_t color);

  // A data or aggregate label waiting to be painted after all bars.
  struct DeferredLabel {
    int32_t dataSet = 0;
    int32_t dataItem = 0;
    TextBoxImpl* style = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t alignment = 0;
    int32_t maxHeight = -1;
    int32_t maxWidth = -1;
    double value = 0;
    int32_t itemColor = 0;
  };

  // The legend icon of a data set: the legend's key painted with the icon
  // shape of the bars (bar_layer_impl.cpp).
  class BarLayerIcon final : public LayerIcon {
   public:
    BarLayerIcon(BarLayerImpl* layer, int32_t dataSet) : LayerIcon(layer, dataSet), bars_(layer) {}
    void paint(DrawArea* d, int32_t x, int32_t y) override;

   private:
    BarLayerImpl* bars_;  // not owned
  };
  // The icon shape of a data set's legend entry; null for the legend's
  // default key. Owned by the caller.
  [[nodiscard]] std::unique_ptr<Shape> makeIconShape(int32_t dataSet);

  // --- fields --------------------------------------------------------------------------
  double barGap = 0.25;
  double subBarGap = 0.2;
  bool overlapFirstOnTop = false;
  int32_t barWidth = 0;
  int32_t subBarWidth = 0;
  int32_t minLabelSize = -1;
  int32_t minImageMapSize = 5;
  // Custom outlines keyed by (data group, data item), -1 meaning any. A pair
  // key, so that no item number can collide with another.
  std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> barShapes;
  // Per data set and data index, the segment its value became at the last draw.
  std::vector<std::vector<SegmentRecord>> barSegments;
  int32_t cornerRadius[4] = {0, 0, 0, 0};
  int32_t iconWidth = -1;
  int32_t iconHeight = -1;
  std::vector<int32_t> lightingStops;
  std::vector<int32_t> hotSpotBuffer;
  std::vector<double> pointBuffer;
  std::vector<std::unique_ptr<Bar>> bars;
  // Whether the bars on an axis extend toward larger pixels, worked out once
  // per draw and axis (it scans every value).
  std::map<Axis*, bool> extendsCache;
  // The bounding box a hot spot of a whole x slot hands out.
  int32_t slotRect[4] = {0, 0, 0, 0};
};

}  // namespace zd
