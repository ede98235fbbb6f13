// The tree-map chart object: creation, the level prototypes, the painting of
// the nodes and their labels, the fields of node templates and the image
// map.
#include "charts/tree_map_chart_impl.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "chart/field_template.h"
#include "chart/image_map_area.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

// This value stands for "draw nothing" in paintNode, which skips a fill or a frame that equals it.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kItemColor = static_cast<int32_t>(0xFFFF0007u);
constexpr int32_t kFirstDataColor = static_cast<int32_t>(0xFFFF0008u);
constexpr int32_t kLineColor = static_cast<int32_t>(0xFFFF0001u);
constexpr const char* kDefaultQuery = "index={index}&label={label}&value={value}";
constexpr const char kParent[] = "parent.";
constexpr size_t kParentLength = sizeof kParent - 1;

// A colour the node takes from its level: the palette's data colours are
// dealt out by the node's position among its siblings.
int32_t levelColor(int32_t own, int32_t level, int32_t index) {
  // An own colour of -1 means unset, so the level's colour applies. Only a level colour of exactly
  // kFirstDataColor is spread over the siblings: the child at index 3 gets 0xFFFF000B.
  if (own != -1) return own;
  if (level != kFirstDataColor) return level;
  return static_cast<int32_t>(static_cast<uint32_t>(kFirstDataColor) + static_cast<uint32_t>(index));
}

}  // namespace

TreeMapChart* createTreeMapChart(int32_t width, int32_t height, int32_t bgColor, int32_t edgeColor,
                                 int32_t raisedEffect) {
  // The unique_ptr owns the chart until release, so an exception during the setup below frees it.
  // Afterwards the caller owns it and ends it through destroy().
  std::unique_ptr<TreeMapChartImpl> chart =
      newChart<TreeMapChartImpl>(width, height, bgColor, edgeColor, raisedEffect);
  // By default the root shows neither fill nor frame, and depth 1 takes the palette colours.
  // Deeper prototypes have no fill, so the colour of the depth 1 ancestor shows through between
  // their edges.
  chart->prototype(0).setColors(kNoColor, kNoColor, 0);
  chart->prototype(1).setColors(kFirstDataColor, kLineColor, 0);
  // Leaves a margin of one pixel on each side: a width of 400 gives a plot width of 398, from x 1
  // to 398. The subtraction is done in 64 bits so that an extreme size cannot overflow.
  chart->setPlotArea(1, 1, clampToInt32(int64_t{width} - 2), clampToInt32(int64_t{height} - 2));
  return chart.release();
}

TreeMapChartImpl::TreeMapChartImpl() { root_.attach(this); }

TreeMapChartImpl::~TreeMapChartImpl() = default;

TreeMapNodeImpl& TreeMapChartImpl::prototype(int32_t depth) {
  // Nodes at depth 20 are placed and painted though they have no prototype of their own; the clamp
  // gives them that of depth 19.
  const auto d = static_cast<size_t>(std::clamp(depth, 0, kLevels - 1));
  if (!prototypes_[d]) {
    auto p = std::make_unique<TreeMapNodeImpl>();
    p->attach(this);
    p->value_ = 0;
    p->setColors(kNoColor, kLineColor, 0);
    prototypes_[d] = std::move(p);
  }
  return *prototypes_[d];
}

void TreeMapChartImpl::setPlotArea(int32_t x, int32_t y, int32_t width, int32_t height) {
  // Right and bottom are the last pixels inside, hence the -1. The sums are made in double, where
  // int32 arguments cannot overflow.
  root_.setRect(x, y, static_cast<double>(x) + width - 1, static_cast<double>(y) + height - 1);
}

double TreeMapChartImpl::getAttribute(int32_t code) {
  switch (code) {
    case 0x100 | 1:
    case 0x100 | 3:
    case 0x100 | 7:
    case 0x100 | 9:
      return BaseChartImpl::getAttribute(code);
    case 0x200 | 2:
      return root_.getBottomY();
    case 0x200 | 4:
      return root_.getLeftX();
    case 0x200 | 6:
      return root_.getRightX();
    case 0x200 | 8:
      return root_.getTopY();
    default:
      return 0;
  }
}

// --- painting -------------------------------------------------------------------------

void TreeMapChartImpl::drawChart() { paintNode(root_, 0); }

// Depth is bounded by the layout: only nodes above depth 20 have an ordered
// list of children to go down into.
void TreeMapChartImpl::paintNode(TreeMapNodeImpl& node, int32_t depth) {
  // This drops the whole subtree, including any children that have been given a position.
  if (node.getValue() == 0) return;
  DrawArea* d = getChartDrawArea();
  const int32_t left = node.getLeftX();
  const int32_t top = node.getTopY();
  const int32_t right = node.getRightX();
  const int32_t bottom = node.getBottomY();
  TreeMapNodeImpl& p = prototype(depth);
  const int32_t fill = levelColor(node.fillColor(), p.fillColor(), node.index());
  const int32_t edge = levelColor(node.edgeColor(), p.edgeColor(), node.index());
  int32_t effect = node.raisedEffect();
  if (effect == TreeMapNodeImpl::kUnsetEffect) effect = p.raisedEffect();
  // A prototype's effect can itself be set to the unset marker, so a last fallback is needed.
  if (effect == TreeMapNodeImpl::kUnsetEffect) effect = 0;
  // All nodes share this one colour slot. Painting the children overwrites it, which is why it is
  // set again before the frame.
  d->setColor(kItemColor, fill);
  const std::vector<TreeMapNodeImpl*>* ordered = node.orderedChildren();
  if (!ordered) {
    d->rect(left, top, right, bottom, edge, fill, effect);
  } else {
    // The background goes under the children without edge or effect; both belong to the frame,
    // which is drawn without fill so that it leaves the children visible.
    if (fill != kNoColor) d->rect(left, top, right, bottom, kNoColor, fill, 0);
    for (TreeMapNodeImpl* child : *ordered) paintNode(*child, depth + 1);
    // The frame goes over the children.
    d->setColor(kItemColor, fill);
    if (edge != kNoColor || effect != 0) d->rect(left, top, right, bottom, edge, kNoColor, effect);
  }
  // Painted last, so a parent's label lies over its children's rectangles. A node's own label
  // replaces the level's, and the two are not merged.
  LabelPrototype* label = node.labelPrototype() ? node.labelPrototype() : p.labelPrototype();
  if (label) paintLabel(node, *label);
}

// The label is cut at the node's rectangle and wraps at its width.
void TreeMapChartImpl::paintLabel(TreeMapNodeImpl& node, LabelPrototype& label) {
  DrawArea* d = getChartDrawArea();
  // The label may be a prototype's, shared by every node of that depth. Its template is copied
  // here and put back at the end; otherwise the next node would show this node's text.
  const std::string templ = label.getText();
  FieldTemplate t(templ.c_str(), 0);
  const std::string text = formatNodeFields(t, node);
  label.setText(text.c_str());
  // The previous clip rectangle has to come back after painting, or later siblings and the
  // parent's frame would be cut to this node.
  int32_t saved[4] = {0, 0, 0, 0};
  d->getClipRect(saved);
  const int32_t left = node.getLeftX();
  const int32_t top = node.getTopY();
  const int32_t right = node.getRightX();
  const int32_t bottom = node.getBottomY();
  d->setClipRect(left, top, right, bottom);
  const int32_t a = label.getAlignment();
  const int32_t w = clampToInt32(int64_t{right} - left);
  const int32_t h = clampToInt32(int64_t{bottom} - top);
  label.setAnchor(clampToInt32(int64_t{left} + alignmentOffsetX(w, a)),
                  clampToInt32(int64_t{top} + alignmentOffsetY(h, a)), -1);
  label.setAvailableSize(w, h);
  label.paint(d);
  d->setClipRect(saved[0], saved[1], saved[2], saved[3]);
  label.setText(templ.c_str());
}

// --- fields ----------------------------------------------------------------------------

std::string TreeMapChartImpl::formatNodeFields(FieldTemplate& templ, TreeMapNodeImpl& node) {
  while (const char* field = templ.nextField()) fieldOf(templ, node, field);
  const char* text = templ.expandComputedFields(&formatter_);
  return text ? text : "";
}

void TreeMapChartImpl::fieldOf(FieldTemplate& templ, TreeMapNodeImpl& start, const char* field) {
  // "parent." moves up one node at a time; past the root the field stays.
  TreeMapNodeImpl* node = &start;
  // From a node at depth 2, "parent.parent.label" reads the root's label. A bare "parent." with
  // nothing after it is not a step up and is looked up as an ordinary name.
  while (std::strncmp(field, kParent, kParentLength) == 0 && field[kParentLength] != '\0') {
    node = node->parent();
    if (!node) return;
    field += kParentLength;
  }
  if (std::strcmp(field, "label") == 0) {
    templ.replaceField(node->getLabel());
  } else if (std::strcmp(field, "value") == 0) {
    templ.replaceField(formatter_.format(templ.fieldBuffer(), node->getValue()));
  } else if (std::strcmp(field, "index") == 0) {
    templ.replaceField(formatter_.format(templ.fieldBuffer(), node->index()));
  } else {
    TreeMapNodeImpl* parent = node->parent();
    const int32_t parentIndex = parent ? parent->index() : -1;
    // Extra columns are stored on the parent, with one row per child, so the node's index picks
    // the row. Names not resolved there go on to formatExtraField, with -1 as parent index for the
    // root.
    if (parent && expandFieldTemplate(parent->extraFields(), templ, &formatter_, parentIndex,
                                      node->index(), field))
      return;
    formatExtraField(&templ, &formatter_, parentIndex, node->index(), field);
  }
}

// --- image map ---------------------------------------------------------------------------

const char* TreeMapChartImpl::getChartImageMap(const char* url, const char* queryFormat,
                                               const char* extraAttr, int32_t offsetX,
                                               int32_t offsetY) {
  const std::string query = applyDefaultTemplate(queryFormat, kDefaultQuery);
  const std::string href = mergeUrlQuery(url, query.c_str());
  // The stream belongs to the chart and is reused, so the returned text must be copied before the
  // next image map is requested.
  imageMapStream().rewind();
  writeAreas(root_, 0, href, extraAttr, offsetX, offsetY);
  return imageMapStream().text();
}

void TreeMapChartImpl::writeAreas(TreeMapNodeImpl& node, int32_t depth, const std::string& href,
                                  const char* extraAttr, int32_t offsetX, int32_t offsetY) {
  // Descent stops at the map level, at a leaf or at depth 20, whichever comes first. With map
  // level 2, a leaf at depth 1 still gets an area; -1 matches no depth, so the descent runs on to
  // the leaves.
  if (depth < kLevels && node.getNodeCount() > 0 && depth != mapLevel_) {
    for (TreeMapNodeImpl& child : node.children())
      writeAreas(child, depth + 1, href, extraAttr, offsetX, offsetY);
    return;
  }
  const int32_t coords[4] = {node.getLeftX(), node.getTopY(), node.getRightX(), node.getBottomY()};
  // The 4 counts numbers, not points: two opposite corners. The callback resolves the fields in
  // the link and the extra attributes for this node.
  writeImageMapPolygon(imageMapStream(), 4, coords, offsetX, offsetY, href.c_str(), extraAttr,
                       [&](const char* text, uint32_t mode) {
                         FieldTemplate templ(text, mode);
                         return formatNodeFields(templ, node);
                       });
}

}  // namespace zd
