#!/usr/bin/env bash
# Counts what a program asks the X server before its first frame: every
# request, those that wait for a reply, and the round trips, the times the
# program stopped until the server had answered everything it had asked.
# Unlike the start-up times these figures do not move with the load on the
# machine. Each program runs through xtrace on a private X server, with no
# window manager, as the start-up benchmark runs it; its first frame is the
# first picture put into its window of that caption.
#   bench/startup/xrequests.sh GAME YARDSTICK
#       the game (caption Trovana) and the splash-then-captioned yardstick
#   bench/startup/xrequests.sh --program CAPTION PROGRAM [ARGUMENT...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
xserver=$here/../../tests/support/xserver.sh
# Long enough for a first frame under load; the program is stopped then.
# TROVANA_BENCH_XREQUESTS_SECONDS=20 gives a slower machine more.
seconds=${TROVANA_BENCH_XREQUESTS_SECONDS:-8}

if [ "${1:-}" != "--program" ]; then
    [ $# -eq 2 ] || {
        echo "usage: $0 GAME YARDSTICK | --program CAPTION PROGRAM [ARGUMENT...]" >&2
        exit 2
    }
    printf '%-18s %9s %9s %12s\n' "" requests "replied" "round trips"
    "$0" --program Trovana "$1" | sed 's/^/game              /'
    "$0" --program Captioned "$2" splash | sed 's/^/splash+captioned  /'
    exit 0
fi
shift
caption=$1
shift
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT

# xtrace listens on a display of its own and passes everything on to the
# private server.
"$xserver" 1024x768 -- bash -c '
    trace=$1 seconds=$2; shift 2
    fake=
    for number in $(seq 100 199); do
        if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then fake=:$number; break; fi
    done
    [ -n "$fake" ] || { echo "xrequests.sh: no free display for xtrace" >&2; exit 1; }
    QT_QPA_PLATFORM=xcb xtrace -n --relative-timestamps -d "$DISPLAY" -D "$fake" -o "$trace" -- \
        timeout -s TERM "$seconds" "$@" >/dev/null 2>&1 || true
' bash "$trace" "$seconds" "$@"

# xtrace writes a request as "TIME CONN:<:SEQ: LENGTH: Kind(op): Request ..."
# and a reply as "TIME CONN:>:SEQ:LENGTH: Reply to Request: ...". The first
# pass notes which requests got a reply; the second counts up to the first
# picture put into the window that took the caption, through shared memory
# or over the connection.
awk -v caption="$caption" -v quote="'" '
    function key(field) { split(field, part, ":"); return part[1] ":" part[3] }
    FNR == NR {
        if ($3 == "Reply" && $2 ~ /:>:/) replied[key($2)] = 1
        next
    }
    $2 ~ /:<:/ {
        if (done) next
        if ($5 == "ChangeProperty") {
            if ($0 ~ /property=0x27\("WM_NAME"\)/ && index($0, "data=" quote caption quote) > 0) {
                match($0, /window=0x[0-9a-f]+/)
                window[substr($0, RSTART + 7, RLENGTH - 7)] = 1
            }
        }
        requests++
        if (waited && !outstanding) trips++
        waited = 0
        if (replied[key($2)]) { asked[key($2)] = 1; outstanding++; replies++ }
        if ($5 == "PutImage" && match($0, /drawable=0x[0-9a-f]+/) && (substr($0, RSTART + 9, RLENGTH - 9) in window))
            done = 1
        next
    }
    $3 == "Reply" && $2 ~ /:>:/ {
        if (done) next
        if (asked[key($2)]) { delete asked[key($2)]; outstanding-- }
        waited = 1
    }
    END {
        if (!done) { print "no picture reached a window named " caption > "/dev/stderr"; exit 1 }
        printf "%9d %9d %12d\n", requests, replies, trips
    }' "$trace" "$trace"
