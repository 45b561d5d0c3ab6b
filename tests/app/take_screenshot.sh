#!/usr/bin/env bash
# Takes a screenshot of the real window on an X server of its own, after a calculation of the
# worked example (R-square 0.9, 10 data): take_screenshot.sh path/to/R-square out.png
set -euo pipefail
program="$1"
output="$2"

# Xvfb picks a free display and reports it once it accepts clients.
report=$(mktemp -u)
mkfifo "$report"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$report" 2>/dev/null &
server=$!
calculator=""
trap 'kill $calculator $server 2>/dev/null; rm -f "$report"' EXIT
read -r display <"$report"
export DISPLAY=":$display"
QT_QPA_PLATFORM=xcb "$program" &
calculator=$!

window=""
for _ in $(seq 50); do
  window=$(xdotool search --name '^R-square calculator$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not come up" >&2; exit 1; }
sleep 0.5

# Client coordinates of the layout: Edit1 and Edit2 in the panel, then Calculate.
eval "$(xdotool getwindowgeometry --shell "$window")"
click() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; sleep 0.2; }
click 64 190 && xdotool type --delay 30 0.9
click 64 246 && xdotool type --delay 30 10
click 65 308
sleep 0.5
import -window "$window" "$output"
echo "wrote $output"
