#!/usr/bin/env bash
# System calls per pointer event: the program and the bare Qt window each
# take the benchmark's paced drag (2000 moves, 2 ms apart) on an X server of
# their own while strace counts every call of every thread.
#   usage: bench/syscalls.sh [build-bench]   (after scripts/bench.sh built it)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
moves=2000
command -v strace >/dev/null || { echo "needs strace (apt install strace)" >&2; exit 1; }

count() {  # name program
  local fd display pid window out
  out=$(mktemp)
  exec {fd}< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
  read -r display <&"$fd"
  read -r _ xvfb <&"$fd"
  export DISPLAY=:$display
  "$2" >/dev/null 2>&1 &
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name . | head -n1)
  xdotool windowsize --sync "$window" 800 600
  sleep 1
  strace -f -c -w -o "$out" -p "$pid" 2>/dev/null &
  local tracer=$!
  sleep 1
  "$build/bench/xdrive" drag "$window" "$moves" 2000 loop:760:480:20:70 >/dev/null
  sleep 0.3
  kill -INT "$tracer"; wait "$tracer" || true
  kill "$pid" "$xvfb"; wait "$pid" 2>/dev/null || true
  awk -v name="$1" -v moves="$moves" '
    $NF == "total" { total = $4 }
    $NF ~ /^(poll|write|writev|read|recvmsg|futex)$/ { n[$NF] = $4 }
    END {
      printf "%-8s %6d calls, %.2f per move:", name, total, total / moves
      for (c in n) printf " %s %d", c, n[c]
      print ""
    }' "$out"
  rm -f "$out"
}

count program "$build/app/mofupare"
count bare "$build/bench/bare_window"
