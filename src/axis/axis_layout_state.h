// AxisLayoutState: what a chart's layout changes in one of its axes, taken
// before the layout starts and given back when the drawing fails: the scale
// the auto-scaling chose and its mapping, the tick map with its label texts,
// the auto-scale results, the tick density and length the chart set, the
// synchronisation progress, the painter's placing and, on a colour axis, the
// colour scale built from the ticks and the measured label extent. The next
// layout then scales the axis as if the failed one had never run.
//
// Label boxes are not kept: the painting makes them afresh.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "axis/auto_scale_state.h"
#include "axis/axis.h"
#include "axis/tick_entry.h"

namespace zd {

class AxisImpl;
class ColorAxisImpl;

class AxisLayoutState {
 public:
  // Copies what the layout may change (allocates; changes nothing).
  explicit AxisLayoutState(AxisImpl& axis);
  AxisLayoutState(const AxisLayoutState&) = delete;
  AxisLayoutState& operator=(const AxisLayoutState&) = delete;
  ~AxisLayoutState();

  // Returns the axis to the state taken; allocates nothing. Once only.
  void restore() noexcept;

 private:
  AxisImpl& axis_;
  ColorAxisImpl* colorAxis_;  // the same axis when it is a colour axis
  int32_t scaleMode_;
  bool logMapping_;
  double scaleMin_, scaleMax_, mapOrigin_, mapFactor_;
  AutoScaleState autoState_;
  int32_t majorTickSpacing_, minorTickSpacing_;
  double tickStep_;
  std::map<double, TickEntry> ticks_;
  int32_t length_;
  bool syncApplied_;
  int32_t locationX_, locationY_, locationZ_, side_;
  double titleAngle_;
  // Colour axis only.
  bool hadColorScale_ = false;
  bool autoScaled_ = false;
  bool extentKnown_ = false;
  AxisExtent labelExtent_{};
};

}  // namespace zd
