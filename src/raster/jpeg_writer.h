// JPEG output through libjpeg: the canvas as a three-component RGB image
// with libjpeg's defaults, the quality when one is given, and progressive
// scans when the canvas interlace setting is on. The transparency byte is
// dropped, so a fully transparent pixel comes out black.
#pragma once

#include <cstdint>

#include "raster/quantizer.h"

namespace qor {
class ostream;
}

namespace zd {

// Writes the pixels as one JPEG. quality 0 to 100 as libjpeg takes it
// (baseline tables forced); a negative quality keeps libjpeg's default.
// False when libjpeg reports an error (the bytes handed over stay in the
// stream) or the stream failed.
[[nodiscard]] bool encodeJpegImage(qor::ostream& out, PixelView view, int32_t quality,
                                   bool progressive);

}  // namespace zd
