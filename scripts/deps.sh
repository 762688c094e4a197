#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when some are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libbullet-dev librecast-dev libglm-dev nlohmann-json3-dev libopenal-dev libstb-dev
  fonts-dejavu-core libegl-dev libgles-dev libgl1-mesa-dri mesa-utils libgtest-dev libgmock-dev
  libbenchmark-dev imagemagick xvfb xauth espeak-ng python3 clang-format-14
)
# `scripts/deps.sh fuzz`: also clang and its libFuzzer runtime, for the fuzz targets.
[ "${1:-}" = fuzz ] && packages+=(clang-14 libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y "${missing[@]}"
