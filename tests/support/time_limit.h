// A time limit for tests of work that once did not end: the work runs on a
// thread of its own while the test waits for it. Work that is still running
// at the limit is a hang; a hung thread cannot be stopped and would hold the
// whole test run, so the test program reports it and ends at once, which
// the test runner counts as a failure.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <utility>

namespace zd::test {

// Generous, for sanitizer builds on a busy machine: the work it guards
// takes milliseconds when it ends at all.
inline constexpr std::chrono::seconds kHangLimit{60};

// Runs work() and returns its result, or ends the program when it has not
// come back within limit. what names the work in the report.
template <class Work>
auto endsWithin(const char* what, Work&& work, std::chrono::seconds limit = kHangLimit) {
  using Result = decltype(work());
  std::packaged_task<Result()> task(std::forward<Work>(work));
  std::future<Result> result = task.get_future();
  std::thread runner(std::move(task));
  if (result.wait_for(limit) != std::future_status::ready) {
    std::fprintf(stderr, "HANG: %s did not end within %lld s\n", what,
                 static_cast<long long>(limit.count()));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  }
  runner.join();
  return result.get();
}

}  // namespace zd::test
