// The leading markers of an axis label text: '-' makes the tick a minor
// tick, '~' removes its tick mark, a '~' after either also hides the label,
// and '\' keeps a leading '-' or '~' as plain text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zd {

// The text to show for text, with the flags its markers ask for added to
// flags (TickEntry flag bits; kExplicitText always, kNoTickMark for an empty
// text).
[[nodiscard]] std::string readLabelMarkers(std::string_view text, int32_t& flags);

// The number pattern of the exponent form with the given significant digits
// ("g4": 1e-300, 2.5e12), for the values that a logarithmic axis cannot show
// in the automatic form.
[[nodiscard]] std::string exponentPattern(int32_t digits);

}  // namespace zd
