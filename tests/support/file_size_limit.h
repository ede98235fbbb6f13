// Runs a step in a child process whose files may not grow past a limit
// (RLIMIT_FSIZE), with SIGXFSZ ignored so that a write past the limit fails
// with EFBIG instead of ending the process: a file write that stops part way
// as it does on a full disk or a quota.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace zd::test {

// The step's answer in the child: 1 for true, 0 for false, -1 when the child
// could not be started or did not end normally (a crash, a sanitizer report).
inline int answerUnderFileSizeLimit(rlim_t limit, const std::function<bool()>& step) {
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit bytes{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &bytes) != 0) ::_exit(2);
    ::_exit(step() ? 1 : 0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  const int code = WEXITSTATUS(status);
  return code <= 1 ? code : -1;
}

}  // namespace zd::test
