// BMP output: the canvas as an uncompressed Windows bitmap, in one of three
// forms chosen from the canvas settings and the "alpha" output option: 8-bit
// with a colour table (at most 256 colours, quantized when asked), 24-bit,
// or 32-bit with an alpha channel (straight or premultiplied) behind a
// 56-byte info header that carries the channel masks.
#pragma once

#include <cstdint>
#include <optional>

#include "raster/quantizer.h"

namespace qor {
class ostream;
}

namespace zd {

// Writes the pixels as one BMP, rows bottom-up. alphaOption is the number of
// the "alpha" output option (1 when given without a value), empty when the
// option is absent. False only when the stream failed or the file size does
// not fit the format's 32-bit fields; nothing is written in that last case.
[[nodiscard]] bool encodeBmpImage(qor::ostream& out, PixelView image,
                                  const RasterOutputSettings& settings,
                                  std::optional<double> alphaOption);

}  // namespace zd
