#!/usr/bin/env bash
# Builds the Debian package canopy_<version>_amd64.deb from the normal build
# folder (reusing its binary), then tries it as an installed game: unpacked
# into a scratch root with dpkg -x, the game there must find its assets, pass
# --check and play a short headless run. lintian, desktop-file-validate and
# appstreamcli check the package and its desktop files.
# CANOPY_BUILD_DIR selects another build folder, CANOPY_JOBS caps the compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --package
build=${CANOPY_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
source scripts/jobs.sh
cmake --build "$build" -j"$jobs"
rm -f "$build"/canopy_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/canopy_*_amd64.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "package.sh: cpack made no canopy_*_amd64.deb in $build" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
game="$scratch/root/usr/games/canopy"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
version=$("$game" --version)
want="canopy $(dpkg-deb -f "$deb" Version)"
[ "$version" = "$want" ] || { echo "package.sh: the installed game says \"$version\", the package is \"$want\"" >&2; exit 1; }
"$game" --check >"$scratch/check.txt" || { cat "$scratch/check.txt" >&2; exit 1; }
"$game" --headless --seconds 2 --data-dir "$scratch/data" --dump "$scratch/dump.json" \
  --screenshot 60 "$scratch/shot.png"
[ -s "$scratch/dump.json" ] && [ -s "$scratch/shot.png" ]

desktop-file-validate "$scratch/root/usr/share/applications/canopy.desktop"
# The component id is the plain name until the project has a domain for a
# reverse-DNS id.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
  "$scratch/root/usr/share/metainfo/canopy.metainfo.xml" >/dev/null
lintian --fail-on error,warning "$deb"
echo "package: $deb installs and runs ($version)"
