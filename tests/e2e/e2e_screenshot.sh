#!/usr/bin/env bash
# Draws a picture with the real program, as a child would, and keeps a
# screenshot of its window: the one shown in the AppStream metainfo (a copy
# is kept in desktop/screenshots/). Mirror magic on all four sides, the
# rainbow, then bubbles, stars, a spray and the biggest round pen.
# To refresh the copy: cp build/tests/e2e/e2e_screenshot-shots/main-window.png
# desktop/screenshots/ after `ctest -R e2e_screenshot`.
#   usage: e2e_screenshot.sh <program> <screenshot.png>
set -euo pipefail

program=$1
out=$2

source "$(dirname "$0")/lib.sh"
on_private_server "$0" "$program" "$out"
mkdir -p "$(dirname "$out")"

launch_program
# A software centre shows screenshots wide: about 16:10.
xdotool windowsize --sync "$main" 720 450 || true
xdotool windowfocus --sync "$main"
settle

choose_rainbow()       { choose 1 6; }
choose_biggest_disc()  { choose 2 0 3; }
choose_star()          { choose 2 2; }
choose_spray()         { choose 2 3; }
choose_bubbles()       { choose 2 5; }
choose_mirror_both()   { choose 3 0 2; }

# Holds the left button down along a curve in the window's top-left
# quarter; the mirrors fill the other three. Points come from awk, one
# "x y" a line, for t from 0 to 1 in `steps` steps. A point equal to the one
# before is left out: `mousemove --sync` to where the pointer already is
# would wait for ever.
drag_curve() {  # steps awk-expression-for-x awk-expression-for-y
  local points
  mapfile -t points < <(awk -v n="$1" "BEGIN { for (i = 0; i <= n; i++) { t = i / n; p = sprintf(\"%d %d\", $2, $3); if (p != last) print p; last = p } }")
  local args=(mousemove --window "$main" ${points[0]} mousedown 1)
  local p
  for p in "${points[@]:1}"; do args+=(mousemove --sync --window "$main" $p); done
  args+=(mouseup 1)
  xdotool "${args[@]}"
  settle
}

choose_mirror_both
choose_rainbow
choose_biggest_disc
drag_curve 40 '40 + 300 * t' '120 + 40 * sin(t * 9)'
choose_bubbles
drag_curve 40 '200 + 120 * cos(t * 6.2)' '120 + 70 * sin(t * 6.2)'
choose_star
drag_curve 24 '60 + 240 * t' '50 + 10 * sin(t * 12)'
choose_spray
drag_curve 30 '320 + 30 * cos(t * 6.2)' '200 + 30 * sin(t * 6.2)'

import -window "$main" "$out"
size=$(identify -format '%wx%h' "$out")
[[ $size == 720x* ]] || fail "the screenshot is $size, not the window"
# A picture, not an empty window: many colours, and a good part of the
# client area no longer black.
colours=$(convert "$out" -unique-colors -format '%w' info:)
((colours > 50)) || fail "only $colours colours in the screenshot"
black=$(convert "$out" -fill white +opaque black -fill black -opaque black -format '%[fx:100*(1-mean)]' info:)
awk -v b="$black" 'BEGIN { exit !(b < 80) }' || fail "$black% of the window is still black"
echo "PASS: screenshot $out ($size, $colours colours, $black% black)"
