#!/bin/sh
# Checks the drawn pictures: each file exists at 1x, 2x and 4x with the right pixel size, a full cover of
# splotches hides the whole photo, and the screens are laid out as mock-ups for a look.
# Run make.sh first. Usage: check.sh [MOCKUP-OUT-DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
res=$(cd "$here/../.." && pwd)/resources
work=$(cd "$here/../.cache/art" && pwd)
out=${1:-$work/mock}
IM=/usr/bin/convert
export FONTCONFIG_FILE="$work/fonts.conf"
fail=0

# Sizes: the SVG's size times 1, 2 and 4.
find "$work/svg" -name '*.svg' | sort | while read -r svg; do
    stem=${svg#"$work/svg/"}; stem=${stem%.svg}
    case $stem in images/level_images/*) ext=jpg ;; *) ext=png ;; esac
    w=$(sed -n 's/^<svg[^>]* width="\([0-9.]*\)".*/\1/p' "$svg")
    h=$(sed -n 's/^<svg[^>]* height="\([0-9.]*\)".*/\1/p' "$svg")
    for k in 1 2 4; do
        case $k in 1) f="$res/$stem.$ext" ;; *) f="$res/$stem@${k}x.$ext" ;; esac
        got=$($IM "$f" -format '%wx%h' info: 2>/dev/null || echo missing)
        [ "$got" = "$((w * k))x$((h * k))" ] || { echo "FAIL $f is $got, want $((w * k))x$((h * k))"; exit 1; }
    done
done || fail=1

python3 "$here/mockup.py" "$res" "$out"
for svg in "$out"/cover_*.svg; do
    # At 4 pixels a unit, the least opaque pixel of the photo's square must be fully opaque.
    rsvg-convert -w 968 -h 968 "$svg" -o "$out/cover.png"
    min=$($IM "$out/cover.png" -alpha extract -format '%[fx:minima.r]' info:)
    if [ "$min" = 1 ]; then echo "ok   $(basename "$svg" .svg): photo fully hidden"
    else echo "FAIL $(basename "$svg" .svg): least cover opacity $min"; fail=1; fi
done
rm -f "$out/cover.png"
for m in title question solved chooser; do
    rsvg-convert -w 640 -h 960 "$out/$m.svg" -o "$out/$m.png"
done
$IM "$out/title.png" "$out/question.png" "$out/solved.png" "$out/chooser.png" +append "$out/screens.png"
echo "mock-ups: $out/screens.png"
exit $fail
