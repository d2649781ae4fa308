#!/usr/bin/env bash
# Configures the tree built with AddressSanitizer and UndefinedBehaviorSanitizer in build/asan,
# with the fuzz targets, and builds the targets given (everything when none is given). The
# sanitizer tests (scripts/sanitize.sh) and the fuzzers (fuzz/run.sh) share it, so that the
# code they both run is compiled once.
# Usage: scripts/asan-build.sh [target...]
set -euo pipefail
cd "$(dirname "$0")/.."

# clang: the fuzzers need it, it builds the sanitized tree faster than g++, and its warnings
# differ from those of the g++ build. -O1 keeps the tests fast enough and the reports readable;
# the benchmarks measure nothing sanitized, so they are not built; the packaging is checked in
# the tree of ./test.sh.
cmake -S . -B build/asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= \
    -DCMAKE_CXX_FLAGS="-O1 -g1" \
    -DINKAN_WERROR=ON -DINKAN_SANITIZE=ON -DINKAN_FUZZ=ON -DINKAN_BUILD_BENCH=OFF \
    -DINKAN_SMOKE_TEST=ON >/dev/null
if (($#)); then
    cmake --build build/asan --target "$@"
else
    cmake --build build/asan
fi
