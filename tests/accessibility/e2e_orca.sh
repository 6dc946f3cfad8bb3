#!/usr/bin/env bash
# The real program as a blind child hears it: Orca, the screen reader, runs
# on the program's accessibility bus with speech-dispatcher's dummy voice,
# and what it says is read from the SPEECH OUTPUT lines of its debug log.
# Each step is keys a child would press, and the words Orca must say:
#   - the window, once active: the paper's name "がようし" and its
#     description;
#   - F10: the menu's name "めにゅー", then its first item "おわる";
#   - a choice made in a menu: the paper again;
#   - あばうと: every line of the About box, "Mofupare Team", the web and
#     the mail address included;
#   - Return on its focused OK: the box closes, and the paper is said again.
# Orca, speech-dispatcher and the accessibility bus refuse root or need a
# user's session: run as root, the script copies itself, the program and
# the end-to-end helpers to a scratch folder and goes on as the user nobody.
#   usage: e2e_orca.sh <program> [<folder for the logs>]
#   MOFU_ORCA_RECORD=1: writes down what Orca says at each step (in
#   <folder>/spoken.txt and on the output) and fails nothing.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$1
logs=${2:-}

if [[ $(id -u) == 0 ]]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  mkdir -p "$scratch/tests" "$scratch/logs"
  cp -r "$here/../e2e" "$here" "$scratch/tests/"
  cp "$program" "$scratch/program"
  chown -R nobody "$scratch"
  chmod 755 "$scratch"
  status=0
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env HOME="$scratch" TMPDIR="$scratch" \
    "$scratch/tests/$(basename "$here")/$(basename "$0")" "$scratch/program" "$scratch/logs" || status=$?
  if [[ -n $logs ]]; then
    mkdir -p "$logs"
    cp -r "$scratch/logs/." "$logs/"
  fi
  exit "$status"
fi

# A private session bus for the accessibility bus, Orca and the program.
if [[ -z ${MOFU_ORCA_SESSION:-} ]]; then
  # Orca runs once per user: it looks for another process named orca of the
  # same user, on any bus, and stops. Runs of this test take turns (the lock
  # is held until the script ends), and one that finds a screen reader of
  # its user still running after the last run's has had time to end is
  # skipped: it is the user's own.
  exec 9>"/tmp/mofupare-e2e-orca-$(id -u).lock"
  flock --wait 600 9 || { echo "SKIP: another run of this test held the lock for ten minutes"; exit 77; }
  for _ in $(seq 150); do
    pgrep -u "$(id -u)" -x orca >/dev/null || break
    sleep 0.2
  done
  if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "SKIP: Orca already runs for this user, and it runs only once per user"
    exit 77
  fi
  export MOFU_ORCA_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi
source "$here/../e2e/lib.sh"
start_e2e "$0" "$@"
logs=$shots

XDG_RUNTIME_DIR=$(mktemp -d)
XDG_CONFIG_HOME=$(mktemp -d)
XDG_DATA_HOME=$(mktemp -d)
XDG_CACHE_HOME=$(mktemp -d)
export XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
launcher="" orca="" pid=""
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  if [[ -n $orca ]]; then
    kill "$orca" 2>/dev/null || true
    wait "$orca" 2>/dev/null || true
  fi
  [[ -n $launcher ]] && kill "$launcher" 2>/dev/null || true
  # speech-dispatcher, started by Orca, ends itself once its last client
  # has gone.
  rm -rf "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
}
trap cleanup EXIT

/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!

# speech-dispatcher's dummy voice into ALSA's null device: no sound card
# needed. Orca logs each utterance as it hands it over.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
LogLevel 1
LogDir "$logs"
DefaultModule dummy
AddModule "dummy" "sd_dummy" ""
AudioOutputMethod "alsa"
AudioALSADevice "null"
EOF

# Orca writes its debug log through a buffer, which a file would hold back
# until it fills; to a terminal it writes each line at once. So Orca runs
# on a pseudo-terminal of script(1), which copies every line to the log as
# it comes (with Orca's own messages).
debug=$logs/orca-debug.txt
: >"$debug"
# Its own words ("canvas", "push button") in English, whatever the locale.
script --quiet --flush --command \
  "env LC_ALL=C.UTF-8 LANGUAGE= orca --user-prefs '$XDG_DATA_HOME/orca' --debug-file /dev/tty" "$debug" >/dev/null </dev/null &
orca=$!

record=${MOFU_ORCA_RECORD:-}
# Seconds to wait for what Orca must say; a slow machine takes its time,
# and a pass takes only as long as the words take to come.
patience=60
[[ -n $record ]] && patience=8

# What Orca has said so far, one utterance a line.
spoken() { tr -d '\r' <"$debug" | sed -n "s/^[0-9:.]* - SPEECH OUTPUT: '\\(.*\\)' *{'established.*/\\1/p"; }
spoken_count() { spoken | wc -l; }
# What Orca has said since line <from>.
spoken_since() { spoken | tail -n +$(($1 + 1)); }
# Whether Orca has said, since line <from>, each of the words given, in
# that order: each in the same utterance as the one before or a later one.
said_in_order() {  # from words...
  local from=$1
  shift
  spoken_since "$from" | WORDS=$(printf '%s\n' "$@") awk '
    BEGIN { n = split(ENVIRON["WORDS"], word, "\n"); k = 1 }
    { while (k <= n && index($0, word[k]) > 0) k++ }
    END { exit k <= n }'
}
wait_said() {  # from words...
  local deadline=$((SECONDS + patience))
  while ((SECONDS < deadline)); do
    said_in_order "$@" && return 0
    kill -0 "$orca" 2>/dev/null || fail "Orca ended: $(tail -n 5 "$debug")"
    sleep 0.2
  done
  return 1
}
# Waits until Orca has written nothing for a second: what a step brings
# about comes in one burst, and the next step starts after it.
wait_quiet() {
  local deadline=$((SECONDS + 15)) last now quiet=0
  last=$(stat -c %s "$debug")
  while ((SECONDS < deadline && quiet < 5)); do
    sleep 0.2
    now=$(stat -c %s "$debug")
    if [[ $now == "$last" ]]; then quiet=$((quiet + 1)); else quiet=0 last=$now; fi
  done
}

failures=()
# One step: the keys (none: the program starting), then the words Orca must
# say, in order. What it said is written down either way.
step() {  # name "keys" words...
  local name=$1 keys=$2 from
  shift 2
  from=$(spoken_count)
  if [[ $keys == start ]]; then
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
    pid=$!
  else
    # shellcheck disable=SC2086 # the keys are words of their own
    xdotool key $keys
  fi
  local heard=yes
  wait_said "$from" "$@" || heard=no
  wait_quiet
  spoken_since "$from" | sed "s/^/$name: /" | tee -a "$logs/spoken.txt"
  if [[ $heard == no ]]; then
    echo "$name: Orca did not say, in this order: $*" | tee -a "$logs/spoken.txt"
    failures+=("$name")
  fi
}

wait_said 0 "Screen reader on" || fail "Orca did not start: $(tail -n 5 "$debug")"
wait_quiet

description="くろい　がようし。"
step "window" start "がようし canvas" "$description"
step "F10" F10 "めにゅー." "おわる."
step "Escape" Escape "めにゅー."
step "Escape" Escape "がようし canvas"
step "F10 Right" "F10 Right" "しろ"
step "Return on しろ" Return "がようし canvas"
step "F10 Left" "F10 Left" "あばうと"
step "Return on あばうと" Return "about" "もふぱれ　ver 0.1" "Mofupare Team" "mofupare.github.io" "mofu@example.org" \
  "OK push button"
step "Return on OK" Return "がようし canvas"
if [[ -n $(windows_titled about) ]]; then
  echo "Return on OK: the About box is still open" | tee -a "$logs/spoken.txt"
  failures+=("Return on OK")
fi

[[ -n $record ]] && exit 0
((${#failures[@]} == 0)) || fail "Orca did not say what it should at: ${failures[*]} (all it said is above, and in spoken.txt of the logs folder)"
echo "PASS: Orca says the paper on the window and after menus, the menu's name on F10, the whole About box, and Return on OK closes it"
