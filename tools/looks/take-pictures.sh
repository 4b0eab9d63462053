#!/usr/bin/env bash
# Takes pictures of the game's four windows, the same game every time, on
# desktops of the release it runs in:
#
#   tools/looks/take-pictures.sh OUTPUT-FOLDER [openbox|sway|weston|mutter...]
#
# writes OUTPUT-FOLDER/DESKTOP/{splash,board,help,win}.png, each window with
# what the desktop draws around it (frame, title bar), WINDOW-client.png,
# its client area alone (under the program's own title bar, where the
# program draws one), and
# OUTPUT-FOLDER/facts.txt: the versions and fonts that a difference may come
# from, and the faces the program's text gets (fontfacts.cpp); with no
# desktop named, the facts alone. It builds what it needs in build/ (the game, boardplaces, wlclick)
# and build/looks/ (the still clock, hiddencode).
#
# The same game: the program runs with the still clock (stillclock.c), so it
# draws the same hidden code, marks and win message on every release. Under
# gdb, held where the board's building begins, it shows the splash; then four
# tries are played, "Ajuda" opens the help window, and a fifth try, the
# hidden code (hiddencode.cpp), brings the win message.
#
# openbox: on a private X server (tests/support/xserver.sh). sway: headless,
# with its own title bars, pressed with wlclick. weston and mutter: their X11
# back ends on a private X server (mutter's nested mode), whose pointer and
# keyboard are theirs; the program draws its own title bars there. The
# Wayland compositors and the program run as an ordinary user: root mapped
# to one in a user namespace, or inside a release's root (where no user
# namespace can be made) the account named in TROVANA_TEST_USER.
# boardplaces prints "X Y": its output is split into two arguments on purpose.
# shellcheck disable=SC2046
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$root/build"
looks="$build/looks"
# The still clock's reading: any fixed one; this one's hidden code is
# played in none of the first four tries.
clock=1766016000123456789
screen=1024x768

# --- Inside a session: the game played and its windows taken. ---------------

# Waits until a picture of a window stops changing; writes it as PNG.
settled() { # format take-command... -- output
    local format=$1 output="${*: -1}" previous="" current
    shift
    set -- "${@:1:$#-2}"
    for _ in $(seq 40); do
        sleep 0.25
        "$@" >"$work/shot.tmp" 2>/dev/null || continue
        current="$(md5sum <"$work/shot.tmp")"
        [ "$current" = "$previous" ] && break
        previous="$current"
    done
    convert "$format:$work/shot.tmp" -strip "png:$output"
}

# The desktops' ways to find, take, press and close a window. A window is
# named by whatever the desktop names it with; find prints it. Captions
# match whatever their case, as xdotool matches them.
# X11 under openbox.
x11_find() { # caption [not-this-window]
    local found
    for _ in $(seq 120); do
        found="$(xdotool search --onlyvisible --name "^$(printf '%s' "$1" | sed 's/[.]/\\./g')\$" 2>/dev/null | grep -vx "${2:-none}" | head -n 1)" || true
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.25
    done
    return 1
}
# A window with the frame that the window manager puts around it: its
# ancestor just under the root window.
x11_frame() {
    local window=$1 parent
    while parent="$(xwininfo -children -id "$window" | awk '/Parent window id:/ && !/the root window/ { print $4 }')" &&
        [ -n "$parent" ]; do
        window=$parent
    done
    echo "$window"
}
# The frame as the X server shows it, with the window's own picture over it:
# on the private X server a message box opened from a click (QMessageBox's
# exec(), in a plain Qt program as well) stays black on the screen, while
# the server hands out its painted picture for the window itself.
x11_picture() {
    local frame x y
    frame="$(x11_frame "$1")"
    read -r x y < <(xwininfo -id "$1" | awk '/Relative upper-left X/ { x = $4 } /Relative upper-left Y/ { print x, $4 }')
    [ "$frame" = "$1" ] && x=0 y=0
    xwd -silent -id "$frame" >"$work/frame.xwd"
    xwd -silent -id "$1" >"$work/client.xwd"
    convert "xwd:$work/frame.xwd" "xwd:$work/client.xwd" -geometry "+$x+$y" -composite png:-
}
x11_shoot() {
    settled png x11_picture "$1" -- "$2"
    settled xwd xwd -silent -id "$1" -- "${2%.png}-client.png"
}
x11_press() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.2; }
x11_close() { wmctrl -i -c "$1"; }
x11_answer() { xdotool key Return; }

# sway: its tree tells each window's place, with its title bar and border.
sway_windows() { # caption → "id x y width height content-x content-y", one a line
    swaymsg -r -t get_tree | python3 -c '
import json, sys
def walk(node):
    if "pid" in node and node.get("visible", True) and node.get("name", "").lower() == sys.argv[1].lower():
        r, w = node["rect"], node["window_rect"]
        print(node["id"], r["x"], r["y"] - node["deco_rect"]["height"], r["width"],
              r["height"] + node["deco_rect"]["height"], r["x"] + w["x"], r["y"] + w["y"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$1"
}
sway_find() {
    local found
    for _ in $(seq 120); do
        found="$(sway_windows "$1" | awk -v not="${2:-none}" '$1 != not { print $1; exit }')"
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.25
    done
    return 1
}
sway_shoot() {
    local x y w h
    read -r _ x y w h _ < <(swaymsg -r -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("id") == int(sys.argv[1]):
        r, d = node["rect"], node["deco_rect"]
        print(node["id"], r["x"], r["y"] - d["height"], r["width"], r["height"] + d["height"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$1")
    settled ppm grim -t ppm -g "$x,$y ${w}x$h" - -- "$2"
    read -r x y w h < <(swaymsg -r -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("id") == int(sys.argv[1]):
        r, w = node["rect"], node["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$1")
    settled ppm grim -t ppm -g "$x,$y ${w}x$h" - -- "${2%.png}-client.png"
}
sway_press() {
    local cx cy
    read -r cx cy < <(swaymsg -r -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("id") == int(sys.argv[1]):
        r, w = node["rect"], node["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$1")
    "$build/tests/support/wayland/wlclick" $((cx + $2)) $((cy + $3)) "${screen%x*}" "${screen#*x}"
    sleep 0.2
}
sway_close() { swaymsg "[con_id=$1]" kill >/dev/null; }
sway_answer() { swaymsg "[con_id=$1]" focus >/dev/null && wtype -k Return; }

# weston and mutter on their X11 back ends: the screen is one X window of
# the private X server; a window is found as what changed on that screen,
# less the board's own title bar, which turns inactive as a window comes
# over the board. It is named by its place, "x y width height".
nested_screen() { xwd -silent -id "$compositor_window"; }
# Puts the pointer at a place of the compositor's screen. Weston's X11 back
# end keeps its own idea of where the pointer is and takes the place from
# the server only as the pointer enters its window: the pointer leaves the
# window first, then enters it at the place.
nested_point() {
    xdotool mousemove $((${screen%x*} + 100)) $((${screen#*x} + 100)) sleep 0.1 \
        mousemove --window "$compositor_window" "$1" "$2" sleep 0.1
}
# The pointer waits in the bottom right corner of the compositor's screen,
# where its cursor stays off the windows and lights no button; inside that
# screen, so that the keyboard's keys go to the compositor.
nested_take() {
    nested_point $((${screen%x*} - 1)) $((${screen#*x} - 1))
    settled xwd nested_screen -- "$1"
}
# The box of the pixels that differ between two screens, less what changes
# on the board as a window comes over it and goes: its title bar turns
# inactive, its push buttons lose the focus; nothing if none differ.
nested_box() { # before after
    local mask=()
    if [ -n "${board_place:-}" ]; then
        local bx by bw buttons left top right bottom
        read -r bx by bw _ <<<"$board_place"
        buttons="$(places buttons)"
        read -r left top right bottom <<<"$buttons"
        mask=(-fill black -draw "rectangle $bx,$by $((bx + bw - 1)),$((by + bar - 1))"
            -draw "rectangle $((bx + left)),$((by + bar + top)) $((bx + right)),$((by + bar + bottom))")
    fi
    local box
    box="$(convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 0 "${mask[@]}" \
        -format '%@' info: 2>/dev/null | sed -n 's/^\([1-9][0-9]*\)x\([1-9][0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\3 \4 \1 \2/p')"
    if [ -z "$box" ]; then
        echo "take-pictures.sh: no window came or went between two pictures of the screen" >&2
        return 1
    fi
    echo "$box"
}
# A window cut out of a screen, and its client area under the title bar
# that the program draws.
nested_crop() { # screen place output
    local x y w h
    read -r x y w h <<<"$2"
    convert "$1" -crop "${w}x$h+$x+$y" +repage -strip "png:$3"
    convert "$1" -crop "${w}x$((h - bar))+$x+$((y + bar))" +repage -strip "png:${3%.png}-client.png"
}
nested_press() { # place x y (in the client area, under the program's title bar)
    local x y
    read -r x y _ <<<"$1"
    x=$((x + $2)) y=$((y + bar + $3))
    nested_point "$x" "$y"
    xdotool click 1
    sleep 0.3
}

# Holds the program under gdb where the board's building begins, while the
# splash stands, until the file "release" appears.
start_held_game() {
    cat >"$work/hold.gdb" <<GDB
set debuginfod enabled off
set breakpoint pending on
set environment LD_PRELOAD=$looks/stillclock.so
set environment TROVANA_LOOKS_CLOCK=$clock
break TGame::TGame
commands
silent
shell touch '$work/held'; while [ ! -e '$work/release' ]; do sleep 0.05; done
continue
end
run
GDB
    gdb -batch -nx -x "$work/hold.gdb" --args "$build/app/trovana" >"$work/game.log" 2>&1 &
    game=$!
    for _ in $(seq 240); do
        [ -e "$work/held" ] && return 0
        sleep 0.25
    done
    echo "take-pictures.sh: gdb did not hold the game" >&2
    cat "$work/game.log" >&2
    return 1
}

# The tries, as shapes of the colour bar (0 to 5 from the left): each of
# the first four its own turn of the bar, as scripts/screenshot.sh plays.
try_shape() { echo $((($1 * 2 + $2 * 5) % 6)); }

play_x11_or_sway() { # openbox|sway
    local kind=$1 splash board help win
    [ "$kind" = openbox ] && kind=x11
    start_held_game
    splash="$("${kind}_find" 'Carregando ...')"
    "${kind}_shoot" "$splash" "$out/splash.png"
    touch "$work/release"
    board="$("${kind}_find" Trovana)"
    sleep 1
    for row in 1 2 3 4; do
        for slot in 1 2 3 4; do
            "${kind}_press" "$board" $(places entry-slot "$row" "$slot")
            "${kind}_press" "$board" $(places colour "$row" "$(try_shape "$row" "$slot")")
        done
        "${kind}_press" "$board" $(places submeter)
    done
    "${kind}_shoot" "$board" "$out/board.png"
    "${kind}_press" "$board" $(places help)
    help="$("${kind}_find" 'Informações')"
    "${kind}_shoot" "$help" "$out/help.png"
    "${kind}_close" "$help"
    sleep 1
    play_winning_try "${kind}_press" "$board"
    # Its caption is the application's name, the executable's: "trovana".
    win="$("${kind}_find" Trovana "$board")"
    "${kind}_shoot" "$win" "$out/win.png"
    "${kind}_answer" "$win"
}

play_nested() {
    local empty="$work/empty" before="$work/before" after="$work/after" place
    nested_take "$empty.png"
    start_held_game
    sleep 1
    nested_take "$after.png"
    place="$(nested_box "$empty.png" "$after.png")"
    nested_crop "$after.png" "$place" "$out/splash.png"
    touch "$work/release"
    sleep 3
    nested_take "$after.png"
    board_place="$(nested_box "$empty.png" "$after.png")"
    for row in 1 2 3 4; do
        for slot in 1 2 3 4; do
            nested_press "$board_place" $(places entry-slot "$row" "$slot")
            nested_press "$board_place" $(places colour "$row" "$(try_shape "$row" "$slot")")
        done
        nested_press "$board_place" $(places submeter)
    done
    nested_take "$before.png"
    nested_crop "$before.png" "$board_place" "$out/board.png"
    nested_press "$board_place" $(places help)
    sleep 1
    nested_take "$after.png"
    xdotool key Escape
    sleep 1
    nested_take "$before.png"
    place="$(nested_box "$before.png" "$after.png")"
    nested_crop "$after.png" "$place" "$out/help.png"
    play_winning_try "nested_press" "$board_place"
    sleep 1
    nested_take "$after.png"
    xdotool key Return
    sleep 1
    nested_take "$before.png"
    place="$(nested_box "$before.png" "$after.png")"
    nested_crop "$after.png" "$place" "$out/win.png"
}

places() { "$build/tests/support/boardplaces" "$@"; }

# The fifth try: the hidden code.
play_winning_try() { # press-command window
    local slot=1
    for code in $("$looks/hiddencode" "$clock"); do
        "$1" "$2" $(places entry-slot 5 "$slot")
        "$1" "$2" $(places colour-of 5 "$code")
        slot=$((slot + 1))
    done
    "$1" "$2" $(places submeter)
}

inside() { # desktop output
    local desktop=$1
    out=$2
    work="$(mktemp -d)"
    game=""
    trap 'if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; pkill -P "$game" 2>/dev/null || true; wait "$game" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
    case $desktop in
    openbox)
        openbox --sm-disable --startup "touch $work/wm" >"$work/openbox.log" 2>&1 &
        for _ in $(seq 100); do [ -e "$work/wm" ] && break; sleep 0.1; done
        play_x11_or_sway openbox
        ;;
    sway)
        "$build/tests/support/wayland/wlclick" --hold &
        for _ in $(seq 100); do
            [ "$(swaymsg -r -t get_seats | python3 -c 'import json,sys; print(json.load(sys.stdin)[0]["capabilities"])')" -ge 1 ] && break
            sleep 0.1
        done
        play_x11_or_sway sway
        ;;
    weston | mutter)
        bar=38 # the program's own title bar (tests/support/wayland/waylandfacts.h)
        play_nested
        ;;
    esac
}

# --- Around a session: the desktop started. -----------------------------------

# Runs a command as an ordinary user: as itself unless root; root mapped to
# one in a user namespace; inside a release's root, its test account.
unprivileged() {
    if [ "$(id -u)" -ne 0 ]; then
        "$@"
    elif [ -n "${TROVANA_TEST_USER:-}" ]; then
        setpriv --reuid="$TROVANA_TEST_USER" --regid="$TROVANA_TEST_USER" --init-groups -- "$@"
    else
        unshare --user --map-user=1000 --map-group=1000 -- "$@"
    fi
}

# A Wayland compositor's session: a folder for its runtime and home, its
# environment cut off from the caller's display.
session_folder() {
    folder="$(mktemp -d)"
    mkdir -m 700 "$folder/runtime" "$folder/home"
    if [ "$(id -u)" -eq 0 ] && [ -n "${TROVANA_TEST_USER:-}" ]; then
        chown -R "$TROVANA_TEST_USER:" "$folder"
        chown "$TROVANA_TEST_USER:" "$1"
    fi
    chmod 755 "$folder"
    session=(env -i PATH="$PATH" HOME="$folder/home" XDG_RUNTIME_DIR="$folder/runtime" LANG=C.UTF-8
        TROVANA_TEST_USER="${TROVANA_TEST_USER:-}")
}

wait_for_socket() { # log
    for _ in $(seq 300); do
        socket="$(find "$folder/runtime" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n 1)"
        [ -n "$socket" ] && return 0
        kill -0 "$compositor" 2>/dev/null || break
        sleep 0.1
    done
    echo "take-pictures.sh: the compositor did not come up" >&2
    tail -n 20 "$1" >&2
    return 1
}

end_compositor() {
    kill -TERM -- "-$compositor" 2>/dev/null || true
    wait "$compositor" 2>/dev/null || true
}

take() { # desktop output
    local desktop=$1 output=$2
    mkdir -p "$output"
    case $desktop in
    openbox)
        "$root/tests/support/xserver.sh" "$screen" -- "$0" --inside openbox "$output"
        ;;
    sway)
        session_folder "$output"
        printf 'xwayland disable\noutput HEADLESS-1 resolution %s position 0 0\n' "$screen" >"$folder/sway.conf"
        "${session[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
            setsid "$0" --unprivileged sway --config "$folder/sway.conf" >"$folder/sway.log" 2>&1 &
        compositor=$!
        wait_for_socket "$folder/sway.log"
        local ipc
        ipc="$(find "$folder/runtime" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n 1)"
        status=0
        "${session[@]}" WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc" QT_QPA_PLATFORM=wayland \
            "$0" --unprivileged "$0" --inside sway "$output" || status=$?
        end_compositor
        return "$status"
        ;;
    weston | mutter)
        "$root/tests/support/xserver.sh" 1280x1024 -- "$0" --nested "$desktop" "$output"
        ;;
    esac
}

# The nested compositor on the private X server ($DISPLAY), the game in it.
nested() { # desktop output
    local desktop=$1 output=$2 log
    session_folder "$output"
    log="$folder/$desktop.log"
    case $desktop in
    weston)
        printf '[shell]\npanel-position=none\nbackground-color=0xff204060\n' >"$folder/weston.ini"
        chmod 644 "$folder/weston.ini"
        "${session[@]}" DISPLAY="$DISPLAY" setsid "$0" --unprivileged weston --config="$folder/weston.ini" \
            --backend=x11-backend.so --use-pixman --width="${screen%x*}" --height="${screen#*x}" \
            --socket=wayland-1 --idle-time=0 >"$log" 2>&1 &
        ;;
    mutter)
        # Its nested screen takes its size from a debugging variable.
        "${session[@]}" DISPLAY="$DISPLAY" MUTTER_DEBUG_DUMMY_MODE_SPECS="$screen" \
            setsid "$0" --unprivileged dbus-run-session -- mutter --wayland --nested \
            --no-x11 --wayland-display=wayland-1 >"$log" 2>&1 &
        ;;
    esac
    compositor=$!
    wait_for_socket "$log"
    # The compositor's screen: its window on the X server.
    compositor_window=""
    for _ in $(seq 100); do
        compositor_window="$(xwininfo -root -children | awk '/[0-9]+x[0-9]+\+/ && $0 ~ / '"${screen}"'\+/ { print $1; exit }')"
        [ -n "$compositor_window" ] && break
        sleep 0.1
    done
    [ -n "$compositor_window" ] || { echo "take-pictures.sh: no $desktop window" >&2; xwininfo -root -children >&2; end_compositor; return 1; }
    sleep 2
    status=0
    "${session[@]}" DISPLAY="$DISPLAY" WAYLAND_DISPLAY="$socket" compositor_window="$compositor_window" \
        "$0" --unprivileged "$0" --inside "$desktop" "$output" || status=$?
    end_compositor
    return "$status"
}

# What a difference may come from.
facts() {
    {
        echo "release: $(. /etc/os-release && echo "$PRETTY_NAME") ($(cat /etc/debian_version))"
        for family in sans-serif "Liberation Sans" "Liberation Sans Narrow" "Liberation Sans Narrow:bold" \
            "MS Sans Serif" Arial monospace Cantarell; do
            echo "fc-match '$family': $(fc-match "$family")"
        done
        dpkg-query -W -f '${Package} ${Version}\n' libqt6core6 libqt6core6t64 libqt6gui6 libqt6gui6t64 \
            qt6-wayland libqt6waylandclient6 fontconfig libfreetype6 libharfbuzz0b fonts-dejavu-core fonts-liberation \
            fonts-liberation2 fonts-liberation-sans-narrow openbox sway weston mutter 2>/dev/null || true
        QT_QPA_PLATFORM=offscreen "$looks/fontfacts" 2>/dev/null
    } >"$1/facts.txt"
}

prepare() {
    if [ ! -f "$build/build.ninja" ]; then
        cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=ON -DTROVANA_SANITIZED_TESTS=OFF >/dev/null
    fi
    cmake --build "$build" --target trovana boardplaces wlclick >/dev/null
    mkdir -p "$looks"
    cc -O2 -shared -fPIC -o "$looks/stillclock.so" "$here/stillclock.c" -ldl
    c++ -std=c++20 -O1 -I"$root" -o "$looks/hiddencode" "$here/hiddencode.cpp" "$root/rules/gamestate.cpp" \
        "$root/rules/randomsource.cpp"
    c++ -std=c++20 -fPIC -O1 -I"$root/ui" -o "$looks/fontfacts" "$here/fontfacts.cpp" "$root/ui/look/layoutfont.cpp" \
        $(pkg-config --cflags --libs Qt6Widgets)
    # The build is read by the ordinary user the compositors run as.
    chmod -R a+rX "$build/app" "$build/tests/support" "$looks"
}

case "${1:-}" in
--inside) inside "$2" "$3" ;;
--nested) nested "$2" "$3" ;;
--unprivileged)
    shift
    unprivileged "$@"
    ;;
"" | -*)
    echo "usage: tools/looks/take-pictures.sh OUTPUT-FOLDER openbox|sway|weston|mutter..." >&2
    exit 2
    ;;
*)
    output=$1
    shift
    prepare
    mkdir -p "$output"
    facts "$output"
    failed=0
    for desktop in "$@"; do
        echo "take-pictures.sh: $desktop"
        if ! take "$desktop" "$output/$desktop"; then
            echo "take-pictures.sh: no pictures on $desktop" >&2
            failed=1
        fi
    done
    exit "$failed"
    ;;
esac
