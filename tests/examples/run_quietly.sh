#!/usr/bin/env bash
# Runs one example program in an empty folder of its own, as scripts/setup.sh
# runs it in out/, and fails when it exits with an error, writes nothing, or
# prints anything: setup.sh shows one line per example, and only errors may
# add to it.
#   run_quietly.sh PROGRAM
set -u
program=$1
name=$(basename "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && "$program" >"$work/.stdout" 2>"$work/.stderr")
status=$?
if [ "$status" -ne 0 ]; then
  echo "$name exited with $status" >&2
  cat "$work/.stderr" >&2
  exit 1
fi
if [ -s "$work/.stdout" ] || [ -s "$work/.stderr" ]; then
  echo "$name printed $(cat "$work/.stdout" "$work/.stderr" | wc -l) line(s) on success:" >&2
  head -n 10 "$work/.stdout" "$work/.stderr" >&2
  exit 1
fi
if [ -z "$(find "$work" -mindepth 1 -maxdepth 1 ! -name '.std*' -size +0c)" ]; then
  echo "$name wrote no file" >&2
  exit 1
fi
