/*
 * Stores a recording as one growable array of 32-bit words and reads it back record by record.
 * Writing goes through begin(), which closes the previous record, reserves room for the whole new
 * one and lays down its two header words; the arguments then follow unchecked. A record's length
 * is known to readers only after close() has patched it, so the stream must be closed before it is
 * read. Reading starts with recordAt(), whose span bounds a RecordReader; its first failed read
 * turns ok_ false and makes the later ones fail too.
 */
#include "draw/meta_draw_stream.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "core/large_pages.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zd {

// --- word buffer --------------------------------------------------------------

namespace {

// Arrays from this many bytes up get pages of their own (where the system
// can grow a mapping in place or move it without copying).
constexpr size_t kWordBufferMappedBytes = size_t{1} << 20;

}  // namespace

void WordBuffer::grow(int64_t needed) {
  // reserve() has made sure that needed < limit_, so the loop ends.
  int64_t length = length_;
  // With 10000 words and needed 25000 the length goes to 20000, then 40000. Doubling in 64 bits
  // keeps the step before the clamp from overflowing.
  while (length <= needed) {
    length = length == 0 ? firstLength_ : 2 * length;
    length = std::min<int64_t>(length, limit_);
  }
  const size_t oldBytes = static_cast<size_t>(length_) * sizeof(uint32_t);
  const size_t bytes = static_cast<size_t>(length) * sizeof(uint32_t);
#if defined(__linux__)
  // Starting from 10000 words, the heap serves up to 160000 (640000 bytes); the next doubling,
  // 320000 words, is the first to be mapped.
  if (bytes >= kWordBufferMappedBytes) {
    // Fresh pages read as zero and cost nothing until written; a remap moves
    // the old pages rather than copying them.
    void* p = mapped_ ? mremap(words_, oldBytes, bytes, MREMAP_MAYMOVE)
                      : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                             -1, 0);
    // Members are still untouched here, so a failed growth leaves the old words and length in
    // place.
    if (p == MAP_FAILED) throw std::bad_alloc();
    if (!mapped_) {
      if (oldBytes > 0) std::memcpy(p, words_, oldBytes);
      std::free(words_);
      mapped_ = true;
    }
    words_ = static_cast<uint32_t*>(p);
    length_ = static_cast<int32_t>(length);
    adviseLargePages(p, bytes);
    return;
  }
#endif
  void* p = std::realloc(words_, bytes);
  if (!p) throw std::bad_alloc();
  words_ = static_cast<uint32_t*>(p);
  // realloc leaves the added tail undefined, while new words are promised to be 0.
  std::memset(words_ + length_, 0, bytes - oldBytes);
  length_ = static_cast<int32_t>(length);
}

void WordBuffer::release() {
#if defined(__linux__)
  if (mapped_) {
    // Unmapping needs the full mapped size, so length_ may be reset only afterwards.
    munmap(words_, static_cast<size_t>(length_) * sizeof(uint32_t));
  } else {
    std::free(words_);
  }
#else
  std::free(words_);
#endif
  words_ = nullptr;
  length_ = 0;
  mapped_ = false;
  pos_ = 0;
}

// "abcde" becomes three words: 5, 0x64636261, 0x00000065. The casts to unsigned char keep bytes
// above 0x7F from sign-extending into their neighbours.
void WordBuffer::putText(std::string_view s) {
  const auto n = static_cast<int32_t>(s.size());
  putInt(n);
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    put(static_cast<uint32_t>(static_cast<unsigned char>(s[static_cast<size_t>(i)])) |
        static_cast<uint32_t>(static_cast<unsigned char>(s[static_cast<size_t>(i) + 1])) << 8 |
        static_cast<uint32_t>(static_cast<unsigned char>(s[static_cast<size_t>(i) + 2])) << 16 |
        static_cast<uint32_t>(static_cast<unsigned char>(s[static_cast<size_t>(i) + 3])) << 24);
  }
  if (i < n) {
    uint32_t w = 0;
    for (int32_t k = 0; i + k < n; ++k)
      w |= static_cast<uint32_t>(static_cast<unsigned char>(s[static_cast<size_t>(i + k)]))
           << (8 * k);
    put(w);
  }
}

// --- stream -------------------------------------------------------------------

bool MetaDrawStream::begin(uint32_t opcode, int64_t argWords) {
  if (argWords < 0) return false;
  // Where the record will start once the open one is closed.
  const int32_t start = isFrozen() ? overwriteMark_ : words_.position();
  // Tested before close(), because a refused record must leave the open one as it was.
  if (int64_t{start} + 2 + argWords >= int64_t{words_.limit()}) return false;
  close();
  if (!words_.reserve(2 + argWords)) return false;
  words_.put(0);
  words_.put(opcode);
  return true;
}

void MetaDrawStream::close() {
  if (isFrozen()) {
    words_.setPosition(overwriteMark_);
    openStart_ = overwriteMark_;
    return;
  }
  const int32_t pos = words_.position();
  // Equal positions mean no record is open; on a fresh stream there is not even an array to patch.
  if (pos != openStart_) words_.set(openStart_, static_cast<uint32_t>(pos - openStart_));
  openStart_ = pos;
}

int32_t MetaDrawStream::freeze() {
  if (!isFrozen()) {
    // Must come before the mark is set, since a frozen close() rewinds instead of patching the
    // length.
    close();
    overwriteMark_ = words_.position();
  }
  words_.setPosition(overwriteMark_);
  openStart_ = overwriteMark_;
  return overwriteMark_;
}

// --- reading ------------------------------------------------------------------

RecordSpan recordAt(const uint32_t* words, int32_t pos, int32_t stop) {
  RecordSpan r;
  r.start = pos;
  // A malformed record spans to stop, so a caller that advances to end still terminates.
  r.end = stop;
  if (pos < 0 || stop - pos < 2) return r;
  const uint32_t length = words[pos];
  r.opcode = words[pos + 1];
  // Compared unsigned, so a length word above 0x7FFFFFFF is rejected rather than turning negative.
  if (length < 2 || length > static_cast<uint32_t>(stop - pos)) return r;
  r.end = pos + static_cast<int32_t>(length);
  r.valid = true;
  return r;
}

double RecordReader::readDouble() {
  if (!need(2)) return 0;
  const uint64_t bits = uint64_t{words_[pos_]} << 32 | words_[pos_ + 1];
  pos_ += 2;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

int32_t RecordReader::readCount(int unit) {
  if (!need(1)) return 0;
  const auto n = static_cast<int32_t>(words_[pos_]);
  // The count word itself is excluded: with 7 words left and unit 2, a count of 3 fits but 4 does
  // not. On failure the cursor stays put.
  if (n < 0 || int64_t{n} * unit > int64_t{end_ - pos_ - 1}) {
    ok_ = false;
    return 0;
  }
  ++pos_;
  return n;
}

bool RecordReader::readText(std::string& out) {
  out.clear();
  if (!need(1)) return false;
  const auto n = static_cast<int32_t>(words_[pos_]);
  // Checked before the resize, so a corrupt count cannot trigger a huge allocation.
  if (n < 0 || (int64_t{n} + 3) / 4 > int64_t{end_ - pos_ - 1}) {
    ok_ = false;
    return false;
  }
  ++pos_;
  out.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i)
    out[static_cast<size_t>(i)] = static_cast<char>(words_[pos_ + i / 4] >> (8 * (i % 4)) & 0xFF);
  pos_ += (n + 3) / 4;
  return true;
}

IntArray RecordReader::readInts() {
  const int32_t n = readCount(1);
  // A count of 0 is also a valid empty array, so only ok_ tells failure apart.
  if (!ok_) return {};
  // Signed and unsigned words may alias each other.
  IntArray a(n, reinterpret_cast<const int32_t*>(words_ + pos_));
  pos_ += n;
  return a;
}

ColorArray RecordReader::readColors() {
  const int32_t n = readCount(1);
  if (!ok_) return {};
  ColorArray a(n, words_ + pos_);
  pos_ += n;
  return a;
}

StreamDoubles RecordReader::readDoublesInPlace() {
  const int32_t n = readCount(2);
  if (!ok_) return {};
  const StreamDoubles a(words_ + pos_, n);
  pos_ += 2 * n;
  return a;
}

bool RecordReader::readDoubles(std::vector<double>& out) {
  const int32_t n = readCount(2);
  if (!ok_) {
    out.clear();
    return false;
  }
  out.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) out[static_cast<size_t>(i)] = readDouble();
  return true;
}

}  // namespace zd
