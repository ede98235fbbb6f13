// What a chart's layout and first painting change in an axis, kept while the
// chart draws: the scale that auto-scaling or the chart chose, the tick map
// and its label texts, the tick density the chart may set, the label format
// the chart may add, the axis's
// placement and the title's default angle. Taken before the layout starts,
// given back by swaps and plain copies when it fails, so that the next
// layout scales the axis afresh.
#include <utility>

#include "axis/axis_impl.h"
#include "axis/color_axis_impl.h"

namespace zd {

void AxisImpl::saveAxis(SavedAxis& saved) {
  saved.scaleMode = scaleMode_;
  saved.logMapping = logMapping_;
  saved.scaleMin = scaleMin_;
  saved.scaleMax = scaleMax_;
  saved.mapOrigin = mapOrigin_;
  saved.mapFactor = mapFactor_;
  saved.autoState = autoState_;
  saved.userUpperLimit = userUpperLimit_;
  saved.userLowerLimit = userLowerLimit_;
  saved.reversed = reversed_;
  saved.tickStep = tickStep_;
  saved.majorTickSpacing = majorTickSpacing_;
  saved.minorTickSpacing = minorTickSpacing_;
  saved.syncApplied = syncApplied_;
  for (const auto& [value, entry] : ticks_) {
    TickEntry& copy = saved.ticks[value];
    copy.labelValue = entry.labelValue;
    copy.text = entry.text;
    copy.flags = entry.flags;
    copy.tickLevel = entry.tickLevel;
  }
  saved.labelFormats = labelFormats_;
  saved.conditionalFormats = conditionalFormats_;
  saved.length = length_;
  saved.indent = indent_;
  saved.locationX = painter_.locationX;
  saved.locationY = painter_.locationY;
  saved.locationZ = painter_.locationZ;
  saved.side = painter_.side;
  saved.suppressPosA = painter_.suppressPosA;
  saved.suppressPosB = painter_.suppressPosB;
  saved.forceVisible = painter_.forceVisible;
  saved.titleAngle = painter_.title.defaultAngle;
}

void AxisImpl::restoreAxis(SavedAxis& saved) noexcept {
  scaleMode_ = saved.scaleMode;
  logMapping_ = saved.logMapping;
  scaleMin_ = saved.scaleMin;
  scaleMax_ = saved.scaleMax;
  mapOrigin_ = saved.mapOrigin;
  mapFactor_ = saved.mapFactor;
  autoState_ = std::move(saved.autoState);
  userUpperLimit_ = saved.userUpperLimit;
  userLowerLimit_ = saved.userLowerLimit;
  reversed_ = saved.reversed;
  tickStep_ = saved.tickStep;
  majorTickSpacing_ = saved.majorTickSpacing;
  minorTickSpacing_ = saved.minorTickSpacing;
  syncApplied_ = saved.syncApplied;
  // The entries the drawing made, with their label boxes, go with saved.
  ticks_.swap(saved.ticks);
  labelFormats_.swap(saved.labelFormats);
  conditionalFormats_ = saved.conditionalFormats;
  length_ = saved.length;
  indent_ = saved.indent;
  painter_.locationX = saved.locationX;
  painter_.locationY = saved.locationY;
  painter_.locationZ = saved.locationZ;
  painter_.side = saved.side;
  painter_.suppressPosA = saved.suppressPosA;
  painter_.suppressPosB = saved.suppressPosB;
  painter_.forceVisible = saved.forceVisible;
  painter_.title.defaultAngle = saved.titleAngle;
}

std::unique_ptr<Axis::SavedLayout> AxisImpl::saveLayout() {
  auto saved = std::make_unique<SavedAxis>();
  saveAxis(*saved);
  return saved;
}

void AxisImpl::restoreLayout(SavedLayout* saved) noexcept {
  if (saved) restoreAxis(*static_cast<SavedAxis*>(saved));
}

// --- the colour axis ------------------------------------------------------------

// Besides the axis: the colour scale built from the ticks when the axis was
// scaled, and the label extent measured once it was.
struct ColorAxisImpl::SavedColorAxis : SavedAxis {
  std::unique_ptr<ColorScale> scale;
  bool autoScaled = false;
  bool extentKnown = false;
  AxisExtent labelExtent{};
};

std::unique_ptr<Axis::SavedLayout> ColorAxisImpl::saveLayout() {
  auto saved = std::make_unique<SavedColorAxis>();
  saveAxis(*saved);
  if (scale_) saved->scale = std::make_unique<ColorScale>(*scale_);
  saved->autoScaled = autoScaled_;
  saved->extentKnown = extentKnown_;
  saved->labelExtent = labelExtent_;
  return saved;
}

void ColorAxisImpl::restoreLayout(SavedLayout* saved) noexcept {
  if (!saved) return;
  auto& s = *static_cast<SavedColorAxis*>(saved);
  restoreAxis(s);
  scale_.swap(s.scale);
  autoScaled_ = s.autoScaled;
  extentKnown_ = s.extentKnown;
  labelExtent_ = s.labelExtent;
}

}  // namespace zd
