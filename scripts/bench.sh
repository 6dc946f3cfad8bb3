#!/usr/bin/env bash
# Builds the program and its benchmarks in Release (build-bench/), measures
# them against baselines run in the same session and prints one table.
# Takes about twenty minutes; the machine should be otherwise quiet, but every
# ratio is taken within one run, so a busy machine blurs rather than skews.
#   usage: scripts/bench.sh [rounds]   (default 11 rounds of paced drags;
#          LATENCY_ROUNDS=5 and WAYLAND_ROUNDS=7 set the latency and Wayland runs)
#          scripts/bench.sh startup [rounds] [commit]   (start-up alone, about
#          a minute: bench/startup.py, default 25 rounds, bus found through
#          the X server and then a session bus named, as on a desktop; with a
#          commit, the program built from it starts in the same rounds)
#          scripts/bench.sh against COMMIT [rounds]   (before and after a
#          change: the same table for this tree and for COMMIT's, each step
#          run for both in turn; COMMIT's program stands in the "today's
#          program" column of the drags, round by round, and the peer
#          program is left out; about half an hour at 5 rounds)
#          scripts/bench.sh photons [rounds [COMMIT]]   (motion to screen
#          through weston and picom: bench/photons.py, default 5 rounds of
#          1000 moves at 2, 4 and 8 ms, the program beside its every-motion
#          build, a plain Qt window and, given a COMMIT, the program as it
#          was there; about half an hour at 5 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

# The program as it was before the work on its cost per event: its figures
# are the "today's program" column.
readonly TODAY_COMMIT=9197dd7fc711763d1487f295587230cd8456fdba
before_commit=""
if [[ ${1:-} == against ]]; then
  before_commit=$(git rev-parse --short "${2:?usage: scripts/bench.sh against COMMIT [rounds]}^{commit}")
  shift 2
fi
rounds=${1:-11}
latency_rounds=${LATENCY_ROUNDS:-5}
wayland_rounds=${WAYLAND_ROUNDS:-7}
build=build-bench
results=$build/results

if [[ ${1:-} == startup || ${1:-} == photons || -n $before_commit ]]; then
  ensure_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
else
  ensure_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" "${PEER_BENCH_PACKAGES[@]}"
fi

step() { echo "== $*" >&2; }

# build_program_at COMMIT DEST: the program as it was at COMMIT, built in
# Release from a copy of that commit's files, copied to DEST.
build_program_at() {
  local commit=$1 dest=$2 src=$build/at-$1-src out=$build/at-$1-build
  git cat-file -e "$commit^{commit}" 2>/dev/null ||
    { echo "commit $commit is not in this clone; fetch its full history" >&2; exit 1; }
  rm -rf "$src" "$out"
  mkdir -p "$src" "$(dirname "$dest")"
  git archive "$commit" | tar -x -C "$src"
  cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=Release -DMOFUPARE_TESTS=OFF >/dev/null
  cmake --build "$out" -j2 --target mofupare >/dev/null
  cp "$out/app/mofupare" "$dest"
  rm -rf "$src" "$out"
}

step "building (Release) in $build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMOFUPARE_BENCHMARKS=ON -DMOFUPARE_TESTS=OFF >/dev/null
if [[ ${1:-} == startup ]]; then
  cmake --build "$build" -j2 --target mofupare bare_window menu_window xdrive >/dev/null
  against=()  # today's program too, once a full run has built it
  [[ -x $build/baseline/mofupare ]] && against=(--against "today=$build/baseline/mofupare")
  if [[ -n ${3:-} ]]; then
    commit=$(git rev-parse --short "$3^{commit}")
    step "building the program at $commit in $build/at/$commit"
    [[ -x $build/at/$commit/mofupare ]] || build_program_at "$commit" "$build/at/$commit/mofupare"
    against+=(--against "$commit=$build/at/$commit/mofupare")
  fi
  python3 bench/startup.py "$build" --rounds "${2:-25}" "${against[@]}"
  python3 bench/startup.py "$build" --rounds "${2:-25}" --session-bus "${against[@]}"
  exit 0
fi
if [[ ${1:-} == photons ]]; then
  cmake --build "$build" -j2 --target mofupare bare_window xdrive xlatency >/dev/null
  # The program built to show every motion at once: the baseline that the
  # frame pacing is measured against, a build of the benchmarks' own.
  every=$build/every-motion
  step "building the program that shows every motion in $every"
  cmake -S . -B "$every" -DCMAKE_BUILD_TYPE=Release -DMOFUPARE_TESTS=OFF -DMOFUPARE_BENCH_EVERY_MOTION=ON >/dev/null
  cmake --build "$every" -j2 --target mofupare >/dev/null
  mkdir -p "$build/results-photons"
  before=()
  if [[ -n ${3:-} ]]; then
    step "building the program as it was at ${3}"
    build_program_at "$(git rev-parse --short "${3}^{commit}")" "$build/before/mofupare"
    before=(--before "$build/before/mofupare")
  fi
  step "motion to screen through weston and picom (${2:-5} rounds)"
  python3 bench/photons.py "$build" "$every/app/mofupare" "$build/results-photons/photons.json" \
    --rounds "${2:-5}" --check "${before[@]}"
  python3 bench/photons_report.py "$build/results-photons/photons.json" | tee "$build/results-photons/table.md"
  exit 0
fi
targets=(mofupare bare_window menu_window xdrive xlatency xlib_floor bench_surface bench_raster)
[[ -f bench/bench_stamp.cpp ]] && targets+=(bench_stamp)
cmake --build "$build" -j2 --target "${targets[@]}" >/dev/null

# configure_benchmarks SOURCE BUILD: the program and the benchmarks in Release.
configure_benchmarks() {
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DMOFUPARE_BENCHMARKS=ON -DMOFUPARE_TESTS=OFF >/dev/null
  cmake --build "$2" -j2 --target "${targets[@]}" >/dev/null
}

# micro BUILD RESULTS: the Google Benchmark programs.
micro() {
  local bench
  for bench in "${targets[@]}"; do
    [[ $bench == bench_* && -x $1/bench/$bench ]] || continue
    step "$bench ($1)"
    "$1/bench/$bench" --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true \
        --benchmark_min_time=0.2 --benchmark_out="$2/$bench.json" --benchmark_out_format=json \
        >"$2/$bench.log" 2>&1
  done
}

if [[ -z $before_commit ]]; then
  today=$build/baseline/mofupare
  if [[ ! -x $today ]]; then
    step "building today's program ($TODAY_COMMIT) in $build/baseline"
    build_program_at "$TODAY_COMMIT" "$today"
  fi

  rm -rf "$results"
  mkdir -p "$results"
  micro "$build" "$results"

  step "whole programs on private X servers ($rounds rounds)"
  python3 bench/whole_program.py "$build" "$today" "$results/whole.json" --rounds "$rounds"

  step "input-to-pixel latency on X11 ($latency_rounds rounds)"
  python3 bench/latency.py "$build" "$results/latency.json" --rounds "$latency_rounds"

  step "the program on Wayland, under weston on Xvfb ($wayland_rounds rounds)"
  python3 bench/wayland.py "$build" "$results/wayland.json" --rounds "$wayland_rounds"

  python3 bench/report.py "$results" | tee "$results/table.md"
  exit 0
fi

# Before and after: COMMIT's tree built beside this one's, every step run
# for both in turn, with this tree's measuring scripts.
before=$build/at-$before_commit
step "building $before_commit's program and benchmarks in $before"
rm -rf "$before-src"
mkdir -p "$before-src"
git archive "$before_commit" | tar -x -C "$before-src"
configure_benchmarks "$before-src" "$before"
after_results=$results before_results=$results-$before_commit
rm -rf "$after_results" "$before_results"
mkdir -p "$after_results" "$before_results"

micro "$before" "$before_results"
micro "$build" "$after_results"

step "whole programs on private X servers ($rounds rounds): this tree's and $before_commit's, round by round"
python3 bench/whole_program.py "$build" "$before/app/mofupare" "$after_results/whole.json" \
  --rounds "$rounds" --no-tuxpaint
# The same drags seen from the other side: COMMIT's program as "program".
# The 4K drags ran this tree's program only, so that table leaves them out.
python3 - "$after_results/whole.json" "$before_results/whole.json" <<'SWAP'
import json, sys
whole = json.load(open(sys.argv[1]))
for figures in whole.values():
    if isinstance(figures, dict) and "program" in figures and "today" in figures:
        figures["program"], figures["today"] = figures["today"], figures["program"]
    if isinstance(figures, dict):
        for name in ("program_4k", "input_4k"):
            figures.pop(name, None)
json.dump(whole, open(sys.argv[2], "w"))
SWAP

# Latency in two turns, the before first and then last, so that a change in
# the machine's load falls on both.
step "input-to-pixel latency on X11, $before_commit and this tree, in two turns"
python3 bench/latency.py "$before" "$before_results/latency-1.json" --rounds "$latency_rounds"
python3 bench/latency.py "$build" "$after_results/latency-1.json" --rounds "$latency_rounds"
python3 bench/latency.py "$build" "$after_results/latency-2.json" --rounds "$latency_rounds"
python3 bench/latency.py "$before" "$before_results/latency-2.json" --rounds "$latency_rounds"
step "the programs on Wayland, under weston on Xvfb"
python3 bench/wayland.py "$before" "$before_results/wayland.json" --rounds "$wayland_rounds"
python3 bench/wayland.py "$build" "$after_results/wayland.json" --rounds "$wayland_rounds"

for results_of in "$before_results" "$after_results"; do
  # Both turns' latency rounds as one run's.
  python3 - "$results_of"/latency-1.json "$results_of"/latency-2.json >"$results_of/latency.json" <<'JOIN'
import json, sys
first, second = (json.load(open(path)) for path in sys.argv[1:])
for interval, samples in second["x11"].items():
    for name, rounds in samples.items():
        first["x11"][interval][name] += rounds
json.dump(first, sys.stdout)
JOIN
done
echo "== $before_commit (before)"
python3 bench/report.py "$before_results" | tee "$before_results/table.md"
echo "== this tree (after)"
python3 bench/report.py "$after_results" | tee "$after_results/table.md"
