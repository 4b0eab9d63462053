#!/usr/bin/env bash
# A plain configure, with CMake's defaults, on a machine that has only the
# game's build dependencies: the tests' own libraries (AT-SPI, X DAMAGE) are
# hidden from pkg-config. It must succeed and name each group of tests it
# leaves out; with TROVANA_ALL_TESTS, as the test command configures, it
# must stop instead. Then the game alone, the way the play command builds it.
#   plain_configure.sh CMAKE SOURCE_DIR WORK_DIR
set -uo pipefail
source "$(dirname "$0")/common.sh"
cmake="$1" source_dir="$2" work="$3"

rm -rf "$work"
mkdir -p "$work/pkgconfig"
# Every .pc file pkg-config finds, but the tests' own.
IFS=: read -ra search <<<"$(pkg-config --variable pc_path pkg-config)"
for dir in "${search[@]}"; do
    for pc in "$dir"/*.pc; do
        name="$(basename "$pc")"
        case "$name" in atspi-2.pc | xcb-damage.pc) continue ;; esac
        [ -e "$pc" ] && [ ! -e "$work/pkgconfig/$name" ] && ln -s "$pc" "$work/pkgconfig/$name"
    done
done
export PKG_CONFIG_LIBDIR="$work/pkgconfig"
pkg-config --exists atspi-2 && fail "atspi-2 is still visible to pkg-config"

log="$work/configure.log"
if ! "$cmake" -S "$source_dir" -B "$work/plain" -G Ninja >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    fail "the plain configure failed"
fi
for group in accessibility startup; do
    grep -q "Tests of tests/$group are left out: install" "$log" ||
        fail "the plain configure did not say that it leaves out tests/$group"
done

if "$cmake" -S "$source_dir" -B "$work/all" -G Ninja -DTROVANA_ALL_TESTS=ON >"$work/all.log" 2>&1; then
    fail "with TROVANA_ALL_TESTS the configure went on without the tests' libraries"
fi
grep -q "cannot be built: install libatspi2.0-dev" "$work/all.log" ||
    fail "with TROVANA_ALL_TESTS the configure did not name what is missing: $(tail -n 5 "$work/all.log")"

# The game alone, as the play command configures it: no test is built.
if ! "$cmake" -S "$source_dir" -B "$work/game" -G Ninja -DBUILD_TESTING=OFF >"$work/game.log" 2>&1; then
    tail -n 30 "$work/game.log" >&2
    fail "the configure without tests failed"
fi
targets="$("$cmake" --build "$work/game" --target help 2>/dev/null)"
grep -q '^trovana:' <<<"$targets" || fail "the configure without tests has no target trovana"
grep -qE '^tst_' <<<"$targets" && fail "the configure without tests still has test programs"

finish
