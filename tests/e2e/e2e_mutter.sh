#!/usr/bin/env bash
# The real program on GNOME's compositor, mutter, as a native Wayland
# client, as a user meets it there: driven by the pointer and the keys
# (xdotool on the X server that mutter runs nested in) and read back from
# screenshots of mutter's window. mutter asks its clients to draw their
# frames, so Qt draws the main window's. The window maps with a black
# surface; a drag draws; red chosen from the menu with the pointer draws
# red; あばうと opens the About box in front and active and OK closes it;
# the box, covered by the main window or minimised, comes back in front and
# active on あばうと, one box all along; its title bar offers no minimise
# or maximise, and clicks where Qt's own bar has them do nothing; the
# picture survives a resize by the window's corner.
#   usage: e2e_mutter.sh <program> [<folder for screenshots>]
set -euo pipefail

export MOFU_E2E_WINDOW_MANAGER=none
source "$(dirname "$0")/lib.sh"
start_e2e "$0" "$@"
source "$e2e_dir/pointer_checks.sh"
source "$e2e_dir/../support/mutter.sh"

private_mutter mofupare-e2e "$shots/mutter.log" || fail "mutter did not start"
client_geometry "$mutter_window"
screen_w=$WIDTH screen_h=$HEIGHT

# mutter may pass a press on before a move sent just ahead of it, and the
# press then lands where the pointer was: after a move, the next step waits
# until the program has heard of a motion (up to half a second: a move to
# a place outside its windows tells it nothing).
pointer_motions() { grep -c -- 'wl_pointer@[0-9]*\.\(motion\|enter\)(' "$protocol" || true; }
pointer() {
  local step before
  for step; do
    case $step in
      move*)
        before=$(pointer_motions)
        xdotool mousemove ${step#move }
        for attempt in 1 2 3; do
          for _ in $(seq 10); do
            (($(pointer_motions) > before)) && break 2
            sleep 0.05
          done
          # shellcheck disable=SC2086
          xdotool mousemove_relative 1 0 mousemove ${step#move }
        done
        ;;
      press) xdotool mousedown 1 ;;
      release) xdotool mouseup 1 ;;
      *) fail "no such pointer step: $step" ;;
    esac
  done
}
grab() { import -window "$mutter_window" "$1"; }

protocol=$shots/protocol.log
# The About boxes the program has mapped and not destroyed, from its side
# of the protocol: top-level surfaces titled "about".
about_boxes_mapped() {
  awk '
    match($0, /-> xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@[0-9]+\)/) {
      split($0, parts, "xdg_toplevel@"); id = parts[2] + 0; title[id] = ""; alive[id] = 1
    }
    match($0, /-> xdg_toplevel@[0-9]+\.set_title\(/) {
      split($0, parts, "xdg_toplevel@"); id = parts[2] + 0
      title[id] = ($0 ~ /set_title\("about"\)/) ? "about" : "other"
    }
    match($0, /-> xdg_toplevel@[0-9]+\.destroy\(\)/) {
      split($0, parts, "xdg_toplevel@"); alive[parts[2] + 0] = 0
    }
    END { n = 0; for (id in alive) if (alive[id] && title[id] == "about") n++; print n }
  ' "$protocol"
}
about_box_opened() {
  [[ $(about_boxes_mapped) == 1 ]] || fail "$(about_boxes_mapped) About boxes are mapped, not one"
}
about_box_closed() {
  for _ in $(seq 25); do
    [[ $(about_boxes_mapped) == 0 ]] && return 0
    sleep 0.2
  done
  return 1
}

# The longest run of black pixels along a row or a column of an image:
# "start length".
longest_black_run() {  # image row|column index length
  local crop
  if [[ $2 == row ]]; then crop="${4}x1+0+$3"; else crop="1x$4+$3+0"; fi
  convert "$1" -crop "$crop" +repage -depth 8 txt:- | awk -F'[,:]' -v axis="$2" '
    BEGIN { start = -1; best = 0; from = 0 }
    /^#/ { next }
    { i = (axis == "row") ? $1 : $2 }
    /#000000/ {
      if (start < 0) start = i
      if (i - start + 1 > best) { best = i - start + 1; from = start }
      next
    }
    { start = -1 }
    END { print from, best }'
}
# The main window's drawing surface: the largest black block on the
# screen, across its middle. Sets sx sy sw sh.
find_surface_block() {  # image
  local start length
  read -r start length <<<"$(longest_black_run "$1" row $((screen_h / 2)) "$screen_w")"
  ((length > 100)) || fail "no drawing surface across the middle of the screen"
  sx=$start sw=$length
  read -r start length <<<"$(longest_black_run "$1" column $((sx + sw / 2)) "$screen_h")"
  sy=$start sh=$length
}
# The main window as Qt frames it: its title bar, 30 pixels high, above
# the client area, whose menu bar sits on the surface. Sets the menu bar,
# the surface and ty (the middle of the title bar).
find_main_window() {
  local image=$shots/screen.png column top
  find_surface_block "$image"
  column=$((sx + sw - 2))
  top=$(convert "$image" -crop "1x$sy+$column+0" +repage -depth 8 txt:- |
    awk -F'[,:]' '!/^#/ && !/#(EFEFEF|D6D6D6)/ { last = $2 } END { print last + 1 }')
  find_menu_bar "$image" "$sx" $((top + 30)) "$sw" $((sy + sh - top - 30))
  ty=$((top + 15))
}

# The surface's size now: its top-left stays where it is, and its top row
# and left column have no dots.
surface_size_now() {  # image -> "width height"
  local start width height
  read -r start width <<<"$(longest_black_run "$1" row $((sy + 1)) "$screen_w")"
  read -r start height <<<"$(longest_black_run "$1" column $((sx + 1)) "$screen_h")"
  echo "$width $height"
}
# By the frame's bottom-right corner, as a user drags it: Qt's frame is 3
# pixels wide there.
resize_main_window() {  # width height
  local width height corner_x corner_y
  grab "$shots/screen.png"
  read -r width height <<<"$(surface_size_now "$shots/screen.png")"
  corner_x=$((sx + width + 1)) corner_y=$((sy + height + 1))
  pointer "move $corner_x $corner_y" press
  # mutter has the pointer while it resizes: the program hears no motion.
  for step in 1 2 3 4; do
    step_pause
    xdotool mousemove $((corner_x + ($1 - width) * step / 4)) $((corner_y + ($2 - height) * step / 4))
  done
  pointer release
  for _ in $(seq 25); do
    grab "$shots/screen.png"
    read -r width height <<<"$(surface_size_now "$shots/screen.png")"
    [[ $width == "$1" && $height == "$2" ]] && break
    sleep 0.2
  done
  [[ $width == "$1" && $height == "$2" ]] || fail "the corner dragged the surface to ${width}x$height, not $1x$2"
}

# --- The main window ---------------------------------------------------------

program_log=$protocol
env -u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_SOCKET XDG_RUNTIME_DIR="$mutter_runtime" WAYLAND_DISPLAY=mofupare-e2e \
  WAYLAND_DEBUG=1 ${MOFU_CRASH_REPORT:+LD_PRELOAD="$MOFU_CRASH_REPORT"} "$program" 2>"$protocol" &
mutter_client=$!
for _ in $(seq 150); do
  grab "$shots/screen.png"
  read -r _ length <<<"$(longest_black_run "$shots/screen.png" row $((screen_h / 2)) "$screen_w")"
  ((length > 100)) && break
  kill -0 "$mutter_client" 2>/dev/null || fail "the program ended: $(grep -v '^\[' "$protocol" | head -n 3)"
  sleep 0.2
done
sleep 0.5  # its frame and menu bar drawn
grab "$shots/screen.png"
cp "$shots/screen.png" "$shots/0-mapped.png"
find_main_window
grep -qF -- '.set_title("もふぱれ")' "$protocol" || fail "the main window's title is not もふぱれ"
echo "ok: the window titled もふぱれ maps with its frame and menu bar"

check_window_then_open_about_box

# --- The About box in front ----------------------------------------------------

read -r _ fx fy _ <<<"$frame"
# The box's surface, from its OK button: OK sits at 120,128 of the client
# area, under a frame 3 pixels wide with a 30-pixel title bar.
bx=$((fx - ok_x - 3)) by=$((fy - ok_y - 30))
grab "$shots/7-about.png"

# Its title bar offers the title and a close button alone: where Qt's own
# bar draws minimise and maximise, left of the close button (18 pixels
# square, 5 apart, 8 from the right edge of the 344-pixel-wide box), the
# bar is blank.
cut "$shots/7-about.png" 41 18 $((bx + 344 - 8 - 18 - 5 - 18 - 5 - 18)) $((by + 6)) "$shots/7-buttons.png"
[[ $(count_colour "$shots/7-buttons.png" '#EFEFEF') == $((41 * 18)) ]] ||
  fail "the About box's title bar shows buttons left of its close button (see $shots/7-buttons.png)"
# And clicks there do nothing: no maximise or minimise is asked for, and
# the box stays where it was, in front and active.
requests_before=$(grep -c -- '-> xdg_toplevel@[0-9]*\.set_m[ai][xn]imized' "$protocol" || true)
click_at $((bx + 344 - 8 - 18 - 5 - 9)) $((by + 15))
sleep 0.5
click_at $((bx + 344 - 8 - 18 - 5 - 18 - 5 - 9)) $((by + 15))
sleep 0.5
wait_for_about_box_in_front "clicks where Qt's minimise and maximise buttons would be"
[[ $frame == "$(focus_frame "$shots/screen.png")" && $(grep -c -- '-> xdg_toplevel@[0-9]*\.set_m[ai][xn]imized' "$protocol" || true) == "$requests_before" ]] ||
  fail "clicks on the About box's title bar maximised or minimised it"
echo "ok: the About box's title bar has no minimise or maximise button, and clicks there do nothing"
# Its own title bar is the only one: Qt draws no frame around the box
# (which would bring minimise and maximise back above it), so the window
# the box gives mutter is the box itself, 344 by 191 pixels.
about_box_window_sizes() {
  awk '
    match($0, /-> xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@[0-9]+\)/) {
      split($0, parts, "xdg_surface@"); surface = parts[2] + 0
      split($0, parts, "xdg_toplevel@"); surface_of[parts[2] + 0] = surface
    }
    match($0, /-> xdg_toplevel@[0-9]+\.set_title\("about"\)/) {
      split($0, parts, "xdg_toplevel@"); about[surface_of[parts[2] + 0]] = 1
    }
    match($0, /-> xdg_surface@[0-9]+\.set_window_geometry\(/) {
      split($0, parts, "xdg_surface@"); surface = parts[2] + 0
      if (surface in about) { sub(/.*set_window_geometry\(/, ""); sub(/\).*/, ""); print }
    }
  ' "$protocol" | sort -u
}
[[ $(about_box_window_sizes) == "0, 0, 344, 191" ]] ||
  fail "the About box's window is not the box alone: $(about_box_window_sizes | tr '\n' ' ')"
echo "ok: the About box's window is the box and its own title bar, with no frame of Qt's around it"

# Covered: a click on the main window's title bar, right of the box and
# left of the bar's buttons, raises the main window over the box.
tx=$((bx + 344 + 20))
((tx < sx + sw - 80)) || fail "the About box covers the main window's title bar"
check_about_box_comes_back "the main window raised over it" click_at "$tx" "$ty"
# The box was covered: where it overlaps the main window, the black
# surface showed instead.
black_in_box() {  # image
  cut "$1" 344 191 "$bx" "$by" "$shots/box-area.png"
  echo $((344 * 191 - $(count_not_black "$shots/box-area.png")))
}
(($(black_in_box "$shots/6-the-main-window-raised-over-it-behind.png") > $(black_in_box "$shots/7-about.png") + 1000)) ||
  fail "the main window did not cover the About box"
# Minimised with mutter's key for it (Super+H) while the box has the focus.
check_about_box_comes_back "minimising it" xdotool key super+h
close_about_box
echo "ok: OK closes the About box"

check_picture_survives_resize

kill -0 "$mutter_client" || fail "the program ended"
if grep -q 'wl_display@[0-9]*\.error' "$protocol"; then
  fail "the compositor reported a protocol error: $(grep 'wl_display@[0-9]*\.error' "$protocol" | head -n1)"
fi
echo "PASS: on mutter the window maps black, draws, takes a colour from the menu, brings a covered or minimised About box back in front and active, offers no minimise or maximise on it and keeps the picture through a resize"
