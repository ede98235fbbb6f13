// LabelFormatRule: one rule of an axis's label formats, kept in the order of
// the calls that added them. A format rule carries a label template with the
// period filter that selects its ticks; a condition rule (conditionValue not
// MissingValue) guards the format rules after it.
#pragma once

#include <cstdint>
#include <string>

#include "core/value_array.h"

namespace zd {

struct LabelFormatRule {
  // The label template, or the trimmed condition word or operator.
  std::string text;
  // Filter code kind << 28 | margin << 16 | step; 0 for a condition rule.
  int32_t filter = 0;
  // Neighbouring tick positions its labels keep free on each side, at least 1.
  int32_t labelSpan = 1;
  bool promote = true;
  double conditionValue = MissingValue;

  [[nodiscard]] bool isCondition() const { return conditionValue != MissingValue; }
};

}  // namespace zd
