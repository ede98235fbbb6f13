#!/usr/bin/env bash
# The README shows examples/first_chart.c as "Your first chart"; the first
# command of the README builds and runs that file. The two must not drift.
#   readme_first_chart.sh SOURCE_DIR
set -u
source=$1
shown=$(awk '/^```c$/ { inside = 1; next } /^```$/ { if (inside) exit } inside' "$source/README.md")
if [ -z "$shown" ]; then
  echo "README.md shows no C program" >&2
  exit 1
fi
if ! diff -u <(printf '%s\n' "$shown") "$source/examples/first_chart.c" >&2; then
  echo "README.md's first chart differs from examples/first_chart.c" >&2
  exit 1
fi
