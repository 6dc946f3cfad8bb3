# Sourced by weston.sh, sway.sh and mutter.sh: the parts of running a
# compositor privately that do not depend on which one it is. Each starts
# its compositor on a runtime folder of its own, so nothing of the
# caller's session is seen or touched, and cleans up on exit.

# private_runtime
# Makes a fresh runtime folder and prints its path. Only its owner may
# enter it, as Wayland requires of XDG_RUNTIME_DIR.
private_runtime() {
  local folder
  folder=$(mktemp -d)
  chmod 700 "$folder"
  echo "$folder"
}

# wait_for_compositor NAME PID LOG WHAT READY...
# Runs the command READY... every tenth of a second until it succeeds (the
# compositor's socket is there, say) and returns 0. If the compositor,
# process PID, ends first, or 30 s pass, prints why (the end of its LOG, or
# that it made no WHAT) and returns 1.
wait_for_compositor() {
  local name=$1 pid=$2 log=$3 what=$4
  shift 4
  for _ in $(seq 300); do
    "$@" && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$name ended: $(tail -n 3 "$log")" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "$name made no $what in 30 s" >&2
  return 1
}

# stop_compositor CLIENT PID RUNTIME
# Ends the client (if its pid is not empty) first, so that it does not see
# its compositor go, then the compositor, waits for both, and removes the
# runtime folder.
stop_compositor() {
  local client=$1 pid=$2 runtime=$3
  [[ -n $client ]] && kill "$client" 2>/dev/null || true
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$runtime"
}
