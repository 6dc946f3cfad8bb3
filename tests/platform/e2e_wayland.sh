#!/usr/bin/env bash
# The real program on a private Wayland compositor (weston, headless), with
# no X display to fall back on: it runs natively on Wayland, and its main
# window appears (configured, then drawn into) with the program's title and
# application id. Once with the platform named (QT_QPA_PLATFORM=wayland) and
# once as on a Wayland desktop, where only WAYLAND_DISPLAY tells.
#   usage: e2e_wayland.sh <program> <application id> [<folder for logs>]
set -euo pipefail

program=$1
app_id=$2
logs=${3:-$(mktemp -d)}
title='もふぱれ'
mkdir -p "$logs"

fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "$0")/../support/weston.sh"
socket=mofupare-e2e
private_weston "$socket" "$logs/weston.log" --backend=headless-backend.so || fail "no compositor"

# The protocol lines of the first top-level window, once it has been
# configured and has a buffer: its title, its app id, the configure it
# acknowledged and the buffer attached after that. Prints nothing before.
window_shown() {  # protocol log
  awk '
    !surface && /-> xdg_wm_base@[0-9]+\.get_xdg_surface\(new id xdg_surface@/ {
      match($0, /xdg_surface@[0-9]+/); xdg = substr($0, RSTART, RLENGTH)
      match($0, /wl_surface@[0-9]+\)/); surface = substr($0, RSTART, RLENGTH - 1)
    }
    surface && !toplevel && index($0, "-> " xdg ".get_toplevel(new id xdg_toplevel@") {
      match($0, /xdg_toplevel@[0-9]+/); toplevel = substr($0, RSTART, RLENGTH)
    }
    toplevel && index($0, "-> " toplevel ".set_title(") { title = $0 }
    toplevel && index($0, "-> " toplevel ".set_app_id(") { app = $0 }
    toplevel && index($0, "-> " xdg ".ack_configure(") { acked = $0 }
    acked && index($0, "-> " surface ".attach(wl_buffer@") { attached = $0 }
    END { if (attached) print title "\n" app "\n" acked "\n" attached }
  ' "$1"
}

run_on_wayland() {  # name, then the environment for the program
  local name=$1 shown=""
  shift
  local protocol="$logs/$name.protocol.log"
  env -u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_SOCKET "$@" XDG_RUNTIME_DIR="$weston_runtime" WAYLAND_DISPLAY="$socket" \
    WAYLAND_DEBUG=1 "$program" 2>"$protocol" &
  weston_client=$!
  for _ in $(seq 200); do
    shown=$(window_shown "$protocol")
    [[ -n $shown ]] && break
    kill -0 "$weston_client" 2>/dev/null || fail "$name: the program ended: $(grep -v '^\[' "$protocol" | head -n 3)"
    sleep 0.1
  done
  [[ -n $shown ]] || fail "$name: no window was configured and drawn"
  kill -0 "$weston_client" 2>/dev/null || fail "$name: the program ended after showing its window"
  echo "$name:"
  echo "$shown"
  grep -qF ".set_title(\"$title\")" <<<"$shown" || fail "$name: the window's title is not $title"
  grep -qF ".set_app_id(\"$app_id\")" <<<"$shown" || fail "$name: the window's app id is not $app_id"
  if grep -q 'wl_display@[0-9]*\.error' "$protocol"; then
    fail "$name: the compositor reported a protocol error"
  fi
  kill "$weston_client"
  wait "$weston_client" 2>/dev/null || true
  weston_client=""
}

run_on_wayland platform-named QT_QPA_PLATFORM=wayland
run_on_wayland wayland-desktop
echo "PASS: native Wayland window with title $title and app id $app_id"
