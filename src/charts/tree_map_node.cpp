// Tree-map nodes: the children and their data, the settings, the value as
// the sum of the subtree, the rectangle, and the label prototype's wrapping
// width.
#include "charts/tree_map_node.h"

#include <algorithm>
#include <cmath>

#include "charts/tree_map_chart_impl.h"
#include "core/int_clamp.h"

namespace zd {

// --- LabelPrototype -------------------------------------------------------------------

int32_t LabelPrototype::getTruncateWidth() {
  if (truncateWidth_ != kUnset && truncateWidth_ > 0) return truncateWidth_;
  if (fixedWidth_ != kUnset) return fixedWidth_;
  double a = std::fmod(getFontAngle(), 180.0);
  if (a < 0) a += 180;
  int32_t available = 0;
  if (a <= 15 || a >= 165)
    available = availableWidth_;
  else if (a >= 75 && a <= 105)
    available = availableHeight_;
  if (available > 0) return available;
  TextBoxImpl2* parent = getStyleParent();
  return parent != nullptr && parent != this ? parent->getTruncateWidth() : kNoLimit;
}

void LabelPrototype::setAvailableSize(int32_t width, int32_t height) {
  availableWidth_ = width;
  availableHeight_ = height;
  dropLayout();
}

// --- TreeMapNodeImpl ---------------------------------------------------------------------

// The subtree goes level by level: each block of children is taken out of
// its node before the block is destroyed, so no destructor recurses.
TreeMapNodeImpl::~TreeMapNodeImpl() {
  if (children_.empty()) return;
  std::vector<std::vector<TreeMapNodeImpl>> pending;
  pending.push_back(std::move(children_));
  while (!pending.empty()) {
    std::vector<TreeMapNodeImpl> block = std::move(pending.back());
    pending.pop_back();
    for (TreeMapNodeImpl& child : block)
      if (!child.children_.empty()) pending.push_back(std::move(child.children_));
  }
}

void TreeMapNodeImpl::setData(DoubleArray values, StringArray labels, IntArray colors) {
  // Released through the destructor's walk, however deep the old subtree.
  { TreeMapNodeImpl old; old.children_ = std::move(children_); }
  children_.clear();
  ordered_.reset();
  // The sums cached above this node counted the old children. A sum is
  // only ever cached with the sums of its subtree below it (getValue
  // computes a subtree whole; a layout clears its children's sums and reads
  // them again at once), so above the first sum found clear nothing counts
  // this node, and building a deep tree a level at a time stays linear.
  for (TreeMapNodeImpl* n = this; n && n->sum_ != MissingValue; n = n->parent_)
    n->sum_ = MissingValue;
  const int32_t n = std::max({values.len, labels.len, colors.len});
  if (n < 1) return;
  children_ = std::vector<TreeMapNodeImpl>(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    TreeMapNodeImpl& child = children_[static_cast<size_t>(i)];
    if (i < values.len && std::isfinite(values[i])) child.value_ = values[i];
    if (i < labels.len && labels[i]) child.label_ = labels[i];
    if (i < colors.len) child.fillColor_ = colors[i];
    child.parent_ = this;
    child.chart_ = chart_;
    child.index_ = i;
  }
}

void TreeMapNodeImpl::addExtraField(StringArray texts) {
  if (!extraFields_) extraFields_ = std::make_unique<ExtraFieldList>();
  extraFields_->addTexts(texts);
}

void TreeMapNodeImpl::addExtraField2(DoubleArray numbers) {
  if (!extraFields_) extraFields_ = std::make_unique<ExtraFieldList>();
  extraFields_->addNumbers(numbers);
}

void TreeMapNodeImpl::setColors(int32_t fillColor, int32_t edgeColor, int32_t raisedEffect) {
  fillColor_ = fillColor;
  edgeColor_ = edgeColor;
  raisedEffect_ = raisedEffect;
}

TextBox* TreeMapNodeImpl::setLabelFormat(const char* format, const char* font, int32_t fontSize,
                                         int32_t fontColor, int32_t alignment) {
  labelPrototype_ = std::make_unique<LabelPrototype>(chart_ ? chart_->getChartDrawArea() : nullptr);
  labelPrototype_->setText(format);
  labelPrototype_->setFontStyle(font, 0);
  labelPrototype_->setFontSize(fontSize, 0);
  labelPrototype_->setFontColor(fontColor);
  labelPrototype_->setAlignment(alignment);
  return labelPrototype_.get();
}

void TreeMapNodeImpl::setLayoutMethod(int32_t method, int32_t startCorner, int32_t swapXY) {
  layoutMethod_ = method;
  startCorner_ = startCorner;
  swapXY_ = swapXY;
}

void TreeMapNodeImpl::setLayoutAspectRatio(double ratio) {
  aspect_ = std::isfinite(ratio) && ratio >= 0 ? ratio : MissingValue;
}

void TreeMapNodeImpl::setLayoutAspectMultiplier(double multiplier) {
  aspect_ = std::isfinite(multiplier) && multiplier > 0 ? -multiplier : MissingValue;
}

TreeMapNode* TreeMapNodeImpl::getNode(int32_t index) {
  if (index < 0 || index >= getNodeCount()) return nullptr;
  return &children_[static_cast<size_t>(index)];
}

// The sums of the nodes without a value of their own are found by one walk
// over the subtree with a stack of its own, each kept until the next layout.
double TreeMapNodeImpl::getValue() {
  if (value_ != MissingValue) return std::fabs(value_);
  if (sum_ != MissingValue) return sum_;
  struct Frame {
    TreeMapNodeImpl* node;
    size_t next;
    double sum;
  };
  std::vector<Frame> stack;
  stack.push_back({this, 0, 0});
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next < top.node->children_.size()) {
      TreeMapNodeImpl& child = top.node->children_[top.next++];
      if (child.value_ != MissingValue)
        top.sum += std::fabs(child.value_);
      else if (child.sum_ != MissingValue)
        top.sum += child.sum_;
      else
        stack.push_back({&child, 0, 0});
      continue;
    }
    top.node->sum_ = top.sum;
    const double done = top.sum;
    stack.pop_back();
    if (!stack.empty()) stack.back().sum += done;
  }
  return sum_;
}

int32_t TreeMapNodeImpl::getLeftX() { return roundToInt32(std::min(x1_, x2_)); }
int32_t TreeMapNodeImpl::getTopY() { return roundToInt32(std::min(y1_, y2_)); }
int32_t TreeMapNodeImpl::getRightX() { return roundToInt32(std::max(x1_, x2_)); }
int32_t TreeMapNodeImpl::getBottomY() { return roundToInt32(std::max(y1_, y2_)); }
int32_t TreeMapNodeImpl::getWidth() {
  return clampToInt32(int64_t{getRightX()} - getLeftX());
}
int32_t TreeMapNodeImpl::getHeight() {
  return clampToInt32(int64_t{getBottomY()} - getTopY());
}

void TreeMapNodeImpl::setPos(int32_t x, int32_t y, int32_t width, int32_t height) {
  setRect(x, y, static_cast<double>(x) + width, static_cast<double>(y) + height);
}

void TreeMapNodeImpl::setRect(double x1, double y1, double x2, double y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
}

void TreeMapNodeImpl::resetForLayout(int32_t index) {
  index_ = index;
  sum_ = MissingValue;
  ordered_.reset();
}

void TreeMapNodeImpl::setOrderedChildren(std::vector<TreeMapNodeImpl*> ordered) {
  ordered_ = std::make_unique<std::vector<TreeMapNodeImpl*>>(std::move(ordered));
}

}  // namespace zd
