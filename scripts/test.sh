#!/usr/bin/env bash
# Builds zudori with AddressSanitizer and UndefinedBehaviorSanitizer (warnings
# as errors), and the library with the thread tests alone with
# ThreadSanitizer; runs the thread tests, then the whole test suite. Any
# failing test, and any sanitizer report, fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
cmake --preset tsan >/dev/null
cmake --build --preset tsan
# A data race or lock-order report stops the run with a failing status.
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build/tsan/tests/thread_tests
# Last, so that its summary closes the run.
ctest --preset asan
