#!/bin/sh
# One contact sheet of the game's pictures (the @2x files) on a mid-grey ground, each named.
# Usage: sheet.sh OUT.png [NAME-PATTERN]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
res="$here/../../resources"
out=${1:?usage: sheet.sh OUT.png [NAME-PATTERN]}
pat=${2:-}
files=$(find "$res/images" -name "*$pat*@2x.*" | sort)
# shellcheck disable=SC2086  # one argument per file
/usr/bin/montage -label '%t' $files -background '#808080' -fill white -font "$res/fonts/Roboto-Regular.ttf" \
    -pointsize 11 -geometry '200x200>+6+6' -tile 6x "$out"
