#!/usr/bin/env bash
# The same game on Debian 12, 13 and unstable, window by window and desktop
# by desktop, compared pixel by pixel with Debian 12's:
#
#   scripts/compare-looks.sh [--compare-only] [DESKTOP...]
#
# DESKTOP: openbox (X11), sway, weston (all three unless named). As root it
# takes the pictures of the four windows (splash, board, help, win message;
# tools/looks/take-pictures.sh) here, on Debian 12, and in the roots of
# trixie and sid (scripts/in-release.sh, which sees what is committed), into
# $TROVANA_LOOKS (/var/tmp/looks unless set): RELEASE/DESKTOP/WINDOW.png with
# the desktop's frame or title bar and WINDOW-client.png without, and
# RELEASE/facts.txt, the versions and fonts behind a difference. Then, or
# alone with --compare-only, it compares each window of 13 and of unstable
# with 12's (ImageMagick's compare -metric AE: the number of pixels that
# differ) and writes compare/DESKTOP-WINDOW-RELEASE.png: 12's picture, the
# other's and the difference in red, side by side, to be looked at. Pictures
# of different sizes are compared on the larger canvas, their top left
# corners together. The table of counts is printed, and kept in
# compare/table.md.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
looks="${TROVANA_LOOKS:-/var/tmp/looks}"
roots="${TROVANA_ROOTS:-/var/cache/trovana/roots}"
take=true
if [ "${1:-}" = "--compare-only" ]; then
    take=false
    shift
fi
desktops=("$@")
[ ${#desktops[@]} -gt 0 ] || desktops=(openbox sway weston)
windows=(splash board help win splash-client board-client help-client win-client)
others=(trixie sid)

if $take; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "compare-looks.sh: taking pictures in the releases' roots needs root" >&2
        exit 2
    fi
    # Debian 12 is the reference: here if this is Debian 12, else its root.
    if grep -q '^12' /etc/debian_version 2>/dev/null; then
        "$root/tools/looks/take-pictures.sh" "$looks/bookworm" "${desktops[@]}" || true
        releases=("${others[@]}")
    else
        releases=(bookworm "${others[@]}")
    fi
    for release in "${releases[@]}"; do
        "$root/scripts/in-release.sh" --keep-build "$release" tools/looks/take-pictures.sh \
            "/var/tmp/looks/$release" "${desktops[@]}" || true
        rm -rf "${looks:?}/$release"
        mkdir -p "$looks"
        cp -r "$roots/$release/var/tmp/looks/$release" "$looks/$release"
    done
fi

mkdir -p "$looks/compare"
table="$looks/compare/table.md"
{
    echo "| desktop | window | release | size (12 → this) | pixels that differ |"
    echo "| --- | --- | --- | --- | --- |"
    for desktop in "${desktops[@]}"; do
        for window in "${windows[@]}"; do
            reference="$looks/bookworm/$desktop/$window.png"
            for release in "${others[@]}"; do
                picture="$looks/$release/$desktop/$window.png"
                if [ ! -f "$reference" ] || [ ! -f "$picture" ]; then
                    echo "| $desktop | $window | $release | | no picture |"
                    continue
                fi
                size12="$(identify -format '%wx%h' "$reference")"
                size="$(identify -format '%wx%h' "$picture")"
                width=$(( $(identify -format '%w' "$reference") > $(identify -format '%w' "$picture") ?
                    $(identify -format '%w' "$reference") : $(identify -format '%w' "$picture") ))
                height=$(( $(identify -format '%h' "$reference") > $(identify -format '%h' "$picture") ?
                    $(identify -format '%h' "$reference") : $(identify -format '%h' "$picture") ))
                work="$(mktemp -d)"
                # Both on one canvas; what lies outside a smaller picture counts
                # as differing (transparent against opaque).
                convert "$reference" -background none -extent "${width}x$height" "png32:$work/a.png"
                convert "$picture" -background none -extent "${width}x$height" "png32:$work/b.png"
                differing="$(compare -metric AE "$work/a.png" "$work/b.png" "$work/difference.png" 2>&1 >/dev/null || true)"
                convert "$work/a.png" "$work/b.png" "$work/difference.png" -background '#808080' -splice 4x0 \
                    +append -strip "$looks/compare/$desktop-$window-$release.png"
                rm -rf "$work"
                echo "| $desktop | $window | $release | $size12 → $size | $differing |"
            done
        done
    done
} | tee "$table"
