#!/usr/bin/env bash
# System calls per pointer event: the program and the bare Qt window each
# take the benchmark's paced drag (2000 moves, 2 ms apart) on an X server of
# their own while strace counts every call of every thread.
#   usage: bench/syscalls.sh [build-bench]   (after scripts/bench.sh built it)
set -euo pipefail
cd "$(dirname "$0")/.."
moves=2000

# One target, on the X server xvfb-run gave this process.
count() {  # build name program
  local build=$1 name=$2 program=$3 pid window tracer out
  out=$(mktemp)
  "$program" >/dev/null 2>&1 &
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name . | head -n1)
  xdotool windowsize --sync "$window" 800 600
  sleep 1
  strace -f -c -w -o "$out" -p "$pid" 2>/dev/null &
  tracer=$!
  sleep 1
  "$build/bench/xdrive" drag "$window" "$moves" 2000 loop:760:480:20:70 >/dev/null
  sleep 0.3
  kill -INT "$tracer"
  wait "$tracer" || true
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v name="$name" -v moves="$moves" '
    $NF == "total" { total = $4 }
    $NF ~ /^(poll|write|writev|sendto|read|recvmsg|futex)$/ { n[$NF] = $4 }
    END {
      printf "%-8s %6d calls, %.2f per move:", name, total, total / moves
      for (c in n) printf " %s %d", c, n[c]
      print ""
    }' "$out"
  rm -f "$out"
}

if [[ ${1:-} == --one ]]; then
  shift
  count "$@"
  exit
fi
command -v strace >/dev/null || { echo "needs strace: run scripts/bench.sh first, which installs it" >&2; exit 1; }
build=${1:-build-bench}
for target in "program $build/app/mofupare" "bare $build/bench/bare_window"; do
  read -r name program <<<"$target"
  xvfb-run -a -s '-screen 0 1024x768x24' "$0" --one "$build" "$name" "$program"
done
