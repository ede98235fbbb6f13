// The computation of auto-scaling: from a data range and a tick density to
// the ends of a scale and its major and minor ticks. Everything here works on
// an AutoScaleState record and plain numbers, so that the axis only gathers
// its settings, runs the computation and takes the result over.
#pragma once

#include <cstdint>
#include <vector>

#include "axis/auto_scale_state.h"

namespace zd {

class TickGenerator;

// The smallest of 1, 2, 5 and 10 times a power of ten that is not below x;
// 1.0000001, 2.0000001 and 5.0000001 times a power of ten still count as 1,
// 2 and 5. The multiplier chosen goes to *multiplier when not null. 0 (and
// multiplier 0) for x not positive and finite, and for a result that is not
// a positive finite number.
double niceValue(double x, double* multiplier = nullptr);

// The pixel room of an axis for ticks and the tick density that follows.
struct TickRoom {
  int32_t usable = 0;        // length less both margins
  int32_t spacing = 0;       // pixels wanted between major ticks
  int32_t majorCount = 1;    // major intervals
  int32_t minorCount = 1;    // minor intervals per major one
};

// The pixels between major ticks when the caller chose none: room for labels
// that run along the axis (50) or across it (20). side 4 and 6 are vertical;
// side 5 is vertical when the axis angle lies in [0, 60], [120, 240] or at or
// above 300.
int32_t defaultTickSpacing(int32_t side, double axisAngle, double fontAngle);

// majorTickSpacing and minorTickSpacing count only when above 0.
TickRoom tickRoom(int32_t length, int32_t endMargin, int32_t startMargin,
                  int32_t majorTickSpacing, int32_t minorTickSpacing, int32_t side,
                  double axisAngle, double fontAngle);

// The effective rounding flags of the two ends (user value, or the default
// when the user value is -1).
int32_t effectiveRoundMin(const AutoScaleState& s);
int32_t effectiveRoundMax(const AutoScaleState& s);

// The 1-2-5 step for count intervals over [min, max], and the minor step for
// minorCount minor intervals per major one when minor is not null. A range
// with zero inside it and an end rounded to a tick gets a step that puts a
// tick on zero. 0 (and minor 0) when the span is not a positive finite
// number.
double niceTickStep(const AutoScaleState& s, int32_t count, double* minor, int32_t minorCount,
                    double max, double min);

// Runs the generator over [min, max] from first and moves its lists into the
// state; when it made fewer than two major ticks and no minor one, the two
// ends serve as the major ticks.
void storeGeneratedTicks(AutoScaleState& s, TickGenerator& generator, double min, double max,
                         double first, double step, double minorStep);

// The linear step choice, the rounding of the ends to ticks and the ticks.
void chooseLinearTicks(AutoScaleState& s, double& min, double& max, int32_t majorCount,
                       int32_t minorCount);

// The date branch: min <= max, both at or above 0.
void chooseDateTicks(AutoScaleState& s, double& min, double& max, int32_t majorCount,
                     int32_t minorCount);

// Adjusts [min, max] in place by the state's kind (1 linear, 2 date, 3
// logarithmic; others count as linear) and fills its tick lists. False, with
// min, max and the lists as they were, when an end or the span is not finite
// before or after the computation.
[[nodiscard]] bool computeAutoScale(AutoScaleState& s, double& min, double& max,
                                    int32_t majorCount, int32_t minorCount);

// The ticks auto-scaling enters into an axis's tick map, in order, with the
// axis's tick step. Two major ticks of opposite sign on a linear scale get
// zero between them when the shorter side has room for a major spacing.
struct AutoTick {
  double value;
  int32_t flags;
};
struct AutoTickList {
  std::vector<AutoTick> ticks;
  double tickStep = 0.0;
};
AutoTickList autoTickList(const AutoScaleState& s, const TickRoom& room);

}  // namespace zd
