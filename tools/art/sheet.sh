#!/bin/sh
# One contact sheet of the game's pictures (the @2x files) on a mid-grey ground.
# Usage: sheet.sh OUT.png [NAME-PATTERN]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
res="$here/../../resources/images"
out=${1:?usage: sheet.sh OUT.png [NAME-PATTERN]}
pat=${2:-}
files=$(find "$res" -name "*$pat*@2x.*" | sort)
/usr/bin/montage $files -background '#808080' -fill white -pointsize 11 -label '%t' \
    -geometry '200x200>+6+6' -tile 6x "$out"
