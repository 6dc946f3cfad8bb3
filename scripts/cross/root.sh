# A throwaway Debian 12 root for the cross builds. Sourced, it gives
# ensure_root and in_root; run, it is in_root:
#   scripts/cross/root.sh FOLDER COMMAND...
# The root is made once by mmdebstrap from the Debian mirror and kept under
# $MOFU_ROOTS, outside the checkout, as pbuilder keeps its base root, so that
# every clone on the machine shares it; later runs reuse it, install there what its package list
# gained, and make it afresh when its architectures or suites change. Nothing is ever installed into this system for it: a
# foreign architecture's -dev packages must have exactly the versions of the
# native ones they sit beside (Multi-Arch: same), which this system's own,
# older or newer, need not have.

MOFU_ROOTS=${MOFU_ROOTS:-/var/cache/mofupare}
MOFU_DEBIAN_MIRROR=${MOFU_DEBIAN_MIRROR:-http://deb.debian.org/debian}
MOFU_DEBIAN_SECURITY=${MOFU_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}

# ensure_root FOLDER ARCHITECTURES SUITES PACKAGE...
#   ARCHITECTURES: comma-separated, the native one first (amd64,arm64);
#   SUITES: "bookworm bookworm-updates" and, where the mirror carries the
#   architectures, "bookworm-security".
# Returns 1 (having said why) when the packages cannot be installed.
ensure_root() {
  local root=$1 architectures=$2 suites=$3
  shift 3
  local made="$architectures | $suites" suite sources=()
  if [[ -f $root/.mofu-root && $(head -n1 "$root/.mofu-root") == "$made" ]]; then
    [[ $(tail -n1 "$root/.mofu-root") == "$*" ]] && return 0
    # The same architectures and suites: what the list gained is installed.
    in_root "$root" env DEBIAN_FRONTEND=noninteractive /bin/sh -c \
      'apt-get update -q && apt-get install -y -q --no-install-recommends "$@"' sh "$@" >>"$root.log" 2>&1 ||
      { tail -n 20 "$root.log" >&2; return 1; }
    printf '%s\n%s\n' "$made" "$*" >"$root/.mofu-root"
    return 0
  fi
  for suite in $suites; do
    if [[ $suite == *-security ]]; then
      sources+=("deb $MOFU_DEBIAN_SECURITY $suite main")
    else
      sources+=("deb $MOFU_DEBIAN_MIRROR $suite main")
    fi
  done
  rm -rf --one-file-system "$root" "$root.new"
  mkdir -p "$(dirname "$root")"
  # Made beside and moved into place when complete, so that a run stopped
  # half-way never leaves a root that looks ready.
  if ! mmdebstrap --mode=root --variant=apt --architectures="$architectures" \
      --include="$(IFS=,; echo "$*")" bookworm "$root.new" "${sources[@]}" >"$root.log" 2>&1; then
    tail -n 20 "$root.log" >&2
    rm -rf --one-file-system "$root.new"
    return 1
  fi
  printf '%s\n%s\n' "$made" "$*" >"$root.new/.mofu-root"
  mv "$root.new" "$root"
}

# in_root FOLDER COMMAND...: runs the command in the root, as root, with the
# repository at /src, this system's X sockets (so a program in the root can
# show its windows on a server started here) and a clean environment:
# DISPLAY and the variables named in MOFU_ROOT_ENV are passed on. The
# mounts live in a mount namespace of their own and end with the command.
in_root() {
  local root=$1 name environment=()
  shift
  for name in DISPLAY ${MOFU_ROOT_ENV:-}; do
    [[ -n ${!name:-} ]] && environment+=("$name=${!name}")
  done
  ${in_root_exec:-} unshare --mount --pid --fork --kill-child --mount-proc="$root/proc" -- /bin/bash -c '
    set -e
    root=$1 src=$2
    shift 2
    mount --rbind /dev "$root/dev"
    mkdir -p "$root/src" "$root/tmp/.X11-unix"
    mount --bind "$src" "$root/src"
    [[ -d /tmp/.X11-unix ]] && mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root XAUTHORITY=/dev/null "$@"
  ' in_root "$root" "$PWD" "${environment[@]}" "$@"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  set -euo pipefail
  # Whoever ends this script then ends the command in the root with it.
  in_root_exec=exec
  in_root "$@"
fi
