// TreeMapNodeImpl: one node of a tree map, with its children held in one
// block, and LabelPrototype, the label of a node or of a whole depth.
//
// Trees may be deep and wide: a node's value and its destruction walk the
// subtree without recursion, and the children of a node are one array, so
// that a million children are one allocation, not a million.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/extra_field_list.h"
#include "chart/text_box_impl2.h"
#include "charts/tree_map.h"

namespace zd {

class TreeMapChartImpl;

// A node's label: its text is the label template, and it wraps at the width
// of the node's rectangle (or its height, for text turned upright).
class LabelPrototype final : public TextBoxImpl2 {
 public:
  explicit LabelPrototype(DrawArea* d) : TextBoxImpl2(d) {}
  int32_t getTruncateWidth() override;
  // The size of the rectangle the label is painted in next.
  void setAvailableSize(int32_t width, int32_t height);

 private:
  int32_t availableWidth_ = 0;
  int32_t availableHeight_ = 0;
};

class TreeMapNodeImpl final : public TreeMapNode {
 public:
  static constexpr int32_t kUnsetEffect = static_cast<int32_t>(0x80000001u);

  TreeMapNodeImpl() = default;
  TreeMapNodeImpl(const TreeMapNodeImpl&) = delete;
  TreeMapNodeImpl& operator=(const TreeMapNodeImpl&) = delete;
  ~TreeMapNodeImpl() override;

  void setData(DoubleArray values, StringArray labels, IntArray colors) override;
  void addExtraField(StringArray texts) override;
  void addExtraField2(DoubleArray numbers) override;
  void setColors(int32_t fillColor, int32_t edgeColor, int32_t raisedEffect) override;
  TextBox* setLabelFormat(const char* format, const char* font, int32_t fontSize,
                          int32_t fontColor, int32_t alignment) override;
  void setLayoutMethod(int32_t method, int32_t startCorner, int32_t swapXY) override;
  void setLayoutAspectRatio(double ratio) override;
  void setLayoutAspectMultiplier(double multiplier) override;
  void setSorting(int32_t sorting) override { sorting_ = sorting; }
  TreeMapNode* getNode(int32_t index) override;
  int32_t getNodeCount() override { return static_cast<int32_t>(children_.size()); }
  double getValue() override;
  const char* getLabel() override { return label_.c_str(); }
  int32_t getLeftX() override;
  int32_t getTopY() override;
  int32_t getWidth() override;
  int32_t getHeight() override;
  int32_t getRightX() override;
  int32_t getBottomY() override;
  void setPos(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void setRect(double x1, double y1, double x2, double y2) override;

  // The chart the node belongs to (its surface, formatter and extra
  // fields); set on the root and the prototypes, passed on to children.
  void attach(TreeMapChartImpl* chart) { chart_ = chart; }
  [[nodiscard]] TreeMapChartImpl* chart() const { return chart_; }
  [[nodiscard]] TreeMapNodeImpl* parent() const { return parent_; }
  [[nodiscard]] std::vector<TreeMapNodeImpl>& children() { return children_; }
  [[nodiscard]] const ExtraFieldList* extraFields() const { return extraFields_.get(); }
  [[nodiscard]] LabelPrototype* labelPrototype() const { return labelPrototype_.get(); }
  [[nodiscard]] int32_t fillColor() const { return fillColor_; }
  [[nodiscard]] int32_t edgeColor() const { return edgeColor_; }
  [[nodiscard]] int32_t raisedEffect() const { return raisedEffect_; }
  [[nodiscard]] int32_t layoutMethod() const { return layoutMethod_; }
  [[nodiscard]] int32_t startCorner() const { return startCorner_; }
  [[nodiscard]] int32_t swapXY() const { return swapXY_; }
  [[nodiscard]] double aspect() const { return aspect_; }
  [[nodiscard]] int32_t sorting() const { return sorting_; }
  [[nodiscard]] int32_t index() const { return index_; }
  [[nodiscard]] double x1() const { return x1_; }
  [[nodiscard]] double y1() const { return y1_; }
  [[nodiscard]] double x2() const { return x2_; }
  [[nodiscard]] double y2() const { return y2_; }

  // The layout's bookkeeping: the position among the siblings, the cached
  // sum dropped, and the order the children were laid out and are painted
  // in (null: not laid out, painted as a leaf).
  void resetForLayout(int32_t index);
  void setOrderedChildren(std::vector<TreeMapNodeImpl*> ordered);
  [[nodiscard]] const std::vector<TreeMapNodeImpl*>* orderedChildren() const {
    return ordered_.get();
  }

 private:
  TreeMapChartImpl* chart_ = nullptr;  // not owned
  TreeMapNodeImpl* parent_ = nullptr;  // not owned
  double value_ = MissingValue;
  std::string label_;
  std::unique_ptr<LabelPrototype> labelPrototype_;
  int32_t fillColor_ = -1;
  int32_t edgeColor_ = -1;
  int32_t raisedEffect_ = kUnsetEffect;
  std::vector<TreeMapNodeImpl> children_;
  std::unique_ptr<ExtraFieldList> extraFields_;
  int32_t layoutMethod_ = 0;
  int32_t startCorner_ = 0;
  int32_t swapXY_ = 0;
  double aspect_ = MissingValue;
  int32_t sorting_ = -2;
  double x1_ = 0;
  double y1_ = 0;
  double x2_ = 0;
  double y2_ = 0;
  int32_t index_ = 0;
  double sum_ = MissingValue;
  std::unique_ptr<std::vector<TreeMapNodeImpl*>> ordered_;

  friend class TreeMapChartImpl;
};

}  // namespace zd
