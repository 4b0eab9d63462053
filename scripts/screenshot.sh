#!/usr/bin/env bash
# Takes a picture of the game window and writes it to docs/screenshot.png.
# Builds nothing: it starts an already built program (by default
# build/app/trovana) on a private X server (tests/support/xserver.sh),
# waits for the window "Trovana", waits until its picture stops changing,
# grabs it with xwd and converts it to PNG.
#
#   scripts/screenshot.sh [program [output.png]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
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
    exec "$root/tests/support/xserver.sh" 1024x768 -- "$0" --on-private-display "$program" "$output"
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
