#!/usr/bin/env bash
# The real program on the X server in $DISPLAY (tools/measure.sh runs it
# under xvfb-run), dragged by xdotool in long strokes with several pens
# and magic modes; prints the program's resident set size (VmRSS) after a
# warm-up stroke and after each later block of strokes.
#   usage: tools/window_soak.sh PROGRAM
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/e2e/lib.sh
program=$1

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
main=$(main_window)
xdotool windowmove --sync "$main" 100 100 windowsize --sync "$main" 700 500 windowfocus --sync "$main"
settle

rss() { awk '/VmRSS/ { print $2 }' "/proc/$pid/status"; }

# One stroke of `count` motions along a Lissajous path inside the window.
stroke() {  # count phase
  local points
  mapfile -t points < <(awk -v count="$1" -v phase="$2" 'BEGIN {
    for (n = 0; n < count; n++)
      printf "mousemove\n%d\n%d\n", 450 + 330 * sin(n * 0.031 + phase), 360 + 220 * sin(n * 0.047 + phase) }')
  xdotool mousemove 450 350 mousedown 1 "${points[@]}" mouseup 1
}

# spray, bubbles, the biggest disc, zigzag; mirrored both ways; the rainbow
menus=("2 3" "2 5" "2 0 3" "2 4" "3 0 2" "2 3" "1 6")
motions=0
# Warm-up: every menu and submenu used once (their first showing allocates
# their windows), with a short stroke after each.
for menu in "${menus[@]}"; do
  # shellcheck disable=SC2086
  choose $menu
  stroke 200 0
  motions=$((motions + 200))
done
echo "rss after warm-up ($motions motions): $(rss) KiB"
for menu in "${menus[@]}"; do
  # shellcheck disable=SC2086
  choose $menu
  for phase in 1 2 3 4 5 6 7 8; do
    stroke 200 "$phase"
  done
  motions=$((motions + 1600))
  echo "rss after $motions motions: $(rss) KiB"
done
kill -0 "$pid" || fail "the program ended during the soak"
if [[ -n ${MOFU_SOAK_SHOT:-} ]]; then
  import -window root "$MOFU_SOAK_SHOT"
fi
