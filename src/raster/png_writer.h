// PNG output through libpng. The canvas writes itself with encodePngImage,
// which picks a palette or a true-colour image from the canvas settings; any
// ARGB buffer can be written as plain RGBA with encodePngRgba (the SVG device
// embeds rasters this way).
//
// libpng produces all of the file structure; this writer decides the image
// type, bit depth, palette, transparency chunk, filter, zlib level and
// interlacing, prepares the rows and routes libpng's output into the stream.
#pragma once

#include <cstdint>

#include "raster/quantizer.h"

namespace qor {
class ostream;
}

namespace zd {

// Whether the writers add an alpha channel: asked for by the transparent
// colour 0xFFFFFFFF, or implied by a background that is not fully opaque.
[[nodiscard]] constexpr bool alphaWanted(const RasterOutputSettings& settings) {
  return settings.transparentColor == kAlphaChannel || settings.bgTransparent;
}

// Writes the pixels as one PNG. level is a zlib level 0 to 9 or -1 for
// libpng's default; palette modes 128 to 137 carry their own level. False
// when libpng fails or the stream failed (the bytes written stay in it).
[[nodiscard]] bool encodePngImage(qor::ostream& out, PixelView image,
                                  const RasterOutputSettings& settings, int32_t level);

// Writes width x height ARGB pixels (rows top to bottom) as an 8-bit RGBA
// PNG, not interlaced, with libpng's default filtering and level. The caller
// keeps the pixels. False as for encodePngImage.
[[nodiscard]] bool encodePngRgba(qor::ostream& out, const uint32_t* pixels, int32_t width,
                                 int32_t height);

}  // namespace zd
