#!/usr/bin/env bash
# Takes a picture of the game window and writes it to docs/screenshot.png.
# Builds nothing: it starts an already built program (by default
# build/app/trovana) on a private X server (Xvfb, on a display it finds free),
# waits for the window "Trovana", waits until its picture stops changing,
# grabs it with xwd and converts it to PNG.
#
#   scripts/screenshot.sh [program [output.png]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/app/trovana}"
output="${2:-$root/docs/screenshot.png}"

if [ ! -x "$program" ]; then
    echo "screenshot.sh: no program at $program (build it first: scripts/build.sh)" >&2
    exit 1
fi
for tool in Xvfb xdotool xwd convert; do
    command -v "$tool" >/dev/null || { echo "screenshot.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

work="$(mktemp -d)"
server=""
game=""
# Ends the game and then the X server, whatever state they are in.
cleanup() {
    if [ -n "$game" ]; then
        kill "$game" 2>/dev/null || true
        wait "$game" 2>/dev/null || true
    fi
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb writes the number of the display it took once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$server" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
[ -s "$work/display" ] || { echo "screenshot.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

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
