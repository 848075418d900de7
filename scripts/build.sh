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
if [ $all = 1 ]; then
  # The tests' build: line tables for the stacks a dying test prints. The program's libraries
  # are compiled a batch at a time as run.sh compiles them (the same batches), so this one
  # build also finds two files of a batch whose private names clash; the tests are compiled
  # a batch at a time too (tests/CMakeLists.txt). The checked build (build-asan/) compiles
  # every file of the program alone, so a file that compiles only after another of its batch
  # is found there.
  # A build folder made for running alone is turned into this one (and rebuilt).
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLIDESHOW_TESTS=ON \
    -DCMAKE_UNITY_BUILD=ON >/dev/null
elif [ ! -f build/build.ninja ]; then
  # Running alone needs neither the tests (nor GoogleTest and Xlib's headers) nor debug
  # information; each library's files are compiled a batch at a time, which parses the
  # common headers once per batch rather than once per file. The optimisation is the
  # tests' build's. A build folder that holds the tests' build is used as it is.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DSLIDESHOW_TESTS=OFF -DCMAKE_UNITY_BUILD=ON >/dev/null
fi
if [ $all = 1 ]; then
  cmake --build build -j "$(nproc)"
else
  cmake --build build -j "$(nproc)" --target slideshow
fi
