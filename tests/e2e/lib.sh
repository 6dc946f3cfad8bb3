# Shared by the end-to-end scripts in this folder (sourced, not run): they
# drive the real program on a private X server with xdotool, as a user would.

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Runs the calling script again under an X server of its own, whatever
# $DISPLAY the caller has, and starts a real window manager there (openbox):
# windows get frames with their buttons, the manager places, stacks, focuses,
# minimises and maximises them, as on a desktop. The server's colour depth
# is MOFU_E2E_DEPTH, 24 unless set, and its size MOFU_E2E_SCREEN, 1024x768
# unless set.
#   usage: on_private_server "$0" "$@"
on_private_server() {
  if [[ -z ${MOFU_E2E_SERVER:-} ]]; then
    export MOFU_E2E_SERVER=1
    exec xvfb-run -a -s "-screen 0 ${MOFU_E2E_SCREEN:-1024x768}x${MOFU_E2E_DEPTH:-24}" "$@"
  fi
  start_window_manager
}

# The start of a script that takes <program> [<folder for screenshots>]:
# sets `program` and `shots` (a fresh folder by default) and runs the
# script on a private server with openbox.
#   usage: start_e2e "$0" "$@"
start_e2e() {
  program=$2
  shots=${3:-$(mktemp -d)}
  on_private_server "$1" "$program" "$shots"
  mkdir -p "$shots"
}

fail() { echo "FAIL: $*" >&2; exit 1; }
settle() { sleep 0.4; }

# The id of the program's main window, once it is there (up to 20 s).
#   usage: main=$(main_window)
main_window() {
  timeout 20 xdotool search --sync --name '^もふぱれ$' | head -n1 | grep . || fail "the main window never appeared"
}

# Starts the program (sets `pid`, ended with the script) and waits for its
# main window (sets `main`).
launch_program() {
  "$program" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  main=$(main_window)
}

# openbox with the tests' settings; it ends with the X server.
start_window_manager() {
  openbox --sm-disable --config-file "$e2e_dir/openbox-rc.xml" >/dev/null 2>&1 &
  # A busy machine can take seconds to start it: wait up to 30 s.
  local deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null && return 0
    sleep 0.05
  done
  fail "openbox did not start"
}

# The client area of a window (inside the manager's frame) in screen
# coordinates: sets X Y WIDTH HEIGHT. (xdotool getwindowgeometry adds the
# frame's offset once more for a reparented window.)
client_geometry() {  # window
  local info
  info=$(xwininfo -id "$1")
  X=$(awk '/Absolute upper-left X:/ { print $NF }' <<<"$info")
  Y=$(awk '/Absolute upper-left Y:/ { print $NF }' <<<"$info")
  WIDTH=$(awk '/^ *Width:/ { print $NF }' <<<"$info")
  HEIGHT=$(awk '/^ *Height:/ { print $NF }' <<<"$info")
}

# Gives a window the focus the way a click on it would: through the window
# manager, which also raises it.
activate() {  # window
  xdotool windowactivate --sync "$1"
  settle
}

# The managed windows from the bottom of the stack to the top, in hex.
stacking_order() {
  xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | sed 's/^0x0*/0x/'
}
hex_id() { printf '0x%x\n' "$1"; }
# Is window $1 above window $2?
stacked_above() {
  local order
  order=$(stacking_order)
  [[ $(grep -n "^$(hex_id "$1")\$" <<<"$order" | cut -d: -f1) -gt \
     $(grep -n "^$(hex_id "$2")\$" <<<"$order" | cut -d: -f1) ]]
}

# Finds the drawing surface of the main window: the black rows under the
# menu bar, while its left column is still undrawn. Sets cx cy (its top-left
# on the screen) and cw ch.
find_surface() {  # window
  local X Y WIDTH HEIGHT menu
  client_geometry "$1"
  import -window root "$shots/screen.png"
  menu=$(convert "$shots/screen.png" -crop "1x$HEIGHT+$((X + 1))+$Y" +repage -depth 8 txt:- |
    awk -F'[,:]' '/#000000/ && !found { print $2; found = 1 }')
  [[ -n $menu ]] || fail "no black client area found"
  cx=$X cy=$((Y + menu)) cw=$WIDTH ch=$((HEIGHT - menu))
}

# Pixels of that colour in an image, or in a rectangle of it.
count_colour() {  # image colour [w h x y]
  local crop=()
  [[ $# -eq 6 ]] && crop=(-crop "${3}x$4+$5+$6" +repage)
  convert "$1" "${crop[@]}" -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:round(mean*w*h)]' info:
}
differing_pixels() {  # image image
  compare -metric AE "$1" "$2" null: 2>&1 || true
}
# A drag through the given points of the drawing surface (as found by
# find_surface), a stamp at each.
drag() {  # x1 y1 x2 y2 ...
  local args=(mousemove $((cx + $1)) $((cy + $2)) mousedown 1)
  shift 2
  while [[ $# -ge 2 ]]; do
    args+=(sleep 0.03 mousemove $((cx + $1)) $((cy + $2)))
    shift 2
  done
  xdotool "${args[@]}" mouseup 1
  settle
}
click() { drag "$1" "$2"; }

# Chooses a menu item with the keyboard: Alt, then `right` menus along from
# めにゅー, `down` items into it, and optionally `sub` items into that item's
# submenu, then Return. The main window must have the focus. The keys go in
# one go, a short pause apart: the X server queues them in order and Qt hands
# each to the menu that is open by then.
choose() {  # right down [sub]
  local keys=(alt)
  for _ in $(seq "$1"); do keys+=(Right); done
  keys+=(Down)
  for _ in $(seq "$2"); do keys+=(Down); done
  if [[ $# -ge 3 ]]; then
    keys+=(Right)
    for _ in $(seq "$3"); do keys+=(Down); done
  fi
  xdotool key --delay 80 "${keys[@]}" Return
  settle
}
choose_end()   { choose 0 0; }
choose_red()   { choose 1 1; }
choose_about() { choose 4 0; }
