#!/usr/bin/env bash
# Builds the game (Release) and starts it next to the shipped "Readme.rtf".
set -euo pipefail
cd "$(dirname "$0")/.."
# The game opens windows: without a display it would build for minutes and then stop inside Qt.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'TEXT'
play.sh: there is no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY is set).
Run it from a terminal inside a desktop session, or log in with "ssh -X" to bring the windows to your
own screen, or watch nothing and only try the start-up under a virtual display:
  sudo apt-get install xvfb && xvfb-run -a bash scripts/play.sh
TEXT
  exit 1
fi
scripts/deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release --target Tarvik -j "$(nproc)"
cd build/release/app
exec ./Tarvik
