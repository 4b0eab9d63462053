#!/usr/bin/env bash
# Sets everything up, builds the game and every test (plain and sanitized),
# and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh -DTROVANA_TESTS=ON -DTROVANA_SANITIZED_TESTS=ON
cd build
# Tests without a display run two at a time; each real-window test runs alone
# (RUN_SERIAL), with the machine to itself.
ctest --output-on-failure --timeout 1200 --parallel 2
