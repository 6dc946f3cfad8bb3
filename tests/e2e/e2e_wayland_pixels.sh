#!/usr/bin/env bash
# The same strokes, drawn by a user once on X11 and once as a native
# Wayland client, show the same pixels. The Wayland run is a client of a
# real compositor (weston, on an X11 window of the private server, so
# xdotool moves its pointer and a screenshot shows what it composites),
# with the drawing area on a surface of its own over the main window's:
# drags, a click, a colour chosen from a menu that opens over the drawing
# and a stroke after it must come out exactly as on X11.
#   usage: e2e_wayland_pixels.sh <program> [<folder for screenshots>]
set -euo pipefail

source "$(dirname "$0")/lib.sh"
start_e2e "$0" "$@"

# A stroke of thin dots across the start of the surface, a thick dot, red
# from the menu, and a thick stroke through the first.
strokes() {
  drag 20 20 32 24 44 30 56 38 68 48 80 60 92 74 104 90 116 100 140 104 170 106
  slowly choose 2 0 2  # ペン, ふつう, ふとい: round dots 13 pixels across
  click 200 40
  slowly choose_red
  drag 30 100 60 80 90 60 120 40 150 30 180 28
}
# Menus on Wayland are popups that the compositor places first: the keys
# that walk them go a third of a second apart.
slowly() {
  xdotool() { if [[ $1 == key ]]; then shift 3; command xdotool key --delay 300 "$@"; else command xdotool "$@"; fi; }
  "$@"
  unset -f xdotool
}
# The part of the surface the strokes touch, from a fresh screenshot, with
# the pointer moved away from it (weston draws the pointer into its output).
shot() {  # name
  xdotool mousemove $((cx + 500)) $((cy + 300))
  import -window root "$shots/screen.png"
  convert "$shots/screen.png" -crop "260x140+$cx+$cy" +repage "$shots/$1.png"
}
# The reference, once the strokes have all reached the screen: the red
# stroke, drawn last, is there and the look holds still from one shot to
# the next.
x11_at_rest() {
  [[ -f $shots/x11.png ]] && mv "$shots/x11.png" "$shots/x11-before.png"
  shot x11
  [[ -f $shots/x11-before.png && $(differing_pixels "$shots/x11.png" "$shots/x11-before.png") == 0 ]] &&
    (($(count_colour "$shots/x11.png" '#FA0000') > 500))
}
# The Wayland run shows what X11 showed, once its strokes are all there.
like_x11() {
  shot wayland
  differ=$(differing_pixels "$shots/x11.png" "$shots/wayland.png")
  [[ $differ == 0 ]]
}

# On X11, as the reference.
launch_program
activate "$main"
find_surface "$main"
strokes
eventually x11_at_rest || fail "the strokes never came to rest on X11 with the red stroke there"
stop_program

# On Wayland. Weston's window goes unmanaged: under a window manager's
# frame, weston's X11 output misplaces the pointer by the frame's size.
pkill -P $$ -x openbox || true
source "$(dirname "$0")/../support/weston.sh"
private_weston mofupare-e2e "$shots/weston.log" --backend=x11-backend.so --use-pixman --shell=kiosk-shell.so \
  --width=640 --height=480 || fail "no compositor"
output=$(window_titled 'Weston Compositor - screen0' 30) || fail "weston's output window never appeared"

program_log=$shots/wayland.protocol.log
env -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$weston_runtime" WAYLAND_DISPLAY=mofupare-e2e WAYLAND_DEBUG=1 \
  ${MOFU_CRASH_REPORT:+LD_PRELOAD="$MOFU_CRASH_REPORT"} "$program" 2>"$program_log" &
weston_client=$!
xdotool windowfocus --sync "$output"
for _ in $(seq 100); do
  grep -q -- '-> wl_subsurface@[0-9]*\.set_position' "$shots/wayland.protocol.log" && break
  kill -0 "$weston_client" 2>/dev/null || fail "the program ended on Wayland"
  sleep 0.2
done
grep -q -- '-> wl_subsurface@[0-9]*\.set_position' "$shots/wayland.protocol.log" ||
  fail "the drawing area never got a surface of its own"
# The program's window fills weston's output once its menu bar is drawn
# above the black surface.
client_geometry "$output"
output_top=$Y
output_left=$X output_width=$WIDTH
# It is looked for in the output's right column, away from the pointer that
# weston draws, until two looks a moment apart agree on a menu bar of a
# plausible height.
menu_height() {
  import -window root "$shots/screen.png"
  convert "$shots/screen.png" -crop "1x100+$((output_left + output_width - 20))+$output_top" +repage -depth 8 txt:- |
    awk -F'[,:]' '/#000000/ { print $2; exit }'
}
last="" menu=""
for _ in $(seq 50); do
  menu=$(menu_height)
  [[ -n $menu ]] && ((menu >= 15)) && [[ $last == "$menu" ]] && break
  last=$menu
  sleep 0.3
done
[[ -n $menu ]] && ((menu >= 15)) || fail "the program's menu bar never showed on weston's output"
cx=$output_left cy=$((output_top + menu))
settle
strokes
differ=?
eventually like_x11 || fail "$differ pixels differ between X11 and Wayland (see $shots/x11.png, $shots/wayland.png)"
if grep -q 'wl_display@[0-9]*\.error' "$shots/wayland.protocol.log"; then
  fail "the compositor reported a protocol error: $(grep 'wl_display@[0-9]*\.error' "$shots/wayland.protocol.log" | head -n1)"
fi

echo "PASS: the strokes show the same pixels on X11 and on Wayland"
