// Canvas operations whose real definitions come with later work. Glyph
// painting arrives with the text engine; until then a replayed Text record
// draws nothing, so that the library links meanwhile. The file goes when it
// is empty.
#include "raster/draw_bmp_impl.h"

namespace zd {

void DrawBMPImpl::text(GlyphContainer*, int32_t, int32_t, int32_t, int32_t, uint32_t) {}

}  // namespace zd
