#!/usr/bin/env bash
# Builds the save file reader's fuzzer with clang (libFuzzer, address and
# undefined-behaviour sanitizers) and runs it for a bounded time.
#   tools/fuzz_save.sh [RUNS] [SECONDS]     defaults: 1000000 runs, 600 s
# Extra libFuzzer flags can follow after "--". Crashing inputs land in
# out/fuzz_save/ as crash-*; rerun one with: out/fuzz_save/save_reader_fuzz FILE
set -euo pipefail
cd "$(dirname "$0")/.."

runs=1000000
seconds=600
if [[ ${1:-} =~ ^[0-9]+$ ]]; then runs=$1; shift; fi
if [[ ${1:-} =~ ^[0-9]+$ ]]; then seconds=$1; shift; fi
if [ "${1:-}" = "--" ]; then shift; fi

scripts/deps.sh --fuzz
cxx=${CLANGXX:-clang++}
command -v "$cxx" >/dev/null || { echo "fuzz_save: $cxx not found" >&2; exit 1; }

out=out/fuzz_save
mkdir -p "$out/corpus"
sources=(src/game/save/byte_io.cpp src/game/save/nrbf.cpp src/game/save/player_data.cpp)
flags=(-std=c++20 -g -O1 -Isrc -Wall -Wextra -Werror)

"$cxx" "${flags[@]}" fuzz/make_save_seeds.cpp "${sources[@]}" -o "$out/make_save_seeds"
"$out/make_save_seeds" "$out/corpus"

"$cxx" "${flags[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  fuzz/save_reader_fuzz.cpp "${sources[@]}" -o "$out/save_reader_fuzz"

# The corpus folder grows with what the fuzzer finds and is reused next time.
exec "$out/save_reader_fuzz" "$out/corpus" -runs="$runs" -max_total_time="$seconds" \
  -max_len=4096 -artifact_prefix="$out/" -print_final_stats=1 "$@"
