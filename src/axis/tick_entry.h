// TickEntry: one entry of an axis's tick map, which stands at its tick
// position (a value). Scale setters and auto-scaling add the scale-made ticks,
// label setters the explicit ones; label layout gives each its text box.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "chart/text_box_impl2.h"
#include "core/value_array.h"

namespace zd {

struct TickEntry {
  // A short tick without label.
  static constexpr int32_t kMinor = 1;
  static constexpr int32_t kNoTickMark = 2;
  static constexpr int32_t kNoLabel = 4;
  // Made by the scale (major ticks; minor ones carry kMinor and kNoLabel too).
  static constexpr int32_t kScaleMade = 8;
  // The label shows text.
  static constexpr int32_t kExplicitText = 16;
  static constexpr int32_t kScaleMinor = kScaleMade | kNoLabel | kMinor;

  // The value the label shows through the label format; MissingValue when
  // the entry has explicit text only.
  double labelValue = MissingValue;
  std::string text;
  int32_t flags = 0;
  // Precedence of a scale-made label when labels collide.
  int32_t tickLevel = 0;
  // Made by label layout; owned.
  std::unique_ptr<TextBoxImpl2> labelBox;
};

}  // namespace zd
