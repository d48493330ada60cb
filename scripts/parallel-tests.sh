#!/usr/bin/env bash
# Runs the whole suite several times at once over the same build, to show that no two tests
# share a file: every test writes only inside a temp folder of its own.
#   scripts/parallel-tests.sh [RUNS=4] [REPEATS=3] [JOBS_EACH=4]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-4} repeats=${2:-3} jobs=${3:-4}
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
for i in $(seq "$runs"); do
  ctest --test-dir build/default -j "$jobs" --repeat "until-fail:$repeats" >"$logs/$i.log" 2>&1 &
done
failed=0
for job in $(jobs -p); do wait "$job" || failed=1; done
for i in $(seq "$runs"); do
  echo "run $i: $(grep -E 'tests passed|tests failed' "$logs/$i.log" | tail -1)"
  grep -E '\((Failed|Timeout|SEGFAULT|Subprocess aborted)\)' "$logs/$i.log" || true
done
exit $failed
