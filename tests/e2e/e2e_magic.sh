#!/usr/bin/env bash
# Magic copies in the real window, read back from screenshots: mirrors are
# pixel-exact at even and odd client sizes, shifted copies land half the
# client area away and are cut off at the edge, and a resize moves the
# centre lines for the next stamp while the picture stays where it was.
#   usage: e2e_magic.sh <program> [<folder for screenshots>]
set -euo pipefail

source "$(dirname "$0")/lib.sh"
start_e2e "$0" "$@"
white='#FAFAFA'

pid=""
trap stop_program EXIT

# Starts a fresh program (an empty picture) and sizes its window.
start_program() {  # width height
  stop_program
  "$program" &
  pid=$!
  main=$(main_window)
  # Away from the screen's corner, so a drag can leave the window on any side.
  xdotool windowmove --sync "$main" 150 100 || true
  resize_window "$1" "$2"
  activate "$main"
}

# Sizes the whole window and finds the drawing surface in it.
resize_window() {  # width height
  xdotool windowsize --sync "$main" "$1" "$2" || true
  eventually client_size_is "$1" "$2" || fail "window is ${WIDTH}x$HEIGHT, not $1x$2"
  find_surface "$main"
}
client_size_is() {  # width height
  client_geometry "$main"
  [[ $WIDTH == "$1" && $HEIGHT == "$2" ]]
}

choose_thick_disc()     { choose 2 0 2; }
choose_square()         { choose 2 1; }
choose_star()           { choose 2 2; }
choose_mirror_updown()  { choose 3 0 0; }
choose_mirror_sides()   { choose 3 0 1; }
choose_mirror_both()    { choose 3 0 2; }
choose_shift_both()     { choose 3 1 2; }

client_shot() {  # name
  import -window root "$shots/screen.png"
  convert "$shots/screen.png" -crop "${cw}x$ch+$cx+$cy" +repage "$shots/$1.png"
}
client_pixel() {  # x y, in the client area
  convert "$shots/screen.png" -crop "1x1+$((cx + $1))+$((cy + $2))" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1
}
# Whether a pixel of the client area is white in a fresh screenshot (named).
shows_white() {  # name x y
  client_shot "$1"
  [[ $(client_pixel "$2" "$3") == "$white" ]]
}

# Whether a fresh screenshot of the client area equals its own left-right
# and up-down mirror images, with the whole stroke there: the same as the
# look before (nothing more is coming) and more than 400 pixels drawn. Sets
# flop, flip and drawn.
symmetric() {  # name
  flop=? flip=? drawn=?
  [[ -f $shots/$1.png ]] && mv "$shots/$1.png" "$shots/$1-before.png"
  client_shot "$1"
  [[ -f $shots/$1-before.png && $(differing_pixels "$shots/$1.png" "$shots/$1-before.png") == 0 ]] || return 1
  convert "$shots/$1.png" -flop "$shots/$1-flop.png"
  convert "$shots/$1.png" -flip "$shots/$1-flip.png"
  flop=$(differing_pixels "$shots/$1.png" "$shots/$1-flop.png")
  flip=$(differing_pixels "$shots/$1.png" "$shots/$1-flip.png")
  drawn=$(count_colour "$shots/$1.png" "$white")
  [[ $flop == 0 && $flip == 0 ]] && ((drawn > 400))
}

# 1. Mirrors in both directions: the picture equals its own left-right and
# up-down mirror images to the pixel, with the client area's width and
# height once even and once odd.
for size in 400x300 401x301; do
  for pen in star thick_disc; do
    start_program "${size%x*}" "${size#*x}"
    "choose_$pen"
    choose_mirror_both
    drag 20 30 45 38 70 52 95 60 120 61 140 90 150 110 30 100 -40 70
    name="mirror-$pen-${cw}x$ch"
    eventually symmetric "$name" ||
      fail "$name: left-right $flop, up-down $flip pixels differ from its mirror images; $drawn pixels drawn"
    echo "ok: $name symmetric, $drawn pixels"
  done
done

# 2. Shifted copies of a square. The square spans 100 twips (100/15 px at
# 96 DPI) each way from its centre and covers the pixels whose centres it
# holds; a click on pixel p stands for its centre p + 0.5. Copies sit half
# the client area further right and down, and nothing wraps around.
span() {  # centre in pixels -> "first count" of the covered pixels
  awk -v c="$1" 'BEGIN { h = 100 / 15; f = c - h - 0.5; l = c + h - 0.5;
    first = (f == int(f)) ? f : (f > 0 ? int(f) + 1 : int(f));
    last = (l >= 0) ? int(l) : int(l) - 1; print first, last - first + 1 }'
}
expect_square() {  # image centre-x centre-y (pixels) what
  local fx nx fy ny
  read -r fx nx <<<"$(span "$2")"
  read -r fy ny <<<"$(span "$3")"
  [[ $(count_colour "$1" "$white" "$nx" "$ny" "$fx" "$fy") == $((nx * ny)) ]] || { wrong="$4 is not a full square at $fx,$fy"; return 1; }
  expected_total=$((expected_total + nx * ny))
}
# The square under the pointer at 20,30 and its three copies, full, and
# nothing else. Sets wrong when not.
four_squares() {
  client_shot shift
  expected_total=0
  expect_square "$shots/shift.png" 20.5 30.5 "the square under the pointer" &&
    expect_square "$shots/shift.png" "$(awk -v a=20.5 -v b="$half_w" 'BEGIN { print a + b }')" "$(awk -v a=30.5 -v b="$half_h" 'BEGIN { print a + b }')" "the diagonal copy" &&
    expect_square "$shots/shift.png" 20.5 "$(awk -v a=30.5 -v b="$half_h" 'BEGIN { print a + b }')" "the copy below" &&
    expect_square "$shots/shift.png" "$(awk -v a=20.5 -v b="$half_w" 'BEGIN { print a + b }')" 30.5 "the copy to the right" || return 1
  total=$(count_colour "$shots/shift.png" "$white")
  [[ $total == "$expected_total" ]] || { wrong="shifted squares drew $total pixels, not $expected_total"; return 1; }
}
start_program 401 301
choose_square
choose_shift_both
click 20 30
half_w=$(awk -v w="$cw" 'BEGIN { print w / 2 }')
half_h=$(awk -v h="$ch" 'BEGIN { print h / 2 }')
eventually four_squares || fail "$wrong"
# Near the bottom-right corner: the copies fall beyond the edges and are cut
# off; only the clipped square under the pointer is added.
first_event=$expected_total
click $((cw - 3)) $((ch - 3))
read -r fx nx <<<"$(span $((cw - 3)).5)"
read -r fy ny <<<"$(span $((ch - 3)).5)"
visible=$(( (cw - fx) * (ch - fy) ))
corner_added() {
  client_shot shift-corner
  total=$(count_colour "$shots/shift-corner.png" "$white")
  [[ $total == $((first_event + visible)) ]]
}
eventually corner_added || fail "the corner click added $((total - first_event)) pixels, not the $visible of its clipped square"
echo "ok: shifted copies in place, clipped at the edges"

# 3. After a resize the next stamp mirrors about the new centre line, and
# what the smaller window hid comes back when it grows again.
start_program 400 300
choose_thick_disc
choose_mirror_sides
click 30 40
eventually shows_white resize-1 $((cw - 1 - 30)) 40 || fail "no mirror copy at the first size"
first_width=$cw
resize_window 301 251
click 50 60
(( first_width - 1 - 30 >= cw )) || fail "the first copy should lie beyond the smaller window"
eventually shows_white resize-2 $((cw - 1 - 50)) 60 || fail "the copy after the resize is not mirrored about the new centre"
resize_window 400 300
eventually shows_white resize-3 $((first_width - 1 - 30)) 40 || fail "the first mirror copy did not come back when the window grew"
[[ $(client_pixel 30 40) == "$white" ]] || fail "the first stamp moved"
echo "PASS: mirrored and shifted copies, resize"
