#!/usr/bin/env bash
# Fuzzes one target for longer than the test command does:
#   scripts/fuzz.sh stroke|window [SECONDS]   (default 900)
# Installs clang if needed (as the other scripts do), builds the targets in
# build-fuzz/ and runs at low priority. Inputs that add coverage collect in
# build-fuzz/corpus/NAME; an input that breaks a rule is written to
# build-fuzz/findings/ and ends the run with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/sanitizers.sh

target=${1:?usage: scripts/fuzz.sh stroke|window [SECONDS]}
seconds=${2:-900}
ensure_packages "${BUILD_PACKAGES[@]}" "${SANITIZER_TEST_PACKAGES[@]}"
configure_fuzz_build
cmake --build build-fuzz -j "$(build_jobs)" --target "fuzz_$target"
sanitizer_environment
check_reports_name_functions build-fuzz/report-check
export MOFU_FUZZ_STATS=1
renice -n 10 $$ >/dev/null
fuzz_target "$target" "$seconds"
