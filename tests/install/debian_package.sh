#!/usr/bin/env bash
# Builds the Debian package with CPack and checks its control fields and
# contents: the name and section, library dependencies found by
# dpkg-shlibdeps, and the same files as the desktop installation, under /usr.
#   debian_package.sh CPACK BUILD_DIR OUTPUT_DIR
set -uo pipefail
source "$(dirname "$0")/common.sh"
cpack="$1" build="$2" output="$3"

rm -rf "$output"
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$output"; then
    echo "FAIL: cpack failed" >&2
    exit 1
fi
packages=("$output"/*.deb)
if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
    echo "FAIL: cpack should make one .deb, made: ${packages[*]}" >&2
    exit 1
fi
deb="${packages[0]}"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = trovana ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6; do
    [[ ", $(field Depends)," =~ ", $library"[\ ,] ]] || fail "Depends lacks $library: $(field Depends)"
done

contents="$(dpkg-deb -c "$deb" | awk '{ print $6 }')"
while read -r path; do
    grep -qx "./usr/$path" <<<"$contents" || fail "the package lacks /usr/$path"
done <<'TABLE'
bin/trovana
share/applications/trovana.desktop
share/metainfo/io.github.trovana.Trovana.metainfo.xml
share/icons/hicolor/16x16/apps/trovana.png
share/icons/hicolor/32x32/apps/trovana.png
share/icons/hicolor/48x48/apps/trovana.png
share/icons/hicolor/64x64/apps/trovana.png
share/icons/hicolor/128x128/apps/trovana.png
share/icons/hicolor/256x256/apps/trovana.png
share/icons/hicolor/scalable/apps/trovana.svg
TABLE

unpacked="$output/unpacked"
dpkg-deb -x "$deb" "$unpacked"
[[ "$(file -b "$unpacked/usr/bin/trovana")" == *", stripped"* ]] || fail "the packaged program keeps its debugging symbols"

finish
