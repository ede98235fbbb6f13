#include "core/stream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/file.h"

namespace qor {

namespace {

// Positions and capacities are 32-bit signed counts, so a stream holds at
// most INT32_MAX bytes.
constexpr int64_t kMaxStreamBytes = INT32_MAX;
constexpr int64_t kFirstCapacity = 8000;

// A text length as a write count; lengths beyond 32 bits give -1, which the
// writers refuse.
int32_t textLength(const char* text) {
  const size_t len = std::strlen(text);
  return len > static_cast<size_t>(kMaxStreamBytes) ? -1 : static_cast<int32_t>(len);
}

}  // namespace

// ostrstream

ostrstream::ostrstream(int32_t initialCapacity) {
  if (initialCapacity <= 0) return;
  auto* p = static_cast<char*>(std::malloc(static_cast<size_t>(initialCapacity)));
  if (!p) return;
  start_ = p;
  pos_ = p;
  end_ = p + initialCapacity;
}

ostrstream::~ostrstream() { std::free(start_); }

ostrstream::ostrstream(ostrstream&& other) noexcept
    : ostream(other),
      start_(std::exchange(other.start_, nullptr)),
      end_(std::exchange(other.end_, nullptr)),
      pos_(std::exchange(other.pos_, nullptr)) {
  other.clearFailure();
}

ostrstream& ostrstream::operator=(ostrstream&& other) noexcept {
  if (this != &other) {
    std::free(start_);
    ostream::operator=(other);
    start_ = std::exchange(other.start_, nullptr);
    end_ = std::exchange(other.end_, nullptr);
    pos_ = std::exchange(other.pos_, nullptr);
    other.clearFailure();
  }
  return *this;
}

bool ostrstream::reserve(int32_t n) {
  if (n < 0) {
    setFailed();
    return false;
  }
  if (end_ - pos_ >= n) return true;

  const int64_t used = pos_ - start_;
  const int64_t cap = end_ - start_;
  if (used + n > kMaxStreamBytes) {
    setFailed();
    return false;
  }
  // Geometric growth keeps the number of reallocations small; one large write
  // grows the buffer by exactly what it needs when doubling would not do.
  int64_t grown = cap == 0 ? kFirstCapacity : cap * 2;
  if (grown - used < n) grown = cap + n;
  // Near the size limit the doubled capacity is cut to the limit, which still
  // holds this write (checked above).
  if (grown > kMaxStreamBytes) grown = kMaxStreamBytes;

  auto* p = static_cast<char*>(std::realloc(start_, static_cast<size_t>(grown)));
  if (!p) {
    setFailed();
    return false;
  }
  start_ = p;
  pos_ = p + used;
  end_ = p + grown;
  return true;
}

void ostrstream::write(const void* bytes, int32_t n) {
  if (n == 0) return;
  if (n < 0 || !bytes) {
    setFailed();
    return;
  }
  // Bytes taken from this stream's own buffer would not survive its growth:
  // remember where they sit and find them again after it.
  const auto src = reinterpret_cast<uintptr_t>(bytes);
  const auto base = reinterpret_cast<uintptr_t>(start_);
  const bool inside = start_ && src >= base && src < reinterpret_cast<uintptr_t>(end_);
  const uintptr_t offset = src - base;
  if (!reserve(n)) return;
  const void* from = inside ? static_cast<const void*>(start_ + offset) : bytes;
  std::memmove(pos_, from, static_cast<size_t>(n));
  pos_ += n;
}

ostrstream& ostrstream::puts(const char* text) {
  if (text) write(text, textLength(text));
  return *this;
}

bool ostrstream::terminate() {
  if (!reserve(1)) return false;
  *pos_ = '\0';
  return true;
}

const char* ostrstream::text() {
  if (failed() || !terminate()) return nullptr;
  return start_;
}

zd::ByteBlock ostrstream::bytes() const {
  if (failed()) return {};
  return {size(), start_};
}

// ofstream

ofstream::~ofstream() {
  if (file_.handle) discard();
}

bool ofstream::open(const char* path) {
  if (file_.handle) return false;
  if (!zd::openOutputFile(path, file_)) return false;
  written_ = 0;
  clearFailure();
  return true;
}

bool ofstream::close() {
  if (file_.handle && !zd::finishOutputFile(file_, !failed())) setFailed();
  return !failed();
}

void ofstream::discard() {
  if (file_.handle) (void)zd::finishOutputFile(file_, false);
}

void ofstream::write(const void* bytes, int32_t n) {
  if (n == 0) return;
  if (n < 0 || !bytes || !file_.handle) {
    setFailed();
    return;
  }
  if (std::fwrite(bytes, static_cast<size_t>(n), 1, file_.handle) != 1)
    setFailed();
  else
    written_ += n;
}

ofstream& ofstream::puts(const char* text) {
  if (text) write(text, textLength(text));
  return *this;
}

ofstream& ofstream::put(int c) {
  if (!file_.handle || std::fputc(c & 0xFF, file_.handle) == EOF)
    setFailed();
  else
    ++written_;
  return *this;
}

int32_t ofstream::tell() {
  if (!file_.handle) return 0;
  if (written_ > kMaxStreamBytes) {
    setFailed();
    return -1;
  }
  return static_cast<int32_t>(written_);
}

void ofstream::flush() {
  if (file_.handle && std::fflush(file_.handle) != 0) setFailed();
}

}  // namespace qor
