#include "out_of_memory/failing_allocator.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace zdtest {
namespace {

enum Mode { kOff, kCount, kBytes };

std::atomic<int> gMode{kOff};
std::atomic<long long> gCountdown{0};
std::atomic<long long> gLimit{0};
std::atomic<long long> gLive{0};
std::atomic<long long> gRefused{0};
std::atomic<long long> gSeen{0};

// Whether an allocation of `size` bytes may go ahead under the limit.
bool allowed(std::size_t size) {
  gSeen.fetch_add(1, std::memory_order_relaxed);
  switch (gMode.load(std::memory_order_relaxed)) {
    case kCount:
      if (gCountdown.fetch_sub(1, std::memory_order_relaxed) <= 1) break;
      return true;
    case kBytes:
      if (gLive.load(std::memory_order_relaxed) + static_cast<long long>(size) >
          gLimit.load(std::memory_order_relaxed))
        break;
      return true;
    default:
      return true;
  }
  gRefused.fetch_add(1, std::memory_order_relaxed);
  return false;
}

void* allocate(std::size_t size, std::size_t alignment, bool nothrow) {
  if (size == 0) size = 1;
  void* block = nullptr;
  if (allowed(size)) {
    if (alignment <= alignof(std::max_align_t)) {
      block = std::malloc(size);
    } else if (posix_memalign(&block, alignment, size) != 0) {
      block = nullptr;
    }
  }
  if (block == nullptr) {
    if (nothrow) return nullptr;
    throw std::bad_alloc();
  }
  if (gMode.load(std::memory_order_relaxed) == kBytes)
    gLive.fetch_add(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
  return block;
}

void release(void* block) noexcept {
  if (block == nullptr) return;
  if (gMode.load(std::memory_order_relaxed) == kBytes)
    gLive.fetch_sub(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
  std::free(block);
}

}  // namespace

void failAt(long long n) {
  gCountdown = n;
  gRefused = 0;
  gSeen = 0;
  gMode = kCount;
}

void limitLiveBytes(long long bytes) {
  gLimit = bytes;
  gLive = 0;
  gRefused = 0;
  gSeen = 0;
  gMode = kBytes;
}

long long unlimit() {
  gMode = kOff;
  const long long refused = gRefused.exchange(0);
  gSeen = 0;
  return refused;
}

long long allocationsSinceMark() { return gSeen.load(); }

}  // namespace zdtest

// Blocks freed after the byte limit was lifted may take the live count below
// zero; it is reset whenever a limit is armed, so that does no harm.
void* operator new(std::size_t size) { return zdtest::allocate(size, 0, false); }
void* operator new[](std::size_t size) { return zdtest::allocate(size, 0, false); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return zdtest::allocate(size, 0, true);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return zdtest::allocate(size, 0, true);
}
void* operator new(std::size_t size, std::align_val_t a) {
  return zdtest::allocate(size, static_cast<std::size_t>(a), false);
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return zdtest::allocate(size, static_cast<std::size_t>(a), false);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return zdtest::allocate(size, static_cast<std::size_t>(a), true);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return zdtest::allocate(size, static_cast<std::size_t>(a), true);
}
void operator delete(void* p) noexcept { zdtest::release(p); }
void operator delete[](void* p) noexcept { zdtest::release(p); }
void operator delete(void* p, std::size_t) noexcept { zdtest::release(p); }
void operator delete[](void* p, std::size_t) noexcept { zdtest::release(p); }
void operator delete(void* p, std::align_val_t) noexcept { zdtest::release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { zdtest::release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { zdtest::release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { zdtest::release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { zdtest::release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { zdtest::release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  zdtest::release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  zdtest::release(p);
}
