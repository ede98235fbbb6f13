// BoxWhiskerLayerImpl: box colours, the drawing of one item, and the
// per-item legend entries and icons.
#include "xy/box_whisker_layer_impl.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "chart/field_template.h"
#include "chart/legend_box.h"
#include "draw/draw_area.h"
#include "xy/layer_legend.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

constexpr int32_t kNotSet = -1;
// A data-set colour that stands for the line colour of the item drawn.
constexpr int32_t kItemLineColor = static_cast<int32_t>(0xFFFFFFFEu);
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

// As with the price fields, the place of a name is its data set: "med" reads data set 4.
constexpr const char* kBoxFields[] = {"top", "bottom", "max", "min", "med"};

// The legend key of one item: the standard key in the item's colour.
class ColorBoxIcon final : public LayerIcon {
 public:
  ColorBoxIcon(BoxWhiskerLayerImpl* layer, int32_t dataSet, int32_t item)
      : LayerIcon(layer, dataSet), box_(layer), item_(item) {}
  void paint(DrawArea* d, int32_t x, int32_t y) override {
    LegendBox* legend = legendBox();
    if (!legend || !d) return;
    // The colour is looked up at painting time, so a change made after the icon was created still
    // shows.
    legend->paintEntry(d, x, y, box_->itemColor(item_), 0, nullptr, nullptr, 0);
  }

 private:
  BoxWhiskerLayerImpl* box_;  // not owned
  int32_t item_;
};

// The legend text of one item: its name for "label" and "dataSetName",
// every other field as the layer fills it for data set 0 at the item. The
// legend box owns it.
class ItemLegend final : public LegendText {
 public:
  ItemLegend(BoxWhiskerLayerImpl* layer, int32_t item) : layer_(layer), item_(item) {}
  const char* getText(const char* templ, uint32_t mode) override {
    FieldTemplate t(templ, mode);
    const auto index = static_cast<size_t>(item_);
    // The index is checked here because setBoxColors can replace the names with a shorter list
    // after the entry was made.
    const char* name = index < layer_->boxNames.size() ? layer_->boxNames[index].c_str() : "";
    const double value = layer_->getValue(0, item_);
    while (const char* field = t.nextField()) {
      if (std::strcmp(field, "label") == 0 || std::strcmp(field, "dataSetName") == 0) {
        t.replaceField(name);
      } else {
        // Data set 0 is passed for every field, yet "max" or "med" still gives its own value,
        // since formatLayerField picks the data set by the field's name.
        layer_->formatLayerField(t, field, 0, item_, value);
      }
    }
    const char* text = t.expandComputedFields(layer_->formatter);
    // The text is copied into the object because t ends with this call; the returned pointer holds
    // until the next getText.
    text_ = text ? text : "";
    return text_.c_str();
  }

 private:
  BoxWhiskerLayerImpl* layer_;  // not owned; the layer outlives the legend's use of it
  int32_t item_;
  std::string text_;
};

}  // namespace

// --- settings ------------------------------------------------------------------------

void BoxWhiskerLayerImpl::setBoxColors(IntArray colors, StringArray names) {
  // Both lists are built in full before a member changes, so a failed allocation leaves the layer
  // as it was. Their lengths may differ from the number of items: prepareSymbols fits the colours,
  // and addLegendEntries stops at the shorter list.
  std::vector<int32_t> madeColors(colors.begin(), colors.end());
  std::vector<std::string> madeNames;
  madeNames.reserve(static_cast<size_t>(names.size()));
  for (const char* name : names) madeNames.emplace_back(name ? name : "");
  useBoxColors = true;
  boxColors.swap(madeColors);
  boxNames.swap(madeNames);
}

void BoxWhiskerLayerImpl::setBoxColor(int32_t index, int32_t color) {
  if (index < 0 || index >= pointCount) return;
  // With 5 items and index 3 the list becomes -1, -1, -1, color, -1, and the unset items keep the
  // colour of data set 0. useBoxColors is left alone, so a single colour changes the fill while
  // lines and legend still follow the data sets.
  if (boxColors.size() < static_cast<size_t>(pointCount))
    boxColors.resize(static_cast<size_t>(pointCount), kNotSet);
  boxColors[static_cast<size_t>(index)] = color;
}

void BoxWhiskerLayerImpl::setWhiskerBrightness(double brightness) {
  // A NaN or infinite factor gives no colour.
  if (std::isfinite(brightness)) whiskerBrightness = brightness;
}

int32_t BoxWhiskerLayerImpl::itemColor(int32_t item) const {
  if (item >= 0 && static_cast<size_t>(item) < boxColors.size() &&
      boxColors[static_cast<size_t>(item)] != kNotSet)
    return boxColors[static_cast<size_t>(item)];
  return dataSets.empty() ? kNoColor : dataSets.front()->color;
}

// --- colours and legend ----------------------------------------------------------------

void BoxWhiskerLayerImpl::prepareSymbols() {
  if (!useBoxColors) {
    if (dataSets.size() >= 2) {
      DataSetImpl& top = *dataSets[0];
      DataSetImpl& bottom = *dataSets[1];
      // The order matters: the bottom's colour is derived from the top's, and the remaining sets
      // take the bottom's. A colour given by the caller is kept at each step.
      if (top.color == kNotSet && chart) top.color = chart->nextDataColor();
      if (bottom.color == kNotSet && drawArea) bottom.color = drawArea->halfColor(top.color);
      for (size_t d = 2; d < dataSets.size(); ++d)
        if (dataSets[d]->color == kNotSet) dataSets[d]->color = bottom.color;
    }
  } else {
    // Surplus colours are cut off and missing ones taken from the chart. They are written back, so
    // a later pass finds them set and does not use up further chart colours.
    boxColors.resize(static_cast<size_t>(pointCount), kNotSet);
    for (int32_t& c : boxColors)
      if (c == kNotSet && chart) c = chart->nextDataColor();
    for (size_t d = 0; d < dataSets.size(); ++d) {
      DataSetImpl& ds = *dataSets[d];
      if (ds.color != kNotSet) continue;
      if (d == 0) {
        ds.color = boxColors.empty() ? kNoColor : boxColors.front();
      } else {
        // One colour per data set cannot suit items of different colours, so this marker makes
        // drawItem use the line colour of the item at hand.
        ds.color = kItemLineColor;
      }
    }
  }
  LayerImpl::prepareSymbols();
}

void BoxWhiskerLayerImpl::addLegendEntries() {
  if (!useBoxColors) {
    LayerImpl::addLegendEntries();
    return;
  }
  LegendBox* box = chart ? chart->getLegend() : nullptr;
  if (!box) return;
  // This relies on prepareSymbols having brought boxColors to one entry per item; names given
  // without colours would otherwise yield no entries. With 4 items and the names "A", "" and "C",
  // items 0 and 2 get one.
  for (size_t i = 0; i < boxColors.size() && i < boxNames.size(); ++i) {
    if (boxNames[i].empty()) continue;
    const auto item = static_cast<int32_t>(i);
    box->addEntry(legendSortKey(item), new ItemLegend(this, item), itemColor(item), 0, nullptr);
  }
}

const char* BoxWhiskerLayerImpl::getLegendIcon(int32_t index) {
  // The index passes to the base unchanged in the plain mode; with box colours it is an item
  // number and is checked against pointCount.
  if (!useBoxColors) return LayerImpl::getLegendIcon(index);
  if (index < 0 || index >= pointCount) return nullptr;
  return legendIconMarkup(itemIconTexts[index], index);
}

Shape* BoxWhiskerLayerImpl::createLegendIcon(int32_t index) {
  if (!useBoxColors) return LayerImpl::createLegendIcon(index);
  // The index is not checked here; itemColor answers one outside the list with the colour of data
  // set 0.
  return new ColorBoxIcon(this, 0, index);
}

// --- drawing ------------------------------------------------------------------------------

void BoxWhiskerLayerImpl::drawItem(BoxDrawContext& context, int32_t item, int32_t x) {
  int32_t fill = itemColor(item);
  // drawBoxItem fills with palette entry 7, so the entry must be set for each item before its box
  // is drawn.
  context.drawArea->setColorTableAt(1, &fill, 7);
  int32_t lineColor = kNotSet;
  if (useBoxColors) {
    lineColor = context.drawArea->adjustBrightness(fill, whiskerBrightness);
  } else if (dataSets.size() > 1) {
    lineColor = dataSets[1]->color;
  }

  // The whisker is drawn first so that the box covers its middle part; the short lines come last
  // and lie on top of the box. If either end is missing there is no whisker, but the end that is
  // present still gets its short line.
  const double maximum = getValue(2, item);
  const double minimum = getValue(3, item);
  if (maximum != MissingValue && minimum != MissingValue)
    drawItemLine(context, x, valueCoor(maximum), x, valueCoor(minimum), lineColor, lineWidth);

  const double top = getValue(0, item);
  const double bottom = getValue(1, item);
  // With x at 100 and half widths 9 and 8 the item runs from 91 to 108, 18 pixels with both ends
  // counted.
  const int32_t left = offsetCoor(x, -int64_t{leftHalfWidth});
  const int32_t right = offsetCoor(x, rightHalfWidth);
  if (top != MissingValue && bottom != MissingValue)
    drawBoxItem(context, left, valueCoor(top), right, valueCoor(bottom), dataSets[0]->edgeColor,
                borderEffect);

  // Each value from data set 2 on is tested by itself and drawn as a line across the full item
  // width, so a missing median does not affect the others.
  for (size_t d = 2; d < dataSets.size(); ++d) {
    const double v = getValue(static_cast<int32_t>(d), item);
    if (v == MissingValue) continue;
    const int32_t c = dataSets[d]->color == kItemLineColor ? lineColor : dataSets[d]->color;
    const int32_t y = valueCoor(v);
    drawItemLine(context, left, y, right, y, c, lineWidth);
  }
}

// --- templates -----------------------------------------------------------------------------

const char* BoxWhiskerLayerImpl::getDefaultImageMap() {
  return "x={x}&xLabel={xLabel}&top={top}&bottom={bottom}&max={max}&min={min}&med={med}";
}

// Replacing the names is enough for templates and legend texts, since the base's formatLayerField
// asks this method for them.
const char* const* BoxWhiskerLayerImpl::valueFieldNames(int32_t& count) {
  count = static_cast<int32_t>(std::size(kBoxFields));
  return kBoxFields;
}

}  // namespace zd
