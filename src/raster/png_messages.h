// libpng's reading and writing structures, made with this library's message
// handlers. libpng's own handlers print to stderr (a warning for an image
// side over its 1,000,000-pixel default limit, for one); a library serving
// untrusted files prints nothing: an error only long-jumps back to the
// guarded step that armed png_jmpbuf, and the step then answers false; a
// warning is dropped.
#pragma once

#include <png.h>

namespace zd::detail {

inline void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
inline void pngWarning(png_structp, png_const_charp) {}

[[nodiscard]] inline png_structp createPngRead() {
  return png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
}

[[nodiscard]] inline png_structp createPngWrite() {
  return png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
}

}  // namespace zd::detail
