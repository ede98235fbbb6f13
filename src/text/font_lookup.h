// Font lookup by name: turns a font name as a text style gives it (a file
// name, a family with trailing style words, a path with a "|n" face index, an
// "@/" resource name, a family known to the operating system's font service)
// into an opened face of the driver's faceCache. Given a diagnostics stream
// the same code reports every file it tried instead, and leaves the caches as
// they were. Everything here runs with textMutex held.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>

#include "core/stream.h"
#include "text/font_file.h"

namespace zd {

class FontFace;
struct OSFont;

// A font name taken apart: trailing "bold" / "italic" words (style bits 2
// and 4; the first word is never one), a face index after the last '|'
// (base prefixes as in C), the name cut to 1023 characters, and with face
// index 0 the Windows file names of Arial, Times New Roman and Courier New
// turned into their family and style.
struct ParsedFontName {
  std::string name;
  int32_t faceIndex = 0;
  int32_t style = 0;
};
[[nodiscard]] ParsedFontName parseFontName(const char* name, int32_t faceIndex);

// Parses trailing "bold"/"italic" words and a "|n" face index, maps the
// common Windows file names (arial.ttf ...) to families, and looks the name
// up. Without diagnostics: the sized face for the parsed style (one
// reference) or null; with diagnostics always null, no sized face opened.
[[nodiscard]] FontFace* resolveFontFileName(LibTTFFontDriver* driver, const char* name,
                                            int32_t faceIndex, qor::ostream* diagnostics,
                                            double size, double width);

// The face of exactly this name (no parsing): from the caches, opened
// directly ('/', '@' or '\' first), or searched in the directories and
// through the operating system, in the order the name's '.' decides. A
// negative face index finds nothing (the diagnostics say it was refused).
// The file stays the driver's.
[[nodiscard]] LibTTFFontFile* openFontByName(LibTTFFontDriver* driver, const char* name,
                                             int32_t faceIndex, int32_t style,
                                             qor::ostream* diagnostics);

// Opens one face of a file or of an "@/" resource (whose bytes the face then
// owns). Only regular files are opened: anything else (a FIFO, a device, a
// directory) counts as a file that cannot be opened.
[[nodiscard]] FT_Face openFontFile(LibTTFFontDriver* driver, const char* path, int32_t faceIndex,
                                   qor::ostream* diagnostics);

// Tries directory + name, then the subdirectories (as the listing types them,
// links not followed) down to depth levels. foundPath receives the last path
// tried.
[[nodiscard]] FT_Face scanFontDirectory(LibTTFFontDriver* driver, const std::string& directory,
                                        const char* name, int32_t faceIndex, int32_t depth,
                                        std::string& foundPath, qor::ostream* diagnostics);

// Rebuilds an sfnt from the tables the service gives for the font, or reuses
// a rebuilt one with the same length and 'name' table; the bytes stay in the
// driver's osFontData and are registered as the resource "@/_OSFont_n". On
// success *resourcePath receives that name and the opened face is returned.
[[nodiscard]] FT_Face rebuildOSFont(LibTTFFontDriver* driver, const OSFont* font,
                                    std::string* resourcePath);

// The clock of the failure records, in seconds. Tests replace it to age a
// failure without sleeping; null restores the wall clock.
using FontLookupClock = int64_t (*)();
void setFontLookupClock(FontLookupClock clock);

// The failure records' lifetime in seconds.
inline constexpr int64_t kFontFailureSeconds = 10;

}  // namespace zd
