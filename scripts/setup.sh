#!/usr/bin/env bash
# Sets zudori up on a fresh Debian machine: installs what is missing, builds
# the library, the examples and the benchmarks (not the tests) into
# build/release, and runs every example in out/, which receives the images
# and pages they write, and out/index.html, a page that shows them all. The
# compiler's output goes to build/release/setup.log and is shown only when
# the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
echo "zudori: building the library, examples and benchmarks in build/release (a few minutes the first time)"
mkdir -p build/release
log=build/release/setup.log
if ! { cmake --preset release && cmake --build --preset release; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "zudori: the build failed; the whole output is in $log" >&2
  exit 1
fi
echo "zudori: built $(ls build/release/libzudori.so.*.*.* | head -n 1)"

mkdir -p out
stamp=$(mktemp)
manifest=$(mktemp)
failed=0
for program in build/release/example-programs/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name=$(basename "$program")
  touch "$stamp"
  if ! (cd out && "../$program"); then
    echo "zudori: example $name failed" >&2
    failed=1
    continue
  fi
  written=()
  while IFS= read -r -d '' f; do
    written+=("$f")
  done < <(find out -maxdepth 1 -type f -newer "$stamp" -print0 | sort -z)
  list=${written[*]}
  printf '  %-22s %s\n' "$name" "${list:-(nothing written)}"
  # The program, its files and an empty field, each ended by a NUL byte: the
  # manifest scripts/gallery.sh reads.
  printf '%s\0' "$name" "${written[@]}" "" >>"$manifest"
done
rm -f "$stamp"
bash scripts/gallery.sh out "$manifest" || failed=1
rm -f "$manifest"
echo "zudori: examples written to out/ and shown on out/index.html; benchmarks in build/release/bench/"
exit "$failed"
