#!/usr/bin/env bash
# Runs the windowed game under a virtual X display and prints what a frame
# costs: CPU per frame, frames per second, the 99th-percentile frame time
# and where a frame's time goes (the game's own work, presenting, the
# pacer's wake), resident memory, and how long the first frame takes to
# appear (over several launches: one launch on a shared machine says little).
#
#   tools/measure_window.sh [--seconds S] [--launches N] [--renderer software|default] [GAME OPTIONS...]
#
# Defaults: 20 s (the first 3 s are a warm-up and not counted), 5 launches
# for the first frame, the software renderer presenting straight to the X
# server (no OpenGL at all), 1280x720, sound off. Game options go on to the
# game, e.g. --scene Sandbox or --fps 30.
# Needs Xvfb (Debian package xvfb) and a built game in build/ (or $CANOPY_BIN).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=20
warmup=3
launches=5
renderer=software
while (($#)); do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --renderer) renderer=$2; shift 2 ;;
    --launches) launches=$2; shift 2 ;;
    *) break ;;
  esac
done
case $renderer in software|default) ;; *) echo "measure_window: --renderer is software or default" >&2; exit 2 ;; esac
[[ $launches =~ ^[0-9]+$ ]] || { echo "measure_window: --launches is a number" >&2; exit 2; }
((seconds > warmup)) || { echo "measure_window: --seconds must be more than the $warmup s warm-up" >&2; exit 2; }
bin=${CANOPY_BIN:-build/canopy}
[ -x "$bin" ] || { echo "measure_window: no game at $bin (build it first)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "measure_window: xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Everything below runs inside the virtual display.
cat >"$work/inner.sh" <<'INNER'
set -euo pipefail
work=$1 seconds=$2 warmup=$3 renderer=$4 bin=$5 launches=$6
shift 6
export SDL_AUDIODRIVER=dummy
if [ "$renderer" = software ]; then
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
fi
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Launches that only wait for the first frame, each with a fresh data folder.
for ((i = 0; i < launches; i++)); do
  rm -rf "$work/first"
  start=$(date +%s%3N)
  "$bin" --data-dir "$work/first" --frame-times "$work/first.txt" "$@" >/dev/null 2>&1 &
  pid=$!
  for ((w = 0; w < 300; w++)); do
    [ -s "$work/first.txt" ] && break
    sleep 0.01
  done
  kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  [ -s "$work/first.txt" ] && echo "$start $(head -n1 "$work/first.txt" | cut -d' ' -f1)" >>"$work/launches.txt"
  rm -f "$work/first.txt"
done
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

xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/inner.sh" "$work" "$seconds" "$warmup" "$renderer" "$bin" "$launches" "$@"

python3 - "$work" "$renderer" <<'REPORT'
import os, sys
work, renderer = sys.argv[1], sys.argv[2]
launch, t0, t1, c0, c1, tick, rss = (float(v) for v in open(f"{work}/window.txt").read().split())
# One line a frame: shown (ms since 1970), then the frame's work, its
# present and the pacer's late wake, in ms.
rows = [[float(v) for v in line.split()] for line in open(f"{work}/frames.txt") if line.strip()]
inside = [r for r in rows if t0 <= r[0] <= t1]
if len(inside) < 2:
    sys.exit("measure_window: fewer than two frames were shown while measuring")
def pct(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * p))]
gaps = [b[0] - a[0] for a, b in zip(inside, inside[1:])]
cpu_ms = (c1 - c0) / tick * 1000
span = (t1 - t0) / 1000
print(f"renderer            {renderer}")
print(f"frames measured     {len(inside)} in {span:.1f} s")
print(f"frames per second   {len(inside) / span:.1f}")
print(f"CPU per frame       {cpu_ms / len(inside):.2f} ms ({cpu_ms / 10 / span:.1f} % of a core)")
print(f"frame time p99      {pct(gaps, 0.99):.2f} ms (median {pct(gaps, 0.5):.2f} ms, "
      f"{sum(abs(g - 1000 / 60) > 1 for g in gaps) / len(gaps) * 100:.1f} % of frames off 16.7 ms by more than 1 ms)")
if len(inside[0]) >= 4:
    for name, col in (("  the game's work", 1), ("  presenting", 2), ("  pacer woke late", 3)):
        values = [r[col] for r in inside]
        print(f"{name:<20}p99 {pct(values, 0.99):.2f} ms, median {pct(values, 0.5):.2f} ms, max {max(values):.2f} ms")
print(f"resident memory     {rss / 1024:.1f} MB")
firsts = []
if os.path.exists(f"{work}/launches.txt"):
    firsts = sorted(b - a for a, b in (map(float, l.split()) for l in open(f"{work}/launches.txt") if l.strip()))
firsts_text = ", ".join(f"{v:.0f}" for v in firsts)
print(f"first frame shown   {rows[0][0] - launch:.0f} ms after launch"
      + (f"; over {len(firsts)} more launches median {firsts[len(firsts) // 2]:.0f} ms ({firsts_text})" if firsts else ""))
REPORT
