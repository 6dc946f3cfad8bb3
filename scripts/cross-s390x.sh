#!/usr/bin/env bash
# もふぱれ on a big-endian machine: built for s390x in a throwaway root
# ($MOFU_ROOTS/cross-root-s390x, made once, then reused; scripts/cross/root.sh)
# and run under qemu-s390x. Its replay's picture hashes must equal this
# machine's, and on a private X server (this machine's, little-endian) the
# colours it draws must read right from outside the program
# (scripts/cross/colours.sh; screenshots in build-cross/s390x-shots/).
# Only the program and the replay driver are built for s390x, and no test
# suite runs there: the other architectures (scripts/cross.sh) cover those.
# scripts/test.sh runs it after scripts/cross.sh.
# Exits 77, having said why in one line, when it cannot run here: not root,
# or the s390x packages cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/cross/root.sh

readonly ROOT=$MOFU_ROOTS/cross-root-s390x
skip() { echo "s390x: SKIPPED: $*"; exit 77; }

[[ $(id -u) == 0 ]] || skip "its build root needs root (mmdebstrap, chroot)"
ensure_packages "${CROSS_HOST_PACKAGES[@]}" xvfb xauth xdotool x11-utils imagemagick openbox

start=$SECONDS
# Only the release and its updates: the security suite does not carry
# s390x, and the native packages in the root must have the very versions
# of the s390x ones beside them.
ensure_root "$ROOT" amd64,s390x "bookworm bookworm-updates" \
  "${CROSS_PROGRAM_ROOT_PACKAGES[@]}" $(cross_target_packages s390x) 2>/dev/null ||
  skip "mmdebstrap could not install the s390x packages (what it said is in $ROOT.log)"
echo "s390x root: $((SECONDS - start)) s"

start=$SECONDS
in_root "$ROOT" /src/scripts/cross/target.sh program s390x
echo "s390x build: $((SECONDS - start)) s"

start=$SECONDS
cmake -S . -B build -DMOFUPARE_TOOLS=ON >/dev/null
cmake --build build -j "$(build_jobs)" --target mofu_measure >/dev/null
native=$(QT_QPA_PLATFORM=offscreen build/tools/mofu_measure replay)
# The driver is built already (above): this configures and runs it.
s390x=$(in_root "$ROOT" /src/scripts/cross/target.sh replay s390x)
echo "s390x replay: ${s390x//$'\n'/, }"
echo "s390x replay: $((SECONDS - start)) s"
[[ $s390x == "$native" ]] || { echo "FAIL: this machine's replay: ${native//$'\n'/, }" >&2; exit 1; }

# Qt's MIT-SHM path fails under qemu-s390x; plain requests do not.
start=$SECONDS
scripts/cross/colours.sh build-cross/s390x-shots scripts/cross/root.sh "$ROOT" \
  env QT_XCB_NO_MITSHM=1 qemu-s390x-static /src/build-s390x/app/mofupare
echo "s390x colours: $((SECONDS - start)) s"
