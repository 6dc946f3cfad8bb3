#!/usr/bin/env bash
# `cmake --install` of the existing build into a scratch prefix: exactly the
# expected files, a desktop entry, metainfo and man page that their
# validators accept, and icons that are the pixel art scaled by whole pixels.
#   usage: check_install.sh <build folder> <scratch folder> <app id> <program>
set -euo pipefail
build=$1 scratch=$2 id=$3 program=$4
source "$(dirname "$0")/lib.sh"

rm -rf "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
prefix=$scratch/prefix

same_files "install prefix" "$(expected_files "$id" "$program")" \
  "$(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort)"
[[ -x $prefix/bin/$program ]] || fail "the program is not executable"

# Errors fail; warnings would fail too, hints and pedantic notes do not.
entry=$prefix/share/applications/$id.desktop
echo "== desktop-file-validate $entry"
desktop-file-validate "$entry" | tee "$scratch/desktop-file-validate.txt"
if grep -E ': (error|warning):' "$scratch/desktop-file-validate.txt"; then fail "desktop-file-validate"; fi
grep -qx "Icon=$id" "$entry" || fail "the desktop entry does not name the icon by the app id"
grep -qx "Exec=$program" "$entry" || fail "the desktop entry does not start the installed program"

echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
# The tree as a software centre reads it: metainfo, desktop entry and icon
# found and matching one another.
echo "== appstreamcli validate-tree --no-net"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"

echo "== man page"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/$program.1.gz" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "man reports: $warnings"
zcat "$prefix/share/man/man1/$program.1.gz" | grep '^\.SH OPTIONS' >/dev/null || fail "the man page says nothing about options"

# Every icon has its size, and the large ones are exactly the 32 x 32 art
# (or the 24 x 24 art for 48) with every pixel repeated: no smoothing.
icon() { echo "$prefix/share/icons/hicolor/$1x$1/apps/$id.png"; }
for size in 16 22 24 32 48 64 128 256; do
  [[ $(identify -format '%wx%h' "$(icon "$size")") == "${size}x${size}" ]] || fail "icon $size has the wrong size"
done
for pair in 64:32 128:32 256:32 48:24; do
  size=${pair%:*} art=${pair#*:}
  convert "$(icon "$art")" -scale $((size / art * 100))% "$scratch/scaled.png"
  differing=$(compare -metric AE "$scratch/scaled.png" "$(icon "$size")" null: 2>&1) || true
  [[ $differing == 0 ]] || fail "icon $size is not the $art px art scaled by whole pixels ($differing pixels differ)"
done
echo "PASS: install tree, validators, man page, icons"
