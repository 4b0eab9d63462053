#!/usr/bin/env bash
# The Debian packages Trovana needs, in two sets, one name a line:
#
#   scripts/packages.sh game    building and playing the game: the compiler,
#                               the package's build dependencies but its
#                               tests' (<!nocheck>), and what the package
#                               depends on and recommends
#   scripts/packages.sh suite   what the test suite needs besides: its tests'
#                               build dependencies, and the tools, servers,
#                               desktops and screen reader it runs
#
# The build dependencies are read from debian/control, so the package and the
# scripts cannot disagree; the suite's tools are listed below.
set -euo pipefail
control="$(cd "$(dirname "$0")/.." && pwd)/debian/control"

# What the suite runs, beyond what it builds with.
suite_tools=(
    # the layout of the sources
    clang-format
    # real-window tests and screenshots: a private X server, presses and
    # pictures, and a window manager for what only it shows (frames, focus,
    # mnemonics) with its close requests
    xvfb xauth xdotool x11-apps x11-utils imagemagick openbox wmctrl
    # holding the program mid-start; counting the X requests it sends
    gdb xtrace
    # the accessibility bus, read as a screen reader reads it, and the
    # screen reader Orca itself
    at-spi2-core dbus-daemon orca
    # the install checks, and the Debian package built and checked
    desktop-file-utils appstream dpkg-dev file debhelper lintian
    # Wayland compositors: sway (it draws title bars) with its screenshots and
    # virtual keyboard; weston and GNOME's mutter (they leave title bars to
    # the program) with their X server; the user namespace they run in
    sway grim wtype weston mutter xwayland util-linux
)

# The relations of one field of debian/control, one a line, as written there.
relations() {
    awk -v field="$1:" '
        /^[^ \t]/ { inside = index($0, field) == 1; if (inside) $0 = substr($0, length(field) + 1) }
        inside { print }' "$control" | tr ',' '\n' | sed 's/^[[:space:]]*//; s/[[:space:]]*$//' | sed '/^$/d'
}
# The package a relation names ("cmake (>= 3.25)" names cmake); substitutions
# such as ${misc:Depends} name none.
names() { awk '$1 !~ /^\$/ { print $1 }'; }

case "${1:-}" in
game)
    echo build-essential
    # debhelper is the packaging's, not the game's.
    relations Build-Depends | grep -v '<!nocheck>' | names | grep -v '^debhelper-compat$'
    relations Depends | names
    relations Recommends | names
    ;;
suite)
    relations Build-Depends | grep '<!nocheck>' | names
    printf '%s\n' "${suite_tools[@]}"
    ;;
*)
    echo "usage: scripts/packages.sh game|suite" >&2
    exit 2
    ;;
esac | sort -u
