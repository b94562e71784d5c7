#!/usr/bin/env bash
# Draws the application icon, varnex.png: a two-pan balance on a blue tile,
# 48 by 48 pixels in 32-bit colour; and varnex.ico from it for the Windows
# programs, at 48, 32 and 16 pixels. Run by hand when the picture changes;
# both are kept in the repository, so building needs no ImageMagick.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
/usr/bin/convert -size 48x48 xc:none \
  -fill '#2b6cb0' -stroke '#1e4e8c' -strokewidth 1 -draw 'roundrectangle 1.5,1.5 46.5,46.5 9,9' \
  -stroke white -strokewidth 3 -draw 'line 24,11 24,37' \
  -stroke none -fill white -draw 'roundrectangle 14,36 34,40 2,2' \
  -stroke white -strokewidth 2.5 -draw 'line 9,14 39,14' \
  -stroke none -fill white -draw 'circle 24,11 26.5,11' \
  -stroke white -strokewidth 1 -draw 'line 9,14 4.5,27' -draw 'line 9,14 13.5,27' \
  -draw 'line 39,14 34.5,27' -draw 'line 39,14 43.5,27' \
  -stroke none -fill '#f6ad55' -draw 'path "M 3,27 L 15,27 A 6,4 0 0 1 3,27 Z"' \
  -fill '#68d391' -draw 'path "M 33,27 L 45,27 A 6,4 0 0 1 33,27 Z"' \
  -define png:color-type=6 "PNG32:$here/varnex.png"
/usr/bin/convert "$here/varnex.png" -define icon:auto-resize=48,32,16 "$here/varnex.ico"
