#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer, once with gcc and once with
# Debian's clang, and runs the whole suite under each; any report fails the run.
# Usage: scripts/sanitize.sh [gcc] [clang]   (both by default)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test fuzz  # fuzz brings clang and its sanitizer runtimes
compilers=("$@")
[ ${#compilers[@]} -gt 0 ] || compilers=(gcc clang)
# The presets sanitize-gcc and sanitize-clang (build/sanitize-<compiler>) carry the flags, and their
# tests the sanitizers' options: any report stops the program, leaks included. gcc's address
# sanitizer is a shared library; the end-to-end tests preload libfaketime before it.
for compiler in "${compilers[@]}"; do
  case "$compiler" in
    gcc | clang) ;;
    *) echo "sanitize.sh: unknown compiler '$compiler'" >&2; exit 2 ;;
  esac
  echo "== $compiler"
  cmake --preset "sanitize-$compiler" >/dev/null
  cmake --build --preset "sanitize-$compiler" -j "$(nproc)"
  ctest --preset "sanitize-$compiler" -j "$(nproc)"
done
