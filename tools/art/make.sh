#!/bin/sh
# Draws every picture of resources/images from draw.py, at its base size and as @2x and @4x.
# Needs: python3, rsvg-convert (librsvg2-bin), ImageMagick (/usr/bin/convert).
# Usage: make.sh [NAME-PATTERN]   e.g. make.sh coin   (default: all pictures)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
res=$(cd "$here/../.." && pwd)/resources
work="$here/../.cache/art"
only=${1:-}
rm -rf "$work" && mkdir -p "$work"

# The logo and the labelled buttons use the game's own typefaces.
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$res/fonts</dir><cachedir>$work/fontcache</cachedir></fontconfig>
CONF
export FONTCONFIG_FILE="$work/fonts.conf"

python3 "$here/draw.py" "$work/svg"
IM=/usr/bin/convert

find "$work/svg" -name '*.svg' | sort | while read -r svg; do
    rel=${svg#"$work/svg/"}
    stem=${rel%.svg}
    case $stem in *"$only"*) ;; *) continue ;; esac
    # The resource's extension: pack pictures are JPEG, everything else PNG.
    case $stem in images/level_images/*) ext=jpg ;; *) ext=png ;; esac
    w=$(sed -n 's/^<svg[^>]* width="\([0-9.]*\)".*/\1/p' "$svg")
    h=$(sed -n 's/^<svg[^>]* height="\([0-9.]*\)".*/\1/p' "$svg")
    mkdir -p "$res/$(dirname "$stem")"
    for k in 1 2 4; do
        case $k in 1) suffix= ;; *) suffix=@${k}x ;; esac
        out="$res/$stem$suffix.$ext"
        rsvg-convert -w $((w * k)) -h $((h * k)) "$svg" -o "$work/tmp.png"
        case $stem in
            images/level_images/*)
                $IM "$work/tmp.png" -background white -flatten -strip -quality 88 -sampling-factor 4:2:0 "$out" ;;
            images/mask*|images/scratch_meter_mask*)
                # Masks are plain grey levels: white shows, black hides.
                $IM "$work/tmp.png" -background black -flatten -colorspace Gray -depth 8 -strip -define png:color-type=0 "$out" ;;
            *)
                $IM "$work/tmp.png" -strip -define png:compression-level=9 "PNG32:$out" ;;
        esac
    done
    echo "$stem.$ext ${w}x$h"
done
rm -f "$work/tmp.png"
