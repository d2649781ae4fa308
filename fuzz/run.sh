#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# each for a bounded time; fails on any crash, leak or sanitizer report.
# Usage: fuzz/run.sh [seconds per target, default 30]
# The build goes to $BUILD_DIR, or build-fuzz at the top of the repository; the corpus that each
# target grows stays there too (corpus-<target>), next to the seeds of fuzz/seeds.
set -euo pipefail

seconds=${1:-30}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" >/dev/null

for target in fuzz_detect fuzz_decode; do
  corpus="$build/corpus-$target"
  log="$build/$target.log"
  mkdir -p "$corpus"
  if ! "$build/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build/$target-" \
      "$corpus" "$root/fuzz/seeds" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$target: FAILED (log: $log)"
    exit 1
  fi
  runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log")
  echo "$target: ${runs:-?} executions in ${seconds} s, no crash"
done
