#!/usr/bin/env bash
# Every device pixel of the client area is painted at every scale factor,
# the fractional ones included. At 175 % a window maximised on a 1280-pixel
# screen is 1280 device pixels wide but 731.43 logical ones: Qt rounds the
# children's windows to 1279, and a column no child covers shows what lies
# beneath. The root is magenta so that such a column shows; a stroke dragged
# along the right and bottom edges must reach the last column and row.
#   usage: e2e_scales.sh <program> [<folder for screenshots>]
set -euo pipefail

source "$(dirname "$0")/lib.sh"
export MOFU_E2E_SCREEN=1280x800
start_e2e "$0" "$@"
xsetroot -solid '#FF00FF'

for scale in 1 1.25 1.5 1.75 2; do
  dpi=$(awk -v s="$scale" 'BEGIN { print 96 * s }')
  echo "Xft.dpi: $dpi" | xrdb -merge
  launch_program
  activate "$main"
  wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz
  sleep 1
  client_geometry "$main"
  import -window root "$shots/empty-$scale.png"
  uncovered=$(count_colour "$shots/empty-$scale.png" '#FF00FF' "$WIDTH" "$HEIGHT" "$X" "$Y")
  [[ $uncovered == 0 ]] || fail "at $scale, $uncovered pixels of the client area show the root beneath"

  # Strokes along the last column and the last row of the client area, in
  # screen coordinates, a stamp at every pixel with the thick white pen.
  choose 2 0 2  # ペン, ふつう, ふとい
  right=$((X + WIDTH - 1)) bottom=$((Y + HEIGHT - 1))
  cx=0 cy=0
  column_points=() row_points=()
  for i in $(seq 0 59); do
    column_points+=("$right" $((Y + HEIGHT / 2 + i)))
    row_points+=($((X + WIDTH / 2 + i)) "$bottom")
  done
  drag "${column_points[@]}"
  drag "${row_points[@]}"
  import -window root "$shots/drawn-$scale.png"
  column=$(count_colour "$shots/drawn-$scale.png" '#FAFAFA' 1 60 "$right" $((Y + HEIGHT / 2)))
  row=$(count_colour "$shots/drawn-$scale.png" '#FAFAFA' 60 1 $((X + WIDTH / 2)) "$bottom")
  ((column >= 50)) || fail "at $scale the stroke along the right edge shows $column of 60 pixels in the last column"
  ((row >= 50)) || fail "at $scale the stroke along the bottom edge shows $row of 60 pixels in the last row"
  echo "scale $scale: client ${WIDTH}x$HEIGHT all painted; last column $column/60, last row $row/60 drawn"

  stop_program
done
echo "PASS: every device pixel of the client area painted at 1, 1.25, 1.5, 1.75 and 2"
