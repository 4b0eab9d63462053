#!/usr/bin/env bash
# Runs one of the project's commands in a root of another Debian release, on
# this machine, as root:
#
#   scripts/in-release.sh trixie scripts/test.sh
#   scripts/in-release.sh sid scripts/play.sh
#   scripts/in-release.sh --fresh bookworm scripts/test.sh
#   scripts/in-release.sh --keep-build trixie cmake --build build
#
# Releases: bookworm (12), trixie (13), sid (unstable). The root is made once
# with debootstrap, from the archive that apt uses on this machine, and kept
# for the next run in $TROVANA_ROOTS (/var/cache/trovana/roots unless set);
# --fresh makes it again. --keep-build keeps the clone's build/ folder from
# the run before, for working on a change (the sources are still HEAD's
# alone). Each run mounts what the tests need (proc, sys, dev,
# pts, shm) in a mount namespace of its own, so nothing stays mounted after
# it, puts a clean clone of this checkout's HEAD in /work/<checkout's folder
# name> inside the root, and runs the command there as root. The command's
# exit code is this script's.
#
# A root cannot make user namespaces (the kernel refuses them to a chrooted
# process), so the compositors that the suite runs as an ordinary user run
# there as the root's own account trovana-tests, which the root is made with
# and the command finds named in TROVANA_TEST_USER.
set -euo pipefail

usage() {
    echo "usage: scripts/in-release.sh [--fresh] [--keep-build] bookworm|trixie|sid command [argument...]" >&2
    exit 2
}

fresh=false
keep_build=false
while [ $# -gt 0 ]; do
    case "$1" in
    --fresh) fresh=true ;;
    --keep-build) keep_build=true ;;
    *) break ;;
    esac
    shift
done
[ $# -ge 2 ] || usage
case "$1" in
bookworm | 12) release=bookworm ;;
trixie | 13) release=trixie ;;
sid | unstable) release=sid ;;
*) usage ;;
esac
shift
if [ "$(id -u)" -ne 0 ]; then
    echo "scripts/in-release.sh makes and enters a root: run it as root" >&2
    exit 2
fi

tree="$(cd "$(dirname "$0")/.." && git rev-parse --show-toplevel)"
roots="${TROVANA_ROOTS:-/var/cache/trovana/roots}"
root="$roots/$release"
test_user=trovana-tests
clone="/work/$(basename "$tree")"

# The archive apt uses here: the first Debian address of its sources.
host_mirror() {
    local found
    found="$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
        awk '/^URIs:/ && $2 !~ /security/ { print $2; exit }')"
    if [ -z "$found" ]; then
        found="$(awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' \
            /etc/apt/sources.list 2>/dev/null)"
    fi
    echo "${found:-http://deb.debian.org/debian}"
}

make_root() {
    local mirror building
    mirror="$(host_mirror)"
    building="$root.making"
    command -v debootstrap >/dev/null || {
        apt-get -o DPkg::Lock::Timeout=900 update
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends debootstrap
    }
    rm -rf "$building"
    mkdir -p "$roots"
    echo "Making a $release root in $root from $mirror"
    debootstrap --variant=minbase --include=git,ca-certificates,sudo,locales "$release" "$building" "$mirror"
    {
        echo "deb $mirror $release main"
        case "$release" in
        bookworm | trixie)
            echo "deb $mirror $release-updates main"
            echo "deb ${mirror%/debian}/debian-security $release-security main"
            ;;
        esac
    } >"$building/etc/apt/sources.list"
    # The copy of unstable reached from here can carry a Release file past its
    # Valid-Until; apt would then refuse every index.
    if [ "$release" = sid ]; then
        echo 'Acquire::Check-Valid-Until "false";' >"$building/etc/apt/apt.conf.d/99check-valid-until"
    fi
    # A C.UTF-8 locale is in libc; the suite needs nothing more, and a root
    # has no daemon to start.
    printf '#!/bin/sh\nexit 101\n' >"$building/usr/sbin/policy-rc.d"
    chmod +x "$building/usr/sbin/policy-rc.d"
    mv "$building" "$root"
}

if $fresh; then
    rm -rf "$root"
fi
[ -d "$root" ] || make_root
chroot "$root" id -u "$test_user" >/dev/null 2>&1 || chroot "$root" useradd --create-home --shell /bin/bash "$test_user"

# A clean clone of what is committed here, as CI takes it; with --keep-build
# the clone of the run before is brought to HEAD, so that only what changed
# is built again.
if $keep_build && [ -d "$root$clone/.git" ]; then
    git -C "$root$clone" fetch --quiet "$tree" HEAD
    git -C "$root$clone" reset --quiet --hard FETCH_HEAD
    git -C "$root$clone" clean --quiet -ffdx -e /build
else
    rm -rf "${root:?}$clone"
    mkdir -p "$root/work"
    git clone --quiet --no-hardlinks "$tree" "$root$clone"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

# The mounts live in this run's own namespace and go with it.
exec unshare --mount --propagation private -- /bin/bash -s -- "$root" "$clone" "$test_user" "$@" <<'INSIDE'
set -euo pipefail
root="$1" clone="$2" test_user="$3"
shift 3
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
mkdir -p "$root/dev/pts" "$root/dev/shm"
mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
mount -t tmpfs -o mode=1777 tmp "$root/tmp"
mkdir -p "$root/run"
mount -t tmpfs -o mode=755 run "$root/run"
command="$(printf '%q ' "$@")"
exec chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TROVANA_TEST_USER="$test_user" \
    /bin/bash -c "cd $clone && $command"
INSIDE
