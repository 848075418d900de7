#!/usr/bin/env bash
# Installs what is missing and builds into build/: the program and the files it ships
# (build/slideshow, build/resources/), or with --all also the tests and benchmarks.
#
#   bash scripts/build.sh         # what running needs (scripts/run.sh)
#   bash scripts/build.sh --all   # everything (scripts/test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
all=0
[ "${1:-}" = --all ] && all=1
if [ $all = 1 ]; then
  bash scripts/install-deps.sh --test
else
  bash scripts/install-deps.sh
fi
# GStreamer builds its plugin registry at its first use; doing it here keeps that
# cost out of the first player the tests or the program open.
gst-inspect-1.0 >/dev/null
# Without the tests the build needs neither GoogleTest nor Xlib's headers.
if [ ! -f build/build.ninja ]; then
  tests=OFF
  [ $all = 1 ] && tests=ON
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLIDESHOW_TESTS=$tests >/dev/null
elif [ $all = 1 ] && grep -q '^SLIDESHOW_TESTS:BOOL=OFF' build/CMakeCache.txt; then
  cmake -S . -B build -DSLIDESHOW_TESTS=ON >/dev/null
fi
if [ $all = 1 ]; then
  cmake --build build -j "$(nproc)"
else
  cmake --build build -j "$(nproc)" --target slideshow
fi
