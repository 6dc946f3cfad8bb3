#!/usr/bin/env bash
# Builds the program (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

ensure_packages "${BUILD_PACKAGES[@]}"
configure_build
cmake --build build --target mofupare -j "$(build_jobs)"
exec build/app/mofupare
