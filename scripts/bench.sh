#!/usr/bin/env bash
# Builds the benchmark programs (Release) and runs them; they measure and print, they never fail on time.
#   bench_startup   start-up to the first painted main window, against a bare Qt main window
#   bench_convert   ConvertAll2Bmp of a 4000 x 3000 JPEG against `djpeg -bmp`; JPEG decoding against djpeg
#   bench_rtf       throughput of the rich text reader
# Windows are drawn on Qt's offscreen platform: no X server whose own load and round trips would blur
# the comparison, the same on every machine and in CI; both programs of a pair pay the same platform.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build bench
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF -DTARVIK_BENCH=ON >/dev/null
cmake --build build/bench -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# A benchmark that fails does not keep the others from running; the script reports it at the end.
failed=()
for program in build/bench/tests/bench/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue  # not the automoc folders beside them
  echo "== $(basename "$program")"
  "$program" || failed+=("$(basename "$program")")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
