#!/usr/bin/env bash
# Installs the built game under a temporary prefix, moves the prefix elsewhere and plays the
# demo from a third folder: the installed game finds its own files, names no folder of the
# checkout, and completes career level 1.
#   install_prefix.sh BUILD_DIR SOURCE_DIR APP_ID
set -euo pipefail
build=$1 source=$2 id=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/first" --strip >"$tmp/install.log"
mv "$tmp/first" "$tmp/moved"
prefix=$tmp/moved
for f in bin/kerbside share/kerbside/data/levels.json share/kerbside/fonts/DejaVuSans.ttf \
  share/kerbside/fonts/DejaVuSans-Bold.ttf share/applications/$id.desktop \
  share/metainfo/$id.metainfo.xml; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
for n in 16 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${n}x${n}/apps/$id.png
  file "$icon" | grep -q "PNG image data, $n x $n" || { echo "icon: $(file "$icon")"; exit 1; }
done
# A sanitizer build names its source files for its own reports, so only an ordinary build
# can be held to this.
# (ldd's list is read whole first: grep -q stopping at the first match would cut ldd off,
# and with pipefail the cut-off pipe would read as "no sanitizer".)
libs=$(ldd "$prefix/bin/kerbside")
if ! grep -q libasan <<<"$libs" && grep -q -F "$source" "$prefix/bin/kerbside"; then
  echo "the installed game names a folder of the checkout ($source)"
  exit 1
fi

mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data XDG_CONFIG_HOME=$tmp/home/config
"$prefix/bin/kerbside" --version | grep -Eqx "kerbside [0-9]+\.[0-9]+\.[0-9]+"
out=$("$prefix/bin/kerbside" --backend headless --demo)
echo "$out"
grep -q "level complete" <<<"$out"
grep -q ", 0 error lines" <<<"$out"
