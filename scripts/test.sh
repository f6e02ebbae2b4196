#!/usr/bin/env bash
# Builds everything with the tests and runs them all: windows run on Qt's offscreen platform, and
# the end-to-end suite (tests/e2e) starts the built game on a virtual display of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test e2e
cmake --preset debug-with-tests >/dev/null
cmake --build --preset debug-with-tests -j "$(nproc)"
ctest --preset debug-with-tests -j "$(nproc)"  # on the offscreen platform, output shown on failure
