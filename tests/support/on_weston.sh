#!/usr/bin/env bash
# Runs a command as a native Wayland client of a private weston (headless,
# pixman renderer), with no X display to fall back on, and exits with the
# command's status. Nothing of the caller's session is seen or touched.
#   usage: on_weston.sh <command> [<argument>...]
set -euo pipefail

source "$(dirname "$0")/weston.sh"
socket=mofupare-test
private_weston "$socket" "" --backend=headless-backend.so --use-pixman || exit 1

status=0
env -u DISPLAY -u WAYLAND_SOCKET XDG_RUNTIME_DIR="$weston_runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
  "$@" || status=$?
exit "$status"
