#!/usr/bin/env bash
# Installs what building, playing and testing Trovana need on Debian 12.
# Only missing packages are installed; sudo is used only when not root.
set -euo pipefail

packages=(
    # build, and the layout of the sources
    cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools clang-format
    # a face with Arial's metrics for the board's captions
    fonts-liberation
    # real-window tests and screenshots
    xvfb xauth xdotool x11-apps x11-utils imagemagick
    # a window manager for what only it shows (frames, focus, mnemonics), and
    # its close requests sent from the tests
    openbox wmctrl
    # start-up tests: watching the X server, holding the program mid-start
    pkg-config libxcb-damage0-dev gdb
    # the start-up benchmark watches the X server directly, and counts the
    # requests that a program sends it
    libxcb1-dev xtrace
    # accessibility tests: Qt's switch for its accessibility (a private
    # header), and the AT-SPI bus read as a screen reader reads it
    qt6-base-private-dev at-spi2-core dbus-daemon libatspi2.0-dev
    # ... and what the screen reader Orca itself says, with its mouse review
    orca
    # install checks and packaging
    desktop-file-utils appstream dpkg-dev file
    # the Debian package: its build (debhelper, the build-essential set that
    # dpkg-buildpackage asks for, libwayland-dev of the test tree) and lintian
    build-essential debhelper libwayland-dev lintian
    # Wayland: Qt's platform plugin, a headless compositor, its screenshots and
    # virtual keyboard (the test's virtual pointer client is built with
    # libwayland-dev, above)
    qt6-wayland sway grim wtype
    # compositors that leave title bars to the client, for the weston test and
    # the start-up benchmark: weston (its screenshots come with it), GNOME's
    # mutter in a session bus of its own (dbus-daemon, above), and the X
    # server they offer (XWayland); their programs run in a user namespace
    # (util-linux's unshare)
    weston mutter xwayland util-linux
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
