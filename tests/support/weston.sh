# Sourced by the scripts that run the program under a private weston.

# start_weston RUNTIME SOCKET LOG [weston option...]
# Starts weston in the background with its socket in the private runtime
# folder RUNTIME, its output in LOG, and sets weston_pid. Returns once the
# socket is there, or prints why not and returns 1.
start_weston() {
  local runtime=$1 socket=$2 log=$3
  shift 3
  XDG_RUNTIME_DIR=$runtime weston --socket="$socket" --idle-time=0 --no-config "$@" >"$log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 300); do
    [[ -S $runtime/$socket ]] && return 0
    if ! kill -0 "$weston_pid" 2>/dev/null; then
      echo "weston ended: $(tail -n 3 "$log")" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "weston made no socket in 30 s" >&2
  return 1
}
