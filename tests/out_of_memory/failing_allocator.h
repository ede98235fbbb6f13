// A replacement for the global allocation functions of this test program,
// through which a test makes the library run out of memory on purpose.
//
// The replacements allocate with the allocator they stand in front of (the
// sanitizer's), so that it still watches every block. The C functions
// (malloc, calloc, realloc, the aligned ones) are replaced too, so that the
// library's own C buffers and those of its dependencies run out as well: they
// answer null, operator new throws std::bad_alloc, when the limit in force
// says so (one count for both):
//   - failAt(n): the n-th allocation from now fails, and every one after it
//     while the limit is armed (a program that ran out of memory stays out);
//   - limitLiveBytes(b): any allocation fails that would take the bytes
//     allocated since the limit was armed, and not yet freed, past b.
// Every operator new of the process resolves to these, the library's too.
// The C allocations fontconfig makes itself are never refused: it does not
// survive a refusal (starve_tests runs it short of memory under RLIMIT_AS).
#pragma once

#include <cstddef>

namespace zdtest {

void failAt(long long n);
void limitLiveBytes(long long bytes);
// Lifts the limit; returns how many allocations were refused while it held.
long long unlimit();
// Allocations made since the last limit was armed or lifted.
long long allocationsSinceMark();
// Allocations refused since the last limit was armed.
long long refusalsSinceMark();

// Arms a limit for the scope of one call.
class AllocationLimit {
 public:
  static AllocationLimit failingAt(long long n) {
    failAt(n);
    return AllocationLimit();
  }
  static AllocationLimit liveBytes(long long bytes) {
    limitLiveBytes(bytes);
    return AllocationLimit();
  }
  ~AllocationLimit() { unlimit(); }
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;

 private:
  AllocationLimit() = default;
};

}  // namespace zdtest
