#!/usr/bin/env bash
# Every C and C++ file of the tree is laid out as .clang-format says; the
# files that are not are named, with the changes clang-format would make.
#   format.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' '*.c')
else
    mapfile -t files < <(find . -path './build*' -prune -o -path './obj-*' -prune -o \
        \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print)
fi
[ ${#files[@]} -gt 0 ] || { echo "FAIL: no source files found in $1" >&2; exit 1; }
# One clang-format for the whole tree names the files laid out otherwise;
# only those are formatted again, to show the changes.
report="$(clang-format --style=file --dry-run --Werror "${files[@]}" 2>&1)"
formatter=$?
mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)
# clang-format failing for any other reason (a bad .clang-format) fails too.
if [ $formatter -ne 0 ] && [ ${#unformatted[@]} -eq 0 ]; then
    echo "$report" >&2
    echo "FAIL: clang-format failed with status $formatter" >&2
    exit 1
fi
status=0
for file in "${unformatted[@]}"; do
    clang-format --style=file "$file" | diff -u --label "$file" --label "$file (formatted)" "$file" -
    status=1
done
[ $status -eq 0 ] && echo "${#files[@]} files laid out as .clang-format says" ||
    echo "FAIL: run clang-format -i on the files above" >&2
exit $status
