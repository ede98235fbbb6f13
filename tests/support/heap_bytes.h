// The bytes the process holds on the heap right now, for tests that check
// what a piece of work costs in memory rather than how long it takes. Under
// a sanitizer its allocator answers (freed blocks waiting in quarantine do
// not count); otherwise the C library's allocator statistics do.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZD_TEST_SANITIZER_HEAP 1
// The sanitizer runtime's own count (its header does not come with every
// compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#define ZD_TEST_SANITIZER_HEAP 0
#include <malloc.h>
#endif

namespace zd::test {

inline size_t heapBytesInUse() {
#if ZD_TEST_SANITIZER_HEAP
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

}  // namespace zd::test
