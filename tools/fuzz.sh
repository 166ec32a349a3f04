#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers, in build-fuzz/) and runs one for a bounded time:
#   tools/fuzz.sh save  [RUNS] [SECONDS]   the save file reader
#   tools/fuzz.sh scene [RUNS] [SECONDS]   the scene and prefab loader
# Defaults: 1000000 runs, 600 s. Extra libFuzzer flags can follow "--".
# Each target works in out/fuzz/TARGET/: the corpus there grows with what the
# fuzzer finds and is reused next time; a crashing input is kept as crash-*
# and replays with: build-fuzz/fuzz/TARGET_fuzz FILE
set -euo pipefail
cd "$(dirname "$0")/.."

which=${1:-}
case "$which" in
  save) target=save_reader_fuzz max_len=4096 ;;
  scene) target=scene_loader_fuzz max_len=1048576 ;;
  *) echo "usage: tools/fuzz.sh save|scene [RUNS] [SECONDS] [-- libFuzzer flags]" >&2; exit 2 ;;
esac
shift
runs=1000000
seconds=600
if [[ ${1:-} =~ ^[0-9]+$ ]]; then runs=$1; shift; fi
if [[ ${1:-} =~ ^[0-9]+$ ]]; then seconds=$1; shift; fi
if [ "${1:-}" = "--" ]; then shift; fi

scripts/deps.sh --fuzz
cxx=${CLANGXX:-clang++}
command -v "$cxx" >/dev/null || { echo "fuzz: $cxx not found" >&2; exit 1; }
build=${CANOPY_FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCANOPY_FUZZ=ON \
  -DCANOPY_BENCH=OFF >/dev/null
source scripts/jobs.sh
cmake --build "$build" -j"$jobs" --target "$target" make_save_seeds

out=out/fuzz/$which
corpus=$out/corpus
mkdir -p "$corpus"
if [ "$which" = save ]; then
  "$build/fuzz/make_save_seeds" "$corpus"
else
  # The game's own map with a real prefab, and small maps (JSON and TMX)
  # placing each of the game's prefabs as the fuzzed one.
  i=0
  while IFS= read -r -d '' prefab; do
    { cat assets/scenes/Sandbox.tmj; printf '\0'; cat "$prefab"; } >"$corpus/seed-sandbox-$i"
    { cat fuzz/seeds/places_fuzz.tmj; printf '\0'; cat "$prefab"; } >"$corpus/seed-placed-$i"
    { cat fuzz/seeds/places_fuzz.tmx; printf '\0'; cat "$prefab"; } >"$corpus/seed-placed-tmx-$i"
    i=$((i + 1))
  done < <(find assets/prefabs -name '*.prefab.json' -print0 | sort -z)
fi

# A hang counts as a failure: no input may take more than 10 s.
exec "$build/fuzz/$target" "$corpus" -runs="$runs" -max_total_time="$seconds" -max_len="$max_len" \
  -timeout=10 -artifact_prefix="$out/" -print_final_stats=1 "$@"
