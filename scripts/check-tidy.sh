#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy (the bug-prone and performance families;
# tests/ and bench/ each leave out a few) over every C++ file the default build compiles:
# src/, tests/, bench/ and fuzz/, all at once; or over the source files named (paths from
# the top folder). Lists each
# finding once, as FILE:LINE:COL, and fails on any. The build's compile_commands.json says
# how each file is compiled; a build folder that has none yet is configured first.
#   scripts/check-tidy.sh [-j N] [--build DIR] [FILE.cpp...]
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/check-tidy.sh [-j N] [--build DIR] [FILE.cpp...]"
jobs=$(nproc)
build=build/default
named=()
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs=${2:?$usage}; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    --build) build=${2:?$usage}; shift 2 ;;
    -*) echo "tidy: unknown option '$1' ($usage)" >&2; exit 2 ;;
    *) named+=("$1"); shift ;;
  esac
done

tidy=$(command -v clang-tidy-16 || true)
runner=$(command -v run-clang-tidy-16 || true)
if [ -z "$tidy" ] || [ -z "$runner" ]; then
  echo "tidy: clang-tidy-16 is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

if [ ! -f "$build/compile_commands.json" ]; then
  preset=$(basename "$build")
  cmake --preset "$preset" >/dev/null
fi

# Every file of the game's own folders, less the layer snippets that are meant not to compile;
# or only the files named.
root=$(printf '%s' "$PWD" | sed 's/[][\.*^$+?(){}|]/\\&/g')
files="^$root/(src|tests|bench|fuzz)/(?!layers/)"
count=$(grep -oE '"file": "[^"]+"' "$build/compile_commands.json" | sort -u |
  grep -E "\"$root/(src|tests|bench|fuzz)/" | grep -cv "/tests/layers/" || true)
if [ ${#named[@]} -gt 0 ]; then
  alternatives=""
  for f in "${named[@]}"; do
    if [ ! -f "$f" ]; then
      echo "tidy: no such file: $f" >&2
      exit 2
    fi
    path="$PWD/${f#./}"
    if ! grep -qF "\"file\": \"$path\"" "$build/compile_commands.json"; then
      echo "tidy: $f is not compiled by $build (only its .cpp files are checked)" >&2
      exit 2
    fi
    alternatives+="${alternatives:+|}$(printf '%s' "$path" | sed 's/[][\.*^$+?(){}|]/\\&/g')"
  done
  files="^($alternatives)\$"
  count=${#named[@]}
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
started=$SECONDS
if "$runner" -clang-tidy-binary "$tidy" -p "$build" -j "$jobs" -quiet "$files" >"$log" 2>&1; then
  echo "tidy: $count files clean in $((SECONDS - started)) s"
  exit 0
fi
# A header's finding shows once for every file that includes it; its path through a layer's
# include root reads as the source path.
findings=$(grep -E '^/[^ ]+:[0-9]+:[0-9]+: (error|warning): ' "$log" |
  sed -E "s#^$PWD/##; s#^$build/include-roots/[a-z]+/#src/#" | sort -u || true)
if [ -z "$findings" ]; then
  echo "tidy: clang-tidy failed without a finding; its output ends:" >&2
  tail -n 20 "$log" >&2
else
  echo "$findings" >&2
  echo "tidy: findings: $(echo "$findings" | wc -l)" >&2
fi
exit 1
