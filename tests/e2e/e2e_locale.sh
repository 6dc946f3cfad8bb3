#!/usr/bin/env bash
# The window's title as every kind of X client reads it, whatever locale the
# program runs in: WM_NAME (read by xdotool and older window managers)
# decodes to "もふぱれ" in a UTF-8 client, under no locale at all, LANG=C,
# POSIX, a locale that is not installed, and a UTF-8 locale.
#   usage: e2e_locale.sh <program> [<folder for screenshots>]
set -euo pipefail

source "$(dirname "$0")/lib.sh"
start_e2e "$0" "$@"

pid=""
trap stop_program EXIT

# label: the environment the program gets (names to unset start with -u).
cases=(
  "no locale|-u LANG -u LC_ALL -u LC_CTYPE -u LANGUAGE"
  "LANG=C|-u LC_ALL -u LC_CTYPE LANG=C"
  "LC_ALL=POSIX|LC_ALL=POSIX"
  "a locale that is not installed|-u LC_ALL -u LC_CTYPE LANG=xx_YY.UTF-8"
  "C.UTF-8|-u LC_ALL -u LC_CTYPE LANG=C.UTF-8"
)
for case in "${cases[@]}"; do
  label=${case%%|*}
  read -ra environment <<<"${case#*|}"
  env "${environment[@]}" "$program" 2>/dev/null &
  pid=$!
  main=$(main_window)
  # xprop decodes WM_NAME by its type (STRING is Latin-1, COMPOUND_TEXT and
  # UTF8_STRING carry their own encoding) into its own UTF-8 locale.
  wm_name=$(LC_ALL=C.UTF-8 xprop -id "$main" WM_NAME)
  [[ $wm_name =~ ^WM_NAME\([A-Z0-9_]+\)\ =\ \"もふぱれ\"$ ]] || fail "$label: $wm_name"
  # And as xdotool searches it.
  LC_ALL=C.UTF-8 xdotool search --name '^もふぱれ$' | grep -qx "$main" ||
    fail "$label: xdotool search --name does not find the window"
  echo "ok: $label: $wm_name"
  stop_program
done
echo "PASS: WM_NAME reads もふぱれ in every locale"
