#!/usr/bin/env bash
# Remakes the screenshots of docs/feel/ from the Sandbox, headless: the
# scripted runs run.txt (start to spikes) and pit.txt (a fall into the pit).
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${CANOPY_BIN:-build/canopy}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
shot() {  # name script frame
  "$bin" --headless --scene Sandbox --frames $(($3 + 1)) --data-dir "$data" --input "docs/feel/$2" \
    --screenshot "$3" "docs/feel/$1.png"
}
shot start run.txt 1
shot run run.txt 100
shot over-the-pit run.txt 215
shot arrow-release run.txt 311
shot checkpoint-passed run.txt 372
shot hurt run.txt 459
shot death-in-the-pit pit.txt 330
shot touch-held touch.txt 44
