#!/usr/bin/env bash
# Writes tests/swallowed_expected.txt anew from what the tests swallow now, and shows each line
# it adds (+) and drops (-). A swallowed error at a place without a label is not written: the
# list names places by label (platform::SwallowLabel), so the script names those places and
# fails; give the place a label, or stop the swallow.
# Usage: scripts/list-swallowed.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
list=tests/swallowed_expected.txt
header=$(grep '^#' "$list")
old=$(mktemp)
grep -v '^#' "$list" | sort -u > "$old" || true
out=$(mktemp -d)
# The header alone while the tests run, so that every swallowed error is printed.
printf '%s\n' "$header" > "$list"
for t in "$build"/tests/test_*; do
  [ -x "$t" ] || continue
  SLIDESHOW_LIST_SWALLOWED=1 QT_QPA_PLATFORM=offscreen "$t" > "$out/$(basename "$t").log" 2>&1 &
done
wait
cat "$out"/*.log | sed -n 's/^SWALLOWED-IN //p' | sort -u > "$out/all"
# A labelled place is "file#label"; an unlabelled one "file:line".
awk '$2 ~ /#/' "$out/all" > "$out/labelled"
awk '$2 !~ /#/' "$out/all" > "$out/unlabelled"
{
  printf '%s\n' "$header"
  cat "$out/labelled"
} > "$list"
comm -13 "$old" "$out/labelled" | sed 's/^/+ /'
comm -23 "$old" "$out/labelled" | sed 's/^/- /'
rc=0
if [ -s "$out/unlabelled" ]; then
  echo "Swallowed at places without a label (not written to $list):"
  cat "$out/unlabelled"
  rc=1
fi
rm -rf "$out" "$old"
python3 scripts/check-swallowed.py || rc=1
exit $rc
