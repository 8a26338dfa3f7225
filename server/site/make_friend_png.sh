#!/usr/bin/env bash
# Draws vek/friend.png, the picture the server gives senders of friend requests (ImageMagick).
set -euo pipefail
cd "$(dirname "$0")"
convert -size 100x100 xc:'#6b4fbb' -fill '#efe7ff' \
  -draw 'circle 50,38 50,18' -draw 'ellipse 50,100 34,32 180,360' -depth 8 -strip vek/friend.png
