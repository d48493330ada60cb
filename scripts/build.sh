#!/usr/bin/env bash
# Configures (once) and builds the default preset incrementally.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${KB_PRESET:-default}"
if [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset" -j "$(nproc)" "$@"
