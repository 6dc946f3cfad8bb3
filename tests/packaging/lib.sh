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
