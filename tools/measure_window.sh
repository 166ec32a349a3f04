#!/usr/bin/env bash
# Runs the windowed game under a virtual X display and prints what a frame
# costs: CPU per frame, frames per second, the 99th-percentile frame time,
# resident memory and how long the first frame took to appear.
#
#   tools/measure_window.sh [--seconds S] [--renderer software|default] [GAME OPTIONS...]
#
# Defaults: 20 s (the first 3 s are a warm-up and not counted), the software
# renderer presenting straight to the X server (no OpenGL at all), 1280x720,
# sound off. Game options go on to the game, e.g. --scene Sandbox or --fps 30.
# Needs Xvfb (Debian package xvfb) and a built game in build/ (or $CANOPY_BIN).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=20
warmup=3
renderer=software
while (($#)); do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --renderer) renderer=$2; shift 2 ;;
    *) break ;;
  esac
done
case $renderer in software|default) ;; *) echo "measure_window: --renderer is software or default" >&2; exit 2 ;; esac
((seconds > warmup)) || { echo "measure_window: --seconds must be more than the $warmup s warm-up" >&2; exit 2; }
bin=${CANOPY_BIN:-build/canopy}
[ -x "$bin" ] || { echo "measure_window: no game at $bin (build it first)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "measure_window: xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Everything below runs inside the virtual display.
cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
work=$1 seconds=$2 warmup=$3 renderer=$4 bin=$5
shift 5
export SDL_AUDIODRIVER=dummy
if [ "$renderer" = software ]; then
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
fi
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
launch=$(date +%s%3N)
"$bin" --data-dir "$work/data" --frame-times "$work/frames.txt" "$@" >"$work/game.log" 2>&1 &
pid=$!
sleep "$warmup"
kill -0 "$pid" 2>/dev/null || { echo "measure_window: the game ended early:" >&2; cat "$work/game.log" >&2; exit 1; }
t0=$(date +%s%3N); c0=$(cpu "$pid")
sleep $((seconds - warmup))
t1=$(date +%s%3N); c1=$(cpu "$pid")
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
kill "$pid"; wait "$pid" 2>/dev/null || true
echo "$launch $t0 $t1 $c0 $c1 $(getconf CLK_TCK) $rss" >"$work/window.txt"
INNER

xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/inner.sh" "$work" "$seconds" "$warmup" "$renderer" "$bin" "$@"

python3 - "$work/window.txt" "$work/frames.txt" "$renderer" <<'REPORT'
import sys
launch, t0, t1, c0, c1, tick, rss = (float(v) for v in open(sys.argv[1]).read().split())
shown = [float(line) for line in open(sys.argv[2]) if line.strip()]
inside = [t for t in shown if t0 <= t <= t1]
if len(inside) < 2:
    sys.exit("measure_window: fewer than two frames were shown while measuring")
gaps = sorted(b - a for a, b in zip(inside, inside[1:]))
p99 = gaps[min(len(gaps) - 1, int(len(gaps) * 0.99))]
cpu_ms = (c1 - c0) / tick * 1000
span = (t1 - t0) / 1000
print(f"renderer            {sys.argv[3]}")
print(f"frames measured     {len(inside)} in {span:.1f} s")
print(f"frames per second   {len(inside) / span:.1f}")
print(f"CPU per frame       {cpu_ms / len(inside):.2f} ms ({cpu_ms / 10 / span:.1f} % of a core)")
print(f"frame time p99      {p99:.2f} ms (median {gaps[len(gaps) // 2]:.2f} ms)")
print(f"resident memory     {rss / 1024:.1f} MB")
print(f"first frame shown   {shown[0] - launch:.0f} ms after launch")
REPORT
