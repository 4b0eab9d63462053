#!/usr/bin/env bash
# Builds the game optimised and runs every benchmark: start-up against three
# yardstick Qt windows, and the repaints of a submission offscreen and under
# Xvfb.
#   bench/run.sh [START-UP RUNS] [SUBMISSION GAMES]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTROVANA_TESTS=ON -DTROVANA_SANITIZED_TESTS=OFF >/dev/null
cmake --build build-bench --target trovana yardstick startupbench submissionbench

runs=${1:-21}
games=${2:-50}
echo "== start-up: game against three yardsticks, $runs runs each, in turn"
build-bench/bench/startup/startupbench build-bench/app/trovana build-bench/bench/startup/yardstick "$runs" \
    2> >(grep -v -e XDG_RUNTIME_DIR -e _XSERVTrans >&2)
echo
echo "== submission repaints, offscreen"
QT_QPA_PLATFORM=offscreen build-bench/bench/submission/submissionbench "$games" 2> >(grep -v XDG_RUNTIME_DIR >&2)
echo
echo "== submission repaints, under Xvfb"
tests/support/xserver.sh 1024x768 -- env QT_QPA_PLATFORM=xcb \
    build-bench/bench/submission/submissionbench "$games" 2> >(grep -v XDG_RUNTIME_DIR >&2)
