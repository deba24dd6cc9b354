#!/bin/sh
# Runs a window test with Qt's accessibility switched on, as it is for a screen reader:
# on a virtual X display, with a private session bus and the accessibility bus started
# on it. The test's own handler then receives the events a screen reader would.
set -e
if [ -z "$VANTOREL_A11Y_INSIDE" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- env VANTOREL_A11Y_INSIDE=1 "$0" "$@"
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
trap 'kill $launcher 2>/dev/null || true' EXIT
# Wait for the accessibility bus to be up before the program looks for it.
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.1
done
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
