#!/usr/bin/env bash
# Sets everything up, builds the game and every test (plain and sanitized),
# and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh -DTROVANA_TESTS=ON -DTROVANA_SANITIZED_TESTS=ON
cd build
# Two tests at a time, the longest first; the real-window tests one at a time
# (a resource lock), each beside a test that keeps the machine busy.
ctest --output-on-failure --timeout 1200 --parallel 2
