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

finish
