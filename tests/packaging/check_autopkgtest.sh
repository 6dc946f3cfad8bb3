#!/usr/bin/env bash
# The package's own tests (debian/tests/), run as Debian's CI runs them:
# against the package installed in a throwaway Debian root, never on this
# system. The root (minbase, with the package's dependencies and the
# tests') is made once by mmdebstrap and kept as a tarball in <cache>
# (outside the checkout, so every clone on the machine shares it), named by
# what it holds, so a later run only unpacks it, into <work>. Each run unpacks
# it afresh, installs the .deb with dpkg and runs every test that
# debian/tests/control names, from a copy of the source tree, as root with
# no locale, in namespaces of its own (mount, PID, network, IPC): the
# tests' X servers can meet none of this machine's.
#   usage: check_autopkgtest.sh <source folder> <package folder> <cache folder> <work folder> <program>
set -euo pipefail
source_dir=$1 packages=$2 cache=$3 work=$4 program=$5
source "$(dirname "$0")/lib.sh"

if [[ $(id -u) != 0 ]]; then
  echo "SKIP: a throwaway root is made and entered as root; run the tests as root"
  exit 77
fi
debs=("$packages/${program}"_*.deb)
[[ -f ${debs[0]} ]] || fail "no package in $packages (packaging_deb builds it)"
deb=${debs[0]}

# The stanzas of debian/tests/control, one line each: tests|depends|restrictions.
stanzas=$(awk '
  function flush() { if (tests != "") print tests "|" depends "|" restrictions; tests = depends = restrictions = ""; split("", value) }
  /^#/ { next }
  /^[ \t]*$/ { flush(); next }
  /^[ \t]/ { sub(/^[ \t]+/, " "); value[field] = value[field] $0 }
  /^[A-Za-z-]+:/ { field = tolower($1); sub(/:$/, "", field); sub(/^[^:]+:[ \t]*/, ""); value[field] = $0 }
  { tests = value["tests"]; depends = value["depends"]; restrictions = value["restrictions"] }
  END { flush() }' "$source_dir/debian/tests/control")
[[ -n $stanzas ]] || fail "debian/tests/control names no tests"

# Package names of a Depends field: the first of each set of alternatives,
# without versions or architectures; @ is the package under test.
names() {
  tr ',' '\n' <<<"$1" | sed -E 's/\|.*//; s/\(.*\)//; s/:[a-z0-9]+//; s/[[:space:]]//g' | grep -v -e '^$' -e '^@$' || true
}
needed=$( { names "$(dpkg-deb -f "$deb" Depends)"; while IFS='|' read -r _ depends _; do names "$depends"; done <<<"$stanzas"; } |
  LC_ALL=C sort -u)

# The root: this system's release from this system's apt sources.
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [[ -s $file ]] && sources+=("$file")
done
key=$( { echo "$suite"; echo "$needed"; cat "${sources[@]}"; } | sha256sum | cut -c1-16)
tarball=$cache/root-$key.tar
mkdir -p "$cache"
if [[ ! -f $tarball ]]; then
  rm -f "$cache"/root-*.tar
  echo "== mmdebstrap: a $suite root with $(wc -w <<<"$needed") packages and what they need"
  start=$SECONDS
  mmdebstrap --variant=minbase --format=tar --include="$(paste -sd, <<<"$needed")" "$suite" "$tarball.part" "${sources[@]}" \
    </dev/null >"$cache/mmdebstrap.log" 2>&1 ||
    { tail -n 30 "$cache/mmdebstrap.log" >&2; fail "mmdebstrap (whole log: $cache/mmdebstrap.log)"; }
  mv "$tarball.part" "$tarball"
  echo "made in $((SECONDS - start)) s: $(du -h "$tarball" | cut -f1)B"
fi

root=$work/root
rm -rf "$root"
mkdir -p "$root"
tar -C "$root" -xf "$tarball"
copy_source "$source_dir" "$root/srv/source"
cp "$deb" "$root/srv/"

# What runs inside: dpkg installs the package, then each test runs from
# the source tree with a scratch folder of its own, as autopkgtest gives.
cat >"$root/srv/run-tests" <<'INSIDE'
#!/bin/bash
set -uo pipefail
dpkg -i /srv/*.deb >/srv/dpkg.log 2>&1 || { cat /srv/dpkg.log; echo "FAIL: dpkg -i"; exit 1; }
status=0
cd /srv/source
while IFS='|' read -r tests _ restrictions; do
  for test in ${tests//,/ }; do
    echo "== debian/tests/$test"
    scratch=$(mktemp -d)
    AUTOPKGTEST_TMP=$scratch "debian/tests/$test" 2>"$scratch.stderr"
    result=$?
    cat "$scratch.stderr"
    if ((result != 0)); then
      echo "FAIL: $test: status $result"; status=1
    elif [[ -s $scratch.stderr && $restrictions != *allow-stderr* ]]; then
      echo "FAIL: $test wrote to standard error"; status=1
    else
      echo "PASS: $test"
    fi
  done
done </srv/stanzas
exit $status
INSIDE
chmod +x "$root/srv/run-tests"
echo "$stanzas" >"$root/srv/stanzas"

echo "== $(basename "$deb") installed and tested in a throwaway $suite root"
unshare --mount --pid --net --ipc --uts --fork --kill-child -- bash -c '
  set -e
  mount --rbind /dev "$1/dev"
  mount -t proc proc "$1/proc"
  mount -t sysfs sysfs "$1/sys"
  exec chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root /srv/run-tests' _ "$root"
# A root whose tests failed stays until the next run, with the tests'
# screenshots in its /tmp.
rm -rf "$root"
