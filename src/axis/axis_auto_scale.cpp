// Auto-scaling of an axis: the scale and ticks it chooses from the data range
// the chart hands it, and the taking over of a followed axis's ticks. The
// computation itself lives in auto_scale.cpp; this file gathers the axis's
// settings for it and enters the result into the scale and the tick map.
#include <cmath>
#include <vector>

#include "axis/auto_scale.h"
#include "axis/axis_impl.h"
#include "core/calendar.h"

namespace zd {

namespace {

bool isDate(double v) { return v >= kDateRangeStart && v <= kDateRangeEnd; }

// Enters the ticks into the axis's tick map; returns the tick step.
double enterAutoTicks(AxisImpl& axis, const AutoScaleState& state, const TickRoom& room) {
  const AutoTickList list = autoTickList(state, room);
  for (const AutoTick& t : list.ticks) (void)axis.addTick(t.flags, t.value, t.value);
  return list.tickStep;
}

}  // namespace

void AxisImpl::autoScale(double minValue, double maxValue) {
  if (scaleMode_ == kScaleNotSet || scaleMode_ == kScaleAuto) {
    double min = userLowerLimit_ != MissingValue ? userLowerLimit_ : minValue;
    double max = userUpperLimit_ != MissingValue ? userUpperLimit_ : maxValue;
    // An absent, reversed or unbounded data range leaves the scale as it was.
    if (min != MissingValue && max != MissingValue && min <= max && std::isfinite(min) &&
        std::isfinite(max) && std::isfinite(max - min)) {
      AutoScaleState& s = autoState_;
      if (s.scaleKind == kKindNone) {
        s.scaleKind = isDate(min) && isDate(max) ? kKindDate : kKindLinear;
      }

      const TickRoom room =
          tickRoom(length_, endMargin_, startMargin_, majorTickSpacing_, minorTickSpacing_,
                   painter_.side, painter_.angle, painter_.labelPrototype.getFontAngle());
      if (computeAutoScale(s, min, max, room.majorCount, room.minorCount)) {
        const bool log = s.scaleKind == kKindLog;
        if (min == max) {
          if (log) {
            min *= 0.99999;
            max *= 1.00001;
          } else {
            min -= 1e-5;
            max += 1e-5;
          }
        }
        // Ends so large that the widening above did not separate them, or
        // a logarithmic range whose ratio overflows, have no mapping.
        const bool mappable = log ? std::isfinite(std::log(max / min)) && std::log(max / min) != 0
                                  : std::isfinite(max - min) && max - min != 0;
        if (mappable) {
          setScaleRange(min, max, log);
          scaleMode_ = log ? kScaleLog : s.scaleKind == kKindDate ? kScaleDate : kScaleLinear;
          tickStep_ = enterAutoTicks(*this, s, room);
        }
      }
    }
  }
  multiFormatLabel();
}

void AxisImpl::applySyncedScale() {
  // Once in the axis's life, which also ends a cycle of axes following
  // each other.
  if (syncApplied_) return;
  syncApplied_ = true;
  if (syncSource_ == nullptr) return;
  Axis* source = syncSource_;
  source->applySyncedScale();

  if (scaleMode_ == kScaleCopied) {
    const DoubleArray all = source->getTickValues(true);
    // The source's tick buffer is reused by its next list call.
    const std::vector<double> values(all.begin(), all.end());
    for (double v : values) {
      if (findTick(v) != nullptr) continue;
      const TickEntry* from = source->findTick(v);
      if (from == nullptr) continue;
      TickEntry copy;
      copy.labelValue = from->labelValue;
      copy.text = from->text;
      copy.flags = from->flags;
      copy.tickLevel = from->tickLevel;
      (void)setTickEntry(v, std::move(copy));
    }
    return;
  }

  const int32_t roundMin = effectiveRoundMin(autoState_);
  if (!syncScaleOnly_ && (roundMin == 1 || roundMin == -1)) {
    const DoubleArray inRange = source->getTicks();
    const std::vector<double> values(inRange.begin(), inRange.end());
    for (double v : values) {
      const double u = v * syncSlope_ + syncIntercept_;
      if (!std::isfinite(u) || findTick(u) != nullptr) continue;
      const TickEntry* from = source->findTick(v);
      if (from == nullptr || (from->flags & TickEntry::kScaleMade) == 0) continue;
      (void)addTick(from->flags & ~TickEntry::kExplicitText, u, u);
    }
    multiFormatLabel();
    return;
  }

  // Ticks of this axis's own over its own range, which stays as it is: with
  // no rounding and no extension the ticks fall inside it.
  const TickRoom room =
      tickRoom(length_, endMargin_, startMargin_, majorTickSpacing_, minorTickSpacing_,
               painter_.side, painter_.angle, painter_.labelPrototype.getFontAngle());
  double min = getMinValue();
  double max = getMaxValue();
  AutoScaleState s;
  s.scaleKind = source->getScaleMode() == kScaleLog ? kKindLog
                : isDate(min) && isDate(max)          ? kKindDate
                                                      : kKindLinear;
  s.userTopExtension = 0;
  s.userBottomExtension = 0;
  s.userZeroAffinity = 0;
  s.userRoundMin = 0;
  s.userRoundMax = 0;
  if (computeAutoScale(s, min, max, room.majorCount, room.minorCount)) {
    tickStep_ = enterAutoTicks(*this, s, room);
  }
  multiFormatLabel();
}

}  // namespace zd
