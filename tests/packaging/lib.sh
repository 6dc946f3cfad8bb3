# Shared by the packaging checks in this folder (sourced, not run).

fail() { echo "FAIL: $*" >&2; exit 1; }

# Every file the install puts in place, relative to the prefix, sorted.
#   usage: expected_files <app id> <program>
expected_files() {
  local id=$1 program=$2 size
  {
    echo "bin/$program"
    echo "share/applications/$id.desktop"
    echo "share/metainfo/$id.metainfo.xml"
    for size in 16 22 24 32 48 64 128 256; do
      echo "share/icons/hicolor/${size}x${size}/apps/$id.png"
    done
    echo "share/man/man1/$program.1.gz"
    echo "share/doc/$program/copyright"
    echo "share/doc/$program/changelog.gz"
  } | LC_ALL=C sort
}

# Fails unless the two listings are the same, showing the difference.
same_files() {  # what want got
  diff -u <(echo "$2") <(echo "$3") >&2 || fail "the $1 does not hold exactly the expected files"
}

# A clean copy of the source tree: the files git knows or would take, or,
# outside a git checkout, everything but build folders.
#   usage: copy_source <source folder> <copy>
copy_source() {
  mkdir -p "$2"
  if [[ $(git -C "$1" rev-parse --show-toplevel 2>/dev/null) == "$(cd "$1" && pwd -P)" ]]; then
    git -C "$1" ls-files -z --cached --others --exclude-standard |
      tar -C "$1" --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -C "$2" -xf -
  else
    tar -C "$1" --exclude='./build*' --exclude='./obj-*' --exclude='./.git' -cf - . | tar -C "$2" -xf -
  fi
}

# Builds the Debian package as a distribution does (dpkg-buildpackage -b)
# from a clean copy of the source tree in <folder>/<program>; the packages
# and the .changes file land in <folder>.
#   usage: build_package <source folder> <folder> <program>
build_package() {
  rm -rf "$2"
  copy_source "$1" "$2/$3"
  (cd "$2/$3" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -b -us -uc) >"$2/build.log" 2>&1 ||
    { tail -n 40 "$2/build.log" >&2; fail "dpkg-buildpackage (whole log: $2/build.log)"; }
}
