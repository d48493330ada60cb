#!/usr/bin/env bash
# Builds the game (incrementally) and starts it. Options are passed to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh --target kerbside
exe=build/default/kerbside
has_backend=0
for a in "$@"; do case "$a" in --backend|--backend=*) has_backend=1 ;; esac; done
if [ $has_backend -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running a short headless demo instead of the window."
  exec "$exe" --backend headless --demo "$@"
fi
exec "$exe" "$@"
