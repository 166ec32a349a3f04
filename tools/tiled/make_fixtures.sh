#!/usr/bin/env bash
# Remakes tests/fixtures/tiled/{scenes,tilesets} with the real Tiled (1.8.2
# from Debian: apt-get install tiled zstd python3). The Sandbox (copied to
# tests/fixtures/tiled/source/Sandbox.tmj) and the hand-written
# tests/fixtures/tiled/source/Props.tmx are written in every
# layout the game reads (variants.py), and Tiled opens each one and saves it
# as TMX and JSON. Tiled's command line cannot be given a project in 1.8, and
# without one it drops the members of class properties, so the saving is
# done by Tiled's window, offscreen, with canopy.tiled-project open and a
# small script of ours (convert.js); the run leaves the user's own Tiled
# settings alone (a scratch home folder).
#
# The test SceneFormats.EveryFormatTiledSavesGivesTheSameScene loads them all.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
fixtures=$root/tests/fixtures/tiled
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME/mapeditor.org" "$XDG_CONFIG_HOME/tiled/extensions" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# A folder laid out like the assets: scenes/ beside tilesets/.
mkdir -p "$work/assets/scenes" "$work/assets/tilesets"
cp "$root/assets/tilesets/jungle.png" "$root/assets/tilesets/jungle.tsj" "$work/assets/tilesets/"
tiled --export-tileset tsx "$work/assets/tilesets/jungle.tsj" "$work/assets/tilesets/jungle.tsx"
# The Sandbox as it is today becomes the fixtures' own source, so that later
# edits of the real level do not break the comparison.
cp "$root/assets/scenes/Sandbox.tmj" "$fixtures/source/Sandbox.tmj"
python3 - "$fixtures/source/Sandbox.tmj" "$work/assets/scenes/Sandbox.src.tmj" <<'EOF'
import json, sys
m = json.load(open(sys.argv[1]))
for t in m["tilesets"]:
    t["source"] = t["source"].replace(".tsj", ".tsx")
json.dump(m, open(sys.argv[2], "w"), indent=1)
EOF
# The Sandbox has no class properties: the command line may turn it into TMX.
tiled --export-map tmx "$work/assets/scenes/Sandbox.src.tmj" "$work/assets/scenes/Sandbox.src.tmx"
cp "$fixtures/source/Props.tmx" "$work/assets/scenes/Props.src.tmx"
for map in Sandbox Props; do
  python3 "$root/tools/tiled/variants.py" "$work/assets/scenes/$map.src.tmx" "$work/assets/tilesets/jungle.tsx" \
    "$work/assets/scenes" "$map"
done

# Tiled restores its last session: the project and one map to start from.
cp "$root/canopy.tiled-project" "$root/canopy.objecttypes.json" "$work/"
cat > "$work/canopy.tiled-session" <<EOF
{"project": "$work/canopy.tiled-project", "openFiles": ["$work/assets/scenes/Props.src.tmx"],
 "activeFile": "$work/assets/scenes/Props.src.tmx"}
EOF
printf '[Project]\nLastSession=%s\n' "$work/canopy.tiled-session" > "$XDG_CONFIG_HOME/mapeditor.org/tiled.conf"
sed "s|@SCENES@|$work/assets/scenes|" "$root/tools/tiled/convert.js" > "$XDG_CONFIG_HOME/tiled/extensions/convert.js"
tiled > "$work/tiled.log" 2>&1 &
tiled_pid=$!
for _ in $(seq 1 240); do
  [ -e "$work/assets/scenes/done" ] && break
  sleep 0.5
done
kill "$tiled_pid" 2>/dev/null || true
wait "$tiled_pid" 2>/dev/null || true
if [ ! -e "$work/assets/scenes/done" ]; then
  echo "Tiled did not finish converting; its output:" >&2
  cat "$work/tiled.log" >&2
  exit 1
fi
if [ -s "$work/assets/scenes/done" ]; then
  echo "Tiled could not convert:" >&2
  cat "$work/assets/scenes/done" >&2
  exit 1
fi

rm -rf "$fixtures/scenes" "$fixtures/tilesets"
mkdir -p "$fixtures/scenes" "$fixtures/tilesets"
cp "$work/assets/tilesets/jungle.tsx" "$fixtures/tilesets/"
for f in "$work"/assets/scenes/*; do
  case "$f" in *.in.tmx|*.src.*|*/done) continue ;; esac
  cp "$f" "$fixtures/scenes/"
done
ls "$fixtures/scenes"
