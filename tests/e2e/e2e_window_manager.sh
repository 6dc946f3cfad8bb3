#!/usr/bin/env bash
# The real program under a real window manager (openbox), as on a desktop:
# the About box asks for a close box and neither a minimise nor a maximise
# button, the About command brings it back when it was minimised, and its
# close box closes it; the drawing comes back pixel for pixel after the
# window is covered by another one, minimised, maximised, shrunk and each
# time restored; the main window's close box ends the program.
#   usage: e2e_window_manager.sh <program> [<folder for screenshots>]
set -euo pipefail

source "$(dirname "$0")/lib.sh"
start_e2e "$0" "$@"

pid="" cover=""
cleanup() {
  [[ -n $cover ]] && kill "$cover" 2>/dev/null || true
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
}
trap cleanup EXIT

"$program" &
pid=$!
main=$(main_window)
activate "$main"

# --- The About box's frame ---------------------------------------------------

# _MOTIF_WM_HINTS: flags, functions, decorations. Bits as Motif defines them.
declare -A function_bit=([all]=1 [resize]=2 [move]=4 [minimise]=8 [maximise]=16 [close]=32)
declare -A decoration_bit=([all]=1 [border]=2 [resize-handles]=4 [title]=8 [menu]=16 [minimise]=32 [maximise]=64)
motif_hints() {  # window -> "flags functions decorations"
  xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= *//p' | tr -d ',' | awk '{ print $1 + 0, $2 + 0, $3 + 0 }'
}
# Checks the named bits of a hint: "+name" must be set, "-name" clear.
expect_bits() {  # what value table-name +name|-name ...
  local what=$1 value=$2 spec name bit
  local -n table=$3
  shift 3
  for spec in "$@"; do
    name=${spec:1}
    bit=${table[$name]}
    if [[ ${spec:0:1} == + ]]; then
      (( value & bit )) || fail "$what lacks $name ($value)"
    else
      (( value & bit )) && fail "$what has $name ($value)"
    fi
  done
  return 0
}

choose_about
about=$(timeout 10 xdotool search --sync --name '^about$' | head -n1) || fail "the About box never appeared"
settle
import -window root "$shots/1-about.png"

# Fixed size: the smallest and the largest size are both its size.
client_geometry "$about"
hints=$(xprop -id "$about" WM_NORMAL_HINTS)
grep -q "program specified minimum size: $WIDTH by $HEIGHT" <<<"$hints" || fail "About box minimum size is not ${WIDTH}x$HEIGHT: $hints"
grep -q "program specified maximum size: $WIDTH by $HEIGHT" <<<"$hints" || fail "About box maximum size is not ${WIDTH}x$HEIGHT: $hints"

# Motif hints with both fields in force; the close box and the window menu,
# no minimise and no maximise, as function and as button ("all" would mean
# every one of them).
read -r flags functions decorations <<<"$(motif_hints "$about")"
(( (flags & 3) == 3 )) || fail "About box Motif hints do not give functions and decorations ($flags)"
expect_bits "About box functions" "$functions" function_bit -all +move +close -minimise -maximise
expect_bits "About box decorations" "$decorations" decoration_bit -all +border +title +menu -minimise -maximise
about_motif="functions $functions, decorations $decorations"
# The main window, for contrast: every button.
read -r flags functions decorations <<<"$(motif_hints "$main")"
expect_bits "main window functions" "$functions" function_bit +minimise +maximise +close
expect_bits "main window decorations" "$decorations" decoration_bit +minimise +maximise

# An ordinary top-level window with no owner, not a dialog, tool bar or menu.
xprop -id "$about" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_NORMAL$' || fail "About box is not an ordinary window"
xprop -id "$about" WM_TRANSIENT_FOR | grep -q 'not found' || fail "About box has an owner"
# What the window manager made of it: it may be closed, not resized or
# maximised.
actions=$(xprop -id "$about" _NET_WM_ALLOWED_ACTIONS)
grep -q '_NET_WM_ACTION_CLOSE' <<<"$actions" || fail "the window manager offers no close for the About box"
grep -qE '_NET_WM_ACTION_(RESIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT)\b' <<<"$actions" && fail "the About box can be resized or maximised: $actions"
echo "ok: About box hints: fixed ${WIDTH}x$HEIGHT, Motif $about_motif: close box, no minimise or maximise"

# The window manager may still minimise it (openbox offers that on every
# window, from its menu and keys). The About command then brings it back:
# restored, on top of the main window and active.
xdotool windowminimize --sync "$about"
xprop -id "$about" WM_STATE | grep -q 'Iconic' || fail "the About box was not minimised"
activate "$main"
choose_about
for _ in $(seq 50); do
  xprop -id "$about" WM_STATE | grep -q 'Normal' && [[ $(xdotool getactivewindow) == "$about" ]] && break
  sleep 0.2
done
xprop -id "$about" WM_STATE | grep -q 'Normal' || fail "the About command left the minimised About box minimised"
[[ $(xdotool getactivewindow) == "$about" ]] || fail "the About command did not activate the restored About box"
stacked_above "$about" "$main" || fail "the restored About box is not above the main window"
echo "ok: the About command restores, raises and activates a minimised About box"

# The frame's close box: the last button of the title bar (titleLayout
# NLIMC), a square as high as the bar, at the frame's top-right corner.
frame_of() {  # client window -> the manager's frame, a child of the root
  local window=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  while parent=$(xwininfo -tree -id "$window" | awk '/Parent window id:/ { print $4 }'); [[ $parent != "$root" ]]; do
    window=$parent
  done
  echo "$window"
}
click_close_box() {  # client window
  local frame fx fy fw bar X Y WIDTH HEIGHT
  frame=$(frame_of "$1")
  client_geometry "$frame"
  fx=$X fy=$Y fw=$WIDTH
  client_geometry "$1"
  bar=$((Y - fy))
  xdotool mousemove $((fx + fw - 1 - bar / 2)) $((fy + bar / 2)) click 1
}
click_close_box "$about"
for _ in $(seq 25); do xdotool search --name '^about$' >/dev/null || break; sleep 0.2; done
xdotool search --name '^about$' >/dev/null && fail "the About box's close box did not close it"
kill -0 "$pid" || fail "closing the About box ended the program"
echo "ok: the close box closes the About box"

# --- The picture survives what the window manager does ------------------------

activate "$main"
find_surface "$main"
surface_w=$cw surface_h=$ch
client_geometry "$main"
surface_dx=$((cx - X)) surface_dy=$((cy - Y))
# Strokes in two colours and pens, some near the right and bottom edges, so
# that a shrink hides them.
drag 30 40 60 45 90 55 120 70 150 95
choose 2 0 2  # ふとい
choose 1 1    # あか
drag $((cw - 40)) 30 $((cw - 25)) 80 $((cw - 15)) 130 $((cw - 60)) $((ch - 15))
drag 200 $((ch - 10)) 160 $((ch - 40))
xdotool mousemove 5 5  # away from the window
settle

# The surface as shown now, cut out of a screenshot at the window's current
# place.
surface_shot() {  # file
  local X Y WIDTH HEIGHT
  client_geometry "$main"
  import -window root "$shots/screen.png"
  convert "$shots/screen.png" -crop "${surface_w}x$surface_h+$((X + surface_dx))+$((Y + surface_dy))" +repage "$1"
}
# Pixels that are not black.
count_drawn() {  # image
  convert "$1" -fill white +opaque '#000000' -format '%[fx:round(mean*w*h)]' info:
}
surface_shot "$shots/2-reference.png"
drawn=$(count_drawn "$shots/2-reference.png")
(( drawn > 500 )) || fail "the strokes drew only $drawn pixels"

# Waits up to 3 s for the surface to show the reference picture again.
expect_picture_back() {  # what
  local differ=""
  for _ in $(seq 15); do
    surface_shot "$shots/now.png"
    differ=$(differing_pixels "$shots/2-reference.png" "$shots/now.png")
    [[ $differ == 0 ]] && { echo "ok: the picture came back after $1"; return 0; }
    sleep 0.2
  done
  cp "$shots/now.png" "$shots/failed-${1// /-}.png"
  fail "after $1, $differ pixels differ from the picture before"
}
# The step must really have hidden or changed the picture, or coming back
# proves nothing.
expect_picture_gone() {  # what
  surface_shot "$shots/now.png"
  [[ $(differing_pixels "$shots/2-reference.png" "$shots/now.png") != 0 ]] || fail "$1 did not change what is shown"
}
wait_for_size() {  # width height what
  local X Y WIDTH HEIGHT
  for _ in $(seq 25); do
    client_geometry "$main"
    [[ $WIDTH == "$1" && $HEIGHT == "$2" ]] && return 0
    sleep 0.2
  done
  fail "$3: the window is ${WIDTH}x$HEIGHT, not $1x$2"
}
client_geometry "$main"
width=$WIDTH height=$HEIGHT

# 1. Covered by another program's window, then uncovered.
client_geometry "$main"
xmessage -geometry "$((WIDTH - 20))x$((HEIGHT - 20))+$((X + 10))+$((Y + 10))" -name mofupare-cover 'covering' 2>/dev/null &
cover=$!
timeout 10 xdotool search --sync --classname '^mofupare-cover$' >/dev/null || fail "the covering window never appeared"
settle
expect_picture_gone "covering the window"
kill "$cover"; wait "$cover" 2>/dev/null || true; cover=""
expect_picture_back "being covered"

# 2. Minimised, then restored.
xdotool windowminimize --sync "$main"
xprop -id "$main" WM_STATE | grep -q 'Iconic' || fail "the window was not minimised"
expect_picture_gone "minimising"
activate "$main"
xprop -id "$main" WM_STATE | grep -q 'Normal' || fail "the window was not restored"
expect_picture_back "being minimised"

# 3. Maximised: the picture stays where it was and nothing is added; then
# restored.
wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz
for _ in $(seq 25); do client_geometry "$main"; (( WIDTH > width && HEIGHT > height )) && break; sleep 0.2; done
(( WIDTH > width && HEIGHT > height )) || fail "the window was not maximised"
settle
expect_picture_back "maximising"
import -window root "$shots/3-maximised.png"
convert "$shots/3-maximised.png" -crop "$((WIDTH - surface_dx))x$((HEIGHT - surface_dy))+$((X + surface_dx))+$((Y + surface_dy))" \
  +repage "$shots/3-maximised-surface.png"
[[ $(count_drawn "$shots/3-maximised-surface.png") == "$drawn" ]] ||
  fail "the maximised surface shows more or less than the picture"
wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz
wait_for_size "$width" "$height" "restoring from maximised"
expect_picture_back "being maximised and restored"

# 4. Shrunk, so the strokes near the edges are hidden, then grown again.
xdotool windowsize --sync "$main" $((width / 2)) $((height / 2)) || true
wait_for_size $((width / 2)) $((height / 2)) "shrinking"
xdotool windowsize --sync "$main" "$width" "$height" || true
wait_for_size "$width" "$height" "growing again"
expect_picture_back "being shrunk and grown again"

# 5. The main window's close box ends the program, with status 0.
click_close_box "$main"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the main window's close box did not end the program"
status=0
wait "$pid" || status=$?
pid=""
[[ $status == 0 ]] || fail "the program ended with status $status"
echo "PASS: About box frame and its restore, picture kept through cover, minimise, maximise and resize, close box"
