# Sourced by the end-to-end scripts that drive the program on a Wayland
# compositor with a pointer alone and read it back from screenshots, as a
# user meets it on that desktop: the window maps with a black surface, a
# drag draws, a colour chosen from the menu draws in that colour, あばうと
# opens the About box in front and OK closes it, and the picture survives a
# resize.
#
# The caller defines
#   pointer STEP...    each STEP "move X Y", "press" or "release" (the left
#                      button), X Y in screenshot pixels
#   grab FILE          a screenshot of the compositor's output
#   resize_main_window WIDTH HEIGHT   as the desktop's user would
#   about_box_opened   what the compositor says of the box once it shows
#   about_box_closed   whether the box is gone, as the compositor says
# and, once the main window shows, sets sx sy sw sh (its drawing surface)
# and mx my mw mh (its menu bar) in screenshot pixels (find_menu_bar does
# the latter from the top of the window's client area).

# The colour Qt's style draws the focused OK button's frame in: it shows
# only while the button has the keyboard focus in the active window. No
# other part of the program or the desktops' backgrounds has it.
focus_frame_colour='#26709E'
# Where OK is in the About box's client area, in pixels: its design is in
# twips, 15 to the pixel on these 96-dpi screens (1800, 1920, 1335 by 375).
ok_x=120 ok_y=128 ok_w=89 ok_h=25

# A short pause between pointer steps, as a hand moves.
step_pause() { sleep 0.03; }

# A click as a person makes one, the button held a tenth of a second. A
# click shorter than a frame lets go just as the frame a menu drew on the
# press is reported shown; Qt 6.4's Wayland client then takes the menu's
# window down on one thread while its frame thread still handles that
# report, and now and then corrupts its heap (docs/testing.md).
click_at() {  # x y
  pointer "move $1 $2" press
  sleep 0.1
  pointer release
}
# A drag through the given points of the drawing surface.
drag_on_surface() {  # x1 y1 x2 y2 ...
  pointer "move $((sx + $1)) $((sy + $2))" press
  shift 2
  while [[ $# -ge 2 ]]; do
    step_pause
    pointer "move $((sx + $1)) $((sy + $2))"
    shift 2
  done
  pointer release
}
# Moves the pointer off the drawing surface, so that no screenshot has it
# over the picture or the menu bar: near the top of the window's title bar
# (24 pixels high or more on both desktops), so that the pointer's picture
# ends above the menu bar.
pointer_away() { pointer "move $((mx + mw / 2)) $((my - 24))"; }

# The pixel's colour, as #RRGGBB.
pixel() {  # image x y
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1
}
# A rectangle cut out of an image.
cut() {  # image w h x y out
  convert "$1" -crop "${2}x$3+$4+$5" +repage "$6"
}

# The centres of the runs of dark pixels (darker than mid grey) across a
# rectangle of an image, along x (columns) or y (rows), relative to the
# rectangle; runs less than GAP pixels apart are one. Captions and items.
dark_runs() {  # image x y w h x|y gap
  local scale
  if [[ $6 == x ]]; then scale="${4}x1!"; else scale="1x${5}!"; fi
  convert "$1" -crop "${4}x$5+$2+$3" +repage -colorspace gray -threshold 50% -negate -scale "$scale" -depth 8 txt:- |
    awk -F'[,:]' -v axis="$6" -v gap="$7" '
      BEGIN { start = -1 }
      /^#/ { next }
      { i = (axis == "x") ? $1 : $2 }
      !/#000000/ {
        if (start >= 0 && i - last > gap) { print int((start + last) / 2); start = -1 }
        if (start < 0) start = i
        last = i
      }
      END { if (start >= 0) print int((start + last) / 2) }'
}

# The menu bar: from the top of the client area down to the first black
# row of the surface, read near the right edge, away from the captions.
# Sets mx my mw mh, and sx sy sw sh below it.
find_menu_bar() {  # image client-x client-y client-w client-h
  local column=$(($2 + $4 - 4)) first
  first=$(convert "$1" -crop "1x$5+$column+$3" +repage -depth 8 txt:- |
    awk -F'[,:]' '/#000000/ && !found { print $2; found = 1 }')
  [[ -n $first && $first -gt 10 ]] || fail "no menu bar above a black surface (first black row: '${first}')"
  mx=$2 my=$3 mw=$4 mh=$first
  sx=$2 sy=$(($3 + first)) sw=$4 sh=$(($5 - first))
}

# The captions of the menu bar, their centres on the screen, left to right.
menu_captions() {  # image
  dark_runs "$1" "$mx" "$my" "$mw" "$mh" x 8 | awk -v x="$mx" '{ print $1 + x }'
}

# Opens the menu whose caption is the given one (1 for めにゅー) with a
# click and chooses its item (1 for the first) with another, once the menu
# shows; the items are found in the screenshot, below the caption.
choose_with_pointer() {  # caption item
  local captions x strip_top strip rows row
  grab "$shots/screen.png"
  mapfile -t captions < <(menu_captions "$shots/screen.png")
  [[ ${#captions[@]} == 5 ]] || fail "the menu bar shows ${#captions[@]} captions, not 5: ${captions[*]}"
  x=${captions[$(($1 - 1))]}
  click_at "$x" $((my + mh / 2))
  # The menu opens under its caption, over the black surface: the strip
  # of item text right of the check boxes turns light where it shows.
  strip_top=$((my + mh + 2))
  for _ in $(seq 50); do
    grab "$shots/menu.png"
    [[ $(pixel "$shots/menu.png" $((x + 20)) $((strip_top + 4))) != '#000000' ]] && break
    sleep 0.1
  done
  [[ $(pixel "$shots/menu.png" $((x + 20)) $((strip_top + 4))) != '#000000' ]] || fail "the menu under caption $1 did not open"
  # Its items, once two looks a moment apart agree on them (the menu is
  # drawn in full). The menu ends where the black surface starts again.
  local last=""
  for _ in $(seq 20); do
    grab "$shots/menu.png"
    strip=$(convert "$shots/menu.png" -crop "1x$((sh - 4))+$((x + 20))+$strip_top" +repage -depth 8 txt:- |
      awk -F'[,:]' '/#000000/ && !found { print $2; found = 1 }')
    mapfile -t rows < <(dark_runs "$shots/menu.png" $((x + 12)) "$strip_top" 48 "${strip:-200}" y 3)
    [[ ${#rows[@]} -ge $2 && "${rows[*]}" == "$last" ]] && break
    last=${rows[*]}
    sleep 0.1
  done
  ((${#rows[@]} >= $2)) || fail "the menu under caption $1 shows ${#rows[@]} items, fewer than $2"
  row=$((strip_top + rows[$2 - 1]))
  pointer "move $((x + 30)) $row"
  step_pause
  pointer press release
  sleep 0.3
}

# Pixels of the OK button's focus frame in a screenshot and their bounding
# box: "count x y w h" (count 0 when it does not show).
focus_frame() {  # image
  local count box
  count=$(count_colour "$1" "$focus_frame_colour")
  if [[ $count == 0 ]]; then echo "0 0 0 0 0"; return; fi
  box=$(convert "$1" -fill black +opaque "$focus_frame_colour" -format '%@' info:)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no bounding box: $box"
  echo "$count ${BASH_REMATCH[3]} ${BASH_REMATCH[4]} ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
}
# Waits up to 10 s for the About box to show in front and active: its OK
# button's whole focus frame on the screen. Sets frame (the pixels and
# box), and okx oky (the button's centre).
wait_for_about_box_in_front() {  # what
  local count x y w h
  for _ in $(seq 50); do
    grab "$shots/screen.png"
    read -r count x y w h <<<"$(focus_frame "$shots/screen.png")"
    if [[ $count != 0 && ( -z ${about_frame_count:-} || $count == "$about_frame_count" ) ]]; then
      frame="$count $x $y $w $h" okx=$((x + w / 2)) oky=$((y + h / 2))
      return 0
    fi
    sleep 0.2
  done
  cp "$shots/screen.png" "$shots/failed-${1// /-}.png"
  fail "$1: the About box is not in front and active (focus frame: $count pixels, ${about_frame_count:-any} expected)"
}
# Waits up to 5 s for the OK button's focus frame to leave the screen.
wait_for_focus_frame_gone() {  # what
  local count
  for _ in $(seq 25); do
    grab "$shots/screen.png"
    read -r count _ <<<"$(focus_frame "$shots/screen.png")"
    [[ $count == 0 ]] && return 0
    sleep 0.2
  done
  fail "$1: the About box still shows active"
}

# The drawing surface, cut out of a fresh screenshot with the pointer away.
surface_shot() {  # file
  pointer_away
  sleep 0.2
  grab "$shots/screen.png"
  cut "$shots/screen.png" "$sw" "$sh" "$sx" "$sy" "$1"
}
count_not_black() {  # image
  convert "$1" -fill white +opaque '#000000' -format '%[fx:round(mean*w*h)]' info:
}

# The five checks, in turn; each says ok or fails the script.
check_surface_black() {
  surface_shot "$shots/1-surface.png"
  [[ $(count_not_black "$shots/1-surface.png") == 0 ]] || fail "the surface is not black when the window maps"
  echo "ok: the window maps with a black ${sw}x$sh surface"
}
# The first pen stamps one pixel where the pointer is at each press and
# move: a drag through N points leaves exactly N dots in the colour, at
# exactly those points.
expect_dots() {  # image colour what x1 y1 x2 y2 ...
  local image=$1 colour=$2 what=$3 dots=0 at
  shift 3
  while [[ $# -ge 2 ]]; do
    at=$(pixel "$image" "$1" "$2")
    [[ $at == "$colour" ]] || fail "$what: the dot at $1,$2 is $at, not $colour"
    dots=$((dots + 1))
    shift 2
  done
  [[ $(count_colour "$image" "$colour") == "$dots" ]] || fail "$what: $(count_colour "$image" "$colour") pixels in $colour, not $dots"
}
check_drag_draws() {
  local points=(30 30 60 40 90 55 120 75 150 100)
  drag_on_surface "${points[@]}"
  surface_shot "$shots/2-drag.png"
  expect_dots "$shots/2-drag.png" '#FAFAFA' "a drag" "${points[@]}"
  [[ $(count_not_black "$shots/2-drag.png") == 5 ]] || fail "a drag drew more than its five white dots"
  echo "ok: a drag draws its five white dots where the pointer went"
}
check_colour_from_menu() {
  local points=(40 150 80 160 120 170 160 180 200 190)
  choose_with_pointer 2 2  # いろ, あか
  drag_on_surface "${points[@]}"
  surface_shot "$shots/3-red.png"
  expect_dots "$shots/3-red.png" '#FA0000' "after あか" "${points[@]}"
  echo "ok: あか chosen with the pointer draws red dots"
}
# Chooses あばうと with the pointer and waits for the About box in front.
open_about_box() {  # what
  choose_with_pointer 5 1  # あばうと, あばうと
  wait_for_about_box_in_front "$1"
}
check_about_box_opens_and_closes() {
  open_about_box "the About command"
  about_frame_count=${frame%% *}
  grab "$shots/4-about.png"
  about_box_opened
  echo "ok: あばうと opens the About box in front, active, OK focused (frame $frame)"
  click_at "$okx" "$oky"
  wait_for_focus_frame_gone "OK"
  about_box_closed || fail "OK did not close the About box"
  echo "ok: OK closes the About box"
}
# The About box, open and then left behind the main window (the caller's
# cover_about_box: a click on the main window, as a user turns back to the
# picture), comes back in front with the focus when あばうと is chosen
# again: the same box, with its OK button's whole focus frame where it was
# or wherever the desktop puts a window it maps.
check_about_box_comes_back() {  # what cover-command
  local what=$1
  shift
  "$@"
  wait_for_focus_frame_gone "$what"
  grab "$shots/6-${what// /-}-behind.png"
  open_about_box "あばうと after $what"
  about_box_opened
  echo "ok: あばうと brings the About box back in front with the focus after $what"
}
close_about_box() {
  click_at "$okx" "$oky"
  wait_for_focus_frame_gone "OK"
  about_box_closed || fail "OK did not close the About box"
}

# The checks every desktop shares, from the window just mapped on; they
# end with the About box opened again and left in front, for the desktop's
# own checks of a box in front.
check_window_then_open_about_box() {
  check_surface_black
  check_drag_draws
  check_colour_from_menu
  check_about_box_opens_and_closes
  open_about_box "the About command"
}

check_picture_survives_resize() {
  local w=$sw h=$sh differ
  surface_shot "$shots/5-reference.png"
  resize_main_window $((w / 2)) $((h / 2))
  surface_shot "$shots/5-small.png"
  [[ $(differing_pixels "$shots/5-reference.png" "$shots/5-small.png") != 0 ]] || fail "the resize did not change what is shown"
  resize_main_window "$w" "$h"
  for _ in $(seq 25); do
    surface_shot "$shots/5-again.png"
    differ=$(differing_pixels "$shots/5-reference.png" "$shots/5-again.png")
    [[ $differ == 0 ]] && break
    sleep 0.2
  done
  [[ $differ == 0 ]] || fail "after a resize and back, $differ pixels of the picture differ"
  echo "ok: the picture survives a resize to $((w / 2))x$((h / 2)) and back"
}
