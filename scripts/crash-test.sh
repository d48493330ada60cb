#!/usr/bin/env bash
# The long run of the stored-settings crash test: a child process saving steadily is killed
# (SIGKILL) KILLS times at random moments, and the store must open cleanly after each kill,
# holding one of the last two committed values. The suite runs the same test with 50 kills.
#   scripts/crash-test.sh [KILLS=1000] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh --target prefs_tests >/dev/null
export KB_CRASH_KILLS="${1:-1000}"
[ -n "${2:-}" ] && export KB_CRASH_SEED="$2"
exec build/default/tests/prefs_tests --gtest_filter='PrefsCrash.*'
