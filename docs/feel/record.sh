#!/usr/bin/env bash
# Records the mix of the Sandbox run (run.txt) in a real window under a
# virtual display, through SDL's disk audio driver, and measures it with sox.
# Usage: docs/feel/record.sh [seconds]   (needs xvfb-run and sox)
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${CANOPY_BIN:-build/canopy}
seconds=${1:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mix.raw" SDL_FRAMEBUFFER_ACCELERATION=0 \
  timeout -s INT "$seconds" xvfb-run -a -s "-screen 0 1280x720x24" \
  "$bin" --scene Sandbox --fps 60 --data-dir "$work/data" --input docs/feel/run.txt || true
sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/mix.raw" "$work/mix.wav"
sox "$work/mix.wav" -n stats 2>&1 | grep -E 'Pk lev dB|RMS lev dB|Length s|Flat factor|Pk count'
