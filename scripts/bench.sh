#!/usr/bin/env bash
# Builds and runs every benchmark (bench/run_*.sh), each printing medians
# and ratios against a baseline measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
for runner in bench/run_*.sh; do
  sh "$runner" build-bench
done
