#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# CANOPY_BUILD_DIR and CANOPY_CMAKE_ARGS select another build (CI uses them
# for the sanitizer build). CANOPY_JOBS caps the parallel compile and test
# jobs (default: every core), for a machine that others share.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${CANOPY_BUILD_DIR:-build}
source scripts/jobs.sh
# shellcheck disable=SC2086
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CANOPY_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$jobs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir "$build" --output-on-failure -j"$jobs"
