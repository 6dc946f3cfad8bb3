# Sourced by the scripts that run the program under a private weston.

source "$(dirname "${BASH_SOURCE[0]}")/compositor.sh"

# private_weston SOCKET LOG [weston option...]
# Starts weston in the background on a runtime folder of its own
# (weston_runtime, so nothing of the caller's session is seen or touched),
# with its socket SOCKET there and its output in LOG (in that folder if LOG
# is empty), and sets weston_pid.
# On exit the client whose pid is in weston_client (if any) ends first,
# then weston, and the folder goes. Returns once the socket is there, or
# prints why not and returns 1.
private_weston() {
  local socket=$1 log=$2
  shift 2
  weston_runtime=$(private_runtime)
  log=${log:-$weston_runtime/weston.log}
  weston_pid="" weston_client=""
  trap stop_weston EXIT
  XDG_RUNTIME_DIR=$weston_runtime weston --socket="$socket" --idle-time=0 --no-config "$@" >"$log" 2>&1 &
  weston_pid=$!
  wait_for_compositor weston "$weston_pid" "$log" socket test -S "$weston_runtime/$socket"
}

stop_weston() {
  stop_compositor "${weston_client:-}" "${weston_pid:-}" "$weston_runtime"
}
