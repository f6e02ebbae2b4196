#!/usr/bin/env bash
# Builds the Debian package of the Release build (build/package/tarvik_<version>_<arch>.deb) with the
# distribution's hardening flags, then checks it with lintian; any error or warning fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build package e2e

# The flags Debian builds its own packages with, all hardening features on (_FORTIFY_SOURCE=2,
# -fstack-protector-strong, full RELRO and BIND_NOW), from dpkg-buildflags as Debian's own tools take
# them; the preset adds Debian's folders: games in /usr/games, their data in /usr/share/games.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
export CFLAGS="$CPPFLAGS $CFLAGS" CXXFLAGS="$CPPFLAGS $CXXFLAGS"
rm -rf build/package/_CPack_Packages build/package/CMakeCache.txt  # the flags are read on a fresh configure
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)"
(cd build/package && cpack --config CPackConfig.cmake)

package=$(ls build/package/tarvik_*.deb)
echo "== $package"
dpkg-deb --info "$package" | sed -n '/Package:/,$p'
echo "== lintian"
lintian --fail-on error,warning --display-info --pedantic "$package"
echo "lintian: no error, no warning"

# The package unpacked into a scratch root and laid over /usr in a mount namespace of this command
# alone, so that its absolute paths hold without touching the machine: `tarvik` started from another
# folder must show no error box and the rules in Help, in a window the menu entry matches.
echo "== the installed tarvik, started from another folder"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" unshare --mount -- sh -c 'mount -t overlay overlay -o lowerdir="$1/usr":/usr /usr &&
  exec /usr/bin/python3 tests/e2e/installed_package.py /usr/games/tarvik \
    /usr/share/applications/example.tarvik_games.tarvik.desktop' sh "$root"
