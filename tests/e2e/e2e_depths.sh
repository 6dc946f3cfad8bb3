#!/usr/bin/env bash
# The same drag on a 24-bit and on a 16-bit X server. On the first the
# drawing surface writes its pixels to its window itself; the second's
# pixels are not the picture's own format, so Qt paints the surface there.
# Both must show exactly the same shape, and the menus must still work; and
# the program says which way it took, and why, when asked (mofupare.present).
#   usage: e2e_depths.sh <program> [<folder for screenshots>]
set -euo pipefail

source "$(dirname "$0")/lib.sh"
start_e2e "$0" "$@"
depth=${MOFU_E2E_DEPTH:-24}

export QT_LOGGING_RULES="mofupare.present.debug=true"
launch_program 2>"$shots/present-$depth.log"
activate "$main"
find_surface "$main"
choose 2 0 2  # ペン, ふつう, ふとい: round dots 13 pixels across
drag 20 20 35 24 50 30 65 40 80 52 95 66 110 80 125 95 140 110 160 118 180 122
choose_red
drag 60 150 90 150 120 150
sleep 0.5

# What is not black, as a black-and-white mask of the surface's top-left.
import -window root "$shots/screen-$depth.png"
convert "$shots/screen-$depth.png" -crop "300x200+$cx+$cy" +repage -fill white +opaque '#000000' \
  "$shots/mask-$depth.png"
lit=$(count_colour "$shots/mask-$depth.png" white)
((lit > 1500)) || fail "at $depth bits the drag shows only $lit pixels"

kill "$pid"
wait "$pid" 2>/dev/null || true
trap - EXIT

if [[ $depth == 24 ]]; then
  said="mofupare.present: X11: the surface shows its frames on its own window"
else
  said="mofupare.present: X11: Qt paints the surface: the window's depth is not 24 bits (depth $depth,"
fi
grep -qF "$said" "$shots/present-$depth.log" ||
  fail "at $depth bits the program does not say \"$said\": $(cat "$shots/present-$depth.log")"

if [[ $depth == 24 ]]; then
  env -u MOFU_E2E_SERVER MOFU_E2E_DEPTH=16 "$0" "$program" "$shots"
  differing=$(differing_pixels "$shots/mask-24.png" "$shots/mask-16.png")
  [[ $differing == 0 ]] || fail "the 16-bit server shows a different shape: $differing pixels differ"
  echo "PASS: the same $lit pixels drawn at 24 bits (own window painting) and at 16 bits (Qt painting)"
fi
