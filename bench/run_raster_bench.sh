#!/bin/sh
# Builds the rasteriser benchmark in its own build directory (default
# build-bench, or the first argument), runs it and prints medians and ratios.
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-bench}
cmake -S "$here/.." -B "$build" -DCMAKE_BUILD_TYPE=Release -DMOFUPARE_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 --target bench_raster
"$build/bench/bench_raster" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$build/bench_raster.json" --benchmark_out_format=json
python3 "$here/raster_ratios.py" "$build/bench_raster.json"
