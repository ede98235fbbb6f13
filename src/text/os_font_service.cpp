// The operating system's font service over fontconfig. One configuration
// serves the process: it is built whole (configuration files read, fonts
// listed from their caches) when the first drawing surface is made, before
// the process's data can take the memory it needs, and kept until exit.
//
// fontconfig is not safe to start with little memory: its configuration
// reader crashes, or falls back to a built-in configuration of the system's
// folders; a cache it cannot map it takes for stale, rescans the folder with
// what memory is left and writes the poorer cache over the good one, for
// every later program to read. So the set-up starts only with room to spare
// (more when a cache must be made anew), a configuration that did not build
// whole is destroyed, and the set-up is tried again later: at the next
// surface or query when it lacked room, 10 seconds later when it failed.
// Every call passes this configuration: fontconfig's own default one, which
// would be loaded and built at an arbitrary moment, is never made.
//
// fontconfig always answers a match, its best guess when the family is
// unknown; the lookup wants "this family or nothing", so a match counts only
// when one of its families or its PostScript name is the requested name, or
// when the request is a family whose metric-compatible stand-in it is.
#include "text/os_font_service.h"

#include <dirent.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

#include "core/counted_mutex.h"
#include "text/font_file.h"

namespace zd {

namespace {

struct PatternRelease {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct CharSetRelease {
  void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
struct FontSetRelease {
  void operator()(FcFontSet* f) const { FcFontSetDestroy(f); }
};
using Pattern = std::unique_ptr<FcPattern, PatternRelease>;
using CharSet = std::unique_ptr<FcCharSet, CharSetRelease>;
using FontSet = std::unique_ptr<FcFontSet, FontSetRelease>;

// fontconfig answers null or false where only memory ran out: the query
// fails as an allocation would, and nothing of it is kept.
void needMemory(bool done) {
  if (!done) throw std::bad_alloc();
}

}  // namespace

struct OSFont {
  Pattern pattern;  // a match prepared for the request
};

namespace {

// --- set-up ---------------------------------------------------------------

// Room the set-up must find free before it reads the configuration (which
// takes well under a megabyte on a desktop system), and before it builds
// the font list besides the bytes of the cache files it maps.
constexpr size_t kSetUpRoom = size_t{16} << 20;
// Room for a folder whose cache must be made anew: fontconfig maps each of
// its font files in turn, and the largest fonts run to tens of megabytes.
constexpr size_t kScanRoom = size_t{256} << 20;
constexpr int kMaxFolderDepth = 16;
constexpr int64_t kRetrySeconds = 10;

// Guards the set-up state. A leaf lock: surfaces are made with and without
// textMutex held, and nothing is locked under it.
constinit CountedMutex serviceMutex = CountedMutex::initial();
FcConfig* serviceConfig = nullptr;  // built whole, or null
// Whether the configuration lists any font: then a match always exists.
bool serviceHasFonts = false;
// No new attempt before this time (monotonic seconds) after a failure.
int64_t retryAfter = 0;
bool attemptFailed = false;
std::atomic<bool> serviceReady{false};
// The union of the coverage of every font the configuration offers, made at
// the first fallback question and kept with the configuration (textMutex).
FcCharSet* serviceCoverage = nullptr;
uint64_t queryCount = 0;

int64_t monotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec);
}

// Whether the process can still allocate this much: a block asked for and
// given back untouched, which costs neither time nor pages. Called through
// a pointer the compiler cannot see through, which may otherwise drop an
// allocation that is freed unused.
void* (*volatile probeAllocate)(size_t) = std::malloc;

bool haveRoom(uint64_t bytes) {
  if (bytes > SIZE_MAX / 2) return false;
  void* block = probeAllocate(static_cast<size_t>(bytes));
  if (!block) return false;
  std::free(block);
  return true;
}

// The bytes of this fontconfig's cache files in the configured cache
// folders: what building the font list maps at most.
uint64_t cacheFileBytes(FcConfig* cfg) {
  uint64_t total = 0;
  FcStrList* folders = FcConfigGetCacheDirs(cfg);
  if (!folders) return 0;
  static constexpr char kSuffix[] = FC_CACHE_SUFFIX;
  constexpr size_t kSuffixLength = sizeof kSuffix - 1;
  while (const FcChar8* folder = FcStrListNext(folders)) {
    DIR* listing = opendir(reinterpret_cast<const char*>(folder));
    if (!listing) continue;
    while (const dirent* entry = readdir(listing)) {
      const size_t length = std::strlen(entry->d_name);
      if (length < kSuffixLength ||
          std::strcmp(entry->d_name + length - kSuffixLength, kSuffix) != 0)
        continue;
      struct stat info {};
      if (fstatat(dirfd(listing), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode))
        total += static_cast<uint64_t>(info.st_size);
    }
    closedir(listing);
  }
  FcStrListDone(folders);
  return total;
}

// Whether the font folder and every folder under it have a cache that loads,
// as building the font list will find it: then the build reads caches and
// writes none. A folder that does not exist needs none.
bool cachesLoad(FcConfig* cfg, const FcChar8* folder, int depth) {
  struct stat info {};
  if (stat(reinterpret_cast<const char*>(folder), &info) != 0 || !S_ISDIR(info.st_mode))
    return true;
  if (depth > kMaxFolderDepth) return false;
  FcChar8* file = nullptr;
  FcCache* cache = FcDirCacheLoad(folder, cfg, &file);
  if (file) FcStrFree(file);
  if (!cache) return false;
  bool all = true;
  for (int i = 0; all && i < FcCacheNumSubdir(cache); ++i)
    all = cachesLoad(cfg, FcCacheSubdir(cache, i), depth + 1);
  FcDirCacheUnload(cache);
  return all;
}

bool allCachesLoad(FcConfig* cfg) {
  FcStrList* folders = FcConfigGetFontDirs(cfg);
  if (!folders) return false;
  bool all = true;
  while (const FcChar8* folder = FcStrListNext(folders)) {
    if (!cachesLoad(cfg, folder, 0)) {
      all = false;
      break;
    }
  }
  FcStrListDone(folders);
  return all;
}

// One query through the whole configuration, with memory to spare: it also
// makes the tables fontconfig keeps for every later query (default
// languages, program name).
bool answersQueries(FcConfig* cfg, bool hasFonts) {
  const Pattern request(FcPatternCreate());
  const auto* family = reinterpret_cast<const FcChar8*>("sans-serif");
  if (!request || !FcPatternAddString(request.get(), FC_FAMILY, family) ||
      !FcConfigSubstitute(cfg, request.get(), FcMatchPattern))
    return false;
  FcDefaultSubstitute(request.get());
  FcResult result = FcResultNoMatch;
  const Pattern match(FcFontMatch(cfg, request.get(), &result));
  return match || !hasFonts;
}

bool listsFonts(FcConfig* cfg) {
  for (FcSetName set : {FcSetSystem, FcSetApplication}) {
    const FcFontSet* fonts = FcConfigGetFonts(cfg, set);
    if (fonts && fonts->nfont > 0) return true;
  }
  return false;
}

enum class SetUp { kDone, kNoRoom, kFailed };

// Reads the configuration and builds the font list, or leaves nothing.
SetUp buildConfig() {
  if (!haveRoom(kSetUpRoom)) return SetUp::kNoRoom;
  // The configuration of FONTCONFIG_FILE or the system's, with fontconfig's
  // own fallback when those files are broken.
  FcConfig* cfg = FcInitLoadConfig();
  if (!cfg) return SetUp::kFailed;
  uint64_t room = kSetUpRoom + cacheFileBytes(cfg);
  if (!allCachesLoad(cfg)) room += kScanRoom;
  if (!haveRoom(room)) {
    FcConfigDestroy(cfg);
    return SetUp::kNoRoom;
  }
  if (!FcConfigBuildFonts(cfg)) {
    FcConfigDestroy(cfg);
    return SetUp::kFailed;
  }
  const bool hasFonts = listsFonts(cfg);
  if (!answersQueries(cfg, hasFonts)) {
    FcConfigDestroy(cfg);
    return SetUp::kFailed;
  }
  serviceConfig = cfg;
  serviceHasFonts = hasFonts;
  return SetUp::kDone;
}

SetUp setUp() {
  if (serviceReady.load(std::memory_order_acquire)) return SetUp::kDone;
  CountedLock hold(serviceMutex);
  if (serviceConfig) return SetUp::kDone;
  if (attemptFailed && monotonicSeconds() < retryAfter) return SetUp::kFailed;
  const SetUp state = buildConfig();
  attemptFailed = state == SetUp::kFailed;
  if (attemptFailed) retryAfter = monotonicSeconds() + kRetrySeconds;
  if (state == SetUp::kDone) serviceReady.store(true, std::memory_order_release);
  return state;
}

// The configuration a query uses: null when it could not be built (the
// service then finds nothing). A process without room to build it has run
// out of memory: the query fails as an allocation does.
FcConfig* config() {
  const SetUp state = setUp();
  needMemory(state != SetUp::kNoRoom);
  return state == SetUp::kDone ? serviceConfig : nullptr;
}

// --- queries --------------------------------------------------------------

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

// A request made ready for matching: the configuration's substitutions and
// fontconfig's defaults applied, the defaults the match weighs checked, for
// they are added silently or not at all.
void prepareRequest(FcConfig* cfg, FcPattern* request) {
  needMemory(FcConfigSubstitute(cfg, request, FcMatchPattern));
  FcDefaultSubstitute(request);
  int value = 0;
  needMemory(FcPatternGetInteger(request, FC_WEIGHT, 0, &value) == FcResultMatch &&
       FcPatternGetInteger(request, FC_SLANT, 0, &value) == FcResultMatch);
}

// The prepared match for a family with the traits asked (-1: none asked).
Pattern matchFamily(FcConfig* cfg, const char* family, int32_t traits) {
  const Pattern request(FcPatternCreate());
  needMemory(request && FcPatternAddString(request.get(), FC_FAMILY,
                                     reinterpret_cast<const FcChar8*>(family)));
  if (traits >= 0) {
    needMemory(FcPatternAddInteger(request.get(), FC_WEIGHT,
                             (traits & kStyleBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR) &&
         FcPatternAddInteger(request.get(), FC_SLANT,
                             (traits & kStyleItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN));
  }
  prepareRequest(cfg, request.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(cfg, request.get(), &result));
  needMemory(match || !serviceHasFonts);
  return match;
}

// A match for the name or its stand-in, with exactly the traits when they
// are given.
Pattern findFont(FcConfig* cfg, const char* name, int32_t traits) {
  const char* candidates[2] = {name, nullptr};
  for (const Alias& alias : kMetricAliases) {
    if (equalNoCase(name, alias.request)) candidates[1] = alias.family;
  }
  for (const char* candidate : candidates) {
    if (!candidate) continue;
    Pattern match = matchFamily(cfg, candidate, traits);
    if (match && hasName(match.get(), candidate) &&
        (traits < 0 || styleOf(match.get()) == traits))
      return match;
  }
  return nullptr;
}

// The font listed under exactly this PostScript name: one font, so its
// traits are whatever it has.
Pattern findPostScriptName(FcConfig* cfg, const char* name) {
  const Pattern request(FcPatternCreate());
  needMemory(request && FcPatternAddString(request.get(), FC_POSTSCRIPT_NAME,
                                     reinterpret_cast<const FcChar8*>(name)));
  const FontSet listed(FcFontList(cfg, request.get(), nullptr));
  needMemory(listed != nullptr);
  for (int i = 0; i < listed->nfont; ++i) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(listed->fonts[i], FC_POSTSCRIPT_NAME, 0, &value) == FcResultMatch &&
        equalNoCase(reinterpret_cast<const char*>(value), name)) {
      Pattern found(FcFontRenderPrepare(cfg, request.get(), listed->fonts[i]));
      needMemory(found != nullptr);
      return found;
    }
  }
  return nullptr;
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

void prepareOSFontService() noexcept { (void)setUp(); }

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
  Pattern match;
  for (int i = 0; i < count && !match; ++i) match = findFont(cfg, familyName, traitSets[i]);
  // The plain font of the family: fontconfig has already weighed the traits
  // above, so a retry of them on this font would find nothing new.
  if (!match) match = findFont(cfg, familyName, -1);
  // The per-character fallback asks for fonts by PostScript name.
  if (!match) match = findPostScriptName(cfg, familyName);
  if (!match) return nullptr;
  auto* font = new OSFont;
  font->pattern = std::move(match);
  return font;
}

void releaseOSFont(OSFont* font) { delete font; }

std::string osFontFilePath(const OSFont* font, int32_t* faceIndex) {
  if (faceIndex) *faceIndex = 0;
  if (!font || !font->pattern) return {};
  FcChar8* file = nullptr;
  if (FcPatternGetString(font->pattern.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
    return {};
  int index = 0;
  FcPatternGetInteger(font->pattern.get(), FC_INDEX, 0, &index);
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
  return styleOf(font->pattern.get());
}

std::string osFontPostScriptName(const OSFont* font) {
  if (!font || !font->pattern) return {};
  FcChar8* name = nullptr;
  if (FcPatternGetString(font->pattern.get(), FC_POSTSCRIPT_NAME, 0, &name) != FcResultMatch ||
      !name) {
    return {};
  }
  return reinterpret_cast<const char*>(name);
}

bool osFontsCoverCharacter(uint32_t character) {
  FcConfig* cfg = config();
  if (!cfg) return false;
  if (!serviceCoverage) {
    // Made aside and kept only whole: a union cut short would hide
    // characters for the life of the process.
    CharSet coverage(FcCharSetCreate());
    needMemory(coverage != nullptr);
    // The font sets a sort ranks: the system's and the application's.
    for (FcSetName set : {FcSetSystem, FcSetApplication}) {
      FcFontSet* fonts = FcConfigGetFonts(cfg, set);
      for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcCharSet* one = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &one) == FcResultMatch)
          needMemory(FcCharSetMerge(coverage.get(), one, nullptr));
      }
    }
    serviceCoverage = coverage.release();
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
  const Pattern request(FcPatternCreate());
  const CharSet wanted(FcCharSetCreate());
  needMemory(request && wanted && FcCharSetAddChar(wanted.get(), character));
  if (base && base->pattern) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(base->pattern.get(), FC_FAMILY, 0, &family) == FcResultMatch)
      needMemory(FcPatternAddString(request.get(), FC_FAMILY, family));
    const int32_t style = styleOf(base->pattern.get());
    needMemory(FcPatternAddInteger(request.get(), FC_WEIGHT,
                             (style & kStyleBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR) &&
         FcPatternAddInteger(request.get(), FC_SLANT,
                             (style & kStyleItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN));
  }
  needMemory(FcPatternAddCharSet(request.get(), FC_CHARSET, wanted.get()));
  prepareRequest(cfg, request.get());
  FcResult status = FcResultNoMatch;
  // Some font covers the character, so the sort is never empty.
  const FontSet sorted(FcFontSort(cfg, request.get(), FcFalse, nullptr, &status));
  needMemory(sorted != nullptr);
  for (int i = 0; i < sorted->nfont; ++i) {
    FcCharSet* coverage = nullptr;
    if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &coverage) != FcResultMatch ||
        !FcCharSetHasChar(coverage, character)) {
      continue;
    }
    Pattern prepared(FcFontRenderPrepare(cfg, request.get(), sorted->fonts[i]));
    needMemory(prepared != nullptr);
    auto* result = new OSFont;
    result->pattern = std::move(prepared);
    return result;
  }
  return nullptr;
}

void shutdownOSFontService() {
  CountedLock hold(serviceMutex);
  if (serviceCoverage) FcCharSetDestroy(serviceCoverage);
  serviceCoverage = nullptr;
  if (serviceConfig) FcConfigDestroy(serviceConfig);
  serviceConfig = nullptr;
  serviceHasFonts = false;
  attemptFailed = false;
  retryAfter = 0;
  serviceReady.store(false, std::memory_order_release);
}

}  // namespace zd
