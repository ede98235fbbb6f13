// Font lookup by name: style words and face indexes, the file-name table,
// direct opens, the directory search and the operating-system pass, with
// the diagnostics of the font test written along the way.
#include "text/font_lookup.h"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include "core/resources.h"
#include "core/serial.h"
#include "text/os_font_service.h"
#include "text/sfnt_builder.h"
#include "text/sized_font_face.h"

namespace zd {
namespace {

// Names and texts are cut to the length of the lookup's name buffers.
constexpr size_t kMaxNameLength = 1023;
// The longest file path taken from the operating-system service.
constexpr size_t kMaxOSPathLength = 2000;
// The named directory itself is tried at depth 5 and its subdirectories at 4 down to 0, so a font
// is found at most five levels below a configured directory.
constexpr int32_t kDirectoryDepth = 5;

int64_t wallClock() { return static_cast<int64_t>(std::time(nullptr)); }

FontLookupClock lookupClock = wallClock;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// Compares n characters of a, which need not be terminated, with a whole word. The loop stops at
// the word's end, so a longer a never reads past it, and the last test refuses a mere prefix:
// "bol" with n = 3 fails because word[3] is still 'd'.
bool equalNoCase(const char* a, size_t n, const char* word) {
  for (size_t i = 0; i < n; ++i) {
    if (!word[i] || asciiLower(a[i]) != asciiLower(word[i])) return false;
  }
  return word[n] == 0;
}

// A null stream means that no diagnostics are wanted, so callers can write their messages without
// testing for it first.
void write(qor::ostream* out, const char* text) {
  if (out) out->puts(text);
}

void writeNumber(qor::ostream* out, long long n) {
  if (!out) return;
  char digits[32];
  std::snprintf(digits, sizeof digits, "%lld", n);
  out->puts(digits);
}

struct FileNameFamily {
  const char* fileName;
  const char* family;
  int32_t style;
};
// Compared without regard to case by parseFontName, which replaces the name by the family and adds
// the style bits to those of the style words.
constexpr FileNameFamily kFileNameFamilies[] = {
    {"arial.ttf", "Arial", 0},
    {"arialbd.ttf", "Arial", kStyleBold},
    {"ariali.ttf", "Arial", kStyleItalic},
    {"arialbi.ttf", "Arial", kStyleBold | kStyleItalic},
    {"times.ttf", "Times New Roman", 0},
    {"timesbd.ttf", "Times New Roman", kStyleBold},
    {"timesi.ttf", "Times New Roman", kStyleItalic},
    {"timesbi.ttf", "Times New Roman", kStyleBold | kStyleItalic},
    {"cour.ttf", "Courier New", 0},
    {"courbd.ttf", "Courier New", kStyleBold},
    {"couri.ttf", "Courier New", kStyleItalic},
    {"courbi.ttf", "Courier New", kStyleBold | kStyleItalic},
};

// Whether the path is a regular file (links followed). Anything else, a FIFO
// or a device above all, is refused before anyone opens it, so that a name
// in markup cannot block the thread that holds the text lock; *error gets
// the reason as an errno value.
bool isRegularFile(const char* path, int* error) {
  struct stat info {};
  if (stat(path, &info) != 0) {
    *error = errno;
    return false;
  }
  // stat succeeded here and so left no errno; a reason is chosen for the message that strerror
  // will give.
  if (!S_ISREG(info.st_mode)) {
    *error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  return true;
}

// A resource's bytes belong to the face: a stream of the caller's kind is
// closed by FreeType after the face's own data is gone, and takes the bytes
// with it.
void closeOwnedMemory(FT_Stream stream) {
  // The bytes are released with free and the record with delete, matching how each was allocated.
  // The bytes go first because the pointer to them lives in the record.
  std::free(stream->base);
  delete stream;
}

// Takes over bytes whether or not the face opens, so the caller must not free them afterwards.
// They have to come from malloc, since closeOwnedMemory hands them to free.
FT_Error openOwnedMemoryFace(FT_Library library, ByteBlock bytes, int32_t faceIndex,
                             FT_Face* face) {
  auto* stream = new FT_StreamRec{};
  stream->base = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data));
  stream->size = static_cast<unsigned long>(bytes.len);
  // No read callback is set, which makes FreeType read straight from base; the bytes must
  // therefore stay in place until this close callback runs.
  stream->close = closeOwnedMemory;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  // FreeType closes the stream on failure too.
  return FT_Open_Face(library, &args, faceIndex, face);
}

void reportUnopenable(qor::ostream* out, const char* path, int error) {
  if (!out) return;
  write(out, "Searching for ");
  write(out, path);
  write(out, " - ");
  write(out, std::strerror(error));
  write(out, " [err code = ");
  writeNumber(out, error);
  write(out, "]\n");
}

// The face of a regular file, or null; nothing is reported.
FT_Face openRegularFace(FT_Library library, const std::string& path, FT_Long index) {
  int error = 0;
  // The null returned for an index that cannot be opened also ends the face loop in osPass.
  if (index < 0 || !isRegularFile(path.c_str(), &error)) return nullptr;
  FT_Face face = nullptr;
  if (checkMemory(FT_New_Face(library, path.c_str(), index, &face)) != 0) return nullptr;
  return face;
}

// Tells whether a face is the wanted font by comparing its raw 'name' table byte for byte. The
// first load, with no buffer and length 0, asks for the table's size alone, so a different size is
// settled without reading it. A face without the table never matches.
bool sameNameTable(FT_Face face, const std::vector<uint8_t>& table) {
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(face, TTAG_name, 0, nullptr, &length) != 0) return false;
  if (length != table.size()) return false;
  std::vector<uint8_t> bytes(length);
  if (length > 0 && FT_Load_Sfnt_Table(face, TTAG_name, 0, bytes.data(), &length) != 0) {
    return false;
  }
  return bytes == table;
}

// A face without a Unicode map gets the Apple Roman one, else its first.
void chooseCharmap(FT_Face face) {
  // FreeType selects a Unicode map by itself when it opens a face, so a null charmap here means it
  // found none. A face with no maps at all is left as it is.
  if (!face->charmap && face->num_charmaps > 0) {
    if (FT_Select_Charmap(face, FT_ENCODING_APPLE_ROMAN) != 0) {
      FT_Set_Charmap(face, face->charmaps[0]);
    }
  }
}

struct FaceDone {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
// A face owned until a record takes it.
using HeldFace = std::unique_ptr<FT_FaceRec_, FaceDone>;

struct OSFontRelease {
  void operator()(OSFont* font) const { releaseOSFont(font); }
};

// Takes over the opened face and files it in faceCache under key, replacing a record already
// there. The driver owns the record; the returned pointer lasts as long as that cache entry does.
LibTTFFontFile* storeFile(LibTTFFontDriver* driver, const FontKey& key, const std::string& name,
                          FT_Face opened, int32_t osStyle) {
  // Held until the record takes it, so that an exception while the record is being made still
  // closes the face.
  HeldFace face(opened);
  chooseCharmap(opened);
  auto file = std::make_unique<LibTTFFontFile>();
  file->name = name;
  file->faceIndex = static_cast<int32_t>(opened->face_index);
  file->driver = driver;
  file->face = face.release();
  // This field has two meanings: the style in a record with a face, the time of the failure in a
  // record without one.
  file->osStyleOrTime = osStyle;
  LibTTFFontFile* result = file.get();
  driver->faceCache[key] = std::move(file);
  return result;
}

// Outcome of one pass: whether it found the font (with diagnostics the file
// is then null) and the file.
struct PassResult {
  bool found = false;
  LibTTFFontFile* file = nullptr;
};

// Tries the driver's directories in order, and the first match wins. The record is filed under the
// requested name but carries the full path: "a.ttf" found as "/fonts/x/a.ttf" has the key "a.ttf",
// so the next request for it needs no search.
PassResult directoryPass(LibTTFFontDriver* driver, const FontKey& key, const char* name,
                         int32_t faceIndex, qor::ostream* diagnostics) {
  for (const std::string& directory : driver->directories) {
    std::string path;
    FT_Face face = scanFontDirectory(driver, directory, name, faceIndex, kDirectoryDepth, path,
                                     diagnostics);
    if (!face) continue;
    // With diagnostics the face has served its purpose once it opened; it is closed here and the
    // caches stay untouched.
    if (diagnostics) {
      FT_Done_Face(face);
      return {true, nullptr};
    }
    return {true, storeFile(driver, key, path, face, 0)};
  }
  return {};
}

// Asks the service for a font, then prefers the file it names and falls back to an sfnt rebuilt
// from the font's tables. The result is filed under the file and its face index, with an alias
// leading there from the requested name and style.
PassResult osPass(LibTTFFontDriver* driver, const char* name, int32_t style,
                  qor::ostream* diagnostics) {
  const std::unique_ptr<OSFont, OSFontRelease> font(createOSFont(name, style));
  HeldFace face;
  std::string fileName;
  if (font) {
    int32_t serviceIndex = 0;
    const std::string path = osFontFilePath(font.get(), &serviceIndex);
    if (!path.empty() && path.size() <= kMaxOSPathLength) {
      std::vector<uint8_t> nameTable;
      if (!osFontTable(font.get(), TTAG_name, nameTable)) {
        // A font that is no sfnt (Type 1, bitmap formats) has no table to
        // compare: the face the service named is the one.
        face.reset(openRegularFace(driver->library, path, serviceIndex));
      } else {
        // A collection holds several faces, so the one whose 'name' table equals the service's is
        // sought from index 0 up. The face count comes from the opened candidate and is read
        // before the candidate may be moved away.
        for (FT_Long i = 0;; ++i) {
          HeldFace candidate(openRegularFace(driver->library, path, i));
          if (!candidate) break;
          const FT_Long faces = candidate->num_faces;
          if (sameNameTable(candidate.get(), nameTable)) {
            face = std::move(candidate);
            break;
          }
          if (i + 1 >= faces) break;
        }
      }
      if (face) fileName = path;
    }
    // Reached when there is no usable path or no face in the file matched; fileName then receives
    // the resource name of the rebuilt font.
    if (!face) face.reset(rebuildOSFont(driver, font.get(), &fileName));
  }
  if (!face) {
    write(diagnostics, "Failed to open as OS font\n");
    return {};
  }
  // A face exists only if font does, so font is not null here.
  const int32_t osStyle = osFontStyle(font.get());
  const auto index = static_cast<int32_t>(face->face_index);

  if (diagnostics) {
    write(diagnostics, "Successfully opened as OS font: [FT] ");
    write(diagnostics, face->family_name ? face->family_name : "");
    if (index >= 1) {
      write(diagnostics, "[");
      writeNumber(diagnostics, index);
      write(diagnostics, "]");
    }
    if (face->style_flags & FT_STYLE_FLAG_BOLD) write(diagnostics, " Bold");
    if (face->style_flags & FT_STYLE_FLAG_ITALIC) write(diagnostics, " Italic");
    write(diagnostics, "\n");
    return {true, nullptr};
  }

  // The alias key holds the style where the faceCache key holds a face index, so one family can
  // lead to different files for plain and bold.
  driver->aliasCache[FontKey{name, style}] = FontAlias{fileName, index};
  const FontKey fileKey{fileName, index};
  // Another name may already have led to this file: its record is shared and the face just opened
  // is closed on return. A failure record under the key does not count and is replaced below.
  if (auto it = driver->faceCache.find(fileKey); it != driver->faceCache.end() && it->second->face)
    return {true, it->second.get()};
  return {true, storeFile(driver, fileKey, fileName, face.release(), osStyle)};
}

}  // namespace

void setFontLookupClock(FontLookupClock clock) { lookupClock = clock ? clock : wallClock; }

// Works from the end of the name to its start, with end moving left past what has been read.
// "Sans|2 bold italic" gives italic, then bold, leaving "Sans|2"; the '|' then gives face index 2
// and the name "Sans". A null name gives an empty result with the caller's face index.
ParsedFontName parseFontName(const char* name, int32_t faceIndex) {
  ParsedFontName parsed;
  parsed.faceIndex = faceIndex;
  if (!name) return parsed;
  size_t end = std::strlen(name);
  while (end > 0 && isBlank(name[end - 1])) --end;

  // Trailing style words, each after a single blank; an empty word (two
  // blanks) stops the scan like any other word.
  for (;;) {
    size_t start = end;
    while (start > 0 && !isBlank(name[start - 1])) --start;
    // The first word is part of the name even if it reads as a style, so a font called just "bold"
    // keeps its name.
    if (start == 0) break;
    const char* word = name + start;
    const size_t length = end - start;
    if (equalNoCase(word, length, "bold")) {
      parsed.style |= kStyleBold;
    } else if (equalNoCase(word, length, "italic")) {
      parsed.style |= kStyleItalic;
    } else {
      break;
    }
    // Drops the word and the one blank before it. "Sans  bold" with two blanks leaves "Sans " with
    // one, and the empty word after that ends the scan.
    end = start - 1;
  }

  // A face index after the last '|' that is not the first character.
  for (size_t bar = end; bar > 1; --bar) {
    if (name[bar - 1] != '|') continue;
    // Copied out because style words may follow the digits in the original text; strtoll sees just
    // the part up to end.
    const std::string number(name + bar,
                             end - bar < kMaxNameLength ? end - bar : kMaxNameLength);
    // Base 0 reads "0x10" as 16 and "010" as 8. Text without digits gives 0, which replaces the
    // caller's index as well.
    const long long value = std::strtoll(number.c_str(), nullptr, 0);
    // Values beyond 32 bits are clamped rather than cut, so a huge index cannot wrap into a valid
    // one. A negative index passes through and is refused by openFontByName.
    if (value < INT32_MIN) {
      parsed.faceIndex = INT32_MIN;
    } else if (value > INT32_MAX) {
      parsed.faceIndex = INT32_MAX;
    } else {
      parsed.faceIndex = static_cast<int32_t>(value);
    }
    end = bar - 1;
    break;
  }

  parsed.name.assign(name, end < kMaxNameLength ? end : kMaxNameLength);
  const std::string& n = parsed.name;
  // A path, an '@' name or a face index other than 0 asks for a particular file, so it is not
  // turned into a family. "arialbd.ttf italic" becomes "Arial" with both style bits.
  if (parsed.faceIndex == 0 && !n.empty() && n[0] != '@' && n.find('/') == std::string::npos) {
    for (const FileNameFamily& entry : kFileNameFamilies) {
      if (equalNoCase(n.c_str(), n.size(), entry.fileName)) {
        parsed.name = entry.family;
        parsed.style |= entry.style;
        // The loop has to end here: n refers to parsed.name, which has just changed.
        break;
      }
    }
  }
  return parsed;
}

// The parsed style is used twice: the lookup passes it to the operating-system service, and the
// sized face gets it because a file's faceCache key holds no style.
FontFace* resolveFontFileName(LibTTFFontDriver* driver, const char* name, int32_t faceIndex,
                              qor::ostream* diagnostics, double size, double width) {
  if (!driver || !name) return nullptr;
  const ParsedFontName parsed = parseFontName(name, faceIndex);
  LibTTFFontFile* file =
      openFontByName(driver, parsed.name.c_str(), parsed.faceIndex, parsed.style, diagnostics);
  if (diagnostics || !file) return nullptr;
  return createSizedFace(file, parsed.style, size, width);
}

LibTTFFontFile* openFontByName(LibTTFFontDriver* driver, const char* name, int32_t faceIndex,
                               int32_t style, qor::ostream* diagnostics) {
  if (!driver || !driver->library || !name) return nullptr;
  // FreeType takes a negative index as a question about the file, not a face.
  if (faceIndex < 0) {
    write(diagnostics, "Face index ");
    writeNumber(diagnostics, faceIndex);
    write(diagnostics, " refused for ");
    write(diagnostics, name);
    write(diagnostics, "\n");
    return nullptr;
  }
  const FontKey key{name, faceIndex};

  // Diagnostics skip the caches, so that the files are really tried again and reported.
  if (!diagnostics) {
    FontKey cached = key;
    // An alias redirects just this cache lookup; key keeps the requested name for the search and
    // the records below.
    if (auto alias = driver->aliasCache.find(FontKey{name, style});
        alias != driver->aliasCache.end()) {
      cached = FontKey{alias->second.fileName, alias->second.faceIndex};
    }
    if (auto it = driver->faceCache.find(cached); it != driver->faceCache.end()) {
      LibTTFFontFile* file = it->second.get();
      if (file->face) return file;
      const int64_t age = lookupClock() - file->osStyleOrTime;
      // A failure 9 seconds old still answers null; at 10 the record is dropped and the font is
      // searched again. The lower bound does the same when the clock has been set back by 10
      // seconds or more.
      if (age > -kFontFailureSeconds && age < kFontFailureSeconds) return nullptr;
      driver->faceCache.erase(it);
    }
  }

  // A name of this kind gets one direct attempt. If that fails, neither the directories nor the
  // service are asked.
  if (name[0] == '/' || name[0] == '@' || name[0] == '\\') {
    if (FT_Face face = openFontFile(driver, name, faceIndex, diagnostics)) {
      if (diagnostics) {
        FT_Done_Face(face);
        return nullptr;
      }
      return storeFile(driver, key, name, face, 0);
    }
  } else {
    const bool directoriesFirst = std::strchr(name, '.') != nullptr;
    for (int pass = 0; pass < 2; ++pass) {
      // For "a.ttf" directoriesFirst is true, so pass 0 takes the directories and pass 1 the
      // service. For "Sans" it is false and the order is reversed.
      const bool directories = (pass == 0) == directoriesFirst;
      const PassResult result = directories
                                    ? directoryPass(driver, key, name, faceIndex, diagnostics)
                                    : osPass(driver, name, style, diagnostics);
      // found is tested rather than file, because a success with diagnostics has no file and must
      // still end the search.
      if (result.found) return result.file;
    }
  }

  if (!diagnostics) {
    // A record whose face stays null marks the failure, sparing repeated requests the whole
    // directory search for a while. It is filed by name and index, without the style.
    auto failure = std::make_unique<LibTTFFontFile>();
    failure->driver = driver;
    // Seconds kept in 32 bits, as the record has them; compared as a
    // difference, so the wrap in 2038 does not matter within 10 seconds.
    failure->osStyleOrTime = static_cast<int32_t>(lookupClock());
    driver->faceCache[key] = std::move(failure);
  }
  return nullptr;
}

FT_Face openFontFile(LibTTFFontDriver* driver, const char* path, int32_t faceIndex,
                     qor::ostream* diagnostics) {
  if (!driver || !driver->library || !path || faceIndex < 0) return nullptr;
  FT_Face face = nullptr;
  FT_Error error = 0;
  if (const char* resource = resourceName(path)) {
    const ByteBlock bytes = findResource(resource);
    if (bytes.empty()) {
      // The caller owns what findResource returns, so even an empty block is freed; free accepts
      // null.
      std::free(const_cast<char*>(bytes.data));
      write(diagnostics, "Error opening global resource ");
      write(diagnostics, path);
      write(diagnostics, "\n");
      return nullptr;
    }
    // The bytes now belong to the stream, on failure too, so nothing is freed here.
    error = checkMemory(openOwnedMemoryFace(driver->library, bytes, faceIndex, &face));
  } else {
    int reason = 0;
    if (!isRegularFile(path, &reason)) {
      reportUnopenable(diagnostics, path, reason);
      return nullptr;
    }
    error = checkMemory(FT_New_Face(driver->library, path, faceIndex, &face));
  }

  if (error != 0) {
    if (diagnostics) {
      int reason = 0;
      int fd = -1;
      // The file is checked again to pick the message: if it can be opened for reading, its
      // contents are at fault and the FreeType code is shown, otherwise the errno reason is.
      if (isRegularFile(path, &reason)) {
        // O_NONBLOCK keeps this open from waiting if the path has become a FIFO since the check.
        fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) reason = errno;
      }
      if (fd >= 0) {
        close(fd);
        write(diagnostics, "Error loading ");
        write(diagnostics, path);
        write(diagnostics, "[FT err code = ");
        writeNumber(diagnostics, error);
        write(diagnostics, "]\n");
      } else {
        reportUnopenable(diagnostics, path, reason);
      }
    }
    return nullptr;
  }

  write(diagnostics, "Successfully opened ");
  write(diagnostics, path);
  write(diagnostics, "\n");
  chooseCharmap(face);
  return face;
}

// Depth-first search: the file in the directory itself comes before those in its subdirectories,
// which follow in listing order.
FT_Face scanFontDirectory(LibTTFFontDriver* driver, const std::string& directory,
                          const char* name, int32_t faceIndex, int32_t depth,
                          std::string& foundPath, qor::ostream* diagnostics) {
  if (!driver || !name) return nullptr;
  // The two are simply joined, so directory must end in '/'; the recursive call below adds one.
  foundPath = directory + name;
  FT_Face face = openFontFile(driver, foundPath.c_str(), faceIndex, diagnostics);
  if (face || depth < 1) return face;

  // The names are collected and the listing closed before going deeper, so the recursion holds no
  // directory open on the way down.
  std::vector<std::string> subdirectories;
  {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(directory.c_str()), &closedir);
    // A directory that cannot be listed ends just this branch; the caller goes on with the next
    // one.
    if (!listing) return nullptr;
    while (const dirent* entry = readdir(listing.get())) {
      // A symbolic link is listed as DT_LNK and skipped, which keeps the search out of link
      // cycles.
      if (entry->d_type != DT_DIR) continue;
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      subdirectories.emplace_back(entry->d_name);
    }
  }
  for (const std::string& sub : subdirectories) {
    face = scanFontDirectory(driver, directory + sub + "/", name, faceIndex, depth - 1, foundPath,
                             diagnostics);
    // Returning at once leaves the path of the match in foundPath; another attempt would overwrite
    // it.
    if (face) return face;
  }
  return nullptr;
}

FT_Face rebuildOSFont(LibTTFFontDriver* driver, const OSFont* font, std::string* resourcePath) {
  if (!driver || !driver->library || !font) return nullptr;
  std::vector<SfntTable> tables;
  const std::vector<uint8_t>* nameTable = nullptr;
  for (uint32_t tag : kOSFontTableTags) {
    SfntTable table;
    table.tag = tag;
    // A table that the font lacks or that is empty is left out of the rebuilt file.
    if (!osFontTable(font, tag, table.bytes) || table.bytes.empty()) continue;
    tables.push_back(std::move(table));
  }
  // The pointer is taken after the list is complete, since push_back can move the elements.
  for (const SfntTable& table : tables) {
    if (table.tag == TTAG_name) nameTable = &table.bytes;
  }
  const int64_t total = sfntLength(tables);
  if (tables.empty() || total < 0) return nullptr;

  // The same font reached through another name shares the bytes.
  if (nameTable) {
    for (const auto& [name, data] : driver->osFontData) {
      // The length is known before anything is built, so most other fonts can be passed over
      // without opening them.
      if (data.length != total) continue;
      for (FT_Long i = 0;; ++i) {
        FT_Face face = nullptr;
        if (checkMemory(FT_New_Memory_Face(driver->library, data.bytes.get(), data.length, i,
                                           &face)) != 0) {
          break;
        }
        const FT_Long faces = face->num_faces;
        if (sameNameTable(face, *nameTable)) {
          if (resourcePath) *resourcePath = name;
          return face;
        }
        FT_Done_Face(face);
        if (i + 1 >= faces) break;
      }
    }
  }

  const std::vector<uint8_t> built = buildSfnt(tables);
  if (built.empty()) return nullptr;
  // FreeType reads memory faces in place, so the bytes need a home that outlives the face. Moving
  // this record into the map below moves the pointer but not the block it points to.
  OSFontBytes data;
  data.length = static_cast<int32_t>(built.size());
  data.bytes = std::make_unique<uint8_t[]>(built.size());
  std::memcpy(data.bytes.get(), built.data(), built.size());
  FT_Face face = nullptr;
  // On failure data goes out of scope with its bytes, and neither a resource nor a map entry has
  // been made.
  if (checkMemory(FT_New_Memory_Face(driver->library, data.bytes.get(), data.length, 0, &face)) !=
      0) {
    return nullptr;
  }
  char name[48];
  std::snprintf(name, sizeof name, "@/_OSFont_%" PRIu64, nextSerialId());
  // The resource is registered without the "@/" prefix, while the map and the caller get the full
  // name. This must come before the move below, which empties data.bytes.
  setResource(name + 2, ByteBlock(data.length, reinterpret_cast<const char*>(data.bytes.get())));
  driver->osFontData[name] = std::move(data);
  if (resourcePath) *resourcePath = name;
  return face;
}

}  // namespace zd
