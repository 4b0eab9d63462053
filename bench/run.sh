#!/usr/bin/env bash
# Builds the game optimised and runs every benchmark: start-up against
# yardstick Qt windows on a private X server and in headless sway, weston and
# mutter, the repaints of a submission offscreen and under Xvfb, and the
# memory over a long evening of play on X11 and sway, with Qt's
# accessibility bridge off and on.
#   bench/run.sh [START-UP RUNS] [SUBMISSION GAMES] [MEMORY ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh suite
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DTROVANA_SANITIZED_TESTS=OFF >/dev/null
cmake --build build-bench --target trovana yardstick startupbench submissionbench memorybench wlclick

runs=${1:-21}
games=${2:-50}
# Each memory run takes about half a second a round on two busy cores.
memory_rounds=${3:-1000}
startup=(build-bench/bench/startup/startupbench)
programs=(build-bench/app/trovana build-bench/bench/startup/yardstick "$runs")
figures=$(mktemp)
trap 'rm -f "$figures"' EXIT

echo "== start-up on X11: game against three yardsticks, $runs runs each, in turn"
"${startup[@]}" "${programs[@]}" 2> >(grep -v -e XDG_RUNTIME_DIR -e _XSERVTrans >&2) | tee "$figures"

echo
echo "== X11 requests before the first frame, which no load on the machine changes"
bench/startup/xrequests.sh "${programs[@]:0:2}" 2> >(grep -v -e XDG_RUNTIME_DIR -e _XSERVTrans >&2)

# Each Wayland figure beside the X11 figure of the same program in this run:
# the game's rows against the game, the yardsticks against the splash-then-
# captioned yardstick.
# A comparable game of another toolkit: GNOME's Mines, a small GTK 3 game
# with a board of fixed size, where it is installed (apt-get install
# gnome-mines): it is no part of the project's set-up.
comparable=()
if [ -x /usr/games/gnome-mines ]; then
    comparable=(/usr/games/gnome-mines)
else
    echo "(gnome-mines is not installed: the Wayland runs go without the comparable game)"
fi
# Weston and mutter leave title bars to the program: at scale 1 and 2
# (weston's headless screen; mutter's has scale 1), with and without an X
# server.
for compositor in sway weston weston:nox weston:2 weston:2:nox mutter mutter:nox; do
    echo
    echo "== start-up in headless $compositor, $runs runs each, in turn; load: $(cut -d' ' -f1-3 /proc/loadavg)"
    bench/startup/wayland.sh "$compositor" "${startup[0]}" "${programs[@]}" "${comparable[@]}" 2>/dev/null |
        awk -v x11="$figures" '
            BEGIN {
                while ((getline line < x11) > 0)
                    if (line ~ /^  (game|splash\+captioned) +[0-9.]+ ms/) {
                        n = split(line, f, / +/)
                        time[f[2]] = f[3]; peak[f[2]] = f[n - 1]
                    }
            }
            /^medians/ { medians = 1 }
            /^ratios/ { medians = 0 }
            medians && / ms CPU / {
                label = $0; sub(/^  /, "", label); sub(/ +[0-9.]+ ms .*/, "", label)
                n = split($0, f, / +/)
                base = label ~ /^game/ ? "game" : "splash+captioned"
                printf "%s   to X11 %s: time %.2f, peak %.2f\n", $0, base, f[n - 6] / time[base], f[n - 1] / peak[base]
                next
            }
            { print }'
done

echo
echo "== submission repaints, offscreen"
QT_QPA_PLATFORM=offscreen build-bench/bench/submission/submissionbench "$games" 2> >(grep -v XDG_RUNTIME_DIR >&2)
echo
echo "== submission repaints, under Xvfb"
tests/support/xserver.sh 1024x768 -- env QT_QPA_PLATFORM=xcb \
    build-bench/bench/submission/submissionbench "$games" 2> >(grep -v XDG_RUNTIME_DIR >&2)

# After a warm-up of 100 rounds; the goal is less than 256 KiB over 5000.
for display in x11 sway; do
    for bridge in off on; do
        echo
        echo "== memory over $memory_rounds rounds on $display, accessibility bridge $bridge; load: $(cut -d' ' -f1-3 /proc/loadavg)"
        TROVANA_TEST_WLCLICK=build-bench/tests/support/wayland/wlclick dbus-run-session -- \
            build-bench/bench/memory/memorybench "$display" "$bridge" build-bench/app/trovana "$memory_rounds" 100 |
            awk '/^ +[0-9]+ +[0-9]+ +[0-9]+$/ && $1 % 500 != 0 { next } { print }' ||
            echo "(that run failed; what it said is above)"
    done
done 2> >(grep -v -e XDG_RUNTIME_DIR -e _XSERVTrans -e 'fd limit' >&2)
