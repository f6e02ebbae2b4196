#!/usr/bin/env bash
# Installs the Debian packages that the given purpose needs and that are not there yet.
# Usage: scripts/deps.sh build|test|e2e|package|fuzz|bench|screenshot ...
set -euo pipefail

declare -A needs=(
  [build]="cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libjpeg62-turbo-dev libgif-dev qt6-translations-l10n"
  [test]="libgtest-dev qt6-svg-dev appstream desktop-file-utils binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64-win32"
  # The built game driven from outside: a virtual display with a us+ru keyboard, a private session
  # bus with the accessibility bus, the AT-SPI client for Debian's python3, real keys and clicks,
  # a clock the tests can freeze, a real screen reader with a speech server that stays silent,
  # screenshots to compare with the pictures, real window managers with xprop to read what they make
  # of the windows (xfwm4 follows the windows' hints; openbox minimises a modal window), a Wayland
  # compositor without a screen with Qt's Wayland platform (for the tests only: the package runs the
  # game through XWayland), and Qt's platform themes for GTK's dark theme and qt6ct's fonts and palettes.
  [e2e]="xvfb x11-xkb-utils xkb-data xdotool dbus at-spi2-core python3 python3-pyatspi libfaketime orca speech-dispatcher python3-speechd imagemagick xfwm4 openbox x11-utils weston qt6-wayland qt6-gtk-platformtheme qt6ct"
  # The package checked by lintian, and started from its scratch install (with e2e's tools and xprop).
  [package]="dpkg-dev file lintian x11-utils"
  [fuzz]="clang libclang-rt-14-dev"
  # accessible_walk.py: the e2e suite's display and accessibility bus, without its other tools.
  [bench]="libbenchmark-dev hyperfine libjpeg-turbo-progs xvfb x11-xkb-utils xkb-data dbus at-spi2-core python3 python3-pyatspi"
  [valgrind]="valgrind"
  # The Windows build (scripts/windows.sh): MinGW-w64 with posix threads, nasm for libjpeg's SIMD
  # code, NSIS for the installer, GoogleTest's sources, Liberation's serif and mono faces; Wine on a
  # virtual display with real keys for its tests.
  [windows]="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 nasm nsis ninja-build dpkg-dev googletest fonts-liberation2 zip unzip xvfb xauth xdotool x11-utils imagemagick"
  [screenshot]="xvfb xauth x11-apps xdotool imagemagick libfaketime"
)

wanted=()
for purpose in "$@"; do
  [[ -v "needs[$purpose]" ]] || { echo "deps.sh: unknown purpose '$purpose'" >&2; exit 2; }
  wanted+=(${needs[$purpose]})
done

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
