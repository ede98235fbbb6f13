// The automatic margin rule shared by every text box.
#include "chart/text_box.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/effect_codes.h"
#include "core/int_clamp.h"

namespace zd {

int32_t TextBox::resolveMargin(int32_t margin, int32_t side) {
  if (margin >= 0) return margin;

  // Bit 0x1000 of the effect asks for the roomier margins of a framed label;
  // a flat border needs its width less one pixel, other borders ask the box.
  const int32_t code = getEffect();
  const int64_t a = std::llabs(int64_t{code});
  const bool framed = (a & 0x1000) != 0;
  int64_t e = 0;
  if (!framed) {
    const int32_t width = static_cast<int32_t>(a & 0xFFF);
    if (isFlatBorder(code)) {
      const int64_t sign = code > 0 ? 1 : code < 0 ? -1 : 0;
      e = std::max<int64_t>(sign * width, 1) - 1;
    } else {
      e = getEffectMargin(width);
    }
  }

  // The nearest multiple of 90 degrees; text more than 15 degrees away from
  // it is oblique and takes one margin all round.
  const double angle = getFontAngle();
  const int64_t k = (int64_t{clampToInt32(angle)} + 45) / 90;
  if (std::fabs(static_cast<double>(k * 90) - angle) > 15) return clampToInt32(getObliqueMargin() + e);

  // Upright or turned by quarter turns: the side turns with the text.
  const int64_t q = (k + side) % 4;
  const int64_t fs = clampToInt32(getFontSize());
  const int64_t fw = clampToInt32(getFontWidth());
  int64_t m;
  if (!framed) {
    m = q == 0 ? fs / 12 + 1 + e : q == 2 ? fs / 12 + e : (fw + 2) / 4 + e;
  } else {
    m = q == 0 ? (fs + 4) / 6 + 2 : q == 2 ? (fs + 4) / 6 + 1 : q == 1 ? (fw + 1) / 2 + 2 : (fw + 1) / 2 + 3;
  }
  return clampToInt32(m);
}

}  // namespace zd
