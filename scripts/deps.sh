# Shared by the scripts in this folder (sourced, not run).

# The source package's build dependencies, one name a line, as
# debian/control's Build-Depends states them (the one list of them):
# versions, architecture restrictions and alternatives left out.
build_depends() {
  awk '/^[^ \t]/ { on = /^Build-Depends:/ } on' "$(dirname "${BASH_SOURCE[0]}")/../debian/control" |
    sed 's/^Build-Depends://' | tr ',' '\n' | sed 's/([^)]*)//g; s/\[[^]]*\]//g; s/|.*//; s/[[:space:]]//g' |
    grep -v '^$'
}

# What the build needs from debian/control, less the Debian packaging's
# own debhelper level (a virtual package; PACKAGING_TEST_PACKAGES has
# debhelper), and the compiler, which Debian's builds take for granted. The
# program carries its caption font; qt6-wayland lets it run natively on a
# Wayland desktop.
mapfile -t BUILD_PACKAGES < <(build_depends | grep -vx 'debhelper-compat')
BUILD_PACKAGES=(g++ make "${BUILD_PACKAGES[@]}" qt6-qpa-plugins qt6-wayland)
# The accessibility tests: a private session bus (dbus-run-session), the
# AT-SPI bus and registry, an AT-SPI client in Python, and the screen
# reader Orca with speech-dispatcher (its dummy voice); pgrep (procps) finds
# a running Orca.
TEST_PACKAGES=(xvfb xauth xdotool x11-utils imagemagick dbus-daemon at-spi2-core python3-pyatspi orca speech-dispatcher procps)
# The installed files, the Debian package built from debian/ (debhelper,
# and build-essential, which dpkg-buildpackage expects) and their validators;
# mmdebstrap makes the throwaway root the package's own tests run in.
PACKAGING_TEST_PACKAGES=(desktop-file-utils appstream appstream-util lintian dpkg-dev build-essential debhelper man-db
                         mmdebstrap)
# Window managers and display servers the end-to-end tests run under, and
# the X settings they change (xrdb, xsetroot). sway (wlroots, headless) with
# grim for its screenshots and python3 to read its window tree, and GNOME's
# mutter, nested in the private X server: the Wayland desktops whose
# window management differs most from weston's (mutter asks its clients to
# draw their frames and grants activation on its own terms).
# The fonts are the set-ups the caption tests build with fontconfig: Latin
# only (DejaVu), and a Japanese Gothic family (IPA).
DESKTOP_TEST_PACKAGES=(openbox wmctrl x11-xserver-utils weston sway grim python3 mutter fonts-dejavu-core
                       fonts-ipafont-gothic)
# The sanitizer and fuzzer builds; llvm-14 has the llvm-symbolizer of
# clang's version, which turns a report's addresses into functions and lines.
SANITIZER_TEST_PACKAGES=(clang libclang-rt-14-dev llvm-14)
# The benchmarks: Google Benchmark; XTest for the input driver and DAMAGE
# for the latency tool; private X servers, xdotool and screenshots for the
# whole-process figures; weston for the Wayland figures; picom and perf (its
# syscall counts) for motion to screen through a compositor. The full run
# also compares the program with a peer, Tux Paint, and counts its system
# calls (strace); start-up alone needs neither.
BENCH_PACKAGES=(libbenchmark-dev python3 libx11-dev libxtst-dev libxdamage-dev xvfb xdotool x11-utils imagemagick
                weston picom linux-perf)
PEER_BENCH_PACKAGES=(tuxpaint strace)

# Installs the Debian packages named that are not installed yet. As root it
# runs apt-get (update first, and only when something is missing); otherwise
# it prints the line to run and stops.
ensure_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  ((${#missing[@]} == 0)) && return 0

  if [[ $(id -u) == 0 ]]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
  else
    # su asks for root's password and is on every Debian system; sudo is
    # not on a minimal one, so it is only offered second.
    local install="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
    echo "Some packages are missing. Install them as root, then try again:" >&2
    echo "  su -c '$install'" >&2
    echo "or, where sudo is set up:" >&2
    echo "  sudo sh -c '$install'" >&2
    exit 1
  fi
}

# The Release build in build/, configured once; later builds only redo what
# changed.
configure_build() {
  if [[ ! -f build/CMakeCache.txt ]]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
  fi
}

build_jobs() {
  nproc 2>/dev/null || echo 2
}

# The other architectures (scripts/cross.sh) are built in a throwaway Debian
# 12 root that mmdebstrap makes, so that no foreign package ever touches
# this system's own. In that root: the build machine's compiler and Qt
# (moc, rcc and the icon tool run there), the Debian package tools, ccache,
# qemu-user for the tests, xdotool and the fonts the surface and app suites
# expect (DESKTOP_TEST_PACKAGES); and for each target architecture, its
# cross compiler and the package's build dependencies (debian/control): its
# libraries (the -dev packages) the target's, its tools (cmake, pkgconf)
# the build machine's.
CROSS_HOST_PACKAGES=(mmdebstrap)
CROSS_ROOT_PACKAGES=(build-essential dpkg-dev debhelper cmake make pkgconf qt6-base-dev ccache qemu-user-static
                     xdotool fonts-dejavu-core fonts-ipafont-gothic)
# The big-endian check (scripts/cross-s390x.sh) builds only the program and
# the replay driver, and runs no test suite in its root: no Debian package
# tools, no xdotool, one font.
CROSS_PROGRAM_ROOT_PACKAGES=(build-essential dpkg-dev cmake make pkgconf qt6-base-dev ccache qemu-user-static
                             fonts-dejavu-core)
cross_target_packages() {  # ARCH
  local arch=$1 package
  echo "crossbuild-essential-$arch"
  for package in $(build_depends); do
    [[ $package == *-dev ]] && echo "$package:$arch"
  done
  return 0
}

# timed LABEL COMMAND...: runs the command and notes its wall-clock time;
# print_timings PREFIX prints every time noted, one a line.
timings=()
timed() {
  local label=$1 start=$SECONDS
  shift
  "$@"
  timings+=("$(printf '%-18s %4d s' "$label" $((SECONDS - start)))")
}
print_timings() {
  local timing
  for timing in "${timings[@]}"; do
    printf '%s: %s\n' "$1" "$timing"
  done
}
