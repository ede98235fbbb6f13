// BaseBoxLayerImpl: the common part of the box-type layers. It owns the
// item width (a gap in the slot, or a fixed width), the rounded corners and
// the least hot-spot size; it runs the loop that draws every item with its
// one data label, hands out an item's hot-spot rectangle, fills the layer's
// named value fields, and paints the boxes of the candlestick and
// box-whisker kinds (drawBoxItem). Each kind draws its item in drawItem.
//
// Items are drawn in the layer frame (x along the x axis); the drawing
// steps exchange x and y on the way to the surface when the chart swaps
// its axes.
#pragma once

#include <array>
#include <cstdint>

#include "core/value_array.h"
#include "xy/base_box_layer.h"
#include "xy/layer_impl.h"

namespace zd {

class BaseBoxLayerImpl : public virtual BaseBoxLayer, public virtual LayerImpl {
 public:
  BaseBoxLayerImpl();
  BaseBoxLayerImpl(const BaseBoxLayerImpl&) = delete;
  BaseBoxLayerImpl& operator=(const BaseBoxLayerImpl&) = delete;
  ~BaseBoxLayerImpl() override;

  // --- BaseBoxLayer --------------------------------------------------------------
  void setDataGap(double gap) override;
  void setDataWidth(int32_t width) override;
  void setRoundedCorners(int32_t r1, int32_t r2, int32_t r3, int32_t r4) override;
  void setMinImageMapSize(int32_t size) override { minImageMapSize = size; }

  // --- Layer and LayerImpl hooks ---------------------------------------------------
  // The draw loop: every item through drawItem, then its data label.
  void draw() override;
  // The item rectangle over all data sets (data set ignored).
  IntArray getPointHotSpot(int32_t dataSet, int32_t dataItem) override;
  // One area per item, whatever the templates.
  bool needsDataSetAreas(const char*) override { return false; }
  const char* getDefaultImageMap() override;
  const char* getDefaultDataLabel() override;
  // The base's and the item widths of a drawing (layer_saved_layout.cpp).
  std::unique_ptr<SavedLayout> saveLayout() override;
  void restoreLayout(SavedLayout* saved) noexcept override;
  // The kind's value fields (valueFieldNames), then those of the base.
  void formatLayerField(FieldTemplate& templ, const char* field, int32_t dataSet,
                        int32_t dataItem, double value) override;

  // --- for the kinds -----------------------------------------------------------------
  // layer_saved_layout.cpp: the box layers' part of saveLayout.
  struct SavedBoxLayer : SavedLayer {
    int32_t leftHalfWidth = 0;
    int32_t rightHalfWidth = 0;
  };
  void saveBoxLayer(SavedBoxLayer& saved);
  void restoreBoxLayer(SavedBoxLayer& saved) noexcept;
  // The record through which one item is drawn: the surface, the swap flag,
  // the corner radii as the loop prepared them, and the bounds (page
  // pixels: min x, max x, min y, max y) that every drawing step widens.
  struct BoxDrawContext {
    DrawArea* drawArea = nullptr;
    bool swap = false;
    std::array<int32_t, 4> radii{};
    std::array<int32_t, 4> bounds{};
    void resetBounds();
    [[nodiscard]] bool boundsEmpty() const { return bounds[0] > bounds[1]; }
    void widen(int32_t x, int32_t y);
  };

  // Draws item i at x pixel x; the context's bounds cover what it drew.
  virtual void drawItem(BoxDrawContext& context, int32_t item, int32_t x) = 0;
  // The names of the value fields of data sets 0, 1, ... and their count.
  virtual const char* const* valueFieldNames(int32_t& count);

  // Recomputes leftHalfWidth and rightHalfWidth from the gap or the width.
  void computeHalfWidths();
  // The pixel of a value on data set 0's y axis (layer frame).
  int32_t valueCoor(double value);
  // x + d held within the coordinate limit.
  static int32_t offsetCoor(int32_t x, int64_t d);
  // A line in the layer frame, exchanged on a swapped chart; widens the bounds.
  void drawItemLine(BoxDrawContext& context, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                    int32_t color, int32_t width);
  // A box from (x1, y1) to (x2, y2) in the layer frame with the context's
  // radii, the edge colour and the effect, filled with palette entry 7.
  void drawBoxItem(BoxDrawContext& context, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   int32_t edgeColor, int32_t effect);
  // The last present close (data set 3) before item i, leadValue when there
  // is none. The close is carried forward while the items are asked for in
  // rising order, so a pass over all items costs one step per item however
  // long the runs of missing closes are; asking for an earlier item starts
  // again from the first.
  double previousClose(int32_t item, double leadValue);

  // --- fields ----------------------------------------------------------------------------
  double dataGap = 0.0;
  int32_t dataWidth = 1;
  int32_t minImageMapSize = 5;
  std::array<int32_t, 4> cornerRadius{0, 0, 0, 0};
  std::array<int32_t, 4> hotSpotRect{};
  int32_t leftHalfWidth = 0;
  int32_t rightHalfWidth = 0;

 private:
  int32_t closeCarryNext_ = -1;  // -1: nothing carried yet
  double closeCarryValue_ = MissingValue;
};

}  // namespace zd
