#!/usr/bin/env bash
# Installs the build tree into a fresh prefix and checks that the desktop
# installation is complete: the program, its manual page, its desktop entry,
# its metainfo and its icons at their sizes.
#   installed_tree.sh CMAKE BUILD_DIR PREFIX
set -uo pipefail
source "$(dirname "$0")/common.sh"
cmake="$1" build="$2" prefix="$3"

rm -rf "$prefix"
if ! "$cmake" --install "$build" --prefix "$prefix"; then
    echo "FAIL: cmake --install failed" >&2
    exit 1
fi

program="$prefix/bin/trovana"
[ -x "$program" ] || fail "$program is missing or not executable"
[[ "$(file -b "$program")" == ELF*executable* ]] || fail "$program is not an ELF executable: $(file -b "$program")"

for path in share/applications/trovana.desktop share/metainfo/io.github.trovana.Trovana.metainfo.xml share/man/man6/trovana.6; do
    [ -s "$prefix/$path" ] || fail "$prefix/$path is missing or empty"
done

for size in 16 32 48 64 128 256; do
    expect_png "$prefix/share/icons/hicolor/${size}x${size}/apps/trovana.png" "$size" "$size"
done
svg="$prefix/share/icons/hicolor/scalable/apps/trovana.svg"
[[ "$(file -b "$svg")" == "SVG Scalable Vector Graphics image"* ]] || fail "$svg is not an SVG image"
grep -q 'viewBox="0 0 32 32"' "$svg" || fail "$svg has no square view box"

finish
