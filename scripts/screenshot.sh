#!/usr/bin/env bash
# Takes a picture of the game window and writes it to docs/screenshot.png.
# Builds nothing: it starts an already built program (by default
# build/app/trovana) on a private X server (tests/support/xserver.sh),
# waits for the window "Trovana", plays some tries when asked to, waits
# until its picture stops changing, grabs it with xwd and converts it to PNG.
#
#   scripts/screenshot.sh [--tries N] [program [output.png]]
#
# --tries N paints and submits N tries (at most 9), each of other colours,
# pressing where a player presses; the places come from the test build's
# boardplaces (build/tests/support/boardplaces).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tries=0
if [ "${1:-}" = "--tries" ]; then
    tries="$2"
    shift 2
fi
if [ "${1:-}" = "--on-private-display" ]; then
    shift
    on_private_display=yes
fi
program="${1:-$root/build/app/trovana}"
output="${2:-$root/docs/screenshot.png}"

if [ ! -x "$program" ]; then
    echo "screenshot.sh: no program at $program (build it first: scripts/build.sh)" >&2
    exit 1
fi
for tool in Xvfb xdotool xwd convert; do
    command -v "$tool" >/dev/null || { echo "screenshot.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

# The picture is taken on a private X server: this script runs itself again
# on one, started by the project's X server script.
if [ -z "${on_private_display:-}" ]; then
    exec "$root/tests/support/xserver.sh" 1024x768 -- "$0" --tries "$tries" --on-private-display "$program" "$output"
fi

work="$(mktemp -d)"
game=""
# Ends the game, whatever state it is in; the X server script then ends the server.
cleanup() {
    if [ -n "$game" ]; then
        kill "$game" 2>/dev/null || true
        wait "$game" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

"$program" >"$work/program.log" 2>&1 &
game=$!

window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Trovana$' | head -n 1)" || true
if [ -z "$window" ]; then
    echo "screenshot.sh: the window \"Trovana\" did not appear" >&2
    cat "$work/program.log" >&2
    exit 1
fi

places="$root/build/tests/support/boardplaces"
if [ "$tries" -gt 0 ] && [ ! -x "$places" ]; then
    echo "screenshot.sh: --tries needs $places (build the tests: scripts/build.sh)" >&2
    exit 1
fi
# Presses at a place of the board's client area, as boardplaces names it.
press() {
    # shellcheck disable=SC2046 # boardplaces prints "X Y"
    xdotool mousemove --window "$window" $("$places" "$@") click 1
    sleep 0.1
}
# Each try takes its colours from its own turn of the colour bar.
xdotool search --sync --onlyvisible --name '^Trovana$' >/dev/null
sleep 1
for row in $(seq "$tries"); do
    for slot in 1 2 3 4; do
        press entry-slot "$row" "$slot"
        press colour "$row" $(((row * 2 + slot * 5) % 6))
    done
    press submeter
done

# Take pictures until two in a row are the same: the window is then painted.
previous=""
for _ in $(seq 50); do
    sleep 0.2
    xwd -silent -id "$window" >"$work/window.xwd"
    current="$(md5sum <"$work/window.xwd")"
    [ "$current" = "$previous" ] && break
    previous="$current"
done

mkdir -p "$(dirname "$output")"
convert "xwd:$work/window.xwd" -strip "png:$output"
echo "$output: $(identify -format '%w x %h' "$output")"
