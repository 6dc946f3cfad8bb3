#!/usr/bin/env bash
# The real program on a private X server under a window manager, driven by
# xdotool as a user would: a drag draws, the keyboard chooses a colour, the
# About box opens as a second window of its own and "おわる" ends the process
# with status 0.
#   usage: e2e_xdotool.sh <program> [<folder for screenshots>]
set -euo pipefail

source "$(dirname "$0")/lib.sh"
start_e2e "$0" "$@"

launch_program
activate "$main"
client_geometry "$main"
origin_x=$X
origin_y=$Y

# The colour of one screen pixel of a fresh screenshot, as #RRGGBB.
screen_pixel() {
  import -window root "$shots/screen.png"
  convert "$shots/screen.png" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1
}
# Waits up to 5 s for a pixel (window coordinates) to take a colour.
expect_pixel() {
  local x=$((origin_x + $1)) y=$((origin_y + $2)) want=$3 got=""
  for _ in $(seq 25); do
    got=$(screen_pixel "$x" "$y")
    [[ $got == "$want" ]] && return 0
    sleep 0.2
  done
  fail "pixel $1,$2 of the main window is $got, not $want ($4)"
}

# 1. A drag stamps a white dot at every reported position, and nothing
# joins them. Each move waits until the X server has made it (--sync): the
# server itself merges motions that reach it faster than it handles them.
row=150
drag=(mousemove --window "$main" 100 "$row" mousedown 1)
for x in $(seq 110 10 300); do drag+=(mousemove --sync --window "$main" "$x" "$row"); done
drag+=(mouseup 1)
xdotool "${drag[@]}"
for x in $(seq 100 10 300); do expect_pixel "$x" "$row" '#FAFAFA' "drag stamp at x=$x"; done
[[ $(screen_pixel $((origin_x + 105)) $((origin_y + row))) == '#000000' ]] || fail "stamps were joined"
cp "$shots/screen.png" "$shots/1-drag.png"

# 2. Alt, then the arrow keys and Return: いろ, then あか.
choose_red
xdotool mousemove --window "$main" 200 200 click 1
expect_pixel 200 200 '#FA0000' "a click after choosing あか"

# 3. あばうと opens the About box as a second top-level window: the window
# manager manages it as a window of its own, owned by no other.
choose_about
about=$(about_window)
[[ $about != "$main" ]] || fail "the About box is the main window"
stacking_order | grep -q "^$(hex_id "$about")\$" || fail "the window manager does not manage the About box"
xprop -id "$about" WM_TRANSIENT_FOR | grep -q 'not found' || fail "the About box has an owner"
xwininfo -id "$about" | grep -q 'Map State: IsViewable' || fail "the About box is not shown"
xwininfo -id "$main" | grep -q 'Map State: IsViewable' || fail "the main window went away"
import -window root "$shots/3-about.png"

# The About command again, with the main window raised over the box: still
# one box, now on top.
activate "$main"
stacked_above "$main" "$about" || fail "could not raise the main window over the About box"
choose_about
[[ $(windows_titled about | wc -l) == 1 ]] || fail "a second About box was made"
[[ $(windows_titled about) == "$about" ]] || fail "the About box was made afresh"
stacked_above "$about" "$main" || fail "the About command did not raise the About box"

# 4. おわる, by keyboard, with the About box still open: the process ends
# at once with status 0.
activate "$main"
choose_end
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program is still running after おわる"
status=0
wait "$pid" || status=$?
trap - EXIT
[[ $status == 0 ]] || fail "the program ended with status $status"
echo "PASS: drag, keyboard colour, About box, おわる"
