#!/usr/bin/env bash
# The Debian package as a distribution builds it: dpkg-buildpackage -b from
# a clean copy of the source tree, with Debian's flags. Its fields agree
# with the metainfo, it holds exactly the install's files and the Debian
# documents, lintian has nothing at all to say about it, and the program
# unpacked from it opens its window on a private X server. The packages are
# left in <scratch> for packaging_reproducible.
#   usage: check_deb.sh <source folder> <scratch folder> <app id> <program>
set -euo pipefail
source_dir=$1 scratch=$2 id=$3 program=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/../e2e/lib.sh"  # on_private_server, window_titled, and its fail()
on_private_server "$0" "$@"

echo "== dpkg-buildpackage -b -us -uc"
build_package "$source_dir" "$scratch" "$program"
grep -q -- '-D_FORTIFY_SOURCE=2' "$scratch/build.log" || fail "the build did not use Debian's hardening flags"
debs=("$scratch"/"${program}"_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "dpkg-buildpackage made no single .deb"
deb=${debs[0]}
changes=("$scratch"/"${program}"_*.changes)

echo "== dpkg-deb --info $(basename "$deb")"
dpkg-deb --info "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
# Named by hand (plugins Qt loads at run time), and found by dpkg-shlibdeps.
for needed in qt6-qpa-plugins qt6-wayland libqt6widgets6 libqt6gui6 libc6; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# Directories aside, exactly the files of the install, under /usr, the
# Debian changelog and lintian's overrides.
same_files "package" \
  "$({ expected_files "$id" "$program"; echo "share/doc/$program/changelog.Debian.gz"
       echo "share/lintian/overrides/$program"; } | LC_ALL=C sort | sed 's|^|./usr/|')" \
  "$(dpkg-deb --contents "$deb" | grep -v '^d' | awk '{print $NF}' | LC_ALL=C sort)"
dpkg-deb --contents "$deb" | awk '{print $2}' | sort -u | grep -qvx 'root/root' &&
  fail "files in the package are not owned by root"

# debian/ cannot be generated from desktop/Metadata.cmake, so it must say
# what the metainfo built from it says.
dpkg -x "$deb" "$scratch/root"
metainfo=$scratch/root/usr/share/metainfo/$id.metainfo.xml
meta() { perl -0ne "print \$1 if m{$1}s" "$metainfo"; }
control() { sed -n "s/^$1: //p" "$source_dir/debian/control" | head -n1; }
expect_same() {  # what got want
  [[ $2 == "$3" ]] || fail "$1 is '$2', the metainfo says '$3'"
}
version=$(dpkg-deb -f "$deb" Version)
expect_same "the package's upstream version" "${version%-*}" "$(meta '<release version="([^"]*)"')"
expect_same "the upstream changelog's version" "$(sed -n 's/^## \([^ ]*\).*/\1/p' "$source_dir/CHANGELOG.md" | head -n1)" \
  "$(meta '<release version="([^"]*)"')"
expect_same "Homepage" "$(dpkg-deb -f "$deb" Homepage)" "$(meta '<url type="homepage">([^<]*)<')"
expect_same "Vcs-Browser" "$(control Vcs-Browser)" "$(meta '<url type="vcs-browser">([^<]*)<')"
expect_same "the Maintainer's name" "$(dpkg-deb -f "$deb" Maintainer | sed 's/ <.*//')" "$(meta '<developer_name>([^<]*)<')"
expect_same "the Maintainer's address" "$(dpkg-deb -f "$deb" Maintainer | sed 's/.*<\(.*\)>/\1/')" \
  "$(meta '<update_contact>([^<]*)<')"
expect_same "the copyright's Upstream-Contact" "$(sed -n 's/^Upstream-Contact: //p' "$source_dir/debian/copyright")" \
  "$(dpkg-deb -f "$deb" Maintainer)"

# Lintian at its most talkative has nothing to say about the packages:
# no tag at all, and every override says why (a comment above it). The
# overridden tags are shown too.
echo "== lintian --pedantic -I -E"
lintian --pedantic -I -E "${changes[@]}" 2>&1 |
  grep -v 'running with root privileges' | tee "$scratch/lintian.txt" || true
[[ ! -s $scratch/lintian.txt ]] || fail "lintian reports the tags above"
lintian --pedantic -I -E --show-overrides "${changes[@]}" 2>&1 | grep '^O: ' || true
# The source package as well: an upstream tarball of the sources without
# debian/, and debian/ beside it.
echo "== lintian --pedantic -I -E on the source package"
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
upstream=$scratch/source/$program-${version%-*}
copy_source "$source_dir" "$upstream"
tar -C "$scratch/source" --exclude="$(basename "$upstream")/debian" -cJf \
  "$scratch/source/${program}_${version%-*}.orig.tar.xz" "$(basename "$upstream")"
(cd "$upstream" && dpkg-source -b .) >"$scratch/source/dpkg-source.log" 2>&1 ||
  { cat "$scratch/source/dpkg-source.log" >&2; fail "dpkg-source"; }
lintian --pedantic -I -E "$scratch/source/${program}_$version.dsc" 2>&1 |
  grep -v 'running with root privileges' | tee "$scratch/lintian-source.txt" || true
[[ ! -s $scratch/lintian-source.txt ]] || fail "lintian reports the tags above on the source package"
lintian --pedantic -I -E --show-overrides "$scratch/source/${program}_$version.dsc" 2>&1 | grep '^O: ' || true
for overrides in "$source_dir"/debian/*lintian-overrides "$source_dir"/debian/source/lintian-overrides; do
  [[ -f $overrides ]] || continue
  awk '!/^#/ && NF && prev !~ /^#/ { bad = 1; print FILENAME ": " $0 } { prev = $0 } END { exit bad }' "$overrides" >&2 ||
    fail "a lintian override without a comment that says why"
done

# The program as the package installs it starts and shows its window.
"$scratch/root/usr/bin/$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(window_titled 'もふぱれ' 30) || fail "the unpacked program showed no window"
# Qt names the window before it maps it and sets its properties: wait.
eventually() {  # command...: true within 5 s
  for _ in $(seq 25); do "$@" && return 0; sleep 0.2; done
  return 1
}
shown() { xwininfo -id "$window" | grep -q 'Map State: IsViewable'; }
# grep reads all of xprop's long output: with -q it could quit early, and
# pipefail would count xprop's broken pipe as a failure.
has_icon() { xprop -id "$window" _NET_WM_ICON | grep 'Icon (32 x 32)' >/dev/null; }
eventually shown || fail "the window is not shown"
# The window is tied to the desktop entry (on X11 by its class) and carries
# the icon.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$scratch/root/usr/share/applications/$id.desktop")
[[ $wm_class == "$id" ]] || fail "the desktop entry's StartupWMClass is '$wm_class', not the application id"
xprop -id "$window" WM_CLASS | grep -q ", \"$wm_class\"\$" || fail "$(xprop -id "$window" WM_CLASS), not $wm_class"
eventually has_icon || fail "the window has no 32 x 32 icon"
echo "PASS: package built from source, its fields and files, lintian, the unpacked program's window"
