#!/usr/bin/env bash
# Builds the Debian package from a copy of the source tree the way a
# distribution does (dpkg-buildpackage -us -uc -b, which writes the package
# beside the tree, hence the copy), runs lintian on it and checks its control
# fields and contents: the program in /usr/games, its manual page, the
# desktop entry, metainfo and icons, and the dependencies that the library
# scan cannot see.
#   debian_package.sh SOURCE_DIR WORK_DIR
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
source_dir="$1" work="$2"

rm -rf "$work"
mkdir -p "$work/trovana"
# The files of the checkout, committed or not, without build folders.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$work/trovana"
else
    tar -C "$source_dir" -cf - --exclude=./.git --exclude='./build*' --exclude='./obj-*' . |
        tar -xf - -C "$work/trovana"
fi

log="$work/dpkg-buildpackage.log"
echo "building the package (log: $log)"
# The package builds beside the suite's other tests, on every core but at a
# lower priority: the tests that watch a real window get the processor when
# they ask for it, and the build takes what they leave.
if ! (cd "$work/trovana" && DEB_BUILD_OPTIONS="parallel=$(nproc)" nice -n 10 dpkg-buildpackage -us -uc -b >"$log" 2>&1); then
    tail -n 60 "$log" >&2
    echo "FAIL: dpkg-buildpackage failed" >&2
    exit 1
fi

packages=("$work"/trovana_*.deb)
if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
    echo "FAIL: dpkg-buildpackage should make one trovana_*.deb, made: ${packages[*]}" >&2
    exit 1
fi
deb="${packages[0]}"

# The package's own build ran the tests that need no display, and only those.
summary="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log")"
[[ "$summary" == "100% tests passed, 0 tests failed out of "* ]] ||
    fail "the package's build did not run its tests, or some failed: ${summary:-no test summary}"
# None of them skipped.
bash "$source_dir/scripts/tests-not-run.sh" "$log" "$(echo "$work"/trovana/obj-*/Testing/Temporary/LastTest.log)" ||
    fail "the package's build left tests out (named above)"
ran() { grep -qE "^ *[0-9]+/[0-9]+ Test +#[0-9]+: $1 " "$log"; }
ran tst_rules_scoring || fail "the package's build skipped the rules tests"
ran tst_boardplay || fail "the package's build skipped the offscreen board tests"
# Its build tree knows which tests need a display or build the package.
need_display="$(cd "$work"/trovana/obj-* && ctest -N -L '^(xvfb|wayland|install)$' | sed -n 's/^ *Test *#[0-9]*: //p')"
[ -n "$need_display" ] || fail "the package's build tree lists no tests that need a display"
for test in $need_display; do
    ran "$test" && fail "the package's build ran $test, which needs a display or builds the package"
done

# Lintian: errors and warnings fail; its full report, informational and
# pedantic tags included, is shown either way. Overridden tags, each with its
# reason in debian/*.lintian-overrides, are not shown.
echo "lintian $(lintian --version | awk '{ print $2 }') on $(basename "$deb"):"
report="$(lintian --fail-on error,warning --display-info --pedantic "$deb" 2>&1)"
status=$?
report="$(grep -v '^running with root privileges is not recommended!$' <<<"$report")"
echo "${report:-(nothing to report)}"
[ "$status" -eq 0 ] || fail "lintian failed with status $status"
grep -qE '^[EW]: ' <<<"$report" && fail "lintian reports errors or warnings"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = trovana ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
# has PATTERN RELATIONS: a relation of the list matches the extended regular
# expression PATTERN.
has() {
    local relation=", $1[ ,]"
    [[ ", $2," =~ $relation ]]
}
# Qt Core's library package took the suffix t64 in Debian 13's move to a
# 64-bit time_t; the others kept their names.
for package in fonts-liberation libc6 'libqt6core6(t64)?' libqt6gui6 libqt6widgets6; do
    has "$package" "$(field Depends)" || fail "Depends lacks $package: $(field Depends)"
done
# The help text's narrow face: its own package from Debian 13 on, a part of
# fonts-liberation before 2.0.
has 'fonts-liberation-sans-narrow \| fonts-liberation \(<< 1:2\)' "$(field Depends)" ||
    fail "Depends lacks the narrow face: $(field Depends)"
has qt6-wayland "$(field Recommends)" || fail "Recommends lacks qt6-wayland: $(field Recommends)"

root="$work/unpacked"
dpkg-deb -x "$deb" "$root"
while read -r path; do
    [ -f "$root/$path" ] || fail "the package lacks /$path"
done <<'TABLE'
usr/games/trovana
usr/share/man/man6/trovana.6.gz
usr/share/doc/trovana/copyright
usr/share/doc/trovana/changelog.Debian.gz
usr/share/applications/trovana.desktop
usr/share/metainfo/io.github.trovana.Trovana.metainfo.xml
usr/share/icons/hicolor/scalable/apps/trovana.svg
TABLE
for size in 16 32 48 64 128 256; do
    expect_png "$root/usr/share/icons/hicolor/${size}x${size}/apps/trovana.png" "$size" "$size"
done
[ -e "$root/usr/bin" ] && fail "the package has /usr/bin; the game belongs in /usr/games"
program="$root/usr/games/trovana"
[ -x "$program" ] || fail "/usr/games/trovana is not executable"
[[ "$(file -b "$program")" == *", stripped"* ]] || fail "the packaged program keeps its debugging symbols"
man_page="$(zcat "$root/usr/share/man/man6/trovana.6.gz" 2>/dev/null)"
[[ "$man_page" == *'.TH TROVANA 6 '* ]] || fail "the manual page is not in section 6"

# The packaged desktop entry and metainfo pass the same checks as installed ones.
bash "$here/desktop_entry.sh" "$root/usr" games || fail "the packaged desktop entry fails its checks"
bash "$here/metainfo.sh" "$root/usr" || fail "the packaged metainfo fails its checks"

finish
