#!/usr/bin/env bash
# The real program on sway (wlroots), headless, as a user meets it there:
# driven by a pointer alone, through the compositor's virtual pointer
# protocol, and read back from its screenshots (grim). The window maps
# with its title and a black surface; a drag draws; red chosen from the
# menu with the pointer draws red; あばうと opens the About box floating in
# front with the focus, and OK closes it; left open behind the main window,
# the box comes back in front with the focus on あばうと; the picture
# survives a resize.
#   usage: e2e_sway.sh <program> <virtual_pointer> [<folder for screenshots>]
set -euo pipefail

program=$1
pointer_tool=$2
shots=${3:-$(mktemp -d)}
mkdir -p "$shots"
here=$(dirname "$0")
source "$here/lib.sh"
source "$here/pointer_checks.sh"
source "$here/../support/sway.sh"

width=1024 height=768
private_sway "$width" "$height" "$shots/sway.log" || fail "sway did not start"
cleanup() {
  [[ -n ${POINTER_PID:-} ]] && kill "$POINTER_PID" 2>/dev/null || true
  stop_sway
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$sway_runtime WAYLAND_DISPLAY=$sway_display

coproc POINTER { "$pointer_tool" "$width" "$height"; }
pointer() {
  local step reply
  for step; do
    echo "$step" >&"${POINTER[1]}"
    read -r -t 10 reply <&"${POINTER[0]}" && [[ $reply == ok ]] || fail "the virtual pointer did not take '$step'"
  done
}
grab() { grim "$1"; }

# The program's windows as sway has them: "x y width height focused
# floating" of the client area of the window with that title, or nothing.
sway_window() {  # title
  swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node, floating=False):
    yield node, floating
    for child in node.get("nodes", []):
        yield from walk(child, floating)
    for child in node.get("floating_nodes", []):
        yield from walk(child, True)
for node, floating in walk(json.load(sys.stdin)):
    if node.get("name") == sys.argv[1] and node.get("pid"):
        r, w = node["rect"], node["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"], int(node["focused"]), int(floating))
' "$1"
}
wait_for_window() {  # title seconds
  local found=""
  for _ in $(seq $(($2 * 5))); do
    found=$(sway_window "$1")
    [[ -n $found ]] && { echo "$found"; return 0; }
    sleep 0.2
  done
  return 1
}

about_box_opened() {
  local x y w h focused floating
  read -r x y w h focused floating <<<"$(sway_window about)"
  [[ ${floating:-} == 1 ]] || fail "sway does not float the fixed-size About box"
  [[ ${focused:-} == 1 ]] || fail "the About box does not have the focus"
  echo "ok: sway floats the About box (${w}x$h) and gives it the focus"
}
about_box_closed() {
  for _ in $(seq 25); do
    [[ -z $(sway_window about) ]] && return 0
    sleep 0.2
  done
  return 1
}
# As a user would with the keys or the mouse: the window floats at the
# size asked for, then goes back into its tile.
resize_main_window() {  # width height
  local x y w h back=""
  # The size asked for is the frame's, borders included.
  if [[ $1 == "$tiled_w" && $2 == "$tiled_h" ]]; then
    back=1
    swaymsg "[title=\"^もふぱれ\$\"] floating disable" >/dev/null
  else
    swaymsg "[title=\"^もふぱれ\$\"] floating enable, resize set $1 $2" >/dev/null
  fi
  for _ in $(seq 50); do
    read -r x y w h _ <<<"$(sway_window もふぱれ)"
    if [[ -n $back ]]; then [[ $w == "$tiled_w" ]] && break; else ((w <= $1)) && break; fi
    sleep 0.1
  done
  if [[ -n $back ]]; then
    [[ $w == "$tiled_w" ]] || fail "the window did not go back to its tile ($w wide, not $tiled_w)"
  else
    ((w <= $1)) || fail "sway did not make the window $1 wide (it is $w)"
  fi
  sleep 0.3  # the new size drawn
}

program_log=$shots/program.log
env -u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_SOCKET ${MOFU_CRASH_REPORT:+LD_PRELOAD="$MOFU_CRASH_REPORT"} "$program" \
  2>"$program_log" &
sway_client=$!
main=$(wait_for_window もふぱれ 30) || fail "no window titled もふぱれ mapped (sway log: $(tail -n 2 "$shots/sway.log"))"
read -r cx cy cw ch focused _ <<<"$main"
[[ $focused == 1 ]] || fail "the main window does not have the focus"
echo "ok: the window titled もふぱれ maps, ${cw}x$ch, with the focus"
tiled_w=$cw tiled_h=$ch
# Its menu bar and surface, once it has drawn them.
for _ in $(seq 50); do
  grab "$shots/screen.png"
  [[ $(pixel "$shots/screen.png" $((cx + cw - 4)) $((cy + ch - 4))) == '#000000' ]] && break
  sleep 0.2
done
find_menu_bar "$shots/screen.png" "$cx" "$cy" "$cw" "$ch"
tiled_w=$sw tiled_h=$sh
cp "$shots/screen.png" "$shots/0-mapped.png"

check_window_then_open_about_box
# The box left open while the child draws on: a click on the picture
# gives the main window the focus, and あばうと hands it back to the box.
check_about_box_comes_back "a click on the picture" click_at $((sx + 40)) $((sy + sh - 40))
close_about_box
check_picture_survives_resize

kill -0 "$sway_client" || fail "the program ended"
echo "PASS: on sway the window maps black, draws, takes a colour from the menu, shows and closes the About box and keeps the picture through a resize"
