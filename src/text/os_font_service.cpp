// The operating system's font service over fontconfig. One configuration
// serves the process; it is made at the first query from the environment
// (FONTCONFIG_FILE included) and kept until exit.
//
// fontconfig always answers a match, its best guess when the family is
// unknown; the lookup wants "this family or nothing", so a match counts only
// when one of its families or its PostScript name is the requested name, or
// when the request is a family whose metric-compatible stand-in it is.
#include "text/os_font_service.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "text/font_file.h"

namespace zd {

struct OSFont {
  FcPattern* pattern = nullptr;  // owned: a match prepared for the request
};

namespace {

FcConfig* serviceConfig = nullptr;
bool serviceFailed = false;
// The union of the coverage of every font the configuration offers, made at
// the first fallback question and kept with the configuration.
FcCharSet* serviceCoverage = nullptr;
uint64_t queryCount = 0;

FcConfig* config() {
  if (!serviceConfig && !serviceFailed) {
    serviceConfig = FcInitLoadConfigAndFonts();
    serviceFailed = serviceConfig == nullptr;
  }
  return serviceConfig;
}

bool equalNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char ca = *a, cb = *b;
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca + 32);
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<char>(cb + 32);
    if (ca != cb) return false;
    if (!ca) return true;
  }
}

struct Alias {
  const char* request;
  const char* family;
};
constexpr Alias kMetricAliases[] = {{"Arial", "Liberation Sans"},
                                    {"Times New Roman", "Liberation Serif"},
                                    {"Courier New", "Liberation Mono"}};

bool hasName(FcPattern* p, const char* name) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (equalNoCase(reinterpret_cast<const char*>(value), name)) return true;
  }
  if (FcPatternGetString(p, FC_POSTSCRIPT_NAME, 0, &value) == FcResultMatch &&
      equalNoCase(reinterpret_cast<const char*>(value), name)) {
    return true;
  }
  return false;
}

int32_t styleOf(const FcPattern* p) {
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(p, FC_SLANT, 0, &slant);
  return (weight >= FC_WEIGHT_BOLD ? kStyleBold : 0) |
         (slant != FC_SLANT_ROMAN ? kStyleItalic : 0);
}

// The prepared match for a family with the traits asked (-1: none asked),
// or null.
FcPattern* matchFamily(FcConfig* cfg, const char* family, int32_t traits) {
  FcPattern* request = FcPatternCreate();
  if (!request) return nullptr;
  FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (traits >= 0) {
    FcPatternAddInteger(request, FC_WEIGHT,
                        (traits & kStyleBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(request, FC_SLANT,
                        (traits & kStyleItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  }
  FcConfigSubstitute(cfg, request, FcMatchPattern);
  FcDefaultSubstitute(request);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(cfg, request, &result);
  FcPatternDestroy(request);
  return match;
}

// A match for the name or its stand-in, with exactly the traits when they
// are given.
FcPattern* findFont(FcConfig* cfg, const char* name, int32_t traits) {
  const char* candidates[2] = {name, nullptr};
  for (const Alias& alias : kMetricAliases) {
    if (equalNoCase(name, alias.request)) candidates[1] = alias.family;
  }
  for (const char* candidate : candidates) {
    if (!candidate) continue;
    FcPattern* match = matchFamily(cfg, candidate, traits);
    if (!match) continue;
    if (hasName(match, candidate) && (traits < 0 || styleOf(match) == traits)) return match;
    FcPatternDestroy(match);
  }
  return nullptr;
}

// The font listed under exactly this PostScript name: one font, so its
// traits are whatever it has.
FcPattern* findPostScriptName(FcConfig* cfg, const char* name) {
  FcPattern* request = FcPatternCreate();
  if (!request) return nullptr;
  FcPatternAddString(request, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(name));
  FcFontSet* listed = FcFontList(cfg, request, nullptr);
  FcPattern* found = nullptr;
  if (listed) {
    for (int i = 0; i < listed->nfont && !found; ++i) {
      FcChar8* value = nullptr;
      if (FcPatternGetString(listed->fonts[i], FC_POSTSCRIPT_NAME, 0, &value) == FcResultMatch &&
          equalNoCase(reinterpret_cast<const char*>(value), name)) {
        found = FcFontRenderPrepare(cfg, request, listed->fonts[i]);
      }
    }
    FcFontSetDestroy(listed);
  }
  FcPatternDestroy(request);
  return found;
}

bool readAt(int fd, uint64_t offset, void* out, size_t n, uint64_t fileSize) {
  if (offset > fileSize || n > fileSize - offset) return false;
  auto* p = static_cast<uint8_t*>(out);
  while (n > 0) {
    const ssize_t got = pread(fd, p, n, static_cast<off_t>(offset));
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
    offset += static_cast<uint64_t>(got);
  }
  return true;
}

uint32_t be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

// One table of face `index` of an sfnt file or collection.
bool readTable(int fd, uint64_t fileSize, int32_t index, uint32_t tag,
               std::vector<uint8_t>& table) {
  uint8_t header[12];
  if (!readAt(fd, 0, header, sizeof header, fileSize)) return false;
  uint64_t offsetTable = 0;
  if (be32(header) == 0x74746366u) {  // 'ttcf'
    const uint32_t faces = be32(header + 8);
    if (index < 0 || static_cast<uint32_t>(index) >= faces) return false;
    uint8_t entry[4];
    if (!readAt(fd, 12 + 4 * static_cast<uint64_t>(index), entry, 4, fileSize)) return false;
    offsetTable = be32(entry);
    if (!readAt(fd, offsetTable, header, sizeof header, fileSize)) return false;
  } else if (index != 0) {
    return false;
  }
  const uint32_t numTables = static_cast<uint32_t>(header[4]) << 8 | header[5];
  for (uint32_t i = 0; i < numTables; ++i) {
    uint8_t record[16];
    if (!readAt(fd, offsetTable + 12 + 16 * static_cast<uint64_t>(i), record, 16, fileSize)) {
      return false;
    }
    if (be32(record) != tag) continue;
    const uint64_t offset = be32(record + 8);
    const uint64_t length = be32(record + 12);
    if (length == 0 || offset > fileSize || length > fileSize - offset) return false;
    table.resize(static_cast<size_t>(length));
    if (!readAt(fd, offset, table.data(), table.size(), fileSize)) {
      table.clear();
      return false;
    }
    return true;
  }
  return false;
}

}  // namespace

OSFont* createOSFont(const char* familyName, int32_t style) {
  if (!familyName || !*familyName) return nullptr;
  // Names come from users' markup: fontconfig is given valid UTF-8 only.
  const size_t length = std::strlen(familyName);
  int characters = 0, charWidth = 0;
  if (length > INT32_MAX || !FcUtf8Len(reinterpret_cast<const FcChar8*>(familyName),
                                       static_cast<int>(length), &characters, &charWidth)) {
    return nullptr;
  }
  FcConfig* cfg = config();
  if (!cfg) return nullptr;
  const bool bold = (style & kStyleBold) != 0;
  const bool italic = (style & kStyleItalic) != 0;
  int32_t traitSets[3];
  int count = 0;
  if (bold && italic) {
    traitSets[count++] = kStyleBold | kStyleItalic;
    traitSets[count++] = kStyleBold;
    traitSets[count++] = kStyleItalic;
  } else if (bold) {
    traitSets[count++] = kStyleBold;
  } else if (italic) {
    traitSets[count++] = kStyleItalic;
  }
  FcPattern* match = nullptr;
  for (int i = 0; i < count && !match; ++i) match = findFont(cfg, familyName, traitSets[i]);
  // The plain font of the family: fontconfig has already weighed the traits
  // above, so a retry of them on this font would find nothing new.
  if (!match) match = findFont(cfg, familyName, -1);
  // The per-character fallback asks for fonts by PostScript name.
  if (!match) match = findPostScriptName(cfg, familyName);
  if (!match) return nullptr;
  auto* font = new OSFont;
  font->pattern = match;
  return font;
}

void releaseOSFont(OSFont* font) {
  if (!font) return;
  if (font->pattern) FcPatternDestroy(font->pattern);
  delete font;
}

std::string osFontFilePath(const OSFont* font, int32_t* faceIndex) {
  if (faceIndex) *faceIndex = 0;
  if (!font || !font->pattern) return {};
  FcChar8* file = nullptr;
  if (FcPatternGetString(font->pattern, FC_FILE, 0, &file) != FcResultMatch || !file) return {};
  int index = 0;
  FcPatternGetInteger(font->pattern, FC_INDEX, 0, &index);
  if (faceIndex) *faceIndex = index;
  return reinterpret_cast<const char*>(file);
}

bool readSfntTable(const char* path, int32_t faceIndex, uint32_t tag,
                   std::vector<uint8_t>& table) {
  table.clear();
  if (!path || faceIndex < 0) return false;
  // Non-blocking, so that opening a FIFO returns at once; fstat then refuses it.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool found = false;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    found = readTable(fd, static_cast<uint64_t>(info.st_size), faceIndex, tag, table);
  }
  close(fd);
  return found;
}

bool osFontTable(const OSFont* font, uint32_t tag, std::vector<uint8_t>& table) {
  table.clear();
  int32_t index = 0;
  const std::string path = osFontFilePath(font, &index);
  if (path.empty()) return false;
  // The low 16 bits are the face in a collection; the rest names an
  // instance of a variable font, whose tables are the face's.
  return readSfntTable(path.c_str(), index & 0xFFFF, tag, table);
}

int32_t osFontStyle(const OSFont* font) {
  if (!font || !font->pattern) return 0;
  return styleOf(font->pattern);
}

std::string osFontPostScriptName(const OSFont* font) {
  if (!font || !font->pattern) return {};
  FcChar8* name = nullptr;
  if (FcPatternGetString(font->pattern, FC_POSTSCRIPT_NAME, 0, &name) != FcResultMatch || !name) {
    return {};
  }
  return reinterpret_cast<const char*>(name);
}

bool osFontsCoverCharacter(uint32_t character) {
  FcConfig* cfg = config();
  if (!cfg) return false;
  if (!serviceCoverage) {
    serviceCoverage = FcCharSetCreate();
    if (!serviceCoverage) return true;  // unknown: the query decides
    // The font sets a sort ranks: the system's and the application's.
    for (FcSetName set : {FcSetSystem, FcSetApplication}) {
      FcFontSet* fonts = FcConfigGetFonts(cfg, set);
      for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcCharSet* coverage = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &coverage) == FcResultMatch)
          (void)FcCharSetMerge(serviceCoverage, coverage, nullptr);
      }
    }
  }
  return FcCharSetHasChar(serviceCoverage, character);
}

uint64_t osFontQueryCount() { return queryCount; }

OSFont* osFontForCharacter(const OSFont* base, uint32_t character) {
  FcConfig* cfg = config();
  if (!cfg) return nullptr;
  // Only fonts that cover the character can answer; when none does, the
  // sort below would find nothing.
  if (!osFontsCoverCharacter(character)) return nullptr;
  ++queryCount;
  FcPattern* request = FcPatternCreate();
  FcCharSet* wanted = FcCharSetCreate();
  OSFont* result = nullptr;
  if (request && wanted && FcCharSetAddChar(wanted, character)) {
    if (base && base->pattern) {
      FcChar8* family = nullptr;
      if (FcPatternGetString(base->pattern, FC_FAMILY, 0, &family) == FcResultMatch) {
        FcPatternAddString(request, FC_FAMILY, family);
      }
      const int32_t style = styleOf(base->pattern);
      FcPatternAddInteger(request, FC_WEIGHT,
                          (style & kStyleBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
      FcPatternAddInteger(request, FC_SLANT,
                          (style & kStyleItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    }
    FcPatternAddCharSet(request, FC_CHARSET, wanted);
    FcConfigSubstitute(cfg, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    FcResult status = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(cfg, request, FcFalse, nullptr, &status);
    if (sorted) {
      for (int i = 0; i < sorted->nfont && !result; ++i) {
        FcCharSet* coverage = nullptr;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &coverage) != FcResultMatch ||
            !FcCharSetHasChar(coverage, character)) {
          continue;
        }
        if (FcPattern* prepared = FcFontRenderPrepare(cfg, request, sorted->fonts[i])) {
          result = new OSFont;
          result->pattern = prepared;
        }
      }
      FcFontSetDestroy(sorted);
    }
  }
  if (wanted) FcCharSetDestroy(wanted);
  if (request) FcPatternDestroy(request);
  return result;
}

void shutdownOSFontService() {
  if (serviceCoverage) FcCharSetDestroy(serviceCoverage);
  serviceCoverage = nullptr;
  if (serviceConfig) FcConfigDestroy(serviceConfig);
  serviceConfig = nullptr;
  serviceFailed = false;
}

}  // namespace zd
