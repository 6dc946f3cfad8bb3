#!/usr/bin/env bash
# Plants the faults of tests/mutants/*.faults in the product code one at a
# time, rebuilds what their tests run (incrementally, in build-mutants/),
# runs those tests until one fails, and prints a table: which test caught
# each fault, or that it survived, was stale (its text is no longer in the
# file) or is equivalent (no observable difference; the table gives why).
# The tree is restored after every fault, also on an error or Ctrl-C.
#
#   scripts/mutate.sh [--list] [--no-baseline] [ID|ROOM]...
#
# With ids or rooms, only those faults; --list prints the selection and
# stops; --no-baseline skips checking first that the selected tests pass on
# the unchanged tree. Exits 0 when every fault was caught or is equivalent.
# docs/testing.md says more.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-mutants
faults=scripts/mutants/faults.py
# A test that runs longer than this counts as having caught the fault: a
# fault may make a wait never end. After the baseline, each test gets five
# times what it took there, and at least two minutes, so that a test that
# fails late under a fault still fails rather than times out.
test_timeout=${MOFU_MUTANT_TEST_TIMEOUT:-600}
declare -A timeout_of=()

list_only=false
baseline=true
filters=()
for arg in "$@"; do
  case $arg in
    --list) list_only=true ;;
    --no-baseline) baseline=false ;;
    -*) echo "mutate.sh: unknown option $arg" >&2; exit 2 ;;
    *) filters+=("$arg") ;;
  esac
done

selection=$(python3 "$faults" list "${filters[@]}")
if [[ -z $selection ]]; then
  echo "mutate.sh: no faults selected" >&2
  exit 2
fi
if $list_only; then
  printf '%s\n' "$selection" | cut -f1,2,3,5
  exit 0
fi

# Every test window needs an X server: a private one when there is none.
if [[ -z ${DISPLAY:-} ]]; then
  exec tests/e2e/private_server.sh 1024x768x24 "$0" "$@"
fi

# The files faults go into must be as committed: restoring them is copying
# back what was there, and a change of one's own must never be mixed up
# with a planted fault.
mapfile -t files < <(printf '%s\n' "$selection" | cut -f3 | sort -u)
for file in "${files[@]}"; do
  if ! git ls-files --error-unmatch -- "$file" >/dev/null 2>&1; then
    echo "mutate.sh: $file is not a file of the repository" >&2
    exit 2
  fi
done
if ! git diff --quiet HEAD -- "${files[@]}"; then
  echo "mutate.sh: refusing to start: these files have uncommitted changes:" >&2
  git diff --name-only HEAD -- "${files[@]}" >&2
  exit 2
fi

logs=$build/mutants
scratch=$(mktemp -d)
planted=""  # the file that holds a fault right now
restore() {
  if [[ -n $planted ]]; then
    # A fresh time stamp, so the next build compiles the original again.
    cp "$scratch/original" "$planted"
    planted=""
  fi
}
finish() {
  restore
  rm -rf "$scratch"
}
trap finish EXIT
trap 'echo "mutate.sh: interrupted; the tree is restored" >&2; exit 130' INT TERM

if [[ ! -f $build/CMakeCache.txt ]]; then
  CCACHE_BASEDIR=$(cd .. && pwd) cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
fi
rm -rf "$logs"
mkdir -p "$logs"

# Builds what the given tests run; the log goes to $1.
build_for() {
  local log=$1
  shift
  local -a targets
  mapfile -t targets < <(python3 scripts/mutants/targets.py "$build" "$@")
  CCACHE_BASEDIR=$(cd .. && pwd) nice cmake --build "$build" -j2 --target "${targets[@]}" >"$log" 2>&1
}

# Runs one test; its output goes to $2.
run_test() {
  ctest --test-dir "$build" -R "^$1\$" --no-tests=error --timeout "${timeout_of[$1]:-$test_timeout}" \
    --output-on-failure >"$2" 2>&1
}

# Where a build that failed first stopped, when that was in a test's own
# source (a static_assert there, say): the fault was caught before any test
# ran, since the test command builds every test. Empty when the product
# itself does not build.
failed_test_source() {
  grep -oE '[^ :]*tests/[^ :]+\.(cpp|h):[0-9]+:[0-9]+: error' "$1" | head -n1 | sed -E 's/^(\.\.\/)+//; s/:[0-9]+:[0-9]+: error$//'
}

started=$SECONDS
# Every test named in the selection, in the order first named.
mapfile -t all_tests < <(printf '%s\n' "$selection" | cut -f4 | tr ' ' '\n' | awk 'NF && !seen[$0]++')

if $baseline; then
  echo "Building for the unchanged tree and running its ${#all_tests[@]} tests once ..."
  build_for "$logs/baseline-build.log" "${all_tests[@]}" \
    || { echo "mutate.sh: the unchanged tree does not build: $logs/baseline-build.log" >&2; exit 1; }
  for test in "${all_tests[@]}"; do
    begun=$SECONDS
    if ! run_test "$test" "$logs/baseline-$test.log"; then
      echo "mutate.sh: $test fails on the unchanged tree ($logs/baseline-$test.log); a fault it" \
        "\"caught\" would prove nothing. Mend it, or leave its faults out." >&2
      exit 1
    fi
    took=$((SECONDS - begun))
    timeout_of[$test]=$((took * 5 > 120 ? took * 5 : 120))
  done
  echo "Baseline: $((SECONDS - started)) s"
fi

rows=()
bad=0
while IFS=$'\t' read -r -u 3 id room file tests fault equivalent; do
  begun=$SECONDS
  found=$(python3 "$faults" check "$id")
  if [[ $found != 1 ]]; then
    result="STALE: the text to change occurs $found times in $file"
    bad=$((bad + 1))
  else
    cp "$file" "$scratch/original"
    planted=$file
    python3 "$faults" plant "$id"
    read -r -a names <<<"$tests"
    if ! build_for "$logs/$id.build.log" "${names[@]}"; then
      source_file=$(failed_test_source "$logs/$id.build.log")
      if [[ -n $source_file ]]; then
        result="caught by the build of $source_file"
      else
        result="DOES NOT BUILD ($logs/$id.build.log): write it as a fault that compiles"
        bad=$((bad + 1))
      fi
    else
      result=""
      for test in "${names[@]}"; do
        if ! run_test "$test" "$logs/$id.$test.log"; then
          result="caught by $test"
          # The first QtTest function that failed, when it is one.
          failed=$(grep -m1 -oE '^FAIL!  : [A-Za-z0-9_]+::[A-Za-z0-9_]+' "$logs/$id.$test.log" | sed 's/.*:://' || true)
          [[ -n $failed ]] && result+=" ($failed)"
          grep -q '\*\*\*Timeout' "$logs/$id.$test.log" && result+=" (timed out)"
          break
        fi
      done
      if [[ -z $result && -n $equivalent ]]; then
        result="equivalent: $equivalent"
      elif [[ -z $result ]]; then
        result="SURVIVED"
        bad=$((bad + 1))
      elif [[ -n $equivalent ]]; then
        result+=" (marked equivalent: check why)"
      fi
    fi
    restore
  fi
  printf '%-28s %-18s %4ss  %s\n' "$id" "$room" "$((SECONDS - begun))" "$result"
  rows+=("| $id | $room | $fault | $result |")
done 3<<<"$selection"

{
  echo "| fault | room | change | result |"
  echo "|---|---|---|---|"
  printf '%s\n' "${rows[@]}"
} >"$logs/table.md"
echo
cat "$logs/table.md"
echo
echo "${#rows[@]} faults, $bad neither caught nor equivalent; $((SECONDS - started)) s in all." \
  "Logs in $logs/."
((bad == 0))
