#!/usr/bin/env bash
# The show's period end to end: the real program under Xvfb showing 24-megapixel JPEG,
# progressive JPEG and PNG mixed at a 1-second interval, a probe reading the screen
# (bench/bench_show_period.cpp), pinned to 4 cores (the figure with a target) and to 1
# (for information); then the effects' lengths on a real X window (bench_effects under
# Xvfb). Exits non-zero when a figure with a target misses it.
#
#   bash scripts/bench-show-period.sh [build-dir]
#   CORES=0-3 ONE_CORE=0 BENCH_DIR=/tmp/period-pictures bash scripts/bench-show-period.sh
set -u
build=${1:-build}
cores=${CORES:-0-3}
one=${ONE_CORE:-0}
export BENCH_DIR=${BENCH_DIR:-/tmp/slideshow-bench-period}
status=0

load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "== period on 4 cores ($cores); load average $(load), $(nproc --all) cores in the machine"
taskset -c "$cores" "$build/bench/bench_show_period" 2 || status=1

echo
echo "== period on 1 core ($one), for information; load average $(load)"
taskset -c "$one" "$build/bench/bench_show_period" 1 || true

echo
echo "== effects on a shown X window of 1920 x 1080 ($cores); load average $(load)"
QT_QPA_PLATFORM=xcb taskset -c "$cores" \
  xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$build/bench/bench_effects" || status=1

echo
echo "load average at the end: $(load)"
exit $status
