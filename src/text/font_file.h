// The FreeType font driver's data: the driver with its four caches and one
// opened font face (LibTTFFontFile). Everything here lives until the driver
// is destroyed, so faces and glyphs handed out stay valid; only failure
// records are dropped, once they are 10 seconds old.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "text/font_driver.h"

namespace zd {

class FontGlyph;
class LibTTFFontDriver;
class LibTTFSizedFontFace;

// Glyph bitmaps above this many bytes (glyphs of about 190 points) are not
// kept: such a glyph holds its metrics, and only when a painter draws it
// inside its clip is it rendered, for the rows the painter shows. A huge
// title would otherwise hold size^2 bytes per distinct character, most of
// them never on the surface. (The rows are cut from a whole rendering:
// FreeType's grey rasteriser, given the outline moved by whole pixels, can
// differ by one in a few coverage bytes, and the images must not change.)
inline constexpr int64_t kDeferredGlyphBytes = int64_t{1} << 16;

// FreeType says it ran out of memory with an error code: the text call then
// fails as an allocation would (std::bad_alloc), so that the failure is not
// taken for a font without the face or glyph and remembered.
inline FT_Error checkMemory(FT_Error error) {
  if (error == FT_Err_Out_Of_Memory) throw std::bad_alloc();
  return error;
}

// Style bits of faces and lookups.
inline constexpr int32_t kStyleBold = 2;
inline constexpr int32_t kStyleItalic = 4;

// A face found for one character when the face asked has none (one per
// family, size and style, kept by the driver).
class FallbackFontFace {
 public:
  virtual ~FallbackFontFace() = default;
  // One reference, or null.
  [[nodiscard]] virtual FontGlyph* renderGlyph(int32_t character, int32_t textAACode) = 0;

 protected:
  FallbackFontFace() = default;
  FallbackFontFace(const FallbackFontFace&) = delete;
  FallbackFontFace& operator=(const FallbackFontFace&) = delete;
};

// Cache key {name, index}: names compare without regard to ASCII case, then
// the ints, smaller first.
struct FontKey {
  std::string name;
  int32_t index = 0;
};
struct FontKeyLess {
  bool operator()(const FontKey& a, const FontKey& b) const;
};

// What an operating-system lookup of {name, style} resolved to.
struct FontAlias {
  std::string fileName;
  int32_t faceIndex = 0;
};

// Bytes of an sfnt rebuilt from operating-system tables; registered as a
// named resource without copying, so they live as long as the driver.
struct OSFontBytes {
  int32_t length = 0;
  std::unique_ptr<uint8_t[]> bytes;
};

inline constexpr int32_t kPixelSizeUnset = static_cast<int32_t>(0x80000001u);

// One opened face, owned by the driver's faceCache. A failure record has an
// empty name, no face and the wall-clock time of the failed lookup.
struct LibTTFFontFile {
  std::string name;          // file path or "@/" resource name
  int32_t faceIndex = 0;     // FreeType's index of the face in its file
  LibTTFFontDriver* driver = nullptr;
  FT_Face face = nullptr;    // owned; null in a failure record
  int32_t osStyleOrTime = 0; // OS style bits, or the failure time in seconds
  // Sized faces by size key (owned; never freed before the file).
  std::map<int64_t, std::unique_ptr<LibTTFSizedFontFace>> sizedFaces;
  // Pixel sizes last set on face, compared before every change.
  int32_t pixelWidth = kPixelSizeUnset;
  int32_t pixelHeight = kPixelSizeUnset;
  // FreeType ran out of memory while it sized the face or loaded or
  // rendered a glyph of it, which can leave the face half made: it is
  // opened again before its next use.
  bool faceSpoilt = false;

  LibTTFFontFile() = default;
  ~LibTTFFontFile();  // the sized faces and their glyphs, then FT_Done_Face
  LibTTFFontFile(const LibTTFFontFile&) = delete;
  LibTTFFontFile& operator=(const LibTTFFontFile&) = delete;
};

class LibTTFFontDriver final : public FontDriver {
 public:
  // Starts FreeType (its LCD filter off) and fixes the directory list; a
  // null or empty search path means none is set.
  LibTTFFontDriver(const char* libraryDirectory, const char* fontSearchPath);
  ~LibTTFFontDriver() override;

  FontFace* getFont(const char* name, int32_t faceIndex, double size, double width) override;
  FontFace* openFace(const char* name, int32_t faceIndex, int32_t style, double size,
                     double width) override;
  bool testFont(const char* name, int32_t faceIndex, char* buffer, int32_t bufferLength,
                double size, double width) override;

  FT_Library library = nullptr;
  // Font directories in search order; each non-empty entry ends in '/' or
  // '\'; an empty entry resolves against the working directory.
  std::vector<std::string> directories;
  // Rebuilt sfnt files by resource name ("@/_OSFont_n").
  std::map<std::string, OSFontBytes> osFontData;
  // Fallback faces by "family_size_width_style"; an entry may hold null.
  std::map<std::string, std::unique_ptr<FallbackFontFace>> fallbackCache;
  std::map<FontKey, std::unique_ptr<LibTTFFontFile>, FontKeyLess> faceCache;
  std::map<FontKey, FontAlias, FontKeyLess> aliasCache;
  // The last name getFont resolved to a face of its own (not the default
  // one it falls back to), with the size asked: charts lay out label after
  // label in one style, and the same words resolve to the same face for as
  // long as the driver lives (opened files and their sized faces are never
  // dropped before it).
  struct LastFont {
    std::string name;
    int32_t faceIndex = 0;
    double size = 0;
    double width = 0;
    FontFace* face = nullptr;  // no reference of its own
  } lastFont;
  // Glyphs whose bitmap would take more bytes than this keep only their
  // metrics and render the rows a painter shows when it draws them
  // (kDeferredGlyphBytes; a test sets it to compare both ways).
  int64_t deferredGlyphBytes = kDeferredGlyphBytes;
};

// The directory list for a search path (split at ';', at ':' only where no
// ';' follows, "%PATH%" once for the default list), the default list being
// the entries of fontPathVariable (the "FONTPATH" environment variable), an
// empty entry, the system font folders when fontPathVariable gave none
// ("/usr/share/fonts/", "/usr/local/share/fonts/", and $HOME's
// ".local/share/fonts/" when HOME is set and not empty), and the library
// directory. Null texts count as empty.
[[nodiscard]] std::vector<std::string> buildFontDirectories(const char* searchPath,
                                                            const char* libraryDirectory,
                                                            const char* fontPathVariable);

}  // namespace zd
