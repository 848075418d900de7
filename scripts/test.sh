#!/usr/bin/env bash
# Installs, builds and runs every test. Then the checked build (build-asan/, clang): the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz
# target for a bounded time on its seed corpus (scripts/fuzz.sh). Any finding fails.
# CHECKED_BUILD=0 stops after the first stage (a quick local run).
set -euo pipefail
cd "$(dirname "$0")/.."
# Everything the build, the tests and the checked build need (the checks below need python3).
bash scripts/install-deps.sh --test
# No folder includes one of a layer above it or names an include through ".."; each shared
# value is written by its owner only, and made from a number by its reader only.
python3 scripts/check-layers.py
# No window, control or handler keeps a form designer's numbered name.
python3 scripts/check-names.py
# The swallowed-error list names each allowed place by a label unique in its file.
python3 scripts/check-swallowed.py
# No file is opened by its name outside the read guard (platform/readguard.*), which refuses
# a FIFO, a device or a socket; the places that are safe without it are listed with why.
# The source's reading, before the build; the objects' check follows the build.
python3 scripts/check-opens.py
# The program's own files (autstart.dat, uautst.dat, wavlist.dat) are written only through
# core's SaveListFile, which leaves a file start-up has not read whole as it is.
python3 scripts/check-saves.py
# Each check above fails on every fault planted in a small tree of its own.
python3 scripts/test-checks.py
# build/ compiles the program's files in the batches run.sh compiles them in (two files of
# a batch whose private names clash break it); build-asan/ below compiles each file alone.
bash scripts/build.sh --all
# What the objects link (nm over build/'s objects, platform's and app's included): no
# function that opens a file by its name but where check-opens.py lists it for the source,
# no box, chooser or nested event loop but platform's dialogs and Form::ShowModal; then the
# planted faults that need the compiler (openings and boxes compiled into an object,
# conversions the warning flags refuse).
python3 scripts/check-opens.py --build build
python3 scripts/check-boxes.py --build build
python3 scripts/test-checks.py --build build
# Every C++ file as clang-format makes it.
bash scripts/check-format.sh
# Two shards a core: an end-to-end shard spends much of its time waiting for the program
# and the X server it started, so one a core leaves a third of the cores idle.
# (scripts/stress-tests.sh runs the shards as many at a time.) A failed run ends by
# repeating each failed test's failures (scripts/failed-tails.py).
run_tests() {
  local dir=$1 timeout=$2
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(( $(nproc) * 2 ))" \
    --timeout "$timeout") || {
    local rc=$?
    python3 scripts/failed-tails.py "$dir/Testing/Temporary/LastTest.log"
    return $rc
  }
}
run_tests build 600
# The cases that need a user whom permissions apply to: root reads and writes everything.
bash scripts/test-unprivileged.sh build
[ "${CHECKED_BUILD:-1}" = 1 ] || exit 0

echo "==== checked build: AddressSanitizer, UndefinedBehaviorSanitizer, fuzz targets"
if [ ! -f build-asan/build.ninja ]; then
  CXX=clang++-14 cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=OFF \
    -DSANITIZE=ON -DFUZZ=ON >/dev/null
fi
cmake --build build-asan -j "$(nproc)"
# The same objects' checks over files compiled one at a time: each file held to its own list.
python3 scripts/check-opens.py --build build-asan
python3 scripts/check-boxes.py --build build-asan
(
  source scripts/sanitizer-env.sh
  # No second chance: a test that fails once has found a fault, in the program or the test.
  run_tests build-asan 900
)
bash scripts/fuzz.sh
