#!/usr/bin/env bash
# Builds Tarvik for 64-bit Windows from Debian's own packages: a static Qt, libjpeg and giflib made
# from Debian's source packages with MinGW-w64, then one Tarvik.exe, packed as a zip and as an NSIS
# installer in build/windows. With --test it also builds the unit and window tests for Windows, runs
# them under Wine, plays the game under Wine on a virtual display and tries the installer there;
# with --bench it times the game's start-up under Wine against a bare Qt window built the same way.
#
# What takes long is built once into a cache outside the work tree (TARVIK_WINDOWS_CACHE, by default
# ~/.cache/tarvik-windows) and reused while the source versions and the options stay the same.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
run_tests=false run_bench=false
case "${1:-}" in
  --test) run_tests=true ;;
  --bench) run_bench=true ;;
  "") ;;
  *) echo "usage: scripts/windows.sh [--test | --bench]" >&2; exit 2 ;;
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

# --- libjpeg, giflib and (for the tests) GoogleTest, static ------------------------------------------
jpeg_version=$(installed_version libjpeg62-turbo-dev)
gif_version=$(installed_version libgif-dev)
gtest_version=$(installed_version googletest)
deps=$cache/deps-$(printf '%s %s %s %s' "$jpeg_version" "$gif_version" "$gtest_version" \
  "$(sha256sum "$toolchain" | cut -c1-12)" | sha256sum | cut -c1-12)
if [ -f "$deps/.built" ]; then
  step "libjpeg $jpeg_version, giflib $gif_version, GoogleTest $gtest_version: reused from $deps"
else
  step "libjpeg $jpeg_version, giflib $gif_version, GoogleTest $gtest_version: static builds for Windows"
  rm -rf "$deps" "$cache/deps-build" && mkdir -p "$deps/lib/pkgconfig" "$deps/include" "$cache/deps-build"
  jpeg_source=$(unpacked_source libjpeg-turbo "$jpeg_version")
  cmake -S "$jpeg_source" -B "$cache/deps-build/jpeg" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD=ON >/dev/null
  cmake --build "$cache/deps-build/jpeg" --parallel "$jobs" && cmake --install "$cache/deps-build/jpeg" >/dev/null

  gif_source=$(unpacked_source giflib "$gif_version")
  make -s -C "$gif_source" CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar libgif.a
  cp "$gif_source/libgif.a" "$deps/lib/" && cp "$gif_source/gif_lib.h" "$deps/include/"
  cat >"$deps/lib/pkgconfig/libgif.pc" <<PC
prefix=$deps
Name: giflib
Description: GIF reading and writing, static for Windows
Version: ${gif_version%%-*}
Libs: -L\${prefix}/lib -lgif
Cflags: -I\${prefix}/include
PC
  [ -f "$deps/lib/pkgconfig/libjpeg.pc" ] || { echo "windows.sh: libjpeg-turbo wrote no libjpeg.pc" >&2; exit 1; }

  cmake -S /usr/src/googletest -B "$cache/deps-build/gtest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_GMOCK=OFF >/dev/null
  cmake --build "$cache/deps-build/gtest" --parallel "$jobs" && cmake --install "$cache/deps-build/gtest" >/dev/null
  rm -rf "$cache/deps-build"
  touch "$deps/.built"
fi

# --- The game ------------------------------------------------------------------------------------------
step "Tarvik.exe"
tree=$out/tree
export PKG_CONFIG_LIBDIR=$deps/lib/pkgconfig TARVIK_WINDOWS_PREFIX=$deps
# The host's rcc compresses with zstd unless told not to; this Qt has no zstd to unpack it with.
cmake -S "$source" -B "$tree" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$deps" \
  -DCMAKE_EXE_LINKER_FLAGS=-static -DCMAKE_AUTORCC_OPTIONS=--no-zstd \
  -DTARVIK_TESTS="$($run_tests && echo ON || echo OFF)" -DTARVIK_BENCH="$($run_bench && echo ON || echo OFF)" \
  -DCMAKE_CROSSCOMPILING_EMULATOR=wine -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
cmake --build "$tree" --parallel "$jobs"

# --- The zip and the installer -------------------------------------------------------------------------
step "packing"
version=$(sed -n 's/^#define TARVIK_VERSION_TEXT "\(.*\)"/\1/p' resources/version.h)
stage=$out/stage/Tarvik
rm -rf "$out/stage" && mkdir -p "$stage/translations"
x86_64-w64-mingw32-strip -o "$stage/Tarvik.exe" "$tree/app/Tarvik.exe"
cp resources/Readme.rtf resources/windows/qt.conf "$stage/"
# The licences that travel with the game: its own, and the fonts' it carries.
cp COPYING "$stage/COPYING.txt"
cp resources/fonts/LICENSE-OFL.txt "$stage/LICENSE-OFL.txt"
cp /usr/share/qt6/translations/qtbase_ru.qm "$stage/translations/"
# The same files give the same archive: times from the last commit, no owners.
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
find "$out/stage" -exec touch -d "@$stamp" {} +
zip_file=$out/Tarvik-$version-win64.zip
rm -f "$zip_file"
(cd "$out/stage" && find Tarvik | LC_ALL=C sort | zip -X -q -9 "$zip_file" -@)

installer=$out/Tarvik-$version-setup.exe
cp resources/icons/MAINICON.ico "$out/stage/"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$installer" \
  -DSIZE_KB="$(du -sk "$stage" | cut -f1)" -DICON="$out/stage/MAINICON.ico" resources/windows/Tarvik.nsi
ls -l "$stage/Tarvik.exe" "$zip_file" "$installer" | awk '{printf "%10d  %s\n", $5, $NF}'

# --- Under Wine, on a virtual display of its own -----------------------------------------------------
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX=$cache/wine/tests
mkdir -p "$WINEPREFIX"  # the Wine server starts in the prefix; Wine fills it in on first use
if $run_bench; then
  step "start-up under Wine"
  python3 tests/wine/startup_bench.py "$stage/Tarvik.exe" "$tree/tests/bench/helpers/bare_main_window.exe" \
    "$stage" "$cache/wine/bench" "${ROUNDS:-10}"
fi
$run_tests || exit 0

step "unit and window tests under Wine"
# One Wine server for the whole run, its services started before CTest with their output elsewhere:
# a service that inherited a test's output would hold it open, and CTest would wait for it.
(cd "$tree" && xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c \
  'wineserver -p && wine wineboot >/dev/null 2>&1 </dev/null &&
   ctest -j "$1" --output-on-failure; status=$?; wineserver -k; exit $status' bash "$jobs")

step "the game and the installer under Wine"
rm -rf "$cache/wine/install"  # the installer goes into a prefix that has never seen it
python3 tests/wine/run_wine_tests.py "$stage" "$installer" "$cache/wine" "$out/screenshots"
