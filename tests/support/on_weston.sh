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

source "$(dirname "$0")/weston.sh"
start_weston "$runtime" "$socket" "$runtime/weston.log" --backend=headless-backend.so --use-pixman || exit 1

status=0
env -u DISPLAY -u WAYLAND_SOCKET XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
  "$@" || status=$?
exit "$status"
