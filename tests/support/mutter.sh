# Sourced by the scripts that run the program under a private mutter.

source "$(dirname "${BASH_SOURCE[0]}")/compositor.sh"

# private_mutter SOCKET LOG
# Starts GNOME's compositor, mutter, as a Wayland compositor in a window of
# the X server named by $DISPLAY (nested): it takes its input from that
# server, so xdotool drives it, and what it shows is read from a
# screenshot of that window. Its runtime folder and D-Bus session bus are
# its own, so nothing of the caller's session is seen or touched; no
# Xwayland. Its Wayland socket is SOCKET in that folder, its output in LOG.
# Sets mutter_runtime and mutter_window (its X window). On exit the client
# whose pid is in mutter_client (if any) ends first, then mutter, and the
# folder goes. Returns once the socket and the window are there, or prints
# why not and returns 1.
private_mutter() {
  local socket=$1 log=$2
  mutter_runtime=$(private_runtime)
  mutter_client="" mutter_window="" mutter_session=""
  trap stop_mutter EXIT
  # mutter wants a session bus; dbus-run-session ends it once mutter ends.
  XDG_RUNTIME_DIR=$mutter_runtime dbus-run-session -- sh -c \
    'mutter --nested --wayland --no-x11 --wayland-display "$1" & echo $! >"$2"; wait' \
    mutter "$socket" "$mutter_runtime/mutter.pid" >"$log" 2>&1 &
  mutter_session=$!
  wait_for_compositor mutter "$mutter_session" "$log" "socket and window" mutter_socket_and_window "$socket"
}

# Whether mutter's socket and its window are there; sets mutter_window.
mutter_socket_and_window() {  # socket
  [[ -S $mutter_runtime/$1 ]] || return 1
  # Named in _NET_WM_NAME alone, which xdotool's search does not read.
  mutter_window=$(xwininfo -root -tree | awk '$2 == "\"mutter\":" { print $1 }' | head -n1)
  [[ -n $mutter_window ]]
}

# mutter itself, not the D-Bus session around it, has its pid in the folder.
stop_mutter() {
  stop_compositor "${mutter_client:-}" "$(cat "$mutter_runtime/mutter.pid" 2>/dev/null)" "$mutter_runtime"
}
