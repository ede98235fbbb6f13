// BoxWhiskerLayerImpl: the box-whisker layer. Without box colours the box
// takes data set 0's colour and the whisker and lines data set 1's; with
// them (setBoxColors) every item has its own fill, whiskers and lines in a
// darker shade of it, and its own legend entry and icon.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "xy/base_box_layer_impl.h"
#include "xy/box_whisker_layer.h"

namespace zd {

class BoxWhiskerLayerImpl final : public virtual BoxWhiskerLayer, public BaseBoxLayerImpl {
 public:
  BoxWhiskerLayerImpl() = default;
  void destroy() override { delete this; }

  // --- BoxWhiskerLayer ---------------------------------------------------------
  void setBoxColors(IntArray colors, StringArray names) override;
  void setBoxColor(int32_t index, int32_t color) override;
  void setWhiskerBrightness(double brightness) override;

  // --- hooks ---------------------------------------------------------------------
  // With box colours: the markup of item i's icon, null outside the items.
  const char* getLegendIcon(int32_t index) override;
  // Automatic colours (box colours first), then the base's pass.
  void prepareSymbols() override;
  // With box colours: one entry per named item.
  void addLegendEntries() override;
  // With box colours the argument is an item: its ColorBoxIcon.
  Shape* createLegendIcon(int32_t index) override;
  void drawItem(BoxDrawContext& context, int32_t item, int32_t x) override;
  // The base's, the box colours resolved and the item icons registered by
  // the legend pass (layer_saved_layout.cpp).
  std::unique_ptr<SavedLayout> saveLayout() override;
  void restoreLayout(SavedLayout* saved) noexcept override;
  const char* getDefaultImageMap() override;
  const char* getDefaultDataLabel() override { return "{value}"; }
  const char* const* valueFieldNames(int32_t& count) override;

  // The fill of item i: its box colour when set, else data set 0's colour.
  [[nodiscard]] int32_t itemColor(int32_t item) const;

  bool useBoxColors = false;
  std::vector<int32_t> boxColors;  // 0xFFFFFFFF (-1): not set
  std::vector<std::string> boxNames;
  double whiskerBrightness = 0.5;
  // The icon markup of each item; a map, so that a text handed out stays
  // where it is when more items get theirs.
  std::map<int32_t, std::string> itemIconTexts;
};

}  // namespace zd
