#!/usr/bin/env bash
# Fuzzes the game's file readers with libFuzzer, each for the given time, starting from its
# corpus in the tree (fuzz/corpus/<target>, only read). New inputs go to
# build/fuzz/corpus/<target>, and an input that crashes to build/fuzz/crashes/<target>/;
# add the ones worth keeping to fuzz/corpus/<target> (CTest replays that folder).
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# SECONDS defaults to 60; the targets are settings_file, input_script, level_table and
# prefs_open (all by default). Installs clang and libFuzzer when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
all=(settings_file input_script level_table prefs_open)
seconds=${1:-60}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: SECONDS must be a whole number above 0, not '$seconds'" >&2
  echo "usage: scripts/fuzz.sh [SECONDS] [${all[*]}]..." >&2
  exit 2
fi
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
for t in "${targets[@]}"; do
  if [[ " ${all[*]} " != *" $t "* ]]; then
    echo "fuzz: no target '$t' (there are: ${all[*]})" >&2
    exit 2
  fi
done

scripts/install-deps.sh clang libclang-rt-14-dev
if [ ! -f build/fuzz/build.ninja ]; then
  cmake --preset fuzz >/dev/null
fi
cmake --build build/fuzz --target "${targets[@]/#/fuzz_}" >/dev/null

# The stores' fuzz target writes a file for every input: in memory it runs twice as fast.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

status=0
for t in "${targets[@]}"; do
  work=build/fuzz/corpus/$t crashes=build/fuzz/crashes/$t
  mkdir -p "$work" "$crashes"
  log=build/fuzz/$t.log
  echo "fuzz: $t for $seconds s"
  exe=build/fuzz/fuzz/fuzz_$t
  if [ ! -x "$exe" ]; then
    echo "fuzz: $exe was not built" >&2
    exit 1
  fi
  if ! "$exe" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
    -rss_limit_mb=4096 -artifact_prefix="$crashes/" "$work" "fuzz/corpus/$t" >"$log" 2>&1; then
    echo "fuzz: $t FOUND A FAULT; the input is in $crashes/ and the report in $log" >&2
    grep -m1 -E 'ERROR|runtime error|deadly signal|abort' "$log" >&2 || true
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  cov=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -o 'cov: [0-9]*' || true)
  echo "fuzz: $t ran ${runs:-?} inputs, ${rate:-?} a second, ${cov:-cov: ?}"
done
exit $status
