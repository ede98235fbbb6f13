// TreeMapChartImpl: the chart type behind TreeMapChart. It holds the root
// node, the level prototypes of depths 0 to 19 and the map level; the
// layout of the tree is tree_map_layout.cpp, the painting, the fields of
// node templates and the image map are tree_map_chart_impl.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "chart/base_chart_impl.h"
#include "charts/tree_map.h"
#include "charts/tree_map_node.h"

namespace zd {

class FieldTemplate;

class TreeMapChartImpl final : public TreeMapChart, public BaseChartImpl {
 public:
  // Depths 0 to kLevels - 1 have prototypes and are laid out.
  static constexpr int32_t kLevels = 20;

  TreeMapChartImpl();
  TreeMapChartImpl(const TreeMapChartImpl&) = delete;
  TreeMapChartImpl& operator=(const TreeMapChartImpl&) = delete;
  ~TreeMapChartImpl() override;

  // --- BaseChart -------------------------------------------------------------
  void destroy() override { delete this; }
  // 0x202, 0x204, 0x206, 0x208: the bottom, left, right and top of the root.
  double getAttribute(int32_t code) override;

  // --- TreeMapChart --------------------------------------------------------------
  void setPlotArea(int32_t x, int32_t y, int32_t width, int32_t height) override;
  TreeMapNode* getRootNode() override { return &root_; }
  TreeMapNode* getLevelPrototype(int32_t depth) override { return &prototype(depth); }
  void setMapLevel(int32_t depth) override { mapLevel_ = depth; }

  // --- chart-type hooks ----------------------------------------------------------------
  void addLegendEntries() override {}
  // The tree from the root at depth 0 (tree_map_layout.cpp).
  void layoutChart() override;
  void drawChart() override;
  const char* getChartImageMap(const char* url, const char* queryFormat, const char* extraAttr,
                               int32_t offsetX, int32_t offsetY) override;

  // --- for the layout and the tests ------------------------------------------------------
  // The prototype of the depth held to [0, kLevels - 1], made on first need.
  TreeMapNodeImpl& prototype(int32_t depth);
  [[nodiscard]] TreeMapNodeImpl& root() { return root_; }
  // Every field of the template resolved for the node, the computed fields
  // expanded.
  std::string formatNodeFields(FieldTemplate& templ, TreeMapNodeImpl& node);

 private:
  void paintNode(TreeMapNodeImpl& node, int32_t depth);
  void paintLabel(TreeMapNodeImpl& node, LabelPrototype& label);
  void writeAreas(TreeMapNodeImpl& node, int32_t depth, const std::string& href,
                  const char* extraAttr, int32_t offsetX, int32_t offsetY);
  void fieldOf(FieldTemplate& templ, TreeMapNodeImpl& node, const char* field);

  TreeMapNodeImpl root_;
  std::array<std::unique_ptr<TreeMapNodeImpl>, kLevels> prototypes_;
  int32_t mapLevel_ = -1;
};

}  // namespace zd
