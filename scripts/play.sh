#!/usr/bin/env bash
# Sets everything up, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh game
scripts/build.sh -DBUILD_TESTING=OFF
exec build/app/trovana
