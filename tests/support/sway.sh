# Sourced by the scripts that run the program under a private sway.

source "$(dirname "${BASH_SOURCE[0]}")/compositor.sh"

# private_sway WIDTH HEIGHT LOG
# Starts sway (wlroots) headless, with one output of WIDTH by HEIGHT, no
# input devices and no Xwayland, on a runtime folder of its own (so nothing
# of the caller's session is seen or touched), its output in LOG. sway
# refuses to run as root: as root it runs as the user nobody, and the
# folder is that user's. Sets sway_runtime, sway_display (the socket's
# name there), SWAYSOCK (its IPC socket) and sway_pid. On exit the client
# whose pid is in sway_client (if any) ends first, then sway, and the
# folder goes. Returns once both sockets are there, or prints why not and
# returns 1.
private_sway() {
  local width=$1 height=$2 log=$3 as=()
  sway_runtime=$(private_runtime)
  sway_pid="" sway_client=""
  trap stop_sway EXIT
  printf '%s\n' 'xwayland disable' "output HEADLESS-1 resolution ${width}x$height position 0 0" \
    'default_border normal' >"$sway_runtime/config"
  if [[ $(id -u) == 0 ]]; then
    chown nobody "$sway_runtime"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  # The pixman renderer: there is no GPU or DRM device here.
  "${as[@]}" env -i PATH="$PATH" XDG_RUNTIME_DIR="$sway_runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman sway --config "$sway_runtime/config" >"$log" 2>&1 &
  sway_pid=$!
  wait_for_compositor sway "$sway_pid" "$log" sockets sway_sockets_there || return 1
  export SWAYSOCK
}

# Whether sway has made both its sockets; sets sway_display and SWAYSOCK.
sway_sockets_there() {
  sway_display=$(cd "$sway_runtime" && ls wayland-[0-9]* 2>/dev/null | grep -v lock | head -n1)
  SWAYSOCK=$(ls "$sway_runtime"/sway-ipc.*.sock 2>/dev/null | head -n1)
  [[ -n $sway_display && -S $SWAYSOCK ]]
}

stop_sway() {
  stop_compositor "${sway_client:-}" "${sway_pid:-}" "$sway_runtime"
}
