#!/usr/bin/env bash
# Runs the start-up benchmark in a headless Wayland compositor of its own:
# sway (it draws the title bars), weston or mutter (they leave them to the
# client), the last two with their X server (XWayland), as a desktop session
# offers one. The compositor and the programs run as an unprivileged user:
# as root, root's own account mapped to uid 1000 in a user namespace, so no
# account is added to the machine; where no user namespace can be made (in a
# chroot, as scripts/in-release.sh runs), the account TROVANA_TEST_USER
# names, which the session's folders are then given to. ":2" after the
# compositor's name gives weston a screen at scale 2; ":nox" leaves the X
# server out.
#   bench/startup/wayland.sh sway|weston[:2][:nox]|mutter[:nox] STARTUPBENCH GAME YARDSTICK RUNS [COMPARABLE]
set -euo pipefail
desktop=$1
shift
compositor=${desktop%%:*}
scale=1
xwayland=yes
case ":$desktop:" in *:2:*) scale=2 ;; esac
case ":$desktop:" in *:nox:*) xwayland= ;; esac
without_x=()
if [ -z "$xwayland" ]; then without_x=(--no-x11); fi

folder=$(mktemp -d)
runtime=$folder/runtime
mkdir -m 700 "$runtime" "$folder/home"
pid=
made_x11_folder=
cleanup() {
    # The compositor leads a session of its own: its helpers (dbus, XWayland)
    # go with it.
    if [ -n "$pid" ]; then
        kill -TERM -- "-$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$folder"
    # Remove the X sockets' folder only if it was made here and is empty again.
    if [ -n "$made_x11_folder" ]; then rmdir /tmp/.X11-unix 2>/dev/null || true; fi
}
trap cleanup EXIT

as_user=()
if [ "$(id -u)" -eq 0 ]; then
    namespace=(unshare --user --map-user=1000 --map-group=1000)
    if "${namespace[@]}" true 2>/dev/null; then
        as_user=("${namespace[@]}")
    elif [ -n "${TROVANA_TEST_USER:-}" ] && id -u "$TROVANA_TEST_USER" >/dev/null 2>&1; then
        as_user=(setpriv --reuid="$(id -u "$TROVANA_TEST_USER")" --regid="$(id -g "$TROVANA_TEST_USER")" --init-groups --)
        chown "$TROVANA_TEST_USER:" "$folder" "$runtime" "$folder/home"
    else
        echo "no user namespace can be made here to run $compositor unprivileged;" \
            "TROVANA_TEST_USER names no account to run it as instead" >&2
        exit 2
    fi
fi
# The session's environment, and nothing of the caller's display.
session=(env -i PATH="$PATH" HOME="$folder/home" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8)

# XWayland puts its socket there; an X server run as root makes it, one run
# by a user cannot.
if [ ! -d /tmp/.X11-unix ] && [ "$(id -u)" -eq 0 ]; then
    mkdir -m 1777 /tmp/.X11-unix
    made_x11_folder=yes
fi

log=$folder/compositor.log
case $compositor in
sway)
    cat >"$folder/sway.conf" <<'CONFIG'
xwayland disable
output HEADLESS-1 resolution 1024x768 position 0 0
CONFIG
    "${session[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        setsid "${as_user[@]}" sway --config "$folder/sway.conf" >"$log" 2>&1 &
    ;;
weston)
    "${session[@]}" setsid "${as_user[@]}" weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
        --scale="$scale" --socket=wayland-1 ${xwayland:+--xwayland} --idle-time=0 >"$log" 2>&1 &
    ;;
mutter)
    if [ "$scale" != 1 ]; then
        echo "mutter's headless screen has scale 1 here" >&2
        exit 2
    fi
    "${session[@]}" setsid "${as_user[@]}" dbus-run-session -- mutter --wayland --headless \
        --virtual-monitor 1024x768 --wayland-display=wayland-1 "${without_x[@]}" >"$log" 2>&1 &
    ;;
*)
    echo "unknown compositor $compositor" >&2
    exit 2
    ;;
esac
pid=$!

# The compositor takes clients once its socket is there; weston and mutter
# name their X display in their log.
display=
socket=
for _ in $(seq 300); do
    socket=$(find "$runtime" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n 1)
    case $compositor in
    weston) display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" | head -n 1) ;;
    mutter) display=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$log" | head -n 1) ;;
    esac
    if [ -n "$socket" ] && { [ "$compositor" = sway ] || [ -z "$xwayland" ] || [ -n "$display" ]; }; then
        break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$socket" ]; then
    echo "$compositor did not come up:" >&2
    tail -n 20 "$log" >&2
    exit 1
fi
x11=()
if [ -n "$display" ]; then
    x11=(DISPLAY="$display")
    auth=$(find "$runtime" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n 1)
    if [ -n "$auth" ]; then x11+=(XAUTHORITY="$auth"); fi
fi
echo "($compositor at scale $scale: WAYLAND_DISPLAY=$socket${display:+, XWayland on $display})"
"${session[@]}" WAYLAND_DISPLAY="$socket" "${x11[@]}" "${as_user[@]}" "$1" --here "${@:2}"
