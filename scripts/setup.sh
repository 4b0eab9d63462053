#!/usr/bin/env bash
# Installs what Trovana needs on Debian 12 (scripts/packages.sh lists it):
#
#   scripts/setup.sh          what building and playing the game need
#   scripts/setup.sh suite    that, and what the test suite needs besides
#
# Only missing packages are installed; sudo is used only when not root.
set -euo pipefail
scripts="$(dirname "$0")"

case "${1:-game}" in
game) wanted=("$("$scripts/packages.sh" game)") ;;
suite) wanted=("$("$scripts/packages.sh" game)" "$("$scripts/packages.sh" suite)") ;;
*)
    echo "usage: scripts/setup.sh [game|suite]" >&2
    exit 2
    ;;
esac
mapfile -t packages < <(printf '%s\n' "${wanted[@]}" | sort -u)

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
