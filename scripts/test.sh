#!/usr/bin/env bash
# The README's test command: builds everything and runs every test, then
# the sanitizer build's and the fuzzers', then the arm64, i386 and armhf
# builds', and the colours of the big-endian s390x build on an X server of
# the other byte order (docs/testing.md says what each part does and how to
# run a part alone).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/sanitizers.sh

# Seconds of fuzzing per target on every run; scripts/fuzz.sh runs longer.
FUZZ_SECONDS_PER_TARGET=60

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${PACKAGING_TEST_PACKAGES[@]}" \
  "${DESKTOP_TEST_PACKAGES[@]}" "${SANITIZER_TEST_PACKAGES[@]}"

trap 'print_timings time' EXIT

with_display() {
  if [[ -n ${DISPLAY:-} ]]; then
    "$@"
  else
    # The end-to-end tests' own way to start a private X server: it
    # picks a free display itself and waits for a slow start.
    tests/e2e/private_server.sh 1024x768x24 "$@"
  fi
}

configure_build
timed "build" cmake --build build -j "$(build_jobs)"
timed "tests" with_display ctest --test-dir build --output-on-failure

configure_sanitizer_build
timed "sanitizer build" cmake --build build-asan -j "$(build_jobs)"
sanitizer_environment
check_reports_name_functions build-asan/report-check
# e2e_bigwindow runs the program under an address-space limit (ulimit -v),
# which AddressSanitizer's shadow memory cannot live with; it runs above.
timed "sanitizer tests" with_display ctest --test-dir build-asan --output-on-failure -E '^e2e_bigwindow$'

configure_fuzz_build
timed "fuzz build" cmake --build build-fuzz -j "$(build_jobs)" --target fuzz_stroke fuzz_window
timed "fuzz stroke" fuzz_target stroke "$FUZZ_SECONDS_PER_TARGET"
timed "fuzz window" fuzz_target window "$FUZZ_SECONDS_PER_TARGET"

# Its own parts' times are printed by it, above the totals.
timed "cross" scripts/cross.sh

# Where it cannot run (not root, or the mirror has no s390x packages for
# it) it says so in one line and ends with 77; the rest of the command
# stands.
s390x_check() {
  local status=0
  scripts/cross-s390x.sh || status=$?
  ((status == 77)) || return "$status"
}
timed "s390x" s390x_check
