#!/usr/bin/env bash
# Builds Vemmit with warnings as errors and runs every test (unit, widget and end-to-end).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}" bash scripts/build.sh -DVEMMIT_WERROR=ON
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j "$(nproc)" --timeout 300
