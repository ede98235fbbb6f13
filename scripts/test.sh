#!/usr/bin/env bash
# Builds zudori with AddressSanitizer and UndefinedBehaviorSanitizer (warnings
# as errors) and runs the whole test suite. Any failing test, and any
# sanitizer report, fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
