# Helpers shared by the install and picture checks. Each check reports every
# fault it finds and the script fails at the end if there was any.

failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures fault(s) found" >&2
        exit 1
    fi
    echo "no faults found"
}

# expect_png FILE WIDTH HEIGHT: a PNG of that size with an alpha channel.
expect_png() {
    local description
    if [ ! -f "$1" ]; then
        fail "$1 is missing"
        return
    fi
    description="$(file -b "$1")"
    [[ "$description" == "PNG image data, $2 x $3, 8-bit/color RGBA"* ]] ||
        fail "$1 should be a $2 x $3 PNG with alpha, is: $description"
}
