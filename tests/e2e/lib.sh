# Shared by the end-to-end scripts in this folder (sourced, not run): they
# drive the real program on a private X server with xdotool, as a user would.

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Runs the calling script again under an X server of its own, whatever
# $DISPLAY the caller has, and starts a real window manager there (openbox):
# windows get frames with their buttons, the manager places, stacks, focuses,
# minimises and maximises them, as on a desktop. The server's colour depth
# is MOFU_E2E_DEPTH, 24 unless set, and its size MOFU_E2E_SCREEN, 1024x768
# unless set. With MOFU_E2E_WINDOW_MANAGER=none the server gets no window
# manager: for a compositor that runs in a window of its own there.
#   usage: on_private_server "$0" "$@"
on_private_server() {
  if [[ -z ${MOFU_E2E_SERVER:-} ]]; then
    export MOFU_E2E_SERVER=1
    exec "$e2e_dir/private_server.sh" "${MOFU_E2E_SCREEN:-1024x768}x${MOFU_E2E_DEPTH:-24}" "$@"
  fi
  [[ ${MOFU_E2E_WINDOW_MANAGER:-openbox} == none ]] || start_window_manager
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

fail() {
  echo "FAIL: $*" >&2
  [[ -n ${program_log:-} ]] && program_crash "$program_log" >&2
  exit 1
}
# What the crash reporter (MOFU_CRASH_REPORT, preloaded into the program
# by the runs on Wayland desktops) wrote to the program's standard error.
program_crash() {  # log
  sed -n '/^\*\*\* the program died/,/^\*\*\* end of stack/p' "$1" 2>/dev/null || true
}
# A pause between bursts of input, so that a menu or window manager has
# opened what the next keys need. No check of the screen relies on it:
# those wait with `eventually`.
settle() { sleep 0.4; }

# What the program draws reaches the screen a frame or more after the
# events that made it, later still on a busy machine: a check of the screen
# (a command that takes its own fresh screenshot) is tried again until it
# holds, for up to E2E_PATIENCE seconds (20 unless set). Returns the
# check's last status, so a check that never holds fails the script.
#   usage: eventually CHECK [ARG...]
eventually() {
  local deadline=$((SECONDS + ${E2E_PATIENCE:-20}))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

# Windows are found by their title as the program writes it in
# _NET_WM_NAME, compared byte for byte: that is UTF-8 whatever the locale.
# (WM_NAME, which `xdotool search --name` reads, is written in the locale's
# own encoding, and under LANG=C or an uninstalled locale Qt writes the kana
# there as Latin-1; the tests must pass on a system with no locale set.)
utf8_bytes() { printf '%s' "$1" | od -An -v -tu1 | tr -s ' \n' '\n\n' | grep .; }
net_wm_name_bytes() {  # window
  xprop -id "$1" -notype -f _NET_WM_NAME 8c ' $0+\n' _NET_WM_NAME 2>/dev/null |
    grep -o '[0-9][0-9]*'
}

# The windows now titled exactly <title>, one id a line (decimal, as
# xdotool gives them).
windows_titled() {  # title
  local want window
  want=$(utf8_bytes "$1")
  for window in $(xdotool search --classname . 2>/dev/null); do
    [[ $(net_wm_name_bytes "$window") == "$want" ]] && echo "$window"
  done
  return 0
}

# The first window titled <title>, once there (waits up to <seconds>);
# fails when none comes.
window_titled() {  # title seconds
  local deadline=$((SECONDS + $2)) found
  while :; do
    found=$(windows_titled "$1" | head -n1)
    [[ -n $found ]] && { echo "$found"; return 0; }
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# The id of the program's main window, once it is there (up to 30 s).
#   usage: main=$(main_window)
main_window() {
  window_titled 'もふぱれ' 30 || fail "the main window never appeared"
}
# The About box, once it is there (up to 10 s).
about_window() {
  window_titled 'about' 10 || fail "the About box never appeared"
}

# Starts the program (sets `pid`, ended with the script) and waits for its
# main window (sets `main`).
launch_program() {
  "$program" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  main=$(main_window)
}

# Ends the program that launch_program started, if it still runs, and waits
# for it; the next launch then starts afresh.
stop_program() {
  [[ -n ${pid:-} ]] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

# openbox with the tests' settings; it ends with the X server. Ready when
# the root window names a check window that names itself back
# (_NET_SUPPORTING_WM_CHECK): only a running manager has set both. A busy
# machine can take many seconds; one that has not come up in 60 s is ended
# and started once more.
start_window_manager() {
  local attempt wm log
  log=$(mktemp)
  for attempt in 1 2; do
    openbox --sm-disable --config-file "$e2e_dir/openbox-rc.xml" >"$log" 2>&1 &
    wm=$!
    wait_for_window_manager "$wm" 60 && { rm -f "$log"; return 0; }
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
    echo "openbox did not come up (attempt $attempt): $(tail -n 3 "$log")" >&2
  done
  fail "openbox did not start"
}
wait_for_window_manager() {  # pid seconds
  local deadline=$((SECONDS + $2)) check
  while ((SECONDS < deadline)); do
    kill -0 "$1" 2>/dev/null || return 1
    check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*$') &&
      xprop -id "$check" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "$check\$" &&
      return 0
    sleep 0.05
  done
  return 1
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
