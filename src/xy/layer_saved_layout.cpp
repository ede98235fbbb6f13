// What a chart's layout and first painting change in its layers, kept while
// the chart draws (XYChartImpl::saveLayout) and given back when the drawing
// fails: the defaults the legend pass resolves in place (automatic colours,
// edge colours, line widths, symbol colours), the automatic depths of the
// plot placement, the data an accelerator reduced, the legend icons
// registered on the surface that the failed drawing cut back, and each
// kind's products of the drawing (lines, bars and their segments). Saving
// copies; restoring swaps, truncates and destroys, so that it cannot fail.
#include <algorithm>
#include <cstddef>
#include <utility>

#include "xy/area_layer_impl.h"
#include "xy/bar_layer_impl.h"
#include "xy/base_box_layer_impl.h"
#include "xy/box_whisker_layer_impl.h"
#include "xy/discrete_heat_map_layer_impl.h"
#include "xy/layer_impl.h"
#include "xy/line_layer_impl.h"
#include "xy/spline_layer_impl.h"
#include "xy/trend_layer_impl.h"

namespace zd {

void LayerImpl::saveLayer(SavedLayer& saved) {
  saved.dataSets.resize(dataSets.size());
  saved.accelerated = accelerator != nullptr;
  for (size_t d = 0; d < dataSets.size(); ++d) {
    DataSetImpl& ds = *dataSets[d];
    SavedLayer::DataSetState& s = saved.dataSets[d];
    s.color = ds.color;
    s.edgeColor = ds.edgeColor;
    s.lineWidth = ds.lineWidth;
    s.symbol = ds.symbol.resolved();
    s.legendIconEmpty = ds.legendIcon.empty();
    if (saved.accelerated) s.values = ds.values;
    s.labelTextEmpty = ds.labelStyle.getText()[0] == '\0';
    s.labelAlignment = ds.labelStyle.alignment();
  }
  saved.dataLabelAlignment = dataLabelStyle.alignment();
  saved.aggregateLabelAlignment = aggregateLabelStyle.alignment();
  saved.customLabelAlignments.reserve(customLabels.size());
  for (const auto& [key, label] : customLabels)
    saved.customLabelAlignments.push_back(label->alignment());
  if (saved.accelerated) saved.xData = xData;
  saved.xMin = xMin;
  saved.xMax = xMax;
  saved.plotX = plotX;
  saved.plotY = plotY;
  saved.plotWidth = plotWidth;
  saved.plotHeight = plotHeight;
  saved.depthX = depthX;
  saved.depthY = depthY;
  saved.offsetX = offsetX;
  saved.offsetY = offsetY;
  saved.swapXY = swapXY;
  saved.borderColor = borderColor;
  saved.pointCount = pointCount;
  saved.alignOffset = alignOffset;
  saved.legendIcons = legendIcons.size();
  saved.xCoorsCached = !xCoorCache.empty();
}

void LayerImpl::restoreLayer(SavedLayer& saved) noexcept {
  // The layout adds no data sets; the guard only keeps the two lists apart.
  for (size_t d = 0; d < dataSets.size() && d < saved.dataSets.size(); ++d) {
    DataSetImpl& ds = *dataSets[d];
    SavedLayer::DataSetState& s = saved.dataSets[d];
    ds.color = s.color;
    ds.edgeColor = s.edgeColor;
    ds.lineWidth = s.lineWidth;
    ds.symbol.restoreResolved(s.symbol);
    // Its icon went with the surface's registrations; a markup handed out
    // before stays where it is.
    if (s.legendIconEmpty) ds.legendIcon.clear();
    if (saved.accelerated) ds.values.swap(s.values);
    // An empty text takes no storage to set.
    if (s.labelTextEmpty) ds.labelStyle.setText("");
    ds.labelStyle.setAlignment(s.labelAlignment);
  }
  dataLabelStyle.setAlignment(saved.dataLabelAlignment);
  aggregateLabelStyle.setAlignment(saved.aggregateLabelAlignment);
  size_t k = 0;
  for (auto& [key, label] : customLabels) {
    if (k >= saved.customLabelAlignments.size()) break;
    label->setAlignment(saved.customLabelAlignments[k++]);
  }
  if (saved.accelerated) xData.swap(saved.xData);
  xMin = saved.xMin;
  xMax = saved.xMax;
  plotX = saved.plotX;
  plotY = saved.plotY;
  plotWidth = saved.plotWidth;
  plotHeight = saved.plotHeight;
  depthX = saved.depthX;
  depthY = saved.depthY;
  offsetX = saved.offsetX;
  offsetY = saved.offsetY;
  swapXY = saved.swapXY;
  borderColor = saved.borderColor;
  pointCount = saved.pointCount;
  alignOffset = saved.alignOffset;
  // Icons registered since were released with the surface's registrations.
  while (legendIcons.size() > saved.legendIcons) legendIcons.pop_back();
  if (!saved.xCoorsCached) {
    xCoorCache.clear();
    xOrder.clear();
  }
  labelLayouts.clear();
}

std::unique_ptr<Layer::SavedLayout> LayerImpl::saveLayout() {
  auto saved = std::make_unique<SavedLayer>();
  saveLayer(*saved);
  return saved;
}

void LayerImpl::restoreLayout(SavedLayout* saved) noexcept {
  if (saved) restoreLayer(*static_cast<SavedLayer*>(saved));
}

// --- bars -------------------------------------------------------------------------

namespace {

// The bars a drawing made hold the segments that the image map reads
// through barSegments; before a layer's first drawing there are none.
struct SavedBars : LayerImpl::SavedLayer {
  bool drawn = false;
};

}  // namespace

std::unique_ptr<Layer::SavedLayout> BarLayerImpl::saveLayout() {
  auto saved = std::make_unique<SavedBars>();
  saveLayer(*saved);
  saved->drawn = !bars.empty() || !barSegments.empty();
  return saved;
}

void BarLayerImpl::restoreLayout(SavedLayout* saved) noexcept {
  if (!saved) return;
  auto& s = *static_cast<SavedBars*>(saved);
  restoreLayer(s);
  if (!s.drawn) {
    barSegments.clear();
    bars.clear();
    extendsCache.clear();
  }
}

// --- lines ------------------------------------------------------------------------

// Lines exist before the layout only as the empty ones getLine handed out;
// the layout builds them and the painting may make a deferred line's points.
void LineLayerImpl::saveLines(SavedLines& saved) {
  saveLayer(saved);
  saved.lineCount = lines.size();
  saved.empty.reserve(lines.size());
  for (const auto& line : lines)
    saved.empty.push_back(line && line->points.empty() && !line->pointsDeferred());
  saved.sourceCount = lineSources.size();
  saved.hadClipPipeline = clipPipeline != nullptr;
}

void LineLayerImpl::restoreLines(SavedLines& saved) noexcept {
  restoreLayer(saved);
  while (lines.size() > saved.lineCount) lines.pop_back();
  for (size_t i = 0; i < lines.size() && i < saved.empty.size(); ++i)
    if (saved.empty[i] && lines[i]) lines[i]->reset();
  if (lineSources.size() > saved.sourceCount)
    lineSources.erase(lineSources.begin() + static_cast<std::ptrdiff_t>(saved.sourceCount),
                      lineSources.end());
  if (!saved.hadClipPipeline) clipPipeline.reset();
}

std::unique_ptr<Layer::SavedLayout> LineLayerImpl::saveLayout() {
  auto saved = std::make_unique<SavedLines>();
  saveLines(*saved);
  return saved;
}

void LineLayerImpl::restoreLayout(SavedLayout* saved) noexcept {
  if (saved) restoreLines(*static_cast<SavedLines*>(saved));
}

namespace {

struct SavedSplines : LineLayerImpl::SavedLines {
  int32_t monotonicity = 0;
};

}  // namespace

std::unique_ptr<Layer::SavedLayout> SplineLayerImpl::saveLayout() {
  auto saved = std::make_unique<SavedSplines>();
  saveLines(*saved);
  saved->monotonicity = monotonicity;
  return saved;
}

void SplineLayerImpl::restoreLayout(SavedLayout* saved) noexcept {
  if (!saved) return;
  auto& s = *static_cast<SavedSplines*>(saved);
  restoreLines(s);
  monotonicity = s.monotonicity;
}

// --- areas ----------------------------------------------------------------------------

namespace {

// The columns a drawing makes for the hot spots; none before the first.
struct SavedAreas : LayerImpl::SavedLayer {
  bool drawn = false;
};

}  // namespace

std::unique_ptr<Layer::SavedLayout> AreaLayerImpl::saveLayout() {
  auto saved = std::make_unique<SavedAreas>();
  saveLayer(*saved);
  saved->drawn = !hotSpotColumns.empty();
  return saved;
}

void AreaLayerImpl::restoreLayout(SavedLayout* saved) noexcept {
  if (!saved) return;
  auto& s = *static_cast<SavedAreas*>(saved);
  restoreLayer(s);
  if (!s.drawn) hotSpotColumns.clear();
}

// --- heat maps ------------------------------------------------------------------------

// The colour axis is scaled with the symbols; the cell edges and colours
// come from the drawing and serve the hot spots.
struct DiscreteHeatMapLayerImpl::SavedHeatMap : SavedLayer {
  std::unique_ptr<Axis::SavedLayout> colorAxis;
  std::vector<int32_t> xEdges;
  std::vector<int32_t> yEdges;
  std::vector<int32_t> cellColors;
};

std::unique_ptr<Layer::SavedLayout> DiscreteHeatMapLayerImpl::saveLayout() {
  auto saved = std::make_unique<SavedHeatMap>();
  saveLayer(*saved);
  if (colorAxis_) saved->colorAxis = colorAxis_->saveLayout();
  saved->xEdges = xEdges_;
  saved->yEdges = yEdges_;
  saved->cellColors = cellColors_;
  return saved;
}

void DiscreteHeatMapLayerImpl::restoreLayout(SavedLayout* saved) noexcept {
  if (!saved) return;
  auto& s = *static_cast<SavedHeatMap*>(saved);
  restoreLayer(s);
  if (colorAxis_) colorAxis_->restoreLayout(s.colorAxis.get());
  xEdges_.swap(s.xEdges);
  yEdges_.swap(s.yEdges);
  cellColors_.swap(s.cellColors);
}

// --- box-whisker layers ---------------------------------------------------------------

void BaseBoxLayerImpl::saveBoxLayer(SavedBoxLayer& saved) {
  saveLayer(saved);
  saved.leftHalfWidth = leftHalfWidth;
  saved.rightHalfWidth = rightHalfWidth;
}

void BaseBoxLayerImpl::restoreBoxLayer(SavedBoxLayer& saved) noexcept {
  restoreLayer(saved);
  leftHalfWidth = saved.leftHalfWidth;
  rightHalfWidth = saved.rightHalfWidth;
  closeCarryNext_ = -1;
}

std::unique_ptr<Layer::SavedLayout> BaseBoxLayerImpl::saveLayout() {
  auto saved = std::make_unique<SavedBoxLayer>();
  saveBoxLayer(*saved);
  return saved;
}

void BaseBoxLayerImpl::restoreLayout(SavedLayout* saved) noexcept {
  if (saved) restoreBoxLayer(*static_cast<SavedBoxLayer*>(saved));
}

namespace {

struct SavedBoxes : BaseBoxLayerImpl::SavedBoxLayer {
  std::vector<int32_t> boxColors;
  // The items whose icon markup was already asked for, and whether it was
  // still empty: the legend pass makes the missing ones.
  std::vector<std::pair<int32_t, bool>> iconTexts;
};

}  // namespace

std::unique_ptr<Layer::SavedLayout> BoxWhiskerLayerImpl::saveLayout() {
  auto saved = std::make_unique<SavedBoxes>();
  saveBoxLayer(*saved);
  saved->boxColors = boxColors;
  saved->iconTexts.reserve(itemIconTexts.size());
  for (const auto& [item, text] : itemIconTexts) saved->iconTexts.emplace_back(item, text.empty());
  return saved;
}

void BoxWhiskerLayerImpl::restoreLayout(SavedLayout* saved) noexcept {
  if (!saved) return;
  auto& s = *static_cast<SavedBoxes*>(saved);
  restoreBoxLayer(s);
  boxColors.swap(s.boxColors);
  // A markup handed out before stays where it is; those made since go.
  for (auto it = itemIconTexts.begin(); it != itemIconTexts.end();) {
    const auto was = std::find_if(s.iconTexts.begin(), s.iconTexts.end(),
                                  [&](const auto& e) { return e.first == it->first; });
    if (was == s.iconTexts.end()) {
      it = itemIconTexts.erase(it);
      continue;
    }
    if (was->second) it->second.clear();
    ++it;
  }
}

// --- trend layers -------------------------------------------------------------------

namespace {

struct SavedTrend : LayerImpl::SavedLayer {
  bool fitted = false;
  int32_t originX = 0;
  int32_t originY = 0;
};

}  // namespace

std::unique_ptr<Layer::SavedLayout> TrendLayerImpl::saveLayout() {
  auto saved = std::make_unique<SavedTrend>();
  saveLayer(*saved);
  saved->fitted = drawingModel != nullptr;
  saved->originX = line.originX;
  saved->originY = line.originY;
  return saved;
}

void TrendLayerImpl::restoreLayout(SavedLayout* saved) noexcept {
  if (!saved) return;
  auto& s = *static_cast<SavedTrend*>(saved);
  restoreLayer(s);
  line.originX = s.originX;
  line.originY = s.originY;
  if (!s.fitted) {
    line.model = nullptr;
    drawingModel.reset();
  }
}

}  // namespace zd
