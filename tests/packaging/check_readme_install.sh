#!/usr/bin/env bash
# The README's install into ~/.local, by its own lines, after a build of the
# program alone as scripts/run.sh makes it: what the install copies besides
# the program (icons, man page, changelog) is made away first, then run.sh's
# build line runs, then the README's install line with HOME in a scratch
# folder; the install must hold every expected file, and the README's
# removal line must then take every one of them away again.
#   usage: check_readme_install.sh <source folder> <build folder> <scratch folder> <app id> <program>
set -euo pipefail
source=$1 build=$2 scratch=$3 id=$4 program=$5
source "$(dirname "$0")/lib.sh"

# The lines as the README and run.sh say them: a command (with its
# continuation lines) that starts with the given words.
command_from() {  # file, first words
  awk -v start="$2" 'index($0, start) == 1 { on = 1 } on { print; if (!/\\$/) exit }' "$1"
}
build_line=$(command_from "$source/scripts/run.sh" "cmake --build build ")
install_line=$(command_from "$source/README.md" "cmake --install build ")
remove_line=$(command_from "$source/README.md" "cd ~/.local && rm ")
for line in build_line install_line remove_line; do
  [[ -n ${!line} ]] || fail "no $line found"
done
echo "run.sh builds with:  $build_line"
echo "the README installs: $install_line"

# The commands run from a folder whose build/ is this build tree.
rm -rf "$scratch"
mkdir -p "$scratch/top" "$scratch/home"
ln -s "$(cd "$build" && pwd)" "$scratch/top/build"
rm -rf "$build/desktop/hicolor" "$build/desktop/hicolor.stamp" "$build/desktop/$program.1.gz" \
  "$build/packaging/changelog.gz"

run() {  # command line
  (cd "$scratch/top" && source "$source/scripts/deps.sh" && HOME=$scratch/home && eval "$1")
}
run "$build_line" >"$scratch/build.log" 2>&1 || { tail -n 20 "$scratch/build.log" >&2; fail "run.sh's build line"; }
run "$install_line" >"$scratch/install.log" 2>&1 ||
  { tail -n 20 "$scratch/install.log" >&2; fail "the README's install line after run.sh's build"; }
same_files "README's ~/.local install" "$(expected_files "$id" "$program")" \
  "$(cd "$scratch/home/.local" && find . -type f -printf '%P\n' | LC_ALL=C sort)"

run "$remove_line" >"$scratch/remove.log" 2>&1 || { cat "$scratch/remove.log" >&2; fail "the README's removal line"; }
left=$(cd "$scratch/home/.local" && find . -type f -printf '%P\n')
[[ -z $left ]] || fail "the README's removal line left: $left"
echo "PASS: the README's install line after run.sh's build, and its removal line"
