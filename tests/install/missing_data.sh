#!/usr/bin/env bash
# A game program without its data folder (copied elsewhere, or pointed at a wrong folder) ends
# at once with status 2 and one line that says where it looked and how to mend it.
#   missing_data.sh KERBSIDE
set -euo pipefail
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$game" "$tmp/kb"
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data XDG_CONFIG_HOME=$tmp/home/config
check() {
  local status=0
  "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
  [ "$status" -eq 2 ] || { echo "status $status, not 2: $*"; cat "$tmp/err"; exit 1; }
  [ "$(wc -l <"$tmp/err")" -eq 1 ] || { echo "not one line: $*"; cat "$tmp/err"; exit 1; }
  grep -q "no data/levels.json there" "$tmp/err" || { cat "$tmp/err"; exit 1; }
  [ ! -s "$tmp/out" ] || { echo "unexpected output: $*"; cat "$tmp/out"; exit 1; }
}
check "$tmp/kb" --backend headless --demo
KERBSIDE_DATA_DIR=$tmp/nowhere check "$game" --backend headless --frames 5
# --version still answers without the data.
"$tmp/kb" --version | grep -Eqx "kerbside [0-9]+\.[0-9]+\.[0-9]+"
echo "one line, status 2"
