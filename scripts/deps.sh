#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test.
# Only what is missing is installed, so a ready machine pays nothing.
# With --fuzz it adds clang and its fuzzing runtime (for tools/fuzz.sh);
# with --package, the package checkers (for scripts/package.sh).
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libvorbis-dev
  libbox2d-dev nlohmann-json3-dev libpugixml-dev zlib1g-dev libzstd-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core python3
)
[ "${1:-}" != "--fuzz" ] || packages+=(clang libclang-rt-14-dev)
[ "${1:-}" != "--package" ] || packages+=(lintian desktop-file-utils appstream)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
