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
# Whether apt knows a version of package $1, installed or to install, that
# satisfies the relation "$2 $3" ("<< 1:2"); any version when none is given.
available() {
    local version
    for version in $(apt-cache policy "$1" 2>/dev/null | awk '/^ *(Installed|Candidate):/ && $2 != "(none)" { print $2 }'); do
        if [ -z "${2:-}" ] || dpkg --compare-versions "$version" "$2" "$3"; then
            return 0
        fi
    done
    return 1
}
# The package a relation names ("cmake (>= 3.25)" names cmake); substitutions
# such as ${misc:Depends} name none. Of alternatives, the first that this
# release has ("fonts-liberation-sans-narrow | fonts-liberation (<< 1:2)":
# Debian 13 has the narrow face in a package of its own, Debian 12 in
# fonts-liberation 1.07), or the first when apt knows none of them.
names() {
    local relation alternative chosen
    local -a alternatives
    while read -r relation; do
        [[ $relation == \$* ]] && continue
        IFS='|' read -ra alternatives <<<"$relation"
        chosen=""
        if [ ${#alternatives[@]} -gt 1 ]; then
            for alternative in "${alternatives[@]}"; do
                # shellcheck disable=SC2046 # name, then the operator and version if any
                if available $(sed -E 's/^ *([^ (]+) *(\( *([<>=]+) *([^ )]+) *\))?.*/\1 \3 \4/' <<<"$alternative"); then
                    chosen="$(awk '{ print $1 }' <<<"$alternative")"
                    break
                fi
            done
        fi
        echo "${chosen:-$(awk '{ print $1 }' <<<"${alternatives[0]}")}"
    done
}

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
