#!/usr/bin/env bash
# Builds Tarvik for 64-bit Windows from Debian's own packages: a static Qt, libjpeg and giflib made
# from Debian's source packages with MinGW-w64, then one Tarvik.exe, packed as a zip and as an NSIS
# installer in build/windows. With --test it also builds the unit and window tests for Windows, runs
# them under Wine, plays the game under Wine on a virtual display and tries the installer there.
#
# What takes long is built once into a cache outside the work tree (TARVIK_WINDOWS_CACHE, by default
# ~/.cache/tarvik-windows) and reused while the source versions and the options stay the same.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
run_tests=false
case "${1:-}" in
  --test) run_tests=true ;;
  "") ;;
  *) echo "usage: scripts/windows.sh [--test]" >&2; exit 2 ;;
esac

cache=${TARVIK_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvik-windows}
toolchain=$source/cmake/windows/mingw-w64-x86_64.cmake
out=$source/build/windows
jobs=$(nproc)
mkdir -p "$cache" "$out"
scripts/deps.sh build windows
step() { printf '\n== %s (%s)\n' "$1" "$(date +%T)"; }

# The version of a Debian package installed here, so that the sources match the host tools exactly.
installed_version() { dpkg-query -W -f '${source:Version}' "$1"; }

# Debian's source packages through an apt configuration of our own: a deb-src entry in the cache,
# so the machine's own sources stay untouched.
apt_sources() {
  local dir=$cache/apt
  mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/archives/partial"
  cat >"$dir/sources.list.d/debian-sources.sources" <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$dir/sources.list.d"
    -o Dir::State::Lists="$dir/lists" -o Dir::Cache::Archives="$dir/archives" -o APT::Sandbox::User=root)
  [ -n "$(ls "$dir/lists" | grep -v partial | grep -v lock)" ] || apt-get "${apt_options[@]}" -qq update
}

# Unpacks the source package NAME at VERSION (Debian's patches applied) into the cache; prints its folder.
unpacked_source() {
  local name=$1 version=$2 folder=$cache/src/$1-$2
  if [ ! -f "$folder/.unpacked" ]; then
    [ -n "${apt_options+x}" ] || apt_sources >&2
    rm -rf "$folder" && mkdir -p "$cache/src/download"
    (cd "$cache/src/download" && apt-get "${apt_options[@]}" -qq source --download-only "$name=$version" >&2)
    dpkg-source --no-check -x "$cache/src/download/${name}_${version#*:}.dsc" "$folder" >&2
    touch "$folder/.unpacked"
  fi
  echo "$folder"
}

# --- Qt: Core, Gui, Widgets, Test, the Windows platform plugin and styles, static ---------------------
qt_version=$(installed_version qt6-base-dev-tools)
qt_options=(-static -static-runtime -release -xplatform win32-g++ -nomake examples -nomake tests
  -no-opengl -no-dbus -no-direct2d -no-icu -no-freetype
  -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -no-feature-jpeg -no-feature-network -no-feature-sql
  -no-feature-printsupport -no-feature-concurrent -no-feature-xml -no-feature-tabletevent
  -no-feature-vulkan)
qt_key=$(printf '%s %s' "$qt_version" "${qt_options[*]}" | sha256sum | cut -c1-12)
qt=$cache/qt-$qt_key
if [ -f "$qt/.built" ]; then
  step "Qt $qt_version: reused from $qt"
else
  step "Qt $qt_version: static build for Windows (about 35 minutes on two cores)"
  qt_source=$(unpacked_source qt6-base "$qt_version")
  # With Direct2D off, QtGui builds no DirectWrite font database, yet the platform plugin uses it
  # when DirectWrite 3 is on: ask for both where it is used.
  sed -i 's/#if QT_CONFIG(directwrite3)/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
    "$qt_source/src/plugins/platforms/windows/qwindowsintegration.cpp"
  rm -rf "$cache/qt-build" && mkdir -p "$cache/qt-build"
  (cd "$cache/qt-build" &&
    "$qt_source/configure" -prefix "$qt" "${qt_options[@]}" -qt-host-path /usr -- -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake &&
    cmake --build . --parallel "$jobs" && cmake --install .)
  rm -rf "$cache/qt-build"
  touch "$qt/.built"
fi
