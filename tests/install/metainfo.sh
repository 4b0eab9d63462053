#!/usr/bin/env bash
# Validates the installed AppStream metainfo, on its own and together with the
# installed tree (its launchable must name the installed desktop entry).
# Errors, warnings and infos fail; pedantic hints do not.
#   metainfo.sh PREFIX
set -uo pipefail
source "$(dirname "$0")/common.sh"
prefix="$1"
metainfo="$prefix/share/metainfo/io.github.trovana.Trovana.metainfo.xml"

appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli validate rejects $metainfo"
appstreamcli validate-tree --no-net --strict "$prefix" || fail "appstreamcli validate-tree rejects $prefix"
# The validator accepts any component type; software centres list only applications.
grep -q '<component type="desktop-application">' "$metainfo" || fail "the component is not a desktop application"
# What a software centre shows beside the description: the licence and the
# content rating; and no address that leads nowhere.
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the project's licence is not GPL-3.0-or-later"
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "no OARS content rating"
grep -qiE 'example\.(invalid|com|org|net)|\.invalid\b' "$metainfo" && fail "a placeholder address is left"

finish
