// AutoScaleState: the auto-scale settings of an axis and the ticks of its
// last auto-scale computation, handed to the auto-scaler as one record (a
// synchronised axis builds a second one of the same shape).
#pragma once

#include <cstdint>
#include <vector>

#include "core/value_array.h"

namespace zd {

struct AutoScaleState {
  // What the caller chose: 1 linear, 2 date, 3 logarithmic, 0 none.
  int32_t scaleKind = 0;
  // setAutoScale's fractions of the data range added above and below the
  // data, and its zero affinity (0 to 1); MissingValue: not set.
  double userTopExtension = MissingValue;
  double userBottomExtension = MissingValue;
  double userZeroAffinity = MissingValue;
  // The chart's defaults for the three (setAutoScaleDefaults).
  double defaultTopExtension = 0.1;
  double defaultBottomExtension = 0.1;
  double defaultZeroAffinity = 0.0;
  // setRounding (1 true, 0 false, -1 not set) and the chart's defaults.
  int32_t userRoundMax = -1;
  int32_t userRoundMin = -1;
  int32_t defaultRoundMax = -1;
  int32_t defaultRoundMin = -1;
  // The smallest major step auto-scaling may choose.
  double minTickInc = 0.0;
  std::vector<double> autoMajorTicks;
  std::vector<double> autoMinorTicks;
};

}  // namespace zd
