#!/usr/bin/env bash
# A window made enormous, first wide and then tall, on the real program
# under an address-space limit far below what a picture of that size needs
# (20000 x 20000 pixels are 1.6 GB). The picture kept stays bounded, the
# program lives on, and when the window is made small again every pixel
# drawn before is still there.
#   usage: e2e_bigwindow.sh <program> [<folder for screenshots>]
set -euo pipefail

source "$(dirname "$0")/lib.sh"
start_e2e "$0" "$@"

limit_kb=1200000   # address space the program may use
resident_kb=400000 # what it may keep resident with the huge window

(ulimit -v "$limit_kb"; exec "$program") &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

main=$(main_window)
xdotool windowmove --sync "$main" 0 0 || true
xdotool windowsize --sync "$main" 500 400 || true
xdotool windowfocus --sync "$main"
settle

resident() { awk '/^VmRSS/ { print $2 }' "/proc/$pid/status"; }
alive() { kill -0 "$pid" 2>/dev/null || fail "the program died $1"; }

# Thick discs ("ふとい") in red, a drag across the window.
choose 2 0 2
choose_red
drag=(mousemove --window "$main" 40 80 mousedown 1)
for x in $(seq 60 40 460); do drag+=(mousemove --sync --window "$main" "$x" $((80 + x / 2))); done
drag+=(mouseup 1)
xdotool "${drag[@]}"
settle
import -window "$main" "$shots/before.png"
red=$(convert "$shots/before.png" -fill black +opaque '#FA0000' -fill white -opaque '#FA0000' -format '%[fx:round(mean*w*h)]' info:)
(( red > 500 )) || fail "the drag drew only $red red pixels"

for size in "20000 400" "20000 20000"; do
  xdotool windowsize --sync "$main" $size || true
  sleep 2
  alive "with the window at ${size/ /x}"
  kb=$(resident)
  echo "window ${size/ /x}: resident ${kb} kB"
  (( kb < resident_kb )) || fail "the program holds ${kb} kB with the window at ${size/ /x}"
done

xdotool windowsize --sync "$main" 500 400 || true
# The window manager keeps the huge frame partly off screen; bring the
# window back into view, where the X server shows all of it.
xdotool windowmove --sync "$main" 0 0 || true
settle
alive "after the window was made small again"
for _ in $(seq 10); do
  import -window "$main" "$shots/after.png"
  differ=$(compare -metric AE "$shots/before.png" "$shots/after.png" null: 2>&1 || true)
  [[ $differ == 0 ]] && break
  sleep 0.5
done
[[ $differ == 0 ]] || fail "$differ pixels differ from the picture drawn before the window grew"
echo "PASS: a 20000 px window, wide then tall, keeps the picture bounded and intact"
