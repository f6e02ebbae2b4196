#!/usr/bin/env bash
# Builds the fuzz targets with clang, ASan and UBSan, and runs each for a while.
# Usage: scripts/fuzz.sh [seconds per target, default 600] [target names, default all]
# Findings are written to build/fuzz/findings/<name>/; the growing corpus to build/fuzz/corpus/<name>/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build fuzz
seconds=${1:-600}
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for binary in build/fuzz/tests/fuzz/fuzz_*; do
    [ -f "$binary" ] || continue  # not the automoc folders beside them
    targets+=("$(basename "$binary" | sed 's/^fuzz_//')")
  done
fi
# The test fixtures of each target's formats seed it too; tests/fuzz/seeds/ holds only the rest.
declare -A fixtures=(
  [bitmap]="tests/fixtures/pictures/*.bmp" [icon]="tests/fixtures/pictures/*.ico"
  [jpeg]="tests/fixtures/pictures/*.jpg" [gif]="tests/fixtures/pictures/*.gif"
  [metafile]="tests/fixtures/pictures/*.wmf tests/fixtures/pictures/*.emf tests/fixtures/metafiles/*.wmf tests/fixtures/metafiles/*.emf" [rtf]="tests/fixtures/rtf/*.rtf tests/fixtures/rtf-writers/*.rtf tests/fixtures/rtf-constructs/*.rtf"
)
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
failed=()
for name in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$name findings=build/fuzz/findings/$name
  mkdir -p "$corpus" "$findings"
  seeds=()
  [ -d "tests/fuzz/seeds/$name" ] && seeds+=("tests/fuzz/seeds/$name")
  if [[ -v "fixtures[$name]" ]]; then
    rm -rf "build/fuzz/fixture-seeds/$name" && mkdir -p "build/fuzz/fixture-seeds/$name"
    for file in ${fixtures[$name]}; do [ -f "$file" ] && cp "$file" "build/fuzz/fixture-seeds/$name/"; done
    seeds+=("build/fuzz/fixture-seeds/$name")
  fi
  echo "== fuzz_$name for ${seconds}s"
  # A finding stops this target only; the others still run.
  "build/fuzz/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -artifact_prefix="$findings/" \
    -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 "$corpus" "${seeds[@]}" 2>&1 | tail -n 15 ||
    failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Findings in: ${failed[*]} (see build/fuzz/findings/)" >&2
  exit 1
fi
