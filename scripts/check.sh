#!/usr/bin/env bash
# The quick checks to run before landing: the source format, the layers' include rules and
# the build with warnings as errors (build/werror). Options go to the build, e.g. -j6.
# The full CI run is `bash .ci/run`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-format.sh
scripts/check-layers.sh
if [ ! -f build/werror/build.ninja ]; then
  cmake --preset werror >/dev/null
fi
cmake --build --preset werror "$@"
echo "check: format, layers and the warnings-as-errors build are clean"
