# Shared by the end-to-end scripts in this folder (sourced, not run): they
# drive the real program on a private X server with xdotool, as a user would.

# Runs the calling script again under an X server of its own, whatever
# $DISPLAY the caller has. There is no window manager there: windows sit
# where the program puts them and keyboard focus is given with windowfocus.
#   usage: on_private_server "$0" "$@"
on_private_server() {
  if [[ -z ${MOFU_E2E_SERVER:-} ]]; then
    export MOFU_E2E_SERVER=1
    exec xvfb-run -a -s '-screen 0 1024x768x24' "$@"
  fi
}

fail() { echo "FAIL: $*" >&2; exit 1; }
settle() { sleep 0.4; }

# Chooses a menu item with the keyboard: Alt, then `right` menus along from
# めにゅー, `down` items into it, and optionally `sub` items into that item's
# submenu, then Return. The main window must have the focus.
choose() {  # right down [sub]
  xdotool key alt; settle
  for _ in $(seq "$1"); do xdotool key Right; settle; done
  xdotool key Down; settle
  for _ in $(seq "$2"); do xdotool key Down; settle; done
  if [[ $# -ge 3 ]]; then
    xdotool key Right; settle
    for _ in $(seq "$3"); do xdotool key Down; settle; done
  fi
  xdotool key Return; settle
}
choose_end()   { choose 0 0; }
choose_red()   { choose 1 1; }
choose_about() { choose 4 0; }
