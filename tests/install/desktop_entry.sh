#!/usr/bin/env bash
# Validates the installed desktop entry and checks that what it names is
# installed: the command of Exec in the programs' folder (bin/ unless told),
# the Icon in the hicolor theme.
#   desktop_entry.sh PREFIX [BINDIR]
set -uo pipefail
source "$(dirname "$0")/common.sh"
prefix="$1" bindir="${2:-bin}"
entry="$prefix/share/applications/trovana.desktop"

# desktop-file-validate fails on errors; warnings and hints count as faults too.
report="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate rejects $entry"
[ -z "$report" ] || fail "desktop-file-validate complains: $report"

value() { sed -n "s/^$1=//p" "$entry"; }

# A bare name, found on PATH wherever the programs' folder is.
command="$(value Exec | cut -d' ' -f1)"
[[ "$command" != */* ]] || fail "Exec names a path, '$command': the programs' folder differs between installations"
[ -x "$prefix/$bindir/$command" ] || fail "Exec names '$command', which is not installed in $bindir/"

icon="$(value Icon)"
for size in 32 48 64 128 256; do
    [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] ||
        fail "Icon '$icon' has no ${size}x${size} picture in the hicolor theme"
done

finish
