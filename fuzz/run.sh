#!/usr/bin/env bash
# Builds the fuzz targets in the sanitized tree (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer; scripts/asan-build.sh) and runs each for a bounded time; fails on
# any crash, leak or sanitizer report.
# Usage: fuzz/run.sh [seconds per target, default 30]
# The corpus that each target grows stays in build/asan/fuzz (corpus-<target>), next to the
# seeds of fuzz/seeds.
set -euo pipefail

seconds=${1:-30}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/asan/fuzz

build_log=$(mktemp)
trap 'rm -f "$build_log"' EXIT
if ! "$root/scripts/asan-build.sh" fuzz_detect fuzz_decode >"$build_log" 2>&1; then
  tail -n 40 "$build_log"
  echo "fuzz targets: the build FAILED"
  exit 1
fi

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
