#!/usr/bin/env bash
# Plays the Bestiary headless with a scripted run: the hero climbs onto the
# template snake's ledge and punches it to death. Prints when the snake died
# and what it dropped, and leaves a dump, a trace and a screenshot of the
# loot on the ledge in the output folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-out/bestiary-demo}
mkdir -p "$out"
bin=${CANOPY_BIN:-build/canopy}
[ -x "$bin" ] || { cmake -S . -B build >/dev/null && cmake --build build -j"$(nproc)" --target canopy; }
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" --headless --scene Bestiary --seconds 8 \
  --data-dir "$out/data" --input tools/demo/bestiary_run.txt \
  --trace "$out/trace.jsonl" --watch Snake --dump "$out/dump.json" --screenshot 420 "$out/bestiary.png"
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
died = None
for line in open(out + "/trace.jsonl"):
    t = json.loads(line)
    if t["watch"].get("Snake") is None:
        died = t
        break
d = json.load(open(out + "/dump.json"))
loot = [o for o in d["objects"] if o["tag"] in ("Coin", "HP") and o["path"] == o["name"]]
if died is None:
    print("the snake is still alive")
    sys.exit(1)
coins = next(c["fields"]["coins"] for o in d["objects"] if o["name"] == "GameManager"
             for c in o["components"] if c["type"] == "GameManager")
print("snake gone at %.2f s; lying on its ledge: %d coin(s) and %d life potion(s) at %s; coins picked up: %d" % (
    died["time"], sum(o["tag"] == "Coin" for o in loot), sum(o["tag"] == "HP" for o in loot),
    ", ".join("x=%.1f" % o["position"][0] for o in loot), coins))
print("screenshot: %s/bestiary.png" % out)
PY
