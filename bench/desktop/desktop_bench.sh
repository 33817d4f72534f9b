#!/usr/bin/env bash
# Measures the desktop program beside its floors (a bare GTK window, and
# one with a WebKit view), under its own Xvfb: start-up to the first
# picture and to the menu, CPU and wake-ups while the menu rests for 10 s,
# and peak memory. Not a test: it prints figures.
#   bench/desktop/desktop_bench.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-play}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target dorvelinka bare_gtk_window bare_webkit_window >/dev/null

exec {fd}<> <(:)
# -br: a black root, painted again where a window goes, so one run never
# sees the last run's window.
Xvfb -displayfd "$fd" -br -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
read -r -u "$fd" display
echo "Xvfb :$display, $(nproc) cores, $(uname -r)"
DISPLAY=":$display" /usr/bin/python3 bench/desktop/measure.py "$build/dorvelinka" "$build/bench/bare_gtk_window" \
  "$build/bench/bare_webkit_window"
