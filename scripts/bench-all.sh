#!/usr/bin/env bash
# Every timing program once, one after another, pinned to the same cores, with the load
# average before each; then the end-to-end period and the effects on an X window
# (scripts/bench-show-period.sh). The table in docs/performance.md is one such run.
# Exits non-zero when any figure with a target misses it.
#
#   bash scripts/bench-all.sh [build-dir]
#   CORES=4-7 ONE_CORE=4 bash scripts/bench-all.sh build
set -u
build=${1:-build}
export CORES=${CORES:-0-3}
export ONE_CORE=${ONE_CORE:-${CORES%%[-,]*}}
status=0
load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "machine: $(nproc --all) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2-)"
for b in bench_slideshow_file bench_prepare_picture bench_show_pictures bench_move_button \
  bench_macro_text bench_ticker bench_folder_search bench_conversion_copy \
  bench_macro_text_memory bench_button_outline bench_header_walk bench_png_text bench_startup bench_movie_start \
  bench_slide_cpu bench_preview bench_decode_memory bench_progressive_jpeg; do
  echo
  echo "== $b on cores $CORES; load average $(load)"
  taskset -c "$CORES" "$build/bench/$b" || { echo "== $b: targets missed"; status=1; }
done
echo
bash "$(dirname "$0")/bench-show-period.sh" "$build" || status=1
exit $status
