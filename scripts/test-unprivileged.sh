#!/usr/bin/env bash
# Runs the permission cases (suites named *PermissionTest, see tests/support/permissions.h)
# of an already built build folder as an unprivileged user: as root they skip, since root
# reads and writes everything. Usage: scripts/test-unprivileged.sh [build folder, default
# build]. Run as root it drops to uid/gid 65534 for the cases; run as another user it runs
# them as that user. Fails when a case fails or skips, or when no case ran.
set -euo pipefail
build=$(cd "${1:-$(dirname "$0")/../build}" && pwd)
cd "$(dirname "$0")/.."
filter='*PermissionTest.*'
user=65534

# A test that skips for root by itself would never run anywhere.
if grep -rnE 'geteuid\(\) *== *0' tests --include='*.cpp'; then
  echo "test-unprivileged: use SKIP_UNLESS_PERMISSIONS_APPLY() (tests/support/permissions.h)" \
    "in a permission case, in a suite named *PermissionTest" >&2
  exit 1
fi

binaries=()
for b in "$build"/tests/test_*; do
  [ -f "$b" ] && [ -x "$b" ] && binaries+=("$b")
done
if [ ${#binaries[@]} -eq 0 ]; then
  echo "test-unprivileged: no test binaries under $build/tests" >&2
  exit 1
fi

# A fresh home for the user: data, configuration, cache, runtime and temporary folders.
home=$(mktemp -d /tmp/test-unprivileged.XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home"/{data,config,cache,runtime,tmp}
chmod 700 "$home/runtime"

run=()
if [ "$(id -u)" = 0 ]; then
  chown -R "$user:$user" "$home"
  run=(setpriv --reuid="$user" --regid="$user" --clear-groups)
fi
run+=(env -i PATH="$PATH" LANG="${LANG:-C.UTF-8}" HOME="$home" XDG_DATA_HOME="$home/data"
  XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
  TMPDIR="$home/tmp" QT_QPA_PLATFORM=offscreen SLIDESHOW_UNPRIVILEGED_RUN=1)
[ -n "${ASAN_OPTIONS:-}" ] && run+=(ASAN_OPTIONS="$ASAN_OPTIONS")
[ -n "${LSAN_OPTIONS:-}" ] && run+=(LSAN_OPTIONS="$LSAN_OPTIONS")
[ -n "${UBSAN_OPTIONS:-}" ] && run+=(UBSAN_OPTIONS="$UBSAN_OPTIONS")

# The binaries, and the test sources their fixtures and lists are read from, must be
# reachable for the user. Run as root in a tree below a closed folder (a clone in /root),
# the folders above get the search bit for others: enough to pass through, not to list.
reachable() { "${run[@]}" test -x "${binaries[0]}" -a -r "$(pwd)/tests/swallowed_expected.txt"; }
if ! reachable && [ "$(id -u)" = 0 ]; then
  for top in "$build" "$(pwd)"; do
    d=$top
    while [ "$d" != / ]; do
      if [ "$(stat -c %A "$d" | cut -c10)" != x ] && [ "$(stat -c %A "$d" | cut -c10)" != t ]; then
        echo "test-unprivileged: letting uid $user pass through $d (chmod o+x)"
        chmod o+x "$d"
      fi
      d=$(dirname "$d")
    done
  done
fi
if ! reachable; then
  echo "test-unprivileged: uid $user cannot reach $build or $(pwd)/tests; make the" \
    "folders above them readable (chmod o+rx)" >&2
  exit 1
fi

failed=0
passed=0
for b in "${binaries[@]}"; do
  log="$home/$(basename "$b").log"
  status=0
  (cd "$home/tmp" && "${run[@]}" "$b" --gtest_filter="$filter") >"$log" 2>&1 || status=$?
  ok=$(grep -c '^\[       OK \]' "$log" || true)
  skipped=$(grep -c '^\[  SKIPPED \]' "$log" || true)
  passed=$((passed + ok))
  if [ "$status" != 0 ] || [ "$skipped" != 0 ]; then
    failed=1
    echo "==== $(basename "$b"): exit $status, $skipped skipped"
    cat "$log"
  elif [ "$ok" != 0 ]; then
    echo "$(basename "$b"): $ok permission cases passed"
  fi
done

if [ "$passed" = 0 ]; then
  echo "test-unprivileged: no permission case ran (filter $filter)" >&2
  exit 1
fi
exit "$failed"
