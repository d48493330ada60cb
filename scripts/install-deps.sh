#!/usr/bin/env bash
# Installs, with apt-get and only when missing, every Debian package that the build,
# the game and the tests need. Nothing is downloaded any other way.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev libcli11-dev libglm-dev
  libbullet-dev libsdl2-dev libepoxy-dev libegl-dev libgles-dev libgl1-mesa-dri
  libfreetype-dev fonts-dejavu-core libopenal-dev libvorbis-dev libstb-dev
  clang-format clang-tidy-16
  xvfb xauth python3
  dpkg-dev file desktop-file-utils appstream
)

# Further packages a script needs for itself may be named on the command line
# (scripts/fuzz.sh: clang and libFuzzer).
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
