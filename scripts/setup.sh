#!/usr/bin/env bash
# Sets zudori up on a fresh Debian machine: installs what is missing, builds
# the library, the examples and the benchmarks, and renders every example into
# out/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release

mkdir -p out
for program in build/release/example-programs/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  echo "example: $(basename "$program")"
  (cd out && "../$program")
done
echo "examples written to out/"
