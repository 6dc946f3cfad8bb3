#!/usr/bin/env bash
# Runs a command under an X server of its own (Xvfb, one screen of the
# given size and depth, e.g. 1024x768x24) and ends the server after it,
# passing on the command's exit status. The server picks a free display
# number itself and says which once it takes connections (-displayfd), so
# parallel tests never race for a number and nothing starts before the
# server is ready. A busy machine may take long to start it: it gets 60 s,
# and one more try after a failed start.
#   usage: private_server.sh <width>x<height>x<depth> <command>...
set -uo pipefail
screen=$1
shift

scratch=$(mktemp -d)
server=""
cleanup() {
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

start_server() {  # seconds
  local deadline=$((SECONDS + $1))
  : >"$scratch/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$scratch/display" \
    >"$scratch/xvfb.log" 2>&1 &
  server=$!
  while ((SECONDS < deadline)); do
    if grep -q '^[0-9]' "$scratch/display"; then
      display=:$(head -n1 "$scratch/display")
      return 0
    fi
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  server=""
  echo "Xvfb did not start: $(tail -n 3 "$scratch/xvfb.log")" >&2
  return 1
}

start_server 60 || start_server 60 || exit 1
# No cookie: the server was started without access control files, and a
# caller's XAUTHORITY has nothing for it.
DISPLAY=$display XAUTHORITY=/dev/null "$@"
status=$?
# A server that went away under the command is the likelier cause of its
# failure than the command itself: say what the server said last.
if ! kill -0 "$server" 2>/dev/null; then
  echo "Xvfb on $display ended before the command did: $(tail -n 5 "$scratch/xvfb.log")" >&2
fi
exit $status
