#!/usr/bin/env bash
# Rebuilds the asset generator and rewrites the generated part of assets/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${CANOPY_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target canopy_artgen -j"$(nproc)"
SDL_VIDEODRIVER=dummy "$build/tools/artgen/canopy_artgen" "$root/assets"
echo "assets regenerated in $root/assets"
