/*
 * Hands out shared font files by name and face index, with one reference for the cache entry and
 * one for each successful request. Requests and releases run under one mutex, so two requests for
 * the same face cannot load it twice. A failed load leaves an entry without a file, which answers
 * null until the retry time has passed.
 */
#include "vector/pdf_font_cache.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <map>

namespace zd::pdf {

namespace {

struct CacheEntry {
  PDFFontFile* file = nullptr;  // null: the load failed at attemptTime
  int64_t attemptTime = 0;
};

// Guarded by pdfFontCacheMutex; made on first use or at start-up.
std::map<std::string, CacheEntry>* cache = nullptr;
std::atomic<PdfFontClock> clockOverride{nullptr};
std::atomic<bool> embedding{true};

constexpr int64_t kRetrySeconds = 10;

int64_t now() {
  const PdfFontClock c = clockOverride.load(std::memory_order_acquire);
  return c ? c() : static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

constinit CountedMutex pdfFontCacheMutex = CountedMutex::initial();

void setPdfFontCacheClock(PdfFontClock clock) {
  clockOverride.store(clock, std::memory_order_release);
}

void setPdfFontEmbedding(bool on) { embedding.store(on, std::memory_order_release); }

PDFFontFile* acquirePdfFontFile(const std::string& fileName, int32_t faceIndex) {
  if (fileName.empty() || !embedding.load(std::memory_order_acquire)) return nullptr;
  char index[16];
  // The index is part of the key, so the faces of one collection file are separate entries.
  std::snprintf(index, sizeof index, "|%d", faceIndex);
  const std::string key = fileName + index;
  CountedLock hold(pdfFontCacheMutex);
  if (!cache) cache = new std::map<std::string, CacheEntry>;
  const int64_t t = now();
  const auto it = cache->find(key);
  if (it != cache->end()) {
    if (it->second.file) {
      ++it->second.file->references;
      return it->second.file;
    }
    const int64_t since = t - it->second.attemptTime;
    // The lower bound covers a clock set back: 5 seconds back still counts as recent, an hour back
    // allows a new attempt at once.
    if (since < kRetrySeconds && since > -kRetrySeconds) return nullptr;
  }
  // The entry is made first, so that a file once loaded always has it.
  CacheEntry& entry = (*cache)[key];
  PDFFontFile* file = loadPdfFontFile(fileName.c_str(), faceIndex);
  if (file) ++file->references;  // the cache entry's and the caller's
  entry = {file, t};
  return file;
}

void releasePdfFontFile(PDFFontFile* file) {
  if (!file) return;
  CountedLock hold(pdfFontCacheMutex);
  // The cache's own reference keeps this count above zero until shutdown has given it back.
  if (--file->references <= 0) delete file;
}

void initPdfFontCache() {
  pdfFontCacheMutex.init();
  CountedLock hold(pdfFontCacheMutex);
  if (!cache) cache = new std::map<std::string, CacheEntry>;
}

void shutdownPdfFontCache() {
  if (cache) {
    for (auto& [key, entry] : *cache)
      if (entry.file && --entry.file->references <= 0) delete entry.file;
    delete cache;
    cache = nullptr;
  }
  pdfFontCacheMutex.destroy();
}

}  // namespace zd::pdf
