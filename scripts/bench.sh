#!/usr/bin/env bash
# Builds the benchmark programs (Release) and runs them; they measure and print, they never fail on time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build bench
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF -DTARVIK_BENCH=ON >/dev/null
cmake --build build/bench -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
for program in build/bench/tests/bench/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue  # not the automoc folders beside them
  echo "== $(basename "$program")"
  "$program"
done
