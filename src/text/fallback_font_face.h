// OSFallbackFontFace: the per-character fallback of one family, size and
// style, built over the operating system's font service. It asks the service
// for a font able to show a character, opens that font through the driver by
// its PostScript name and remembers every font it opened, so the service is
// asked again only for characters none of them has.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/font_face.h"
#include "text/font_file.h"
#include "text/os_font_service.h"

namespace zd {

class OSFallbackFontFace final : public FallbackFontFace {
 public:
  // Takes ownership of baseFont (released at destruction).
  OSFallbackFontFace(LibTTFFontDriver* driver, OSFont* baseFont, double size, double width,
                     int32_t style);
  ~OSFallbackFontFace() override;

  FontGlyph* renderGlyph(int32_t character, int32_t textAACode) override;

  LibTTFFontDriver* driver;  // not owned
  OSFont* baseFont;          // owned
  double size;               // points
  double width;              // points
  int32_t style;             // 2 bold, 4 italic
  // Fonts opened so far, in order, one reference each.
  std::vector<FontFace*> faces;
};

// The fallbackCache key: family + "_size*10_width*10_style".
[[nodiscard]] std::string fallbackCacheKey(const char* family, double size, double width,
                                           int32_t style);

}  // namespace zd
