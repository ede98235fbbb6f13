#include "core/large_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zd {

namespace {

constexpr uintptr_t kPage = 4096;
constexpr size_t kAdvisedFrom = size_t{4} << 20;

}  // namespace

void adviseLargePages(void* p, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (p == nullptr || bytes < kAdvisedFrom) return;
  const auto begin = reinterpret_cast<uintptr_t>(p);
  // From the first whole page: a mapping that starts on a page is advised
  // whole, so that it stays one mapping (which a remap needs).
  const uintptr_t from = (begin + kPage - 1) & ~(kPage - 1);
  const uintptr_t to = (begin + bytes) & ~(kPage - 1);
  if (to > from) (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

}  // namespace zd
