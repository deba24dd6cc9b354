#!/bin/sh
# Renders the bitmap form of the program icon from its vector source.
# Run by hand after changing assets/icon.svg; needs rsvg-convert (librsvg2-bin).
set -eu
assets="$(cd "$(dirname "$0")/../assets" && pwd)"
rsvg-convert --width 32 --height 32 --format png \
  --output "$assets/icon-32.png" "$assets/icon.svg"
