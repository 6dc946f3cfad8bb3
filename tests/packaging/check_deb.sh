#!/usr/bin/env bash
# The Debian package, made with cpack from the existing build: its fields
# and exact file list, nothing for lintian to warn about, and the program unpacked from it
# opening its window on a private X server.
#   usage: check_deb.sh <build folder> <scratch folder> <app id> <program>
set -euo pipefail
build=$1 scratch=$2 id=$3 program=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/../e2e/lib.sh"  # on_private_server, and its fail()
on_private_server "$0" "$@"

rm -rf "$scratch"
mkdir -p "$scratch"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" ||
  { cat "$scratch/cpack.log" >&2; fail "cpack"; }
debs=("$scratch"/"${program}"_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "cpack made no single .deb"
deb=${debs[0]}

echo "== dpkg-deb --info $(basename "$deb")"
dpkg-deb --info "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
# Named by hand (plugins Qt loads at run time), and found by dpkg-shlibdeps.
for needed in qt6-qpa-plugins qt6-wayland libqt6widgets6 libqt6gui6 libc6; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# Directories aside, exactly the files of the install, under /usr.
same_files "package" "$(expected_files "$id" "$program" | sed 's|^|./usr/|')" \
  "$(dpkg-deb --contents "$deb" | grep -v '^d' | awk '{print $NF}' | LC_ALL=C sort)"
dpkg-deb --contents "$deb" | awk '{print $2}' | sort -u | grep -qvx 'root/root' &&
  fail "files in the package are not owned by root"

# The package is lintian-clean: errors and warnings fail (notes of level
# info and pedantic are shown but pass).
echo "== lintian"
lintian --pedantic --display-info "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$scratch/lintian.txt" || true
if grep -q '^[EW]:' "$scratch/lintian.txt"; then fail "lintian reports errors or warnings"; fi

# The program as the package installs it starts and shows its window.
dpkg -x "$deb" "$scratch/root"
"$scratch/root/usr/bin/$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --name '^もふぱれ$' | head -n1) || fail "the unpacked program showed no window"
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
[[ -n $wm_class ]] || fail "the desktop entry has no StartupWMClass"
xprop -id "$window" WM_CLASS | grep -q ", \"$wm_class\"\$" || fail "$(xprop -id "$window" WM_CLASS), not $wm_class"
eventually has_icon || fail "the window has no 32 x 32 icon"
echo "PASS: package fields and files, lintian, the unpacked program's window"
