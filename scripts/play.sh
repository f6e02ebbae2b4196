#!/usr/bin/env bash
# Builds the game (Release) and starts it next to the shipped "Readme.rtf".
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF >/dev/null
cmake --build build/release --target Tarvik -j "$(nproc)"
cd build/release/app
exec ./Tarvik
