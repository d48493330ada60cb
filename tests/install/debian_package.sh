#!/usr/bin/env bash
# Builds the Debian package, checks that it depends on the runtime libraries' packages,
# unpacks it into a temporary folder and runs the unpacked game headless for a few frames.
#   debian_package.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if ! cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log"
  exit 1
fi
deb=$(ls "$tmp"/out/kerbside_*.deb)
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for p in libsdl2 libbullet libopenal libsqlite3 libfreetype libepoxy libgl1; do
  grep -q "$p" <<<"$depends" || { echo "the package does not depend on $p"; exit 1; }
done

dpkg-deb -x "$deb" "$tmp/root"
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data XDG_CONFIG_HOME=$tmp/home/config
"$tmp/root/usr/bin/kerbside" --backend headless --scene Gameplay --frames 120 \
  --report "$tmp/report.json" --quiet
grep -q '"scene": "Gameplay"' "$tmp/report.json"
grep -q '"errors": 0' "$tmp/report.json"
