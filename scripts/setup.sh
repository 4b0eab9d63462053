#!/usr/bin/env bash
# Installs what Trovana needs on Debian 12, 13 or unstable (scripts/packages.sh
# lists it):
#
#   scripts/setup.sh          what building and playing the game need
#   scripts/setup.sh suite    that, and what the test suite needs besides
#
# Only missing packages are installed; sudo is used only when not root.
set -euo pipefail
scripts="$(dirname "$0")"

case "${1:-game}" in
game) sets=(game) ;;
suite) sets=(game suite) ;;
*)
    echo "usage: scripts/setup.sh [game|suite]" >&2
    exit 2
    ;;
esac

# The wanted packages that are not installed. Where a need has alternatives,
# the list names the one this release has, as apt's lists know it.
missing_packages() {
    local set package
    missing=()
    for package in $(for set in "${sets[@]}"; do "$scripts/packages.sh" "$set"; done | sort -u); do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
}

missing_packages
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update
# Fresh lists can choose another alternative than stale or missing ones did.
missing_packages
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
