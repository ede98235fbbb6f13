// LibTTFSizedFontFace: one FreeType face (LibTTFFontFile) at one pair of
// point sizes and one synthetic style. It converts the sizes to pixels at 96
// dpi, falls back to the nearest bitmap strike, synthesises the bold and
// italic the font lacks, renders glyphs in grey or subpixel form and keeps
// every glyph it rendered.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "text/font_face.h"
#include "text/font_file.h"

namespace zd {

class LibTTFSizedFontFace final : public FontFace {
 public:
  LibTTFSizedFontFace(LibTTFFontFile* file, int32_t style, double size, double width);
  ~LibTTFSizedFontFace() override;

  FontFace* createScaledFace(double scale) override;
  FontGlyph* renderGlyph(int32_t character, int32_t textAACode) override;
  FontGlyph* fallbackGlyph(int32_t character, int32_t textAACode) override;
  void addRef() override { ++refCount; }
  void release() override { --refCount; }  // the font file owns the face
  void addRefs(int32_t count) override { refCount += count; }
  void releaseRefs(int32_t count) override { refCount -= count; }
  bool isItalic() override;
  bool isBold() override;
  bool isSyntheticItalic() override { return (style & kStyleItalic) != 0; }
  bool isSyntheticBold() override { return (style & kStyleBold) != 0; }
  int32_t getPixelSize() override;
  const char* getFamilyName() override;
  const char* getPostScriptName() override;
  const char* getFileName() override;
  int32_t getFaceIndex() override;

  // Rows [firstRow, endRow) of a glyph measured without its bitmap,
  // rendered anew; false when they cannot be made. textMutex is held.
  [[nodiscard]] bool renderDeferredRows(const FontGlyph& glyph, uint32_t glyphIndex,
                                        int32_t textAACode, int32_t firstRow, int32_t endRow,
                                        std::vector<uint8_t>& out);

  LibTTFFontFile* fontFile;               // not owned
  FallbackFontFace* fallback = nullptr;   // not owned; the driver's cache holds it
  double width;                           // points
  double size;                            // points, the font height
  int32_t style;                          // synthetic bold 2, synthetic italic 4
  int32_t refCount = 0;
  // Rendered glyphs by (character, anti-alias mode, hinting mode).
  std::map<uint64_t, std::unique_ptr<FontGlyph>> glyphs;
  // The glyph last found for each low-bits slot of the character, in front
  // of the map: text asks for the same few characters over and over. Glyphs
  // stay in the map for the face's life, so the pointers stay good.
  struct RecentGlyph {
    uint64_t key = 0;
    FontGlyph* glyph = nullptr;
  };
  std::array<RecentGlyph, 128> recentGlyphs;

 private:
  // Loads the glyph into the font's slot at this face's sizes, slanting the
  // outline when italic is synthesised that way (italicDone); false when
  // FreeType cannot load it or its bitmap would be too large.
  [[nodiscard]] bool loadGlyph(FT_UInt glyphIndex, int32_t textAACode, bool& italicDone);
  // The loaded glyph's bitmap placement, and with pixels its finished
  // bitmap; without pixels only FreeType's preset box is used, and false
  // means the glyph must be rendered to be measured.
  [[nodiscard]] bool renderLoaded(int32_t textAACode, bool italicDone, FontGlyph& glyph,
                                  std::vector<uint8_t>* pixels);
};

// The sized face of a font file for (style, size, width), made once and
// kept by the file; one more reference for the caller. Only the style bits
// the font lacks are kept.
[[nodiscard]] LibTTFSizedFontFace* createSizedFace(LibTTFFontFile* file, int32_t style,
                                                   double size, double width);

// Sets FreeType's pixel sizes for a pair of point sizes, skipping the call
// when the file already has them; a font without scalable sizes takes its
// nearest bitmap strike.
void setPixelSizes(LibTTFFontFile* file, double width, double size);

// The sized-face key: (int64)(size * 20) | style << 48 |
// ((int64)(width * 20) & 0xFFFF) << 24.
[[nodiscard]] int64_t sizedFaceKey(double size, double width, int32_t style);

// A point size scaled so that a pixel size within a tenth of a whole pixel
// snaps to it: charts scaled by simple factors hit the same integer sizes.
[[nodiscard]] double scaledPointSize(double points, double scale);

// Columns the synthetic italic slant (0.25) moves a bitmap row y pixels
// above the baseline, rounded to whole columns; k = 64 * bytes per pixel.
[[nodiscard]] int64_t syntheticItalicShift(int64_t y, int64_t k);

// Glyph bitmaps larger than this give no glyph.
inline constexpr int64_t kMaxGlyphBytes = int64_t{1} << 26;

// FreeType's bitmap as 8-bit coverage, rows top to bottom, `columns` bytes
// each (subpixels for LCD bitmaps). Monochrome, 2-, 4- and 8-bit grey, LCD
// and BGRA (its alpha) convert; any other form, a pitch too short for the
// width or a bitmap above kMaxGlyphBytes gives false.
[[nodiscard]] bool coverageFromBitmap(const FT_Bitmap& bitmap, std::vector<uint8_t>& out,
                                      int32_t& columns);

// A face for a ';' list of font names that opens the fonts lazily, in order,
// and renders each character with the first that has it; one reference for
// the caller (the face is freed by its last release), or null when no name
// of the list opens.
[[nodiscard]] FontFace* createMultiFontFace(LibTTFFontDriver* driver, const char* names,
                                            int32_t faceIndex, double size, double width);

}  // namespace zd
