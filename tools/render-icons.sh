#!/bin/sh
# Renders the bitmap forms of the program icon that the desktop's icon theme takes
# (hicolor, 16 to 256 pixels) from its vector source, into packaging/icons/, and
# the Windows icon that holds them all (packaging/windows/vantorel.ico).
# Run by hand after changing assets/icon.svg, and commit the pictures; needs
# rsvg-convert (librsvg2-bin) and optipng.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
for size in 16 32 48 64 128 256; do
  out="$root/packaging/icons/vantorel-$size.png"
  rsvg-convert --width "$size" --height "$size" --format png --output "$out" "$root/assets/icon.svg"
  optipng -quiet -o7 -strip all "$out"
done
# A Windows icon file: a directory of the six PNG pictures, stored as they are.
python3 - "$root" <<'PY'
import struct, sys
root = sys.argv[1]
sizes = [16, 32, 48, 64, 128, 256]
pictures = [open(f"{root}/packaging/icons/vantorel-{s}.png", "rb").read() for s in sizes]
data = struct.pack("<HHH", 0, 1, len(sizes))
offset = 6 + 16 * len(sizes)
for size, picture in zip(sizes, pictures):
    data += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(picture), offset)
    offset += len(picture)
open(f"{root}/packaging/windows/vantorel.ico", "wb").write(data + b"".join(pictures))
PY
