#!/usr/bin/env bash
# Configures and builds Trovana in build/ (tests included unless told otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja "$@"
cmake --build build
