#!/usr/bin/env bash
# The package builds reproducibly: built again from another clean copy of
# the source tree, in another folder, with the sources' file dates, the
# time zone, the umask and the locale all changed, it is the same, byte for
# byte, as the one packaging_deb built. (dh takes every date in the package
# from SOURCE_DATE_EPOCH, which dpkg sets from debian/changelog, and the
# compiler maps the build folder away.)
#   usage: check_reproducible.sh <source folder> <folder of the first build> <scratch folder> <program>
set -euo pipefail
source_dir=$1 first=$2 scratch=$3 program=$4
source "$(dirname "$0")/lib.sh"

firsts=("$first"/*.deb)
[[ -f ${firsts[0]} ]] || fail "packaging_deb left no package in $first"

rm -rf "$scratch"
copy_source "$source_dir" "$scratch/source"
# As a fresh checkout would be: every file dated now.
find "$scratch/source" -exec touch -h {} +
(umask 0002 && TZ=Asia/Tokyo LC_ALL=C.UTF-8 build_package "$scratch/source" "$scratch/again/elsewhere" "$program")

status=0
for deb in "${firsts[@]}"; do
  again=$scratch/again/elsewhere/$(basename "$deb")
  [[ -f $again ]] || fail "the second build made no $(basename "$deb")"
  if cmp -s "$deb" "$again"; then
    echo "same: $(basename "$deb") $(sha256sum <"$deb" | cut -c1-16)"
    continue
  fi
  status=1
  echo "DIFFERENT: $(basename "$deb")" >&2
  diff <(dpkg-deb --contents "$deb") <(dpkg-deb --contents "$again") >&2 || true
  rm -rf "$scratch/x1" "$scratch/x2"
  dpkg-deb -R "$deb" "$scratch/x1"
  dpkg-deb -R "$again" "$scratch/x2"
  diff -r "$scratch/x1" "$scratch/x2" >&2 || true
done
((status == 0)) || fail "two builds of the package differ"
echo "PASS: the package builds reproducibly"
