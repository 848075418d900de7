#!/usr/bin/env bash
# The suite on a busy small machine: runs it N times in a row pinned to two cores, with
# stress-ng keeping both of those cores busy, and stops at the first failed run, naming the
# tests that failed. A test that fails here waits for time instead of for the state it
# checks. Not part of .ci/run: a whole run takes about an hour on two cores.
#
#   scripts/stress-tests.sh [-n RUNS] [-c A,B] [--ctest BUILD_DIR]...
#
#   -n RUNS          how many runs (default 5, or $STRESS_RUNS)
#   -c A,B           the two cores (default 6,7, or $STRESS_CORES)
#   --ctest DIR      run only the ctest stage of the existing build DIR (again for each
#                    DIR given, in order) instead of the whole scripts/test.sh
#   -R REGEX         with --ctest: only the tests whose names match (ctest -R)
#
# Each run's output is kept in $STRESS_LOGS (default /tmp/stress-tests), one file a run.
set -uo pipefail
cd "$(dirname "$0")/.."

runs=${STRESS_RUNS:-5}
cores=${STRESS_CORES:-6,7}
dirs=()
only=()
while [ $# -gt 0 ]; do
  case $1 in
    -n) runs=$2; shift 2 ;;
    -c) cores=$2; shift 2 ;;
    --ctest) dirs+=("$2"); shift 2 ;;
    -R) only=(-R "$2"); shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) echo "stress-tests.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
if ! [[ $cores =~ ^[0-9]+,[0-9]+$ ]]; then
  echo "stress-tests.sh: cores must be two numbers, A,B (got $cores)" >&2
  exit 2
fi
for tool in taskset stress-ng; do
  command -v "$tool" >/dev/null || { echo "stress-tests.sh: $tool is not installed" >&2; exit 2; }
done
for d in "${dirs[@]}"; do
  [ -f "$d/CTestTestfile.cmake" ] || { echo "stress-tests.sh: $d is no test build" >&2; exit 2; }
done
logs=${STRESS_LOGS:-/tmp/stress-tests}
mkdir -p "$logs"

stress_pid=
stop_stress() {
  [ -n "$stress_pid" ] || return 0
  kill "$stress_pid" 2>/dev/null
  wait "$stress_pid" 2>/dev/null
  stress_pid=
}
trap stop_stress EXIT
trap 'exit 130' INT TERM

# The tests that failed in a ctest log ("The following tests FAILED:" and its list), and
# the GoogleTest cases that failed inside them.
failed_tests() {
  sed -n '/The following tests FAILED:/,$p' "$1"
  grep -E '^\[  FAILED  \] [^ ]+\.[^ ]+' "$1" | grep -v ' listed below' | sort -u
}

# One run, its output in the file $1; its status is the run's.
one_run() {
  local out=$1 rc=0 d
  if [ ${#dirs[@]} -eq 0 ]; then
    taskset -c "$cores" bash scripts/test.sh >"$out" 2>&1 || rc=$?
    return $rc
  fi
  for d in "${dirs[@]}"; do
    echo "==== ctest in $d" >>"$out"
    # A sanitizer build runs with the options scripts/test.sh gives it; two shards a core,
    # as scripts/test.sh runs them.
    (grep -q '^SANITIZE:BOOL=ON' "$d/CMakeCache.txt" && source scripts/sanitizer-env.sh
      cd "$d" && QT_QPA_PLATFORM=offscreen taskset -c "$cores" \
      ctest --output-on-failure -j 4 --timeout 600 "${only[@]}") >>"$out" 2>&1 || rc=$?
    [ $rc -eq 0 ] || return $rc
  done
  return 0
}

what="scripts/test.sh"
[ ${#dirs[@]} -eq 0 ] || what="ctest in ${dirs[*]} ${only[*]}"
echo "stress-tests: $runs run(s) on cores $cores beside stress-ng --cpu 2: $what"
stress-ng --cpu 2 --taskset "$cores" --timeout 0 --quiet &
stress_pid=$!
for ((i = 1; i <= runs; i++)); do
  out="$logs/run-$i.log"
  : >"$out"
  start=$(date +%s)
  if one_run "$out"; then
    echo "run $i/$runs: passed in $(( $(date +%s) - start )) s ($out)"
  else
    echo "run $i/$runs: FAILED after $(( $(date +%s) - start )) s ($out)"
    failed_tests "$out"
    exit 1
  fi
done
echo "stress-tests: all $runs run(s) passed"
