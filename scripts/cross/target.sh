#!/usr/bin/env bash
# One architecture's build, run inside the cross build root at /src
# (scripts/cross.sh starts it there through scripts/cross/root.sh):
#   target.sh package ARCH FOLDER  dpkg-buildpackage -a ARCH -b of the clean
#                                  copy FOLDER/mofupare; the package and its
#                                  build log land in FOLDER
#   target.sh tests ARCH           the engine, surface and app suites, built
#                                  in build-ARCH/ and run there (the surface
#                                  and app ones on $DISPLAY)
#   target.sh replay ARCH          the replay's picture hashes
#   target.sh program ARCH         the program and the replay driver alone
#                                  (build-ARCH/app/mofupare and
#                                  build-ARCH/tools/mofu_measure), no tests
# Foreign programs run under qemu-user, called by CMake
# (CMAKE_CROSSCOMPILING_EMULATOR) or here; the kernel here has no binfmt_misc
# to do it by itself. i386 runs natively where the kernel can.
set -euo pipefail
cd /src
action=$1 arch=$2

declare -A emulators=([arm64]=qemu-aarch64-static [armhf]=qemu-arm-static [s390x]=qemu-s390x-static
                      [i386]=qemu-i386-static)
[[ -v "emulators[$arch]" ]] || { echo "no emulator is known for $arch" >&2; exit 2; }
emulator=${emulators[$arch]}
# An amd64 kernel usually runs i386 programs itself, but not when it was
# built or started without 32-bit support (as on some CI machines): i386's
# own dynamic loader tells which.
if [[ $arch == i386 ]] && /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  emulator=""
fi

# (It warns that CC is the build machine's compiler, as it is here.)
eval "$(dpkg-architecture -a "$arch" -s 2>/dev/null)"
# The compiler cache lives in the root, which outlasts the checkout.
export CCACHE_DIR=/var/cache/ccache CCACHE_BASEDIR=/src CCACHE_NOHASHDIR=true
export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
jobs=$(nproc 2>/dev/null || echo 2)
build=build-$arch

# Under qemu-user a program cannot start another (QProcess's way of starting
# one is not emulated): the test functions that need a second program skip
# there, saying why (tests/support/ChildProcesses.h); every other test
# function runs everywhere.
if [[ -n $emulator ]]; then
  export MOFU_NO_CHILD_PROCESSES=1
fi

# Configured on every run (quick once done): the emulator can change.
configure() {
  MOFU_CROSS_EMULATOR=$emulator cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=/src/scripts/cross/toolchain.cmake -DMOFUPARE_TOOLS=ON >/dev/null
}

case $action in
  package)
    folder=$3
    # Its own ccache base: the copy's paths are the same on every run.
    export CCACHE_BASEDIR=/src/$folder
    cd "$folder/mofupare"
    # nocheck: debian/rules builds no tests, and dh would warn at length
    # that a cross build cannot run them.
    if ! DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -a "$arch" -b -us -uc >../build.log 2>&1; then
      tail -n 40 ../build.log >&2
      exit 1
    fi
    ;;
  tests)
    configure
    for suite in engine services app; do
      make -C "$build/tests/$suite" -j "$jobs" >/dev/null
    done
    ctest --test-dir "$build/tests/engine" --output-on-failure
    # The Wayland run needs weston, and the wide desktop's and the X11
    # compositor's runs an X server of their own, which the root does not
    # have.
    ctest --test-dir "$build/tests/services" --output-on-failure -E "wayland|_widedesktop\$|x11compositor"
    ctest --test-dir "$build/tests/app" --output-on-failure
    ;;
  replay)
    configure
    make -C "$build/tools" -j "$jobs" >/dev/null
    QT_QPA_PLATFORM=offscreen $emulator "$build/tools/mofu_measure" replay
    ;;
  program)
    configure
    make -C "$build" -j "$jobs" mofupare mofu_measure >/dev/null
    ;;
  *)
    echo "usage: $0 package ARCH FOLDER | tests ARCH | replay ARCH | program ARCH" >&2
    exit 2
    ;;
esac
