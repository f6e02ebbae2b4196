#!/usr/bin/env bash
# Runs every unit test program under valgrind's memcheck; any error (invalid access, use of an
# uninitialised value, a definite leak of our own) fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test valgrind
cmake --preset debug-with-tests >/dev/null
cmake --build --preset debug-with-tests -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export TARVIK_TIME_SCALE=100  # the tests' anti-hang bounds, for a program run fifty times slower
failed=()
for program in $(find build/test/tests -name 'tarvik_unit_*' -type f -perm -u+x | sort); do
  # Only the programs this build defines, not those an older layout of the tree left behind.
  grep -qw "$(basename "$program")" "$(dirname "$program")/CTestTestfile.cmake" 2>/dev/null || continue
  echo "== $(basename "$program")"
  valgrind --tool=memcheck --error-exitcode=99 --errors-for-leak-kinds=definite --leak-check=full \
    --show-leak-kinds=definite --suppressions=tests/valgrind.supp --num-callers=30 -q \
    "$program" --gtest_brief=1 || failed+=("$(basename "$program")")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "memcheck errors in: ${failed[*]}" >&2
  exit 1
fi
