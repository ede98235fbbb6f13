#!/usr/bin/env bash
# Builds zudori with AddressSanitizer and UndefinedBehaviorSanitizer (warnings
# as errors), the library with the thread tests alone with ThreadSanitizer,
# and the library with the tests that starve a process of address space
# alone without sanitizers; runs the thread tests, the starved processes,
# then the whole test suite. Any failing test, and any sanitizer report,
# fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
cmake --preset tsan >/dev/null
cmake --build --preset tsan
# A data race or lock-order report stops the run with a failing status.
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build/tsan/tests/thread_tests
# Child processes under RLIMIT_AS, which a sanitizer's runtime cannot run in.
# A failure there fails the run once the whole suite has run too.
cmake --preset starve >/dev/null
cmake --build --preset starve
starved=0
build/starve/tests/starve_tests || starved=$?
# Last, so that its summary closes the run.
ctest --preset asan
if [ "$starved" -ne 0 ]; then
  echo "starve_tests failed (build/starve/tests/starve_tests)" >&2
  exit "$starved"
fi
