#!/usr/bin/env bash
# Every figure of the README's "Performance figures" in one run, from a
# Release build (build-bench/ unless given): the real movie drawn whole and
# redrawn, play-to-sound in sample frames and a ten-minute game on the
# virtual clock (Google Benchmark, bench/*.cpp; the game once with its store
# in the build directory's file system and once on tmpfs, as every flush
# syncs the disk), then the desktop program beside a bare GTK window under
# Xvfb (bench/desktop/desktop_bench.sh). Prints Markdown tables.
#   bench/figures.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target dorv_bench >/dev/null
bench="$build/bench/dorv_bench"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run() {  # name filter [TMPDIR]
  TMPDIR=${3:-${TMPDIR:-/tmp}} "$bench" --benchmark_filter="$2" --benchmark_repetitions=5 \
    --benchmark_out="$out/$1.json" --benchmark_out_format=json >/dev/null 2>&1
}
run movie 'BM_DrawMenuWhole|BM_DrawGameScreenWhole|BM_RedrawOneAnimalsPicture|BM_PlayToFirstAudibleSample'
store_dir="$(cd "$build" && pwd)"
run game_disk BM_TenMinuteGame "$store_dir"
fs_types="$(stat -f -c %T "$store_dir")"
if [[ -d /dev/shm && $(stat -f -c %T /dev/shm) == tmpfs ]]; then
  run game_tmpfs BM_TenMinuteGame /dev/shm
  fs_types+=" tmpfs"
fi
echo "$(nproc) cores, $(uname -r)"
python3 bench/figures_table.py "$out" $fs_types
echo
bench/desktop/desktop_bench.sh "$build"
