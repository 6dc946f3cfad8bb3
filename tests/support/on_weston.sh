#!/usr/bin/env bash
# Runs a command as a native Wayland client of a private weston (headless,
# pixman renderer), with no X display to fall back on, and exits with the
# command's status. Nothing of the caller's session is seen or touched.
#   usage: on_weston.sh <command> [<argument>...]
set -euo pipefail

runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=mofupare-test
weston_pid=""
cleanup() {
  [[ -n $weston_pid ]] && kill "$weston_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT

XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman --socket="$socket" --idle-time=0 \
  --no-config >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [[ -S $runtime/$socket ]] && break
  if ! kill -0 "$weston_pid" 2>/dev/null; then
    echo "weston ended: $(tail -n 3 "$runtime/weston.log")" >&2
    exit 1
  fi
  sleep 0.1
done
[[ -S $runtime/$socket ]] || { echo "weston made no socket" >&2; exit 1; }

status=0
env -u DISPLAY -u WAYLAND_SOCKET XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
  "$@" || status=$?
exit "$status"
