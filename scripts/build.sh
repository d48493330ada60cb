#!/usr/bin/env bash
# Configures (once) and builds the default preset incrementally.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${KB_PRESET:-default}"
# KB_WERROR=1 (set by CI) makes a fresh configure treat every compiler warning as an error.
extra=()
if [ "${KB_WERROR:-0}" = 1 ]; then extra+=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON); fi
if [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" "${extra[@]}" >/dev/null
fi
cmake --build --preset "$preset" -j "$(nproc)" "$@"
