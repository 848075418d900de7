#!/usr/bin/env bash
# The show's period end to end: the real program under Xvfb showing distinct, detailed
# 24- and 50-megapixel JPEG (q92), progressive JPEG and PNG in turn at a 1-second interval,
# a probe reading the screen (bench/bench_show_period.cpp), beside feh showing the same
# pictures, pinned to 4 cores: quiet, and with another program (stress-ng --cpu 4, the same
# niceness) busy on every one of the same cores; then on 1 core
# (for information) and the effects' lengths on a real X window (bench_effects under Xvfb).
# Exits non-zero when a figure with a target misses it or a picture is missing or unread.
# The pictures are made once into BENCH_DIR (about 1.5 GB, a few minutes).
#
#   bash scripts/bench-show-period.sh [build-dir]
#   CORES=0-3 ONE_CORE=0 BENCH_DIR=/tmp/period-pictures bash scripts/bench-show-period.sh
#   SAMPLING=444 bash scripts/bench-show-period.sh     (the JPEGs' colour: 422, 444 or 420)
set -u
build=${1:-build}
cores=${CORES:-0-3}
one=${ONE_CORE:-0}
sampling=${SAMPLING:-422}
export BENCH_DIR=${BENCH_DIR:-/tmp/slideshow-bench-period}
status=0

load() { cut -d' ' -f1-3 /proc/loadavg; }

# Runs the period bench with stress-ng's four busy workers on the same cores.
busy() {
  if ! command -v stress-ng >/dev/null; then
    echo "stress-ng is not installed: the busy figures are missing"
    return 1
  fi
  taskset -c "$cores" stress-ng --cpu 4 --quiet &
  local stress=$!
  sleep 1
  taskset -c "$cores" "$build/bench/bench_show_period" "$@"
  local rc=$?
  kill "$stress"
  wait "$stress" 2>/dev/null
  return $rc
}

period() {
  local mp=$1 rounds=$2
  echo "== $mp megapixels ($sampling) on 4 cores ($cores), quiet; load average $(load), $(nproc --all) cores in the machine"
  taskset -c "$cores" "$build/bench/bench_show_period" "$mp" "$rounds" quiet "$sampling" || status=1
  echo
  echo "== $mp megapixels ($sampling) on 4 cores ($cores), stress-ng --cpu 4 on the same cores; load average $(load)"
  busy "$mp" "$rounds" busy "$sampling" || status=1
  echo
}

period 24 2
period 50 3

echo "== 24 megapixels on 1 core ($one), for information (memory target only); load average $(load)"
taskset -c "$one" "$build/bench/bench_show_period" 24 1 info "$sampling" || status=1

echo
echo "== effects on a shown X window of 1920 x 1080 ($cores); load average $(load)"
QT_QPA_PLATFORM=xcb taskset -c "$cores" \
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$build/bench/bench_effects" || status=1

echo
echo "load average at the end: $(load)"
exit $status
