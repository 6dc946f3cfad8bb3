#!/usr/bin/env bash
# What a person sees of a drawing: the program, started by the command given,
# on a private X server under openbox, stamps a dot in white, red and blue
# on its black surface, and `import` reads the screen back from outside the
# program. A program that hands the server pixels in the wrong byte order
# passes its own tests, which read the pixels back through Qt in the same
# process; only a reader outside it sees the swapped colours. Prints what it
# read and fails unless every colour is the one drawn.
#   usage: colours.sh <folder for screenshots> <command>...
set -euo pipefail

source "$(dirname "$0")/../../tests/e2e/lib.sh"
shots=$1
shift
on_private_server "$0" "$shots" "$@"
mkdir -p "$shots"

# Name, the colour drawn (#RRGGBB), the items down the colour menu that
# choose it (empty: the colour the program starts with), the dot's place on
# the surface.
readonly DOTS=(
  "white #FAFAFA - 100 100"
  "red #FA0000 1 200 100"
  "blue #0000FA 2 300 100"
)
readonly BACKGROUND="background #000000 - 200 250"
# An emulated program can be slow to start and to paint.
readonly PATIENCE=60

"$@" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
main=$(window_titled 'もふぱれ' "$PATIENCE") || fail "the main window never appeared"
activate "$main"

# The surface: the rows at the bottom of the client area that are all the
# colour of its last one, whatever colour that is (a program that shows
# colours wrong shows its black wrong too). Sets cx cy, its top-left on the
# screen.
client_geometry "$main"
import -window root "$shots/screen.png"
cx=$X
cy=$((Y + $(convert "$shots/screen.png" -crop "1x$HEIGHT+$((X + 1))+$Y" +repage -depth 8 txt:- |
  grep -o '#[0-9A-F]\{6\}' | tac | awk -v h="$HEIGHT" 'NR == 1 { c = $0 } $0 != c { exit } { n++ } END { print h - n }')))
# The pen ふとい (ペン, its first submenu, third item): dots a person can see.
choose 2 0 2
activate "$main"

screen_pixel() {  # x y (on the surface)
  import -window root "$shots/screen.png"
  convert "$shots/screen.png" -crop "1x1+$((cx + $1))+$((cy + $2))" -depth 8 txt:- |
    grep -o '#[0-9A-F]\{6\}' | head -n1
}

# Each dot is read once it differs from the background beside it, or after
# PATIENCE seconds: a colour shown as the background's would never differ.
declare -A seen
read -r _ _ _ bx by <<<"$BACKGROUND"
for dot in "${DOTS[@]}"; do
  read -r name _ items x y <<<"$dot"
  if [[ $items != - ]]; then
    choose 1 "$items"
    activate "$main"
  fi
  click "$x" "$y"
  deadline=$((SECONDS + PATIENCE))
  while seen[$name]=$(screen_pixel "$x" "$y"); [[ ${seen[$name]} == "$(screen_pixel "$bx" "$by")" ]]; do
    ((SECONDS < deadline)) || break
    sleep 0.5
  done
done
import -window root "$shots/colours.png"
seen[background]=$(screen_pixel "$bx" "$by")

wrong=0
for dot in "${DOTS[@]}" "$BACKGROUND"; do
  read -r name drawn _ <<<"$dot"
  echo "$name: drawn $drawn, seen ${seen[$name]}"
  [[ ${seen[$name]} == "$drawn" ]] || wrong=1
done
((wrong == 0)) || fail "the screen shows other colours than the program drew ($shots/colours.png)"
echo "the screen shows the colours drawn"
