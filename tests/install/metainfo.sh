#!/usr/bin/env bash
# Validates the installed AppStream metainfo, on its own and together with the
# installed tree (its launchable must name the installed desktop entry).
# Errors, warnings and infos fail; pedantic hints do not, nor, on AppStream
# before 1.0 (Debian 12), the one info that says it does not know the
# <developer> block: the form that 1.0 and later want instead of the
# <developer_name> they call deprecated.
#   metainfo.sh PREFIX
set -uo pipefail
source "$(dirname "$0")/common.sh"
prefix="$1"
metainfo="$prefix/share/metainfo/io.github.trovana.Trovana.metainfo.xml"

# The validator's findings, but those its release cannot know.
findings() {
    local version
    version="$(appstreamcli --version | awk '{ print $NF }')"
    if dpkg --compare-versions "$version" lt 1.0; then
        grep -v ': unknown-tag developer$'
    else
        cat
    fi | grep -E '^[EWI]: '
}
for what in validate validate-tree; do
    where="$metainfo"
    [ "$what" = validate-tree ] && where="$prefix"
    output="$(appstreamcli "$what" --no-net --strict --no-color "$where" 2>&1)"
    if found="$(findings <<<"$output")"; then
        fail "appstreamcli $what finds faults in $where:"$'\n'"$found"
    elif ! grep -q 'Validation' <<<"$output"; then
        fail "appstreamcli $what gave no verdict on $where: $output"
    fi
done
grep -q '<developer id=' "$metainfo" || fail "no developer block"
grep -q '<url type="homepage">' "$metainfo" || fail "no homepage"
# The validator accepts any component type; software centres list only applications.
grep -q '<component type="desktop-application">' "$metainfo" || fail "the component is not a desktop application"
# What a software centre shows beside the description: the licence and the
# content rating; and no address that leads nowhere.
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the project's licence is not GPL-3.0-or-later"
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "no OARS content rating"
grep -qiE 'example\.(invalid|com|org|net)|\.invalid\b' "$metainfo" && fail "a placeholder address is left"

finish
