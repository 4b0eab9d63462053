#!/usr/bin/env bash
# Remakes the game's pictures in resources/pictures: builds the generator in a
# temporary folder (it is not part of the game's build), runs it, and cleans up.
# Needs cmake, ninja-build, qt6-base-dev, fonts-dejavu-core and
# fonts-dejavu-extra; with the same fonts and Qt every run writes the same files.
# An optional argument names another output folder (to compare, say).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! { cmake -S "$root/tools/pictures" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$work"; } >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    exit 1
fi
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen "$work/picturegen" "${1:-$root/resources/pictures}"
