#!/usr/bin/env bash
# Builds the benchmark programs (Release) and runs them; they measure and print, they never fail on time.
#   bench_startup   start-up to the first painted main window, against a bare Qt main window, on X11
#                   (a virtual display of its own, Xvfb) and on Qt's offscreen platform
#   bench_convert   ConvertAll2Bmp of a 4000 x 3000 JPEG against `djpeg -bmp`; JPEG decoding against djpeg
#   bench_rtf       throughput of the rich text reader
#   bench_help_file hostile help files: load time, peak memory, longest stall of the shown view
#   bench_help_window  the game with the largest help files: its windows, stalls and memory
#   accessible_walk.py the game with the largest help files on X11 with the accessibility bus: walks
#                      of the Help window's accessible tree, as a screen reader makes them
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
echo "== accessible_walk.py"
/usr/bin/python3 tests/bench/accessible_walk.py build/bench/app/Tarvik build/bench/tests/bench/bench_help_window ||
  failed+=(accessible_walk.py)
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
