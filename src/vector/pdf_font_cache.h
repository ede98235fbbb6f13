// The process-wide cache of font files prepared for PDF embedding: every
// file is read and parsed at most once while it loads, and shared by all
// documents with a reference count. A failed load is remembered for ten
// seconds and then tried again by the next request.
//
// Its lock is held for a whole lookup or load, the file read included, and
// while a font gives its file back; a named resource read meanwhile takes
// settingsMutex inside it, never the other way round.
#pragma once

#include <cstdint>
#include <string>

#include "core/counted_mutex.h"
#include "vector/truetype_reader.h"

namespace zd::pdf {

extern CountedMutex pdfFontCacheMutex;

// Seconds on the clock the cache dates its load attempts with.
using PdfFontClock = int64_t (*)();
// Replaces the wall clock (tests move time on); null restores it.
void setPdfFontCacheClock(PdfFontClock clock);

// Off: every face is shown in a standard font, as if no file could be
// read, and the cache is not consulted (benchmarks compare the two). On at
// start.
void setPdfFontEmbedding(bool on);

// The file (fileName, faceIndex) with one more reference for the caller, or
// null when it cannot be used; an empty name is never looked up.
[[nodiscard]] PDFFontFile* acquirePdfFontFile(const std::string& fileName, int32_t faceIndex);
// Gives back a reference from acquirePdfFontFile; the last one frees the file.
void releasePdfFontFile(PDFFontFile* file);

// Start-up and exit: at exit every entry gives its reference back and the
// cache is emptied; no lock is taken then.
void initPdfFontCache();
void shutdownPdfFontCache();

}  // namespace zd::pdf
