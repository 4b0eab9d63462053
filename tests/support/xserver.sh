#!/bin/sh
# A private X server (Xvfb) on a display it finds free, for the tests, the
# benchmarks and the scripts: the one place that knows how to start one.
#
#   xserver.sh [WIDTHxHEIGHT]
#       becomes the server; once it accepts clients it writes its display
#       number, one line, on standard output. Stop it with SIGTERM.
#   xserver.sh [WIDTHxHEIGHT] -- COMMAND [ARGUMENT...]
#       runs the command with DISPLAY set to such a server, stops the server
#       afterwards and exits with the command's status.
#
# The size is that of the screen, 24 bits deep; 1024x768 if none is given.
set -eu
size=1024x768
case "${1:-}" in
    *x*) size=$1; shift ;;
esac

if [ "${1:-}" != "--" ]; then
    # Xvfb writes the display number to the descriptor given with -displayfd
    # once it is ready; here that is standard output. No reset when the last
    # client leaves: a test starts and ends many programs on one server.
    exec Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>&1 1>/dev/null
fi
shift

work="$(mktemp -d)"
"$0" "$size" >"$work/display" 2>"$work/server.log" &
server=$!
stop() {
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

tries=0
while [ ! -s "$work/display" ]; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 150 ]; then
        echo "xserver.sh: Xvfb did not start" >&2
        cat "$work/server.log" >&2
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
status=0
"$@" || status=$?
exit "$status"
