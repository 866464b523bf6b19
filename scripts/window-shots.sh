#!/usr/bin/env bash
# Screenshots of the window program as a user sees it, for comparing two
# builds pixel by pixel after a change that must not change the looks:
#
#   scripts/window-shots.sh build/default /tmp/shots-new
#   scripts/window-shots.sh /tmp/base-build /tmp/shots-old
#   for f in /tmp/shots-old/*.png; do
#     echo "$(basename "$f") $(compare -metric AE "$f" "/tmp/shots-new/$(basename "$f")" null: 2>&1)"
#   done
#
# For the figure (no start file) and for the easy square it takes the main
# window, its File, Edit and View menus, the view with the points' numbers, the
# taon editor (File > New) with positions and with velocities, the listing
# with velocities, the commentary page and a larger window.
#
# The program runs on its own Xvfb display (default :57, or the third
# argument) with HOME in a fixed temporary folder, so that the user's own
# start file is never read or written and the scene's path shown is the same
# for every build. A field that has the focus may differ by its text cursor
# (a 1 x 12 pixel column) between two runs of the same build.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR OUT_DIR [DISPLAY_NUMBER]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
out=$2
display=":${3:-57}"
program="$build/app/orbilume"
tgrv="$build/tools/tgrv/tgrv"
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
mkdir -p "$out"

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true  # its display is free again for the next run
}
trap cleanup EXIT
sleep 1.5
export DISPLAY=$display

shot() {  # shot SECONDS NAME: waits, then takes the whole screen
  sleep "$1"
  import -window root "$out/$2.png"
}

for scene in figure square; do
  home="/tmp/orbilume-shots-home${display#:}-$scene"
  rm -rf "$home"
  mkdir -p "$home/.config/orbilume"
  if [ $scene = square ]; then
    "$tgrv" new "$home/square.tgrv" --square >/dev/null
    printf '%s' "$home/square.tgrv" >"$home/.config/orbilume/Start.-tg-"
  fi
  HOME=$home XDG_CONFIG_HOME=$home/.config "$program" >/dev/null 2>&1 &
  app=$!
  shot 4 $scene-main

  window=$(xdotool search --name "<< Orbilume >>" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + 15)) $((Y + 8)) click 1
  shot 2 $scene-filemenu
  xdotool mousemove 1000 1000 key Down Return  # New: the editor
  shot 3 $scene-edit
  xdotool key Escape
  sleep 0.5
  xdotool mousemove $((X + 50)) $((Y + 8)) click 1
  shot 2 $scene-editmenu
  xdotool key Escape
  sleep 0.3
  xdotool mousemove $((X + 90)) $((Y + 8)) click 1
  shot 2 $scene-viewmenu
  xdotool key Escape
  sleep 0.3
  xdotool mousemove $((X + 200)) $((Y + 100)) click 1 key F7  # the points' numbers
  shot 2 $scene-numbers

  # The editor again, its table double-clicked (velocities) and taon 4 chosen.
  xdotool mousemove $((X + 15)) $((Y + 8)) click 1
  sleep 1
  xdotool mousemove 1000 1000 key Down Return
  sleep 3
  editor=$(xdotool search --name "Editing of" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$editor")"
  xdotool mousemove $((X + 500)) $((Y + 220)) click --repeat 2 --delay 80 1
  sleep 1
  xdotool mousemove $((X + 480)) $((Y + 240)) click 1
  shot 2 $scene-edit-velocities
  xdotool key Escape
  sleep 1

  # The listing double-clicked (velocities), the commentary page, a larger window.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + 60)) $((Y + 270)) click --repeat 2 --delay 80 1
  shot 2 $scene-listing-velocities
  xdotool mousemove $((X + 80)) $((Y + 222)) click 1
  shot 2 $scene-commentary
  xdotool windowsize "$window" 900 600
  shot 3 $scene-resized

  kill "$app"
  wait "$app" 2>/dev/null || true
  app=""
  rm -rf "$home"
done
echo "Screenshots in $out"
