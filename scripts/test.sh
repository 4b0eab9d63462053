#!/usr/bin/env bash
# Sets everything up, builds the game and every test (plain and sanitized),
# and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh -DTROVANA_TESTS=ON -DTROVANA_SANITIZED_TESTS=ON
cd build
ctest --output-on-failure --timeout 1200
