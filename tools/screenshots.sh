#!/usr/bin/env bash
# Makes the README's pictures. Starts the program under Xvfb with a small window
# manager, walks through the worked example from the keyboard as a user would, and
# writes cropped, optimised PNGs into docs/images/. Run it again after changing a
# window: `tools/screenshots.sh` (it builds the optimised program first if needed;
# BUILD=dir picks another build folder).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
out=$top/docs/images
build=${BUILD:-build/release}
program=$top/$build/ui/main/vantorel

if [ "${1:-}" != --inside ]; then
  missing=()
  for tool in xvfb-run xdotool xwininfo import optipng openbox pdftoppm; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
      xvfb xauth xdotool x11-utils imagemagick optipng openbox poppler-utils
  fi
  [ -x "$program" ] || make build
  cmake --build "$build" --target vantorel -j "$(nproc)"
  mkdir -p "$out"
  # Everything below runs inside one X server; the script calls itself there.
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inside
fi

work=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# A clean profile (no recent files of the user's own), English dates, and no shared
# memory images, which would leave a screenshot one key press behind.
export HOME=$work XDG_CONFIG_HOME=$work/config LC_ALL=C.UTF-8 LANG=en_GB.UTF-8 QT_XCB_NO_MITSHM=1
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

start() {  # start the program afresh and wait for its main window
  "$program" "$@" >/dev/null 2>&1 &
  pids+=($!)
  main=$(wait_window "Calden Vantorel V2.0")
  xdotool windowactivate --sync "$main"
  sleep 0.5
}

stop() { kill "${pids[-1]}" 2>/dev/null || true; wait "${pids[-1]}" 2>/dev/null || true; }

wait_window() {  # the id of the visible window whose title is $1
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "screenshots: no window '$1' appeared" >&2; exit 1; }
  echo "$id"
}

shot() {  # shot WINDOW NAME [WIDTH]: the window with its frame, scaled down to WIDTH
  sleep 0.5
  local geometry
  geometry=$(xwininfo -id "$1" -frame | awk '
    /Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /^ *Width:/ {w = $2} /^ *Height:/ {h = $2}
    END {print w "x" h "+" x "+" y}')
  # The frame lies outside the client window that xwininfo measures.
  local frame
  frame=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r left right topf bottom <<<"${frame:-0 0 0 0}"
  local w h x y
  IFS='x+' read -r w h x y <<<"$geometry"
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "$((w + left + right))x$((h + topf + bottom))+$((x - left))+$((y - topf))" +repage \
    ${3:+-resize "$3x>"} "$out/$2.png"
  optipng -quiet -o2 "$out/$2.png"
  echo "docs/images/$2.png"
}

key() { xdotool key --delay 80 "$@"; sleep 0.3; }
typed() { xdotool type --delay 50 "$1"; sleep 0.3; }

# The map, opened from the Structure page with the United Kingdom list chosen.
start
key Tab Tab Return
map=$(wait_window "UK strike density map")
sleep 1
shot "$map" map 960
key Return
stop

# The worked example, typed as a user would: UK flash density 0.6, a flat roof of
# 20 x 10 x 5 m, then factors A 0.3, B 1, C 0.3, D 1, E 0.3.
start
typed "0.6"
key Tab Tab Tab Tab
typed "20"; key Tab
typed "10"; key Tab
typed "5"; key Tab
shot "$main" structure
key Return
# The option counted from the top of each page; a chosen option passes the focus
# on to Continue.
for n in 1 4 1 2 1; do
  for ((i = 1; i < n; i++)); do key Down; done
  key space
  [ "$n" = 4 ] && shot "$main" factor
  key Return
done
sleep 0.5
shot "$main" results

# The working, beside the main window.
key ctrl+k
calculation=$(wait_window "Calculation")
shot "$calculation" calculation
key Return

# Project details for the report's heading.
xdotool windowactivate --sync "$main"
key alt+o p
details=$(wait_window "Project details")
typed "Example Consulting Engineers"; key Tab
typed "A. N. Engineer"; key Tab
typed "(01632) 960555"; key Tab
typed "(01632) 960556"; key Tab
typed "Riverside Depot"; key Tab
typed "1 Wharf Lane"; key Return
typed "Caldenbury"; key Tab
typed "Q-2026-014"
shot "$details" details
key Tab Tab Return

# The report, exported as a PDF with the working on its second page.
xdotool windowactivate --sync "$main"
key alt+o Down Down Return
key ctrl+e
save=$(wait_window "Export PDF")
key ctrl+a
typed "$work/report.pdf"
key Return
for _ in $(seq 50); do [ -s "$work/report.pdf" ] && break; sleep 0.1; done
sleep 0.5
stop
pdftoppm -png -r 60 "$work/report.pdf" "$work/page"
for page in 1 2; do
  convert "$work/page-$page.png" -bordercolor '#c8c8c8' -border 1 "$out/report-page$page.png"
  optipng -quiet -o2 "$out/report-page$page.png"
  echo "docs/images/report-page$page.png"
done
