#!/usr/bin/env bash
# Builds everything and runs every test through ctest. Without a display the
# tests get a private X server; the end-to-end test always starts its own.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${PACKAGING_TEST_PACKAGES[@]}" \
  "${DESKTOP_TEST_PACKAGES[@]}" "${SANITIZER_TEST_PACKAGES[@]}"
configure_build
cmake --build build -j "$(build_jobs)"
if [[ -n ${DISPLAY:-} ]]; then
  exec ctest --test-dir build --output-on-failure
else
  exec xvfb-run -a -s '-screen 0 1024x768x24' ctest --test-dir build --output-on-failure
fi
