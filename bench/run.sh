#!/usr/bin/env bash
# Builds the game optimised and runs every benchmark: start-up against a bare
# Qt window, and the repaints of a submission offscreen and under Xvfb.
#   bench/run.sh [START-UP RUNS] [SUBMISSION GAMES]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTROVANA_TESTS=ON -DTROVANA_SANITIZED_TESTS=OFF >/dev/null
cmake --build build-bench --target trovana barewindow startupbench submissionbench

runs=${1:-21}
games=${2:-50}
echo "== start-up: game against a bare Qt window, $runs runs each, alternating"
build-bench/bench/startup/startupbench build-bench/app/trovana build-bench/bench/startup/barewindow "$runs" \
    2> >(grep -v -e XDG_RUNTIME_DIR -e _XSERVTrans >&2)
echo
echo "== submission repaints, offscreen"
QT_QPA_PLATFORM=offscreen build-bench/bench/submission/submissionbench "$games" 2> >(grep -v XDG_RUNTIME_DIR >&2)
echo
echo "== submission repaints, under Xvfb"
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb \
    build-bench/bench/submission/submissionbench "$games" 2> >(grep -v XDG_RUNTIME_DIR >&2)
