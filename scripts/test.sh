#!/usr/bin/env bash
# Builds everything with the tests and runs them all: windows run on Qt's offscreen platform, and
# the end-to-end suite (tests/e2e) starts the built game on a virtual display of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test e2e
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DTARVIK_TESTS=ON >/dev/null
cmake --build build/test -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
