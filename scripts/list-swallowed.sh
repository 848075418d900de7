#!/usr/bin/env bash
# Writes tests/swallowed_expected.txt anew from what the tests swallow now: run it after a
# change that moves the lines of a step that swallows an error, and read the difference.
# Usage: scripts/list-swallowed.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
list=tests/swallowed_expected.txt
header=$(grep '^#' "$list")
out=$(mktemp -d)
# The header alone while the tests run, so that every swallowed error is printed.
printf '%s\n' "$header" > "$list"
for t in "$build"/tests/test_*; do
  [ -x "$t" ] || continue
  SLIDESHOW_LIST_SWALLOWED=1 QT_QPA_PLATFORM=offscreen "$t" > "$out/$(basename "$t").log" 2>&1 &
done
wait
{
  printf '%s\n' "$header"
  cat "$out"/*.log | sed -n 's/^SWALLOWED-IN //p' | sort -u
} > "$list"
rm -rf "$out"
git diff --stat -- "$list"
