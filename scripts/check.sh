#!/usr/bin/env bash
# The quick checks to run before landing: the source format, the layers' include rules, the
# build with warnings as errors (build/werror) and clang-tidy over the files changed since
# the branch left main. Options go to the build, e.g. -j6 (a -j also to clang-tidy).
# The full CI run is `bash .ci/run`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-format.sh
scripts/check-layers.sh
if [ ! -f build/werror/build.ninja ]; then
  cmake --preset werror >/dev/null
fi
cmake --build --preset werror "$@"

# clang-tidy over the source files changed since this branch left main (CI checks them all):
# each changed .cpp, and the .cpp beside each changed header.
jobs=()
for a in "$@"; do
  case "$a" in -j*) jobs=("$a") ;; esac
done
base=$(git merge-base HEAD main 2>/dev/null || true)
changed=()
if [ -n "$base" ]; then
  while IFS= read -r f; do
    case "$f" in
      tests/layers/*) ;;
      *.cpp) [ -f "$f" ] && changed+=("$f") ;;
      *.h) [ -f "${f%.h}.cpp" ] && changed+=("${f%.h}.cpp") ;;
    esac
  done < <(git diff --name-only "$base" -- src tests bench fuzz | sort -u)
fi
if [ ${#changed[@]} -gt 0 ]; then
  mapfile -t changed < <(printf '%s\n' "${changed[@]}" | sort -u)
  scripts/check-tidy.sh "${jobs[@]}" --build build/werror "${changed[@]}"
fi
echo "check: format, layers, the warnings-as-errors build and clang-tidy on the change are clean"
