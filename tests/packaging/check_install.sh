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

# Both AppStream validators at their strictest. The messages they may give
# are the ones docs/testing.md lists with their reasons; any other fails.
metainfo=$prefix/share/metainfo/$id.metainfo.xml
echo "== appstreamcli validate --pedantic --no-net"
appstreamcli validate --pedantic --no-net "$metainfo" | tee "$scratch/appstreamcli.txt" ||
  fail "appstreamcli validate"
unexplained=$(grep -E '^[EWIP]: ' "$scratch/appstreamcli.txt" |
  grep -vE "^P: $id:[0-9]+: cid-contains-uppercase-letter $id\$" |
  grep -vE "^I: $id:[0-9]+: unknown-tag developer\$") || true
[[ -z $unexplained ]] || fail "appstreamcli: $unexplained"

# appstream-util must pass the file without the tags it predates, and fail
# on the whole file with "unknown tag" alone.
echo "== appstream-util validate-strict"
older=$scratch/older/$id.metainfo.xml
mkdir -p "$scratch/older"
perl -0pe 's{\s*<(developer|branding|supports)[ >].*?</\1>}{}gs' "$metainfo" >"$older"
! grep -qE '<(developer|branding|supports)[ >]' "$older" || fail "the newer tags were not taken out"
appstream-util validate-strict --nonet "$older" || fail "appstream-util validate-strict"
appstream-util validate-strict --nonet "$metainfo" >"$scratch/appstream-util.txt" 2>&1 || true
cat "$scratch/appstream-util.txt"
unexplained=$(grep '^•' "$scratch/appstream-util.txt" | grep -vE '^• tag-invalid +: XML data contains unknown tag$') || true
[[ -z $unexplained ]] || fail "appstream-util: $unexplained"
# The tree as a software centre reads it: metainfo, desktop entry and icon
# found and matching one another.
echo "== appstreamcli validate-tree --no-net"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"

echo "== man page"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/$program.1.gz" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "man reports: $warnings"
zcat "$prefix/share/man/man1/$program.1.gz" | grep '^\.SH OPTIONS' >/dev/null || fail "the man page says nothing about options"
# With no locale troff writes ASCII, which has no kana: the menus' words
# read there in their romanised form, with nothing lost or warned about.
ascii=$(env -u LANG -u LANGUAGE LC_ALL=C MANWIDTH=200 man --warnings -l "$prefix/share/man/man1/$program.1.gz" 2>&1)
grep -F 'Choose "owaru" in the first menu, "menyu", or close the window.' <<<"$ascii" >/dev/null ||
  fail "with no locale the man page does not name the menu words: $(grep -F Choose <<<"$ascii")"
if grep -F -e "can't find" -e '""' <<<"$ascii" >/dev/null; then
  fail "with no locale the man page loses characters: $(grep -F -e "can't find" -e '""' <<<"$ascii")"
fi
# The status the program ends with where there is no desktop is one the
# man page explains.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM "$prefix/bin/$program" 2>/dev/null || status=$?
[[ $status != 0 ]] || fail "the program ended with status 0 with no desktop"
LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$prefix/share/man/man1/$program.1.gz" 2>/dev/null |
  sed -n '/^EXIT STATUS/,/^[A-Z]/p' | grep -E "^ +$status\b" >/dev/null ||
  fail "the man page's EXIT STATUS does not give status $status, the one without a desktop"

# Every icon has its size, and the large ones are exactly the 32 x 32 art
# (or the 24 x 24 art for 48) with every pixel repeated: no smoothing.
icon() { echo "$prefix/share/icons/hicolor/$1x$1/apps/$id.png"; }
for size in 16 22 24 32 48 64 128 256; do
  [[ $(identify -format '%wx%h' "$(icon "$size")") == "${size}x${size}" ]] || fail "icon $size has the wrong size"
  # Its corners are clear, whatever the size, so it sits on any background.
  last=$((size - 1))
  corners=$(convert "$(icon "$size")" -format "%[fx:p{0,0}.a] %[fx:p{$last,0}.a] %[fx:p{0,$last}.a] %[fx:p{$last,$last}.a]" info:)
  [[ $corners == "0 0 0 0" ]] || fail "icon $size has opaque corners (alpha $corners)"
done
for pair in 64:32 128:32 256:32 48:24; do
  size=${pair%:*} art=${pair#*:}
  convert "$(icon "$art")" -scale $((size / art * 100))% "$scratch/scaled.png"
  differing=$(compare -metric AE "$scratch/scaled.png" "$(icon "$size")" null: 2>&1) || true
  [[ $differing == 0 ]] || fail "icon $size is not the $art px art scaled by whole pixels ($differing pixels differ)"
done
echo "PASS: install tree, validators, man page, icons"
