// Per-character fallback through the operating system's font service.
#include "text/fallback_font_face.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/int_clamp.h"
#include "text/sized_font_face.h"

namespace zd {

namespace {

// Tenths of a point for the cache key, clamped so that the conversion holds.
int32_t tenths(double points) {
  return clampToInt32(points * 10);
}

// PostScript names longer than this are not looked up.
constexpr size_t kMaxPostScriptName = 2000;

}  // namespace

std::string fallbackCacheKey(const char* family, double size, double width, int32_t style) {
  char numbers[48];
  std::snprintf(numbers, sizeof numbers, "_%d_%d_%d", static_cast<int>(tenths(size)),
                static_cast<int>(tenths(width)), static_cast<int>(style));
  return std::string(family ? family : "") + numbers;
}

OSFallbackFontFace::OSFallbackFontFace(LibTTFFontDriver* drv, OSFont* base, double sizePoints,
                                       double widthPoints, int32_t fallbackStyle)
    : driver(drv), baseFont(base), size(sizePoints), width(widthPoints), style(fallbackStyle) {}

OSFallbackFontFace::~OSFallbackFontFace() {
  for (FontFace* face : faces) face->release();
  if (baseFont) releaseOSFont(baseFont);
}

FontGlyph* OSFallbackFontFace::renderGlyph(int32_t character, int32_t textAACode) {
  for (FontFace* face : faces) {
    if (FontGlyph* glyph = face->renderGlyph(character, textAACode)) return glyph;
  }
  if (!driver || !baseFont) return nullptr;
  OSFont* found = osFontForCharacter(baseFont, static_cast<uint32_t>(character));
  if (!found) return nullptr;
  const std::string postScriptName = osFontPostScriptName(found);
  releaseOSFont(found);
  if (postScriptName.empty() || postScriptName.size() > kMaxPostScriptName) return nullptr;
  FontFace* face = driver->openFace(postScriptName.c_str(), 0, 0, size, width);
  if (!face) return nullptr;
  if (std::find(faces.begin(), faces.end(), face) != faces.end()) {
    // Asked before: that font lacks the character after all.
    face->release();
    return nullptr;
  }
  // The list holds the reference from here on, also without room for it.
  try {
    faces.push_back(face);
  } catch (...) {
    face->release();
    throw;
  }
  return face->renderGlyph(character, textAACode);
}

FontGlyph* LibTTFSizedFontFace::fallbackGlyph(int32_t character, int32_t textAACode) {
  if (!fallback && fontFile && fontFile->driver) {
    const int32_t fallbackStyle = (isBold() ? kStyleBold : 0) + (isItalic() ? kStyleItalic : 0);
    const char* family = getFamilyName();
    auto& cache = fontFile->driver->fallbackCache;
    const std::string key = fallbackCacheKey(family, size, width, fallbackStyle);
    auto entry = cache.find(key);
    if (entry == cache.end()) {
      std::unique_ptr<FallbackFontFace> made;
      if (*family) {
        if (OSFont* base = createOSFont(family, fallbackStyle)) {
          // The face takes the font over once it is made.
          try {
            made = std::make_unique<OSFallbackFontFace>(fontFile->driver, base, size, width,
                                                        fallbackStyle);
          } catch (...) {
            releaseOSFont(base);
            throw;
          }
        }
      }
      entry = cache.emplace(key, std::move(made)).first;
    }
    fallback = entry->second.get();
  }
  if (fallback) {
    if (FontGlyph* glyph = fallback->renderGlyph(character, textAACode)) return glyph;
  }
  return renderGlyph(0, textAACode);
}

}  // namespace zd
