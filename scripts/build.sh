#!/usr/bin/env bash
# Configures and builds Trovana in build/, with CMake's options given
# (tests included unless -DBUILD_TESTING=OFF).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja "$@"
cmake --build build
