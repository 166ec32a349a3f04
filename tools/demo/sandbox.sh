#!/usr/bin/env bash
# Plays the Sandbox headless with a scripted run: right, a jump, an air jump
# over the gap, an arrow. Prints where the hero ended and its mana, and
# leaves a dump and a screenshot in the output folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-out/sandbox-demo}
mkdir -p "$out"
bin=${CANOPY_BIN:-build/canopy}
[ -x "$bin" ] || { cmake -S . -B build >/dev/null && cmake --build build -j"$(nproc)" --target canopy; }
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" --headless --scene Sandbox --seconds 6 \
  --data-dir "$out/data" --input tools/demo/sandbox_run.txt \
  --dump "$out/dump.json" --screenshot 300 "$out/sandbox.png"
python3 - "$out/dump.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
hero = next(o for o in d["objects"] if o["name"] == "Player")
mana = next(c["fields"]["mana"] for c in hero["components"] if c["type"] == "Player")
print("hero at x=%.2f y=%.2f, mana %d" % (hero["position"][0], hero["position"][1], mana))
PY
