#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer, once with gcc and once with
# Debian's clang, and runs the whole suite under each; any report fails the run.
# Usage: scripts/sanitize.sh [gcc] [clang]   (both by default)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test fuzz  # fuzz brings clang and its sanitizer runtimes
compilers=("$@")
[ ${#compilers[@]} -gt 0 ] || compilers=(gcc clang)
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
export QT_QPA_PLATFORM=offscreen
# gcc's address sanitizer is a shared library; the end-to-end tests preload libfaketime before it.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
for compiler in "${compilers[@]}"; do
  case "$compiler" in
    gcc) cc=gcc cxx=g++ ;;
    clang) cc=clang cxx=clang++ ;;
    *) echo "sanitize.sh: unknown compiler '$compiler'" >&2; exit 2 ;;
  esac
  build=build/sanitize-$compiler
  echo "== $compiler"
  CC=$cc CXX=$cxx cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTARVIK_TESTS=ON \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
  cmake --build "$build" -j "$(nproc)"
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
done
