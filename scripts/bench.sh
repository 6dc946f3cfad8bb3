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
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

# The program as it was before the work on its cost per event: its figures
# are the "today's program" column.
readonly TODAY_COMMIT=9197dd7fc711763d1487f295587230cd8456fdba
rounds=${1:-11}
latency_rounds=${LATENCY_ROUNDS:-5}
wayland_rounds=${WAYLAND_ROUNDS:-7}
build=build-bench
results=$build/results

if [[ ${1:-} == startup ]]; then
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
targets=(mofupare bare_window menu_window xdrive xlatency xlib_floor bench_surface bench_raster)
[[ -f bench/bench_stamp.cpp ]] && targets+=(bench_stamp)
cmake --build "$build" -j2 --target "${targets[@]}" >/dev/null

today=$build/baseline/mofupare
if [[ ! -x $today ]]; then
  step "building today's program ($TODAY_COMMIT) in $build/baseline"
  build_program_at "$TODAY_COMMIT" "$today"
fi

rm -rf "$results"
mkdir -p "$results"
for bench in "${targets[@]}"; do
  [[ $bench == bench_* ]] || continue
  step "$bench"
  "$build/bench/$bench" --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true \
      --benchmark_min_time=0.2 --benchmark_out="$results/$bench.json" --benchmark_out_format=json \
      >"$results/$bench.log" 2>&1
done

step "whole programs on private X servers ($rounds rounds)"
python3 bench/whole_program.py "$build" "$today" "$results/whole.json" --rounds "$rounds"

step "input-to-pixel latency on X11 ($latency_rounds rounds)"
python3 bench/latency.py "$build" "$results/latency.json" --rounds "$latency_rounds"

step "the program on Wayland, under weston on Xvfb ($wayland_rounds rounds)"
python3 bench/wayland.py "$build" "$results/wayland.json" --rounds "$wayland_rounds"

python3 bench/report.py "$results" | tee "$results/table.md"
