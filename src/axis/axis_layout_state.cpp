// Taking and giving back what a layout changes in an axis.
#include "axis/axis_layout_state.h"

#include <utility>

#include "axis/axis_impl.h"
#include "axis/color_axis_impl.h"

namespace zd {

// Takes a snapshot of the axis fields a layout may overwrite, and restore() writes them back. The
// constructor copies the tick map entry by entry and leaves the label boxes behind, so a restored
// axis has ticks without boxes. The cast to a colour axis gives null for a plain axis; the colour
// fields then keep their defaults and restore() skips them. The axis is held by reference and must
// outlive this object.
AxisLayoutState::AxisLayoutState(AxisImpl& axis)
    : axis_(axis),
      colorAxis_(dynamic_cast<ColorAxisImpl*>(&axis)),
      scaleMode_(axis.scaleMode_),
      logMapping_(axis.logMapping_),
      scaleMin_(axis.scaleMin_),
      scaleMax_(axis.scaleMax_),
      mapOrigin_(axis.mapOrigin_),
      mapFactor_(axis.mapFactor_),
      autoState_(axis.autoState_),
      majorTickSpacing_(axis.majorTickSpacing_),
      minorTickSpacing_(axis.minorTickSpacing_),
      tickStep_(axis.tickStep_),
      length_(axis.length_),
      syncApplied_(axis.syncApplied_),
      locationX_(axis.painter_.locationX),
      locationY_(axis.painter_.locationY),
      locationZ_(axis.painter_.locationZ),
      side_(axis.painter_.side),
      titleAngle_(axis.painter_.title.defaultAngle) {
  for (const auto& [value, entry] : axis.ticks_) {
    TickEntry copy;
    copy.labelValue = entry.labelValue;
    copy.text = entry.text;
    copy.flags = entry.flags;
    copy.tickLevel = entry.tickLevel;
    // The source map is walked in ascending key order, so hinting at the end makes each insertion
    // constant time.
    ticks_.emplace_hint(ticks_.end(), value, std::move(copy));
  }
  if (colorAxis_) {
    // Presence is enough here: restore() uses it to decide whether the scale has to be deleted.
    hadColorScale_ = colorAxis_->scale_ != nullptr;
    autoScaled_ = colorAxis_->autoScaled_;
    extentKnown_ = colorAxis_->extentKnown_;
    labelExtent_ = colorAxis_->labelExtent_;
  }
}

AxisLayoutState::~AxisLayoutState() = default;

void AxisLayoutState::restore() noexcept {
  AxisImpl& a = axis_;
  a.scaleMode_ = scaleMode_;
  a.logMapping_ = logMapping_;
  a.scaleMin_ = scaleMin_;
  a.scaleMax_ = scaleMax_;
  a.mapOrigin_ = mapOrigin_;
  a.mapFactor_ = mapFactor_;
  a.autoState_ = std::move(autoState_);
  a.majorTickSpacing_ = majorTickSpacing_;
  a.minorTickSpacing_ = minorTickSpacing_;
  a.tickStep_ = tickStep_;
  // The swap neither copies nor allocates. The failed layout's ticks end up in this object and are
  // freed with it, which is why a second call would bring them back.
  a.ticks_.swap(ticks_);
  a.length_ = length_;
  a.syncApplied_ = syncApplied_;
  a.painter_.locationX = locationX_;
  a.painter_.locationY = locationY_;
  a.painter_.locationZ = locationZ_;
  a.painter_.side = side_;
  a.painter_.title.defaultAngle = titleAngle_;
  if (colorAxis_) {
    // A scale the layout built from its ticks goes; one the caller set stays.
    if (!hadColorScale_) colorAxis_->scale_.reset();
    colorAxis_->autoScaled_ = autoScaled_;
    colorAxis_->extentKnown_ = extentKnown_;
    colorAxis_->labelExtent_ = labelExtent_;
  }
}

}  // namespace zd
