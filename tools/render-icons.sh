#!/bin/sh
# Renders the bitmap forms of the program icon that the desktop's icon theme takes
# (hicolor, 16 to 256 pixels) from its vector source, into packaging/icons/.
# Run by hand after changing assets/icon.svg, and commit the pictures; needs
# rsvg-convert (librsvg2-bin) and optipng.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
for size in 16 32 48 64 128 256; do
  out="$root/packaging/icons/vantorel-$size.png"
  rsvg-convert --width "$size" --height "$size" --format png --output "$out" "$root/assets/icon.svg"
  optipng -quiet -o7 -strip all "$out"
done
