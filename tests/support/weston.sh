# Sourced by the scripts that run the program under a private weston.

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
  weston_runtime=$(mktemp -d)
  chmod 700 "$weston_runtime"
  log=${log:-$weston_runtime/weston.log}
  weston_pid="" weston_client=""
  trap stop_weston EXIT
  XDG_RUNTIME_DIR=$weston_runtime weston --socket="$socket" --idle-time=0 --no-config "$@" >"$log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 300); do
    [[ -S $weston_runtime/$socket ]] && return 0
    if ! kill -0 "$weston_pid" 2>/dev/null; then
      echo "weston ended: $(tail -n 3 "$log")" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "weston made no socket in 30 s" >&2
  return 1
}

stop_weston() {
  [[ -n ${weston_client:-} ]] && kill "$weston_client" 2>/dev/null || true
  [[ -n ${weston_pid:-} ]] && kill "$weston_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$weston_runtime"
}
