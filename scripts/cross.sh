#!/usr/bin/env bash
# もふぱれ on other architectures, built with Debian 12's cross toolchains
# and multiarch Qt in a throwaway root ($MOFU_ROOTS/cross-root, made once,
# then reused; scripts/cross/root.sh):
#   arm64  the Debian package (dpkg-buildpackage -a arm64); the engine,
#          surface and app suites and the replay, run under qemu-user;
#   i386   the same, run natively (32-bit sizes on a 64-bit kernel);
#   armhf  the Debian package.
# The replay's picture hashes must equal the build machine's own, and
# lintian must have nothing to say of any package (what it says is kept in
# build-cross/ARCH/lintian.txt). At the end it prints how long each part took.
# scripts/test.sh runs it; scripts/cross-s390x.sh is the big-endian check.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/cross/root.sh
source tests/packaging/lib.sh  # copy_source

# Architecture, then what is done for it.
readonly TARGETS=("arm64 package tests replay" "i386 package tests replay" "armhf package")
readonly ROOT=$MOFU_ROOTS/cross-root

if [[ $(id -u) != 0 ]]; then
  # mmdebstrap and chroot need root; the rest of scripts/test.sh does not.
  echo "cross: skipped, its build root needs root (mmdebstrap, chroot)"
  exit 0
fi
ensure_packages "${CROSS_HOST_PACKAGES[@]}"
# The surface and app suites show windows: on a private X server when there
# is no display, which the programs in the root reach through its socket.
if [[ -z ${DISPLAY:-} ]]; then
  exec tests/e2e/private_server.sh 1024x768x24 "$0" "$@"
fi

trap 'print_timings "cross time"' EXIT

architectures=amd64 packages=("${CROSS_ROOT_PACKAGES[@]}")
for target in "${TARGETS[@]}"; do
  read -r arch _ <<<"$target"
  architectures+=",$arch"
  mapfile -t -O "${#packages[@]}" packages < <(cross_target_packages "$arch")
done
timed "root" ensure_root "$ROOT" "$architectures" "bookworm bookworm-updates bookworm-security" "${packages[@]}"

# The build machine's replay, to compare with.
cmake -S . -B build -DMOFUPARE_TOOLS=ON >/dev/null
cmake --build build -j "$(build_jobs)" --target mofu_measure >/dev/null
native_replay=$(QT_QPA_PLATFORM=offscreen build/tools/mofu_measure replay)

package() {  # ARCH
  local folder=build-cross/$1
  rm -rf "$folder"
  copy_source . "$folder/mofupare"
  in_root "$ROOT" /src/scripts/cross/target.sh package "$1" "$folder"
  # As for the native package (tests/packaging/check_deb.sh): not a word.
  lintian --pedantic -I -E "$folder"/*.changes 2>&1 | grep -v 'running with root privileges' \
    >"$folder/lintian.txt" || true
  if [[ -s $folder/lintian.txt ]]; then
    cat "$folder/lintian.txt"
    echo "FAIL: lintian reports the tags above on the $1 package" >&2
    return 1
  fi
  echo "lintian on the $1 package: nothing"
}

tests() {  # ARCH
  in_root "$ROOT" /src/scripts/cross/target.sh tests "$1"
}

replay() {  # ARCH
  local hashes
  hashes=$(in_root "$ROOT" /src/scripts/cross/target.sh replay "$1")
  echo "$1 replay: ${hashes//$'\n'/, }"
  if [[ $hashes != "$native_replay" ]]; then
    echo "FAIL: the $1 replay differs from this machine's: ${native_replay//$'\n'/, }" >&2
    return 1
  fi
}

for target in "${TARGETS[@]}"; do
  read -r arch steps <<<"$target"
  for step in $steps; do
    timed "$arch $step" "$step" "$arch"
  done
done
