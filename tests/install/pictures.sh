#!/usr/bin/env bash
# Checks the game's picture files in resources/pictures:
#  - each bitmap is an uncompressed Windows BMP (BITMAPINFOHEADER, bottom-up
#    rows) of its size and bit depth, with the whole palette stored;
#  - in the 16-colour bitmaps the bottom-left pixel is olive, the transparent
#    colour: olive has one palette entry, and every olive pixel belongs to the
#    background around the drawing (no holes would show through it);
#  - the help glyph's right half, the disabled look, is grey only, while its
#    left half is in colour;
#  - the larger renderings are PNGs with alpha at their sizes.
#   pictures.sh PICTURES_DIR
set -uo pipefail
source "$(dirname "$0")/common.sh"
dir="$1"

u16() { od -An -v -tu2 --endian=little -j "$2" -N 2 "$1" | tr -d ' '; }
u32() { od -An -v -tu4 --endian=little -j "$2" -N 4 "$1" | tr -d ' '; }
s32() { od -An -v -td4 --endian=little -j "$2" -N 4 "$1" | tr -d ' '; }

# Loads FILE's palette and pixels: palette[i] = "r,g,b" (also red[i], green[i],
# blue[i]); pixel[y*width+x] is
# the palette index of the pixel at x, y counted from the top-left corner.
load_bitmap() {
    local file="$1" width="$2" height="$3" bits="$4"
    local offset row_bytes bytes i x y byte
    offset="$(u32 "$file" 10)"
    row_bytes=$(( (width * bits + 31) / 32 * 4 ))
    bytes=($(od -An -v -tu1 -j 54 -N $(( 4 << bits )) "$file"))
    palette=() red=() green=() blue=()
    for (( i = 0; i < (1 << bits); ++i )); do
        red[i]=${bytes[4 * i + 2]} green[i]=${bytes[4 * i + 1]} blue[i]=${bytes[4 * i]}
        palette[i]="${red[i]},${green[i]},${blue[i]}"
    done
    bytes=($(od -An -v -tu1 -j "$offset" "$file"))
    pixel=()
    for (( y = 0; y < height; ++y )); do
        for (( x = 0; x < width; ++x )); do
            byte=${bytes[(height - 1 - y) * row_bytes + x * bits / 8]}
            if (( bits == 4 )); then
                (( x % 2 == 0 )) && byte=$(( byte >> 4 )) || byte=$(( byte & 15 ))
            fi
            pixel[y * width + x]=$byte
        done
    done
}

# expect_bmp NAME WIDTH HEIGHT BITS: the header describes exactly that picture.
expect_bmp() {
    local file="$dir/$1" width="$2" height="$3" bits="$4"
    local colours=$(( 1 << bits ))
    local row_bytes=$(( (width * bits + 31) / 32 * 4 ))
    if [ ! -f "$file" ]; then
        fail "$1 is missing"
        return 1
    fi
    local -A want=(
        [magic]=BM [file_size]=$(stat -c %s "$file") [pixel_offset]=$(( 54 + 4 * colours ))
        [header_size]=40 [width]=$width [height]=$height [planes]=1 [bits]=$bits [compression]=0
    )
    local -A got=(
        [magic]="$(head -c 2 "$file")" [file_size]=$(u32 "$file" 2) [pixel_offset]=$(u32 "$file" 10)
        [header_size]=$(u32 "$file" 14) [width]=$(s32 "$file" 18) [height]=$(s32 "$file" 22)
        [planes]=$(u16 "$file" 26) [bits]=$(u16 "$file" 28) [compression]=$(u32 "$file" 30)
    )
    local key bad=0
    for key in "${!want[@]}"; do
        if [ "${got[$key]}" != "${want[$key]}" ]; then
            fail "$1: $key is ${got[$key]}, should be ${want[$key]}"
            bad=1
        fi
    done
    local used; used=$(u32 "$file" 46)
    if [ "$used" != 0 ] && [ "$used" != "$colours" ]; then
        fail "$1: says it uses $used colours, should be $colours (or 0)"
        bad=1
    fi
    if (( $(stat -c %s "$file") != 54 + 4 * colours + row_bytes * height )); then
        fail "$1: the pixel data is not $height rows of $row_bytes bytes"
        bad=1
    fi
    return $bad
}

# expect_keyed NAME WIDTH HEIGHT: olive is the transparent background colour.
expect_keyed() {
    local name="$1" width="$2" height="$3"
    local olive="128,128,0" key i entries=0
    key=${pixel[(height - 1) * width]}
    [ "${palette[key]}" = "$olive" ] || fail "$name: the bottom-left pixel is ${palette[key]}, not olive ($olive)"
    for i in "${!palette[@]}"; do
        [ "${palette[i]}" = "$olive" ] && entries=$(( entries + 1 ))
    done
    (( entries == 1 )) || fail "$name: olive has $entries palette entries, should have one"

    # Fill the background from every olive border pixel, four ways; an olive
    # pixel left over is a hole inside the drawing.
    local -a seen=() queue=()
    local x y at next head=0 holes=0 drawn=0
    for (( x = 0; x < width; ++x )); do queue+=("$x" $(( (height - 1) * width + x ))); done
    for (( y = 0; y < height; ++y )); do queue+=($(( y * width )) $(( y * width + width - 1 ))); done
    while (( head < ${#queue[@]} )); do
        at=${queue[head]}
        head=$(( head + 1 ))
        [ -n "${seen[at]:-}" ] && continue
        [ "${pixel[at]}" = "$key" ] || continue
        seen[at]=1
        x=$(( at % width ))
        y=$(( at / width ))
        (( x > 0 )) && queue+=($(( at - 1 )))
        (( x < width - 1 )) && queue+=($(( at + 1 )))
        (( y > 0 )) && queue+=($(( at - width )))
        (( y < height - 1 )) && queue+=($(( at + width )))
    done
    for (( at = 0; at < width * height; ++at )); do
        if [ "${pixel[at]}" = "$key" ]; then
            [ -z "${seen[at]:-}" ] && holes=$(( holes + 1 ))
        else
            drawn=$(( drawn + 1 ))
        fi
    done
    (( holes == 0 )) || fail "$name: $holes olive pixel(s) inside the drawing would show as holes"
    (( drawn >= width * height / 4 )) || fail "$name: only $drawn pixels are drawn"
}

# count_greys X0 X1 WIDTH HEIGHT KEY: counts the grey and the coloured drawn
# pixels of columns X0..X1 into greys and colours.
count_greys() {
    local x0="$1" x1="$2" width="$3" height="$4" key="$5" x y i
    greys=0 colours=0
    for (( y = 0; y < height; ++y )); do
        for (( x = x0; x <= x1; ++x )); do
            i=${pixel[y * width + x]}
            (( i == key )) && continue
            if (( red[i] == green[i] && green[i] == blue[i] )); then
                greys=$(( greys + 1 ))
            else
                colours=$(( colours + 1 ))
            fi
        done
    done
}

# The bitmaps: name, width, height, bits per pixel, whether olive is transparent.
while read -r name width height bits keyed; do
    expect_bmp "$name" "$width" "$height" "$bits" || continue
    [ "$keyed" = keyed ] || continue
    load_bitmap "$dir/$name" "$width" "$height" "$bits"
    expect_keyed "$name" "$width" "$height"
    if [ "$name" = helpglyph.bmp ]; then
        key=${pixel[(height - 1) * width]}
        count_greys 16 31 "$width" "$height" "$key"
        (( colours == 0 )) || fail "$name: the disabled half has $colours pixel(s) in colour"
        count_greys 0 15 "$width" "$height" "$key"
        (( colours > 0 )) || fail "$name: the normal half has no colour"
        for half in 0 16; do
            count_greys "$half" $(( half + 15 )) "$width" "$height" "$key"
            (( greys + colours >= 64 )) || fail "$name: the half at x $half is nearly empty"
        done
    fi
done <<'TABLE'
lid.bmp       164 42 8 opaque
helpglyph.bmp  32 16 4 keyed
mainicon.bmp   32 32 4 keyed
helpicon.bmp   32 32 4 keyed
TABLE

# The larger renderings with real transparency: name, width, height.
while read -r name width height; do
    expect_png "$dir/$name" "$width" "$height"
done <<'TABLE'
helpglyph@2x.png      64  32
icons/help-16.png     16  16
icons/help-32.png     32  32
icons/help-64.png     64  64
icons/trovana-16.png  16  16
icons/trovana-32.png  32  32
icons/trovana-48.png  48  48
icons/trovana-64.png  64  64
icons/trovana-128.png 128 128
icons/trovana-256.png 256 256
TABLE
description="$(file -b "$dir/lid@2x.png")"
[[ "$description" == "PNG image data, 328 x 84, "* ]] || fail "lid@2x.png should be a 328 x 84 PNG, is: $description"

finish
