#include "out_of_memory/failing_allocator.h"

#include <link.h>
#include <malloc.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>

// The allocators the replacements stand in front of: the sanitizer's, whose
// entry points it exports under these names, or the C library's own.
// This file is built without sanitizer instrumentation (the C functions are
// called while the sanitizer's runtime is still starting), so its state is
// kept in plain variables read and written through the compiler's atomic
// built-ins, and it instantiates no inline templates that an instrumented
// copy could stand in for.
extern "C" {
#ifdef ZDTEST_UNDER_ASAN
void* __interceptor_malloc(size_t);
void* __interceptor_calloc(size_t, size_t);
void* __interceptor_realloc(void*, size_t);
void __interceptor_free(void*);
void* __interceptor_memalign(size_t, size_t);
#define ZDTEST_REAL(name) __interceptor_##name
#else
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
#define ZDTEST_REAL(name) __libc_##name
#endif
}

namespace zdtest {
namespace {

enum Mode { kOff, kCount, kBytes };

int gMode = kOff;
long long gCountdown = 0;
long long gLimit = 0;
long long gLive = 0;
long long gRefused = 0;
long long gSeen = 0;

long long load(const long long& v) { return __atomic_load_n(&v, __ATOMIC_RELAXED); }
int mode() { return __atomic_load_n(&gMode, __ATOMIC_RELAXED); }
long long add(long long& v, long long d) { return __atomic_fetch_add(&v, d, __ATOMIC_RELAXED); }

// fontconfig does not survive a C allocation it is refused (it reads through
// the null it was given), so the limit passes over the allocations it makes
// itself. The library sets fontconfig up while it has room to spare and
// starve_tests covers running out inside it, under RLIMIT_AS. The code of
// the loaded fontconfig, found once when a limit is first armed:
struct CodeRange {
  uintptr_t from;
  uintptr_t to;
};
CodeRange gExempt[4] = {};
int gExemptCount = 0;
bool gExemptFound = false;

int findExempt(dl_phdr_info* info, size_t, void*) {
  if (!info->dlpi_name || !__builtin_strstr(info->dlpi_name, "libfontconfig.so")) return 0;
  for (int i = 0; i < info->dlpi_phnum && gExemptCount < 4; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
    const uintptr_t from = info->dlpi_addr + segment.p_vaddr;
    gExempt[gExemptCount++] = {from, from + segment.p_memsz};
  }
  return 1;
}

void findExemptCode() {
  if (gExemptFound) return;
  gExemptFound = true;
  dl_iterate_phdr(&findExempt, nullptr);
}

bool exempt(const void* caller) {
  const auto at = reinterpret_cast<uintptr_t>(caller);
  for (int i = 0; i < gExemptCount; ++i)
    if (at >= gExempt[i].from && at < gExempt[i].to) return true;
  return false;
}

// Whether an allocation of `size` bytes may go ahead under the limit.
bool allowed(std::size_t size) {
  add(gSeen, 1);
  switch (mode()) {
    case kCount:
      if (add(gCountdown, -1) <= 1) break;
      return true;
    case kBytes:
      if (load(gLive) + static_cast<long long>(size) > load(gLimit)) break;
      return true;
    default:
      return true;
  }
  add(gRefused, 1);
  return false;
}

void* counted(void* block) {
  if (block != nullptr && mode() == kBytes)
    add(gLive, static_cast<long long>(malloc_usable_size(block)));
  return block;
}

void uncounted(void* block) {
  if (block != nullptr && mode() == kBytes)
    add(gLive, -static_cast<long long>(malloc_usable_size(block)));
}

void* realAligned(std::size_t alignment, std::size_t size) {
  return ZDTEST_REAL(memalign)(alignment, size);
}

void* allocate(std::size_t size, std::size_t alignment, bool nothrow) {
  if (size == 0) size = 1;
  void* block = nullptr;
  if (allowed(size)) {
    block = alignment <= alignof(std::max_align_t) ? ZDTEST_REAL(malloc)(size)
                                                   : realAligned(alignment, size);
  }
  if (block == nullptr) {
    if (nothrow) return nullptr;
    throw std::bad_alloc();
  }
  return counted(block);
}

void release(void* block) noexcept {
  if (block == nullptr) return;
  uncounted(block);
  ZDTEST_REAL(free)(block);
}

// The C functions fail as the C library's do: a null result and ENOMEM.
void* refused() {
  errno = ENOMEM;
  return nullptr;
}

}  // namespace

void failAt(long long n) {
  findExemptCode();
  __atomic_store_n(&gCountdown, n, __ATOMIC_RELAXED);
  __atomic_store_n(&gRefused, 0, __ATOMIC_RELAXED);
  __atomic_store_n(&gSeen, 0, __ATOMIC_RELAXED);
  __atomic_store_n(&gMode, kCount, __ATOMIC_SEQ_CST);
}

void limitLiveBytes(long long bytes) {
  findExemptCode();
  __atomic_store_n(&gLimit, bytes, __ATOMIC_RELAXED);
  __atomic_store_n(&gLive, 0, __ATOMIC_RELAXED);
  __atomic_store_n(&gRefused, 0, __ATOMIC_RELAXED);
  __atomic_store_n(&gSeen, 0, __ATOMIC_RELAXED);
  __atomic_store_n(&gMode, kBytes, __ATOMIC_SEQ_CST);
}

long long unlimit() {
  __atomic_store_n(&gMode, kOff, __ATOMIC_SEQ_CST);
  const long long refused = __atomic_exchange_n(&gRefused, 0, __ATOMIC_RELAXED);
  __atomic_store_n(&gSeen, 0, __ATOMIC_RELAXED);
  return refused;
}

long long allocationsSinceMark() { return load(gSeen); }

long long refusalsSinceMark() { return load(gRefused); }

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

extern "C" {

void* malloc(size_t size) {
  if (!zdtest::exempt(__builtin_return_address(0)) && !zdtest::allowed(size))
    return zdtest::refused();
  return zdtest::counted(ZDTEST_REAL(malloc)(size));
}

void* calloc(size_t count, size_t size) {
  if (!zdtest::exempt(__builtin_return_address(0)) && !zdtest::allowed(count * size))
    return zdtest::refused();
  return zdtest::counted(ZDTEST_REAL(calloc)(count, size));
}

void* realloc(void* block, size_t size) {
  const bool exempt = zdtest::exempt(__builtin_return_address(0));
  if (block == nullptr) {
    if (!exempt && !zdtest::allowed(size)) return zdtest::refused();
    return zdtest::counted(ZDTEST_REAL(malloc)(size));
  }
  if (size == 0) {
    zdtest::release(block);
    return nullptr;
  }
  if (!exempt && !zdtest::allowed(size)) return zdtest::refused();
  const size_t before = malloc_usable_size(block);
  void* moved = ZDTEST_REAL(realloc)(block, size);
  if (moved != nullptr && zdtest::mode() == zdtest::kBytes)
    zdtest::add(zdtest::gLive, static_cast<long long>(malloc_usable_size(moved)) -
                                   static_cast<long long>(before));
  return moved;
}

void free(void* block) { zdtest::release(block); }

int posix_memalign(void** out, size_t alignment, size_t size) {
  if (!zdtest::allowed(size)) return ENOMEM;
  void* block = zdtest::realAligned(alignment, size);
  if (block == nullptr) return ENOMEM;
  *out = zdtest::counted(block);
  return 0;
}

void* aligned_alloc(size_t alignment, size_t size) {
  if (!zdtest::allowed(size)) return zdtest::refused();
  return zdtest::counted(zdtest::realAligned(alignment, size));
}

void* memalign(size_t alignment, size_t size) {
  if (!zdtest::allowed(size)) return zdtest::refused();
  return zdtest::counted(zdtest::realAligned(alignment, size));
}

}  // extern "C"
