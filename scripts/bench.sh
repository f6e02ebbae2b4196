#!/usr/bin/env bash
# Builds the benchmark programs (Release) and runs them; they measure and print, they never fail on time.
#   bench_startup   start-up to the first painted main window, against a bare Qt main window, on X11
#                   (a virtual display of its own, Xvfb) and on Qt's offscreen platform
#   bench_convert   ConvertAll2Bmp of a 4000 x 3000 JPEG against `djpeg -bmp`; JPEG decoding against djpeg
#   bench_rtf       throughput of the rich text reader
#   bench_help_file hostile help files: load time, peak memory, longest stall of the shown view
# The other benchmarks draw on Qt's offscreen platform: no X server whose own load would blur them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build bench
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)"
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
