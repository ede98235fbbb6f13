// LibTTFFontDriver: the FreeType font driver, its directory list and the
// ownership of everything it opened.
#include "text/font_driver.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_LCD_FILTER_H
#include FT_MODULE_H

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/resources.h"
#include "core/stream.h"
#include "text/font_file.h"
#include "text/font_lookup.h"
#include "text/sized_font_face.h"

namespace zd {
namespace {

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

int compareNoCase(const std::string& a, const std::string& b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(asciiLower(a[i]));
    const auto cb = static_cast<unsigned char>(asciiLower(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

const char* skipBlanks(const char* s) {
  while (isBlank(*s)) ++s;
  return s;
}

// Appends the entries of a list: ';' separates while the rest holds one,
// ':' only after the last ';'. Empty entries are skipped; each entry ends in
// '/' or '\'.
void addDirectoryList(std::vector<std::string>& out, const std::string& text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(';', pos);
    if (end == std::string::npos) {
      end = text.find(':', pos);
      if (end == std::string::npos) end = text.size();
    }
    if (end > pos) {
      std::string entry = text.substr(pos, end - pos);
      const char last = entry.back();
      if (last != '/' && last != '\\') entry += '/';
      out.push_back(std::move(entry));
    }
    pos = end + 1;
  }
}

void addDefaultDirectories(std::vector<std::string>& out, const std::string& fontPath,
                           const std::string& libraryDirectory) {
  const size_t before = out.size();
  addDirectoryList(out, fontPath);
  const bool fontPathGaveNone = out.size() == before;
  out.emplace_back();
  if (fontPathGaveNone) {
    out.emplace_back("/usr/share/fonts/");
    out.emplace_back("/usr/local/share/fonts/");
    const char* home = std::getenv("HOME");
    if (home && *home) {
      std::string dir = home;
      if (dir.back() != '/') dir += '/';
      out.push_back(dir + ".local/share/fonts/");
    }
  }
  addDirectoryList(out, libraryDirectory);
}

}  // namespace

bool FontKeyLess::operator()(const FontKey& a, const FontKey& b) const {
  const int c = compareNoCase(a.name, b.name);
  if (c != 0) return c < 0;
  return a.index < b.index;
}

std::vector<std::string> buildFontDirectories(const char* searchPath, const char* libraryDirectory,
                                              const char* fontPathVariable) {
  const std::string path = searchPath ? searchPath : "";
  const std::string library = libraryDirectory ? libraryDirectory : "";
  const std::string fontPath = fontPathVariable ? fontPathVariable : "";
  std::vector<std::string> out;
  if (path.empty()) {
    addDefaultDirectories(out, fontPath, library);
    return out;
  }
  const size_t marker = path.find("%PATH%");
  if (marker == std::string::npos) {
    addDirectoryList(out, path);
    return out;
  }
  addDirectoryList(out, path.substr(0, marker));
  addDefaultDirectories(out, fontPath, library);
  size_t after = marker + 6;
  if (after < path.size() && (path[after] == ':' || path[after] == ';')) ++after;
  addDirectoryList(out, path.substr(after));
  return out;
}

LibTTFFontFile::~LibTTFFontFile() {
  // The sized faces and their glyphs go before the face they were made from.
  sizedFaces.clear();
  if (face) FT_Done_Face(face);
}

LibTTFFontDriver::LibTTFFontDriver(const char* libraryDirectory, const char* fontSearchPath)
    : directories(buildFontDirectories(fontSearchPath, libraryDirectory, std::getenv("FONTPATH"))) {
  // FreeType adds its font and rendering modules one by one and goes on
  // without those it had no memory for: a driver missing one would read no
  // font of that kind for the rest of the process, so it is refused whole
  // and the next text tries again.
  const FT_Error error = FT_Init_FreeType(&library);
  if (error != 0) {
    library = nullptr;
    if (error == FT_Err_Out_Of_Memory) throw std::bad_alloc();
    return;
  }
  for (const char* module : {"truetype", "cff", "sfnt", "smooth", "raster1", "psnames"}) {
    if (!FT_Get_Module(library, module)) {
      FT_Done_FreeType(library);
      library = nullptr;
      throw std::bad_alloc();
    }
  }
  // Subpixel bitmaps are filtered by the library itself.
  FT_Library_SetLcdFilter(library, FT_LCD_FILTER_NONE);
}

LibTTFFontDriver::~LibTTFFontDriver() {
  fallbackCache.clear();
  faceCache.clear();
  if (library) FT_Done_FreeType(library);
  library = nullptr;
  aliasCache.clear();
  // The rebuilt fonts are registered without a copy: their entries go with
  // the bytes, so that no later resource lookup reads freed memory.
  for (const auto& [name, bytes] : osFontData) {
    if (const char* resource = resourceName(name.c_str())) setResource(resource, ByteBlock());
  }
  osFontData.clear();
}

FontFace* LibTTFFontDriver::getFont(const char* name, int32_t faceIndex, double size,
                                    double width) {
  // The name last resolved answers first. It is neither empty nor a list
  // (lists are not kept), so a name that reads the same is neither. Sizes
  // compare as values: the memo holds no NaN, which would never match
  // anyway.
  if (name && lastFont.face && lastFont.faceIndex == faceIndex && lastFont.size == size &&
      lastFont.width == width && std::strcmp(lastFont.name.c_str(), skipBlanks(name)) == 0) {
    lastFont.face->addRef();
    return lastFont.face;
  }
  if (name && std::strchr(name, ';')) {
    return createMultiFontFace(this, name, faceIndex, size, width);
  }
  if (name) {
    const char* rest = skipBlanks(name);
    if (*rest) {
      if (FontFace* face = resolveFontFileName(this, rest, faceIndex, nullptr, size, width)) {
        lastFont = {rest, faceIndex, size, width, face};
        return face;
      }
    }
  }
  return resolveFontFileName(this, "arial.ttf", 0, nullptr, size, width);
}

FontFace* LibTTFFontDriver::openFace(const char* name, int32_t faceIndex, int32_t style,
                                     double size, double width) {
  if (!name) return nullptr;
  LibTTFFontFile* file = openFontByName(this, name, faceIndex, style, nullptr);
  if (!file) return nullptr;
  return createSizedFace(file, style, size, width);
}

bool LibTTFFontDriver::testFont(const char* name, int32_t faceIndex, char* buffer,
                                int32_t bufferLength, double size, double width) {
  if (bufferLength < 1 || !buffer) return false;
  const char* rest = name ? skipBlanks(name) : "";
  if (!*rest) {
    rest = "arial.ttf";
    faceIndex = 0;
  }
  qor::ostrstream report;
  // A negative face index, given or after a '|' in the name, names no face:
  // the lookup refuses it (and says so in the report), and the test fails.
  const bool refused = parseFontName(rest, faceIndex).faceIndex < 0;
  FontFace* none = resolveFontFileName(this, rest, faceIndex, &report, size, width);
  (void)none;  // a lookup with diagnostics opens no sized face
  const ByteBlock text = report.bytes();
  const int32_t n = text.len < bufferLength - 1 ? text.len : bufferLength - 1;
  if (n > 0) std::memcpy(buffer, text.data, static_cast<size_t>(n));
  buffer[n < 0 ? 0 : n] = 0;
  return !refused;
}

}  // namespace zd
