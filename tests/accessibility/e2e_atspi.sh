#!/usr/bin/env bash
# The real program as a screen reader and switch access meet it: over
# AT-SPI, on a D-Bus session bus of its own with at-spi2-core's
# accessibility bus and registry, under an X server and window manager of
# its own. An AT-SPI client (atspi_client.py) walks the tree and checks each
# name, role and state; it chooses menu items with their actions (doAction),
# reads the check marks back and hears them announced, and a drag then draws
# in the colour and pen so chosen. The drawing surface has the focus when
# the window is active, after a menu and after the About box. F10 and
# ShowMenu open the menus with the menu focused first and its first item a
# moment later; in the About box, an alert, the focus is on OK, Space and
# Return press it and Escape closes the box; minimised windows keep their
# names; おわる chosen by doAction ends the program.
#   usage: e2e_atspi.sh <program> [<folder for screenshots>]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"

# A private session bus, so that the accessibility bus, its registry and
# every program on them belong to this test; it ends with the script.
if [[ -z ${MOFU_ATSPI_SESSION:-} ]]; then
  export MOFU_ATSPI_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi
start_e2e "$0" "$@"

# The bus's sockets go to a runtime folder of the test's own.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
launcher="" pid=""
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  [[ -n $launcher ]] && kill "$launcher" 2>/dev/null || true
  rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT

# The accessibility bus, started now (not on first use) with this X server
# known to it; the registry is started on that bus when the program asks.
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!

# pyatspi belongs to Debian's own Python, whatever python3 comes first on
# the PATH.
client() { /usr/bin/python3 "$here/atspi_client.py" "$@"; }

# Qt speaks AT-SPI when a screen reader is on; this says one is.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
pid=$!
main=$(main_window)
activate "$main"

# --- What a client sees at start ----------------------------------------------
client tree
client paper-focused

# --- Choices by doAction change what a drag draws ------------------------------
find_surface "$main"
half=$((cw / 2))
drag 30 30 40 35 50 40 60 45 70 50 80 55
client choose いろ あか
client choose ペン ふつう ふとい
drag $((half + 30)) 30 $((half + 60)) 45 $((half + 90)) 60
# The surface shows its shapes at the next display frame; a busy machine
# may take a while to get there.
for _ in $(seq 50); do
  import -window root "$shots/1-drawn.png"
  red_right=$(count_colour "$shots/1-drawn.png" '#FA0000' $((cw - half)) "$ch" $((cx + half)) "$cy")
  ((red_right > 300)) && break
  sleep 0.2
done
white_left=$(count_colour "$shots/1-drawn.png" '#FAFAFA' "$half" "$ch" "$cx" "$cy")
red_left=$(count_colour "$shots/1-drawn.png" '#FA0000' "$half" "$ch" "$cx" "$cy")
white_right=$(count_colour "$shots/1-drawn.png" '#FAFAFA' $((cw - half)) "$ch" $((cx + half)) "$cy")
((white_left > 0 && red_left == 0)) || fail "before the choice: $white_left white and $red_left red pixels"
# Three discs of the thick pen, 13 pixels across, in red alone.
((red_right > 300 && white_right == 0)) || fail "after あか and ふとい: $red_right red and $white_right white pixels"
echo "ok: after あか and ふとい chosen by doAction, a drag draws $red_right red pixels (before: $white_left white)"

# --- Every item with a check mark, by doAction ---------------------------------
client choose-every

# --- The keyboard: F10 opens the menus ------------------------------------------
activate "$main"
xdotool key F10
client menu-open めにゅー yes
xdotool key Escape
client menu-open めにゅー no
client first-item めにゅー おわる F10
xdotool key Escape
client menu-open めにゅー no
client first-item いろ しろ ShowMenu
xdotool key Escape
client menu-open いろ no
# Escape leaves the bar highlighted; a second one goes back to the paper.
xdotool key Escape
client paper-focused

# --- The About box: an alert, OK has the focus, Space and Return press it ------
client choose あばうと あばうと
client about
import -window root "$shots/2-about.png"
xdotool key space
client gone alert about
kill -0 "$pid" || fail "the program ended with the About box"
client paper-focused
client choose あばうと あばうと
client about
xdotool key Return
client gone alert about
client paper-focused
client choose あばうと あばうと
client about
xdotool key Escape
client gone alert about

# --- Minimised windows keep their names -----------------------------------------
client choose あばうと あばうと
client about
# The box on the screen: the box closed just before may still have its
# window, titled the same and unmapped, until Qt has deleted it.
shown() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
shown_about_window() {
  local window
  for window in $(windows_titled about); do
    shown "$window" && { echo "$window"; return 0; }
  done
  return 1
}
iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q Iconic; }
eventually shown_about_window >/dev/null || fail "no About box on the screen"
about=$(shown_about_window)
xdotool windowminimize --sync "$about"
eventually iconic "$about" || fail "the About box was not minimised"
client minimised alert about
xdotool windowminimize --sync "$main"
eventually iconic "$main" || fail "the main window was not minimised"
client minimised frame もふぱれ
activate "$main"

# --- おわる by doAction ends the program ---------------------------------------
client choose めにゅー おわる
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "おわる chosen by doAction did not end the program"
status=0
wait "$pid" || status=$?
pid=""
[[ $status == 0 ]] || fail "the program ended with status $status"
echo "PASS: the AT-SPI tree, the paper's focus, choices by doAction with their check marks and events, F10 and ShowMenu, the About box, minimised names, おわる"
