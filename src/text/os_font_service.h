// The operating system's font service, as the font lookup and the
// per-character fallback use it: find a font by family (or PostScript) name
// with bold and italic traits, give its file path and face index or its
// tables, its traits and PostScript name, and find a font able to show a
// character. On Linux it is built over fontconfig. A match is accepted only
// when the family or PostScript name really equals the request, or when a
// metric-compatible alias applies (Arial -> Liberation Sans, Times New Roman
// -> Liberation Serif, Courier New -> Liberation Mono); fontconfig's best
// guess for an unknown name is no match.
//
// Callers of the queries hold textMutex. The service's configuration is set
// up when the first drawing surface is made (prepareOSFontService), or at
// the first query after that could not be done, and kept for the life of
// the process. When the set-up failed the queries find nothing (the lookup
// then has the font folders and the missing-glyph box), and it is tried
// again 10 seconds later. A query that runs out of memory, or that finds the
// process without the room to set the service up, throws std::bad_alloc:
// the caller's call fails, and no answer of it is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zd {

// A font of the service; released with releaseOSFont.
struct OSFont;

// Sets the service up now when it is not yet and the process has room to
// spare; otherwise the next surface or query tries again. Takes no lock
// but the service's own (a leaf lock), so that it can be called with or
// without textMutex held; never throws; cheap once done.
void prepareOSFontService() noexcept;

// The font of a family with style bits (2 bold, 4 italic): the first of the
// trait sets {bold+italic, bold, italic} (as the style asks) that exists,
// else the plain font; else the font of that PostScript name; null when the
// service has no such font.
[[nodiscard]] OSFont* createOSFont(const char* familyName, int32_t style);
void releaseOSFont(OSFont* font);

// The font's file (UTF-8 path), empty when it has none; faceIndex receives
// the face's index in that file.
[[nodiscard]] std::string osFontFilePath(const OSFont* font, int32_t* faceIndex);
// One table of the font by its tag ('name', 'head', ...); false when the
// font has no such table.
[[nodiscard]] bool osFontTable(const OSFont* font, uint32_t tag, std::vector<uint8_t>& table);
// Style bits of the font itself (2 bold, 4 italic).
[[nodiscard]] int32_t osFontStyle(const OSFont* font);
[[nodiscard]] std::string osFontPostScriptName(const OSFont* font);
// A font that can show the character, preferring base's family and style;
// null when none can.
[[nodiscard]] OSFont* osFontForCharacter(const OSFont* base, uint32_t character);
// Whether any font of the service covers the character: a character none
// covers needs no query, which would rank every font only to find nothing.
[[nodiscard]] bool osFontsCoverCharacter(uint32_t character);
// Queries osFontForCharacter has put to the service so far, for the tests
// that hold the fallback to one query per font it opens.
[[nodiscard]] uint64_t osFontQueryCount();

// One table of face faceIndex of an sfnt file or 'ttcf' collection, every
// offset checked against the file's size; only regular files are read.
[[nodiscard]] bool readSfntTable(const char* path, int32_t faceIndex, uint32_t tag,
                                 std::vector<uint8_t>& table);

// Frees the service's configuration (at exit, under textMutex); a later
// surface or query sets a new one up.
void shutdownOSFontService();

}  // namespace zd
